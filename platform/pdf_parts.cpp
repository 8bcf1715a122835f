// PdfPartWriter: runs of pages drawn into PDF parts on worker threads;
// JoinPdfParts: the parts made one document with qpdf.
#include "platform/pdf_parts.h"

#include "platform/painter_canvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <sched.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace qvr::ui {

PdfPartWriter::PdfPartWriter(PdfPartSettings settings, int threads)
    : settings_(std::move(settings)), maxThreads_(static_cast<std::size_t>(std::max(1, threads))) {}

PdfPartWriter::~PdfPartWriter() {
    Stop();
}

void PdfPartWriter::Stop() {
    if (threads_.empty()) return;
    waiting_.release(static_cast<std::ptrdiff_t>(threads_.size()));
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

int PdfPartWriter::DefaultThreads() {
    // Every core this process may run on (fewer than the machine's under
    // taskset or a container's CPU set): the job's own thread mostly waits
    // once its pages are laid out. Not so many parts at once that their
    // memory matters.
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    return static_cast<int>(std::clamp(cores, 1U, 16U));
}

void PdfPartWriter::Add(std::vector<PageCalls> pages) {
    if (pages.empty()) return;
    // A thread for every run up to the most there may be, so a short job
    // starts no more threads than it has runs.
    if (threads_.size() < maxThreads_) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            maxThreads_ = threads_.size();  // no more threads to be had
        }
    }
    if (threads_.empty()) {
        // Not one thread: the run is drawn here.
        QByteArray part = Draw(pages);
        failed_ = failed_ || part.isEmpty();
        parts_.push_back(std::move(part));
        ++added_;
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(Run{added_++, std::move(pages)});
        parts_.resize(added_);
    }
    waiting_.release();
}

std::vector<QByteArray> PdfPartWriter::Finish() {
    Stop();  // every run still waiting is drawn first
    if (failed_) return {};
    return std::move(parts_);
}

void PdfPartWriter::Work() {
    for (;;) {
        Run run;
        waiting_.acquire();
        {
            const std::lock_guard lock(mutex_);
            if (queue_.empty()) return;  // a count to stop: nothing left to draw
            run = std::move(queue_.front());
            queue_.pop_front();
            if (failed_) continue;  // the document is lost anyway
        }
        QByteArray part = Draw(run.pages);
        run.pages.clear();  // the calls are the larger half of a part's memory
        const std::lock_guard lock(mutex_);
        if (part.isEmpty())
            failed_ = true;
        else
            parts_[run.index] = std::move(part);
    }
}

QByteArray PdfPartWriter::Draw(const std::vector<PageCalls>& pages) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    bool drawn = true;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(settings_.layout);
        writer.setResolution(settings_.resolution);
        writer.setTitle(settings_.title);
        writer.setCreator(settings_.creator);
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        // As the printer draws a job: what is held back goes on its page
        // before the next page begins.
        QPainterCanvas canvas(&writer, settings_.resolution);
        canvas.Begin(&painter);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0) {
                canvas.Flush();
                drawn = writer.newPage() && drawn;
                canvas.StartPage();
            }
            for (const CanvasCall& call : pages[page]) Replay(call, canvas);
        }
        canvas.End();
        drawn = painter.end() && drawn;
    }
    buffer.close();
    return drawn ? bytes : QByteArray();
}

JoinedPdf JoinPdfParts(std::span<const QByteArray> parts) {
    if (parts.empty()) return {{}, "there are no pages"};
    if (parts.size() == 1) return {parts.front(), {}};
    try {
        // A part is read where it lies in memory, until the joined document is written.
        std::vector<std::unique_ptr<QPDF>> documents;
        documents.reserve(parts.size());
        for (std::size_t k = 0; k < parts.size(); ++k) {
            auto document = std::make_unique<QPDF>();
            document->setSuppressWarnings(true);
            document->setAttemptRecovery(false);  // a damaged part is an error, not a guess
            const std::string name = "part " + std::to_string(k + 1);
            document->processMemoryFile(name.c_str(), parts[k].constData(),
                                        static_cast<std::size_t>(parts[k].size()));
            documents.push_back(std::move(document));
        }
        QPDFPageDocumentHelper joined(*documents.front());
        for (std::size_t k = 1; k < documents.size(); ++k)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*documents[k]).getAllPages())
                joined.addPage(page, false);
        QPDFWriter writer(*documents.front());
        writer.setOutputMemory();
        // The page content stays as each part's engine compressed it; a
        // classic cross-reference table, which the file check reads.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return {QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                           static_cast<qsizetype>(out->getSize())),
                {}};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

}  // namespace qvr::ui
