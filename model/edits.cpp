// The editors' rules for single edits of a problem, apart from any window.
#include "model/edits.h"

#include "model/field_range.h"
#include "model/numbers.h"
#include "model/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qvr {

namespace {

constexpr double GigaToKilo = 1e6;  // E in GN/m2 to kN/m2

// A thickness entered after the initial state may differ from the stored one
// by 0.001 m (the three decimals shown) and still count as unchanged; the
// extra 1e-9 m keeps a difference of exactly 0.001 typed in decimals (1 and
// 0.999 differ by 0.0010000000000000009 in binary) on the accepted side.
constexpr double ThicknessTolerance = 0.001 + 1e-9;  // m

EditResult OutOfRange(std::string_view what, int index, int low, int high) {
    return EditResult::Refused(
        Concat(what, " ", Int(index), " lies outside ", Int(low), "..", Int(high), "."));
}

std::optional<EditResult> CheckStepLayer(const ProblemData& problem, int step, int layer) {
    if (step < 0 || step > problem.General.NT) return OutOfRange("Step", step, 0, problem.General.NT);
    if (layer < 1 || layer > problem.General.NL) return OutOfRange("Layer", layer, 1, problem.General.NL);
    return std::nullopt;
}

std::optional<EditResult> CheckProfile(int profile) {
    if (profile < 1 || profile > MaxProfiles) return OutOfRange("Profile", profile, 1, MaxProfiles);
    return std::nullopt;
}

std::optional<EditResult> CheckRange(DatafileField field, double value, ValueSign sign) {
    if (std::optional<std::string> why = CheckField(field, value, sign)) return EditResult::Refused(*why);
    return std::nullopt;
}

// The clamps of an entered Kp or Kn against the coefficients of one step.
double ClampCoefficient(Property p, double v, const double (&values)[PropertyCount]) {
    if (p == property::Kp && v < values[property::Ka]) v = values[property::Ka];
    if (p == property::Kn) {
        if (v < values[property::Ka]) v = values[property::Ka];
        if (v > values[property::Kp]) v = values[property::Kp];
    }
    return v;
}

// Stores v in property p (none for a thickness entry) of one layer of one
// side for the steps first..NT, each step then under the excavation rule; a
// clamped value is the one carried on to the next step.
void Propagate(ProblemData& problem, Side side, int first, int layer, std::optional<Property> p, double v) {
    for (int step = first; step <= problem.General.NT; ++step) {
        double(&values)[PropertyCount] = problem.Layers[Index(side)][step][layer];
        if (p) {
            v = ClampCoefficient(*p, v, values);
            values[*p] = v;
        }
        if (values[property::Wd] < ExcavationThreshold) ApplyExcavationRule(values);
    }
}

// The initial state is the same on both sides, so an entry there goes to
// both, each side through its own clamps; a later entry goes to its side.
void PropagateEntry(ProblemData& problem, Side side, int step, int layer, std::optional<Property> p,
                    double v) {
    Propagate(problem, step == 0 ? Side::Left : side, step, layer, p, v);
    if (step == 0) Propagate(problem, Side::Right, 0, layer, p, v);
    UpdateLength(problem);
}

bool SurvivesSave(std::string_view text) {
    return (text.empty() || text.front() != '#') && text.find(',') == std::string_view::npos;
}

}  // namespace

EditResult EditGeneralText(ProblemData& problem, GeneralText which, std::string_view text) {
    const std::string_view cut = Utf8Prefix(text, MaxTextChars);
    if (!SurvivesSave(cut)) return EditResult::Refused(UnsafeGeneralTextMessage);
    GeneralData& g = problem.General;
    Text& target = which == GeneralText::LicensedUser ? g.LicensedUser
                   : which == GeneralText::FileName   ? g.FileName
                                                      : g.ProblemName;
    target = Text(cut);
    return EditResult::Stored();
}

EditResult EditLength(ProblemData& problem, double length) {
    if (!(length > 0)) return EditResult::Refused(PositiveNumberMessage);
    if (auto refused = CheckRange(DatafileField::Length, length, ValueSign::NonNegative)) return *refused;
    problem.General.Length = length;
    return EditResult::Stored();
}

EditResult EditWallLength(ProblemData& problem, double length) {
    if (!(length > 0)) return EditResult::Refused(PositiveNumberMessage);
    if (auto refused = CheckRange(DatafileField::Length, length, ValueSign::NonNegative)) return *refused;
    const int NL = problem.General.NL;
    // The millimetre the datafile keeps: a thinner layer would be written as none.
    // A length on the millimetre grid may lie a rounding below top + 1 mm (the
    // search's floor, an over-dig's boundary of 5.4000000000000004 m): it is
    // written as that millimetre, so the check allows half a micrometre.
    constexpr double LengthStep = 0.001;
    constexpr double Rounding = 0.5e-6;
    const double top = problem.Geometry.Z[NL - 1];
    if (length < top + LengthStep - Rounding)
        return EditResult::Refused(Concat("The wall must reach below the top of its deepest layer, at ",
                                          Fixed(top, 0, 3), " m: a shorter wall leaves layer ", Int(NL, 0),
                                          " no thickness."));
    problem.Geometry.Z[NL] = length;
    UpdateThickness(problem);
    UpdateLength(problem);
    return EditResult::Stored();
}

EditResult EditCount(ProblemData& problem, GeneralCount which, long long count) {
    if (count < 1) return EditResult::Refused(PositiveIntegerMessage);
    GeneralData& g = problem.General;
    int n = static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
    switch (which) {
    case GeneralCount::NN:
        n = std::min(n, MaxElements);
        n = std::max(n, 2 * g.NL);
        n = std::max(n, MinElements);
        g.NN = n;
        break;
    case GeneralCount::NL: {
        // At least two elements per layer.
        n = std::min(n, MaxLayers);
        n = std::min(n, g.NN / 2);
        const int oldLayers = g.NL;
        g.NL = n;
        if (n > oldLayers) ExtendLayers(problem, oldLayers, n);
        UpdateLength(problem);
        break;
    }
    case GeneralCount::NT:
        g.NT = std::min(n, MaxStep);
        break;
    case GeneralCount::NP:
        g.NP = std::min(n, MaxProfiles);
        break;
    }
    return EditResult::Stored();
}

EditResult EditSoilName(ProblemData& problem, int step, int layer, std::string_view name) {
    if (auto refused = CheckStepLayer(problem, step, layer)) return *refused;
    const std::string_view cut = Utf8Prefix(name, EditedNameChars);
    // Layer names are not stored in the datafile, so any text will do.
    if (step != 0 && cut != problem.SoilName[layer].view()) return EditResult::Refused(SoilNameStepMessage);
    problem.SoilName[layer] = Text(cut);
    return EditResult::Stored();
}

EditResult EditThickness(ProblemData& problem, Side side, int step, int layer, double thickness) {
    if (auto refused = CheckStepLayer(problem, step, layer)) return *refused;
    if (thickness < 0) return EditResult::Refused(NonNegativeMessage);
    LayerGeometry& geo = problem.Geometry;
    // The file holds the depths of the points, which the thickness moves.
    const double bottom = geo.Z[problem.General.NL] - geo.H[layer] + thickness;
    for (const auto& [depth, name] :
         {std::pair{thickness, "H"}, std::pair{bottom, "The depth of the bottom"}}) {
        if (std::optional<std::string> why =
                CheckField(DatafileField::Z, depth, name, ValueSign::NonNegative))
            return EditResult::Refused(*why);
    }
    if (step != 0 && std::abs(thickness - geo.H[layer]) > ThicknessTolerance)
        return EditResult::Refused(ThicknessStepMessage);
    geo.H[layer] = thickness;
    for (int j = layer; j <= problem.General.NL; ++j) geo.Z[j] = geo.Z[j - 1] + geo.H[j];
    SettleLayerEntry(problem, side, step, layer);
    return EditResult::Stored();
}

void SettleLayerEntry(ProblemData& problem, Side side, int step, int layer) {
    PropagateEntry(problem, side, step, layer, std::nullopt, 0.0);
}

EditResult EditLayerProperty(ProblemData& problem, Side side, int step, int layer, Property p, double value) {
    if (auto refused = CheckStepLayer(problem, step, layer)) return *refused;
    if (p < 0 || p >= PropertyCount) return EditResult::Refused("No such layer property.");
    if (value < 0) return EditResult::Refused(NonNegativeMessage);
    if (auto refused = CheckRange(LayerField(p), value, ValueSign::NonNegative)) return *refused;
    PropagateEntry(problem, side, step, layer, p, value);
    return EditResult::Stored();
}

EditResult EditAnchor(ProblemData& problem, int step, int point, AnchorValue which, double value) {
    if (step < 0 || step > problem.General.NT) return OutOfRange("Step", step, 0, problem.General.NT);
    if (point < 0 || point > problem.General.NL) return OutOfRange("Point", point, 0, problem.General.NL);
    if (which == AnchorValue::Fa && value < 0) return EditResult::Refused(NonNegativeMessage);
    const DatafileField field = which == AnchorValue::Fx   ? DatafileField::Fx
                                : which == AnchorValue::Fa ? DatafileField::Fa
                                                           : DatafileField::Fw;
    // The window heads the displacement Dw; the file calls it Fw.
    const ValueSign sign = which == AnchorValue::Fa ? ValueSign::NonNegative : ValueSign::Any;
    const std::optional<std::string> why =
        which == AnchorValue::Dw ? CheckField(field, value, "Dw") : CheckField(field, value, sign);
    if (why) return EditResult::Refused(*why);
    // Steps up to the last of the table, so steps beyond NT follow when NT is raised.
    for (int s = step; s <= MaxStep; ++s) {
        AnchorEntry& a = problem.Anchors[s][point];
        (which == AnchorValue::Fx ? a.Fx : which == AnchorValue::Fa ? a.Fa : a.Dw) = value;
    }
    return EditResult::Stored();
}

EditResult EditAxial(ProblemData& problem, int step, AxialValue which, double value) {
    if (step < 0 || step > problem.General.NT) return OutOfRange("Step", step, 0, problem.General.NT);
    constexpr DatafileField fields[] = {DatafileField::NA, DatafileField::NB, DatafileField::MA};
    if (auto refused = CheckRange(fields[static_cast<int>(which)], value, ValueSign::Any)) return *refused;
    AxialEntry& a = problem.Axial[step];
    (which == AxialValue::NA ? a.NA : which == AxialValue::NB ? a.NB : a.MA) = value;  // this step only
    return EditResult::Stored();
}

EditResult EditProfileName(ProblemData& problem, int profile, std::string_view name) {
    if (auto refused = CheckProfile(profile)) return *refused;
    const std::string_view cut = Utf8Prefix(name, EditedNameChars);
    // The name ends its line after the profile number, so only a comma, which
    // would end its field, keeps it from being read back.
    if (cut.find(',') != std::string_view::npos) return EditResult::Refused(ProfileNameCommaMessage);
    problem.Profiles[profile].ProfileName = Text(cut);
    return EditResult::Stored();
}

EditResult EditProfileValue(ProblemData& problem, int profile, ProfileValue which, double value) {
    if (auto refused = CheckProfile(profile)) return *refused;
    if (value < 0) return EditResult::Refused(PositiveIntegerMessage);
    constexpr DatafileField fields[] = {DatafileField::Area, DatafileField::Weight, DatafileField::E,
                                        DatafileField::t,    DatafileField::i,      DatafileField::EI};
    if (auto refused = CheckRange(fields[static_cast<int>(which)], value, ValueSign::NonNegative))
        return *refused;
    Profile changed = problem.Profiles[profile];
    double* const targets[] = {&changed.Area, &changed.Weight, &changed.E,
                               &changed.t,    &changed.i,      &changed.EI};
    *targets[static_cast<int>(which)] = value;
    // The entry and the value it derives must both fit the datafile: a
    // realistic concrete wall has an EI of millions.
    if (which == ProfileValue::E || which == ProfileValue::i) {
        changed.EI = FlexuralRigidity(changed.E, changed.Area, changed.i);
        if (auto refused = CheckRange(DatafileField::EI, changed.EI, ValueSign::NonNegative)) return *refused;
    } else if (which == ProfileValue::EI || which == ProfileValue::Area) {
        changed.i = RadiusOfInertia(changed.EI, changed.E, changed.Area);
        if (auto refused = CheckRange(DatafileField::i, changed.i, ValueSign::NonNegative)) return *refused;
    }
    problem.Profiles[profile] = changed;
    return EditResult::Stored();
}

double FlexuralRigidity(double E, double area, double i) {
    return GigaToKilo * E * area * i * i;
}

double RadiusOfInertia(double EI, double E, double area) {
    const double stiffness = GigaToKilo * E * area;  // kN/m per m of wall
    if (!(stiffness > 0) || !(EI >= 0)) return 0.0;
    const double i = std::sqrt(EI / stiffness);
    return std::isfinite(i) ? i : 0.0;
}

}  // namespace qvr
