// A soak of random user events over every window of the program, on a real X
// server under a window manager with the real dialogs: clicks anywhere in the
// program's windows, keys (digits, signs, Enter, Tab, arrows, the command
// keys, undo and redo) to whatever has the focus. A watchdog answers every
// modal dialog with one of its buttons (the unsaved-changes question
// included) and fails the run when one stays up. Run by scripts/soak.sh
// (QVR_SOAK_EVENTS events; best in the sanitizer build); skipped elsewhere.
#include "tests/platform/gui_test_support.h"
#include "tests/windows/desktop_program.h"
#include "tests/windows/test_program.h"
#include "windows/main_window.h"
#include "windows/window_set.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace qvr::win {
namespace {

TEST(DesktopSoak, RandomEventsOverEveryWindowLeaveNoModalStuckAndNoFault) {
    const int events = qEnvironmentVariableIntValue("QVR_SOAK_EVENTS");
    if (events <= 0 || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server with a window manager and QVR_SOAK_EVENTS=N";
    const unsigned seed = static_cast<unsigned>(qEnvironmentVariableIntValue("QVR_SOAK_SEED"));
    std::mt19937 random(seed);
    const test::DesktopProgram program;
    TFormQVR* main = program.main;
    int quits = 0;
    main->QuitProgram = [&quits] { ++quits; };
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 5000));

    // The watchdog: a modal dialog up for a moment is answered with a random
    // button of its own; one that is still up two seconds later is stuck.
    int answered = 0;
    int questions = 0;  // of unsaved changes
    int stuck = 0;
    QPointer<QWidget> seen;
    QElapsedTimer up;
    QTimer watchdog;
    watchdog.setInterval(40);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            seen = nullptr;
            return;
        }
        if (seen != modal) {
            seen = modal;
            up.start();
            return;
        }
        if (up.elapsed() < 120) return;
        if (up.elapsed() > 2000) ++stuck;
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && !b->text().isEmpty()) buttons.push_back(b);
        auto* dialog = qobject_cast<QDialog*>(modal);
        ++answered;
        up.start();
        // A message box of the program gets one of its buttons; any other
        // dialog (file, print) is cancelled. Both later, from the event loop:
        // the button may open the next dialog, which the watchdog must see.
        const auto* text = modal->findChild<QLabel*>(QStringLiteral("qvrMessageText"));
        const bool message = text != nullptr;
        if (message && text->text().contains(QStringLiteral("not saved"))) ++questions;
        if (message && !buttons.empty()) {
            QAbstractButton* chosen = buttons[random() % buttons.size()];
            QMetaObject::invokeMethod(chosen, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (dialog != nullptr) {
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
        }
    });
    watchdog.start();

    const Qt::Key keys[] = {Qt::Key_0,      Qt::Key_1,        Qt::Key_5,      Qt::Key_9,  Qt::Key_Minus,
                            Qt::Key_Period, Qt::Key_Return,   Qt::Key_Tab,    Qt::Key_Up, Qt::Key_Down,
                            Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Escape, Qt::Key_A,  Qt::Key_Home,
                            Qt::Key_End,    Qt::Key_Backspace};
    const std::pair<Qt::Key, Qt::KeyboardModifiers> commands[] = {
        {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier},
        {Qt::Key_O, Qt::ControlModifier}, {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_P, Qt::ControlModifier},
        {Qt::Key_Q, Qt::ControlModifier}, {Qt::Key_F1, Qt::NoModifier},     {Qt::Key_Tab, Qt::ShiftModifier},
        {Qt::Key_R, Qt::AltModifier},     {Qt::Key_V, Qt::AltModifier},     {Qt::Key_L, Qt::AltModifier},
    };
    for (int k = 0; k < events; ++k) {
        if (!main->isVisible()) main->show();  // closed by a Discard: the soak goes on
        std::vector<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized() && qobject_cast<ui::Form*>(w) != nullptr)
                windows.push_back(w);
        const unsigned kind = random() % 10;
        if (kind < 5 && !windows.empty()) {
            QWidget* window = windows[random() % windows.size()];
            const QPoint at(static_cast<int>(random() % std::max(1, window->width())),
                            static_cast<int>(random() % std::max(1, window->height())));
            QWidget* target = window->childAt(at);
            if (target == nullptr) target = window;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
        } else if (kind < 9) {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr && !windows.empty()) focus = windows.front();
            if (focus != nullptr) QTest::keyClick(focus, keys[random() % std::size(keys)]);
        } else {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr) focus = main;
            const auto& [key, modifiers] = commands[random() % std::size(commands)];
            QTest::keyClick(focus, key, modifiers);
        }
        QTest::qWait(static_cast<int>(random() % 15));
    }
    // What is still running (a study, a verification) ends, and nothing is left up.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000));
    watchdog.stop();
    std::printf(
        "QVR_SOAK events %d, dialogs answered %d (unsaved-changes questions %d), quits %d, stuck %d\n",
        events, answered, questions, quits, stuck);
    EXPECT_EQ(stuck, 0);
}

}  // namespace
}  // namespace qvr::win
