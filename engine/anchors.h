// Anchors and given lateral forces at the boundary points between layers.
#pragma once

#include "engine/fault.h"
#include "engine/state.h"
#include "model/problem.h"

namespace qvr {

inline constexpr double AnchorThreshold = 0.001;             // kN/m; a smaller Fa means no anchor
inline constexpr double AnchorDisplacementMargin = 0.00001;  // m, beyond the stroke before a branch changes
inline constexpr double SmallestAnchorStroke = 0.000001;     // m

// Every point j = 0..NL of the step at the present displacement of its node:
// PointLoad, AnchorStiffness and AnchorState (counted into StateChanges when
// it changed). An anchor with Dw >= 0 acts from the left (pulls the wall to
// the left when it moves right), one with Dw < 0 from the right. Fa is used
// with its magnitude, which is written back into the anchor table.
void EvaluateAnchors(ProblemData& problem, EngineState& engine, int step);

// After a converged step: a point without anchor, or with a slack anchor,
// takes the wall's displacement as its unloaded position; a yielded anchor
// keeps its elongation.
[[nodiscard]] FloatingPointFault UpdateAnchorShifts(const ProblemData& problem, EngineState& engine,
                                                    int step);

}  // namespace qvr
