// The wall's vertical equilibrium: what pushes it down (the anchors' vertical
// components, a load on its top, its weight and the friction of the active
// soil) against what holds it (the friction of the passive soil and the toe).
#pragma once

#include "design/limit_status.h"

#include <string>
#include <vector>

namespace qvr::design {

// An anchor's horizontal force per metre of wall (as the analysis gives it)
// and its inclination below the horizontal: its vertical component
// F tan(alpha) pulls the wall down.
struct InclinedAnchorForce {
    double horizontal = 0;   // kN/m
    double inclination = 0;  // degrees below the horizontal
};

// A share of the horizontal earth pressure on one side (the resultant over a
// layer, or over the whole side) with the wall friction angle it acts at.
struct WallFrictionShare {
    double horizontal = 0;  // kN/m, E_h
    double delta = 0;       // degrees; its vertical component is E_h tan(delta)
};

// The weight of the wall per metre: its steel (unit weight times the area of
// the section per metre) over its length, less the buoyancy of the part below
// the water.
[[nodiscard]] double WallWeight(double unitWeight, double area, double length, double submergedLength = 0);

// Characteristic forces per metre of wall; the design values are made with
// the two factors.
struct VerticalEquilibriumInput {
    std::vector<InclinedAnchorForce> anchors;
    double topLoad = 0;     // kN/m, axial load on the top of the wall, downwards (compression) positive
    double wallWeight = 0;  // kN/m
    std::vector<WallFrictionShare>
        active;  // the active side, delta_a: its friction acts downwards on the wall
    std::vector<WallFrictionShare>
        passive;                // the passive side, delta_p: its friction acts upwards on the wall
    double toeResistance = 0;   // kN/m, design resistance of the toe (default none)
    double gammaActions = 1.0;  // on the downward actions (gamma_G)
    double gammaPassive = 1.0;  // divides the passive resistance (gamma_R;e)
};

// Two conditions.
// Sinking: V_d = gamma_G (sum F tan alpha + N_top + G_wall + sum E_ah tan delta_a)
//          <= R_d = sum E_ph tan delta_p / gamma_R;e + R_toe,d.
// Mobilisation of the passive wall friction: the upward friction the passive
// coefficient assumed (B_v = sum E_ph tan delta_p) can only act where the
// downward forces are at least as large, so B_v,k <= V_k with characteristic
// values. Where it fails, delta_p must be lowered until it holds; the angle
// reported, atan(V_k / E_ph,k), keeps the present E_ph, which a smaller delta_p
// makes smaller, so it lies on the safe side. The toe cannot pull, so it does
// not help here.
struct VerticalEquilibriumCheck {
    LimitStatus status = LimitStatus::NotVerifiable;  // both conditions
    std::string why;
    // Characteristic components, kN/m, downwards positive.
    double anchors = 0;
    double topLoad = 0;
    double wallWeight = 0;
    double activeFriction = 0;
    double downwards = 0;          // V_k, their sum
    double passiveFriction = 0;    // B_v,k, upwards
    double passiveHorizontal = 0;  // E_ph,k
    // Sinking.
    LimitStatus sinking = LimitStatus::NotVerifiable;
    double Vd = 0;  // kN/m
    double Rd = 0;  // kN/m
    double utilisation = 0;
    // Mobilisation of delta_p.
    LimitStatus friction = LimitStatus::NotVerifiable;
    double frictionUtilisation = 0;  // B_v,k / V_k
    double meanDeltaP = 0;           // degrees, atan(B_v,k / E_ph,k)
    double admissibleDeltaP = 0;     // degrees, atan(V_k / E_ph,k) where B_v,k > V_k, else meanDeltaP
};
[[nodiscard]] VerticalEquilibriumCheck CheckVerticalEquilibrium(const VerticalEquilibriumInput& input);

}  // namespace qvr::design
