// The analyses of a study on all cores (oneTBB), with progress and cancel.
#pragma once

#include "results/studies/study_analysis.h"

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
