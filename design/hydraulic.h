// Steady seepage around the toe of a wall with a head difference, the water
// pressures it gives on both sides, and the checks against hydraulic heave
// (HYD) in front of the toe and against uplift (UPL) of a pit's cover layer.
#pragma once

#include "design/limit_status.h"

#include <string>

namespace qvr::design {

inline constexpr double WaterUnitWeight = 10.0;  // kN/m3, as everywhere in the program

// One side of the wall for the seepage: depths below the top of the wall.
struct SeepageSide {
    double ground = 0;  // m, the soil surface on this side (the excavation level in front)
    double water = 0;   // m, the free water level (above the ground where water stands on it)
};

// The flow from the side of the higher water level down along the wall,
// around its toe and up to the soil surface in front. The head is lost
// linearly along the shortest path in the soil beside the wall: from where
// the water enters the soil on the high side (the deeper of its ground and
// its water level) down to the toe, and from the toe up to where it leaves
// the soil on the low side. With the path length L and the head difference
// dh the gradient is i = dh / L, and the pore pressure at depth z is
//   high side: u = gamma_w ((z - water_high) - i (z - entry)),
//   low side:  u = gamma_w ((z - water_low) + i (z - exit)),
// hydrostatic above the entry and the exit (and zero above the water). Both
// sides give the same pressure at the toe. The linear loss is the flow net's
// own average; near the toe on the low side the flow net's gradient is
// higher, which the heave check's factor 1.35 covers in practice.
struct SeepageResult {
    LimitStatus status = LimitStatus::NotVerifiable;  // Satisfied: the flow could be modelled
    std::string why;
    bool highIsFirst = true;     // the first side given is the high side
    double headDifference = 0;   // m, dh
    double waterHigh = 0;        // m, the high side's water level
    double waterLow = 0;         // m, the low side's water level
    double entry = 0;            // m, where the flow enters the soil on the high side
    double exit = 0;             // m, where it leaves the soil on the low side
    double toe = 0;              // m
    double pathLength = 0;       // m, L
    double gradient = 0;         // i
    double toePressure = 0;      // kPa, u at the toe
    double excessHeadAtToe = 0;  // m, the low side's head at the toe above its water level: i (toe - exit)
    // The pore pressure at depth z on the high or the low side; the
    // hydrostatic one where the flow cannot be modelled.
    [[nodiscard]] double HighSidePressure(double z) const;
    [[nodiscard]] double LowSidePressure(double z) const;
};

// The seepage for the two sides (in either order) and the toe's depth.
[[nodiscard]] SeepageResult SteadySeepage(const SeepageSide& first, const SeepageSide& second, double toe);

// The recommended partial factors of the HYD and UPL limit states.
inline constexpr double GammaHydDst = 1.35;
inline constexpr double GammaHydStb = 0.9;
inline constexpr double GammaUplDst = 1.0;
inline constexpr double GammaUplStb = 0.9;

// Heave of the soil in front of the toe by Terzaghi's prism: a column of
// width b = D/2 (D the embedment below the low side's soil surface) in front
// of the wall, lifted by the excess pore pressure at its base,
//   S_dst = gamma_w h_excess b   (the excess over the hydrostatic pressure
//                                 of the low side, taken at the toe for the
//                                 whole base, on the safe side),
// and held by its submerged weight G'_stb = sigma'_v b, with sigma'_v the
// low side's vertical effective stress at the toe under hydrostatic water
// (the submerged weight of the soil and of any permanent load on it, per m2).
//   gamma_dst S_dst <= gamma_stb G'_stb.
struct HeaveCheck {
    LimitStatus status = LimitStatus::NotVerifiable;
    std::string why;
    double embedment = 0;       // m, D
    double width = 0;           // m, b = D / 2
    double excessHead = 0;      // m
    double excessPressure = 0;  // kPa, gamma_w h_excess
    double Sdst = 0;            // kN/m, design destabilising force gamma_dst S_dst
    double Gstb = 0;            // kN/m, design stabilising weight gamma_stb G'_stb
    double utilisation = 0;     // Sdst / Gstb
};
[[nodiscard]] HeaveCheck CheckHeave(const SeepageResult& seepage, double effectiveStressAtToe,
                                    double gammaDst = GammaHydDst, double gammaStb = GammaHydStb);

// Uplift of a layer of low permeability under the pit's floor by the water
// pressure of the aquifer below it: at the layer's base (depth zb) the
// aquifer's pore pressure u = gamma_w (zb - piezometric level) against the
// total vertical stress sigma_v there (the weight of the cover layer, of the
// water standing on it and of permanent loads):
//   gamma_dst u <= gamma_stb sigma_v.
// Without such a layer the check does not apply.
struct UpliftCheck {
    LimitStatus status = LimitStatus::NotVerifiable;
    std::string why;
    double base = 0;          // m, zb
    double porePressure = 0;  // kPa, characteristic u
    double Vdst = 0;          // kPa, gamma_dst u
    double Gstb = 0;          // kPa, gamma_stb sigma_v
    double utilisation = 0;
};
struct UpliftInput {
    bool coverLayer = false;      // a layer of low permeability lies under the floor
    double base = 0;              // m, depth of its base below the top of the wall
    double piezometricLevel = 0;  // m, depth of the aquifer's water level (negative: above the wall's top)
    double totalStress = 0;       // kPa, total vertical stress at the base on the low side
};
[[nodiscard]] UpliftCheck CheckUplift(const UpliftInput& input, double gammaDst = GammaUplDst,
                                      double gammaStb = GammaUplStb);

}  // namespace qvr::design
