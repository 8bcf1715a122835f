// The anchor's stability at the deep slip surface (Kranz): the soil body that
// the anchor's fixed length must hold, from the wall's foot to the middle of
// the fixed length, and the anchor force it can carry.
#pragma once

#include "design/limit_status.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr::design {

// The retained soil in horizontal strata, depths below its surface.
struct KranzStratum {
    double bottom = 0;  // m
    double gamma = 0;   // kN/m3, effective: the unit weight above the water, the submerged one below
    double Ka = 0;      // horizontal active coefficient on vertical planes
};

struct KranzInput {
    // Depths below the retained surface; the anchor inclined downwards into the soil.
    double anchorDepth = 0;  // m, where the anchor meets the wall
    double inclination = 0;  // degrees below the horizontal
    double freeLength = 0;   // m, along the anchor
    double fixedLength = 0;  // m, the grouted (or anchor plate's) length
    double footDepth = 0;    // m, the foot F of the deep slip surface: the toe, or the point of zero shear
    double phi = 0;          // degrees, along the deep slip surface
    double cohesion = 0;     // kPa, along the deep slip surface
    double deltaWall = 0;    // degrees, wall friction of the earth pressure on the wall
    double deltaPlane = 0;   // degrees, wall friction on the vertical plane through the fixed length's middle
    double surcharge = 0;    // kPa, permanent load on the retained surface
    std::vector<KranzStratum> strata;  // from the top; the last one reaches down without end
    double designForce = 0;            // kN/m, the anchor's design force along its axis per metre of wall
    double gammaResistance = 1.4;      // divides the force the body can carry (gamma_R;e)
};

// The body between the wall (from the surface down to F), the straight deep
// slip surface from F to M, the middle of the fixed length, and the vertical
// plane through M up to the surface. Its forces per metre of wall: its
// effective weight G with the surcharge on it, the active earth pressure E_1
// on the vertical plane through M (pushing it towards the wall), the reaction
// of the earth pressure E_a it puts on the wall (pushing it away), the anchor
// force A along the anchor (pulling it towards the wall and up), cohesion c l
// along the slip surface, and the reaction Q at phi' from the slip surface's
// normal. The water pressures around the body are hydrostatic and balance its
// buoyancy, which the submerged weights take. Horizontal and vertical
// equilibrium give, with theta the rise of the slip surface from F to M,
//   A_poss = (K_x cos(phi - theta) + K_z sin(phi - theta)) / cos(phi - theta - alpha),
//   K_x = E_ah - E_1h + c l cos theta,
//   K_z = G + E_1h tan delta_1 - E_ah tan delta_a - c l sin theta,
// which for alpha = 0, no cohesion and no wall friction is the classic
// A_poss = E_ah - E_1h + G tan(phi - theta). The check: A_d <= A_poss / gamma_R;e.
struct KranzCheck {
    LimitStatus status = LimitStatus::NotVerifiable;
    std::string why;
    double xM = 0;     // m, M's distance from the wall
    double zM = 0;     // m, M's depth
    double theta = 0;  // degrees, the rise of the deep slip surface from F to M
    double G = 0;      // kN/m, the body's weight with the surcharge on it
    double Eah = 0;    // kN/m, on the wall from the surface to F
    double E1h = 0;    // kN/m, on the vertical plane through M
    double Q = 0;      // kN/m, the reaction at the slip surface
    double Aposs = 0;  // kN/m, the characteristic anchor force the body can carry, along the anchor
    double AdesignResistance = 0;  // kN/m, Aposs / gamma_R;e
    double factor = 0;             // Aposs / A_d: the body's factor against the anchor's design force
    double utilisation = 0;        // A_d / (Aposs / gamma_R;e)
};
[[nodiscard]] KranzCheck CheckKranz(const KranzInput& input);

// The foot of the deep slip surface of a wall fixed in the ground: the first
// point below the excavation level at which the shear force changes its sign
// (where the fixing moment is largest), linear between the nodes, from the
// node depths z and shear forces Q of one step. Nothing where the shear keeps
// its sign down to the toe. A wall in free earth support takes its toe.
[[nodiscard]] std::optional<double> PointOfZeroShear(std::span<const double> z, std::span<const double> Q,
                                                     double excavation);

}  // namespace qvr::design
