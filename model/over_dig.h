// The design geometry of an embedded wall: a boundary point inserted into a
// layer, an excavation lowered to a point, and the unplanned over-dig below
// every excavation made of the two.
#pragma once

#include "model/problem.h"

#include <string>

namespace qvr {

// Two depths closer than this are one boundary point: the millimetre of the
// datafile.
inline constexpr double SameDepth = 0.001;  // m

// A boundary point at the depth, splitting the layer that holds it into two
// of the same properties on both sides in every step (its soil name, its
// design strength); the anchors and the design data of the points below move
// with their points. An existing point within SameDepth is taken as it is.
struct PointInsertion {
    bool ok = false;
    std::string message;  // why not
    int point = 0;        // the point at the depth
    bool added = false;   // a new point (the points from `point` on moved down by one)
};
[[nodiscard]] PointInsertion InsertBoundaryPoint(ProblemData& problem, double depth);

// The excavation of a side in a step lowered to the boundary point: every
// soil layer above it there takes the values of the deepest excavated layer
// above it (the water of the pit). Refused when the side has no excavation in
// that step or the point is not below it.
[[nodiscard]] bool LowerExcavation(ProblemData& problem, Side side, int step, int point);

// The bottom of the excavation of a side in a step: the deepest excavated
// layer (0: none).
[[nodiscard]] int ExcavationBottom(const ProblemData& problem, int side, int step);
[[nodiscard]] bool IsSoilLayer(const ProblemData& problem, int side, int step, int layer);

// The unplanned over-dig below each excavation: 10 % of the height retained
// (of a supported wall, of the distance from its lowest support to the
// excavation level), at most 0.5 m.
inline constexpr double OverDigShare = 0.1;
inline constexpr double OverDigLimit = 0.5;  // m

// The over-dig of one excavation: where it was and how far it went.
struct OverDigCut {
    int step = 0;
    int side = 0;
    double from = 0;      // m, the excavation level
    double wanted = 0;    // m, the level the over-dig asks for
    double to = 0;        // m, the design dredge level modelled
    bool deeper = false;  // no room for a point: taken down to the next point below
};

struct OverDigResult {
    bool ok = true;
    std::string message;  // why it cannot be modelled
    // New number of every boundary point of the problem (identity when
    // nothing was lowered).
    int pointMap[MaxPoint + 1] = {};
    int added = 0;       // boundary points added
    double deepest = 0;  // m, the deepest excavation after the over-dig
    OverDigCut cuts[(MaxStep + 1) * SideCount];
    int cutCount = 0;
};
// Every excavation of a side in a step lowered by its over-dig, through a
// boundary point of its own. Where the table of points is full the cut goes
// down to the next point below (a deeper pit, on the safe side); refused
// only when that would be the foot of the wall. A refused over-dig leaves the
// problem as it was.
[[nodiscard]] OverDigResult ApplyOverDig(ProblemData& problem);

}  // namespace qvr
