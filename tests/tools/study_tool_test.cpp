// qvrtool sensitivity, reliability and reliability-merge, run as a user runs them.
#include "model/datafile.h"
#include "model/numbers.h"
#include "studies/study_parameters.h"
#include "studies/study_reliability.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/shell_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

#include <string>

namespace qvr {
namespace {

using test::Shell;

const std::string Tool = QVRTOOL_PATH;
const std::string Test3 = std::string(QVR_SOURCE_DIR) + "/examples/Test3.qvr";

class StudyTool : public test::InTemporaryFolder {
protected:
    std::string Reliability(const std::string& options) {
        const auto run = Shell(Concat(Tool, " reliability ", Test3, " --samples 400 --seed 9 --cov Kp=0.1 ",
                                      "--cov Ka:3=0.05 --cov EI=0.4 --anchor-capacity 40 ", options));
        EXPECT_EQ(run.status, 0) << options;
        return run.out;
    }
};

TEST_F(StudyTool, ReliabilityIsTheSameOnAnyThreadsAndAsMergedShards) {
    const std::string one = Reliability("--threads 1");
    ASSERT_NE(one.find("limit state: does not stand  failures: "), std::string::npos) << one;
    ASSERT_NE(one.find("limit state: anchor force above 40 kN/m  failures: "), std::string::npos) << one;
    ASSERT_NE(one.find("percentiles 5/50/95 % of F1 over "), std::string::npos) << one;
    // EI with a coefficient of variation of 0.4 is redrawn in about 0.6 % of the samples.
    ASSERT_NE(one.find("drawn again: Kp 0 of 400 (0.000 %), Ka:3 0 of 400 (0.000 %), EI "), std::string::npos)
        << one;
    EXPECT_EQ(Reliability("--threads 8"), one);
    std::string shards;
    for (const char* k : {"1", "2", "3"}) {
        const std::string name = Path(Concat("part", k, ".txt"));
        const auto run = Shell(
            Concat(Tool, " reliability ", Test3,
                   " --samples 400 --seed 9 --cov Kp=0.1 --cov Ka:3=0.05 --cov EI=0.4 --anchor-capacity 40",
                   Concat(" --threads 2 --shard ", k, "/3 > ", name)));
        ASSERT_EQ(run.status, 0);
        shards += " " + name;
    }
    const auto merged = Shell(Concat(Tool, " reliability-merge", shards));
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.out, one);
    // A shard missing, or of another study, is refused.
    EXPECT_EQ(
        Shell(Concat(Tool, " reliability-merge ", Path("part1.txt"), " ", Path("part2.txt 2>&1"))).status, 1);
}

TEST_F(StudyTool, DesignLengthPrintsPfAgainstTheLengthAndWritesItsCsvAndChart) {
    const std::string study = Concat(Tool, " reliability ", Test3,
                                     " --design-length --beta 2 --samples 12 --cov Kp=0.1 --lengths 6:7:0.5");
    const auto run = Shell(Concat(study, " --threads 1 --csv ", Path("pf.csv")));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("shortest wall of each sample: percentiles 1/5/50/95/99 %: "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("target beta 2.000 (Pf 0.0228): "), std::string::npos) << run.out;
    EXPECT_EQ(Shell(Concat(study, " --threads 6")).out, run.out);
    EXPECT_EQ(Slurp("pf.csv").rfind("length_m,too_short,samples,pf,ci_low,ci_high,beta\n6.000,", 0), 0u);
#ifdef QVR_WITH_CHART
    EXPECT_EQ(Shell(Concat(study, " --chart ", Path("beta.svg"))).status, 0);
    EXPECT_NE(Slurp("beta.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(Shell(Concat(study, " --chart ", Path("beta.pdf"))).status, 0);
    EXPECT_EQ(Slurp("beta.pdf").rfind("%PDF", 0), 0u);
    // Subset simulation draws its own estimate.
    const auto subset =
        Shell(Concat(Tool, " reliability ", Test3,
                     " --design-length --subset --beta 1.5 --samples 10 --cov Kp=0.1 --lengths "
                     "6:7:0.5 --chart ",
                     Path("subset.svg")));
    EXPECT_EQ(subset.status, 0) << subset.out;
    EXPECT_NE(subset.out.find("subset simulation: p0 0.1, "), std::string::npos) << subset.out;
    EXPECT_NE(Slurp("subset.svg").find("<svg"), std::string::npos);
#endif
}

// A shard of a long study holds a line per distinct rounded figure: far
// more than a few kilobytes, and merged as any other.
TEST_F(StudyTool, AShardOfManyFiguresMerges) {
    study::ReliabilityOptions options;
    options.problem = "Test 3";
    options.samples = 100000;
    options.variations = {{*study::ParseParameter("Kp"), 0.1}};
    study::ReliabilityCounts counts;
    counts.analysed = options.samples;
    counts.figures = {{"|M|", {}}, {"|w|", {}}};
    for (int k = 0; k < 5000; ++k) {
        counts.figures[0].counts[60.0 + 0.01 * k] = 10;
        counts.figures[1].counts[0.01 + 1e-5 * k] = 10;
    }
    const std::string text = study::ShardText(options, counts);
    ASSERT_GT(text.size(), 172'000u);
    std::ofstream(Path("big.txt"), std::ios::binary) << text;
    const auto merged = Shell(Concat(Tool, " reliability-merge ", Path("big.txt"), " 2>&1"));
    EXPECT_EQ(merged.status, 0) << merged.out;
    EXPECT_NE(merged.out.find("samples: 100000  seed: 1"), std::string::npos) << merged.out;
}

TEST_F(StudyTool, SensitivityWritesItsTableCsvAndChartsAndRefusesWhatItCannotDo) {
    const auto run = Shell(Concat(Tool, " sensitivity ", Test3, " --csv ", Path("t3.csv")));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Kp:3      -                3     1     fails"), std::string::npos) << run.out;
    EXPECT_EQ(Slurp("t3.csv").rfind("parameter,unit,base value,base step,factor or shift (m),status,", 0),
              0u);
#ifdef QVR_WITH_CHART
    EXPECT_EQ(Shell(Concat(Tool, " sensitivity ", Test3, " --chart ", Path("t3.svg"))).status, 0);
    EXPECT_NE(Slurp("t3.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(Shell(Concat(Tool, " sensitivity ", Test3, " --chart ", Path("t3.pdf"))).status, 0);
    EXPECT_EQ(Slurp("t3.pdf").rfind("%PDF", 0), 0u);
    // One chart per figure; a figure the study has not is refused.
    EXPECT_EQ(
        Shell(Concat(Tool, " sensitivity ", Test3, " --chart ", Path("f1.svg"), " --chart-figure F1")).status,
        0);
    EXPECT_NE(Slurp("f1.svg"), Slurp("t3.svg"));
    const auto missing =
        Shell(Concat(Tool, " sensitivity ", Test3, " --chart ", Path("f2.svg"), " --chart-figure F2"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("f2.svg")));
#endif
    struct Bad {
        const char* arguments;
        int status;
    };
    const Bad bad[] = {
        {"sensitivity EXAMPLE --range 1", 2},
        {"sensitivity EXAMPLE --chart x.png", 2},
        {"sensitivity EXAMPLE --chart x.svg --chart-figure Lmin", 2},  // needs --min-length
        {"sensitivity EXAMPLE --chart-figure", 2},
        {"sensitivity EXAMPLE --csv /nonexistent-folder/x.csv", 1},
        {"sensitivity /nonexistent.qvr", 1},
        {"reliability EXAMPLE --samples 10", 2},
        {"reliability EXAMPLE --samples 10 --cov Kp:4=0.1", 2},
        {"reliability EXAMPLE --samples 10 --cov Zw=0.1", 2},
        {"reliability EXAMPLE --samples 10 --cov Kp=2", 2},  // normal, would be cut at zero in 31 %
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1:uniform", 2},
        {"reliability EXAMPLE --samples 10 --cov Kp=1e155:lognormal", 2},        // no finite parameters
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1 --lengths 6:7:0.5", 2},  // needs --design-length
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1 --design-length --moment-capacity 9", 2},
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1 --design-length --lengths 7:6:0.5", 2},
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1 --subset", 2},  // needs --design-length
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1 --design-length --subset --shard 1/2", 2},
        {"reliability EXAMPLE --samples 10 --cov Zw:right=0.3", 2},  // a distance: --sd
        {"reliability EXAMPLE --samples 10 --sd Kp=0.3", 2},
        {"reliability EXAMPLE --samples 10 --cov Fa:2=0.1", 2},  // no anchor at point 2
        {"sensitivity EXAMPLE --shift Kp=0.5", 2},
        {"sensitivity EXAMPLE --shift Zw:right=-1", 2},
        {"sensitivity EXAMPLE --shift Zw:right:3=0.5", 2},  // Test 3 has steps 0..1
        {"reliability EXAMPLE --samples 10 --cov Kp=0.1 --shard 0/2", 2},
        {"reliability EXAMPLE --samples -5 --cov Kp=0.1", 2},
        {"reliability-merge /nonexistent.txt", 1},
        {"reliability EXAMPLE --samples 10 --cov phi=0.1", 2},  // Test 3 has no design data
        {"reliability EXAMPLE --samples 10 --cov phi:1=-0.1", 2},
    };
    for (const Bad& b : bad) {
        std::string arguments = b.arguments;
        if (const auto at = arguments.find("EXAMPLE"); at != std::string::npos)
            arguments.replace(at, 7, Test3);
        const auto result = Shell(Concat(Tool, " ", arguments, " 2>&1"));
        EXPECT_EQ(result.status, b.status) << b.arguments << "\n" << result.out;
        EXPECT_NE(result.out.find("qvrtool"), std::string::npos) << b.arguments;  // a message, not silence
    }
    EXPECT_FALSE(Exists("x.png"));
}

// Ex 2 with design data: layer 1 of phi' 30 deg without wall friction, so
// one --delta-ratio of qvrtool coefficients gives both of its sides.
const std::string Ex2Design = std::string(QVR_SOURCE_DIR) + "/docs/design/Ex2-design.qvr";

TEST_F(StudyTool, AVariedPhiGivesTheCoefficientsOfQvrtoolCoefficientsForTheVariedAngle) {
    auto original = StartupProblem();
    ASSERT_TRUE(ReadProblemFile(Ex2Design, *original).ok);
    ASSERT_EQ(original->Design.Layers[1].Phi, 30.0);
    for (const double factor : {0.8, 1.25}) {
        auto problem = std::make_unique<ProblemData>(*original);
        const study::Factor f{*study::ParseParameter("phi:1"), factor};
        study::ApplyFactors(*problem, std::span(&f, 1));
        const double angle =
            std::atan(factor * std::tan(30.0 * std::numbers::pi / 180.0)) * 180.0 / std::numbers::pi;
        const auto run = Shell(Concat(Tool, " coefficients --phi ", Fixed(angle, 0, 12), " --delta-ratio 0"));
        ASSERT_EQ(run.status, 0);
        // Step 4 right, where layer 1 is soil (the left side is excavated).
        auto value = [&](Property p) { return Fixed(problem->Value(Side::Right, 4, 1, p), 0, 3); };
        EXPECT_EQ(run.out, Concat("Ka = ", value(property::Ka), "  Kp = ", value(property::Kp),
                                  "  Kn = ", value(property::Kn), "\n"))
            << factor;
        EXPECT_NE(value(property::Ka), "0.333") << factor;
    }
    const auto refused = Shell(Concat(Tool, " reliability ", Test3, " --samples 10 --cov phi:2=0.1 2>&1"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("phi:2: layer 2 has no friction angle phi' in the design data"),
              std::string::npos)
        << refused.out;
}

TEST_F(StudyTool, StudiesOfPhiAreTheSameOnOneThreadAndOnEight) {
    const std::string sensitivity = Concat(Tool, " sensitivity ", Ex2Design, " --threads ");
    const auto one = Shell(sensitivity + "1");
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("\nphi:5     deg             33     4 "), std::string::npos) << one.out;
    EXPECT_EQ(Shell(sensitivity + "8").out, one.out);
    const std::string reliability = Concat(Tool, " reliability ", Ex2Design,
                                           " --samples 200 --cov phi=0.05 --moment-capacity 118 --threads ");
    const auto r1 = Shell(reliability + "1");
    EXPECT_EQ(r1.status, 0);
    EXPECT_NE(r1.out.find("varied: phi normal cov 0.05"), std::string::npos) << r1.out;
    EXPECT_EQ(Shell(reliability + "8").out, r1.out);
}

}  // namespace
}  // namespace qvr
