// Single edits under the editors' rules: counts and their clamps, the layer
// properties carried into later steps, the excavation rule, the thickness
// of the initial state, anchors, axial forces and the profile relations.
#include "fault_fixture.h"

#include "model/edits.h"
#include "model/field_range.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

// Values stored from a double entered exactly; derived values are products
// and a square root, good to a few units in the last place.
constexpr double DerivedTolerance = 1e-9;

TEST(EditCount, ClampsEachCountToItsLimits) {
    struct Case {
        GeneralCount which;
        int layers;    // NL before the edit
        int elements;  // NN before the edit
        long long entered;
        int stored;
    };
    const Case cases[] = {
        {GeneralCount::NN, 4, 100, 5000, 1000}, {GeneralCount::NN, 4, 100, 5, 10},
        {GeneralCount::NN, 10, 100, 15, 20},    {GeneralCount::NL, 4, 100, 30, 20},
        {GeneralCount::NL, 4, 30, 30, 15},      {GeneralCount::NT, 4, 100, 12, 12},
        {GeneralCount::NT, 4, 100, 21, 20},     {GeneralCount::NP, 4, 100, 1LL << 40, 20},
    };
    for (const Case& c : cases) {
        auto p = StartupProblem();
        p->General.NL = c.layers;
        p->General.NN = c.elements;
        ASSERT_TRUE(EditCount(*p, c.which, c.entered).stored);
        const int counts[] = {p->General.NN, p->General.NL, p->General.NT, p->General.NP};
        EXPECT_EQ(counts[static_cast<int>(c.which)], c.stored) << "entered " << c.entered;
    }
}

TEST(EditCount, RefusesACountBelowOneAndKeepsTheOldValue) {
    for (long long entered : {0LL, -3LL}) {
        auto p = StartupProblem();
        const EditResult r = EditCount(*p, GeneralCount::NT, entered);
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.message, "Enter positive integer number");
        EXPECT_EQ(p->General.NT, 1);
    }
}

TEST(EditCount, NewLayersAreOneMetreThickAndLengthFollowsTheLayers) {
    auto p = StartupProblem();
    p->Value(Side::Right, 1, 6, property::Kp) = 4.5;
    ASSERT_TRUE(EditCount(*p, GeneralCount::NL, 6).stored);
    EXPECT_DOUBLE_EQ(p->Geometry.Z[5], 5.0);
    EXPECT_DOUBLE_EQ(p->Geometry.Z[6], 6.0);
    EXPECT_DOUBLE_EQ(p->General.Length, 6.0);
    ASSERT_TRUE(EditCount(*p, GeneralCount::NL, 3).stored);
    EXPECT_DOUBLE_EQ(p->General.Length, 3.0);
    // The properties of a layer out of use are kept for its return.
    EXPECT_DOUBLE_EQ(p->Value(Side::Right, 1, 6, property::Kp), 4.5);
}

TEST(EditLength, TakesOnlyAPositiveNumberWithinTheDatafileRange) {
    const double limit = RangeOf(DatafileField::Length).limit;
    struct Case {
        double entered;
        bool stored;
    };
    const Case cases[] = {
        {7.5, true}, {0.0, false}, {-2.5, false}, {std::nan(""), false}, {2 * limit, false}};
    for (const Case& c : cases) {
        auto p = StartupProblem();
        const EditResult r = EditLength(*p, c.entered);
        EXPECT_EQ(r.stored, c.stored) << c.entered;
        EXPECT_DOUBLE_EQ(p->General.Length, c.stored ? c.entered : 4.0);
        if (c.entered <= 0) {
            EXPECT_EQ(r.message, "Enter positive number");
        }
    }
}

// The start-up problem has four layers of 1 m: the deepest lies between 3 and 4 m.
TEST(EditWallLength, MovesTheBottomOfTheDeepestLayerUnlessThatLayerWouldVanish) {
    struct Case {
        double entered;
        bool stored;
    };
    // 3.001 a rounding below 3 + 0.001 (as the shortest-wall search's floor
    // above an over-dig's boundary comes out) is that millimetre; 3.0009 is not.
    const Case cases[] = {{7.5, true},     {3.001, true},        {std::nextafter(3.0 + 0.001, 0.0), true},
                          {3.0009, false}, {3.0, false},         {2.0, false},
                          {0.0, false},    {std::nan(""), false}};
    for (const Case& c : cases) {
        auto p = StartupProblem();
        const EditResult r = EditWallLength(*p, c.entered);
        EXPECT_EQ(r.stored, c.stored) << c.entered;
        const double length = c.stored ? c.entered : 4.0;
        EXPECT_DOUBLE_EQ(p->General.Length, length) << c.entered;
        EXPECT_DOUBLE_EQ(p->Geometry.Z[4], length) << c.entered;
        EXPECT_NEAR(p->Geometry.H[4], length - 3.0, tolerance::Arithmetic) << c.entered;
        EXPECT_DOUBLE_EQ(p->Geometry.Z[3], 3.0);
        if (!c.stored && c.entered > 0) {
            EXPECT_NE(r.message.find("below the top of its deepest layer, at 3.000 m"), std::string::npos);
        }
    }
}

TEST(EditGeneralText, CutsToFortyCharactersAndRefusesWhatTheFileCannotReadBack) {
    auto p = StartupProblem();
    ASSERT_TRUE(EditGeneralText(*p, GeneralText::ProblemName, std::string(45, 'x')).stored);
    EXPECT_EQ(p->General.ProblemName, std::string(40, 'x'));
    for (const char* text : {"#3 quay", "Quay, stage 2"}) {
        const EditResult r = EditGeneralText(*p, GeneralText::FileName, text);
        EXPECT_FALSE(r.stored) << text;
        EXPECT_EQ(r.message, UnsafeGeneralTextMessage);
        EXPECT_EQ(p->General.FileName, "New.qvr");
    }
}

TEST(EditLayerProperty, ZeroDryWeightExcavatesTheLayerFromTheStepOnOnItsSideOnly) {
    auto p = StartupProblem();
    p->General.NT = 3;
    const auto before = std::make_unique<ProblemData>(*p);
    ASSERT_TRUE(EditLayerProperty(*p, Side::Right, 2, 3, property::Wd, 0.0).stored);
    for (int step = 0; step <= 3; ++step) {
        const double(&v)[PropertyCount] = p->Layers[Index(Side::Right)][step][3];
        if (step < 2) {
            EXPECT_DOUBLE_EQ(v[property::Wd], 16.0) << step;
            continue;
        }
        EXPECT_DOUBLE_EQ(v[property::Wd], 0.0);
        EXPECT_DOUBLE_EQ(v[property::Ws], 10.0);
        EXPECT_DOUBLE_EQ(v[property::Zw], 1.0);
        for (Property prop : {property::Cap, property::q, property::c}) EXPECT_DOUBLE_EQ(v[prop], 0.0);
        for (Property prop : {property::Ka, property::Kp, property::Kn, property::Dw})
            EXPECT_DOUBLE_EQ(v[prop], 1.0);
    }
    for (int step = 0; step <= MaxStep; ++step) {
        for (int prop = 0; prop < PropertyCount; ++prop)
            EXPECT_EQ(p->Layers[Index(Side::Left)][step][3][prop],
                      before->Layers[Index(Side::Left)][step][3][prop]);
    }
    EXPECT_DOUBLE_EQ(p->Value(Side::Right, 4, 3, property::Wd), 16.0) << "steps beyond NT are not touched";
}

TEST(EditLayerProperty, ClampsKpAndKnAgainstTheCoefficientsOfEachStep) {
    struct Case {
        Property p;
        double entered;
        double stored;
    };
    const Case cases[] = {{property::Kp, 0.2, 1.0 / 3.0},
                          {property::Kn, 5.0, 3.0},
                          {property::Kn, 0.1, 1.0 / 3.0},
                          {property::Kp, 4.0, 4.0}};
    for (const Case& c : cases) {
        auto p = StartupProblem();
        ASSERT_TRUE(EditLayerProperty(*p, Side::Right, 1, 3, c.p, c.entered).stored);
        EXPECT_DOUBLE_EQ(p->Value(Side::Right, 1, 3, c.p), c.stored) << c.entered;
    }
}

TEST(EditLayerProperty, StepZeroSetsBothSidesInEveryStepEachThroughItsOwnClamps) {
    auto p = StartupProblem();
    p->General.NT = 3;
    // The left side of layer 1 is excavated after step 0 (Ka = Kp = 1).
    ASSERT_TRUE(EditLayerProperty(*p, Side::Right, 3, 1, property::Kp, 5.0).stored);
    ASSERT_TRUE(EditLayerProperty(*p, Side::Right, 0, 1, property::Kp, 0.5).stored);
    for (int step = 0; step <= 3; ++step) {
        EXPECT_DOUBLE_EQ(p->Value(Side::Right, step, 1, property::Kp), 0.5) << step;
        EXPECT_DOUBLE_EQ(p->Value(Side::Left, step, 1, property::Kp), step == 0 ? 0.5 : 1.0) << step;
    }
}

TEST(EditLayerProperty, ALaterStepChangesThatStepAndTheLaterOnesOfItsSide) {
    auto p = StartupProblem();
    p->General.NT = 5;
    ASSERT_TRUE(EditLayerProperty(*p, Side::Left, 3, 4, property::q, 12.0).stored);
    for (int step = 0; step <= 5; ++step) {
        EXPECT_DOUBLE_EQ(p->Value(Side::Left, step, 4, property::q), step >= 3 ? 12.0 : 0.0) << step;
        EXPECT_DOUBLE_EQ(p->Value(Side::Right, step, 4, property::q), 0.0) << step;
    }
}

TEST(EditLayerProperty, RefusesANegativeOrUnwritableValueAndChangesNothing) {
    auto p = StartupProblem();
    const auto before = std::make_unique<ProblemData>(*p);
    const EditResult negative = EditLayerProperty(*p, Side::Left, 0, 1, property::c, -1.0);
    EXPECT_EQ(negative.message, "Enter non-negative number");
    const EditResult huge = EditLayerProperty(*p, Side::Left, 0, 1, property::c, 1e12);
    EXPECT_FALSE(huge.stored);
    EXPECT_EQ(huge.message, "c must lie between 0 and 9999999.999.");
    const EditResult layer = EditLayerProperty(*p, Side::Left, 0, 5, property::c, 1.0);
    EXPECT_EQ(layer.message, "Layer 5 lies outside 1..4.");
    EXPECT_TRUE(*p == *before);
}

TEST(EditThickness, InTheInitialStateMovesTheDeeperPointsAndLength) {
    auto p = StartupProblem();
    ASSERT_TRUE(EditThickness(*p, Side::Left, 0, 2, 2.5).stored);
    EXPECT_DOUBLE_EQ(p->Geometry.H[2], 2.5);
    EXPECT_DOUBLE_EQ(p->Geometry.Z[1], 1.0);
    EXPECT_DOUBLE_EQ(p->Geometry.Z[2], 3.5);
    EXPECT_DOUBLE_EQ(p->Geometry.Z[4], 5.5);
    EXPECT_DOUBLE_EQ(p->General.Length, 5.5);
}

TEST(EditThickness, AfterTheInitialStateOnlyADifferenceOfAMillimetreIsTaken) {
    auto p = StartupProblem();
    const EditResult refused = EditThickness(*p, Side::Left, 1, 2, 1.5);
    EXPECT_FALSE(refused.stored);
    EXPECT_EQ(refused.message, "Layer thickness can be changed in\ninitial state only.");
    EXPECT_DOUBLE_EQ(p->Geometry.Z[4], 4.0);
    ASSERT_TRUE(EditThickness(*p, Side::Left, 1, 2, 0.999).stored);
    EXPECT_DOUBLE_EQ(p->Geometry.H[2], 0.999);
    EXPECT_DOUBLE_EQ(p->General.Length, 3.999);
}

// A layer with no dry weight that was not excavated yet (as a datafile may
// hold it), and a Length apart from the layers: settling the layer's entry
// excavates it from the step on, on that side only, and brings Length back.
TEST(SettleLayerEntry, ExcavatesTheLayerFromTheStepOnItsSideAndBringsLengthBack) {
    auto p = StartupProblem();
    p->General.NT = 3;
    p->General.Length = 7.0;
    for (int step = 0; step <= MaxStep; ++step)
        for (Side side : {Side::Left, Side::Right}) p->Layers[Index(side)][step][3][property::Wd] = 0.0;
    const auto before = std::make_unique<ProblemData>(*p);

    SettleLayerEntry(*p, Side::Right, 2, 3);

    for (int step = 0; step <= MaxStep; ++step) {
        const bool settled = step >= 2 && step <= 3;
        EXPECT_EQ(p->Value(Side::Right, step, 3, property::Ka),
                  settled ? 1.0 : before->Value(Side::Right, step, 3, property::Ka))
            << step;
        EXPECT_EQ(p->Value(Side::Left, step, 3, property::Ka),
                  before->Value(Side::Left, step, 3, property::Ka))
            << step;
    }
    EXPECT_DOUBLE_EQ(p->General.Length, p->Geometry.Z[p->General.NL]);
}

TEST(EditSoilName, CutsToTwentyCharactersAndChangesOnlyInTheInitialState) {
    auto p = StartupProblem();
    ASSERT_TRUE(EditSoilName(*p, 0, 1, std::string(25, 's')).stored);
    EXPECT_EQ(p->SoilName[1], std::string(20, 's'));
    const EditResult later = EditSoilName(*p, 1, 2, "Clay");
    EXPECT_EQ(later.message, "Soil name can be changed in\ninitial state only.");
    EXPECT_EQ(p->SoilName[2], "Soil 2");
    EXPECT_TRUE(EditSoilName(*p, 1, 2, "Soil 2").stored) << "the unchanged name is no change";
}

TEST(EditAnchor, StoresInTheStepAndEveryLaterStepOfTheTable) {
    auto p = StartupProblem();
    p->General.NT = 3;
    ASSERT_TRUE(EditAnchor(*p, 1, 2, AnchorValue::Fx, 20.0).stored);
    EXPECT_DOUBLE_EQ(p->Anchors[0][2].Fx, 0.0);
    for (int step = 1; step <= MaxStep; ++step) EXPECT_DOUBLE_EQ(p->Anchors[step][2].Fx, 20.0) << step;
    ASSERT_TRUE(EditAnchor(*p, 2, 1, AnchorValue::Dw, -0.05).stored);
    EXPECT_DOUBLE_EQ(p->Anchors[1][1].Dw, -0.02);
    EXPECT_DOUBLE_EQ(p->Anchors[20][1].Dw, -0.05);
}

TEST(EditAnchor, RefusesANegativeAnchorForceAndNamesTheDisplacementDw) {
    auto p = StartupProblem();
    EXPECT_EQ(EditAnchor(*p, 1, 1, AnchorValue::Fa, -5.0).message, "Enter non-negative number");
    EXPECT_DOUBLE_EQ(p->Anchors[1][1].Fa, 50.0);
    const EditResult huge = EditAnchor(*p, 1, 1, AnchorValue::Dw, 1e15);
    EXPECT_EQ(huge.message.rfind("Dw must lie between", 0), 0u) << huge.message;
    EXPECT_EQ(EditAnchor(*p, 1, 5, AnchorValue::Fx, 1.0).message, "Point 5 lies outside 0..4.");
}

TEST(EditAxial, ChangesOnlyTheStepOfTheEntry) {
    auto p = StartupProblem();
    p->General.NT = 2;
    ASSERT_TRUE(EditAxial(*p, 1, AxialValue::NA, -100.0).stored);
    EXPECT_DOUBLE_EQ(p->Axial[1].NA, -100.0);
    EXPECT_DOUBLE_EQ(p->Axial[2].NA, 0.0);
    EXPECT_EQ(EditAxial(*p, 3, AxialValue::MA, 1.0).message, "Step 3 lies outside 0..2.");
}

TEST(EditProfileValue, KeepsEIAndTheRadiusOfInertiaTogether) {
    auto p = StartupProblem();
    Profile& pr = p->Profiles[3];
    pr.Area = 0.01;
    pr.E = 210.0;
    ASSERT_TRUE(EditProfileValue(*p, 3, ProfileValue::i, 0.1).stored);
    EXPECT_NEAR(pr.EI, 21000.0, DerivedTolerance);
    ASSERT_TRUE(EditProfileValue(*p, 3, ProfileValue::EI, 84000.0).stored);
    EXPECT_NEAR(pr.i, 0.2, DerivedTolerance);
    ASSERT_TRUE(EditProfileValue(*p, 3, ProfileValue::Area, 0.02).stored);
    EXPECT_DOUBLE_EQ(pr.EI, 84000.0);
    EXPECT_NEAR(pr.i, 0.2 * std::sqrt(0.5), DerivedTolerance);
}

TEST(EditProfileValue, RefusesANegativeValueOrAnEIBeyondTheDatafile) {
    auto p = StartupProblem();
    const Profile before = p->Profiles[1];
    EXPECT_EQ(EditProfileValue(*p, 1, ProfileValue::Weight, -1.0).message, "Enter positive integer number");
    const EditResult huge = EditProfileValue(*p, 1, ProfileValue::i, 500.0);
    EXPECT_FALSE(huge.stored);
    EXPECT_EQ(huge.message.rfind("EI must lie between", 0), 0u) << huge.message;
    EXPECT_TRUE(p->Profiles[1] == before);
}

// A value beyond its field is refused with the range the editor really
// takes: from 0 for the quantities that cannot be negative.
TEST(EditRanges, AValueBeyondItsFieldNamesTheRangeTheEditorTakes) {
    auto p = StartupProblem();
    const struct {
        EditResult result;
        std::string message;
    } cases[] = {
        {EditLength(*p, 1e13), "Length must lie between 0 and 999999999999.999."},
        {EditThickness(*p, Side::Left, 0, 1, 1e13), "H must lie between 0 and 999999999999.999."},
        {EditLayerProperty(*p, Side::Left, 0, 1, property::Wd, 1e7),
         "Wd must lie between 0 and 9999999.999."},
        {EditAnchor(*p, 1, 1, AnchorValue::Fa, 1e13), "Fa must lie between 0 and 999999999999.999."},
        {EditAnchor(*p, 1, 1, AnchorValue::Fx, -1e13),
         "Fx must lie between -999999999999.999 and 999999999999.999."},
        {EditAnchor(*p, 1, 1, AnchorValue::Dw, 1e13),
         "Dw must lie between -999999999999.999 and 999999999999.999."},
        {EditAxial(*p, 0, AxialValue::MA, 1e13),
         "MA must lie between -999999999999.999 and 999999999999.999."},
        {EditProfileValue(*p, 1, ProfileValue::EI, 1e11), "EI must lie between 0 and 99999999999.9."},
        {EditProfileValue(*p, 1, ProfileValue::i, 500.0), "EI must lie between 0 and 99999999999.9."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.stored) << c.message;
        EXPECT_EQ(c.result.message, c.message);
    }
}

TEST(EditProfileName, CutsToTwentyCharactersAndRefusesAComma) {
    auto p = StartupProblem();
    ASSERT_TRUE(EditProfileName(*p, 20, std::string(30, 'n')).stored);
    EXPECT_EQ(p->Profiles[20].ProfileName, std::string(20, 'n'));
    EXPECT_EQ(EditProfileName(*p, 20, "AZ 18, 700").message, ProfileNameCommaMessage);
    EXPECT_EQ(EditProfileName(*p, 21, "AZ").message, "Profile 21 lies outside 1..20.");
}

}  // namespace
}  // namespace qvr
