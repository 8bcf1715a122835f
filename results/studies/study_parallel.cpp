// The analyses of a study on a oneTBB arena of the chosen size.
#include "results/studies/study_parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <filesystem>
#include <random>
#include <string>

namespace qvr::study {

namespace {

namespace fs = std::filesystem;

// The computation still writes the output datafiles of every step into the
// working folder, so the analyses run in a fresh folder under the system's
// temporary folder, removed afterwards; each workspace writes under a name
// of its own.
class ScratchWorkingFolder {
public:
    ScratchWorkingFolder() {
        std::error_code error;
        previous_ = fs::current_path(error);
        if (error) return;
        const fs::path base = fs::temp_directory_path(error);
        if (error) return;
        std::random_device device;
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            const fs::path candidate = base / ("qvr2000-study-" + std::to_string(device()));
            if (fs::create_directory(candidate, error) && !error) path_ = candidate;
        }
        if (!path_.empty()) fs::current_path(path_, error);
    }
    ~ScratchWorkingFolder() {
        if (path_.empty()) return;
        std::error_code error;
        fs::current_path(previous_, error);
        fs::remove_all(path_, error);
    }
    ScratchWorkingFolder(const ScratchWorkingFolder&) = delete;
    ScratchWorkingFolder& operator=(const ScratchWorkingFolder&) = delete;

private:
    fs::path previous_;
    fs::path path_;
};

}  // namespace

bool RunAnalyses(int count, int threads, Progress* progress,
                 const std::function<void(Workspace&, int)>& analyse) {
    const ScratchWorkingFolder folder;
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
