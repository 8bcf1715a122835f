// The displacement limit, bending with beta_B, shear in the webs and the corroded section.
#include "design/steel_checks.h"

#include <algorithm>
#include <cmath>

namespace qvr::design {

namespace {

constexpr double KilopascalPerMegapascal = 1000.0;

}  // namespace

DisplacementCheck CheckDisplacement(double largestW, double z, int step, std::optional<double> limit) {
    DisplacementCheck c;
    c.w = std::fabs(largestW);
    c.z = z;
    c.step = step;
    if (!limit) {
        c.why = "no limit on the displacement given";
        return c;
    }
    if (!(*limit > 0)) {
        c.why = "the limit on the displacement must be positive";
        return c;
    }
    c.limit = *limit;
    c.utilisation = c.w / c.limit;
    c.status = StatusOfUtilisation(c.utilisation);
    return c;
}

double WebShearArea(const SheetPileSection& s) {
    return s.web * (s.height - s.flange) / s.width;
}

CorrodedSection Corroded(const SheetPileSection& s, double loss1Millimetres, double loss2Millimetres) {
    CorrodedSection c;
    c.section = s;
    if (!(loss1Millimetres >= 0 && loss2Millimetres >= 0)) {
        c.why = "a corrosion loss must not be negative";
        return c;
    }
    const double loss = (loss1Millimetres + loss2Millimetres) / 1000.0;  // m
    const double thinnest = std::min(s.flange, s.web);
    if (!(thinnest > 0)) {
        c.why = "the profile has no flange and web thickness";
        return c;
    }
    c.remaining = 1.0 - loss / thinnest;
    if (c.remaining <= 0) {
        c.remaining = 0;
        c.why = "corrosion takes the whole thickness of a plate";
        return c;
    }
    c.section.area = s.area * c.remaining;
    c.section.Wel = s.Wel * c.remaining;
    c.section.flange = s.flange - loss;
    c.section.web = s.web - loss;
    c.section.height = s.height - loss;  // each outer face loses its share
    c.status = LimitStatus::Satisfied;
    return c;
}

BendingCheck CheckBending(double MEd, double NEd, const SheetPileSection& s, double fy, double gammaM0) {
    BendingCheck c;
    if (!(s.betaB > 0 && s.betaB <= 1.0)) {
        c.why = "beta_B must lie above 0 and at most 1";
        return c;
    }
    if (!(s.Wel > 0 && s.area > 0 && fy > 0 && gammaM0 > 0)) {
        c.why = "the section has no W_el or area, or the steel no f_y";
        return c;
    }
    c.Weff = s.betaB * s.Wel;
    c.sigma = (std::fabs(MEd) / c.Weff + std::fabs(NEd) / s.area) / KilopascalPerMegapascal;
    c.fyd = fy / gammaM0;
    c.utilisation = c.sigma / c.fyd;
    c.status = StatusOfUtilisation(c.utilisation);
    return c;
}

ShearCheck CheckShear(double VEd, const SheetPileSection& s, double fy, double gammaM0) {
    ShearCheck c;
    c.VEd = std::fabs(VEd);
    if (!(s.web > 0 && s.height > s.flange && s.width > 0 && fy > 0 && gammaM0 > 0)) {
        c.why = "the profile has no web thickness, height or width, or the steel no f_y";
        return c;
    }
    c.Av = WebShearArea(s);
    c.VplRd = c.Av * fy * KilopascalPerMegapascal / (std::sqrt(3.0) * gammaM0);
    c.utilisation = c.VEd / c.VplRd;
    c.reducesBending = c.VEd > 0.5 * c.VplRd;
    c.status = StatusOfUtilisation(c.utilisation);
    return c;
}

}  // namespace qvr::design
