// Fuzz target of the reliability shard reader, all in memory: any bytes to
// ReadShardText. A refusal says why and names the line, and hands out
// nothing; an accepted shard holds counts that add up, written again it reads
// back to the same shard, and every prefix of it (a file cut short) is refused.
#include "fuzz/check_attribute.h"
#include "model/numbers.h"
#include "studies/study_reliability.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace qvr::study;

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_shard_reader: %s\n%s\n", what, detail.c_str());
    std::abort();
}

QVR_FUZZ_CHECK bool SameCounts(const ReliabilityCounts& a, const ReliabilityCounts& b) {
    if (a.analysed != b.analysed) return false;
    for (int k = 0; k < LimitStateCount; ++k)
        if (a.failures[k] != b.failures[k]) return false;
    return true;
}

QVR_FUZZ_CHECK bool NothingHandedOut(const ShardRead& read) {
    return read.options == ReliabilityOptions{} && SameCounts(read.counts, ReliabilityCounts{});
}

QVR_FUZZ_CHECK void CheckAccepted(std::string_view bytes, const ShardRead& read) {
    const ReliabilityOptions& o = read.options;
    if (o.shards < 1 || o.shard < 1 || o.shard > o.shards) Finding("a shard number out of range was taken");
    if (o.samples <= 0 || o.variations.empty()) Finding("a shard without samples or variations was taken");
    for (const Variation& v : o.variations)
        if (!std::isfinite(v.cov) || v.cov < 0) Finding("a coefficient of variation out of range was taken");
    if (read.counts.analysed != ShardSamples(o)) Finding("a shard of the wrong sample count was taken");
    for (const std::int64_t f : read.counts.failures)
        if (f < 0 || f > read.counts.analysed) Finding("a count of failures out of range was taken");

    const ShardRead again = ReadShardText(ShardText(o, read.counts));
    if (!again.ok) Finding("the shard written again is refused", again.message);
    if (!(again.options == o) || !SameCounts(again.counts, read.counts))
        Finding("the shard written again reads back differently");

    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        if (ReadShardText(bytes.substr(0, cut)).ok)
            Finding("a shard cut short was taken",
                    qvr::Concat("cut after ", qvr::Int(static_cast<int>(cut))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ShardRead read = ReadShardText(bytes);
    if (read.ok) {
        CheckAccepted(bytes, read);
        return 0;
    }
    if (!read.message.starts_with("line ")) Finding("a refusal that names no line", read.message);
    if (!NothingHandedOut(read)) Finding("a refused shard handed out options or counts", read.message);
    return 0;
}
