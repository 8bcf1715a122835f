// Picking the loading step of a step window: typed into its selector as a
// user does, or set as the selector's text and taken in by the window's
// change handler, as the other windows' redraws leave it.
#pragma once

#include "tests/platform/gui_test_support.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <string_view>

namespace qvr::test {

// Types the step over the selector's text; every key runs the change handler.
template <class Window> void PickStep(Window& window, int step) {
    window.ComboBoxStep->lineEdit()->selectAll();
    QTest::keyClicks(window.ComboBoxStep->lineEdit(), QString::number(step));
    ProcessEvents();
}

// Sets the selector's text and runs the window's change handler once.
template <class Window> void ChooseStep(Window& window, std::string_view text) {
    window.ComboBoxStep->SetText(text);
    window.ComboBoxStepChange();
}

}  // namespace qvr::test
