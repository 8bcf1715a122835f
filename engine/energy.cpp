// The step's potential of the springs and anchors, and the tangent that keeps a mechanism from stalling a
// descent.
#include "engine/energy.h"

#include "engine/anchors.h"
#include "engine/soil.h"

#include <algorithm>
#include <cmath>

namespace qvr {

namespace {

// The integral of clamp(y, low, high) over y from y0 to y1, summed piece by
// piece so that a short interval does not lose its value to rounding.
double ClampIntegral(double y0, double y1, double low, double high) {
    const double lo = std::min(y0, y1);
    const double hi = std::max(y0, y1);
    const double m0 = std::clamp(lo, low, high);
    const double m1 = std::clamp(hi, low, high);
    const double total = low * std::max(0.0, std::min(hi, low) - lo) + (m1 - m0) * (m0 + m1) / 2.0 +
                         high * std::max(0.0, hi - std::max(lo, high));
    return y1 >= y0 ? total : -total;
}

// Whether the limits leave room for a spring with a stiffness.
bool HasSpring(const SpringLimits& limits) {
    return !(limits.Sp - limits.Sa < StressTolerance) && limits.k > 0.0;
}

// The stroke an anchor's stiffness is computed from.
double AnchorStroke(const AnchorEntry& entry) {
    return std::max(std::fabs(entry.Dw), SmallestAnchorStroke);
}

}  // namespace

PotentialChange SpringPotentialChange(const ProblemData& problem, const EngineState& engine, int step,
                                      const double* w, const double* dw, double t, bool withChange) {
    const double* z = engine.Results.z;
    PotentialChange out;
    for (int e = 0; e < problem.General.NN; ++e) {
        const double h = z[e + 1] - z[e];
        const double wm = (w[e] + w[e + 1]) / 2.0;
        const double dwm = (dw[e] + dw[e + 1]) / 2.0;
        // Left spring: stress Sn - k (wm - wl), pushing the wall to the right.
        // Right spring: stress Sn + k (wm - wr), pushing it to the left.
        for (const Side side : {Side::Left, Side::Right}) {
            const SpringLimits& l = engine.Limits.Limits[Index(side)][e];
            const double sign = side == Side::Left ? -1.0 : 1.0;  // of the potential's slope per stress
            if (!HasSpring(l)) {
                out.change += sign * (l.Sa + l.p) * h * t * dwm;
                out.slope += sign * (l.Sa + l.p) * h * dwm;  // the same at every t
                out.work += std::fabs((l.Sa + l.p) * h * dwm);
                continue;
            }
            const double shift = side == Side::Left ? engine.Springs.wl[e] : engine.Springs.wr[e];
            const double y0 = l.Sn + sign * l.k * (wm - shift);
            const double y1 = y0 + sign * l.k * t * dwm;
            if (withChange)
                out.change += sign * l.p * h * t * dwm + h * ClampIntegral(y0, y1, l.Sa, l.Sp) / l.k;
            const double term = sign * (l.p + std::clamp(y1, l.Sa, l.Sp)) * h * dwm;
            out.slope += term;
            out.work += std::fabs(term);
            const double curvature = l.k * h * dwm * dwm;
            out.elastic += curvature;
            if (l.Sa < y1 && y1 < l.Sp) out.stiffness += curvature;
        }
    }
    for (int j = 0; j <= problem.General.NL; ++j) {
        const AnchorEntry& entry = problem.Anchors[step][j];
        const int n = engine.PointNode[j];
        out.change -= entry.Fx * t * dw[n];
        out.slope -= entry.Fx * dw[n];
        out.work += std::fabs(entry.Fx * dw[n]);
        const double Fa = std::fabs(entry.Fa);
        if (Fa < AnchorThreshold) continue;
        // Stretched by d, the anchor pulls against the stretch with clamp(k d, 0, Fa).
        const double k = Fa / AnchorStroke(entry);
        const double sign = entry.Dw >= 0.0 ? 1.0 : -1.0;
        const double y0 = k * sign * (w[n] - engine.Anchors.wp[j]);
        const double y1 = y0 + k * sign * t * dw[n];
        if (withChange) out.change += ClampIntegral(y0, y1, 0.0, Fa) / k;
        const double term = sign * std::clamp(y1, 0.0, Fa) * dw[n];
        out.slope += term;
        out.work += std::fabs(term);
        out.elastic += k * dw[n] * dw[n];
        if (0.0 < y1 && y1 < Fa) out.stiffness += k * dw[n] * dw[n];
    }
    return out;
}

int SpringBreakpoints(const ProblemData& problem, const EngineState& engine, int step, const double* w,
                      const double* dw, double* out) {
    int count = 0;
    // Where y0 + rate t reaches the limit, when ahead.
    const auto add = [&](double limit, double y0, double rate) {
        const double t = (limit - y0) / rate;
        if (t > 0.0 && std::isfinite(t)) out[count++] = t;
    };
    for (int e = 0; e < problem.General.NN; ++e) {
        const double wm = (w[e] + w[e + 1]) / 2.0;
        const double dwm = (dw[e] + dw[e + 1]) / 2.0;
        if (dwm == 0.0) continue;
        for (const Side side : {Side::Left, Side::Right}) {
            const SpringLimits& l = engine.Limits.Limits[Index(side)][e];
            if (!HasSpring(l)) continue;
            const double sign = side == Side::Left ? -1.0 : 1.0;
            const double shift = side == Side::Left ? engine.Springs.wl[e] : engine.Springs.wr[e];
            const double y0 = l.Sn + sign * l.k * (wm - shift);
            add(l.Sa, y0, sign * l.k * dwm);
            add(l.Sp, y0, sign * l.k * dwm);
        }
    }
    for (int j = 0; j <= problem.General.NL; ++j) {
        const AnchorEntry& entry = problem.Anchors[step][j];
        const double Fa = std::fabs(entry.Fa);
        const int n = engine.PointNode[j];
        if (Fa < AnchorThreshold || dw[n] == 0.0) continue;
        const double k = Fa / AnchorStroke(entry);
        const double sign = entry.Dw >= 0.0 ? 1.0 : -1.0;
        const double y0 = k * sign * (w[n] - engine.Anchors.wp[j]);
        add(0.0, y0, k * sign * dw[n]);
        add(Fa, y0, k * sign * dw[n]);
    }
    return count;
}

void StiffenPlasticBranches(const ProblemData& problem, EngineState& engine, int step, double fraction) {
    const double* z = engine.Results.z;
    const double* w = engine.Results.w;
    SoilSprings& springs = engine.Springs;
    for (int e = 0; e < problem.General.NN; ++e) {
        const double h = z[e + 1] - z[e];
        const double wm = (w[e] + w[e + 1]) / 2.0;
        for (const Side side : {Side::Left, Side::Right}) {
            const SpringLimits& l = engine.Limits.Limits[Index(side)][e];
            const int state = side == Side::Left ? springs.StateLeft[e] : springs.StateRight[e];
            if (state == SpringElastic || !HasSpring(l)) continue;
            const double stiffness = fraction * l.k * h;
            springs.ElementStiffness[e] += stiffness;
            springs.ElementForce[e] += stiffness * wm;
        }
    }
    for (int j = 0; j <= problem.General.NL; ++j) {
        const AnchorEntry& entry = problem.Anchors[step][j];
        const double Fa = std::fabs(entry.Fa);
        if (Fa < AnchorThreshold || engine.Anchors.AnchorState[j] == AnchorElastic) continue;
        const double stiffness = fraction * Fa / AnchorStroke(entry);
        engine.Points.AnchorStiffness[j] += stiffness;
        engine.Points.PointLoad[j] += stiffness * w[engine.PointNode[j]];
    }
}

}  // namespace qvr
