// RecordingPrinter: pages as lists of canvas calls.
#include "platform/printer.h"

namespace qvr::ui {

RecordingPrinter::RecordingPrinter(int pageWidth, int pageHeight, int dpi)
    : width_(pageWidth), height_(pageHeight), canvas_(dpi) {}

bool RecordingPrinter::BeginDoc() {
    KeepCalls();
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    if (printing_) return false;
    printing_ = true;
    ++jobs_;
    page_ = 1;
    return true;
}

void RecordingPrinter::NewPage() {
    if (!printing_) return;
    KeepCalls();
    ++page_;
}

bool RecordingPrinter::EndDoc() {
    if (!printing_) return false;
    KeepCalls();
    printing_ = false;
    page_ = 0;
    return true;
}

void RecordingPrinter::KeepCalls() {
    std::vector<CanvasCall> calls = canvas_.TakeCalls();
    if (!printing_) {
        outside_.insert(outside_.end(), calls.begin(), calls.end());
        return;
    }
    pages_.push_back(PrintedPage{jobs_, page_, std::move(calls)});
}

void RecordingPrinter::Clear() {
    canvas_.Clear();
    pages_.clear();
    outside_.clear();
}

}  // namespace qvr::ui
