// The string grid: the cell-selection event before every move, by mouse,
// keys and program, with the typed text already in the cell being left; the
// refusal of a move; Tab order; the editor; the layout of rows and columns.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/string_grid.h"
#include "tests/platform/gui_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

using test::ClickCell;
using test::PressKey;
using test::TypeText;

// A 3 x 5 grid with one fixed row and column (the layout of the program's
// input grids), every cell holding its own address, shown and focused.
class Grid : public ::testing::Test {
protected:
    struct Call {
        int col, row;          // the cell moved to
        int fromCol, fromRow;  // the current cell while the handler runs
        std::string leftText;  // the text of the cell being left
    };

    void SetUp() override {
        grid = new StringGrid(&form);
        grid->SetBounds(0, 0, 400, 200);
        grid->SetColCount(3);
        grid->SetRowCount(5);
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        grid->SetDefaultRowHeight(18);
        grid->SetEditing(true);
        grid->SetTabs(true);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) grid->SetCell(col, row, Name(col, row));
        grid->OnSelectCell = [this](int col, int row, bool& canSelect) {
            calls.push_back({col, row, grid->Col(), grid->Row(), grid->Cell(grid->Col(), grid->Row())});
            canSelect = allow;
            if (onSelect) onSelect(col, row);
        };
        form.SetBounds(0, 0, 420, 220);
        ASSERT_TRUE(test::ShowAndWait(form));
        grid->SetFocus();
        test::ProcessEvents();
    }

    static std::string Name(int col, int row) {
        std::string name = "c";
        name += std::to_string(col);
        name += "r";
        name += std::to_string(row);
        return name;
    }
    std::string EditorText() const { return grid->InplaceEditor()->text().toStdString(); }
    // Puts the current cell on (col, row) without recording the move.
    void StartAt(int col, int row) {
        const bool saved = allow;
        allow = true;
        ASSERT_TRUE(grid->SetCurrentCell(col, row));
        allow = saved;
        calls.clear();
    }

    std::vector<Call> calls;
    bool allow = true;
    std::function<void(int, int)> onSelect;
    Form form;  // goes first, with the grid, before what the handlers use
    StringGrid* grid = nullptr;
};

struct MoveCase {
    const char* how;
    std::function<void(StringGrid&)> move;
    int col, row;  // where the move goes from (1, 2)
};

TEST_F(Grid, EveryWayOfMovingAsksFirstWithTheTypedTextInTheCellBeingLeft) {
    grid->OnKeyPress = [this](char32_t& key) {
        if (key != 13) return;
        grid->SetCurrentCell(grid->Col(), grid->Row() + 1);  // Enter moves down, as the windows do
        key = 0;
    };
    const std::vector<MoveCase> cases = {
        {"mouse click", [](StringGrid& g) { ClickCell(g, 2, 3); }, 2, 3},
        {"Tab", [](StringGrid& g) { PressKey(g, Qt::Key_Tab); }, 2, 2},
        {"Shift+Tab wraps to the row above",
         [](StringGrid& g) { PressKey(g, Qt::Key_Backtab, Qt::ShiftModifier); }, 2, 1},
        {"arrow down", [](StringGrid& g) { PressKey(g, Qt::Key_Down); }, 1, 3},
        {"arrow up", [](StringGrid& g) { PressKey(g, Qt::Key_Up); }, 1, 1},
        {"arrow right at the end of the text", [](StringGrid& g) { PressKey(g, Qt::Key_Right); }, 2, 2},
        {"Enter through the key handler", [](StringGrid& g) { PressKey(g, Qt::Key_Return); }, 1, 3},
        {"program", [](StringGrid& g) { g.SetCurrentCell(2, 4); }, 2, 4},
    };
    for (const MoveCase& c : cases) {
        for (const bool accepted : {true, false}) {
            SCOPED_TRACE(std::string(c.how) + (accepted ? ", accepted" : ", refused"));
            StartAt(1, 2);
            allow = accepted;
            TypeText(*grid, "12x");
            c.move(*grid);

            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].col, c.col);
            EXPECT_EQ(calls[0].row, c.row);
            EXPECT_EQ(calls[0].fromCol, 1);
            EXPECT_EQ(calls[0].fromRow, 2);
            EXPECT_EQ(calls[0].leftText, "12x");
            if (accepted) {
                EXPECT_EQ(grid->Col(), c.col);
                EXPECT_EQ(grid->Row(), c.row);
                EXPECT_EQ(EditorText(), Name(c.col, c.row));
            } else {
                EXPECT_EQ(grid->Col(), 1);
                EXPECT_EQ(grid->Row(), 2);
                EXPECT_EQ(EditorText(), "12x");
                EXPECT_EQ(grid->InplaceEditor()->geometry(), grid->CellRect(1, 2));
                EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
            }
            grid->SetCell(1, 2, Name(1, 2));
        }
    }
}

TEST_F(Grid, FixedCellsAndCellsOutsideNeverBecomeCurrentAndAskNothing) {
    StartAt(1, 2);
    ClickCell(*grid, 0, 3);
    ClickCell(*grid, 2, 0);
    EXPECT_FALSE(grid->SetCurrentCell(0, 1));
    EXPECT_FALSE(grid->SetCurrentCell(1, 5));
    EXPECT_FALSE(grid->SetCurrentCell(-1, 2));
    StartAt(1, 1);
    PressKey(*grid, Qt::Key_Up);    // into the fixed row
    PressKey(*grid, Qt::Key_Left);  // into the fixed column
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Grid, AMoveToTheCurrentCellIsNoMove) {
    StartAt(1, 2);
    EXPECT_TRUE(grid->SetCurrentCell(1, 2));
    ClickCell(*grid, 1, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Grid, TabRunsRowByRowAndWrapsAroundTheGrid) {
    struct TabCase {
        int fromCol, fromRow;
        bool forward;
        int col, row;
    };
    const TabCase cases[] = {
        {1, 1, true, 2, 1},  {2, 1, true, 1, 2},  {2, 4, true, 1, 1},
        {2, 1, false, 1, 1}, {1, 2, false, 2, 1}, {1, 1, false, 2, 4},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fromCol << "," << c.fromRow << (c.forward ? " Tab" : " Shift+Tab"));
        StartAt(c.fromCol, c.fromRow);
        if (c.forward)
            PressKey(*grid, Qt::Key_Tab);
        else
            PressKey(*grid, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(grid->Row(), c.row);
    }
}

TEST_F(Grid, LeftAndRightMoveTheCaretInsideTheTextAndLeaveOnlyAtItsEnds) {
    StartAt(2, 2);
    TypeText(*grid, "abc");
    PressKey(*grid, Qt::Key_Left);  // the caret goes from 3 to 2
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->InplaceEditor()->cursorPosition(), 2);
    PressKey(*grid, Qt::Key_Right);  // back to the end: still in the cell
    EXPECT_EQ(grid->Col(), 2);
    PressKey(*grid, Qt::Key_Right);  // at the end: leaves
    EXPECT_TRUE(calls.empty());      // there is no column 3
    grid->InplaceEditor()->setCursorPosition(0);
    PressKey(*grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
    // After a move all of the text is selected, and Left leaves at once.
    PressKey(*grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->InplaceEditor()->hasSelectedText());
    PressKey(*grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(Grid, AHandlerThatRefusesAndWritesTheOldValueBackShowsItInTheEditor) {
    StartAt(1, 3);
    allow = false;
    onSelect = [this](int, int) { grid->SetCell(1, 3, "old"); };
    TypeText(*grid, "-2.5");
    PressKey(*grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Cell(1, 3), "old");
    EXPECT_EQ(EditorText(), "old");
    // The next try leaves with what the editor now holds.
    allow = true;
    onSelect = nullptr;
    PressKey(*grid, Qt::Key_Down);
    EXPECT_EQ(calls.back().leftText, "old");
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(Grid, AHandlerMayRefillAndShrinkTheGridItIsMovingIn) {
    StartAt(1, 3);
    onSelect = [this](int, int) {
        grid->SetRowCount(4);
        for (int row = 1; row < 4; ++row) grid->SetCell(1, row, "refilled");
    };
    EXPECT_FALSE(grid->SetCurrentCell(1, 4));  // row 4 is gone when the handler returns
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(EditorText(), "refilled");
}

TEST_F(Grid, FewerRowsMoveTheCurrentCellUpWithoutAsking) {
    StartAt(2, 4);
    grid->SetRowCount(3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(calls.empty());
    // Texts beyond the rows are kept and come back with the rows.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->Cell(2, 4), Name(2, 4));
}

TEST_F(Grid, TheKeyHandlerSeesEveryCharacterAndMaySwallowOrReplaceIt) {
    std::vector<char32_t> keys;
    grid->OnKeyPress = [&keys](char32_t& key) {
        keys.push_back(key);
        if (key == U'x') key = 0;
        if (key == U'a') key = U'A';
    };
    StartAt(1, 2);
    TypeText(*grid, "axb");
    PressKey(*grid, Qt::Key_Return);
    PressKey(*grid, Qt::Key_Escape);
    EXPECT_EQ(keys, (std::vector<char32_t>{U'a', U'x', U'b', 13, 27}));
    EXPECT_EQ(EditorText(), "Ab");
    EXPECT_EQ(grid->Cell(1, 2), "Ab");
    EXPECT_EQ(grid->Row(), 2);  // Enter itself moves nothing
}

TEST_F(Grid, WithoutEditingThereIsNoEditorButMovesStillAsk) {
    grid->SetEditing(false);
    StartAt(1, 1);
    EXPECT_FALSE(grid->EditorShown());
    EXPECT_TRUE(grid->hasFocus());
    TypeText(*grid, "zz");
    EXPECT_EQ(grid->Cell(1, 1), Name(1, 1));
    allow = false;
    PressKey(*grid, Qt::Key_Down);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(grid->Row(), 1);
    allow = true;
    ClickCell(*grid, 2, 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(Grid, AReadOnlyCellHasNoEditorAndTheNextEditableOneHasIt) {
    grid->SetCellReadOnly(1, 2, true);
    StartAt(1, 2);
    EXPECT_FALSE(grid->EditorShown());
    TypeText(*grid, "zz");
    EXPECT_EQ(grid->Cell(1, 2), Name(1, 2));
    PressKey(*grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(grid->EditorShown());
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
}

TEST_F(Grid, RowsStandOneGridLineFurtherApartThanTheirHeight) {
    // Window heights are computed as rows x 19 for rows of height 18.
    grid->SetColWidth(0, 210);
    grid->SetColWidth(1, 100);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(grid->CellRect(1, row).top(), row * 19) << row;
    EXPECT_EQ(grid->CellRect(1, 0).height(), 18);
    EXPECT_EQ(grid->CellRect(1, 0).left(), 211);
    EXPECT_EQ(grid->CellRect(2, 0).left(), 211 + 101);
    EXPECT_EQ(grid->CellRect(1, 0).width(), 100);
}

TEST_F(Grid, TheEditorFollowsTheCurrentCellWhenItIsRewritten) {
    StartAt(2, 3);
    grid->SetCell(2, 3, "   1.000");
    EXPECT_EQ(EditorText(), "   1.000");
    grid->SetCell(2, 2, "elsewhere");  // not the current cell: the editor keeps its text
    EXPECT_EQ(EditorText(), "   1.000");
}

// Scrolling moves the rows below the fixed ones and the columns right of the
// fixed ones; the headings stay where they are, by keys, scroll bar and wheel.
TEST(GridScrolling, AGridSizedToItsRowsShowsThemAllAtTheirHeightAndNeverScrolls) {
    // The general-data grid: 8 rows of 18 in a grid 153 high, set up in
    // this order (no fixed row, then the heights), so rows are hidden and
    // shown again while the grid is still small.
    Form form(nullptr);
    auto* grid = new StringGrid(&form);
    grid->SetColCount(2);
    grid->SetRowCount(8);
    grid->SetFixedCols(1);
    grid->SetFixedRows(0);
    grid->SetDefaultRowHeight(18);
    grid->SetGridLines(true);
    grid->SetEditing(true);
    grid->SetColWidth(0, 210);
    grid->SetColWidth(1, 315);
    grid->SetBounds(10, 57, 525, 153);
    ASSERT_TRUE(test::ShowAndWait(form));
    for (const int row : {0, 7, 0}) {
        grid->SetCurrentCell(1, row);
        EXPECT_EQ(grid->TopRow(), 0) << row;
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(grid->CellRect(1, r).top(), r * 19) << r;
            EXPECT_EQ(grid->CellRect(1, r).height(), 18) << r;
        }
        EXPECT_LE(grid->CellRect(1, 7).bottom(), grid->viewport()->height());
    }
}

TEST(GridScrolling, FixedRowsAndColumnsStayInPlaceWhenTheRestScrolls) {
    Form form(nullptr);
    auto* grid = new StringGrid(&form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetColCount(12);
    grid->SetRowCount(102);
    grid->SetFixedRows(2);
    grid->SetFixedCols(1);
    grid->SetDefaultRowHeight(18);
    grid->SetDefaultColWidth(60);
    for (int row = 0; row < 102; ++row)
        for (int col = 0; col < 12; ++col)
            grid->SetCell(col, row, std::to_string(col) + "," + std::to_string(row));
    ASSERT_TRUE(test::ShowAndWait(form));
    grid->setFocus();
    const QRect heading0 = grid->CellRect(1, 0), heading1 = grid->CellRect(1, 1),
                label = grid->CellRect(0, 5);
    ASSERT_FALSE(heading0.isEmpty());

    const auto headingsInPlace = [&](int col) {
        EXPECT_EQ(grid->CellRect(col, 0).top(), heading0.top());
        EXPECT_EQ(grid->CellRect(col, 1).top(), heading1.top());
        EXPECT_EQ(grid->CellRect(0, grid->Row()).left(), label.left());
        const QRect current = grid->CellRect(grid->Col(), grid->Row());
        EXPECT_FALSE(current.isEmpty());
        EXPECT_GT(current.top(), heading1.top());
        EXPECT_LE(current.bottom(), grid->viewport()->height());
        EXPECT_LE(current.right(), grid->viewport()->width());
    };
    PressKey(*grid, Qt::Key_PageDown);
    PressKey(*grid, Qt::Key_PageDown);
    EXPECT_GT(grid->TopRow(), 2);
    EXPECT_TRUE(grid->CellRect(1, 2).isEmpty()) << "the first data row scrolled away";
    headingsInPlace(1);
    grid->SetCurrentCell(11, 101);  // the far corner
    EXPECT_GT(grid->LeftCol(), 1);
    EXPECT_EQ(grid->CellRect(0, 101).left(), label.left());
    headingsInPlace(11);
    grid->SetCurrentCell(1, 2);  // back to the start
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(grid->LeftCol(), 1);

    QScrollBar* vertical = nullptr;
    for (QScrollBar* b : grid->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical && b->isVisible()) vertical = b;
    ASSERT_NE(vertical, nullptr);
    vertical->setValue(50);
    EXPECT_EQ(grid->TopRow(), 50);
    EXPECT_EQ(grid->CellRect(1, 0).top(), heading0.top());
    EXPECT_FALSE(grid->CellRect(1, 50).isEmpty());
}

// An entry typed and not yet left is taken in before the user goes
// anywhere else: into another grid, onto a check box, or a command that
// asks for every pending entry. A refused one keeps the user in its cell
// and the click that would have gone elsewhere is dropped.
TEST_F(Grid, APendingEntryIsTakenInBeforeAnythingElseAndARefusalKeepsTheUserInItsCell) {
    auto* other = new StringGrid(&form);
    other->SetBounds(0, 205, 200, 60);
    other->SetColCount(2);
    other->SetRowCount(3);
    other->SetDefaultRowHeight(18);
    other->SetEditing(true);
    int otherMoves = 0;
    other->OnSelectCell = [&otherMoves](int, int, bool&) { ++otherMoves; };
    auto* box = new CheckBox(&form);
    box->SetCaption("Print Colors");
    box->SetBounds(210, 205, 100, 20);
    other->show();
    box->show();
    form.SetBounds(0, 0, 420, 280);
    test::ProcessEvents();

    struct LeaveCase {
        const char* how;
        std::function<bool()> leave;  // false: the action was stopped
    };
    const LeaveCase cases[] = {
        {"a click into another grid",
         [&] {
             const int before = other->Row();
             ClickCell(*other, 1, 2);
             return other->Row() != before;
         }},
        {"a click on a check box",
         [&] {
             const bool before = box->Checked();
             QTest::mouseClick(box, Qt::LeftButton);
             return box->Checked() != before;
         }},
        {"a command", [] { return TakeInPendingEntries(); }},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.how);
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(refused ? "refused" : "taken");
            other->SetCurrentCell(1, 1);
            otherMoves = 0;
            grid->SetFocus();
            StartAt(2, 3);
            grid->ShowEditor();
            TypeText(*grid, "7");
            ASSERT_TRUE(grid->EntryPending());
            allow = !refused;
            EXPECT_EQ(c.leave(), !refused);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].leftText, "7");
            EXPECT_EQ(calls[0].fromCol, 2);
            EXPECT_EQ(calls[0].fromRow, 3);
            EXPECT_EQ(grid->EntryPending(), refused);
            if (refused) {
                EXPECT_EQ(QApplication::focusWidget(), grid->InplaceEditor()) << "back in the refused cell";
                EXPECT_EQ(otherMoves, 0);
            }
            allow = true;
            EXPECT_TRUE(TakeInPendingEntries());
            calls.clear();
            EXPECT_TRUE(TakeInPendingEntries());
            EXPECT_TRUE(calls.empty()) << "nothing typed, nothing to take in";
        }
    }
}

// Tab on the last cell and Shift+Tab on the first leave the grid for the
// window's next and previous control, the entry taken in first.
TEST_F(Grid, TabLeavesTheGridAtItsEndsForTheNextControl) {
    auto* other = new StringGrid(&form);
    other->SetBounds(0, 205, 200, 60);
    other->SetEditing(true);
    other->show();
    test::ProcessEvents();
    StartAt(2, 4);
    grid->SetFocus();
    grid->ShowEditor();
    TypeText(*grid, "9");
    PressKey(*grid, Qt::Key_Tab);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(grid->EntryPending());
    EXPECT_TRUE(other->hasFocus() || other->InplaceEditor()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(grid->hasFocus() || grid->InplaceEditor()->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

}  // namespace
}  // namespace qvr::ui
