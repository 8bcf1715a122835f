// The design data: names of the approaches and grades, and the ranges their editors keep.
#include "model/design_data.h"

#include "model/numbers.h"

#include <cmath>
#include <initializer_list>

namespace qvr {

namespace {

constexpr std::string_view ApproachNames[DesignApproachCount] = {"DA1", "DA2", "DA3", "all"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

// A short form of a bound: "50", "0.5", "1000000".
std::string Bound(double v) {
    std::string text = Fixed(v, 0, 3);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// The index of a row and its values, each in its range (the values may be
// left out).
std::optional<std::string> CheckRow(const char* what, int index, int low, int high,
                                    std::initializer_list<DesignRange> ranges,
                                    std::initializer_list<double> values) {
    if (index < low || index > high)
        return Concat(what, " ", Int(index), " lies outside ", Int(low), "..", Int(high), ".");
    const double* v = values.begin();
    for (const DesignRange& range : ranges)
        if (auto why = CheckDesignValue(range, *v++)) return why;
    return std::nullopt;
}

DesignEdit Refused(std::string message) {
    return {false, std::move(message)};
}

}  // namespace

std::string_view ApproachName(DesignApproach approach) {
    return ApproachNames[static_cast<int>(approach)];
}

std::optional<DesignApproach> ParseApproach(std::string_view text) {
    for (int k = 0; k < DesignApproachCount; ++k)
        if (SameLetters(text, ApproachNames[k])) return static_cast<DesignApproach>(k);
    return std::nullopt;
}

std::optional<int> ParseSteelGrade(std::string_view text) {
    for (int k = 0; k < SteelGradeCount; ++k)
        if (SameLetters(text, SteelGrades[k].name)) return k;
    return std::nullopt;
}

std::optional<std::string> CheckDesignValue(const DesignRange& range, double value) {
    if (value >= range.low && value <= range.high) return std::nullopt;
    return Concat(range.name, " = ", std::isfinite(value) ? Shortest(value) : std::string("not a number"),
                  " must lie between ", Bound(range.low), " and ", Bound(range.high), ".");
}

DesignEdit EditLayerStrength(DesignData& design, int layer, double phi, double activeRatio,
                             double passiveRatio) {
    if (auto why = CheckRow("Layer", layer, 1, MaxLayers, {PhiRange, DeltaRatioRange, DeltaRatioRange},
                            {phi, activeRatio, passiveRatio}))
        return Refused(*why);
    design.Layers[layer] = {true, phi, activeRatio, passiveRatio};
    design.Given = true;
    return {true, {}};
}

DesignEdit ClearLayerStrength(DesignData& design, int layer) {
    if (auto why = CheckRow("Layer", layer, 1, MaxLayers, {}, {})) return Refused(*why);
    design.Layers[layer] = {};
    design.Given = true;
    return {true, {}};
}

DesignEdit EditAnchorDesign(DesignData& design, int point, double spacing, double inclination, double rd) {
    if (auto why = CheckRow("Point", point, 0, MaxPoint, {SpacingRange, InclinationRange, ResistanceRange},
                            {spacing, inclination, rd}))
        return Refused(*why);
    design.Anchors[point] = {true, spacing, inclination, rd};
    design.Given = true;
    return {true, {}};
}

DesignEdit ClearAnchorDesign(DesignData& design, int point) {
    if (auto why = CheckRow("Point", point, 0, MaxPoint, {}, {})) return Refused(*why);
    design.Anchors[point] = {};
    design.Given = true;
    return {true, {}};
}

DesignEdit EditSteel(DesignData& design, std::string_view grade, double gammaM0) {
    const std::optional<int> index = ParseSteelGrade(grade);
    if (!index)
        return Refused(Concat("Unknown steel grade '", grade,
                              "': S240GP, S270GP, S320GP, S355GP, "
                              "S390GP or S430GP."));
    if (auto why = CheckDesignValue(GammaM0Range, gammaM0)) return Refused(*why);
    design.Steel = *index;
    design.GammaM0 = gammaM0;
    design.Given = true;
    return {true, {}};
}

void SetApproach(DesignData& design, DesignApproach approach) {
    design.Approach = approach;
    design.Given = true;
}

void SetOverDig(DesignData& design, bool overDig) {
    design.OverDig = overDig;
    design.Given = true;
}

}  // namespace qvr
