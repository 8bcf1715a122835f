// The analyses of a study on a oneTBB arena of the chosen size.
#include "results/studies/study_parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace qvr::study {

bool RunAnalyses(int count, int threads, Progress* progress,
                 const std::function<void(Workspace&, int)>& analyse) {
    tbb::task_arena arena(threads > 0 ? threads : tbb::task_arena::automatic);
    tbb::enumerable_thread_specific<Workspace> workspaces;
    std::atomic<bool> skipped{false};
    arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int>(0, count), [&](const tbb::blocked_range<int>& range) {
            Workspace& workspace = workspaces.local();
            for (int k = range.begin(); k != range.end(); ++k) {
                if (progress != nullptr && progress->cancel.load(std::memory_order_relaxed)) {
                    skipped = true;
                    return;
                }
                analyse(workspace, k);
                if (progress != nullptr) progress->done.fetch_add(1, std::memory_order_relaxed);
            }
        });
    });
    return !skipped;
}

}  // namespace qvr::study
