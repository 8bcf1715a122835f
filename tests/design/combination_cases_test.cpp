// Each combination against limit-equilibrium hand calculations and the published JRC A.7 wall.
//
// The reference lengths come from docs/design/limit_equilibrium.py: the full
// method for a cantilever (the wall turns about a point near its toe) and
// free earth support for the wall anchored at its top, with the coefficients
// of EN 1997-1 Annex C and the design values of EN 1997-1 Annex A. The spring
// model's own limit agrees with these methods to a few millimetres (its
// element length and the search's 1 mm); the tolerance below is 1 cm.
#include "design/verification.h"

#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace qvr::design {
namespace {

namespace tolerance = test::tolerance;

constexpr double MethodDifference = 0.01;  // m
// Relative: the published embedments of JRC A.7, within 3 %.
constexpr double PublishedEmbedment = 0.03;
// Relative: the spring model's F_Ed and M_Ed lie 5 % and 7 % below the
// published figures of limit equilibrium.
constexpr double PublishedAnchorForce = 0.06;
constexpr double PublishedMoment = 0.08;
// kN/m: N_Ed of a given axial force and the anchor's vertical component, each
// factored, against their sum by hand.
constexpr double AxialSum = 1e-6;
// m: the layer held by the larger pressure throughout against the split one.
constexpr double HeldInsteadOfSplit = 0.3;

struct Soil {
    double gamma;
    double Ka, Kp, Kn;
    double c = 0;
};

void SetRow(double (&v)[PropertyCount], const Soil& s) {
    const double row[PropertyCount] = {s.gamma, s.gamma, 50.0, 0.0, 0.0, s.c, s.Ka, s.Kp, s.Kn, 0.005};
    std::copy(std::begin(row), std::end(row), std::begin(v));
}

void SetExcavated(double (&v)[PropertyCount]) {
    const double row[PropertyCount] = {0.0, 10.0, 50.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0};
    std::copy(std::begin(row), std::end(row), std::begin(v));
}

// A cantilever in one soil: the pit on the left dug to `pit` in step 1, the
// retained side on the right cut to `cut` (0: not cut). The points 0, cut,
// pit and the foot.
std::unique_ptr<ProblemData> Cantilever(const Soil& soil, double cut, double pit, double length) {
    auto p = StartupProblem();
    GeneralData& g = p->General;
    g.NT = 1;
    g.NN = 800;
    std::vector<double> z{0.0};
    if (cut > 0) z.push_back(cut);
    z.push_back(pit);
    z.push_back(length);
    g.NL = static_cast<int>(z.size()) - 1;
    for (int k = 0; k <= g.NL; ++k) p->Geometry.Z[k] = z[static_cast<std::size_t>(k)];
    UpdateThickness(*p);
    UpdateLength(*p);
    for (int s = 0; s <= 1; ++s) {
        for (int side = 0; side < SideCount; ++side) {
            for (int j = 1; j <= g.NL; ++j) {
                const double top = p->Geometry.Z[j - 1];
                const bool dug = s == 1 && top < (side == 0 ? pit : cut);
                if (dug)
                    SetExcavated(p->Layers[side][s][j]);
                else
                    SetRow(p->Layers[side][s][j], soil);
            }
        }
    }
    for (auto& step : p->Anchors)
        for (AnchorEntry& a : step) a = AnchorEntry{0.0, 0.0, 1.0};
    for (AxialEntry& a : p->Axial) a = AxialEntry{};
    p->Design = DesignData{};
    p->Design.Given = true;
    return p;
}

// Dry sand, 18 kN/m3, phi' 30, no wall friction: Annex C gives Rankine's
// 1/3 and 3, Kn = 1 - sin 30. The retained side cut to 1.0 m, the pit to
// 4.0 m: the over-dig is 10 % of the 3.0 m between them.
std::unique_ptr<ProblemData> SandWall(double c = 0.0) {
    auto p = Cantilever({18.0, 1.0 / 3.0, 3.0, 0.5, c}, 1.0, 4.0, 12.0);
    for (int j = 1; j <= p->General.NL; ++j)
        EXPECT_TRUE(EditLayerStrength(p->Design, j, 30.0, 0.0, 0.0).stored);
    return p;
}

// Undrained clay, c_u 60 kPa, 20 kN/m3, a 3 m cut (over-dig 0.3 m).
std::unique_ptr<ProblemData> ClayWall() {
    auto p = Cantilever({20.0, 1.0, 1.0, 1.0, 60.0}, 0.0, 3.0, 8.0);
    for (int j = 1; j <= p->General.NL; ++j) EXPECT_TRUE(EditUndrainedLayer(p->Design, j).stored);
    return p;
}

std::unique_ptr<ProblemData> JrcA7() {
    auto p = StartupProblem();
    const ReadResult read = ReadProblemFile(QVR_SOURCE_DIR "/docs/design/JRC-A7.qvr", *p);
    EXPECT_TRUE(read.ok) << read.message;
    return p;
}

const CombinationResult& Of(const VerificationReport& r, Combination c) {
    for (const ApproachResult& a : r.approaches)
        for (const CombinationResult& result : a.combinations)
            if (result.combination == c) return result;
    ADD_FAILURE() << "no " << FactorsOf(c).name;
    return r.approaches.at(0).combinations.at(0);
}

struct LengthCase {
    const char* wall;
    std::unique_ptr<ProblemData> (*make)();
    Combination combination;
    double length;  // m, the design shortest wall by hand
};

std::unique_ptr<ProblemData> Sand() {
    return SandWall();
}
std::unique_ptr<ProblemData> CohesiveSand() {
    return SandWall(5.0);
}
// Without the least fluid pressure the cohesion alone holds the retained
// side above the dredge level: there DA2* keeps c (the soil is only active).
std::unique_ptr<ProblemData> CohesiveSandWithoutFluid() {
    auto p = SandWall(5.0);
    EXPECT_TRUE(EditMinimumFluidPressure(p->Design, 0.0).stored);
    return p;
}
// The sand wall with a variable force of 10 kN/m toward the pit at the
// retained side's ground (a structural action: A1 in DA3 as well).
std::unique_ptr<ProblemData> SandWithForce() {
    auto p = SandWall();
    p->Anchors[1][1].Fx = -10.0;
    return p;
}
// The sand wall with a variable surcharge of 10 kPa on the retained side's
// ground (its first soil layer there).
std::unique_ptr<ProblemData> SandWithSurcharge() {
    auto p = SandWall();
    p->Layers[1][1][2][property::q] = 10.0;
    return p;
}
std::unique_ptr<ProblemData> Clay() {
    return ClayWall();
}
std::unique_ptr<ProblemData> ClayWithoutFluid() {
    auto p = ClayWall();
    EXPECT_TRUE(EditMinimumFluidPressure(p->Design, 0.0).stored);
    return p;
}
std::unique_ptr<ProblemData> Jrc() {
    return JrcA7();
}

TEST(CombinationCases, DesignShortestWallsAgreeWithTheHandCalculations) {
    using C = Combination;
    const LengthCase cases[] = {
        // JRC A.7: free earth support, 8.5 m to the design dredge level.
        {"JRC A.7", Jrc, C::DA1_1, 8.5 + 1.3807},
        {"JRC A.7", Jrc, C::DA1_2, 8.5 + 1.9968},
        {"JRC A.7", Jrc, C::DA2, 8.5 + 2.0454},
        // The full method for the cantilevers.
        {"sand", Sand, C::DA1_1, 7.5387},
        {"sand", Sand, C::DA1_2, 8.6010},
        {"sand", Sand, C::DA2, 9.4358},
        {"sand", Sand, C::DA3, 8.6010},
        {"c'-phi' sand", CohesiveSand, C::DA1_1, 6.6043},
        {"c'-phi' sand", CohesiveSand, C::DA1_2, 7.3035},
        {"c'-phi' sand", CohesiveSand, C::DA2, 8.0594},
        {"c'-phi' sand without the least fluid pressure", CohesiveSandWithoutFluid, C::DA1_1, 6.0283},
        {"c'-phi' sand without the least fluid pressure", CohesiveSandWithoutFluid, C::DA2, 7.2739},
        {"sand with Fx", SandWithForce, C::DA1_1, 8.0618},
        {"sand with Fx", SandWithForce, C::DA1_2, 9.1870},
        {"sand with Fx", SandWithForce, C::DA2, 10.1032},
        {"sand with Fx", SandWithForce, C::DA3, 9.2667},
        {"sand with q", SandWithSurcharge, C::DA1_1, 8.0944},
        {"sand with q", SandWithSurcharge, C::DA1_2, 9.4653},
        {"sand with q", SandWithSurcharge, C::DA2, 10.3336},
        {"undrained clay", Clay, C::DA1_1, 4.4367},
        {"undrained clay", Clay, C::DA1_2, 4.6545},
        {"undrained clay", Clay, C::DA2, 4.9926},
        // No active pressure above 6 m: the cut stands by itself.
        {"undrained clay without the least fluid pressure", ClayWithoutFluid, C::DA1_1, 3.3},
    };
    for (const LengthCase& c : cases) {
        const auto p = c.make();
        const DesignApproach approach = c.combination == C::DA2   ? DesignApproach::DA2
                                        : c.combination == C::DA3 ? DesignApproach::DA3
                                                                  : DesignApproach::DA1;
        const VerificationReport r = Verify(*p, approach);
        const CombinationResult& result = Of(r, c.combination);
        ASSERT_TRUE(result.verified) << c.wall << ": " << result.why;
        ASSERT_NE(result.embedment.outcome, MinimumLengthOutcome::NeverStands) << c.wall;
        EXPECT_NEAR(result.embedment.shortest, c.length, MethodDifference)
            << c.wall << " under " << FactorsOf(c.combination).name;
    }
}

// The published figures of EUR 26227 Annex A.7: d = 2.05 m (DA2*) and 2.01 m
// (DA1-2) below the design dredge level 8.5 m, within 3 %.
TEST(CombinationCases, JrcA7EmbedmentsAreThePublishedOnes) {
    const auto p = JrcA7();
    const VerificationReport r = Verify(*p, DesignApproach::All);
    const CombinationResult& da2 = Of(r, Combination::DA2);
    const CombinationResult& da12 = Of(r, Combination::DA1_2);
    EXPECT_NEAR(da2.embedment.dredge, 8.5, tolerance::TwoRoutes);
    EXPECT_NEAR(da2.embedment.Required() / 2.05, 1.0, PublishedEmbedment);
    EXPECT_NEAR(da12.embedment.Required() / 2.01, 1.0, PublishedEmbedment);
    // The wall of the published length 10.55 m stands under DA2*, just.
    EXPECT_EQ(da2.embedment.status, CheckStatus::Satisfied);
    EXPECT_GT(da2.embedment.Utilisation(), 0.99);
}

ComputationSummary Characteristic(const ProblemData& problem) {
    auto copy = std::make_unique<ProblemData>(problem);
    auto engine = std::make_unique<EngineState>();
    ComputationObserver none;
    return RunComputation(*copy, *engine, none);
}

// DA2*: the effects are the characteristic ones times gamma_G; the anchor at
// 30 deg adds F_Ed tan 30 of compression to N_Ed. The published 88.2 kN/m and
// 331 kNm/m come from limit equilibrium with the passive at its factored
// limit; the spring model's characteristic analysis mobilises the passive
// side as the wall's stiffness asks, fixing the toe in part: its F_Ed and
// M_Ed are 5 % and 7 % lower.
TEST(CombinationCases, JrcA7EffectsAreTheCharacteristicOnesTimesGammaG) {
    auto p = JrcA7();
    SetOverDig(p->Design, false);  // the characteristic analysis of the file as it stands
    const ComputationSummary k = Characteristic(*p);
    const CombinationResult c = Verify(*p, DesignApproach::DA2).approaches.at(0).combinations.at(0);
    ASSERT_EQ(c.anchors.size(), 1u);
    const double F = 1.35 * std::fabs(k.steps[1].anchorForce[0]);
    EXPECT_NEAR(c.anchors[0].FEd, F, tolerance::TwoRoutes);
    EXPECT_NEAR(std::fabs(c.section.MEd), 1.35 * k.steps[1].maxM, tolerance::TwoRoutes);
    EXPECT_NEAR(c.section.NEd, -F * std::tan(std::numbers::pi / 6), tolerance::TwoRoutes);
    EXPECT_NEAR(c.anchors[0].PEd, F * 2.5 / std::cos(std::numbers::pi / 6), tolerance::TwoRoutes);
    EXPECT_NEAR(c.anchors[0].vertical, c.anchors[0].PEd / 2.0, tolerance::TwoRoutes);

    const CombinationResult d = Verify(*JrcA7(), DesignApproach::DA2).approaches.at(0).combinations.at(0);
    EXPECT_NEAR(d.anchors.at(0).FEd / 88.2, 1.0, PublishedAnchorForce);
    EXPECT_NEAR(std::fabs(d.section.MEd) / 331.0, 1.0, PublishedMoment);
}

// DA1-2's analysis is that of a copy whose coefficients are those of
// phi'_d = atan(tan 30 / 1.25) = 24.79 deg, entered by hand: Rankine's Ka and
// Kp (no wall friction) and Kn = 1 - sin phi'_d. Its effects are the copy's
// own, the variable force times 1.3.
TEST(CombinationCases, DA12EffectsAreThoseOfTheDesignCoefficients) {
    auto p = SandWithForce();
    SetOverDig(p->Design, false);
    // Soft springs, so that a part of the embedment stays elastic and its
    // at-rest pressure Kn sigma'_v counts in the moments.
    for (auto& side : p->Layers)
        for (int s = 0; s <= 1; ++s)
            for (int j = 1; j <= p->General.NL; ++j)
                if (side[s][j][property::Wd] > 0) side[s][j][property::Dw] = 0.2;
    const double phi = std::atan(std::tan(std::numbers::pi / 6) / 1.25);
    const double ka = (1 - std::sin(phi)) / (1 + std::sin(phi));
    auto copy = std::make_unique<ProblemData>(*p);
    for (auto& side : copy->Layers)
        for (int s = 0; s <= 1; ++s)
            for (int j = 1; j <= copy->General.NL; ++j)
                if (side[s][j][property::Wd] > 0) {
                    side[s][j][property::Ka] = ka;
                    side[s][j][property::Kp] = 1 / ka;
                    side[s][j][property::Kn] = 1 - std::sin(phi);
                }
    copy->Anchors[1][1].Fx = -13.0;
    const ComputationSummary k = Characteristic(*copy);
    const CombinationResult c = Verify(*p, DesignApproach::DA1).approaches.at(0).combinations.at(1);
    ASSERT_EQ(c.section.status, CheckStatus::Satisfied) << c.section.why;
    EXPECT_NEAR(std::fabs(c.section.MEd), k.steps[1].maxM, 1e-6 * k.steps[1].maxM);
}

// Given axial forces take their kind's factor in N_Ed: variable unfavourable
// 1.5 under DA2*, permanent 1.35, permanent favourable 1.0; the anchor's
// vertical component comes on top below it.
TEST(CombinationCases, AxialForcesTakeTheFactorOfTheirKind) {
    struct Case {
        ActionKind kind;
        double factor;
    };
    const Case cases[] = {
        {{true, false}, 1.5}, {{false, false}, 1.35}, {{false, true}, 1.0}, {{true, true}, 0.0}};
    for (const Case& k : cases) {
        auto p = JrcA7();
        SetOverDig(p->Design, false);
        p->Axial[1].NA = p->Axial[1].NB = -40.0;
        ASSERT_TRUE(EditActionKind(p->Design, GivenAction::AxialForce, 0, k.kind).stored);
        const CombinationResult c = Verify(*p, DesignApproach::DA2).approaches.at(0).combinations.at(0);
        ASSERT_EQ(c.anchors.size(), 1u);
        EXPECT_NEAR(c.section.NEd, -40.0 * k.factor - c.anchors[0].FEd * std::tan(std::numbers::pi / 6),
                    AxialSum)
            << ActionKindName(k.kind);
    }
}

// Without the least fluid pressure the clay would retain itself above a
// 5 cm embedment; with 5 kPa/m it needs more than a metre.
TEST(CombinationCases, TheLeastFluidPressureGivesTheClayCutARealEmbedment) {
    const CombinationResult with =
        Verify(*ClayWall(), DesignApproach::DA1).approaches.at(0).combinations.at(0);
    const CombinationResult without =
        Verify(*ClayWithoutFluid(), DesignApproach::DA1).approaches.at(0).combinations.at(0);
    EXPECT_GT(with.embedment.Required(), 1.0);
    EXPECT_LT(without.embedment.Required(), 0.1);
}

}  // namespace
}  // namespace qvr::design

namespace qvr::design {
namespace {

// JRC A.7 with a surcharge of 10 kPa behind and the least fluid pressure:
// the fluid governs from about 2.4 m down (where the surcharge's share of the
// active pressure has fallen behind), a point of its own. With the table of
// points full (18 more points in the embedment) the layer above the pit is
// not split but held by the larger of the two pressures throughout: c 0 and
// Ka the larger end ratio, max(5 x 8, 0.206 x 171.1) / 171.1 = 0.2338 at 8 m
// (sigma'_v = 10 x 1.5 / 1.35 + 160), against 0.206 at the top.
TEST(CombinationCases, AFullTableOfPointsHoldsTheFluidPressureWithoutASplit) {
    auto p = JrcA7();
    ASSERT_TRUE(EditMinimumFluidPressure(p->Design, 5.0).stored);
    SetOverDig(p->Design, false);
    p->Layers[1][1][1][property::q] = 10.0;
    const CombinationResult free = Verify(*p, DesignApproach::DA2).approaches.at(0).combinations.at(0);
    ASSERT_TRUE(free.verified) << free.why;
    for (double z = 8.1; z < 9.85; z += 0.1) ASSERT_TRUE(InsertBoundaryPoint(*p, z).ok) << z;
    ASSERT_EQ(p->General.NL, MaxLayers);
    auto design = std::make_unique<ProblemData>(*p);
    ASSERT_TRUE(MakeEmbedmentProblem(*design, FactorsOf(Combination::DA2)).ok);
    EXPECT_EQ(design->General.NL, MaxLayers);
    const double sv = 10.0 * 1.5 / 1.35 + 20.0 * 8.0;
    EXPECT_NEAR(design->Layers[1][1][1][property::Ka], 5.0 * 8.0 / sv, tolerance::TwoRoutes);
    EXPECT_EQ(design->Layers[1][1][1][property::c], 0.0);
    const CombinationResult full = Verify(*p, DesignApproach::DA2).approaches.at(0).combinations.at(0);
    ASSERT_TRUE(full.verified) << full.why;
    EXPECT_NEAR(full.embedment.shortest, free.embedment.shortest, HeldInsteadOfSplit);
}

}  // namespace
}  // namespace qvr::design
