// The example datafiles: written by the builders, and each a problem that computes as an engineer expects.
#include "model/datafile.h"
#include "results/output_datafile.h"
#include "tests/engine/example_problems.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/slurp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace qvr {
namespace {

using test::Slurp;

// The datafile ends a text at its first comma: a name holding one would open cut.
TEST(ExampleFiles, OpenWithTheirWholeProblemName) {
    for (const auto& example : examples::AllExamples()) {
        const std::string name = example.problem->General.ProblemName.str();
        EXPECT_EQ(name.find(','), std::string::npos) << example.fileName;
        auto opened = StartupProblem();
        AppState state;
        const OpenOutcome outcome = OpenProblem(
            *opened, state, (std::filesystem::path(QVR_SOURCE_DIR) / "examples" / example.fileName).string());
        ASSERT_TRUE(outcome.loaded) << outcome.message;
        EXPECT_EQ(opened->General.ProblemName.str(), name) << example.fileName;
    }
}

TEST(ExampleFiles, AreExactlyWhatTheBuildersWrite) {
    for (const auto& example : examples::AllExamples()) {
        const auto path = std::filesystem::path(QVR_SOURCE_DIR) / "examples" / example.fileName;
        EXPECT_EQ(Slurp(path), WriteProblemText(*example.problem))
            << example.fileName << " is out of date: run write_examples examples";
    }
}

TEST(ExampleFiles, CarryACatalogueOfTwentyPublishedSections) {
    auto p = test::ExampleFile("Ex1.qvr");
    EXPECT_EQ(p->Profiles[5].ProfileName, "AZ 18-700");
    // kNm2/m: half a unit of the first decimal of the catalogue's EI.
    constexpr double CatalogueEI = 0.05;
    // Relative: EI against E A i^2 from the rounded figures the file keeps.
    constexpr double FileRounding = 1e-3;
    EXPECT_NEAR(p->Profiles[5].EI, 210e6 * 37800e-8, CatalogueEI);  // E I, kNm2/m
    for (int k = 1; k <= MaxProfiles; ++k) {
        const Profile& pr = p->Profiles[k];
        EXPECT_NEAR(pr.EI, pr.E * 1e6 * pr.Area * pr.i * pr.i, pr.EI * FileRounding)
            << k;  // within the file's rounding
        EXPECT_GT(pr.t, 0.3) << k;
    }
}

class RealisticWalls : public test::InTemporaryFolder {};

// Each wall stands in every stage, leans towards the pit (on the left), and
// its anchors pull within their capacity.
TEST_F(RealisticWalls, StandInEveryStageAndLeanTowardsThePit) {
    for (const char* name : {"Ex1.qvr", "Ex2.qvr", "Ex3.qvr", "Ex4.qvr"}) {
        auto p = test::ExampleFile(name);
        auto engine = test::FreshEngine();
        test::RecordingObserver observer;
        const ComputationSummary s = RunComputation(*p, *engine, observer);
        ASSERT_TRUE(s.AllConverged(p->General.NT)) << name;
        const StepSummary& last = s.steps[p->General.NT];
        EXPECT_LT(engine->Results.w[0], 0.0) << name;
        EXPECT_LT(last.maxW, 0.05) << name;  // m
        for (int j = 0; j <= p->General.NL; ++j) {
            if (!last.hasAnchor[j]) continue;
            EXPECT_GT(last.anchorForce[j], 0.0) << name << " anchor " << j;
            EXPECT_LT(last.anchorForce[j], p->Anchors[p->General.NT][j].Fa) << name << " anchor " << j;
        }
    }
}

// tests/engine/golden/CASE holds a datafile and the output datafiles it
// gives; numbers may differ in the last decimal between compilers.
TEST_F(RealisticWalls, Test3GivesTheKeptOutputDatafile) {
    const auto golden = std::filesystem::path(QVR_SOURCE_DIR) / "tests" / "engine" / "golden" / "Test3";
    auto p = StartupProblem();
    ASSERT_TRUE(ReadProblemFile((golden / "Test3.qvr").string(), *p).ok);
    auto engine = test::FreshEngine();
    test::RecordingObserver quiet;
    ASSERT_TRUE(RunWritingFiles(*p, *engine, quiet).AllConverged(1));
    const auto kept = golden / "Test3.1";
    auto expected = std::make_unique<ResultsStore>();
    auto actual = std::make_unique<ResultsStore>();
    ASSERT_TRUE(ReadOutputDatafile(kept.string(), p->General.NN, *expected).ok);
    ASSERT_TRUE(ReadOutputDatafile(Path("Test3.1"), p->General.NN, *actual).ok);
    constexpr double LastDecimal = 1.5e-6;
    for (int i = 0; i <= p->General.NN; ++i) {
        EXPECT_EQ(actual->z[i], expected->z[i]) << i;
        EXPECT_NEAR(actual->w[i], expected->w[i], LastDecimal) << i;
        EXPECT_NEAR(actual->M[i], expected->M[i], LastDecimal) << i;
        EXPECT_NEAR(actual->QMinus[i], expected->QMinus[i], LastDecimal) << i;
        EXPECT_NEAR(actual->QPlus[i], expected->QPlus[i], LastDecimal) << i;
    }
}

}  // namespace
}  // namespace qvr
