// What is refused says why in figures that show it: a value just past its
// bound is quoted to its last digit, a huge one in a short form; and a file
// of CR line ends is read as the lines it holds, not as one long line.
#include "model/datafile.h"
#include "model/design_data.h"
#include "model/numbers.h"
#include "studies/study_sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

namespace qvr {
namespace {

TEST(RefusalMessages, QuoteTheValueToTheDigitThatPutsItOutOfRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const DesignRange& range;
        double value;
        const char* message;
    } cases[] = {
        {PhiRange, 50.0001, "phi' = 50.0001 must lie between 0 and 50."},
        {PhiRange, -1e-9, "phi' = -1e-09 must lie between 0 and 50."},
        {DeltaRatioRange, 1.0000001, "delta/phi' = 1.0000001 must lie between 0 and 1."},
        {GammaM0Range, 0.9999, "gamma_M0 = 0.9999 must lie between 1 and 2."},
        {SpacingRange, 0.0009, "spacing s = 0.0009 must lie between 0.001 and 100."},
        {ResistanceRange, 1e300, "Rd = 1e+300 must lie between 0.001 and 1000000."},
        {PhiRange, 60, "phi' = 60 must lie between 0 and 50."},
        {PhiRange, inf, "phi' = not a number must lie between 0 and 50."},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckDesignValue(c.range, c.value).value_or("taken"), c.message);
    EXPECT_EQ(EditLayerStrength(*std::make_unique<DesignData>(), 1, 50.0001, 0.5, 0.5).message,
              "phi' = 50.0001 must lie between 0 and 50.");
}

TEST(RefusalMessages, AShiftIsAFiniteDistanceOfAtMostAKilometre) {
    for (const char* refused :
         {"Zw:right=1e300", "Zw:right=inf", "Zw:right=1000.0001", "Zw:right=0", "dig=-1", "Zw:right=nan"})
        EXPECT_FALSE(study::ParseShift(refused).has_value()) << refused;
    for (const char* taken : {"Zw:right=1000", "Zw:left:2=0.5", "dig=0.25"})
        EXPECT_TRUE(study::ParseShift(taken).has_value()) << taken;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every CR LF made a CR: the same problem; with a fault, the true line.
TEST(RefusalMessages, AFileOfCrLineEndsReadsAsItsLines) {
    std::string text = Slurp(QVR_SOURCE_DIR "/examples/Ex2.qvr");
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    std::string cr;
    for (const char c : text)
        if (c != '\n') cr += c;
    auto expected = StartupProblem();
    auto actual = StartupProblem();
    ASSERT_TRUE(ReadProblemText(text, *expected).ok);
    const ReadResult read = ReadProblemText(cr, *actual);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(*actual == *expected);

    const std::size_t nn = cr.find("     240,");
    ASSERT_NE(nn, std::string::npos);
    cr.replace(nn, 9, "       0,");
    EXPECT_EQ(ReadProblemText(cr, *actual).message, "Line 13: NN = 0 lies outside 10..1000.");
}

}  // namespace
}  // namespace qvr
