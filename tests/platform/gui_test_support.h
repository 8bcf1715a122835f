// Helpers for GUI tests: show a window and wait for it, click a grid cell,
// type into a grid's in-place editor and press keys in it, as a user does.
#pragma once

#include "platform/string_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <string_view>

namespace qvr::test {

// Shows the window and waits until the window system has put it on screen.
[[nodiscard]] inline bool ShowAndWait(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

inline void ProcessEvents() {
    QApplication::processEvents();
}

// The widget a grid's keys go to: its editor when shown, the grid otherwise.
[[nodiscard]] inline QWidget* KeyTarget(ui::StringGrid& grid) {
    return grid.EditorShown() ? static_cast<QWidget*>(grid.InplaceEditor()) : &grid;
}

inline void ClickCell(ui::StringGrid& grid, int col, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(col, row).center());
    ProcessEvents();
}

// Types into the editor as keys (replacing the text when all of it is selected,
// as it is after a move); nothing is taken in until the cell is left.
inline void TypeText(ui::StringGrid& grid, std::string_view text) {
    QTest::keyClicks(KeyTarget(grid), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

inline void PressKey(ui::StringGrid& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(grid), key, modifiers);
    ProcessEvents();
}

}  // namespace qvr::test
