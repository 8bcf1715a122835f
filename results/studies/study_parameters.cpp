// Parameters of the studies and the factors on them.
#include "results/studies/study_parameters.h"

#include "model/numbers.h"

#include <algorithm>
#include <charconv>

namespace qvr::study {

namespace {

constexpr const char* PropertyNames[PropertyCount] = {"Wd", "Ws", "Zw", "Cap", "q",
                                                      "c",  "Ka", "Kp", "Kn",  "Dw"};

bool Studied(Property p) {
    return std::find(std::begin(StudiedProperties), std::end(StudiedProperties), p) !=
           std::end(StudiedProperties);
}

bool Excavated(const double (&values)[PropertyCount]) {
    return values[property::Wd] < ExcavationThreshold;
}

// Calls visit(values) for every row of layer (every layer for 0) that is not
// excavated, in the order of BaseValue.
template <class Problem, class Visit> void ForEachSoilRow(Problem& problem, int layer, Visit visit) {
    const int first = layer == 0 ? 1 : layer;
    const int last = layer == 0 ? problem.General.NL : layer;
    for (int side = 0; side < SideCount; ++side)
        for (int step = 0; step <= problem.General.NT; ++step)
            for (int j = first; j <= last; ++j) {
                auto& values = problem.Layers[side][step][j];
                if (!Excavated(values)) visit(values);
            }
}

// The clamps of the datafile reader: Kp not below Ka, Kn within Ka..Kp.
void Clamp(double (&v)[PropertyCount]) {
    if (v[property::Kp] < v[property::Ka]) v[property::Kp] = v[property::Ka];
    if (v[property::Kn] < v[property::Ka]) v[property::Kn] = v[property::Ka];
    if (v[property::Kn] > v[property::Kp]) v[property::Kn] = v[property::Kp];
}

}  // namespace

std::string ParameterName(const Parameter& parameter) {
    if (parameter.wallStiffness) return "EI";
    if (parameter.layer == 0) return PropertyNames[parameter.property];
    return Concat(PropertyNames[parameter.property], ":", Int(parameter.layer, 0));
}

std::string_view ParameterUnit(const Parameter& parameter) {
    if (parameter.wallStiffness) return "kNm2/m";
    switch (parameter.property) {
    case property::Wd:
    case property::Ws:
        return "kN/m3";
    case property::q:
    case property::c:
        return "kPa";
    case property::Dw:
    case property::Zw:
    case property::Cap:
        return "m";
    default:
        return "-";
    }
}

std::optional<Parameter> ParseParameter(std::string_view text) {
    if (text == "EI") return Parameter{.wallStiffness = true};
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    Parameter parameter;
    const auto* found = std::find(std::begin(PropertyNames), std::end(PropertyNames), name);
    if (found == std::end(PropertyNames)) return std::nullopt;
    parameter.property = static_cast<Property>(found - std::begin(PropertyNames));
    if (!Studied(parameter.property)) return std::nullopt;
    if (colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), parameter.layer);
        if (error != std::errc() || end != digits.data() + digits.size() || parameter.layer < 1 ||
            parameter.layer > MaxLayers)
            return std::nullopt;
    }
    return parameter;
}

bool ParameterInProblem(const Parameter& parameter, const ProblemData& problem) {
    if (parameter.wallStiffness) return problem.General.NP >= 1 && problem.General.NP <= MaxProfiles;
    return parameter.layer >= 0 && parameter.layer <= problem.General.NL;
}

void ApplyFactors(ProblemData& problem, std::span<const Factor> factors) {
    for (const Factor& f : factors) {
        if (f.parameter.wallStiffness) {
            problem.Profiles[problem.General.NP].EI *= f.value;
            continue;
        }
        const Property p = f.parameter.property;
        ForEachSoilRow(problem, f.parameter.layer, [&](double(&values)[PropertyCount]) {
            values[p] *= f.value;
            if (p == property::Wd) values[property::Wd] = std::max(values[property::Wd], ExcavationThreshold);
        });
    }
    // After every factor, so a factor on Ka and one on Kp act on the values
    // they were given, not on one another's clamp.
    for (const Factor& f : factors)
        if (!f.parameter.wallStiffness) ForEachSoilRow(problem, f.parameter.layer, Clamp);
}

double BaseValue(const ProblemData& problem, const Parameter& parameter) {
    if (parameter.wallStiffness) return problem.Profiles[problem.General.NP].EI;
    std::optional<double> first;
    ForEachSoilRow(problem, parameter.layer, [&](const auto& values) {
        if (!first) first = values[parameter.property];
    });
    return first.value_or(0.0);
}

std::vector<Parameter> SensitivityParameters(const ProblemData& problem) {
    std::vector<Parameter> parameters;
    for (int j = 1; j <= problem.General.NL; ++j)
        for (const Property p : StudiedProperties) {
            bool nonZero = false;
            ForEachSoilRow(problem, j, [&](const auto& values) { nonZero = nonZero || values[p] != 0.0; });
            if (nonZero) parameters.push_back({.property = p, .layer = j});
        }
    if (BaseValue(problem, Parameter{.wallStiffness = true}) != 0.0)
        parameters.push_back({.wallStiffness = true});
    return parameters;
}

}  // namespace qvr::study
