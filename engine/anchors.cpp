// The force law of an anchor: elastic over its stroke, then at its maximum force, or slack.
#include "engine/anchors.h"

#include <algorithm>
#include <cmath>

namespace qvr {

void EvaluateAnchors(ProblemData& problem, EngineState& engine, int step) {
    PointSprings& points = engine.Points;
    AnchorStates& anchors = engine.Anchors;
    for (int j = 0; j <= problem.General.NL; ++j) {
        AnchorEntry& entry = problem.Anchors[step][j];
        const double w = engine.Results.w[engine.PointNode[j]];
        const double Fa = std::fabs(entry.Fa);
        entry.Fa = Fa;
        const double dw = std::max(std::fabs(entry.Dw), SmallestAnchorStroke);
        points.PointLoad[j] = entry.Fx;
        if (Fa < AnchorThreshold) {
            points.AnchorStiffness[j] = 0.0;
            continue;
        }
        int state;
        const bool fromLeft = entry.Dw >= 0.0;
        const double d = fromLeft ? w - anchors.wp[j] : anchors.wp[j] - w;
        if (d > std::fabs(entry.Dw) + AnchorDisplacementMargin) {
            points.AnchorStiffness[j] = 0.0;
            points.PointLoad[j] = fromLeft ? entry.Fx - Fa : entry.Fx + Fa;
            state = AnchorPlastic;
        } else if (d < -AnchorDisplacementMargin) {
            points.AnchorStiffness[j] = 0.0;
            state = AnchorSlack;
        } else {
            points.AnchorStiffness[j] = Fa / dw;
            points.PointLoad[j] = entry.Fx + points.AnchorStiffness[j] * anchors.wp[j];
            state = AnchorElastic;
        }
        if (state != anchors.AnchorState[j]) {
            anchors.AnchorState[j] = state;
            ++engine.StateChanges;
        }
    }
}

FloatingPointFault UpdateAnchorShifts(const ProblemData& problem, EngineState& engine, int step) {
    AnchorStates& anchors = engine.Anchors;
    for (int j = 0; j <= problem.General.NL; ++j) {
        const AnchorEntry& entry = problem.Anchors[step][j];
        const double w = engine.Results.w[engine.PointNode[j]];
        if (std::fabs(entry.Fa) < AnchorThreshold) {
            anchors.wp[j] = w;
            continue;
        }
        if (entry.Dw == 0.0) return DivisionFault(entry.Fa);
        const double F = entry.Fa / entry.Dw * (w - anchors.wp[j]);  // elastic force, positive when stretched
        if (F < 0.0) {
            anchors.wp[j] = w;
        } else if (F > std::fabs(entry.Fa)) {
            anchors.wp[j] = w - entry.Dw;
        }
    }
    return FloatingPointFault::None;
}

}  // namespace qvr
