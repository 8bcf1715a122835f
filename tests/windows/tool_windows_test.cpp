// The tool windows of the program as a user meets them: every row of a grid
// stays in reach, a minimised tool window never takes the program with it,
// and after a message the window the user was working in is active again.
#include "tests/platform/gui_test_support.h"
#include "tests/windows/program_windows.h"
#include "windows/anchors_window.h"
#include "windows/axis_window.h"
#include "windows/profiles_window.h"
#include "windows/soils_window.h"
#include "windows/tables_window.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qvr::win {
namespace {

class ToolWindows : public test::ProgramWindowsTest {
protected:
    struct Case {
        std::string name;
        ui::SpeedButton* TFormQVR::*button;
        std::function<ui::StringGrid*(const WindowSet&)> grid;
    };
    static std::vector<Case> InputWindows() {
        return {
            {"Layers", &TFormQVR::SpeedButtonSoils,
             [](const WindowSet& w) { return static_cast<TFormSoils*>(w.Soils)->SoilGrid; }},
            {"Anchors", &TFormQVR::SpeedButtonAnchors,
             [](const WindowSet& w) { return static_cast<TFormAnchors*>(w.Anchors)->AnchorsGrid; }},
            {"Axial Forces", &TFormQVR::SpeedButtonAxial,
             [](const WindowSet& w) { return static_cast<TFormAxis*>(w.Axis)->AxisGrid; }},
            {"Profiles", &TFormQVR::SpeedButtonProfile,
             [](const WindowSet& w) { return static_cast<TFormProfiles*>(w.Profiles)->ProfileGrid; }},
        };
    }
    ui::Form* Window(const Case& c) const { return static_cast<ui::Form*>(c.grid(TheWindows())->window()); }
    void Click(ui::SpeedButton* TFormQVR::*button) {
        QTest::mouseClick(main->*button, Qt::LeftButton);
        test::ProcessEvents();
    }
};

TEST_F(ToolWindows, AClickOnTheLastRowOfAnInputGridScrollsNothingAway) {
    for (const Case& c : InputWindows()) {
        Click(c.button);
        ui::StringGrid& grid = *c.grid(TheWindows());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.window())) << c.name;
        const int first = grid.FixedRows();
        const int last = grid.RowCount() - 1;
        EXPECT_EQ(grid.VisibleRows(), last - first + 1) << c.name;
        test::ClickCell(grid, 1, last);
        EXPECT_EQ(grid.Row(), last) << c.name;
        EXPECT_EQ(grid.TopRow(), first) << c.name << ": the first data row scrolled out of sight";
        EXPECT_FALSE(grid.isRowHidden(first)) << c.name;
        Click(c.button);
    }
}

// A window manager that minimises a tool window alone: the tool window is
// closed instead and the main window stays. Openbox minimises the owner
// first and its tool windows with it, as a taskbar's minimise of the main
// window does while a tool window is active: then the program is minimised.
TEST_F(ToolWindows, AToolWindowMinimisedAloneClosesAndTheProgramMinimisedStaysSo) {
    for (const bool ownerFirst : {false, true}) {
        for (const Case& c : InputWindows()) {
            SCOPED_TRACE(ownerFirst ? "owner first" : "tool window alone");
            Click(c.button);
            ui::Form& tool = *Window(c);
            tool.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&tool)) << c.name;
            if (ownerFirst) main->showMinimized();
            tool.showMinimized();
            test::ProcessEvents();
            if (ownerFirst) {
                EXPECT_TRUE(main->isMinimized()) << c.name << ": the program is minimised";
                main->showNormal();
                tool.showNormal();
                test::ProcessEvents();
                EXPECT_TRUE(tool.isVisible()) << c.name;
                Click(c.button);
                continue;
            }
            EXPECT_FALSE(main->isMinimized()) << c.name;
            EXPECT_TRUE(main->isVisible()) << c.name;
            EXPECT_FALSE(tool.isVisible()) << c.name;
            Click(c.button);
            EXPECT_TRUE(tool.isVisible()) << c.name << ": one click brings it back";
            EXPECT_FALSE(tool.isMinimized()) << c.name;
            Click(c.button);
        }
    }
    // Minimised from the main window, the program goes, its tool windows with it.
    Click(&TFormQVR::SpeedButtonSoils);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main->windowHandle(); }));
    Window(InputWindows()[0])->showMinimized();
    main->showMinimized();
    test::ProcessEvents();
    EXPECT_TRUE(main->isMinimized());
    main->showNormal();
}

}  // namespace
}  // namespace qvr::win
