// Controls: events that run on the user's actions and not on the program's,
// a toolbar button that leaves the grid's editor alone, the menu items.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/string_grid.h"
#include "tests/platform/gui_test_support.h"

#include <QLineEdit>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(0, 0, 500, 300);
        ASSERT_TRUE(test::ShowAndWait(form));
    }
    Form form;
};

TEST_F(Controls, AComboBoxReportsPickedAndTypedChangesOnly) {
    auto* combo = new ComboBox(&form);
    int changes = 0;
    combo->OnChange = [&changes] { ++changes; };
    combo->SetText("1");
    for (const char* item : {" 1", " 2", " 3"}) combo->AddItem(item);
    EXPECT_EQ(combo->Text(), "1");  // adding items leaves the field as it was
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), " 2");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);  // the user picks the next item
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo->ItemIndex(), 2);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "12");
    EXPECT_EQ(changes, 3);  // one per character typed
    EXPECT_EQ(combo->Text(), "12");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->ItemCount(), 3);  // what is typed never becomes an item
}

TEST_F(Controls, ACheckBoxReportsTheUsersClickNotTheProgramsSetting) {
    auto* box = new CheckBox(&form);
    box->SetCaption("Print Colors");
    box->show();
    int clicks = 0;
    box->OnClick = [&clicks] { ++clicks; };
    box->SetChecked(true);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(box->Checked());
}

TEST_F(Controls, ASpeedButtonClicksWithoutTakingTheFocusButTakesInTheGridsPendingEntry) {
    auto* grid = new StringGrid(&form);
    grid->SetBounds(0, 30, 300, 100);
    grid->SetEditing(true);
    int selects = 0;
    grid->OnSelectCell = [&selects](int, int, bool&) { ++selects; };
    grid->show();
    auto* button = new SpeedButton(&form);
    button->SetGlyph(Glyph::Compute);
    button->SetHint("Compute");
    button->show();
    int clicks = 0;
    button->OnClick = [&clicks] { ++clicks; };
    grid->SetFocus();
    test::TypeText(*grid, "7");

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->toolTip(), "Compute");
    EXPECT_EQ(button->Width(), 25);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    EXPECT_EQ(grid->InplaceEditor()->text(), "7");
    EXPECT_EQ(selects, 1) << "the command must see what the screen shows";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(selects, 1) << "an entry taken in is no longer pending";
    EXPECT_EQ(clicks, 2);

    button->SetEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, MenuItemsActWhenEnabledAndShowTheirState) {
    MainMenu& menu = form.Menu();
    MenuItem* file = menu.AddMenu("&File");
    MenuItem* open = file->AddItem("&Open");
    file->AddSeparator();
    MenuItem* quit = file->AddItem("&Quit");
    MenuItem* results = menu.AddItem("&Tables");
    int opened = 0;
    int tables = 0;
    open->OnClick = [&opened] { ++opened; };
    results->OnClick = [&tables] { ++tables; };
    results->SetEnabled(false);

    open->Click();
    results->Click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tables, 0);
    results->SetEnabled(true);
    results->Click();
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(menu.Bar()->actions().size(), 2);  // "&File" and "&Tables" on the bar
    quit->SetChecked(true);
    EXPECT_TRUE(quit->Checked());
    EXPECT_EQ(quit->Caption(), "&Quit");
    EXPECT_EQ(file->AddItem("x") != nullptr, true);
    EXPECT_EQ(results->AddItem("x"), nullptr);  // an item on the bar has no drop-down
}

TEST_F(Controls, ALabelSizesItselfToItsCaption) {
    auto* label = new Label(&form);
    label->SetCaption("Loading Step :");
    const int shortWidth = label->Width();
    label->SetCaption("Number of Plastic springs :  0");
    EXPECT_GT(label->Width(), shortWidth);
    label->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    EXPECT_EQ(label->Caption(), "Number of Plastic springs :  0");
}

}  // namespace
}  // namespace qvr::ui
