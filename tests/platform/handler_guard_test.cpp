// Every handler the toolkit's events run is guarded: an exception is reported
// once, the event loop goes on, and a failed cell move is refused.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/handler_guard.h"
#include "platform/menu.h"
#include "platform/string_grid.h"
#include "tests/platform/gui_test_support.h"

#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

class HandlerGuard : public ::testing::Test {
protected:
    void SetUp() override {
        SetHandlerErrorReport([this](std::string_view text) { reports.emplace_back(text); });
    }
    void TearDown() override { SetHandlerErrorReport(nullptr); }
    std::vector<std::string> reports;
};

[[noreturn]] void Fail() {
    throw std::runtime_error("the handler failed");
}

// A window whose activation fails.
class FailingForm : public Form {
public:
    FailingForm() : Form(nullptr) {}
    void FormActivate() override { Fail(); }
};

TEST_F(HandlerGuard, AFailingHandlerOfAnyControlIsReportedAndTheProgramGoesOn) {
    FailingForm form;
    auto* button = new SpeedButton(&form);
    auto* box = new CheckBox(&form);
    auto* combo = new ComboBox(&form);
    MenuItem* item = form.Menu().AddItem("&Item");
    button->OnClick = box->OnClick = combo->OnChange = item->OnClick = [] { Fail(); };
    const std::pair<const char*, std::function<void()>> events[] = {
        {"speed button", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"check box", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }},
        {"combo box", [&] { QTest::keyClicks(combo->lineEdit(), "3"); }},
        {"menu item", [&] { item->Click(); }},
        {"window activation",
         [&] {
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(&form, &activate);
         }},
    };
    for (const auto& [what, event] : events) {
        SCOPED_TRACE(what);
        reports.clear();
        event();
        EXPECT_EQ(reports, std::vector<std::string>{"the handler failed"});
    }
}

TEST_F(HandlerGuard, AFailingCellHandlerRefusesTheMoveAndAFailingKeyIsSwallowed) {
    Form form(nullptr);
    auto* grid = new StringGrid(&form);
    grid->SetEditing(true);
    grid->SetBounds(0, 0, 300, 120);
    ASSERT_TRUE(test::ShowAndWait(form));
    grid->OnSelectCell = [](int, int, bool&) { Fail(); };
    EXPECT_FALSE(grid->SetCurrentCell(2, 2));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(reports.size(), 1u);
    grid->OnSelectCell = nullptr;
    grid->OnKeyPress = [](char32_t&) { Fail(); };
    grid->ShowEditor();
    test::TypeText(*grid, "x");
    EXPECT_EQ(grid->Cell(1, 1), "") << "the key whose handler failed is not typed";
    EXPECT_EQ(reports.size(), 2u);
}

TEST(HandlerGuardReport, AFailureWhileOneIsReportedGoesToStandardErrorInstead) {
    int shown = 0;
    SetHandlerErrorReport([&](std::string_view) {
        ++shown;
        EXPECT_FALSE(RunHandler([] { Fail(); }));  // as from an event the message box runs
    });
    EXPECT_FALSE(RunHandler([] { throw 42; }));
    EXPECT_TRUE(RunHandler([] {}));
    SetHandlerErrorReport(nullptr);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace qvr::ui
