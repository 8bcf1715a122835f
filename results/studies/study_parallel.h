// The analyses of a study on all cores (oneTBB), with progress and cancel.
#pragma once

#include "results/studies/study_analysis.h"

#include <atomic>
#include <functional>

namespace qvr::study {

// Shared between a running study and whoever watches it (a window's timer):
// done counts the analyses finished; cancel asks the study to stop, after
// which the analyses not yet started are skipped.
struct Progress {
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false};
};

// Calls analyse(workspace, k) for k = 0..count-1 on at most threads threads
// (0: every core), each thread with a workspace of its own made once.
// Returns false when cancelled before every k was analysed.
[[nodiscard]] bool RunAnalyses(int count, int threads, Progress* progress,
                               const std::function<void(Workspace&, int)>& analyse);

}  // namespace qvr::study
