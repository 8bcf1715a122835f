// qvrtool min-length: the shortest wall of a datafile that stands, and the length for a margin on its
// embedment.
#include "model/numbers.h"
#include "results/min_length.h"
#include "tools/command.h"

#include <cmath>
#include <iostream>
#include <memory>

namespace qvr::tool {

namespace {

// Above this a factor is a slip of the keyboard, not a margin.
constexpr double LargestFactor = 10.0;

// A factor as typed: a decimal number ("1.2", "1.25e0") and nothing after it.
bool ParseFactor(const std::string& text, double& factor) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    factor = ParseRealPrefix(text);
    return true;
}

}  // namespace

int RunMinLength(Args args) {
    const Command& command = FindCommand("min-length");
    std::string file;
    double factor = DefaultEmbedmentFactor;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--factor") {
            if (k + 1 == args.size()) return UsageError(command, "--factor needs a number");
            if (!ParseFactor(args[++k], factor) || factor < 1.0 || factor > LargestFactor)
                return UsageError(command, Concat("--factor must be a number from 1 to ",
                                                  Fixed(LargestFactor, 0, 0), ", not ", args[k]));
        } else if (const int status = TakeDatafile(command, a, file); status != ExitOk) {
            return status;
        }
    }
    if (file.empty()) return UsageError(command, "no datafile");
    const auto problem = ReadDatafile(file);
    if (!problem) return ExitRefused;
    const auto result = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem, factor));
    const std::string report = MinimumLengthReport(*problem, *result);
    // The window shows the report alone; here a limit that rests on a
    // numerical fault rather than a wall that collapses is pointed out.
    if (result->outcome == MinimumLengthOutcome::Found && !result->LimitProved())
        std::cerr << "qvrtool: " << file << ": the computation at " << Fixed(result->failedLength, 0, 3)
                  << " m ended in a numerical fault, not a collapse of the wall: the limit is not proved\n";
    switch (result->outcome) {
    case MinimumLengthOutcome::Found:
    case MinimumLengthOutcome::StandsAtShortest:
        std::cout << report;
        return ExitOk;
    case MinimumLengthOutcome::NeverStands:
        break;
    }
    std::cout << report;
    return ExitNotConverged;
}

}  // namespace qvr::tool
