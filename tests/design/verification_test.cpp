// The verification of Test 3, Ex1 and Ex4 against hand calculations and independent copies of the problem.
#include "design/verification.h"

#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "results/min_length.h"
#include "tests/engine/example_problems.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace qvr::design {
namespace {

namespace tolerance = test::tolerance;

std::unique_ptr<ProblemData> Example(const char* name) {
    auto p = StartupProblem();
    const ReadResult read = ReadProblemFile(std::string(QVR_SOURCE_DIR "/examples/") + name, *p);
    EXPECT_TRUE(read.ok) << read.message;
    return p;
}

ComputationSummary Characteristic(const ProblemData& problem) {
    auto copy = std::make_unique<ProblemData>(problem);
    auto engine = std::make_unique<EngineState>();
    ComputationObserver none;
    return RunComputation(*copy, *engine, none);
}

CombinationResult Only(const VerificationReport& r) {
    return r.approaches.at(0).combinations.at(0);
}

// Test 3 as the file holds it, its excavation not lowered.
std::unique_ptr<ProblemData> Test3WithoutOverDig() {
    auto p = Example("Test3.qvr");
    SetOverDig(p->Design, false);
    return p;
}

void SetLength(ProblemData& p, double length) {
    p.Geometry.Z[p.General.NL] = length;
    UpdateThickness(p);
    UpdateLength(p);
}

// Test 3 with S355GP under DA2 without the over-dig: the bending utilisation
// is 1.35 x the characteristic largest |M| / W_el / 355 MPa, and the anchor's
// P_Ed is 1.35 F s / cos(alpha).
TEST(Verification, Test3UnderDA2FactorsTheCharacteristicEffects) {
    auto p = Test3WithoutOverDig();
    ASSERT_TRUE(EditAnchorDesign(p->Design, 1, 2.5, 30.0, 400.0).stored);
    const ComputationSummary k = Characteristic(*p);
    const Profile& profile = p->Profiles[p->General.NP];
    const double W = 2.0 * profile.EI / (profile.E * 1.0e6 * profile.t);
    const CombinationResult c = Only(Verify(*p, DesignApproach::DA2));
    ASSERT_NE(c.section.status, CheckStatus::NotVerifiable) << c.section.why;
    EXPECT_NEAR(c.section.Wel, W, tolerance::LastBits);
    // Below the anchor the wall carries the anchors' vertical component
    // F_Ed tan 30 as compression, on the section's area.
    const double F = 1.35 * std::fabs(k.steps[1].anchorForce[1]);
    EXPECT_NEAR(c.section.NEd, -F * std::tan(std::numbers::pi / 6), tolerance::TwoRoutes);
    EXPECT_NEAR(c.section.utilisation,
                (1.35 * k.steps[1].maxM / W + F * std::tan(std::numbers::pi / 6) / profile.Area) / 1000.0 /
                    355.0,
                tolerance::TwoRoutes);
    ASSERT_EQ(c.anchors.size(), 1u);
    EXPECT_NEAR(c.anchors[0].PEd,
                1.35 * std::fabs(k.steps[1].anchorForce[1]) * 2.5 / std::cos(std::numbers::pi / 6),
                tolerance::TwoRoutes);
    EXPECT_NEAR(c.anchors[0].utilisation, c.anchors[0].PEd / 400.0, tolerance::TwoRoutes);
}

// At its limit length 6.901 m the wall does not stand with Kp / 1.4; the
// design shortest wall is that of a copy whose soil layers (not the
// excavated ones) carry Kp / 1.4.
// DA2*: the passive limit divided by gamma_G * gamma_R;e = 1.35 * 1.4 = 1.89.
TEST(Verification, Test3EmbedmentUnderDA2IsTheShortestWallWithKpOver1point89) {
    auto p = Test3WithoutOverDig();
    const CombinationResult c = Only(Verify(*p, DesignApproach::DA2));
    EXPECT_FALSE(c.embedment.stands);
    EXPECT_DOUBLE_EQ(c.embedment.present, 6.901);
    auto reduced = std::make_unique<ProblemData>(*p);
    for (auto& side : reduced->Layers)
        for (int s = 0; s <= reduced->General.NT; ++s)
            for (int j = 1; j <= reduced->General.NL; ++j)
                if (side[s][j][property::Wd] >= ExcavationThreshold) side[s][j][property::Kp] /= 1.89;
    const auto search = std::make_unique<MinimumLengthResult>(FindMinimumLength(*reduced));
    ASSERT_EQ(search->outcome, MinimumLengthOutcome::Found);
    EXPECT_DOUBLE_EQ(c.embedment.shortest, search->length);
    EXPECT_GT(c.embedment.shortest, 6.901);
}

TEST(Verification, Test3EmbedmentWithTheOverDigFailsAt6point901AndPassesAt11m) {
    auto p = Example("Test3.qvr");
    EXPECT_TRUE(p->Design.OverDig);
    EXPECT_FALSE(Only(Verify(*p, DesignApproach::DA2)).embedment.stands);
    SetLength(*p, 11.0);
    const CombinationResult c = Only(Verify(*p, DesignApproach::DA2));
    EXPECT_TRUE(c.embedment.stands);
    EXPECT_LT(c.embedment.shortest, 11.0);
    EXPECT_EQ(c.section.status, CheckStatus::Satisfied);
}

// The anchored wall of Test 3 is dug 0.4 m deeper (10 % of the 4 m from its
// anchor at 1 m down to the pit); the cantilever of Ex1 by 10 % of its height
// retained: 0.15 m and 0.3 m in its two stages.
TEST(Verification, TheOverDigSplitsTheLayerBelowEachExcavation) {
    auto p = Example("Test3.qvr");
    p->Anchors[1][4].Fa = 77.0;  // beyond NL: kept in memory, not part of the problem
    const OverDigResult r = ApplyOverDig(*p);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(p->General.NL, 4);
    EXPECT_NEAR(p->Geometry.Z[3], 5.4, tolerance::Arithmetic);
    EXPECT_EQ(p->Value(Side::Left, 1, 3, property::Wd), 0.0);    // dug out in step 1
    EXPECT_EQ(p->Value(Side::Left, 0, 3, property::Wd), 16.0);   // soil before
    EXPECT_EQ(p->Value(Side::Right, 1, 3, property::Wd), 16.0);  // the retained side keeps it
    EXPECT_EQ(p->Anchors[1][1].Fa, 50.0);
    EXPECT_EQ(r.pointMap[3], 4);
    EXPECT_EQ(p->Anchors[1][4].Fa, 0.0);  // the foot's, not the stale entry's
    EXPECT_EQ(p->Anchors[1][3].Fa, 0.0);  // the new point has no anchor

    auto ex1 = Example("Ex1.qvr");
    const OverDigResult cantilever = ApplyOverDig(*ex1);
    ASSERT_TRUE(cantilever.ok);
    bool at165 = false;
    bool at330 = false;
    for (int k = 0; k <= ex1->General.NL; ++k) {
        at165 = at165 || std::fabs(ex1->Geometry.Z[k] - 1.65) < 1e-9;
        at330 = at330 || std::fabs(ex1->Geometry.Z[k] - 3.3) < 1e-9;
    }
    EXPECT_TRUE(at165);
    EXPECT_TRUE(at330);
}

// Twenty layers leave no room for the point of an over-dig: the pit goes
// down to the next point below (deeper, on the safe side), marked; only
// where that is the foot of the wall is the design geometry refused.
TEST(Verification, AnOverDigBeyondTwentyLayersGoesToTheNextPointOrIsRefusedAtTheFoot) {
    auto p = StartupProblem();
    p->General.NL = MaxLayers;
    UpdateLength(*p);
    const int bottom = ExcavationBottom(*p, 0, 1) + ExcavationBottom(*p, 1, 1);
    ASSERT_GT(bottom, 0);
    ASSERT_LT(bottom, MaxLayers - 1);
    const VerificationReport r = Verify(*p, DesignApproach::DA2);
    EXPECT_TRUE(Only(r).verified) << Only(r).why;
    ASSERT_EQ(r.cuts.cutCount, 1);
    EXPECT_TRUE(r.cuts.cuts[0].deeper);
    EXPECT_GT(r.cuts.cuts[0].to, r.cuts.cuts[0].wanted);
    EXPECT_DOUBLE_EQ(r.cuts.cuts[0].to, p->Geometry.Z[bottom + 1]);

    // The pit one layer above the foot: no point is left below it.
    for (int side = 0; side < SideCount; ++side)
        for (int j = 1; j < MaxLayers; ++j)
            if (p->Layers[side][1][j][property::Wd] < ExcavationThreshold)
                for (int k = j + 1; k < MaxLayers; ++k)
                    std::copy(std::begin(p->Layers[side][1][j]), std::end(p->Layers[side][1][j]),
                              std::begin(p->Layers[side][1][k]));
    const CombinationResult c = Only(Verify(*p, DesignApproach::DA2));
    EXPECT_FALSE(c.verified);
    EXPECT_NE(c.why.find("the next point below is the foot of the wall"), std::string::npos) << c.why;
    SetOverDig(p->Design, false);
    EXPECT_TRUE(Only(Verify(*p, DesignApproach::DA2)).verified);
}

TEST(Verification, ApproachesFactoringStrengthNeedPhiForEverySoilLayerWhileDA2DoesNot) {
    auto p = Test3WithoutOverDig();
    ASSERT_TRUE(EditLayerStrength(p->Design, 1, 30.0, 0.0, 0.0).stored);
    const VerificationReport r = Verify(*p, DesignApproach::All);
    ASSERT_EQ(r.approaches.size(), 3u);
    const CombinationResult& da12 = r.approaches[0].combinations[1];
    EXPECT_FALSE(da12.verified);
    EXPECT_EQ(da12.why, "phi' missing for layer 2");
    EXPECT_TRUE(r.approaches[0].combinations[0].verified);  // DA1-1 needs no phi'
    EXPECT_TRUE(r.approaches[1].combinations[0].verified);
    EXPECT_EQ(r.approaches[2].Verdict(),
              "verdict: DA3 not satisfied (not verified: phi' missing for layer 2)");
}

// With phi' 30 and no wall friction, DA1-2 divides tan phi' by 1.25: Kp
// 3 -> 2.448 and Ka 0.333 -> 0.409, so its wall needs more embedment than
// DA1-1's, which stands at the characteristic limit length.
TEST(Verification, FactoredStrengthsNeedALongerWallThanTheCharacteristicOnes) {
    auto p = Test3WithoutOverDig();
    for (int j = 1; j <= 3; ++j) ASSERT_TRUE(EditLayerStrength(p->Design, j, 30.0, 0.0, 0.0).stored);
    ASSERT_TRUE(EditAnchorDesign(p->Design, 1, 1.0, 0.0, 100.0).stored);
    // m: the length quoted to the millimetre, and the 1 mm of the search that finds it.
    constexpr double ShortestWall = 0.0015;
    const VerificationReport r = Verify(*p, DesignApproach::DA1);
    const CombinationResult& da11 = r.approaches[0].combinations[0];
    const CombinationResult& da12 = r.approaches[0].combinations[1];
    EXPECT_TRUE(da11.embedment.stands);
    EXPECT_NEAR(da11.embedment.shortest, 6.886, ShortestWall);
    EXPECT_FALSE(da12.embedment.stands);
    EXPECT_GT(da12.embedment.shortest, 8.0);
    EXPECT_EQ(r.approaches[0].Verdict().rfind("verdict: DA1 not satisfied (DA1-2 embedment", 0), 0u);
}

// Ex4 carries a surcharge: the design moment combines 1.35 on the permanent
// share with 1.5 on the surcharge's, so it lies between 1.35 and 1.5 times
// the characteristic largest moment.
TEST(Verification, TheSurchargesShareTakesGammaQ) {
    auto p = Example("Ex4.qvr");
    SetOverDig(p->Design, false);
    const ComputationSummary k = Characteristic(*p);
    double maxM = 0;
    for (int s = 1; s <= p->General.NT; ++s) maxM = std::max(maxM, k.steps[s].maxM);
    const VerificationReport r = Verify(*p, DesignApproach::DA2);
    EXPECT_TRUE(r.surcharge);
    const CombinationResult c = Only(r);
    const SectionCheck& s = c.section;
    ASSERT_NE(s.status, CheckStatus::NotVerifiable) << s.why;
    EXPECT_GT(std::fabs(s.MEd), 1.35 * maxM);
    EXPECT_LT(std::fabs(s.MEd), 1.5 * maxM);
    EXPECT_FALSE(SurchargeNote(r).empty());
}

// A surcharge on the floor of the pit would hold the wall: the design takes
// it as nothing, so Test 3 verifies as without it.
TEST(Verification, ASurchargeInThePitIsFavourableAndLeftOut) {
    auto p = Test3WithoutOverDig();
    ASSERT_TRUE(EditAnchorDesign(p->Design, 1, 1.0, 0.0, 100.0).stored);
    const std::string without = VerificationText(Verify(*p, DesignApproach::All));
    p->Value(Side::Left, 1, 3, property::q) = 30.0;
    const VerificationReport r = Verify(*p, DesignApproach::All);
    EXPECT_EQ(VerificationText(r), without);
    EXPECT_FALSE(r.surcharge);
    EXPECT_NE(Characteristic(*p).steps[1].maxM, Characteristic(*Test3WithoutOverDig()).steps[1].maxM);
}

}  // namespace
}  // namespace qvr::design
