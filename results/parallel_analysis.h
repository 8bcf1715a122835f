// Many analyses of copies of one problem on all cores (oneTBB), with
// progress and cancel: the shortest-wall search and the studies share them.
#pragma once

#include "engine/compute.h"
#include "model/problem.h"

#include <atomic>
#include <functional>
#include <memory>

namespace qvr::study {

// Shared between a running study and whoever watches it (a window's timer):
// done counts the analyses finished; cancel asks the study to stop, after
// which the analyses not yet started are skipped.
struct Progress {
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false};
};

// The copy of the problem and the engine state of one thread: made once, so
// the analyses of a thread allocate nothing.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The problem as change(copy) leaves the copy, computed; problem is not changed.
    template <class Change>
    [[nodiscard]] ComputationSummary Compute(const ProblemData& problem, const Change& change) {
        *copy_ = problem;
        change(*copy_);
        ComputationObserver quiet;
        return RunComputation(*copy_, *engine_, quiet);
    }
    // The copy as the last Compute left it.
    [[nodiscard]] const ProblemData& Copy() const { return *copy_; }

private:
    std::unique_ptr<ProblemData> copy_;
    std::unique_ptr<EngineState> engine_;
};

// A oneTBB arena of at most threads threads (0: every core), each thread
// with a workspace of its own made once and kept from one round of analyses
// to the next: a search that asks for a few analyses at a time makes its
// copies and engine states once.
class TaskArena {
public:
    explicit TaskArena(int threads);
    ~TaskArena();
    TaskArena(const TaskArena&) = delete;
    TaskArena& operator=(const TaskArena&) = delete;

    // How many analyses run at once.
    [[nodiscard]] int Threads() const;
    // Calls analyse(workspace, k) for k = 0..count-1 and returns when all
    // are done; false when cancelled before every k was analysed.
    [[nodiscard]] bool Run(int count, Progress* progress,
                           const std::function<void(Workspace&, int)>& analyse);
    // The same, telling analyse(workspace, slot, k) which of the Threads()
    // threads runs it (0 <= slot < Threads()), so that each thread can add
    // to counts of its own and the counts are summed once all are done: no
    // lock between the threads, and integer sums that do not depend on
    // which thread took which k.
    [[nodiscard]] bool RunSlotted(int count, Progress* progress,
                                  const std::function<void(Workspace&, int, int)>& analyse);

private:
    struct Arena;
    std::unique_ptr<Arena> arena_;
};

// Calls analyse(workspace, k) for k = 0..count-1 on a TaskArena of threads
// threads. Returns false when cancelled before every k was analysed.
[[nodiscard]] bool RunAnalyses(int count, int threads, Progress* progress,
                               const std::function<void(Workspace&, int)>& analyse);

}  // namespace qvr::study
