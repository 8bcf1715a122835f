// The output datafile: its name, its exact lines, its tolerant reader, and the formatter of its numbers.
#include "results/output_datafile.h"

#include "engine/state.h"
#include "model/fixed_format.h"
#include "tests/support/engine_test_support.h"

#include "tests/support/crlf_lines.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

using test::InTemporaryFolder;

std::string Name(std::string_view fileName, int step) {
    return std::string(OutputDatafileName(fileName, step).view());
}

TEST(OutputDatafileName, IsTheFileNameUpToItsFirstPointAndTheStep) {
    EXPECT_EQ(Name("New.qvr", 1), "New.1");
    EXPECT_EQ(Name("Ex1.qvr", 12), "Ex1.12");
    EXPECT_EQ(Name("Wall.long.name.qvr", 2), "Wall.2");
    EXPECT_EQ(Name("NoPointInThisFileNameAtAll1234", 3), "NoPointInThisFileNameAtA.3");
    EXPECT_EQ(Name("Ünïcödé-wall-of-twenty-five.qvr", 4), "Ünïcödé-wall-of-twenty-f.4");
}

TEST(OutputDatafileName, NeverLeavesTheWorkingFolder) {
    EXPECT_EQ(Name("../../etc/passwd", 1), "passwd.1");
    EXPECT_EQ(Name("C:\\work\\Wall.qvr", 1), "Wall.1");
    EXPECT_EQ(Name("/tmp/x/", 1), "Output.1");
    EXPECT_EQ(Name("..", 1), "Output.1");
    EXPECT_EQ(Name(".qvr", 1), "Output.1");
    EXPECT_EQ(Name("", 7), "Output.7");
}

// A store of NN = 100 nodes with values that exercise the formats.
void Fill(ResultsStore& r) {
    for (int i = 0; i <= 100; ++i) {
        r.z[i] = 0.04 * i;
        r.w[i] = -0.0123456789 * std::cos(0.1 * i);
        r.M[i] = 55.5 * std::sin(0.05 * i);
        r.QMinus[i] = i * 0.75 - 20.0;
        r.QPlus[i] = r.QMinus[i] + (i == 25 ? 40.125 : 0.0);
    }
}

class OutputDatafile : public InTemporaryFolder {};

TEST_F(OutputDatafile, HasFiveCommentLinesAndOneLineOf85CharactersPerNode) {
    auto r = std::make_unique<ResultsStore>();
    Fill(*r);
    ASSERT_TRUE(WriteOutputDatafile(Path("New.1"), *r, 100));
    const std::vector<std::string> lines = test::CrLfLines(Slurp("New.1"));
    std::string inMemory;
    FormatOutputDatafile(*r, 100, inMemory);
    EXPECT_EQ(inMemory, Slurp("New.1"));
    EXPECT_EQ(inMemory.size(), OutputDatafileSize(100));
    ASSERT_EQ(lines.size(), 106u);
    EXPECT_EQ(lines[0], "########################");
    EXPECT_EQ(lines[1], "#  QVR2000 : Output Data");
    EXPECT_EQ(lines[2], "########################");
    EXPECT_EQ(lines[3], "#    I         Z         W            M            Q-           Q+           F");
    EXPECT_EQ(lines[3].size(), 78u);
    EXPECT_EQ(lines[4], "########################");
    for (std::size_t k = 5; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 85u) << k;
    EXPECT_EQ(lines[5],
              "     0,       0.000,   -0.012346,    0.000000,  -20.000000,  -20.000000,    0.000000,");
    EXPECT_EQ(lines[30],
              "    25,       1.000,    0.009891,   52.668646,   -1.250000,   38.875000,   40.125000,");
}

TEST_F(OutputDatafile, ReadsBackEveryNodeAsWritten) {
    auto written = std::make_unique<ResultsStore>();
    Fill(*written);
    ASSERT_TRUE(WriteOutputDatafile(Path("New.1"), *written, 100));
    auto read = std::make_unique<ResultsStore>();
    read->F[3] = 9.0;
    const OutputReadResult result = ReadOutputDatafile(Path("New.1"), 100, *read);
    ASSERT_TRUE(result.ok) << result.message;
    constexpr double Rounding = 0.5e-6;  // six decimals
    for (int i = 0; i <= 100; ++i) {
        EXPECT_NEAR(read->z[i], written->z[i], tolerance::ThreeDecimals) << i;
        EXPECT_NEAR(read->w[i], written->w[i], Rounding) << i;
        EXPECT_NEAR(read->M[i], written->M[i], Rounding) << i;
        EXPECT_NEAR(read->QMinus[i], written->QMinus[i], Rounding) << i;
        EXPECT_NEAR(read->QPlus[i], written->QPlus[i], Rounding) << i;
    }
    EXPECT_EQ(read->F[3], 9.0);  // F is the computation's alone
}

TEST_F(OutputDatafile, ReaderSplitsAtRunsOfBlanksCommasAndSemicolonsAndPlacesByNodeIndex) {
    const std::string_view hand = "# made by hand\n"
                                  "2;1.5;0.25;-3;4;5\n"
                                  "0   0.0  \t 0.125 ,, 1e1 ; 2 , 3 , 99\n"
                                  "1,0.75,abc,7,8,9,\n";
    auto r = std::make_unique<ResultsStore>();
    ASSERT_TRUE(ParseOutputDatafile(hand, "hand.1", 2, *r).ok);
    EXPECT_EQ(r->z[2], 1.5);
    EXPECT_EQ(r->w[2], 0.25);
    EXPECT_EQ(r->M[2], -3.0);
    EXPECT_EQ(r->QMinus[2], 4.0);
    EXPECT_EQ(r->QPlus[2], 5.0);
    EXPECT_EQ(r->w[0], 0.125);
    EXPECT_EQ(r->M[0], 10.0);
    EXPECT_EQ(r->QPlus[0], 3.0);
    EXPECT_EQ(r->w[1], 0.0);  // a field that is no number reads as 0
    EXPECT_EQ(r->M[1], 7.0);
}

TEST_F(OutputDatafile, WidenedFieldsDoNotDisturbTheReader) {
    auto r = std::make_unique<ResultsStore>();
    Fill(*r);
    r->M[7] = 123456789012345.0;  // widens the line by 4 characters
    std::string text;
    FormatOutputDatafile(*r, 100, text);
    auto back = std::make_unique<ResultsStore>();
    ASSERT_TRUE(ParseOutputDatafile(text, "Big.1", 100, *back).ok);
    EXPECT_EQ(back->M[7], 123456789012345.0);
    EXPECT_NEAR(back->QMinus[7], r->QMinus[7], tolerance::SixDecimals);
}

TEST_F(OutputDatafile, NodeIndexOutsideTheStoreIsSkipped) {
    auto r = std::make_unique<ResultsStore>();
    ASSERT_TRUE(ParseOutputDatafile("-1,1,1,1,1,1\n3,2,2,2,2,2\n999999999,3,3,3,3,3\n", "odd.1", 2, *r).ok);
    for (int i = 0; i < MaxNodes; ++i) ASSERT_EQ(r->z[i], 0.0) << i;
}

TEST_F(OutputDatafile, FileThatEndsEarlyIsRefusedAndChangesNothing) {
    std::ofstream(Path("short.1")) << "####\n0,1,1,1,1,1\n1,2,2,2,2,2\n";
    auto r = std::make_unique<ResultsStore>();
    r->z[0] = 42.0;
    const OutputReadResult result = ReadOutputDatafile(Path("short.1"), 3, *r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "The output datafile " + Path("short.1") + " ends after 2 of 4 node lines.");
    EXPECT_EQ(r->z[0], 42.0);
    EXPECT_EQ(r->z[1], 0.0);
}

TEST_F(OutputDatafile, MissingFileLeavesTheStoreUnchanged) {
    auto r = std::make_unique<ResultsStore>();
    r->w[5] = 1.0;
    const OutputReadResult result = ReadOutputDatafile(Path("none.1"), 10, *r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Unable to read datafile.\n");
    EXPECT_EQ(r->w[5], 1.0);
}

TEST_F(OutputDatafile, FileThatCannotBeCreatedIsReported) {
    std::filesystem::create_directory(Path("Busy.1"));  // a folder of that name
    auto r = std::make_unique<ResultsStore>();
    EXPECT_FALSE(WriteOutputDatafile(Path("Busy.1"), *r, 10));
    EXPECT_EQ(Files(), std::vector<std::string>{"Busy.1"});  // no temporary file is left
}

TEST(FormatFixed, AgreesWithPrintfOnValuesOfEveryKind) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 20);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.0000005,
                                  0.0000015,
                                  0.0005,
                                  1e-300,
                                  123456.0000005,
                                  4503599627.370496,
                                  1e16,
                                  1.7976931348623157e308};
    for (int k = 0; k < 200000; ++k) values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    // Values on or next to the half-way points of the sixth decimal.
    for (int k = 0; k < 20000; ++k) {
        const double half = (std::floor(mantissa(rng) * 1e8) + 0.5) * 1e-6;
        values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)});
    }
    char ours[MaxFormattedChars + 16];
    char theirs[MaxFormattedChars + 16];
    for (const double v : values) {
        for (const int decimals : {3, 6}) {
            const char* end = FormatFixed(ours, v, 12, decimals);
            std::snprintf(theirs, sizeof theirs, "%12.*f", decimals, v);
            ASSERT_EQ(std::string(static_cast<const char*>(ours), end), std::string(theirs))
                << v << " " << decimals;
        }
    }
}

// Where the count of digits changes (the values next to each power of ten,
// and those that round up to it), zero and negative zero, a field wider
// than the fast padding, no field, and decimals on every path: the formatter
// counts and places the digits itself, and one digit off shows here.
TEST(FormatFixed, AgreesWithPrintfWhereTheDigitsChangeCount) {
    std::vector<double> values = {0.0, -0.0, 1e-300, -1e-300};
    for (int k = -10; k <= 17; ++k) {
        const double power = std::pow(10.0, k);
        for (const double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300),
                               power - 0.5e-3, power - 0.5e-6, power - 0.4e-6})
            values.insert(values.end(), {v, -v});
    }
    char ours[MaxFormattedChars + 16];
    char theirs[MaxFormattedChars + 16];
    for (const double v : values) {
        for (const int width : {0, 12, 19, 30}) {
            for (const int decimals : {0, 1, 3, 6, 9, 12}) {
                const char* end = FormatFixed(ours, v, width, decimals);
                std::snprintf(theirs, sizeof theirs, "%*.*f", width, decimals, v);
                ASSERT_EQ(std::string(static_cast<const char*>(ours), end), std::string(theirs))
                    << v << " width " << width << " decimals " << decimals;
            }
        }
    }
    for (const long long i : {0ll, 9ll, 10ll, -10ll, 99ll, 100ll, 999999999ll, 1000000000ll, -4294967296ll,
                              9223372036854775807ll, -9223372036854775807ll - 1}) {
        for (const int width : {0, 6, 25}) {
            const char* end = FormatInt(ours, i, width);
            std::snprintf(theirs, sizeof theirs, "%*lld", width, i);
            EXPECT_EQ(std::string(static_cast<const char*>(ours), end), std::string(theirs));
        }
    }
}

}  // namespace
}  // namespace qvr
