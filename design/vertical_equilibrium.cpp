// The sinking of the wall and the wall friction the passive side can mobilise.
#include "design/vertical_equilibrium.h"

#include "design/angles.h"
#include "design/hydraulic.h"

#include <cmath>

namespace qvr::design {

namespace {

double VerticalOf(const std::vector<WallFrictionShare>& shares) {
    double v = 0;
    for (const WallFrictionShare& s : shares) v += s.horizontal * std::tan(Radians(s.delta));
    return v;
}

}  // namespace

double WallWeight(double unitWeight, double area, double length, double submergedLength) {
    return area * (unitWeight * length - WaterUnitWeight * submergedLength);
}

VerticalEquilibriumCheck CheckVerticalEquilibrium(const VerticalEquilibriumInput& input) {
    VerticalEquilibriumCheck c;
    for (const InclinedAnchorForce& a : input.anchors) {
        if (!(a.inclination > -90.0 && a.inclination < 90.0)) {
            c.why = "an anchor's inclination must lie between -90 and 90 degrees";
            return c;
        }
        c.anchors += a.horizontal * std::tan(Radians(a.inclination));
    }
    for (const auto* shares : {&input.active, &input.passive}) {
        for (const WallFrictionShare& s : *shares) {
            if (!(s.delta > -90.0 && s.delta < 90.0)) {
                c.why = "a wall friction angle must lie between -90 and 90 degrees";
                return c;
            }
        }
    }
    c.topLoad = input.topLoad;
    c.wallWeight = input.wallWeight;
    c.activeFriction = VerticalOf(input.active);
    c.downwards = c.anchors + c.topLoad + c.wallWeight + c.activeFriction;
    c.passiveFriction = VerticalOf(input.passive);
    for (const WallFrictionShare& s : input.passive) c.passiveHorizontal += s.horizontal;

    c.Vd = input.gammaActions * c.downwards;
    c.Rd = c.passiveFriction / input.gammaPassive + input.toeResistance;
    if (c.Vd <= 0) {
        c.sinking = LimitStatus::Satisfied;  // nothing pushes the wall down
    } else if (c.Rd <= 0) {
        c.sinking = LimitStatus::NotSatisfied;
        c.why = "nothing carries the downward forces: no passive wall friction and no toe resistance";
    } else {
        c.utilisation = c.Vd / c.Rd;
        c.sinking = StatusOfUtilisation(c.utilisation);
    }

    if (c.passiveHorizontal > 0) c.meanDeltaP = Degrees(std::atan(c.passiveFriction / c.passiveHorizontal));
    c.admissibleDeltaP = c.meanDeltaP;
    if (c.passiveFriction <= 0) {
        c.friction = LimitStatus::Satisfied;
    } else if (c.downwards <= 0) {
        c.friction = LimitStatus::NotSatisfied;
        c.admissibleDeltaP = 0;
    } else {
        c.frictionUtilisation = c.passiveFriction / c.downwards;
        c.friction = StatusOfUtilisation(c.frictionUtilisation);
        if (c.friction == LimitStatus::NotSatisfied) {
            c.admissibleDeltaP = Degrees(std::atan(c.downwards / c.passiveHorizontal));
        }
    }
    if (c.friction == LimitStatus::NotSatisfied && c.why.empty()) {
        c.why = "the downward forces cannot mobilise the passive wall friction assumed";
    }
    const bool both = c.sinking == LimitStatus::Satisfied && c.friction == LimitStatus::Satisfied;
    c.status = both ? LimitStatus::Satisfied : LimitStatus::NotSatisfied;
    return c;
}

}  // namespace qvr::design
