// The linear head loss around the toe, Terzaghi's prism against heave, and uplift of a cover layer.
#include "design/hydraulic.h"

#include <algorithm>
#include <cmath>

namespace qvr::design {

namespace {

double Hydrostatic(double z, double water) {
    return WaterUnitWeight * std::max(0.0, z - water);
}

}  // namespace

double SeepageResult::HighSidePressure(double z) const {
    if (status != LimitStatus::Satisfied || z <= entry) return Hydrostatic(z, waterHigh);
    return WaterUnitWeight * ((z - waterHigh) - gradient * (std::min(z, toe) - entry));
}

double SeepageResult::LowSidePressure(double z) const {
    if (status != LimitStatus::Satisfied || z <= exit) return Hydrostatic(z, waterLow);
    return WaterUnitWeight * ((z - waterLow) + gradient * (std::min(z, toe) - exit));
}

SeepageResult SteadySeepage(const SeepageSide& first, const SeepageSide& second, double toe) {
    SeepageResult r;
    r.highIsFirst = first.water <= second.water;
    const SeepageSide& high = r.highIsFirst ? first : second;
    const SeepageSide& low = r.highIsFirst ? second : first;
    r.waterHigh = high.water;
    r.waterLow = low.water;
    r.headDifference = low.water - high.water;
    r.entry = std::max(high.ground, high.water);
    r.exit = std::max(low.ground, low.water);
    r.toe = toe;
    if (!(std::isfinite(toe) && std::isfinite(r.entry) && std::isfinite(r.exit))) {
        r.why = "a depth is not a number";
        return r;
    }
    if (r.entry >= toe) {
        r.why = "the water on the high side stands below the toe: no flow around it";
        return r;
    }
    if (r.exit >= toe) {
        r.why = "the low side's soil surface or water lies below the toe";
        return r;
    }
    r.pathLength = (toe - r.entry) + (toe - r.exit);
    r.gradient = r.headDifference / r.pathLength;
    r.excessHeadAtToe = r.gradient * (toe - r.exit);
    r.toePressure = WaterUnitWeight * ((toe - r.waterLow) + r.excessHeadAtToe);
    r.status = LimitStatus::Satisfied;
    return r;
}

HeaveCheck CheckHeave(const SeepageResult& seepage, double effectiveStressAtToe, double gammaDst,
                      double gammaStb) {
    HeaveCheck c;
    if (seepage.status != LimitStatus::Satisfied) {
        c.why = "no seepage around the toe: " + seepage.why;
        return c;
    }
    c.embedment = seepage.toe - seepage.exit;
    c.width = c.embedment / 2.0;
    c.excessHead = seepage.excessHeadAtToe;
    c.excessPressure = WaterUnitWeight * c.excessHead;
    c.Sdst = gammaDst * c.excessPressure * c.width;
    c.Gstb = gammaStb * effectiveStressAtToe * c.width;
    if (!(c.Gstb > 0)) {
        c.why = "the prism in front of the toe has no submerged weight";
        return c;
    }
    c.utilisation = c.Sdst / c.Gstb;
    c.status = StatusOfUtilisation(c.utilisation);
    return c;
}

UpliftCheck CheckUplift(const UpliftInput& input, double gammaDst, double gammaStb) {
    UpliftCheck c;
    c.base = input.base;
    if (!input.coverLayer) {
        c.why = "no layer of low permeability under the floor: uplift does not apply";
        return c;
    }
    c.porePressure = Hydrostatic(input.base, input.piezometricLevel);
    c.Vdst = gammaDst * c.porePressure;
    c.Gstb = gammaStb * input.totalStress;
    if (!(c.Gstb > 0)) {
        c.why = "the cover layer has no weight";
        return c;
    }
    c.utilisation = c.Vdst / c.Gstb;
    c.status = StatusOfUtilisation(c.utilisation);
    return c;
}

}  // namespace qvr::design
