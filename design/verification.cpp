// Embedment, section and anchors of a sheet pile wall verified with partial factors on copies of the problem.
#include "design/verification.h"

#include "engine/anchors.h"
#include "engine/compute.h"
#include "engine/state.h"
#include "model/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace qvr::design {

namespace {

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Every layer that is soil on some side in some step needs phi' (or to be
// undrained) for the design strengths; the first that has neither.
int LayerWithoutStrength(const ProblemData& p) {
    for (int j = 1; j <= p.General.NL; ++j) {
        bool soil = false;
        for (int s = 0; s <= p.General.NT; ++s)
            for (int side = 0; side < SideCount; ++side) soil = soil || IsSoilLayer(p, side, s, j);
        if (soil && !p.Design.Layers[j].Given) return j;
    }
    return 0;
}

bool HasSurcharge(const ProblemData& p) {
    for (int s = 0; s <= p.General.NT; ++s)
        for (int side = 0; side < SideCount; ++side)
            for (int j = 1; j <= p.General.NL; ++j)
                if (IsSoilLayer(p, side, s, j) && p.Layers[side][s][j][property::q] != 0.0) return true;
    return false;
}

// A surcharge on the floor of the pit (the side dug deeper in a step) holds
// the wall: a favourable variable action, which the design takes as nothing.
void RemoveFavourableSurcharge(ProblemData& p) {
    for (int s = 0; s <= p.General.NT; ++s) {
        for (int side = 0; side < SideCount; ++side) {
            const double own = p.Geometry.Z[ExcavationBottom(p, side, s)];
            const double other = p.Geometry.Z[ExcavationBottom(p, 1 - side, s)];
            if (own <= other) continue;
            for (int j = 1; j <= p.General.NL; ++j) p.Layers[side][s][j][property::q] = 0.0;
        }
    }
}

// Which given actions an analysis holds.
enum class Share { Design, All, Permanent };

// The given actions of the problem, each by its kind, for an analysis of the
// combination: the design one, or for separating the effects the
// characteristic one with all or only the permanent actions (the
// favourable variable ones left out, the favourable permanent ones over
// gamma_G).
void ScaleGivenActions(ProblemData& p, const PartialFactors& f, Share share) {
    const auto factor = [&](const ActionKind& kind) {
        if (share == Share::Design) return AnalysisFactor(f, kind);
        if (kind.Variable) return kind.Favourable || share == Share::Permanent ? 0.0 : 1.0;
        return kind.Favourable ? 1.0 / f.gammaGstr : 1.0;
    };
    const DesignData& d = p.Design;
    for (int k = 0; k <= p.General.NL; ++k)
        ScaleGivenAction(p, GivenAction::LateralForce, k, factor(d.LateralForces[k]));
    ScaleGivenAction(p, GivenAction::TopMoment, 0, factor(d.TopMoment));
    ScaleGivenAction(p, GivenAction::AxialForce, 0, factor(d.AxialForces));
    const double q = share == Share::Design
                         ? (f.rule == FactorRule::EffectsFactored ? f.gammaQ / f.gammaG : f.gammaQ)
                         : (share == Share::All ? 1.0 : 0.0);
    ScaleSurcharge(p, -1, q);
}

// The least retained pressure, with the points it adds composed into map.
bool ApplyFluid(ProblemData& p, int (&map)[MaxPoint + 1], std::string& why) {
    const FluidPressureResult r = ApplyMinimumFluidPressure(p, p.Design.MinimumFluidPressure);
    if (!r.ok) {
        why = r.message;
        return false;
    }
    for (int& k : map) k = r.pointMap[k];
    return true;
}

// The moments and depths of every converged step, kept as the computation
// hands them on.
struct StepMoments {
    std::array<double, MaxNodes> z;
    std::array<double, MaxNodes> M;
};

class MomentKeeper final : public ComputationObserver {
public:
    explicit MomentKeeper(std::array<StepMoments, MaxStep + 1>& steps) : steps_(steps) {}
    void StepResultsReady(int step, const StepResults& results) override {
        std::copy(std::begin(results.z), std::end(results.z), steps_[step].z.begin());
        std::copy(std::begin(results.M), std::end(results.M), steps_[step].M.begin());
    }

private:
    std::array<StepMoments, MaxStep + 1>& steps_;
};

// One analysis of a copy: whether it stands, its moments and anchor forces,
// and the number its problem gives each boundary point of the problem.
struct Analysis {
    bool stands = false;
    ComputationSummary summary;
    std::array<StepMoments, MaxStep + 1> steps;
    int pointMap[MaxPoint + 1] = {};
    int nodes = 0;  // NN of its problem
};

std::unique_ptr<Analysis> Analyse(const ProblemData& problem, const int (&pointMap)[MaxPoint + 1]) {
    auto copy = std::make_unique<ProblemData>(problem);
    auto engine = std::make_unique<EngineState>();
    auto analysis = std::make_unique<Analysis>();
    std::copy(std::begin(pointMap), std::end(pointMap), std::begin(analysis->pointMap));
    analysis->nodes = problem.General.NN;
    MomentKeeper keeper(analysis->steps);
    analysis->summary = RunComputation(*copy, *engine, keeper);
    analysis->stands = analysis->summary.Completed() && analysis->summary.AllConverged(problem.General.NT);
    return analysis;
}

// Axial force at a node: linear from NA at the top to NB at the foot.
double AxialForce(const AxialEntry& a, double z, double length) {
    return length > 0 ? a.NA + (a.NB - a.NA) * z / length : a.NA;
}

// The design effects: E_d = gamma_G E(G) + gamma_Q (E(G+Q) - E(G)) where the
// permanent analysis exists, else gamma_Q E(G+Q) on the safe side. Where the
// strengths are factored the design analysis gives them (both factors 1).
struct Effects {
    const Analysis* all = nullptr;        // G + Q
    const Analysis* permanent = nullptr;  // G alone; null without variable actions
    double gammaG = 1;
    double gammaQ = 1;
    [[nodiscard]] double Combine(double withQ, double withoutQ) const {
        if (permanent == nullptr) return gammaG * withQ;
        return gammaG * withoutQ + gammaQ * (withQ - withoutQ);
    }
    [[nodiscard]] double AnchorForce(int step, int point) const {
        const int n = all->pointMap[point];
        const StepSummary& withQ = all->summary.steps[step];
        if (!withQ.hasAnchor[n]) return 0.0;
        const double withoutQ = permanent != nullptr
                                    ? permanent->summary.steps[step].anchorForce[permanent->pointMap[point]]
                                    : 0.0;
        return std::fabs(Combine(withQ.anchorForce[n], withoutQ));
    }
};

bool HasAnchorAt(const ProblemData& p, int k) {
    for (int s = 1; s <= p.General.NT; ++s)
        if (std::fabs(p.Anchors[s][k].Fa) >= AnchorThreshold) return true;
    return false;
}

// N_Ed at depth z in a step: the given axial force by its design factor,
// less the vertical components F_Ed tan(alpha) of the inclined anchors above
// (they press the wall down: compression).
double DesignAxialForce(const ProblemData& problem, const PartialFactors& f, const Effects& e, int step,
                        double z) {
    const double length = problem.Geometry.Z[problem.General.NL];
    double N = EffectFactor(f, problem.Design.AxialForces) * AxialForce(problem.Axial[step], z, length);
    for (int k = 0; k <= problem.General.NL; ++k) {
        const AnchorDesign& d = problem.Design.Anchors[k];
        if (!d.Given || !HasAnchorAt(problem, k) || z < problem.Geometry.Z[k]) continue;
        N -= e.AnchorForce(step, k) * std::tan(Radians(d.Inclination));
    }
    return N;
}

SectionCheck CheckSection(const ProblemData& problem, const PartialFactors& f, const Effects& e) {
    SectionCheck c;
    const Profile& profile = problem.Profiles[problem.General.NP];
    c.fy = SteelGrades[problem.Design.Steel].fy;
    c.gammaM0 = problem.Design.GammaM0;
    if (!(profile.E > 0 && profile.t > 0 && profile.EI > 0 && profile.Area > 0)) {
        c.why = "the profile has no E, h, EI or area";
        return c;
    }
    // W_el = I / (h / 2) per metre, with I = EI / (E 10^6) in m4/m.
    c.Wel = 2.0 * profile.EI / (profile.E * 1.0e6 * profile.t);
    c.Area = profile.Area;
    const double fyd = c.fy / c.gammaM0;
    const Analysis& a = *e.all;
    // The nodes of the analysis lie at its own depths; the axial force is
    // taken at the node's depth.
    const int NN = a.nodes;
    bool any = false;
    for (int s = 1; s <= problem.General.NT; ++s) {
        const StepMoments& m = a.steps[s];
        const StepMoments* g = e.permanent != nullptr ? &e.permanent->steps[s] : nullptr;
        for (int i = 0; i <= NN; ++i) {
            const double MEd = e.Combine(m.M[i], g != nullptr ? g->M[i] : 0.0);
            const double NEd = DesignAxialForce(problem, f, e, s, m.z[i]);
            // kN/m2 to MPa
            const double sigma = (std::fabs(MEd) / c.Wel + std::fabs(NEd) / profile.Area) / 1000.0;
            if (!any || sigma > c.sigma) {
                any = true;
                c.sigma = sigma;
                c.MEd = MEd;
                c.NEd = NEd;
                c.z = m.z[i];
                c.step = s;
            }
        }
    }
    if (!any) {
        c.why = "no loading step";
        return c;
    }
    c.utilisation = c.sigma / fyd;
    c.status = c.utilisation <= 1.0 ? CheckStatus::Satisfied : CheckStatus::NotSatisfied;
    return c;
}

std::vector<AnchorCheck> CheckAnchors(const ProblemData& problem, const Effects& e) {
    std::vector<AnchorCheck> checks;
    const GeneralData& g = problem.General;
    for (int k = 0; k <= g.NL; ++k) {
        if (!HasAnchorAt(problem, k)) continue;
        AnchorCheck a;
        a.point = k;
        for (int s = 1; s <= g.NT; ++s) {
            if (!e.all->summary.steps[s].hasAnchor[e.all->pointMap[k]]) continue;
            const double F = e.AnchorForce(s, k);
            if (F > a.FEd || a.step == 0) {
                a.FEd = F;
                a.step = s;
            }
        }
        const AnchorDesign& d = problem.Design.Anchors[k];
        if (d.Given) {
            a.spacing = d.Spacing;
            a.inclination = d.Inclination;
            a.Rd = d.Rd;
        }
        a.PEd = a.FEd * a.spacing / std::cos(Radians(a.inclination));
        a.vertical = a.PEd * std::sin(Radians(a.inclination));
        if (!d.Given) {
            a.why = "no spacing, inclination and Rd given";
        } else {
            a.utilisation = a.PEd / a.Rd;
            a.status = a.utilisation <= 1.0 ? CheckStatus::Satisfied : CheckStatus::NotSatisfied;
        }
        checks.push_back(a);
    }
    return checks;
}

void SetLength(ProblemData& p, double length) {
    p.Geometry.Z[p.General.NL] = length;
    UpdateThickness(p);
    UpdateLength(p);
}

// The problem in the design geometry (the over-dig), the favourable
// surcharge left out; or why it cannot be had.
struct Base {
    std::unique_ptr<ProblemData> problem;
    OverDigResult overDig;
};

Base DesignBase(const ProblemData& problem) {
    Base b;
    b.problem = std::make_unique<ProblemData>(problem);
    RemoveFavourableSurcharge(*b.problem);
    for (int k = 0; k <= MaxPoint; ++k) b.overDig.pointMap[k] = k;
    if (problem.Design.OverDig) b.overDig = ApplyOverDig(*b.problem);
    return b;
}

double DredgeLevel(const ProblemData& p) {
    double deepest = 0;
    for (int s = 0; s <= p.General.NT; ++s)
        for (int side = 0; side < SideCount; ++side)
            deepest = std::max(deepest, p.Geometry.Z[ExcavationBottom(p, side, s)]);
    return deepest;
}

struct EffectAnalyses {
    std::unique_ptr<Analysis> all;
    std::unique_ptr<Analysis> permanent;
    std::unique_ptr<ProblemData> problem;  // the one whose effects they are
    Effects effects;
    std::string why;
};

// The analyses the effects come from, for the base at a length.
EffectAnalyses AnalyseEffects(const ProblemData& base, const int (&overDigMap)[MaxPoint + 1],
                              const PartialFactors& f, double length) {
    EffectAnalyses out;
    int map[MaxPoint + 1];
    if (f.rule == FactorRule::StrengthsFactored) {
        // The design analysis itself, as the embedment's.
        auto design = std::make_unique<ProblemData>(base);
        SetLength(*design, length);
        const DesignProblem d = MakeEmbedmentProblem(*design, f);
        if (!d.ok) {
            out.why = d.why;
            return out;
        }
        for (int k = 0; k <= MaxPoint; ++k) map[k] = d.pointMap[overDigMap[k]];
        out.all = Analyse(*design, map);
        out.problem = std::move(design);
        out.effects = {out.all.get(), nullptr, 1.0, 1.0};
        return out;
    }
    const auto prepare = [&](Share share) {
        auto p = std::make_unique<ProblemData>(base);
        std::copy(std::begin(overDigMap), std::end(overDigMap), std::begin(map));
        SetLength(*p, length);
        ScaleGivenActions(*p, f, share);
        return p;
    };
    auto all = prepare(Share::All);
    if (!ApplyFluid(*all, map, out.why)) return out;
    out.all = Analyse(*all, map);
    out.effects = {out.all.get(), nullptr, f.gammaG, f.gammaQ};
    // The variable actions' share, where the problem has any.
    auto permanent = prepare(Share::Permanent);
    if (!ApplyFluid(*permanent, map, out.why)) return out;
    if (!(*permanent == *all)) {
        out.permanent = Analyse(*permanent, map);
        // Without a permanent analysis every effect takes gamma_Q.
        if (out.permanent->stands)
            out.effects.permanent = out.permanent.get();
        else
            out.effects.gammaG = f.gammaQ;
    }
    out.problem = std::move(all);
    return out;
}

CombinationResult VerifyCombination(const ProblemData& problem, const Base& base, Combination combination) {
    const PartialFactors& f = FactorsOf(combination);
    CombinationResult result;
    result.combination = combination;
    EmbedmentCheck& embedment = result.embedment;
    embedment.present = problem.Geometry.Z[problem.General.NL];
    const auto notVerifiable = [&](std::string why) {
        result.verified = false;
        result.why = std::move(why);
        embedment.why = result.why;
        return result;
    };
    if (f.rule == FactorRule::StrengthsFactored) {
        if (const int j = LayerWithoutStrength(problem); j != 0)
            return notVerifiable(Concat("phi' missing for layer ", Int(j)));
    }
    if (!base.overDig.ok) return notVerifiable(base.overDig.message);
    embedment.dredge = DredgeLevel(*base.problem);

    auto design = std::make_unique<ProblemData>(*base.problem);
    const DesignProblem made = MakeEmbedmentProblem(*design, f);
    if (!made.ok) return notVerifiable(made.why);
    {
        int map[MaxPoint + 1];
        for (int k = 0; k <= MaxPoint; ++k) map[k] = made.pointMap[base.overDig.pointMap[k]];
        const std::unique_ptr<Analysis> at = Analyse(*design, map);
        embedment.stands = at->stands;
        const auto search = std::make_unique<MinimumLengthResult>(FindMinimumLength(*design));
        embedment.outcome = search->outcome;
        embedment.shortest = search->length;
    }
    if (embedment.outcome == MinimumLengthOutcome::NeverStands) {
        embedment.status = CheckStatus::NotSatisfied;
        embedment.why = "no length of the wall stands";
    } else {
        embedment.status = embedment.stands ? CheckStatus::Satisfied : CheckStatus::NotSatisfied;
    }

    // The effects of the present wall; where it does not stand, those of the
    // design shortest wall.
    EffectAnalyses effects = AnalyseEffects(*base.problem, base.overDig.pointMap, f, embedment.present);
    bool atShortest = false;
    if ((effects.all == nullptr || !effects.all->stands) &&
        embedment.outcome != MinimumLengthOutcome::NeverStands) {
        effects = AnalyseEffects(*base.problem, base.overDig.pointMap, f, embedment.shortest);
        atShortest = true;
    }
    if (effects.all == nullptr || !effects.all->stands) {
        result.section.why =
            effects.all == nullptr ? effects.why : "the analysis of the design geometry does not stand";
        for (int k = 0; k <= problem.General.NL; ++k) {
            if (!HasAnchorAt(problem, k)) continue;
            AnchorCheck a;
            a.point = k;
            a.why = result.section.why;
            result.anchors.push_back(a);
        }
        return result;
    }
    // The checks read the design data and anchors of the problem as given;
    // the effects those of the analyses.
    auto checked = std::make_unique<ProblemData>(problem);
    if (atShortest) {
        // The foot of the wall at the design shortest length, the points above it kept.
        checked->Geometry.Z[checked->General.NL] =
            std::max(embedment.shortest, checked->Geometry.Z[checked->General.NL - 1]);
        UpdateThickness(*checked);
        UpdateLength(*checked);
    }
    result.section = CheckSection(*checked, f, effects.effects);
    result.section.atShortest = atShortest;
    result.anchors = CheckAnchors(*checked, effects.effects);
    for (AnchorCheck& a : result.anchors) a.atShortest = atShortest;
    return result;
}

std::string Figure(double v, int decimals) {
    return Fixed(v, 0, decimals);
}

}  // namespace

std::string_view RuleName(FactorRule rule) {
    return rule == FactorRule::EffectsFactored ? "effects factored" : "strengths factored";
}

std::string_view StatusName(CheckStatus status) {
    switch (status) {
    case CheckStatus::Satisfied:
        return "satisfied";
    case CheckStatus::NotSatisfied:
        return "not satisfied";
    case CheckStatus::NotVerifiable:
        break;
    }
    return "not verifiable";
}

double AnalysisFactor(const PartialFactors& f, const ActionKind& kind) {
    if (kind.Variable && kind.Favourable) return 0.0;
    const double g = kind.Favourable ? 1.0 : (kind.Variable ? f.gammaQstr : f.gammaGstr);
    return f.rule == FactorRule::EffectsFactored ? g / f.gammaGstr : g;
}

double EffectFactor(const PartialFactors& f, const ActionKind& kind) {
    if (kind.Variable && kind.Favourable) return 0.0;
    return kind.Favourable ? 1.0 : (kind.Variable ? f.gammaQstr : f.gammaGstr);
}

DesignProblem MakeEmbedmentProblem(ProblemData& p, const PartialFactors& f) {
    DesignProblem d;
    for (int k = 0; k <= MaxPoint; ++k) d.pointMap[k] = k;
    ScaleGivenActions(p, f, Share::Design);
    FactorStrengths(p, f.Strengths());
    DividePassiveLimit(p, f.PassiveDivisor());
    d.ok = ApplyFluid(p, d.pointMap, d.why);
    return d;
}

double EmbedmentCheck::Utilisation() const {
    if (outcome == MinimumLengthOutcome::NeverStands) return std::numeric_limits<double>::infinity();
    const double provided = Provided();
    return provided > 0 ? std::max(Required(), 0.0) / provided : std::numeric_limits<double>::infinity();
}

std::vector<Combination> CombinationsOf(DesignApproach approach) {
    switch (approach) {
    case DesignApproach::DA1:
        return {Combination::DA1_1, Combination::DA1_2};
    case DesignApproach::DA2:
        return {Combination::DA2};
    case DesignApproach::DA3:
        return {Combination::DA3};
    case DesignApproach::All:
        break;
    }
    return {Combination::DA1_1, Combination::DA1_2, Combination::DA2, Combination::DA3};
}

std::vector<std::string> CombinationResult::Failures() const {
    if (!verified) return {Concat("not verified: ", why)};
    std::vector<std::string> out;
    if (embedment.status != CheckStatus::Satisfied) out.emplace_back("embedment");
    if (section.status != CheckStatus::Satisfied) out.emplace_back("bending");
    for (const AnchorCheck& a : anchors)
        if (a.status != CheckStatus::Satisfied) out.push_back(Concat("anchor ", Int(a.point)));
    return out;
}

std::pair<std::string, double> CombinationResult::Governing() const {
    std::pair<std::string, double> g{std::string(), -1.0};
    if (!verified) return g;
    const auto take = [&](const std::string& name, CheckStatus status, double u) {
        if (status != CheckStatus::NotVerifiable && u > g.second) g = {name, u};
    };
    take("embedment", embedment.status, embedment.Utilisation());
    take("bending", section.status, section.utilisation);
    for (const AnchorCheck& a : anchors) take(Concat("anchor ", Int(a.point)), a.status, a.utilisation);
    return g;
}

namespace {

std::string UtilisationText(double u) {
    return std::isfinite(u) ? Figure(u, 3) : std::string("no length stands");
}

// The governing check of some combinations: "DA1-2 embedment at 1.104".
std::string GoverningOf(const std::vector<const CombinationResult*>& combinations) {
    std::string name;
    double largest = -1.0;
    for (const CombinationResult* c : combinations) {
        const auto [check, u] = c->Governing();
        if (!check.empty() && u > largest) {
            largest = u;
            name = Concat(FactorsOf(c->combination).name, " ", check);
        }
    }
    if (name.empty()) return {};
    return Concat(name, " at ", UtilisationText(largest));
}

}  // namespace

bool ApproachResult::Satisfied() const {
    for (const CombinationResult& c : combinations)
        if (!c.Failures().empty()) return false;
    return true;
}

std::string ApproachResult::Verdict() const {
    const std::string name(ApproachName(approach));
    if (Satisfied()) return Concat("verdict: ", name, " satisfied");
    std::string list;
    const bool prefix = combinations.size() > 1;
    for (const CombinationResult& c : combinations) {
        for (const std::string& failure : c.Failures()) {
            if (!list.empty()) list += ", ";
            if (prefix) list += Concat(FactorsOf(c.combination).name, " ");
            list += failure;
        }
    }
    return Concat("verdict: ", name, " not satisfied (", list, ")");
}

std::string ApproachResult::Governing() const {
    std::vector<const CombinationResult*> all;
    for (const CombinationResult& c : combinations) all.push_back(&c);
    const std::string governing = GoverningOf(all);
    return governing.empty() ? std::string() : Concat("governing ", ApproachName(approach), ": ", governing);
}

bool VerificationReport::Satisfied() const {
    for (const ApproachResult& a : approaches)
        if (!a.Satisfied()) return false;
    return true;
}

std::string VerificationReport::Governing() const {
    std::vector<const CombinationResult*> all;
    for (const ApproachResult& a : approaches)
        for (const CombinationResult& c : a.combinations) all.push_back(&c);
    return GoverningOf(all);
}

VerificationReport Verify(const ProblemData& problem, DesignApproach approach) {
    VerificationReport report;
    report.overDig = problem.Design.OverDig;
    report.minimumFluidPressure = problem.Design.MinimumFluidPressure;
    const Base base = DesignBase(problem);
    report.cuts = base.overDig;
    report.surcharge = HasSurcharge(*base.problem);
    const DesignApproach each[] = {DesignApproach::DA1, DesignApproach::DA2, DesignApproach::DA3};
    for (DesignApproach a : each) {
        if (approach != DesignApproach::All && approach != a) continue;
        ApproachResult result;
        result.approach = a;
        for (Combination c : CombinationsOf(a))
            result.combinations.push_back(VerifyCombination(problem, base, c));
        report.approaches.push_back(std::move(result));
    }
    return report;
}

std::string VerificationText(const VerificationReport& report) {
    std::string out;
    const auto line = [&](const std::string& text) { out += Concat(text, "\n"); };
    for (const ApproachResult& a : report.approaches) {
        for (const CombinationResult& c : a.combinations) {
            const std::string name = FactorsOf(c.combination).name;
            if (!c.verified) {
                line(Concat(name, ": not verifiable (", c.why, ")"));
                continue;
            }
            const EmbedmentCheck& e = c.embedment;
            if (e.outcome == MinimumLengthOutcome::NeverStands) {
                line(Concat(name, " embedment: not satisfied  no length of the wall stands  present ",
                            Figure(e.present, 3), " m"));
            } else {
                line(Concat(name, " embedment: ", StatusName(e.status), "  design shortest wall ",
                            Figure(e.shortest, 3), " m  present ", Figure(e.present, 3), " m  dredge level ",
                            Figure(e.dredge, 3), " m  embedment required ", Figure(e.Required(), 3),
                            " m  provided ", Figure(e.Provided(), 3), " m  utilisation ",
                            UtilisationText(e.Utilisation())));
            }
            const SectionCheck& s = c.section;
            const std::string mark = s.atShortest ? " (at the design shortest wall)" : "";
            if (s.status != CheckStatus::NotVerifiable) {
                line(Concat(name, " bending", mark, ": ", StatusName(s.status), "  M_Ed = ",
                            Figure(std::fabs(s.MEd), 2), " kNm/m  N_Ed = ", Figure(s.NEd, 2), " kN/m at ",
                            Figure(s.z, 3), " m in step ", Int(s.step), "  sigma = ", Figure(s.sigma, 1),
                            " MPa  fy = ", Figure(s.fy, 0), " MPa  utilisation ", Figure(s.utilisation, 3)));
            } else {
                line(Concat(name, " bending: not verifiable (", s.why, ")"));
            }
            for (const AnchorCheck& an : c.anchors) {
                const std::string at = an.atShortest ? " (at the design shortest wall)" : "";
                if (an.status != CheckStatus::NotVerifiable) {
                    line(Concat(name, " anchor ", Int(an.point), at, ": ", StatusName(an.status),
                                "  F_Ed = ", Figure(an.FEd, 1), " kN/m  P_Ed = ", Figure(an.PEd, 1),
                                " kN  vertical ", Figure(an.vertical, 1), " kN  Rd = ", Figure(an.Rd, 1),
                                " kN  utilisation ", Figure(an.utilisation, 3)));
                } else {
                    line(Concat(name, " anchor ", Int(an.point), ": not verifiable (", an.why, ")"));
                }
            }
        }
    }
    for (const ApproachResult& a : report.approaches) {
        line(a.Verdict());
        if (const std::string g = a.Governing(); !g.empty()) line(g);
    }
    return out;
}

std::string SurchargeNote(const VerificationReport& report) {
    if (!report.surcharge) return {};
    return "surcharge: where the effects are factored, E_d = gamma_G E(G) + gamma_Q (E(G+Q) - E(G)), with "
           "E(G) "
           "from an analysis without q; where the strengths are factored, q is multiplied by gamma_Q in the "
           "analysis";
}

}  // namespace qvr::design
