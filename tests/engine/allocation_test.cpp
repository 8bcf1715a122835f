// A whole computation allocates nothing: every allocation of the process is counted around it.
#include "engine/compute.h"

#include "engine/computation_results.h"

#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Replacing the global allocation functions counts every allocation through
// new: containers, strings, streams and the library's own. They are kept out
// of line: inlined, g++ pairs their malloc and free with the new and delete of
// the callers and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace qvr {
namespace {

class Allocations : public testing::InTemporaryFolder {};

TEST_F(Allocations, NoneDuringAWholeComputationOfEveryExample) {
    auto engine = testing::FreshEngine();
    for (const char* name : {"Ex1.qvr", "Ex2.qvr", "Ex3.qvr", "Ex4.qvr", "Test1.qvr", "Test3.qvr"}) {
        auto problem = testing::ExampleFile(name);
        ComputationObserver quiet;
        const long before = allocations.load();
        const ComputationSummary summary = RunComputation(*problem, *engine, quiet);
        const long during = allocations.load() - before;
        EXPECT_TRUE(summary.AllConverged(problem->General.NT)) << name;
        EXPECT_EQ(during, 0) << name;
    }
    // Nor does a computation into a keeper the caller keeps, with every step
    // handed on and copied.
    ComputationResults kept;
    for (const char* name : {"Ex2.qvr", "Ex4.qvr"}) {
        auto problem = testing::ExampleFile(name);
        const long before = allocations.load();
        const ComputationSummary& summary = ComputeProblem(*problem, *engine, kept);
        const long during = allocations.load() - before;
        EXPECT_TRUE(summary.AllConverged(problem->General.NT)) << name;
        EXPECT_TRUE(kept.Has(problem->General.NT)) << name;
        EXPECT_EQ(during, 0) << name;
    }
    // The counter does count: one vector allocates once.
    const long before = allocations.load();
    std::vector<int> one(10);
    EXPECT_EQ(allocations.load() - before, 1);
}

}  // namespace
}  // namespace qvr
