// The history of a problem's edits, for undo and redo, and whether the
// problem differs from the one last opened or saved.
#pragma once

#include "model/problem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qvr {

// A stack of the problem's states, one per edit: each entry is the whole
// problem as it stood before (undo) or after (redo) one edit, so an undo
// restores every value an edit's rules touched (the later steps an entry was
// carried into, the depths a thickness moved, Length brought back to the
// last layer) exactly, and through nothing but the problem itself. A
// problem is a fixed table of some 80 kB: the stack keeps at most `depth`
// edits, the oldest dropped first.
//
// What counts is what the user entered: what Save would write, and the
// layer names (shown, not kept in the datafile). A change of neither (a
// refresh that recomputes a profile's radius of inertia from its EI to more
// digits than the file keeps) is no edit; an unsaved change is one that the
// datafile would hold.
class EditHistory {
public:
    explicit EditHistory(std::size_t depth = 100);

    // A problem opened, made new or read back: no history, and no changes.
    void Reset(const ProblemData& problem);
    // After any handler: an edit when problem differs from the state last
    // recorded in what the user entered (the state is taken over either
    // way). The redo entries are dropped. True when it was an edit.
    bool Record(const ProblemData& problem);
    // A change that is no edit of the user's (the computation keeps its
    // anchor forces as magnitudes): taken as the present state; a problem
    // without changes stays without.
    void Absorb(const ProblemData& problem);

    [[nodiscard]] bool CanUndo() const { return !undo_.empty(); }
    [[nodiscard]] bool CanRedo() const { return !redo_.empty(); }
    // Sets problem to the state before the last edit (after the last undone
    // one); false, and problem untouched, when there is none. Record the
    // problem first: the state undone is the one recorded last.
    bool Undo(ProblemData& problem);
    bool Redo(ProblemData& problem);

    // The problem was saved as it is.
    void MarkSaved(const ProblemData& problem);
    // problem's datafile differs from the one last opened, made new or saved.
    [[nodiscard]] bool Modified(const ProblemData& problem) const;

private:
    std::size_t depth_;
    std::unique_ptr<ProblemData> current_;  // the state last recorded
    std::string currentText_;               // what the user entered of it
    std::string savedText_;                 // the datafile of the problem as last opened or saved
    std::vector<std::unique_ptr<ProblemData>> undo_;
    std::vector<std::unique_ptr<ProblemData>> redo_;
};

}  // namespace qvr
