// Factored copies of a problem in the model's own terms: the design strengths
// of the soil, the passive limit divided by a resistance factor, the actions
// multiplied by theirs, and the least pressure on the retained side. Each
// function changes the soil rows (not the excavated ones, whose values stand
// for water) or the given actions of the problem it is handed.
#pragma once

#include "model/earth_pressure.h"
#include "model/problem.h"

#include <string>

namespace qvr {

// A layer analysed undrained: so marked in the design data, or with phi' 0
// in them and a cohesion c > 0 in some soil row.
[[nodiscard]] bool IsUndrainedLayer(const ProblemData& problem, int layer);

// The factors on the strengths: tan phi' / gamma_phi', c' / gamma_c',
// c_u / gamma_cu.
struct StrengthFactors {
    double tanPhi = 1.0;
    double cohesion = 1.0;
    double undrained = 1.0;
};

// The design strength of one layer: phi'_d, the wall friction of the
// interface as given (delta_d = delta_k = ratio x phi'_k, at most phi'_d),
// the coefficients of phi'_d and the factor its cohesion is divided by.
struct LayerDesignStrength {
    bool known = false;  // the layer has a strength in the design data
    bool undrained = false;
    double phi = 0;               // degrees, phi'_d
    double deltaActive = 0;       // degrees
    double deltaPassive = 0;      // degrees
    Coefficients characteristic;  // of phi'_k
    Coefficients design;          // of phi'_d
    double cohesionFactor = 1.0;  // gamma_c' or gamma_cu
};
[[nodiscard]] LayerDesignStrength DesignStrengthOf(const ProblemData& problem, int layer,
                                                   const StrengthFactors& factors);

// Every soil row of a layer with a strength: c divided by its factor, Ka, Kp
// and Kn scaled by the ratio of the coefficients of phi'_d to those of
// phi'_k, so the copy keeps the engineer's own coefficients where they differ
// from the derived ones. Kp is raised to Ka and Kn kept within Ka..Kp.
void FactorStrengths(ProblemData& problem, const StrengthFactors& factors);

// The passive limit stress sigma_p = Kp sigma'_v + 2 c sqrt(Kp) of every soil
// row divided by the divisor: Kp / divisor and c / sqrt(divisor), so the
// cohesion's share falls with the rest; Kp is not raised back to Ka (in a
// phi' = 0 layer Kp = Ka = 1) and Kn is kept at most Kp. A row has one
// cohesion, which its active limit Ka sigma'_v - 2 c sqrt(Ka) takes too: on
// the retained side above the other side's excavation level, where the soil
// is only ever active, c is kept (and the passive limit there, never reached,
// is Kp / divisor with it); elsewhere the active limit takes the reduced c,
// which raises the active pressure (on the safe side).
void DividePassiveLimit(ProblemData& problem, double divisor);

// One soil property multiplied in every soil row of a layer (0: of every
// layer), the coefficients then kept in their order Ka <= Kn <= Kp. A factor
// on the dry weight keeps it at ExcavationThreshold at least, so a soil row
// stays soil.
void ScaleSoilProperty(ProblemData& problem, Property property, int layer, double factor);
// The same without the order kept, for several factors that each act on the
// value given, not on another's clamp: KeepCoefficientOrder once they are all
// applied.
void MultiplySoilProperty(ProblemData& problem, Property property, int layer, double factor);
// The coefficients of every soil row of a layer (0: of every layer) in the
// order the datafile reader keeps: Kp raised to Ka, Kn within Ka..Kp.
void KeepCoefficientOrder(ProblemData& problem, int layer);

// The surcharge q of the soil rows of one side (-1: both) multiplied.
void ScaleSurcharge(ProblemData& problem, int side, double factor);

// The given actions multiplied in every step: Fx at a point, MA, or NA and NB.
void ScaleGivenAction(ProblemData& problem, GivenAction action, int point, double factor);

// The least horizontal pressure on the retained side: an equivalent fluid of
// unitWeight (kPa per m below that side's ground), down to the excavation
// level of the other side, applied in every step where it exceeds the active
// limit Ka sigma'_v - 2 c sqrt(Ka) plus the water pressure. The retained side
// of a step is the one excavated less deeply. Each layer where it governs in
// part is split where it starts to govern; where it governs, Ka and c are
// set so that the active limit is the fluid pressure (c 0 and the larger Ka
// of the layer's ends where a cohesion would have to be negative). Where the
// water pressure grows faster than the fluid's it is left out (the water
// itself then exceeds it). Where the problem holds 20 layers and a layer
// cannot be split, the whole layer takes c 0 and the Ka that holds the larger
// of the fluid's pressure and the active limit everywhere in it (on the safe
// side). Refused only when a capillary zone's top cannot be made a point.
struct FluidPressureResult {
    int rows = 0;
    bool ok = true;
    std::string message;
    int added = 0;                    // boundary points inserted
    int pointMap[MaxPoint + 1] = {};  // new number of every old point
};
[[nodiscard]] FluidPressureResult ApplyMinimumFluidPressure(ProblemData& problem, double unitWeight);

}  // namespace qvr
