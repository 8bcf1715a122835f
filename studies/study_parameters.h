// The parameters of a sensitivity or reliability study: one soil property of
// one layer (or of every layer), the bending stiffness of the wall, an
// anchor's yield force or stiffness, or the water level of a side, and how a
// factor (or, for the water level, a shift) on one is applied to a copy of
// the problem.
#pragma once

#include "model/problem.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::study {

// The soil properties a study may vary, in the order of its tables.
inline constexpr Property StudiedProperties[] = {property::Wd, property::Ws, property::c,  property::Ka,
                                                 property::Kp, property::Kn, property::Dw, property::q};

// What a parameter is besides a soil property or EI.
enum class ParameterKind {
    Property,         // a soil property (or EI, with wallStiffness)
    WaterLevel,       // Zw of every layer of one side, shifted by a distance in m
    AnchorYield,      // Fa of the anchor of a point, at the same stiffness Fa / |Dw|
    AnchorStiffness,  // Fa / |Dw| of the anchor of a point, at the same Fa
    OverDig,          // the bottom of the final excavation, moved down by a distance in m
    Friction,         // phi' of a layer (or of every layer that has one), a factor on tan phi'
};

struct Parameter {
    bool wallStiffness = false;  // EI of the wall's profile; property and layer unused
    Property property = property::Wd;
    int layer = 0;  // 1..NL; 0: every layer together (one factor for all)
    ParameterKind kind = ParameterKind::Property;
    int side = 1;   // WaterLevel: 0 left, 1 right
    int step = -1;  // WaterLevel: the loading step shifted, -1 every step
    int point = 0;  // AnchorYield, AnchorStiffness: the boundary point of the anchor
    friend bool operator==(const Parameter&, const Parameter&) = default;
};

// Whether the parameter moves by a distance (m) rather than by a factor.
[[nodiscard]] bool IsShift(const Parameter& parameter);

// One parameter and the factor on it (the shift in m for IsShift).
struct Factor {
    Parameter parameter;
    double value = 1.0;
};

// "EI", "Kp" (every layer), "Kp:3", "Zw:right" (every step), "Zw:left:2"
// (step 2 only), "Fa:1" (the yield force of the anchor at point 1), "kA:1"
// (its stiffness), "dig" (the over-dig of the final excavation), "phi" (phi'
// of every layer that has one) or "phi:3".
[[nodiscard]] std::string ParameterName(const Parameter& parameter);
// "kN/m3", "kPa", "-", "m", "kNm2/m", "kN/m", "kN/m2", "deg".
[[nodiscard]] std::string_view ParameterUnit(const Parameter& parameter);
// The inverse of ParameterName: a property name (as the datafile spells it)
// with an optional ":LAYER", "EI", "Zw:SIDE[:STEP]", "Fa:POINT" or
// "kA:POINT", "dig", "phi[:LAYER]". Nothing for anything else.
[[nodiscard]] std::optional<Parameter> ParseParameter(std::string_view text);
// Whether the parameter exists in the problem: its layer is within 1..NL,
// its step within 0..NT, its point holds an anchor in some step; for phi'
// the layer (for "phi" some layer) has phi' in the design data.
[[nodiscard]] bool ParameterInProblem(const Parameter& parameter, const ProblemData& problem);
// The final excavation: the deepest layer excavated on either side in the
// last loading step NT, whose bottom Z[layer] the over-dig moves; 0 when no
// layer is excavated then, or when it is the last layer (nothing below it
// could give way).
[[nodiscard]] int FinalExcavationLayer(const ProblemData& problem);
// How far a shift parameter can move either way: the over-dig keeps the
// excavated layer and the one below it at least MinimumLayerThickness
// thick; a water level moves any distance (infinity).
[[nodiscard]] double ShiftRoom(const ProblemData& problem, const Parameter& parameter);
inline constexpr double MinimumLayerThickness = 0.01;  // m

// Why ParameterInProblem is false, as a message naming the parameter.
[[nodiscard]] std::string NotInProblemMessage(const Parameter& parameter, const ProblemData& problem);

// Multiplies the parameter by factor in every loading step 0..NT and on both
// sides wherever its layer is not excavated (Wd below 0.001: those values
// stand for water and stay); then Kp is raised to Ka and Kn kept within
// Ka..Kp, as the datafile reader does. A soil layer stays a soil layer: Wd
// is not scaled below the excavation threshold. EI is scaled in the wall's
// profile NP. Several factors on one property of one layer multiply. A
// water level moves by its shift in every layer of its side (excavated ones
// too: the water in the pit stands at Zw); an anchor's factor acts in every
// step where the point holds one (Fa above zero). The over-dig moves the
// boundary point below the final excavation, within ShiftRoom (beyond it
// it stops there), in every step: the layer below becomes that much
// thinner, and in the steps before the excavation reaches it the soil of
// the excavated layer reaches that much deeper. A factor on phi' acts on
// tan phi' (as a partial factor does, and so any factor above zero gives an
// angle below 90 deg), the angle kept within the editors' 0..50 deg; the
// layer's Ka, Kp and Kn are recomputed from it with the layer's delta/phi'
// (as the design data's coefficients are entered, rounded to three
// decimals) wherever the layer is not excavated, before any factor on a
// coefficient, which then acts on the recomputed value.
void ApplyFactors(ProblemData& problem, std::span<const Factor> factors);

// The value of the parameter in the problem as a table shows it, in the
// given loading step: the first value of its layer (or of any layer) that
// is not excavated, left side before right; EI of the profile NP; Zw of the
// first layer of the side; Fa or Fa / |Dw| of the anchor; the depth of
// the final excavation for the over-dig; phi' of the layer (of the first
// layer that has one). A step in which
// none is found falls back to the first step that has one, from step 0.
[[nodiscard]] double BaseValue(const ProblemData& problem, const Parameter& parameter, int step = 0);
// The step BaseValue takes its value from.
[[nodiscard]] int BaseValueStep(const ProblemData& problem, const Parameter& parameter, int step);

// What a sensitivity study varies: every studied property of every layer
// 1..NL that is non-zero wherever the layer is not excavated in some step,
// then phi' of every layer where it is given and non-zero, then EI when it
// is non-zero, then the yield force and the stiffness of every anchor. Shifts are asked for by name
// (SensitivityOptions::shifts).
[[nodiscard]] std::vector<Parameter> SensitivityParameters(const ProblemData& problem);

}  // namespace qvr::study
