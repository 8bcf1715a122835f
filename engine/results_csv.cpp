// The CSV file of the results of a loading step.
#include "engine/results_csv.h"

#include "model/numbers.h"

#include <cstdio>

namespace qvr {

std::string ResultsCsvName(std::string_view outputDatafileName) {
    return Concat(outputDatafileName, ".csv");
}

std::string ResultsCsv(const ResultsStore& r, int elements) {
    std::string text = Concat(ResultsCsvHeader, "\r\n");
    for (int i = 0; i <= elements; ++i) {
        text += Concat(Fixed(r.z[i], 0, 6), ",", Fixed(r.w[i], 0, 9), ",", Fixed(r.M[i], 0, 6), ",",
                       Fixed(r.QMinus[i], 0, 6), ",", Fixed(r.QPlus[i], 0, 6), ",", Fixed(r.F[i], 0, 6), ",",
                       Fixed(ResultantSoilPressure(r, i), 0, 6), "\r\n");
    }
    return text;
}

bool WriteResultsCsv(const std::string& name, const ResultsStore& results, int elements) {
    const std::string text = ResultsCsv(results, elements);
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(name.c_str());
        return false;
    }
    return true;
}

}  // namespace qvr
