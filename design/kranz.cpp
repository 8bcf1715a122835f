// The deep slip surface of an anchored wall: the soil body's weight, its earth pressures and its equilibrium.
#include "design/kranz.h"

#include "design/angles.h"

#include <algorithm>
#include <cmath>

namespace qvr::design {

namespace {

// The vertical effective stress and the active stress as piecewise linear
// functions of depth, integrated exactly stratum by stratum.
class SoilColumn {
public:
    SoilColumn(const std::vector<KranzStratum>& strata, double surcharge) : strata_(strata), q_(surcharge) {}

    // sigma'_v at z.
    [[nodiscard]] double Stress(double z) const {
        double s = q_;
        double top = 0;
        for (std::size_t i = 0; i < strata_.size(); ++i) {
            const bool last = i + 1 == strata_.size();
            const double bottom = last ? std::max(z, strata_[i].bottom) : strata_[i].bottom;
            s += strata_[i].gamma * (std::clamp(z, top, bottom) - top);
            top = bottom;
            if (z <= top) break;
        }
        return s;
    }

    // The integral of sigma'_v (weighted by Ka when active) from z0 to z1 >= z0.
    [[nodiscard]] double Integral(double z0, double z1, bool active) const {
        double sum = 0;
        double top = 0;
        for (std::size_t i = 0; i < strata_.size(); ++i) {
            const bool last = i + 1 == strata_.size();
            const double bottom = last ? std::max(z1, strata_[i].bottom) : strata_[i].bottom;
            const double a = std::clamp(z0, top, bottom);
            const double b = std::clamp(z1, top, bottom);
            const double weight = active ? strata_[i].Ka : 1.0;
            sum += weight * (b - a) * (Stress(a) + Stress(b)) / 2.0;
            top = bottom;
        }
        return sum;
    }

private:
    const std::vector<KranzStratum>& strata_;
    double q_;
};

}  // namespace

KranzCheck CheckKranz(const KranzInput& in) {
    KranzCheck c;
    if (!(in.fixedLength > 0)) {
        c.why = "the anchor has no fixed length";
        return c;
    }
    if (in.strata.empty()) {
        c.why = "no soil behind the wall";
        return c;
    }
    if (!(in.inclination > -90.0 && in.inclination < 90.0) || !(in.freeLength >= 0)) {
        c.why = "the anchor's inclination must lie between -90 and 90 degrees and its free length not be "
                "negative";
        return c;
    }
    const double alpha = Radians(in.inclination);
    const double toMiddle = in.freeLength + in.fixedLength / 2.0;
    c.xM = toMiddle * std::cos(alpha);
    c.zM = in.anchorDepth + toMiddle * std::sin(alpha);
    if (!(c.zM > 0)) {
        c.why = "the middle of the fixed length lies above the retained surface";
        return c;
    }
    if (!(in.footDepth > 0)) {
        c.why = "the foot of the deep slip surface must lie below the retained surface";
        return c;
    }
    const double rise = in.footDepth - c.zM;
    const double theta = std::atan2(rise, c.xM);
    c.theta = Degrees(theta);

    const SoilColumn soil(in.strata, in.surcharge);
    // The weight of the columns above the slip surface, whose depth runs
    // linearly from F at the wall to M: G = x_M / (t_F - z_M) * int sigma'_v dz.
    if (std::fabs(rise) < 1e-9) {
        c.G = c.xM * soil.Stress(in.footDepth);
    } else {
        const double z0 = std::min(in.footDepth, c.zM);
        const double z1 = std::max(in.footDepth, c.zM);
        c.G = c.xM / std::fabs(rise) * soil.Integral(z0, z1, false);
    }
    c.Eah = soil.Integral(0.0, in.footDepth, true);
    c.E1h = soil.Integral(0.0, c.zM, true);

    const double length = std::hypot(c.xM, rise);
    const double C = in.cohesion * length;
    const double Kx = c.Eah - c.E1h + C * std::cos(theta);
    const double Kz = c.G + c.E1h * std::tan(Radians(in.deltaPlane)) -
                      c.Eah * std::tan(Radians(in.deltaWall)) - C * std::sin(theta);
    const double slip = Radians(in.phi) - theta;
    const double D = std::cos(slip - alpha);
    if (!(D > 1e-9)) {
        c.why = "the anchor pulls along the slip surface's reaction: no equilibrium";
        return c;
    }
    c.Aposs = (Kx * std::cos(slip) + Kz * std::sin(slip)) / D;
    c.Q = (std::cos(alpha) * Kz - std::sin(alpha) * Kx) / D;
    if (c.Q < 0) {
        c.why = "the body lifts off the deep slip surface";
        return c;
    }
    c.AdesignResistance = c.Aposs / in.gammaResistance;
    if (!(in.designForce > 0)) {
        c.why = "the anchor carries no force";
        return c;
    }
    c.factor = c.Aposs / in.designForce;
    if (c.AdesignResistance <= 0) {
        c.status = LimitStatus::NotSatisfied;
        c.why = "the body cannot hold any anchor force";
        return c;
    }
    c.utilisation = in.designForce / c.AdesignResistance;
    c.status = StatusOfUtilisation(c.utilisation);
    return c;
}

std::optional<double> PointOfZeroShear(std::span<const double> z, std::span<const double> Q,
                                       double excavation) {
    const std::size_t n = std::min(z.size(), Q.size());
    for (std::size_t i = 1; i < n; ++i) {
        if (z[i] <= excavation) continue;
        if (Q[i] == 0.0) return z[i];
        if ((Q[i - 1] < 0.0) == (Q[i] < 0.0)) continue;
        const double crossing = z[i - 1] + (z[i] - z[i - 1]) * Q[i - 1] / (Q[i - 1] - Q[i]);
        if (crossing >= excavation) return crossing;
    }
    return std::nullopt;
}

}  // namespace qvr::design
