// The look of the program's windows: message boxes as wide as their longest
// line, disabled menu items in grey, bold captions in a family without a bold
// face, fixed-size windows without minimise and maximise buttons, and windows
// kept on the screen.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "tests/platform/gui_test_support.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

TEST(Look, AMessageBoxIsAsWideAsItsLongestLineAndWrapsNone) {
    const std::string longest(96, '-');
    const std::string text = "QVR2000\n\nA short line,\n" + longest + "\nand the end.\n";
    for (MessageKind kind : {MessageKind::Information, MessageKind::Error}) {
        const std::unique_ptr<QDialog> box =
            QtDialogs::MakeMessageBox(text, kind, MessageButtons::Ok, nullptr);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qvrMessageText"));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->wordWrap());
        EXPECT_EQ(label->text().toStdString(), text);
        box->adjustSize();
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QString::fromStdString(longest)));
    }
}

TEST(Look, DisabledMenuItemsAndControlsAreGreyWhateverTheFontColour) {
    Form form(nullptr);
    form.SetFont(Font{"MS Sans Serif", 11, false, false, clBlack});
    MenuItem* item = form.Menu().AddItem("&Tables");
    item->SetEnabled(false);
    const QPalette bar = form.Menu().Bar()->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        EXPECT_EQ(bar.color(QPalette::Active, role), QColor(Qt::black));
        EXPECT_NE(bar.color(QPalette::Disabled, role), QColor(Qt::black)) << role;
    }
    auto* box = new CheckBox(&form);
    box->SetFont(Font{"MS Sans Serif", 11, false, false, clBlack});
    EXPECT_NE(box->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::black));
}

// Dark pixels of a label's picture on white.
int Ink(Label& label) {
    const QImage image = label.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST(Look, ABoldCaptionIsBoldInAFamilyWithoutABoldFace) {
    Panel panel(nullptr);
    panel.SetColor(clWhite);
    auto* regular = new Label(&panel);
    auto* bold = new Label(&panel);
    regular->SetFont(Font{"MS Sans Serif", 13, false, false, clBlack});
    bold->SetFont(Font{"MS Sans Serif", 13, true, false, clBlack});
    for (Label* label : {regular, bold}) label->SetCaption("Sheet Pile Wall : General Data");
    EXPECT_TRUE(bold->SyntheticBold());
    EXPECT_FALSE(regular->SyntheticBold());
    EXPECT_GT(Ink(*bold), Ink(*regular) * 5 / 4);
    EXPECT_EQ(bold->width(), regular->width() + 1);
}

TEST(Look, AFixedSizeWindowHasNoMinimiseOrMaximiseButton) {
    Form owner(nullptr);
    Form owned(&owner);
    Form alone(nullptr);
    for (Form* form : {&owned, &alone}) {
        form->SetBounds(10, 10, 300, 200);
        form->SetBorderStyle(Form::BorderStyle::Single);
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(form->size(), QSize(300, 200));
    }
}

TEST(Look, AWindowPlacedPartlyOffTheScreenIsMovedOntoIt) {
    ScopedFakeScreen screen(1024, 768);
    Form owner(nullptr);
    Form form(&owner);
    form.SetBounds(900, 268, 400, 510);  // as the cross sections window on a 768-pixel screen
    ASSERT_TRUE(test::ShowAndWait(form));
    EXPECT_LE(form.y() + form.frameGeometry().height(), 768);
    EXPECT_LE(form.x() + form.width(), 1024);
    EXPECT_GE(form.y(), 0);
    Form small(&owner);
    small.SetBounds(100, 120, 200, 100);  // fits: stays
    ASSERT_TRUE(test::ShowAndWait(small));
    EXPECT_EQ(small.pos(), QPoint(100, 120));
}

}  // namespace
}  // namespace qvr::ui
