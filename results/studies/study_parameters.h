// The parameters of a sensitivity or reliability study: one soil property of
// one layer (or of every layer), or the bending stiffness of the wall, and
// how a factor on one is applied to a copy of the problem.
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

struct Parameter {
    bool wallStiffness = false;  // EI of the wall's profile; property and layer unused
    Property property = property::Wd;
    int layer = 0;  // 1..NL; 0: every layer together (one factor for all)
    friend bool operator==(const Parameter&, const Parameter&) = default;
};

// One parameter and the factor on it.
struct Factor {
    Parameter parameter;
    double value = 1.0;
};

// "EI", "Kp" (every layer) or "Kp:3".
[[nodiscard]] std::string ParameterName(const Parameter& parameter);
// "kN/m3", "kPa", "-", "m", "kNm2/m".
[[nodiscard]] std::string_view ParameterUnit(const Parameter& parameter);
// The inverse of ParameterName: a property name (as the datafile spells it)
// with an optional ":LAYER", or "EI". Nothing for anything else.
[[nodiscard]] std::optional<Parameter> ParseParameter(std::string_view text);
// Whether the parameter exists in the problem: its layer is within 1..NL.
[[nodiscard]] bool ParameterInProblem(const Parameter& parameter, const ProblemData& problem);

// Multiplies the parameter by factor in every loading step 0..NT and on both
// sides wherever its layer is not excavated (Wd below 0.001: those values
// stand for water and stay); then Kp is raised to Ka and Kn kept within
// Ka..Kp, as the datafile reader does. A soil layer stays a soil layer: Wd
// is not scaled below the excavation threshold. EI is scaled in the wall's
// profile NP. Several factors on one property of one layer multiply.
void ApplyFactors(ProblemData& problem, std::span<const Factor> factors);

// The value of the parameter in the problem as a table shows it: the first
// value of its layer (or of any layer) that is not excavated, left side
// before right, step 0 before later ones; EI of the profile NP.
[[nodiscard]] double BaseValue(const ProblemData& problem, const Parameter& parameter);

// What a sensitivity study varies: every studied property of every layer
// 1..NL that is non-zero wherever the layer is not excavated in some step,
// then EI when it is non-zero.
[[nodiscard]] std::vector<Parameter> SensitivityParameters(const ProblemData& problem);

}  // namespace qvr::study
