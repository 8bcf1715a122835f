// The energy of a loading step, for the minimisation that settles a step the plain iteration cannot.
#pragma once

#include "engine/state.h"
#include "model/problem.h"

namespace qvr {

// Within a step the springs, relative to their plastic shifts at the step's
// start, are elastic-perfectly-plastic: their force is a monotone function of
// the displacement, and so is the anchors'. With the beam's convex bending
// energy the step's state is the minimiser of a convex, piecewise-quadratic
// energy, and the wall stands in the step exactly where that energy is
// bounded below.

// The change of the potential of the springs, the anchors and the given
// point forces when the displacements go from w to w + t dw, and its
// derivative in t at t (kNm/m and kN/m). The springs and anchors follow
// their limits exactly, without the tolerances of the branch choice.
// stiffness is the curvature at t of the springs and anchors that are
// elastic there, elastic the sum it would be were every spring and anchor
// elastic, and work the sum of the magnitudes of the terms of the slope: the
// scales against which a curvature or a slope is nought.
struct PotentialChange {
    double change = 0;
    double slope = 0;
    double stiffness = 0;  // kN/m per unit of t squared
    double elastic = 0;
    double work = 0;
};
// Without withChange the change is left 0: a line search asks the slope.
[[nodiscard]] PotentialChange SpringPotentialChange(const ProblemData& problem, const EngineState& engine,
                                                    int step, const double* w, const double* dw, double t,
                                                    bool withChange = true);

// The values t > 0 at which a spring or an anchor reaches or leaves one of
// its limits along w + t dw: where the potential's curvature changes.
// Unordered; returns their count, at most MaxBreakpoints.
inline constexpr int MaxBreakpoints = SettleWorkspace::MaxBreakpoints;
[[nodiscard]] int SpringBreakpoints(const ProblemData& problem, const EngineState& engine, int step,
                                    const double* w, const double* dw, double* out);

// Gives every plastic spring of the present evaluation a tangent stiffness of
// fraction times its elastic one about the present displacement, and every
// plastic or slack anchor likewise, so that a branch assignment that is a
// mechanism still gives a direction of descent.
void StiffenPlasticBranches(const ProblemData& problem, EngineState& engine, int step, double fraction);

}  // namespace qvr
