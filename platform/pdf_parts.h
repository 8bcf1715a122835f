// A PDF drawn in parts at once: the pages of a job, kept as canvas calls, go
// in runs of consecutive pages to worker threads, each run into a PDF of its
// own in memory, and the parts are joined into one document in page order.
//
// Qt's PDF engine writes one page after another on one thread, and most of a
// long printout's time is that engine's (every glyph placed on its own) and
// the compression of its page content; several engines at once, one per
// part, take that time in parallel. Each part is drawn by the same canvas on
// the same engine as a whole document would be, so every page is the page
// the job drew.
#pragma once

#include "platform/recording_canvas.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <cstddef>
#include <deque>
#include <mutex>
#include <semaphore>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace qvr::ui {

// The calls of one page, as a RecordingCanvas kept them.
using PageCalls = std::vector<CanvasCall>;

// What every part's PDF engine is given, as the printer has it.
struct PdfPartSettings {
    QPageLayout layout;
    int resolution = 1200;
    QString title;
    QString creator;
};

// Draws runs of pages into PDF parts on worker threads, which keep their
// fonts loaded from part to part. The parts come out in the order the runs
// went in.
class PdfPartWriter {
public:
    // threads: how many parts are drawn at once (at least 1); the threads
    // start with the first runs.
    PdfPartWriter(PdfPartSettings settings, int threads);
    ~PdfPartWriter();
    PdfPartWriter(const PdfPartWriter&) = delete;
    PdfPartWriter& operator=(const PdfPartWriter&) = delete;

    // A run of consecutive pages, the part after the last one added; an empty
    // run adds nothing.
    void Add(std::vector<PageCalls> pages);
    // Waits for every part. The parts in order, or none when one could not
    // be drawn (the engine refused its painter or a page).
    [[nodiscard]] std::vector<QByteArray> Finish();

    // The number of threads a printout uses on this machine.
    [[nodiscard]] static int DefaultThreads();

private:
    struct Run {
        std::size_t index;
        std::vector<PageCalls> pages;
    };
    void Work();
    // Draws what is still waiting and ends the threads.
    void Stop();
    [[nodiscard]] QByteArray Draw(const std::vector<PageCalls>& pages) const;

    const PdfPartSettings settings_;
    std::mutex mutex_;  // guards the runs waiting, the parts and the failure
    // One count for every run waiting, and one for every thread to stop.
    std::counting_semaphore<> waiting_{0};
    std::deque<Run> queue_;
    std::vector<QByteArray> parts_;
    std::size_t added_ = 0;
    bool failed_ = false;
    // Only the job's own thread touches these.
    std::size_t maxThreads_;
    std::vector<std::thread> threads_;  // started by Add, one a run
};

// One document of the parts' pages in order, with the first part's
// document information (its title, creator and producer), or the reason
// why not (a part that is no PDF).
struct JoinedPdf {
    QByteArray bytes;
    std::string error;  // empty when joined
};
[[nodiscard]] JoinedPdf JoinPdfParts(std::span<const QByteArray> parts);

}  // namespace qvr::ui
