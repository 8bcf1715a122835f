// The sensitivity study, its table and its CSV.
#include "studies/study_sensitivity.h"

#include "model/numbers.h"
#include "results/min_length.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qvr::study {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

// The minimum length of the problem with a factor on one parameter.
void SearchLength(const ProblemData& problem, std::span<const Factor> factors, SensitivityCase& c) {
    auto copy = std::make_unique<ProblemData>(problem);
    ApplyFactors(*copy, factors);
    // One thread per search: the study runs its cases on every core already.
    const auto found =
        std::make_unique<MinimumLengthResult>(FindMinimumLength(*copy, DefaultEmbedmentFactor, 1));
    c.lengthFound = found->outcome == MinimumLengthOutcome::Found ||
                    found->outcome == MinimumLengthOutcome::StandsAtShortest;
    c.length = c.lengthFound ? found->length : 0.0;
}

void Rank(const SensitivityResult& result, SensitivityRow& row) {
    for (const Response& response : result.responses) {
        if (!ResponseValue(result.base, response)) continue;
        for (const SensitivityCase* c : {&row.low, &row.high}) {
            const std::optional<double> change = RelativeChange(result, *c, response);
            if (!change) {
                row.fails = true;
                continue;
            }
            const double size = std::fabs(*change);
            if (response.kind == ResponseKind::MinimumLength)
                row.lengthEffect = std::max(row.lengthEffect, size);
            else
                row.effect = std::max(row.effect, size);
        }
    }
}

bool RanksAbove(const SensitivityRow& a, const SensitivityRow& b) {
    if (a.lengthEffect != b.lengthEffect) return a.lengthEffect > b.lengthEffect;
    if (a.fails != b.fails) return a.fails;
    return a.effect > b.effect;
}

// A per-cent change as the table shows it: "+12.3", "-0.4", "fails".
std::string Percent(const std::optional<double>& change) {
    if (!change) return "fails";
    const double percent = 100.0 * *change;
    std::string text = Fixed(percent, 0, 1);
    if (text == "-0.0") text = "0.0";
    return percent > 0 && text != "0.0" ? Concat("+", text) : text;
}

std::string Pad(const std::string& text, std::size_t width, bool left = false) {
    if (text.size() >= width) return text;
    const std::string space(width - text.size(), ' ');
    return left ? Concat(text, space) : Concat(space, text);
}

}  // namespace

std::string Cell(const SensitivityResult& result, const SensitivityCase& c, const Response& response) {
    if (!ResponseValue(c, response)) return "fails";
    if (!ResponseValue(result.base, response)) return "stands";
    return Percent(RelativeChange(result, c, response));
}

std::string Figure(double value) {
    std::string text = Fixed(value, 0, 4);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string ResponseName(const Response& response) {
    switch (response.kind) {
    case ResponseKind::Moment:
        return "|M|";
    case ResponseKind::Displacement:
        return "|w|";
    case ResponseKind::AnchorForce:
        return Concat("F", Int(response.point, 0));
    case ResponseKind::MinimumLength:
        return "L min";
    }
    return {};
}

const char* ResponseUnit(const Response& response) {
    switch (response.kind) {
    case ResponseKind::Moment:
        return "kNm/m";
    case ResponseKind::AnchorForce:
        return "kN/m";
    case ResponseKind::Displacement:
    case ResponseKind::MinimumLength:
        return "m";
    }
    return "";
}

std::optional<double> ResponseValue(const SensitivityCase& c, const Response& response) {
    if (response.kind == ResponseKind::MinimumLength)
        return c.lengthFound ? std::optional(c.length) : std::nullopt;
    if (!c.outcome.stands) return std::nullopt;
    switch (response.kind) {
    case ResponseKind::Moment:
        return c.outcome.maxM;
    case ResponseKind::Displacement:
        return c.outcome.maxW;
    case ResponseKind::AnchorForce:
        return c.outcome.anchorForce[response.point];
    case ResponseKind::MinimumLength:
        break;
    }
    return std::nullopt;
}

std::optional<double> RelativeChange(const SensitivityResult& result, const SensitivityCase& c,
                                     const Response& response) {
    const std::optional<double> base = ResponseValue(result.base, response);
    const std::optional<double> value = ResponseValue(c, response);
    if (!base || !value) return std::nullopt;
    if (*base == 0.0) return *value == 0.0 ? 0.0 : std::copysign(Infinite, *value);
    return (*value - *base) / std::fabs(*base);
}

std::optional<Shift> ParseShift(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const auto parameter = ParseParameter(text.substr(0, equals));
    const std::string_view digits = text.substr(equals + 1);
    double distance = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), distance);
    if (!parameter || !IsShift(*parameter) || error != std::errc() || end != digits.data() + digits.size() ||
        !ShiftDistanceTaken(distance))
        return std::nullopt;
    return Shift{*parameter, distance};
}

int SensitivityAnalyses(const ProblemData& problem, const SensitivityOptions& options) {
    return 1 + 2 * static_cast<int>(SensitivityParameters(problem).size() + options.shifts.size());
}

SensitivityResult RunSensitivity(const ProblemData& problem, const SensitivityOptions& options,
                                 Progress* progress) {
    SensitivityResult result;
    result.range = options.range;
    result.minimumLength = options.minimumLength;
    auto addRow = [&](const Parameter& parameter, double low, double high) {
        SensitivityRow& row = result.rows.emplace_back();
        row.parameter = parameter;
        row.lowValue = low;
        row.highValue = high;
    };
    for (const Parameter& parameter : SensitivityParameters(problem))
        addRow(parameter, 1.0 - options.range, 1.0 + options.range);
    for (const Shift& shift : options.shifts) addRow(shift.parameter, -shift.distance, shift.distance);
    // Analysis 0 is the base case; 2k + 1 and 2k + 2 are row k at 1 - R and 1 + R.
    auto caseOf = [&](int n) -> std::pair<SensitivityCase*, Factor> {
        if (n == 0) return {&result.base, Factor{}};
        SensitivityRow& row = result.rows[(n - 1) / 2];
        const bool low = n % 2 == 1;
        return {low ? &row.low : &row.high, Factor{row.parameter, low ? row.lowValue : row.highValue}};
    };
    const int count = 1 + 2 * static_cast<int>(result.rows.size());
    const bool finished = RunAnalyses(count, options.threads, progress, [&](Workspace& workspace, int n) {
        const auto [c, factor] = caseOf(n);
        // The base case runs with no factor at all, so it is the problem itself.
        const std::span<const Factor> factors = n == 0 ? std::span<const Factor>() : std::span(&factor, 1);
        c->outcome = Analyse(workspace, problem, factors);
        if (options.minimumLength) SearchLength(problem, factors, *c);
    });
    if (!finished) {
        result.cancelled = true;
        result.rows.clear();
        return result;
    }

    for (SensitivityRow& row : result.rows) {
        row.baseStep = BaseValueStep(problem, row.parameter, result.base.outcome.governingStep);
        row.baseValue = BaseValue(problem, row.parameter, row.baseStep);
    }
    result.responses.push_back({ResponseKind::Moment});
    result.responses.push_back({ResponseKind::Displacement});
    for (int j = 0; j <= problem.General.NL; ++j)
        if (result.base.outcome.hasAnchor[j]) result.responses.push_back({ResponseKind::AnchorForce, j});
    if (options.minimumLength) result.responses.push_back({ResponseKind::MinimumLength});
    for (SensitivityRow& row : result.rows) Rank(result, row);
    std::stable_sort(result.rows.begin(), result.rows.end(), RanksAbove);
    return result;
}

std::string SensitivityTable(const ProblemData& problem, const SensitivityResult& result) {
    const std::string percent = Fixed(100.0 * result.range, 0, 0);
    std::string out = Concat("Sensitivity of ", problem.General.ProblemName.view(), " to each parameter at -",
                             percent, " % and +", percent, " %");
    for (const SensitivityRow& row : result.rows)
        if (IsShift(row.parameter))
            out += Concat(", ", ParameterName(row.parameter), " shifted by ", Figure(row.lowValue), " and +",
                          Figure(row.highValue), " m");
    out += "\n";
    if (!result.base.outcome.stands) {
        out += "The base case does not stand: there is nothing to compare with.\n";
    } else {
        out += "base case:";
        for (const Response& response : result.responses) {
            const std::optional<double> value = ResponseValue(result.base, response);
            out += Concat("  ", ResponseName(response), " = ",
                          value ? Concat(Figure(*value), " ", ResponseUnit(response)) : "not found");
        }
        out += "\n";
    }
    out += "changes in per cent; fails: the wall does not stand; base: the value in the step that governs "
           "(of the largest |M|)\n";
    if (std::any_of(result.rows.begin(), result.rows.end(),
                    [](const SensitivityRow& row) { return row.parameter.kind == ParameterKind::Friction; }))
        out += "phi: the factor acts on tan phi', and Ka, Kp and Kn follow from the varied angle\n";
    out += "\n";
    constexpr std::size_t NameWidth = 8, UnitWidth = 8, BaseWidth = 10, StepWidth = 6, ChangeWidth = 8;
    out += Pad("parameter", NameWidth + 2, true) + Pad("unit", UnitWidth, true) + Pad("base", BaseWidth) +
           Pad("step", StepWidth);
    for (const Response& response : result.responses) {
        out += Pad(ResponseName(response) + " -", ChangeWidth + 2);
        out += Pad(ResponseName(response) + " +", ChangeWidth + 2);
    }
    out += "\n";
    for (const SensitivityRow& row : result.rows) {
        out += Pad(ParameterName(row.parameter), NameWidth + 2, true) +
               Pad(std::string(ParameterUnit(row.parameter)), UnitWidth, true) +
               Pad(Figure(row.baseValue), BaseWidth) + Pad(Int(row.baseStep, 0), StepWidth);
        for (const Response& response : result.responses)
            for (const SensitivityCase* c : {&row.low, &row.high})
                out += Pad(Cell(result, *c, response), ChangeWidth + 2);
        out += "\n";
    }
    return out;
}

std::string SensitivityCsv(const SensitivityResult& result) {
    std::string out = "parameter,unit,base value,base step,factor or shift (m),status";
    for (const Response& response : result.responses)
        out += Concat(",", ResponseName(response), " (", ResponseUnit(response), ")");
    out += "\n";
    auto line = [&](const std::string& name, const std::string& unit, const std::string& base, double factor,
                    const SensitivityCase& c) {
        out += Concat(name, ",", unit, ",", base, ",", Figure(factor), ",",
                      c.outcome.stands ? "stands" : "does not stand");
        for (const Response& response : result.responses) {
            const std::optional<double> value = ResponseValue(c, response);
            out += Concat(",", value ? Fixed(*value, 0, 6) : "");
        }
        out += "\n";
    };
    line("base", "", ",", 1.0, result.base);
    for (const SensitivityRow& row : result.rows) {
        const std::string name = ParameterName(row.parameter);
        const std::string unit(ParameterUnit(row.parameter));
        const std::string base = Concat(Figure(row.baseValue), ",", Int(row.baseStep, 0));
        line(name, unit, base, row.lowValue, row.low);
        line(name, unit, base, row.highValue, row.high);
    }
    return out;
}

}  // namespace qvr::study
