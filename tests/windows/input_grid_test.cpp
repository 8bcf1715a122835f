// Reading numbers from the cells of the input grids.
#include "windows/input_grid.h"

#include <gtest/gtest.h>

namespace qvr::win {
namespace {

TEST(CellNumber, ReadsRightAlignedCellsWithoutChangingTheirValue) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"     0.330", 0.33}, {"  -2.5x", -2.5},  {"word", 0.0},
                          {"1e7", 1e7},         {"-1e300", -1e300}, {"4320000.0", 4320000.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(CellNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace qvr::win
