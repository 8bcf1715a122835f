// Extremes, envelope, soil state and mobilised passive resistance.
#include "results/step_overview.h"

#include <algorithm>
#include <cmath>

namespace qvr {

namespace {

void Raise(NodeExtreme& extreme, double value, double z) {
    if (std::abs(value) > std::abs(extreme.value)) extreme = NodeExtreme{value, z};
}

void RaiseEnvelope(double& envelope, double value) {
    if (std::abs(value) > std::abs(envelope)) envelope = value;
}

}  // namespace

StepExtremes FindStepExtremes(const ResultsStore& r, int elements) {
    StepExtremes e;
    for (int i = 0; i <= elements; ++i) {
        Raise(e.w, r.w[i], r.z[i]);
        Raise(e.M, r.M[i], r.z[i]);
        Raise(e.Q, r.QMinus[i], r.z[i]);
        Raise(e.Q, r.QPlus[i], r.z[i]);
    }
    return e;
}

bool BuildEnvelope(const ComputationResults& kept, int lastStep, int elements, ResultsStore& envelope) {
    envelope = ResultsStore{};
    bool any = false;
    for (int step = 1; step <= lastStep; ++step) {
        if (!kept.Has(step)) continue;
        any = true;
        const StepResults& r = kept.Step(step);
        for (int i = 0; i <= elements; ++i) {
            envelope.z[i] = r.z[i];
            RaiseEnvelope(envelope.w[i], r.w[i]);
            RaiseEnvelope(envelope.M[i], r.M[i]);
            RaiseEnvelope(envelope.QMinus[i], r.QMinus[i]);
            RaiseEnvelope(envelope.QPlus[i], r.QPlus[i]);
        }
    }
    return any;
}

SoilState StateOf(const SideStresses& side, int e) {
    if (side.Passive[e] - side.Active[e] > PlasticMargin) {
        if (side.Stress[e] >= side.Passive[e] - PlasticMargin) return SoilState::Passive;
        if (side.Stress[e] <= side.Active[e] + PlasticMargin) return SoilState::Active;
    }
    return SoilState::Elastic;
}

double MobilisedPassiveShare(const StepResults& r, Side side, double depth) {
    const SideStresses& s = r.Sides[Index(side)];
    double mobilised = 0, available = 0;
    for (int e = 0; e < r.NN; ++e) {
        const double length = r.z[e + 1] - r.z[e];
        if (0.5 * (r.z[e] + r.z[e + 1]) <= depth || length <= 0) continue;
        mobilised += s.Stress[e] * length;
        available += s.Passive[e] * length;
    }
    return available > 0 ? 100 * mobilised / available : -1;
}

double LargestPassiveLimit(const ComputationResults& kept, int lastStep) {
    double largest = 0;
    for (int step = 1; step <= lastStep; ++step) {
        if (!kept.Has(step)) continue;
        const StepResults& r = kept.Step(step);
        for (const SideStresses& side : r.Sides)
            for (int e = 0; e < r.NN; ++e) largest = std::max(largest, side.Passive[e]);
    }
    return largest;
}

}  // namespace qvr
