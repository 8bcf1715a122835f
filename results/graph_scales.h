// Scales of the four result diagrams (displacement w, moment M, shear force Q,
// soil pressure f), common to all loading steps, for the window or for the
// printer page.
#pragma once

#include "engine/step_results.h"
#include "model/problem.h"

#include <string>

namespace qvr {

class ComputationResults;

// Largest magnitudes of w (m), M (kNm/m), Q (kN/m, Q- and Q+) and f (kN/m2).
struct ResultMaxima {
    double w = 0;
    double M = 0;
    double Q = 0;
    double f = 0;
};
// Raises the maxima by the values of nodes 0..elements.
void RaiseMaxima(ResultMaxima& maxima, const ResultsStore& results, int elements);

// The client area the diagrams are drawn in, in pixels, and the height of the
// step panel across its top.
struct GraphArea {
    int width = 0;
    int height = 0;
    int panelHeight = 0;
};
// y of depth 0 and of the foot of the wall: a margin of one fifteenth of the
// height below the panel and above the bottom edge.
[[nodiscard]] int GraphTop(const GraphArea& area);
[[nodiscard]] int GraphBottom(const GraphArea& area);

// The scales of the diagrams on one device (the window or the printer page).
// The largest value over all steps lies one tenth of the width from its axis.
struct GraphScales {
    // Largest magnitudes over all steps, at least SmallestGraphMaximum, times
    // GraphMargin once the scales are set.
    double maxW = 0, maxM = 0, maxQ = 0, maxF = 0;
    // Grid steps: the power of ten at or below the enlarged maximum.
    double tickW = 0, tickM = 0, tickQ = 0, tickF = 0;
    // Pixels per unit: (width div 10) / maximum before the enlargement.
    double xW = 0, xM = 0, xQ = 0, xF = 0;
    double z = 0;  // pixels per m of depth: the height of the diagrams / depth
};

// A step whose values are all zero still gets finite scales.
inline constexpr double SmallestGraphMaximum = 0.000001;
// Room beyond the largest value for the outermost grid line.
inline constexpr double GraphMargin = 1.1;

// The scales from the maxima of all steps and the depth of the wall's foot
// (m), for diagrams in a row `width` pixels wide and `height` pixels from
// depth 0 to the foot. A depth of 0 (nothing read) gives a depth scale of 0
// rather than an infinite one.
[[nodiscard]] GraphScales ScalesFromMaxima(const ResultMaxima& maxima, double depth, int width, int height);
// In the window's client area: its width, from GraphTop to GraphBottom.
[[nodiscard]] GraphScales ScreenGraphScales(const ResultMaxima& maxima, double depth, const GraphArea& area);
// On a printer page: its width, a fifth of its height (truncated).
[[nodiscard]] GraphScales PageGraphScales(const ResultMaxima& maxima, double depth, int pageWidth,
                                          int pageHeight);

// 10 to the power floor(log10(value)) for value > 0, exact at powers of ten.
[[nodiscard]] double GridStep(double value);
// Grid lines on each side of an axis: the largest k in 1..10 with
// k * tick < enlargedMax, 0 when not even the first fits.
[[nodiscard]] int GridLineCount(double tick, double enlargedMax);

struct GraphMaximaResult {
    ResultMaxima maxima;  // before the smallest value and the margin are applied
    double depth = 0;     // m, depth of the foot of the wall the scales are for
    int failedReads = 0;  // output datafiles that could not be read
};

// Reads the output datafile of every step 1..NT of problem (in folder, empty:
// the working folder) into results (which then holds the last step read) and
// takes the maxima of all of them, for the scales of any device. A file that
// cannot be read adds nothing and is counted, so the caller can say so once.
// The depth is that of the last node of the store after the reads (the
// wall's Length when the store holds no depth).
// With kept, the steps come from the kept results in memory (ReadStepResults).
[[nodiscard]] GraphMaximaResult ReadGraphMaxima(const ProblemData& problem, ResultsStore& results,
                                                const std::string& folder = {},
                                                const ComputationResults* kept = nullptr);

}  // namespace qvr
