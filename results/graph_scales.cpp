// Scales of the result diagrams over all loading steps.
#include "results/graph_scales.h"

#include "results/output_datafile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qvr {

void RaiseMaxima(ResultMaxima& maxima, const ResultsStore& results, int elements) {
    for (int i = 0; i <= elements; ++i) {
        maxima.w = std::max(maxima.w, std::fabs(results.w[i]));
        maxima.M = std::max(maxima.M, std::fabs(results.M[i]));
        maxima.Q = std::max({maxima.Q, std::fabs(results.QMinus[i]), std::fabs(results.QPlus[i])});
        maxima.f = std::max(maxima.f, std::fabs(ResultantSoilPressure(results, i)));
    }
}

int GraphTop(const GraphArea& area) {
    return area.height / 15 + area.panelHeight;
}

int GraphBottom(const GraphArea& area) {
    return area.height - area.height / 15;
}

double GridStep(double value) {
    double step = std::pow(10.0, std::floor(std::log10(value)));
    // log10 may land just below a whole number at an exact power of ten.
    if (step * 10 <= value) step *= 10;
    return step;
}

int GridLineCount(double tick, double enlargedMax) {
    int count = 0;
    for (int k = 1; k <= 10 && k * tick < enlargedMax; ++k) count = k;
    return count;
}

GraphScales ScalesFromMaxima(const ResultMaxima& maxima, double depth, int width, int height) {
    GraphScales g;
    if (depth > 0) g.z = height / depth;
    g.maxW = std::max(maxima.w, SmallestGraphMaximum);
    g.maxM = std::max(maxima.M, SmallestGraphMaximum);
    g.maxQ = std::max(maxima.Q, SmallestGraphMaximum);
    g.maxF = std::max(maxima.f, SmallestGraphMaximum);

    const double tenth = width / 10;
    g.xW = tenth / g.maxW;
    g.xM = tenth / g.maxM;
    g.xQ = tenth / g.maxQ;
    g.xF = tenth / g.maxF;

    g.maxW *= GraphMargin, g.maxM *= GraphMargin, g.maxQ *= GraphMargin, g.maxF *= GraphMargin;
    g.tickW = GridStep(g.maxW);
    g.tickM = GridStep(g.maxM);
    g.tickQ = GridStep(g.maxQ);
    g.tickF = GridStep(g.maxF);
    return g;
}

GraphScales ScreenGraphScales(const ResultMaxima& maxima, double depth, const GraphArea& area) {
    return ScalesFromMaxima(maxima, depth, area.width, GraphBottom(area) - GraphTop(area));
}

GraphScales PageGraphScales(const ResultMaxima& maxima, double depth, int pageWidth, int pageHeight) {
    return ScalesFromMaxima(maxima, depth, pageWidth, static_cast<int>(std::trunc(0.2 * pageHeight)));
}

GraphMaximaResult ReadGraphMaxima(const ProblemData& problem, ResultsStore& results,
                                  const std::string& folder, const ComputationResults* kept) {
    GraphMaximaResult r;
    const int elements = std::clamp(problem.General.NN, 0, MaxElements);
    const int steps = std::min(problem.General.NT, MaxStep);
    for (int s = 1; s <= steps; ++s) {
        if (!ReadStepResults(problem, s, results, folder, kept)) {
            ++r.failedReads;
            continue;
        }
        RaiseMaxima(r.maxima, results, elements);
    }
    r.depth = results.z[elements] > 0 ? results.z[elements] : problem.General.Length;
    return r;
}

}  // namespace qvr
