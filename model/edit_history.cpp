// The undo and redo stacks of a problem's states.
#include "model/edit_history.h"

#include "model/datafile.h"

#include <utility>

namespace qvr {

namespace {
// What the user entered: the datafile, and the layer names, which the
// windows show and the datafile does not keep.
std::string Entered(const ProblemData& problem) {
    std::string text = WriteProblemText(problem);
    for (const Text& name : problem.SoilName) {
        text += '\n';
        text += name.view();
    }
    return text;
}
}  // namespace

EditHistory::EditHistory(std::size_t depth)
    : depth_(depth < 1 ? 1 : depth), current_(std::make_unique<ProblemData>()) {}

void EditHistory::Reset(const ProblemData& problem) {
    undo_.clear();
    redo_.clear();
    *current_ = problem;
    currentText_ = Entered(problem);
    savedText_ = WriteProblemText(problem);
}

bool EditHistory::Record(const ProblemData& problem) {
    if (problem == *current_) return false;
    std::string text = Entered(problem);
    if (text == currentText_) {
        *current_ = problem;  // nothing the file holds: no edit
        return false;
    }
    std::unique_ptr<ProblemData> before;
    if (undo_.size() >= depth_) {
        // The oldest state makes room for the newest: no allocation per edit.
        before = std::move(undo_.front());
        undo_.erase(undo_.begin());
        *before = *current_;
    } else {
        before = std::make_unique<ProblemData>(*current_);
    }
    undo_.push_back(std::move(before));
    redo_.clear();
    *current_ = problem;
    currentText_ = std::move(text);
    return true;
}

void EditHistory::Absorb(const ProblemData& problem) {
    if (WriteProblemText(*current_) == savedText_) savedText_ = WriteProblemText(problem);
    *current_ = problem;
    currentText_ = Entered(problem);
}

bool EditHistory::Undo(ProblemData& problem) {
    if (undo_.empty()) return false;
    std::unique_ptr<ProblemData> before = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(std::exchange(current_, std::move(before)));
    problem = *current_;
    currentText_ = Entered(problem);
    return true;
}

bool EditHistory::Redo(ProblemData& problem) {
    if (redo_.empty()) return false;
    std::unique_ptr<ProblemData> after = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(std::exchange(current_, std::move(after)));
    problem = *current_;
    currentText_ = Entered(problem);
    return true;
}

void EditHistory::MarkSaved(const ProblemData& problem) {
    savedText_ = WriteProblemText(problem);
}

bool EditHistory::Modified(const ProblemData& problem) const {
    return WriteProblemText(problem) != savedText_;
}

}  // namespace qvr
