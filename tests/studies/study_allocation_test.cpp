// An analysis of a study on a workspace that exists allocates nothing: every allocation of the process is
// counted around thousands of them.
#include "studies/study_analysis.h"
#include "studies/study_reliability.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

namespace qvr::study {
namespace {

TEST(StudyAllocations, NoneInTheAnalysesOfAWorkspaceWithTheirSampledFactors) {
    const auto problem = test::ExampleFile("Ex4.qvr");
    ReliabilityOptions options;
    options.samples = 200;
    options.variations = {
        {*ParseParameter("Kp"), 0.1}, {*ParseParameter("Ka:2"), 0.1}, {*ParseParameter("EI"), 0.1}};
    Workspace workspace;
    Factor factors[3];
    int standing = 0;
    const long before = test::Allocations.load();
    for (std::int64_t i = 0; i < options.samples; ++i) {
        SampleFactors(options, i, factors);
        standing += Analyse(workspace, *problem, factors).stands ? 1 : 0;
    }
    EXPECT_EQ(test::Allocations.load() - before, 0);
    EXPECT_GT(standing, 0);
}

}  // namespace
}  // namespace qvr::study
