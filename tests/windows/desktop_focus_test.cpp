// The focus after a refusal on a real desktop: under openbox on an X server,
// with the real message box and keys typed through the X server (xdotool),
// after the main window was minimised and maximised once. Run by
// scripts/desktop_focus.sh; elsewhere (ctest, offscreen) it is skipped.
#include "model/edits.h"
#include "tests/platform/gui_test_support.h"
#include "tests/windows/desktop_program.h"
#include "tests/windows/test_program.h"
#include "windows/main_window.h"
#include "windows/window_set.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace qvr::win {
namespace {

constexpr int WdCol = 3;  // Wd in the Layers window's grid
int RowOf(int layer) {
    return layer + 1;
}

TEST(DesktopFocus, AfterARefusalTheNextKeysGoToTheRefusedCellAfterAMinimiseAndAMaximise) {
    if (qEnvironmentVariableIsEmpty("QVR_DESKTOP_FOCUS") || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server with a window manager and QVR_DESKTOP_FOCUS=1";
    const test::DesktopProgram program;
    TFormQVR* main = program.main;
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, 5000));
    const auto settle = [] { QTest::qWait(400); };
    main->showMinimized();
    settle();
    main->showNormal();
    main->activateWindow();
    settle();
    main->showMaximized();
    settle();
    main->showNormal();
    settle();

    QTest::mouseClick(main->SpeedButtonSoils, Qt::LeftButton);
    ChildForm* soils = TheWindows().Soils;
    ASSERT_TRUE(QTest::qWaitForWindowActive(soils, 5000));
    auto* grid = soils->findChild<ui::StringGrid*>();
    ASSERT_NE(grid, nullptr);
    const double wd = TestProgram().problem.Value(Side::Left, 0, 2, property::Wd);
    settle();
    // Clicked and typed as the user does: through the X server, to whichever
    // window has the focus.
    const QPoint cell = grid->viewport()->mapToGlobal(grid->CellRect(WdCol, RowOf(2)).center());
    const QString script =
        QStringLiteral("xdotool mousemove %1 %2 click 1; sleep 0.4; xdotool key ctrl+a;"
                       " xdotool type -- -5; xdotool key Return; sleep 1.0; xdotool key Return;"
                       " sleep 0.6; xdotool type 18; sleep 0.3")
            .arg(cell.x())
            .arg(cell.y());
    QProcess keys;
    keys.start("sh", {"-c", script});
    ASSERT_TRUE(keys.waitForStarted());
    // The message box runs its own loop inside the handler meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.state() == QProcess::NotRunning; }, 15000));
    QTest::qWait(300);
    const bool renamed = grid->Cell(1, RowOf(1)) != "Soil 1";
    const bool inCell = grid->Col() == WdCol && grid->Row() == RowOf(2) &&
                        grid->InplaceEditor()->text().trimmed() == QStringLiteral("18");
    std::printf("QVR_FOCUS_RESULT %s\n", !renamed && inCell ? "refused-cell" : "elsewhere");
    EXPECT_FALSE(renamed) << "layer 1 is named " << grid->Cell(1, RowOf(1));
    EXPECT_TRUE(inCell) << "cursor " << grid->Col() << "," << grid->Row() << " editor "
                        << grid->InplaceEditor()->text().toStdString();
    EXPECT_EQ(TestProgram().problem.Value(Side::Left, 0, 2, property::Wd), wd);
}

}  // namespace
}  // namespace qvr::win
