// Embedment, section and anchors of a sheet pile wall verified with partial factors on copies of the problem.
#include "design/verification.h"

#include "engine/anchors.h"
#include "engine/compute.h"
#include "engine/state.h"
#include "model/earth_pressure.h"
#include "model/numbers.h"
#include "results/studies/study_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace qvr::design {

namespace {

// Two depths closer than this are one boundary point: the millimetre of the
// datafile.
constexpr double SameDepth = 0.001;  // m

bool IsSoil(const ProblemData& p, int side, int step, int layer) {
    return p.Layers[side][step][layer][property::Wd] >= ExcavationThreshold;
}

// Every layer that is soil on some side in some step needs phi' for the
// design strengths; the first that has none.
int LayerWithoutPhi(const ProblemData& p) {
    for (int j = 1; j <= p.General.NL; ++j) {
        bool soil = false;
        for (int s = 0; s <= p.General.NT; ++s)
            for (int side = 0; side < SideCount; ++side) soil = soil || IsSoil(p, side, s, j);
        if (soil && !p.Design.Layers[j].Given) return j;
    }
    return 0;
}

// The design strengths: tan phi'_d = tan phi' / gamma_phi, c'_d = c' / gamma_c.
// Ka, Kp and Kn of the problem are scaled by the ratio of the coefficients
// from phi'_d to those from phi', with delta keeping its share of phi'; so the
// design copy follows the engineer's own coefficients where they differ from
// the derived ones.
void FactorStrength(ProblemData& p, const PartialFactors& f) {
    for (int j = 1; j <= p.General.NL; ++j) {
        const LayerStrength& s = p.Design.Layers[j];
        if (!s.Given) continue;
        const double phiD =
            std::atan(std::tan(s.Phi * std::numbers::pi / 180.0) / f.gammaPhi) * 180.0 / std::numbers::pi;
        const Coefficients k = HorizontalCoefficients(s.Phi, s.ActiveRatio, s.PassiveRatio);
        const Coefficients kd = HorizontalCoefficients(phiD, s.ActiveRatio, s.PassiveRatio);
        for (int step = 0; step <= p.General.NT; ++step) {
            for (int side = 0; side < SideCount; ++side) {
                if (!IsSoil(p, side, step, j)) continue;
                double(&v)[PropertyCount] = p.Layers[side][step][j];
                v[property::c] /= f.gammaC;
                v[property::Ka] *= kd.Ka / k.Ka;
                v[property::Kp] *= kd.Kp / k.Kp;
                if (k.Kn > 0) v[property::Kn] *= kd.Kn / k.Kn;
                v[property::Kp] = std::max(v[property::Kp], v[property::Ka]);
                v[property::Kn] = std::clamp(v[property::Kn], v[property::Ka], v[property::Kp]);
            }
        }
    }
}

void ScaleSurcharge(ProblemData& p, double factor) {
    for (int s = 0; s <= p.General.NT; ++s)
        for (int side = 0; side < SideCount; ++side)
            for (int j = 1; j <= p.General.NL; ++j)
                if (IsSoil(p, side, s, j)) p.Layers[side][s][j][property::q] *= factor;
}

bool HasSurcharge(const ProblemData& p) {
    for (int s = 0; s <= p.General.NT; ++s)
        for (int side = 0; side < SideCount; ++side)
            for (int j = 1; j <= p.General.NL; ++j)
                if (IsSoil(p, side, s, j) && p.Layers[side][s][j][property::q] != 0.0) return true;
    return false;
}

// The excavated layers of a side in a step reach down to this depth (0: none).
double ExcavationDepth(const ProblemData& p, int side, int step) {
    double depth = 0;
    for (int j = 1; j <= p.General.NL; ++j)
        if (!IsSoil(p, side, step, j)) depth = p.Geometry.Z[j];
    return depth;
}

// A surcharge on the floor of the pit (the side dug deeper in a step) holds
// the wall: a favourable variable action, which the design takes as nothing.
void RemoveFavourableSurcharge(ProblemData& p) {
    for (int s = 0; s <= p.General.NT; ++s) {
        for (int side = 0; side < SideCount; ++side) {
            if (ExcavationDepth(p, side, s) <= ExcavationDepth(p, 1 - side, s)) continue;
            for (int j = 1; j <= p.General.NL; ++j) p.Layers[side][s][j][property::q] = 0.0;
        }
    }
}

void DivideResistance(ProblemData& p, double gammaRe) {
    if (gammaRe == 1.0) return;
    const study::Factor factor{study::Parameter{false, property::Kp, 0}, 1.0 / gammaRe};
    study::ApplyFactors(p, std::span(&factor, 1));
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

// One analysis of a copy: whether it stands, and its moments and anchor forces.
struct Analysis {
    bool stands = false;
    ComputationSummary summary;
    std::array<StepMoments, MaxStep + 1> steps;
};

std::unique_ptr<Analysis> Analyse(const ProblemData& problem) {
    auto copy = std::make_unique<ProblemData>(problem);
    auto engine = std::make_unique<EngineState>();
    auto analysis = std::make_unique<Analysis>();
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
// permanent analysis exists, else gamma_Q E(G+Q) on the safe side.
struct Effects {
    const Analysis* all = nullptr;        // G + Q
    const Analysis* permanent = nullptr;  // G alone (surcharge removed); null without surcharge
    double gammaG = 1;
    double gammaQ = 1;
    [[nodiscard]] double Combine(double withQ, double withoutQ) const {
        if (permanent == nullptr) return gammaG * withQ;
        return gammaG * withoutQ + gammaQ * (withQ - withoutQ);
    }
};

SectionCheck CheckSection(const ProblemData& design, const Effects& e, const ProblemData& problem) {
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
    const double fyd = c.fy / c.gammaM0;
    const int NN = design.General.NN;
    const double length = design.Geometry.Z[design.General.NL];
    bool any = false;
    for (int s = 1; s <= design.General.NT; ++s) {
        const StepMoments& m = e.all->steps[s];
        const StepMoments* g = e.permanent != nullptr ? &e.permanent->steps[s] : nullptr;
        for (int i = 0; i <= NN; ++i) {
            const double MEd = e.Combine(m.M[i], g != nullptr ? g->M[i] : 0.0);
            const double N = AxialForce(design.Axial[s], m.z[i], length);
            const double NEd = e.gammaG * N;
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
    c.verified = any;
    if (!any) c.why = "no loading step";
    c.utilisation = c.sigma / fyd;
    return c;
}

std::vector<AnchorCheck> CheckAnchors(const ProblemData& problem, const Effects& e,
                                      const int (&pointMap)[MaxPoint + 1]) {
    std::vector<AnchorCheck> checks;
    const GeneralData& g = problem.General;
    for (int k = 0; k <= g.NL; ++k) {
        bool has = false;
        for (int s = 1; s <= g.NT; ++s) has = has || std::fabs(problem.Anchors[s][k].Fa) >= AnchorThreshold;
        if (!has) continue;
        AnchorCheck a;
        a.point = k;
        const int n = pointMap[k];
        for (int s = 1; s <= g.NT; ++s) {
            const StepSummary& withQ = e.all->summary.steps[s];
            if (!withQ.hasAnchor[n]) continue;
            const double withoutQ =
                e.permanent != nullptr ? e.permanent->summary.steps[s].anchorForce[n] : 0.0;
            const double F = std::fabs(e.Combine(withQ.anchorForce[n], withoutQ));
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
        a.PEd = a.FEd * a.spacing / std::cos(a.inclination * std::numbers::pi / 180.0);
        if (!d.Given) {
            a.why = "no spacing, inclination and Rd given";
        } else {
            a.verified = true;
            a.utilisation = a.PEd / a.Rd;
        }
        checks.push_back(a);
    }
    return checks;
}

// The problem in the design geometry, or why it cannot be had.
bool DesignGeometry(ProblemData& p, bool overDig, int (&pointMap)[MaxPoint + 1], std::string& why) {
    for (int k = 0; k <= MaxPoint; ++k) pointMap[k] = k;
    if (!overDig) return true;
    const OverDigResult r = ApplyOverDig(p);
    if (!r.ok) {
        why = r.message;
        return false;
    }
    std::copy(std::begin(r.pointMap), std::end(r.pointMap), std::begin(pointMap));
    return true;
}

CombinationResult VerifyCombination(const ProblemData& problem, Combination combination) {
    const PartialFactors& f = FactorsOf(combination);
    CombinationResult result;
    result.combination = combination;
    result.embedment.present = problem.Geometry.Z[problem.General.NL];
    if (f.FactorsStrength()) {
        if (const int j = LayerWithoutPhi(problem); j != 0) {
            result.verified = false;
            result.why = Concat("phi' missing for layer ", Int(j));
            return result;
        }
    }
    const bool overDig = problem.Design.OverDig;
    int pointMap[MaxPoint + 1];
    auto base = std::make_unique<ProblemData>(problem);
    RemoveFavourableSurcharge(*base);

    // The embedment: the design problem through the engine. Where the effects
    // are factored, the permanent factor acts on the earth pressures of both
    // sides, which come from one soil, and cancels; the surcharge keeps its
    // relative factor gamma_Q / gamma_G and the resistance its gamma_R;e.
    auto design = std::make_unique<ProblemData>(*base);
    if (f.FactorsStrength()) FactorStrength(*design, f);
    ScaleSurcharge(*design, f.gammaQ / f.gammaG);
    DivideResistance(*design, f.gammaRe);
    if (!DesignGeometry(*design, overDig, pointMap, result.why)) {
        result.verified = false;
        return result;
    }
    const std::unique_ptr<Analysis> embedment = Analyse(*design);
    result.embedment.stands = embedment->stands;
    {
        const auto search = std::make_unique<MinimumLengthResult>(FindMinimumLength(*design));
        result.embedment.outcome = search->outcome;
        result.embedment.shortest = search->length;
    }

    // The effects: with factored strengths the design analysis gives them;
    // otherwise the characteristic analysis in the design geometry, with the
    // surcharge's share separated by a second analysis without it.
    Effects effects{nullptr, nullptr, f.gammaG, f.gammaQ};
    std::unique_ptr<Analysis> characteristic;
    std::unique_ptr<Analysis> permanent;
    std::unique_ptr<ProblemData> effectsProblem;
    if (f.FactorsStrength()) {
        effects = {embedment.get(), nullptr, 1.0, 1.0};
        effectsProblem = std::move(design);
    } else {
        // The same geometry as the design problem's, which could be had.
        effectsProblem = std::move(base);
        (void)DesignGeometry(*effectsProblem, overDig, pointMap, result.why);
        characteristic = Analyse(*effectsProblem);
        effects.all = characteristic.get();
        if (HasSurcharge(*effectsProblem)) {
            auto withoutQ = std::make_unique<ProblemData>(*effectsProblem);
            ScaleSurcharge(*withoutQ, 0.0);
            permanent = Analyse(*withoutQ);
            // Without a permanent analysis every effect takes gamma_Q.
            if (permanent->stands)
                effects.permanent = permanent.get();
            else
                effects.gammaG = f.gammaQ;
        }
    }
    if (!effects.all->stands) {
        result.section.why = "the analysis of the design geometry does not stand";
        for (AnchorCheck& a : CheckAnchors(problem, effects, pointMap)) {
            a.verified = false;
            a.why = result.section.why;
            result.anchors.push_back(a);
        }
        return result;
    }
    result.section = CheckSection(*effectsProblem, effects, problem);
    result.anchors = CheckAnchors(problem, effects, pointMap);
    return result;
}

std::string Figure(double v, int decimals) {
    return Fixed(v, 0, decimals);
}

}  // namespace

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

OverDigResult ApplyOverDig(ProblemData& p) {
    OverDigResult r;
    // The counts before the new points: p itself takes the new ones.
    const int NL = p.General.NL;
    const int NT = p.General.NT;
    for (int k = 0; k <= MaxPoint; ++k) r.pointMap[k] = k;
    // The bottom of the excavation of each side in each step: the deepest
    // excavated layer (0: none).
    int bottom[MaxStep + 1][SideCount] = {};
    for (int s = 0; s <= NT; ++s)
        for (int side = 0; side < SideCount; ++side)
            for (int j = 1; j <= NL; ++j)
                if (!IsSoil(p, side, s, j)) bottom[s][side] = j;
    // The lowered bottoms: depth of the cut per step and side (0: none).
    double cut[MaxStep + 1][SideCount] = {};
    std::vector<double> depths(p.Geometry.Z, p.Geometry.Z + NL + 1);
    const double foot = p.Geometry.Z[NL];
    for (int s = 0; s <= NT; ++s) {
        for (int side = 0; side < SideCount; ++side) {
            const int j = bottom[s][side];
            if (j == 0 || j == NL) continue;
            const int other = bottom[s][1 - side];
            double retained = p.Geometry.Z[j] - (other == 0 ? p.Geometry.Z[0] : p.Geometry.Z[other]);
            if (retained <= 0) continue;
            // A supported wall: the distance from its lowest support above
            // the excavation level.
            for (int k = 0; k < j; ++k)
                if (std::fabs(p.Anchors[s][k].Fa) >= AnchorThreshold)
                    retained = std::min(retained, p.Geometry.Z[j] - p.Geometry.Z[k]);
            const double lowered =
                std::min(p.Geometry.Z[j] + std::min(OverDigShare * retained, OverDigLimit), foot);
            cut[s][side] = lowered;
            r.deepest = std::max(r.deepest, lowered);
            bool known = false;
            for (double d : depths) known = known || std::fabs(d - lowered) < SameDepth;
            if (!known) depths.push_back(lowered);
        }
    }
    std::sort(depths.begin(), depths.end());
    const int layers = static_cast<int>(depths.size()) - 1;
    r.added = layers - NL;
    if (r.added == 0 && r.deepest == 0) return r;
    if (layers > MaxLayers) {
        r.ok = false;
        r.message = Concat("the over-dig needs ", Int(layers), " layers, more than ", Int(MaxLayers));
        return r;
    }
    const auto original = std::make_unique<ProblemData>(p);
    const ProblemData& o = *original;
    // The original layer holding a depth, and the new point of each old one.
    const auto layerAt = [&](double z) {
        for (int j = 1; j <= NL; ++j)
            if (z < o.Geometry.Z[j]) return j;
        return NL;
    };
    for (int k = 0; k <= NL; ++k)
        for (int n = 0; n <= layers; ++n)
            if (std::fabs(depths[n] - o.Geometry.Z[k]) < SameDepth) r.pointMap[k] = n;
    ProblemData& d = p;
    d.General.NL = layers;
    d.General.NN = std::max(o.General.NN, 2 * layers);
    for (int n = 0; n <= layers; ++n) d.Geometry.Z[n] = depths[n];
    UpdateThickness(d);
    UpdateLength(d);
    for (int n = 1; n <= layers; ++n) {
        const double mid = 0.5 * (depths[n - 1] + depths[n]);
        const int j = layerAt(mid);
        d.SoilName[n] = o.SoilName[j];
        d.Design.Layers[n] = o.Design.Layers[j];
        for (int s = 0; s <= MaxStep; ++s) {
            for (int side = 0; side < SideCount; ++side) {
                const bool dug =
                    s <= NT && cut[s][side] > 0 && mid > o.Geometry.Z[bottom[s][side]] && mid < cut[s][side];
                const int from = dug ? bottom[s][side] : j;
                std::copy(std::begin(o.Layers[side][s][from]), std::end(o.Layers[side][s][from]),
                          std::begin(d.Layers[side][s][n]));
            }
        }
    }
    for (int s = 0; s <= MaxStep; ++s)
        for (int n = 0; n <= MaxPoint; ++n) d.Anchors[s][n] = AnchorEntry{0.0, 0.0, 1.0};
    for (int n = 0; n <= MaxPoint; ++n) d.Design.Anchors[n] = {};
    for (int k = 0; k <= NL; ++k) {
        for (int s = 0; s <= MaxStep; ++s) d.Anchors[s][r.pointMap[k]] = o.Anchors[s][k];
        d.Design.Anchors[r.pointMap[k]] = o.Design.Anchors[k];
    }
    return r;
}

std::vector<std::string> CombinationResult::Failures() const {
    if (!verified) return {Concat("not verified: ", why)};
    std::vector<std::string> out;
    if (!embedment.stands) out.emplace_back("embedment");
    if (!section.verified || section.utilisation > 1.0) out.emplace_back("bending");
    for (const AnchorCheck& a : anchors)
        if (!a.verified || a.utilisation > 1.0) out.push_back(Concat("anchor ", Int(a.point)));
    return out;
}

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

bool VerificationReport::Satisfied() const {
    for (const ApproachResult& a : approaches)
        if (!a.Satisfied()) return false;
    return true;
}

VerificationReport Verify(const ProblemData& problem, DesignApproach approach) {
    VerificationReport report;
    report.overDig = problem.Design.OverDig;
    {
        const auto unfavourable = std::make_unique<ProblemData>(problem);
        RemoveFavourableSurcharge(*unfavourable);
        report.surcharge = HasSurcharge(*unfavourable);
    }
    const DesignApproach each[] = {DesignApproach::DA1, DesignApproach::DA2, DesignApproach::DA3};
    for (DesignApproach a : each) {
        if (approach != DesignApproach::All && approach != a) continue;
        ApproachResult result;
        result.approach = a;
        for (Combination c : CombinationsOf(a)) result.combinations.push_back(VerifyCombination(problem, c));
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
                line(Concat(name, ": not verified (", c.why, ")"));
                continue;
            }
            const EmbedmentCheck& e = c.embedment;
            const std::string shortest = e.outcome == MinimumLengthOutcome::NeverStands
                                             ? std::string("not found")
                                             : Concat(Figure(e.shortest, 3), " m");
            line(Concat(name, " embedment: ", e.stands ? "stands" : "does not stand",
                        "  design shortest wall ", shortest, "  present ", Figure(e.present, 3), " m"));
            const SectionCheck& s = c.section;
            if (s.verified) {
                line(Concat(name, " bending: M_Ed = ", Figure(std::fabs(s.MEd), 2), " kNm/m at ",
                            Figure(s.z, 3), " m in step ", Int(s.step), "  sigma = ", Figure(s.sigma, 1),
                            " MPa  fy = ", Figure(s.fy, 0), " MPa  utilisation ", Figure(s.utilisation, 3)));
            } else {
                line(Concat(name, " bending: not verified (", s.why, ")"));
            }
            for (const AnchorCheck& an : c.anchors) {
                if (an.verified) {
                    line(Concat(name, " anchor ", Int(an.point), ": P_Ed = ", Figure(an.PEd, 1), " kN  Rd = ",
                                Figure(an.Rd, 1), " kN  utilisation ", Figure(an.utilisation, 3)));
                } else {
                    line(Concat(name, " anchor ", Int(an.point), ": not verified (", an.why, ")"));
                }
            }
        }
    }
    for (const ApproachResult& a : report.approaches) line(a.Verdict());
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
