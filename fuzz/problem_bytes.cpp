// Fuzz target of a problem taken from bytes (the pickled state of the Python
// module): any bytes are refused with a message and no change, or taken as a
// problem whose flags and choices hold their values, whose counts lie within
// their limits and whose datafile text reads back.
//
// An input of exactly sizeof(ProblemData) bytes is taken as it is. Any other
// input is a list of patches over the bytes of a problem with design data:
// each 4 bytes put byte 3 at the offset of bytes 0..2 (modulo the size), so
// the fuzzer spends its time on flips of a sound problem, as a damaged pickle
// would be, rather than on inputs of the wrong length.
#include "model/problem_bytes.h"
#include "fuzz/check_attribute.h"
#include "fuzz/fresh_problem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using qvr::ProblemData;

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_problem_bytes: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The start-up problem with design data of every kind given.
const std::string& Base() {
    static const std::string base = [] {
        auto p = std::make_unique<ProblemData>(qvr::fuzz::Fresh());
        qvr::DesignData& d = p->Design;
        (void)qvr::EditLayerStrength(d, 1, 32.5, 0.667, 0.5);
        (void)qvr::EditAnchorDesign(d, 1, 2.5, 15.0, 400.0);
        (void)qvr::EditSteel(d, "S430GP", 1.1);
        qvr::SetApproach(d, qvr::DesignApproach::DA2);
        return qvr::ProblemBytes(*p);
    }();
    return base;
}

QVR_FUZZ_CHECK bool CountsInRange(const qvr::GeneralData& g) {
    return g.NL >= 1 && g.NL <= qvr::MaxLayers && g.NT >= 1 && g.NT <= qvr::MaxStep && g.NP >= 1 &&
           g.NP <= qvr::MaxProfiles && g.NN >= qvr::MinElements && g.NN <= qvr::MaxElements &&
           g.NN >= 2 * g.NL;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto problem = std::make_unique<ProblemData>();
    static auto again = std::make_unique<ProblemData>();
    std::string bytes;
    if (size == sizeof(ProblemData)) {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    } else {
        bytes = Base();
        for (std::size_t k = 0; k + 4 <= size; k += 4) {
            const std::size_t offset =
                (std::size_t{data[k]} << 16 | std::size_t{data[k + 1]} << 8 | data[k + 2]) %
                sizeof(ProblemData);
            bytes[offset] = static_cast<char>(data[k + 3]);
        }
    }
    *problem = qvr::fuzz::Fresh();
    const qvr::ReadResult read = qvr::ProblemFromBytes(bytes, *problem);
    if (!read.ok) {
        if (read.message.empty()) Finding("a refusal without a message");
        if (!(*problem == qvr::fuzz::Fresh())) Finding("refused bytes changed the problem", read.message);
        return 0;
    }
    if (!CountsInRange(problem->General)) Finding("accepted counts outside their limits");
    const qvr::DesignData& d = problem->Design;
    const int approach = static_cast<int>(d.Approach);
    if (approach < 0 || approach >= qvr::DesignApproachCount || d.Steel < 0 ||
        d.Steel >= qvr::SteelGradeCount)
        Finding("an accepted choice outside its values");
    // What was taken is a problem: its datafile reads back.
    *again = qvr::fuzz::Fresh();
    const qvr::ReadResult back = qvr::ReadProblemText(qvr::WriteProblemText(*problem), *again);
    if (!back.ok) Finding("the datafile of accepted bytes is refused", back.message);
    return 0;
}
