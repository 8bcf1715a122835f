// Parameters of the studies and the factors on them.
#include "studies/study_parameters.h"

#include "engine/anchors.h"
#include "model/earth_pressure.h"
#include "model/factored_copy.h"
#include "model/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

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

constexpr const char* SideNames[SideCount] = {"left", "right"};

bool HasAnchor(const AnchorEntry& entry) {
    return std::fabs(entry.Fa) >= AnchorThreshold;
}

// Calls visit(entry) for the anchor of point in every step that has one.
template <class Problem, class Visit> void ForEachAnchor(Problem& problem, int point, Visit visit) {
    for (int step = 0; step <= problem.General.NT; ++step) {
        auto& entry = problem.Anchors[step][point];
        if (HasAnchor(entry)) visit(entry);
    }
}

template <class Number> bool ReadWhole(std::string_view digits, Number& value) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

// "Zw:right", "Zw:left:3".
std::optional<Parameter> ParseWaterLevel(std::string_view rest) {
    Parameter parameter{.kind = ParameterKind::WaterLevel};
    const std::size_t colon = rest.find(':');
    const std::string_view side = rest.substr(0, colon);
    if (side == SideNames[0])
        parameter.side = 0;
    else if (side == SideNames[1])
        parameter.side = 1;
    else
        return std::nullopt;
    if (colon != std::string_view::npos && (!ReadWhole(rest.substr(colon + 1), parameter.step) ||
                                            parameter.step < 0 || parameter.step > MaxStep))
        return std::nullopt;
    return parameter;
}

// Whether a layer (every layer for 0: some layer) has phi' in the design data.
bool HasFriction(const ProblemData& problem, int layer) {
    if (!problem.Design.Given) return false;
    if (layer != 0) return layer <= problem.General.NL && problem.Design.Layers[layer].Given;
    for (int j = 1; j <= problem.General.NL; ++j)
        if (problem.Design.Layers[j].Given) return true;
    return false;
}

}  // namespace

bool IsShift(const Parameter& parameter) {
    return parameter.kind == ParameterKind::WaterLevel || parameter.kind == ParameterKind::OverDig;
}

int FinalExcavationLayer(const ProblemData& problem) {
    const int NT = problem.General.NT;
    for (int j = problem.General.NL - 1; j >= 1; --j)
        for (int side = 0; side < SideCount; ++side)
            if (Excavated(problem.Layers[side][NT][j])) return j;
    return 0;
}

double ShiftRoom(const ProblemData& problem, const Parameter& parameter) {
    if (parameter.kind != ParameterKind::OverDig) return std::numeric_limits<double>::infinity();
    const int j = FinalExcavationLayer(problem);
    if (j == 0) return 0.0;
    const double* Z = problem.Geometry.Z;
    return std::max(0.0, std::min(Z[j] - Z[j - 1], Z[j + 1] - Z[j]) - MinimumLayerThickness);
}

std::string ParameterName(const Parameter& parameter) {
    switch (parameter.kind) {
    case ParameterKind::WaterLevel:
        return parameter.step < 0 ? Concat("Zw:", SideNames[parameter.side])
                                  : Concat("Zw:", SideNames[parameter.side], ":", Int(parameter.step, 0));
    case ParameterKind::AnchorYield:
        return Concat("Fa:", Int(parameter.point, 0));
    case ParameterKind::AnchorStiffness:
        return Concat("kA:", Int(parameter.point, 0));
    case ParameterKind::OverDig:
        return "dig";
    case ParameterKind::Friction:
        return parameter.layer == 0 ? "phi" : Concat("phi:", Int(parameter.layer, 0));
    case ParameterKind::Property:
        break;
    }
    if (parameter.wallStiffness) return "EI";
    if (parameter.layer == 0) return PropertyNames[parameter.property];
    return Concat(PropertyNames[parameter.property], ":", Int(parameter.layer, 0));
}

std::string_view ParameterUnit(const Parameter& parameter) {
    switch (parameter.kind) {
    case ParameterKind::WaterLevel:
    case ParameterKind::OverDig:
        return "m";
    case ParameterKind::AnchorYield:
        return "kN/m";
    case ParameterKind::AnchorStiffness:
        return "kN/m2";
    case ParameterKind::Friction:
        return "deg";
    case ParameterKind::Property:
        break;
    }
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
    if (text == "dig") return Parameter{.kind = ParameterKind::OverDig};
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    if (colon != std::string_view::npos && name == "Zw") return ParseWaterLevel(text.substr(colon + 1));
    if (colon != std::string_view::npos && (name == "Fa" || name == "kA")) {
        Parameter anchor{.kind = name == "Fa" ? ParameterKind::AnchorYield : ParameterKind::AnchorStiffness};
        if (!ReadWhole(text.substr(colon + 1), anchor.point) || anchor.point < 0 || anchor.point > MaxPoint)
            return std::nullopt;
        return anchor;
    }
    Parameter parameter;
    if (name == "phi") {
        parameter.kind = ParameterKind::Friction;
    } else {
        const auto* found = std::find(std::begin(PropertyNames), std::end(PropertyNames), name);
        if (found == std::end(PropertyNames)) return std::nullopt;
        parameter.property = static_cast<Property>(found - std::begin(PropertyNames));
        if (!Studied(parameter.property)) return std::nullopt;
    }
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
    switch (parameter.kind) {
    case ParameterKind::WaterLevel:
        return parameter.step <= problem.General.NT;
    case ParameterKind::OverDig:
        return FinalExcavationLayer(problem) != 0;
    case ParameterKind::AnchorYield:
    case ParameterKind::AnchorStiffness: {
        if (parameter.point > problem.General.NL) return false;
        bool found = false;
        ForEachAnchor(problem, parameter.point, [&](const AnchorEntry&) { found = true; });
        return found;
    }
    case ParameterKind::Friction:
        return parameter.layer <= problem.General.NL && HasFriction(problem, parameter.layer);
    case ParameterKind::Property:
        break;
    }
    if (parameter.wallStiffness) return problem.General.NP >= 1 && problem.General.NP <= MaxProfiles;
    return parameter.layer >= 0 && parameter.layer <= problem.General.NL;
}

std::string NotInProblemMessage(const Parameter& parameter, const ProblemData& problem) {
    const std::string name = ParameterName(parameter);
    switch (parameter.kind) {
    case ParameterKind::WaterLevel:
        return Concat(name, ": the problem has only the loading steps 0..", Int(problem.General.NT, 0));
    case ParameterKind::AnchorYield:
    case ParameterKind::AnchorStiffness:
        return Concat(name, ": no step has an anchor at point ", Int(parameter.point, 0));
    case ParameterKind::OverDig:
        return Concat(name, ": no layer above the last is excavated in the last step, ",
                      Int(problem.General.NT, 0));
    case ParameterKind::Friction:
        if (parameter.layer > problem.General.NL) break;
        if (parameter.layer == 0)
            return Concat(name, ": no layer has a friction angle phi' in the design data");
        return Concat(name, ": layer ", Int(parameter.layer, 0),
                      " has no friction angle phi' in the design data");
    case ParameterKind::Property:
        break;
    }
    if (parameter.wallStiffness) return Concat(name, ": the problem's profile is not in the catalogue");
    return Concat(name, ": the problem has only ", Int(problem.General.NL, 0), " layers");
}

namespace {

// The factor or shift of a parameter that is not a soil property.
void ApplyOther(ProblemData& problem, const Factor& f) {
    const Parameter& p = f.parameter;
    switch (p.kind) {
    case ParameterKind::WaterLevel:
        for (int step = 0; step <= problem.General.NT; ++step)
            if (p.step < 0 || p.step == step)
                for (int j = 1; j <= problem.General.NL; ++j)
                    problem.Layers[p.side][step][j][property::Zw] += f.value;
        return;
    case ParameterKind::AnchorYield:
        // The stroke grows with the force, so the stiffness Fa / |Dw| stays.
        ForEachAnchor(problem, p.point, [&](AnchorEntry& entry) {
            entry.Fa *= f.value;
            entry.Dw *= f.value;
        });
        return;
    case ParameterKind::AnchorStiffness:
        ForEachAnchor(problem, p.point, [&](AnchorEntry& entry) { entry.Dw /= f.value; });
        return;
    case ParameterKind::OverDig: {
        const int j = FinalExcavationLayer(problem);
        if (j == 0) return;
        const double room = ShiftRoom(problem, p);
        problem.Geometry.Z[j] += std::clamp(f.value, -room, room);
        UpdateThickness(problem);
        return;
    }
    case ParameterKind::Friction:
        return;  // ApplyFriction, before every other factor
    case ParameterKind::Property:
        break;
    }
    problem.Profiles[problem.General.NP].EI *= f.value;
}

// The factors on tan phi' of each layer multiplied, and the coefficients of
// every layer with one recomputed from its varied angle.
void ApplyFriction(ProblemData& problem, std::span<const Factor> factors) {
    double onTan[MaxLayers + 1];
    bool varied[MaxLayers + 1] = {};
    std::fill(std::begin(onTan), std::end(onTan), 1.0);
    for (const Factor& f : factors) {
        if (f.parameter.kind != ParameterKind::Friction) continue;
        for (int j = 1; j <= problem.General.NL; ++j)
            if (f.parameter.layer == 0 || f.parameter.layer == j) {
                onTan[j] *= f.value;
                varied[j] = true;
            }
    }
    for (int j = 1; j <= problem.General.NL; ++j) {
        const LayerStrength& s = problem.Design.Layers[j];
        if (!varied[j] || !HasFriction(problem, j)) continue;
        constexpr double Degrees = 180.0 / std::numbers::pi;
        const double phi = std::clamp(std::atan(onTan[j] * std::tan(s.Phi / Degrees)) * Degrees, PhiRange.low,
                                      PhiRange.high);
        const Coefficients k = StoredCoefficients(phi, s.ActiveRatio, s.PassiveRatio);
        ForEachSoilRow(problem, j, [&](double(&values)[PropertyCount]) {
            values[property::Ka] = k.Ka;
            values[property::Kp] = k.Kp;
            values[property::Kn] = k.Kn;
        });
    }
}

}  // namespace

void ApplyFactors(ProblemData& problem, std::span<const Factor> factors) {
    ApplyFriction(problem, factors);
    for (const Factor& f : factors) {
        if (f.parameter.wallStiffness || f.parameter.kind != ParameterKind::Property) {
            ApplyOther(problem, f);
            continue;
        }
        MultiplySoilProperty(problem, f.parameter.property, f.parameter.layer, f.value);
    }
    // After every factor, so a factor on Ka and one on Kp act on the values
    // they were given, not on one another's clamp.
    for (const Factor& f : factors)
        if (!f.parameter.wallStiffness && f.parameter.kind == ParameterKind::Property)
            KeepCoefficientOrder(problem, f.parameter.layer);
}

namespace {

// The value of the parameter in one step, or nothing where the step has none.
std::optional<double> ValueInStep(const ProblemData& problem, const Parameter& parameter, int step) {
    switch (parameter.kind) {
    case ParameterKind::WaterLevel:
        return problem.Layers[parameter.side][step][1][property::Zw];
    case ParameterKind::AnchorYield:
    case ParameterKind::AnchorStiffness: {
        const AnchorEntry& entry = problem.Anchors[step][parameter.point];
        if (!HasAnchor(entry)) return std::nullopt;
        if (parameter.kind == ParameterKind::AnchorYield) return std::fabs(entry.Fa);
        return std::fabs(entry.Fa) / std::max(std::fabs(entry.Dw), SmallestAnchorStroke);
    }
    case ParameterKind::OverDig:
        return problem.Geometry.Z[FinalExcavationLayer(problem)];
    case ParameterKind::Friction: {
        const int first = parameter.layer == 0 ? 1 : parameter.layer;
        const int last = parameter.layer == 0 ? problem.General.NL : parameter.layer;
        for (int j = first; j <= last; ++j)
            if (HasFriction(problem, j)) return problem.Design.Layers[j].Phi;
        return std::nullopt;
    }
    case ParameterKind::Property:
        break;
    }
    if (parameter.wallStiffness) return problem.Profiles[problem.General.NP].EI;
    const int first = parameter.layer == 0 ? 1 : parameter.layer;
    const int last = parameter.layer == 0 ? problem.General.NL : parameter.layer;
    for (int side = 0; side < SideCount; ++side)
        for (int j = first; j <= last; ++j) {
            const auto& values = problem.Layers[side][step][j];
            if (!Excavated(values)) return values[parameter.property];
        }
    return std::nullopt;
}

}  // namespace

int BaseValueStep(const ProblemData& problem, const Parameter& parameter, int step) {
    if (step >= 0 && step <= problem.General.NT && ValueInStep(problem, parameter, step)) return step;
    for (int s = 0; s <= problem.General.NT; ++s)
        if (ValueInStep(problem, parameter, s)) return s;
    return 0;
}

double BaseValue(const ProblemData& problem, const Parameter& parameter, int step) {
    return ValueInStep(problem, parameter, BaseValueStep(problem, parameter, step)).value_or(0.0);
}

std::vector<Parameter> SensitivityParameters(const ProblemData& problem) {
    std::vector<Parameter> parameters;
    for (int j = 1; j <= problem.General.NL; ++j)
        for (const Property p : StudiedProperties) {
            bool nonZero = false;
            ForEachSoilRow(problem, j, [&](const auto& values) { nonZero = nonZero || values[p] != 0.0; });
            if (nonZero) parameters.push_back({.property = p, .layer = j});
        }
    for (int j = 1; j <= problem.General.NL; ++j)
        if (HasFriction(problem, j) && problem.Design.Layers[j].Phi != 0.0)
            parameters.push_back({.layer = j, .kind = ParameterKind::Friction});
    if (BaseValue(problem, Parameter{.wallStiffness = true}) != 0.0)
        parameters.push_back({.wallStiffness = true});
    for (const ParameterKind kind : {ParameterKind::AnchorYield, ParameterKind::AnchorStiffness})
        for (int j = 0; j <= problem.General.NL; ++j) {
            const Parameter anchor{.kind = kind, .point = j};
            if (ParameterInProblem(anchor, problem)) parameters.push_back(anchor);
        }
    return parameters;
}

}  // namespace qvr::study
