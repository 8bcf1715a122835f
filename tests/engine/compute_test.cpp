// The computation as the Compute command runs it: steps, observer, files, non-convergence and faults.
#include "engine/compute.h"

#include "engine/soil.h"
#include "engine/step_results.h"
#include "results/output_datafile.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <fstream>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

using test::DataFile;
using test::ExampleFile;
using test::FreshEngine;
using test::RecordingObserver;

class Computation : public test::InTemporaryFolder {
protected:
    ComputationSummary Run(ProblemData& problem) { return RunWritingFiles(problem, *engine, observer); }
    std::unique_ptr<EngineState> engine = FreshEngine();
    RecordingObserver observer;
};

TEST_F(Computation, DefaultProblemReportsEachStageAndWritesTheFileOfStepOne) {
    auto p = ExampleFile("Ex1.qvr");
    p->General.NT = 1;
    p->General.FileName = Text("New.qvr");
    const ComputationSummary s = Run(*p);
    ASSERT_TRUE(s.AllConverged(1));
    const std::vector<std::string> expected = {"started 0", "converged 0", "started 1", "writing New.1",
                                               "converged 1"};
    EXPECT_EQ(observer.Milestones(), expected);
    // Before every solution of step 1 the plastic springs are counted.
    EXPECT_EQ(observer.events.size(), expected.size() + static_cast<std::size_t>(s.steps[1].passes));
    EXPECT_EQ(Files(), std::vector<std::string>{"New.1"});
    EXPECT_EQ(s.steps[0].passes, 1);
    EXPECT_EQ(s.steps[0].maxW, 0.0);  // step 0 is never solved
}

TEST_F(Computation, OneFilePerStepAfterStepZeroNamedAfterTheDatafile) {
    auto p = ExampleFile("Ex2.qvr");
    p->General.FileName = Text("Pit.v2.qvr");
    ASSERT_TRUE(Run(*p).AllConverged(4));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Pit.1", "Pit.2", "Pit.3", "Pit.4"}));
    auto read = std::make_unique<ResultsStore>();
    ASSERT_TRUE(ReadOutputDatafile(Path("Pit.4"), p->General.NN, *read).ok);
    for (int i = 0; i <= p->General.NN; ++i)
        EXPECT_NEAR(read->M[i], engine->Results.M[i], tolerance::SixDecimals) << i;
}

TEST_F(Computation, ShearForceAtTheBottomOfAConvergedWallIsZero) {
    auto p = ExampleFile("Ex4.qvr");
    ASSERT_TRUE(Run(*p).AllConverged(4));
    constexpr double Equilibrium = 1e-6;  // kN/m, of forces up to 100 kN/m
    EXPECT_NEAR(engine->Results.QPlus[p->General.NN], 0.0, Equilibrium);
}

TEST_F(Computation, StepWithoutConvergenceIsReportedItsStaleFileRemovedAndTheNextStepComputed) {
    auto p = DataFile("NoConvergence.qvr");
    std::ofstream(Path("NoConvergence.1")) << "an older result\n";
    const ComputationSummary s = Run(*p);
    ASSERT_TRUE(s.Completed());
    EXPECT_FALSE(s.steps[1].converged);
    EXPECT_EQ(s.steps[1].passes, IterationLimit);
    EXPECT_TRUE(s.steps[2].converged);
    EXPECT_FALSE(s.AllConverged(2));
    const std::vector<std::string> expected = {"started 0",        "converged 0", "started 1",
                                               "no convergence 1", "started 2",   "writing NoConvergence.2",
                                               "converged 2"};
    EXPECT_EQ(observer.Milestones(), expected);
    EXPECT_EQ(Files(), std::vector<std::string>{"NoConvergence.2"});
}

TEST_F(Computation, FaultEndsTheComputationAtOnceAndKeepsTheFilesAlreadyWritten) {
    struct Case {
        double stroke;  // Dw of the deepest layer from step 2 on
        double weight;  // its Wd from step 2 on
        FloatingPointFault fault;
    };
    for (const Case c : {Case{0.0, 18.0, FloatingPointFault::DivisionByZero},
                         Case{0.0, 0.0, FloatingPointFault::InvalidOperation},  // no spring: 0 / 0
                         Case{1e-307, 18.0, FloatingPointFault::Overflow}}) {
        auto p = ExampleFile("Ex2.qvr");
        for (int s = 2; s <= MaxStep; ++s) {
            for (int side = 0; side < SideCount; ++side) {
                double(&v)[PropertyCount] = p->Layers[side][s][5];
                v[property::Dw] = c.stroke;
                v[property::Wd] = c.weight;
                if (c.weight == 0.0)
                    v[property::Ka] = v[property::Kp] = v[property::Kn] = 1.0, v[property::Zw] = 20.0;
            }
        }
        observer.events.clear();
        const ComputationSummary s = Run(*p);
        EXPECT_FALSE(s.Completed());
        EXPECT_EQ(s.fault, c.fault);
        EXPECT_EQ(s.Outcome(), ComputationOutcome::Fault);  // a fault proper, not a wall that collapses
        EXPECT_EQ(s.faultStep, 2);
        EXPECT_EQ(observer.Milestones().back(), "started 2");
        EXPECT_EQ(Files(), std::vector<std::string>{"Ex2.1"});
        std::filesystem::remove(Path("Ex2.1"));
    }
    EXPECT_EQ(FaultMessage(FloatingPointFault::DivisionByZero), "Floating point division by zero");
    EXPECT_EQ(FaultMessage(FloatingPointFault::Overflow), "Floating point overflow");
    EXPECT_EQ(FaultMessage(FloatingPointFault::InvalidOperation), "Invalid floating point operation");
}

TEST_F(Computation, FileThatCannotBeWrittenIsReportedAndRemovedAndTheComputationGoesOn) {
    auto p = ExampleFile("Ex1.qvr");
    std::filesystem::create_directory(Path("Ex1.1"));  // blocks the file of step 1
    const ComputationSummary s = Run(*p);
    EXPECT_TRUE(s.AllConverged(2));
    const auto m = observer.Milestones();
    EXPECT_NE(std::find(m.begin(), m.end(), "not written Ex1.1"), m.end());
    EXPECT_TRUE(Exists("Ex1.2"));
}

TEST_F(Computation, NegativeMaximumAnchorForceIsStoredAsItsMagnitude) {
    auto p = ExampleFile("Ex2.qvr");
    for (int s = 0; s <= MaxStep; ++s) p->Anchors[s][1].Fa = -p->Anchors[s][1].Fa;
    ASSERT_TRUE(Run(*p).AllConverged(4));
    for (int s = 0; s <= p->General.NT; ++s) EXPECT_GE(p->Anchors[s][1].Fa, 0.0) << s;
    EXPECT_EQ(p->Anchors[2][1].Fa, 250.0);
    EXPECT_LT(p->Anchors[10][1].Fa, 0.0);  // steps beyond NT are not computed
}

TEST_F(Computation, CallersFloatingPointEnvironmentComesBackAfterAFault) {
    auto p = ExampleFile("Ex1.qvr");
    p->Profiles[p->General.NP].EI = 0.0;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double tiny = 1e-310;
    volatile double inexact = tiny * 0.5;  // raises underflow and inexact only
    (void)inexact;
    const int before = std::fetestexcept(FE_ALL_EXCEPT);
    EXPECT_FALSE(Run(*p).Completed());
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before);
}

// Test 3 of the manual: free earth support of an anchored wall in dry sand.
// The file keeps Ka = 0.333, for which the limit is 6.9009 m and 40.14 kN/m.
constexpr double AnchorForceTolerance = 0.005;  // relative, against the manual's 40.08 kN/m

TEST_F(Computation, AnchoredWallInDrySandReachesTheManualsLimit) {
    auto p = ExampleFile("Test3.qvr");
    ASSERT_NEAR(p->General.Length, 6.901, tolerance::Arithmetic);
    const ComputationSummary s = Run(*p);
    ASSERT_TRUE(s.AllConverged(1));
    ASSERT_TRUE(s.steps[1].hasAnchor[1]);
    EXPECT_NEAR(s.steps[1].anchorForce[1], 40.08, 40.08 * AnchorForceTolerance);
}

// Short of 6.885 m no state balances the loads, even with the soil above the
// anchor passive; the step proves it.
TEST_F(Computation, ClearlyShorterAnchoredWallFindsNoEquilibrium) {
    for (const double length : {6.5, 6.8, 6.88}) {
        auto p = ExampleFile("Test3.qvr");
        p->Geometry.Z[3] = length;
        const ComputationSummary s = Run(*p);
        EXPECT_TRUE(!s.Completed() || !s.steps[1].converged) << length;
        EXPECT_TRUE(s.DoesNotStand()) << length;
    }
}

TEST_F(Computation, MirrorImageGivesTheSameResultsWithOppositeSigns) {
    auto p3 = ExampleFile("Test3.qvr");
    const ComputationSummary s3 = Run(*p3);
    auto r3 = std::make_unique<ResultsStore>(engine->Results);
    auto p4 = ExampleFile("Test4.qvr");
    const ComputationSummary s4 = Run(*p4);
    ASSERT_TRUE(s3.AllConverged(1));
    ASSERT_TRUE(s4.AllConverged(1));
    EXPECT_EQ(s3.steps[1].passes, s4.steps[1].passes);
    EXPECT_NEAR(s4.steps[1].anchorForce[1], -s3.steps[1].anchorForce[1], tolerance::TwoRoutes);
    const ResultsStore& r4 = engine->Results;
    for (int i = 0; i <= p3->General.NN; ++i) {
        EXPECT_NEAR(r4.w[i], -r3->w[i], tolerance::Arithmetic) << i;
        EXPECT_NEAR(r4.M[i], -r3->M[i], tolerance::TwoRoutes) << i;
        EXPECT_NEAR(r4.QPlus[i], -r3->QPlus[i], tolerance::TwoRoutes) << i;
    }
}

TEST_F(Computation, LimitsKeptFromStepToStepAreThoseOfTheLastStep) {
    // Ex2 keeps the right side from step to step and changes the left.
    auto p = ExampleFile("Ex2.qvr");
    ASSERT_TRUE(Run(*p).AllConverged(4));
    const double* z = engine->Results.z;
    for (int e = 0; e < p->General.NN; ++e) {
        for (const Side side : {Side::Left, Side::Right}) {
            const SpringLimits fresh = ComputeStressLimits(*p, side, 4, (z[e] + z[e + 1]) / 2.0).limits;
            const SpringLimits& kept = engine->Limits.Limits[Index(side)][e];
            ASSERT_TRUE(kept.Sa == fresh.Sa && kept.Sp == fresh.Sp && kept.Sn == fresh.Sn &&
                        kept.k == fresh.k && kept.p == fresh.p && kept.excavated == fresh.excavated)
                << e << " " << Index(side);
        }
    }
}

TEST_F(Computation, SameProblemTwiceGivesTheSameResults) {
    auto p = ExampleFile("Ex3.qvr");
    ASSERT_TRUE(Run(*p).AllConverged(3));
    const std::string first = Slurp("Ex3.3");
    auto again = ExampleFile("Ex3.qvr");
    ASSERT_TRUE(Run(*again).AllConverged(3));
    EXPECT_EQ(Slurp("Ex3.3"), first);
}

TEST_F(Computation, ObserversHearEveryEventInTheirOrderAndTheWriterReportsBeforeThePanel) {
    auto p = ExampleFile("Ex1.qvr");
    p->General.FileName = Text("New.qvr");
    RecordingObserver panel;
    RecordingObserver second;
    OutputDatafileWriter writer(*p, panel, folder.string());
    ObserverList observers{&writer, &panel, &second};
    ASSERT_TRUE(RunComputation(*p, *engine, observers).AllConverged(2));
    const std::vector<std::string> expected = {"started 0",   "converged 0", "started 1",     "writing New.1",
                                               "converged 1", "started 2",   "writing New.2", "converged 2"};
    EXPECT_EQ(panel.Milestones(), expected);
    // The second observer hears what the engine says; the captions are the writer's.
    std::vector<std::string> engineOnly;
    for (const std::string& e : expected)
        if (e.rfind("writing", 0) != 0) engineOnly.push_back(e);
    EXPECT_EQ(second.Milestones(), engineOnly);
    EXPECT_EQ(Files(), (std::vector<std::string>{"New.1", "New.2"}));
    EXPECT_EQ(writer.Outcome(1), StepOutput::Written);
    EXPECT_EQ(writer.Outcome(3), StepOutput::NotReached);
    EXPECT_TRUE(writer.AllWritten());
}

TEST_F(Computation, WriterSaysWhichStepsHaveNoFileAndWhy) {
    auto p = DataFile("NoConvergence.qvr");
    std::filesystem::create_directory(Path("NoConvergence.2"));  // blocks the file of step 2
    RecordingObserver panel;
    OutputDatafileWriter writer(*p, panel, folder.string());
    ObserverList observers{&writer, &panel};
    ASSERT_TRUE(RunComputation(*p, *engine, observers).Completed());
    EXPECT_EQ(writer.Outcome(1), StepOutput::NotConverged);
    EXPECT_EQ(writer.Outcome(2), StepOutput::NotWritten);
    EXPECT_FALSE(writer.AllWritten());
    const auto m = panel.Milestones();
    EXPECT_NE(std::find(m.begin(), m.end(), "not written NoConvergence.2"), m.end());
    EXPECT_EQ(Files(),
              std::vector<std::string>{"NoConvergence.2"});  // the folder that blocked it, nothing else
}

}  // namespace
}  // namespace qvr
