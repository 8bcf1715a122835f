// The edit history: undo and redo of edits made through the editors' rules
// give back every value those rules touched, a new edit drops the redo
// entries, the depth is kept, and a problem knows whether it differs from
// the one opened or saved.
#include "model/edit_history.h"

#include "model/edits.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qvr {
namespace {

// Edits whose rules reach beyond the one value entered: more layers (new
// thicknesses, Length), a thickness (every deeper depth), a property in step
// 0 (carried into every later step, both sides), a name.
const std::vector<std::function<void(ProblemData&)>>& Edits() {
    static const std::vector<std::function<void(ProblemData&)>> edits = {
        [](ProblemData& p) { ASSERT_TRUE(EditCount(p, GeneralCount::NL, 6).stored); },
        [](ProblemData& p) { ASSERT_TRUE(EditThickness(p, Side::Left, 0, 2, 2.5).stored); },
        [](ProblemData& p) { ASSERT_TRUE(EditLayerProperty(p, Side::Left, 0, 3, property::Wd, 18).stored); },
        [](ProblemData& p) { ASSERT_TRUE(EditSoilName(p, 0, 1, "Clay").stored); },
    };
    return edits;
}

TEST(EditHistory, UndoAndRedoGiveBackEveryStateOfASeriesOfEditsExactly) {
    const std::unique_ptr<ProblemData> problem = StartupProblem();
    EditHistory history;
    history.Reset(*problem);
    std::vector<std::unique_ptr<ProblemData>> states;
    states.push_back(std::make_unique<ProblemData>(*problem));
    for (const auto& edit : Edits()) {
        edit(*problem);
        EXPECT_TRUE(history.Record(*problem)) << "edit " << states.size();
        EXPECT_FALSE(history.Record(*problem)) << "the same state twice is one edit";
        states.push_back(std::make_unique<ProblemData>(*problem));
    }
    ASSERT_NE(*states[1], *states[0]);
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(history.Undo(*problem));
        EXPECT_EQ(*problem, *states[k - 1]) << "undo back to state " << k - 1;
    }
    EXPECT_FALSE(history.Undo(*problem));
    EXPECT_EQ(*problem, *states[0]);
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(history.Redo(*problem));
        EXPECT_EQ(*problem, *states[k]) << "redo to state " << k;
    }
    EXPECT_FALSE(history.Redo(*problem));

    // An edit after an undo starts a new branch: the undone edit is gone.
    ASSERT_TRUE(history.Undo(*problem));
    ASSERT_TRUE(EditSoilName(*problem, 0, 2, "Sand").stored);
    EXPECT_TRUE(history.Record(*problem));
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(*problem));
    EXPECT_EQ(*problem, *states[states.size() - 2]);
}

TEST(EditHistory, KeepsItsDepthDroppingTheOldestEdits) {
    const std::unique_ptr<ProblemData> problem = StartupProblem();
    EditHistory history(2);
    history.Reset(*problem);
    for (const auto& edit : Edits()) {
        edit(*problem);
        (void)history.Record(*problem);
    }
    int undone = 0;
    while (history.Undo(*problem)) ++undone;
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(problem->SoilName[1].view(), "Soil 1") << "two edits back: the name and Wd undone";
    EXPECT_EQ(problem->General.NL, 6) << "the older edits stay";
}

TEST(EditHistory, AProblemIsModifiedUntilSavedOrUndoneBackToItsSavedState) {
    const std::unique_ptr<ProblemData> problem = StartupProblem();
    EditHistory history;
    history.Reset(*problem);
    EXPECT_FALSE(history.Modified(*problem));
    Edits()[0](*problem);
    (void)history.Record(*problem);
    EXPECT_TRUE(history.Modified(*problem));
    history.MarkSaved(*problem);
    EXPECT_FALSE(history.Modified(*problem));
    ASSERT_TRUE(history.Undo(*problem));
    EXPECT_TRUE(history.Modified(*problem)) << "the undo is a change against the saved file";
    ASSERT_TRUE(history.Redo(*problem));
    EXPECT_FALSE(history.Modified(*problem));

    // A change the computation makes is no edit: nothing to undo, still saved.
    problem->Anchors[1][1].Fa = 75;
    history.Absorb(*problem);
    EXPECT_FALSE(history.Modified(*problem));
    EXPECT_FALSE(history.Record(*problem));
    history.Reset(*problem);
    EXPECT_FALSE(history.CanUndo());

    // A value recomputed to more digits than the datafile keeps is no edit;
    // a layer name, which the file does not keep, is an edit but nothing to save.
    problem->Profiles[1].i += 1e-12;
    EXPECT_FALSE(history.Record(*problem));
    EXPECT_FALSE(history.Modified(*problem));
    ASSERT_TRUE(EditSoilName(*problem, 0, 1, "Peat").stored);
    EXPECT_TRUE(history.Record(*problem));
    EXPECT_FALSE(history.Modified(*problem));
}

}  // namespace
}  // namespace qvr
