// Fuzz target of the problem datafile reader: any bytes are either refused
// with a message and no change to the problem, or accepted as a problem that
// the writer saves and the reader takes back without further change.
#include "fuzz/fresh_problem.h"
#include "model/datafile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using qvr::ProblemData;

using qvr::fuzz::Fresh;

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_problem_reader: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool CountsInRange(const qvr::GeneralData& g) {
    return g.NL >= 1 && g.NL <= qvr::MaxLayers && g.NT >= 1 && g.NT <= qvr::MaxStep && g.NP >= 1 &&
           g.NP <= qvr::MaxProfiles && g.NN >= qvr::MinElements && g.NN <= qvr::MaxElements &&
           g.NN >= 2 * g.NL;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Large problems are copied a few times per input; keep them off the stack.
    static auto problem = std::make_unique<ProblemData>();
    static auto second = std::make_unique<ProblemData>();
    static auto third = std::make_unique<ProblemData>();
    *problem = Fresh();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qvr::ReadResult read = qvr::ReadProblemText(bytes, *problem);
    if (!read.ok) {
        if (read.message.empty()) Finding("a refusal without a message");
        if (!(*problem == Fresh())) Finding("a refused file changed the problem", read.message);
        return 0;
    }
    if (!read.message.empty()) Finding("an accepted file with a message", read.message);
    if (!CountsInRange(problem->General)) Finding("accepted counts outside their limits");

    // Saved and opened again, the problem may lose digits only once: the
    // second save writes the same bytes and the second open the same values.
    const std::string first = qvr::WriteProblemText(*problem);
    *second = *problem;
    const qvr::ReadResult again = qvr::ReadProblemText(first, *second);
    if (!again.ok) Finding("the saved file of an accepted problem is refused", again.message + "\n" + first);
    const std::string written = qvr::WriteProblemText(*second);
    if (written != first) Finding("the second save differs from the first", first + "\n----\n" + written);
    *third = *second;
    if (!qvr::ReadProblemText(written, *third).ok || !(*third == *second))
        Finding("opening the second save changed the problem", written);
    return 0;
}
