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

GraphScales ScalesFromMaxima(const ResultMaxima& maxima, double depth, const GraphArea& screen, int pageWidth,
                             int pageHeight) {
    GraphScales g;
    if (depth > 0) {
        g.sz = (GraphBottom(screen) - GraphTop(screen)) / depth;
        g.pz = std::trunc(0.2 * pageHeight) / depth;
    }
    g.maxW = std::max(maxima.w, SmallestGraphMaximum);
    g.maxM = std::max(maxima.M, SmallestGraphMaximum);
    g.maxQ = std::max(maxima.Q, SmallestGraphMaximum);
    g.maxF = std::max(maxima.f, SmallestGraphMaximum);

    const double screenTenth = screen.width / 10;
    const double pageTenth = pageWidth / 10;
    g.sxW = screenTenth / g.maxW, g.pxW = pageTenth / g.maxW;
    g.sxM = screenTenth / g.maxM, g.pxM = pageTenth / g.maxM;
    g.sxQ = screenTenth / g.maxQ, g.pxQ = pageTenth / g.maxQ;
    g.sxF = screenTenth / g.maxF, g.pxF = pageTenth / g.maxF;

    g.maxW *= GraphMargin, g.maxM *= GraphMargin, g.maxQ *= GraphMargin, g.maxF *= GraphMargin;
    g.tickW = GridStep(g.maxW);
    g.tickM = GridStep(g.maxM);
    g.tickQ = GridStep(g.maxQ);
    g.tickF = GridStep(g.maxF);
    return g;
}

GraphScalesResult ComputeGraphScales(const ProblemData& problem, ResultsStore& results,
                                     const GraphArea& screen, int pageWidth, int pageHeight,
                                     const std::string& folder) {
    GraphScalesResult r;
    const int elements = std::clamp(problem.General.NN, 0, MaxElements);
    const int steps = std::min(problem.General.NT, MaxStep);
    for (int s = 1; s <= steps; ++s) {
        if (!ReadStepResults(problem, s, results, folder)) {
            ++r.failedReads;
            continue;
        }
        RaiseMaxima(r.maxima, results, elements);
    }
    r.depth = results.z[elements] > 0 ? results.z[elements] : problem.General.Length;
    r.scales = ScalesFromMaxima(r.maxima, r.depth, screen, pageWidth, pageHeight);
    return r;
}

}  // namespace qvr
