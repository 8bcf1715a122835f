// Forms: the order of their events, tool windows that only hide when closed,
// the client area below the menu bar, painting at once, the fake screen and
// the alignment of controls.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/handler_window.h"
#include "platform/menu.h"
#include "platform/recording_canvas.h"
#include "platform/screen.h"
#include "platform/string_grid.h"
#include "tests/platform/gui_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

// A window that writes down its events.
class LoggingForm : public Form {
public:
    explicit LoggingForm(std::vector<std::string>& log, Form* owner = nullptr, std::string name = "form")
        : Form(owner), log_(log), name_(std::move(name)), panel_(new Panel(this)) {}

    Panel* panel() const { return panel_; }
    int draws = 0;

protected:
    void FormCreate() override { log_.push_back(name_ + " create, panel " + (panel_ ? "made" : "missing")); }
    void FormActivate() override { log_.push_back(name_ + " activate"); }
    void FormClose() override { log_.push_back(name_ + " close"); }
    void FormDraw(ui::Canvas& canvas) override {
        ++draws;
        canvas.brush.color = clRed;
        canvas.FillRect(0, 0, 10, 10);
        canvas.TextOut(20, 0, "drawn");
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    Panel* panel_;
};

TEST(Form, CreateRunsFormCreateOnTheFinishedWindow) {
    std::vector<std::string> log;
    std::unique_ptr<LoggingForm> form(Form::Create<LoggingForm>(log));
    EXPECT_EQ(log, (std::vector<std::string>{"form create, panel made"}));
}

TEST(Form, AToolWindowStaysOverItsOwnerAndItsCloseBoxOnlyHidesIt) {
    std::vector<std::string> log;
    LoggingForm main(log, nullptr, "main");
    QPointer<LoggingForm> tool = new LoggingForm(log, &main, "tool");
    bool shown = true;
    tool->OnClose = [&shown] { shown = false; };
    ASSERT_TRUE(test::ShowAndWait(main));
    tool->BringToFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool.data()));

    EXPECT_TRUE(tool->IsToolWindow());
    EXPECT_FALSE(main.IsToolWindow());
    EXPECT_TRUE(tool->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(tool->parentWidget(), &main);
    EXPECT_FALSE(tool->testAttribute(Qt::WA_QuitOnClose));

    tool->Close();
    ASSERT_FALSE(tool.isNull());
    EXPECT_FALSE(tool->Visible());
    EXPECT_FALSE(shown);
    EXPECT_EQ(log.back(), "tool close");
    tool->BringToFront();
    EXPECT_TRUE(tool->Visible());
}

TEST(Form, ActivateRunsWhenAnotherFormOfTheProgramBecomesActive) {
    std::vector<std::string> log;
    LoggingForm main(log, nullptr, "main");
    LoggingForm* tool = new LoggingForm(log, &main, "tool");
    // A tool window counts as active with its owner, so wait for the
    // program's active window itself.
    const auto activeIs = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    main.BringToFront();
    ASSERT_TRUE(activeIs(&main));
    tool->BringToFront();
    ASSERT_TRUE(activeIs(tool));
    main.activateWindow();
    ASSERT_TRUE(activeIs(&main));
    EXPECT_EQ(log, (std::vector<std::string>{"main activate", "tool activate", "main activate"}));
}

// A dialog's refusal leaves the user's cell in a tool window; when the
// dialog closes, openbox may hand the focus to the main window, once or
// several times, before or after the tool window's own return. The keys
// typed next must reach the tool window's cell, and no window may count it
// as a new activation (an input window moves its cursor to its first cell
// then, and the next keys would rename its first layer).
TEST(Form, AfterADialogTheHeldWindowGetsTheFocusBackHoweverOftenTheWindowManagerSwingsIt) {
    std::vector<std::string> log;
    LoggingForm main(log, nullptr, "main");
    LoggingForm* tool = new LoggingForm(log, &main, "tool");
    auto* grid = new StringGrid(tool);
    grid->SetBounds(0, 20, 300, 100);
    grid->SetEditing(true);
    const auto activeIs = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
    };
    main.BringToFront();
    ASSERT_TRUE(activeIs(&main));
    tool->BringToFront();
    ASSERT_TRUE(activeIs(tool));
    grid->ShowEditor();
    const std::vector<std::string> before = log;

    for (const int swings : {1, 3}) {
        SCOPED_TRACE(swings);
        detail::HoldActivation(tool);  // the dialog opens
        tool->activateWindow();        // it has closed: the tool window asks for the focus back
        detail::EndActivationHold();
        for (int k = 0; k < swings; ++k) {
            ASSERT_TRUE(activeIs(tool));
            main.activateWindow();  // the window manager's swing
            ASSERT_TRUE(activeIs(&main));
        }
        EXPECT_TRUE(activeIs(tool));
        EXPECT_EQ(QApplication::focusWidget(), grid->InplaceEditor());
        EXPECT_EQ(log, before) << "no window counts the dialog's end as an activation";
    }
}

TEST(Form, TheClientAreaLiesBelowTheMenuBarAndHoldsTheControls) {
    std::vector<std::string> log;
    LoggingForm form(log);
    form.SetBounds(10, 20, 500, 300);
    form.Menu().AddMenu("&File")->AddItem("&Open");
    ASSERT_TRUE(test::ShowAndWait(form));
    const int menuHeight = form.ClientArea()->y();
    EXPECT_GT(menuHeight, 0);
    EXPECT_EQ(form.ClientHeight(), form.Height() - menuHeight);
    EXPECT_EQ(form.ClientWidth(), 500);
    EXPECT_EQ(form.panel()->parentWidget(), form.ClientArea());
    form.SetClientHeight(250);
    EXPECT_EQ(form.ClientHeight(), 250);
    EXPECT_EQ(form.Height(), 250 + menuHeight);
}

TEST(Form, RepaintDrawsAtOnceInClientCoordinates) {
    std::vector<std::string> log;
    LoggingForm form(log);
    form.SetColor(clAqua);
    form.SetBounds(0, 0, 200, 100);
    form.Menu().AddItem("&Options");
    form.panel()->SetVisible(false);
    ASSERT_TRUE(test::ShowAndWait(form));
    const int before = form.draws;
    form.Repaint();
    EXPECT_EQ(form.draws, before + 1);  // no event loop in between
    const QImage image = form.ClientArea()->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 50), QColor(0, 255, 255));  // the form's colour around it
}

TEST(Form, DrawOnRecordsTheDrawingWithTheFormsFont) {
    std::vector<std::string> log;
    LoggingForm form(log);
    form.SetFont(Font{"Arial", 16, true, false, clBlue});
    RecordingCanvas canvas;
    canvas.font = form.FormFont();
    form.DrawOn(canvas);
    const CanvasCall* text = canvas.FindText("drawn");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->points.front(), (Point{20, 0}));
    EXPECT_EQ(text->font.name, "Arial");
}

TEST(Form, AFakeScreenSizeHoldsForItsScope) {
    const int width = Screen::Width();
    {
        ScopedFakeScreen screen(1024, 768);
        EXPECT_EQ(Screen::Width(), 1024);
        EXPECT_EQ(Screen::Height(), 768);
        ScopedFakeScreen smaller(800, 600);
        EXPECT_EQ(Screen::Width(), 800);
    }
    EXPECT_EQ(Screen::Width(), width);
    EXPECT_GT(width, 0);
}

// Qt appends a display name, once set, to every window title ("Anchors —
// QVR2000"); the program is named without one, so each caption stays exact.
TEST(Form, TheProgramsNameAddsNothingToTheCaptions) {
    NameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("QVR2000"));
    // Without a display name of its own, Qt's falls back to the program name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    NameApplication();
    Form form(nullptr);
    form.SetCaption("Anchors");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Anchors"));
}

TEST(Form, ASingleBorderKeepsTheSizeTheProgramSets) {
    std::vector<std::string> log;
    LoggingForm form(log);
    form.SetBorderStyle(Form::BorderStyle::Single);
    form.SetBounds(40, 50, 725, 300);
    form.SetClientHeight(4 * 19 + 30 + 38);
    EXPECT_EQ(form.Width(), 725);
    EXPECT_EQ(form.ClientHeight(), 144);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.Left(), 40);
    EXPECT_EQ(form.Top(), 50);
}

TEST(Form, AlignedControlsStackAndFollowTheWindowsSize) {
    std::vector<std::string> log;
    LoggingForm form(log);
    form.SetBounds(0, 0, 400, 300);
    Panel* top = form.panel();
    top->SetHeight(30);
    top->SetAlign(Align::Top);
    auto* grid = new StringGrid(&form);
    grid->SetAlign(Align::Client);
    auto* bottom = new Panel(&form);
    bottom->SetHeight(20);
    bottom->SetAlign(Align::Bottom);
    ASSERT_TRUE(test::ShowAndWait(form));
    form.SetWidth(500);
    test::ProcessEvents();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 500, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 280, 500, 20));
    EXPECT_EQ(grid->geometry(), QRect(0, 30, 500, 250));
}

}  // namespace
}  // namespace qvr::ui
