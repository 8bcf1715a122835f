// Analyses of copies of a problem on a oneTBB arena of the chosen size (or, for ThreadSanitizer, on
// plain threads).
#include "results/parallel_analysis.h"

#ifdef QVR_STUDIES_ON_STD_THREADS
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#else
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#endif

namespace qvr::study {

Workspace::Workspace() : copy_(std::make_unique<ProblemData>()), engine_(std::make_unique<EngineState>()) {}

Workspace::~Workspace() = default;

#ifdef QVR_STUDIES_ON_STD_THREADS
// Debian's oneTBB is not built with ThreadSanitizer, which then cannot see
// the order its scheduler puts between the tasks. Under ThreadSanitizer the
// analyses run on plain threads instead, with the same contract: each
// thread a workspace of its own made once and kept from round to round,
// each k analysed once, cancel and progress through the same atomics; only
// the scheduler differs.
struct TaskArena::Arena {
    explicit Arena(int threads)
        : threads(std::max(1, threads > 0
                                  ? threads
                                  : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))) {}
    int threads;
    std::vector<std::unique_ptr<Workspace>> workspaces;
};

TaskArena::TaskArena(int threads) : arena_(std::make_unique<Arena>(threads)) {}

TaskArena::~TaskArena() = default;

int TaskArena::Threads() const {
    return arena_->threads;
}

bool TaskArena::RunSlotted(int count, Progress* progress,
                           const std::function<void(Workspace&, int, int)>& analyse) {
    const int workers = std::clamp(arena_->threads, 1, std::max(1, count));
    while (static_cast<int>(arena_->workspaces.size()) < workers)
        arena_->workspaces.push_back(std::make_unique<Workspace>());
    std::atomic<int> next{0};
    std::atomic<bool> skipped{false};
    auto work = [&](Workspace& workspace, int slot) {
        for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            if (progress != nullptr && progress->cancel.load(std::memory_order_relaxed)) {
                skipped = true;
                return;
            }
            analyse(workspace, slot, k);
            if (progress != nullptr) progress->done.fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) pool.emplace_back(work, std::ref(*arena_->workspaces[t]), t);
    work(*arena_->workspaces[0], 0);
    for (std::thread& t : pool) t.join();
    return !skipped;
}
#else
struct TaskArena::Arena {
    explicit Arena(int threads) : arena(threads > 0 ? threads : tbb::task_arena::automatic) {}
    tbb::task_arena arena;
    tbb::enumerable_thread_specific<Workspace> workspaces;
};

TaskArena::TaskArena(int threads) : arena_(std::make_unique<Arena>(threads)) {}

TaskArena::~TaskArena() = default;

int TaskArena::Threads() const {
    return arena_->arena.max_concurrency();
}

bool TaskArena::RunSlotted(int count, Progress* progress,
                           const std::function<void(Workspace&, int, int)>& analyse) {
    std::atomic<bool> skipped{false};
    arena_->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int>(0, count, 1), [&](const tbb::blocked_range<int>& range) {
            Workspace& workspace = arena_->workspaces.local();
            // The thread's index within this arena: 0 <= slot < max_concurrency.
            const int slot = tbb::this_task_arena::current_thread_index();
            for (int k = range.begin(); k != range.end(); ++k) {
                if (progress != nullptr && progress->cancel.load(std::memory_order_relaxed)) {
                    skipped = true;
                    return;
                }
                analyse(workspace, slot, k);
                if (progress != nullptr) progress->done.fetch_add(1, std::memory_order_relaxed);
            }
        });
    });
    return !skipped;
}
#endif

bool TaskArena::Run(int count, Progress* progress, const std::function<void(Workspace&, int)>& analyse) {
    return RunSlotted(count, progress, [&](Workspace& workspace, int, int k) { analyse(workspace, k); });
}

bool RunAnalyses(int count, int threads, Progress* progress,
                 const std::function<void(Workspace&, int)>& analyse) {
    return TaskArena(threads).Run(count, progress, analyse);
}

}  // namespace qvr::study
