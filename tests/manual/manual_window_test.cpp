// The manual window on the toolkit layer: page selection, the screen pages
// and figures on a recording canvas, and the print job on a recording printer.
#include "manual/manual_print.h"
#include "manual/manual_window.h"
#include "manual/page_plan.h"
#include "platform/recording_canvas.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace qvr::manual {
namespace {

class ManualWindow : public ::testing::Test {
protected:
    void SetUp() override { form.reset(ui::Form::Create<TFormManual>(nullptr, state, dialogs, printer)); }
    // What the paint event draws now.
    ui::RecordingCanvas Draw() {
        ui::RecordingCanvas canvas;
        form->DrawOn(canvas);
        return canvas;
    }
    // The user types text into the page box, replacing what is there.
    void TypePage(const QString& text) {
        QLineEdit* edit = form->ComboBoxPage->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    AppState state;
    ui::ScriptedDialogs dialogs;
    ui::RecordingPrinter printer;
    std::unique_ptr<TFormManual> form;
};

TEST_F(ManualWindow, StartsOnPageOneWithElevenPagesInTheList) {
    EXPECT_EQ(form->CurrentPage(), 1);
    EXPECT_EQ(form->Caption(), "Manual");
    EXPECT_EQ(form->ClientWidth(), 770);
    EXPECT_EQ(form->ClientHeight(), 570);
    EXPECT_EQ(form->ComboBoxPage->Text(), "1");
    ASSERT_EQ(form->ComboBoxPage->ItemCount(), 11);
    EXPECT_EQ(form->ComboBoxPage->Item(0), " 1");
    EXPECT_EQ(form->ComboBoxPage->Item(8), " 9");
    EXPECT_EQ(form->ComboBoxPage->Item(10), "11");
    EXPECT_EQ(form->FigureFrame().w, 218);
    EXPECT_EQ(form->SpeedButtonHelp->Left(), form->Width() - 34);
    EXPECT_EQ(form->ComboBoxPage->Left(), form->LabelPage->Left() + form->LabelPage->Width() + 10);
}

TEST_F(ManualWindow, ThePageTextIsClampedAndWrittenBackAsTheListEntry) {
    const struct {
        const char* typed;
        int page;
        const char* reads;
    } cases[] = {
        {"12", 11, "11"}, {"0", 1, " 1"}, {"x", 1, " 1"}, {"99999999999", 11, "11"}, {"4", 4, " 4"},
    };
    for (const auto& c : cases) {
        TypePage(QString::fromLatin1(c.typed));
        EXPECT_EQ(form->CurrentPage(), c.page) << "typed " << c.typed;
        EXPECT_EQ(form->ComboBoxPage->Text(), c.reads) << "typed " << c.typed;
    }
}

TEST_F(ManualWindow, APastedTextIsReadAfterLeadingBlanks) {
    const struct {
        const char* text;
        int page;
    } cases[] = {{"12", 11}, {"  7", 7}, {"+5", 5}, {"-3", 1},
                 {"3rd", 3}, {"", 1},    {" x", 1}, {"99999999999", 11}};
    for (const auto& c : cases) {
        form->ComboBoxPage->SetText(c.text);
        form->ComboBoxPageChange();
        EXPECT_EQ(form->CurrentPage(), c.page) << '"' << c.text << '"';
        EXPECT_EQ(form->ComboBoxPage->ItemIndex(), c.page - 1) << '"' << c.text << '"';
    }
}

TEST_F(ManualWindow, PickingPageFourShowsFigureTwoAboveFigureThree) {
    form->ComboBoxPage->SetItemIndex(3);
    emit form->ComboBoxPage->activated(3);
    EXPECT_EQ(form->CurrentPage(), 4);
    EXPECT_EQ(form->FigureSet(), 2);
    const ui::RecordingCanvas canvas = Draw();
    EXPECT_NE(canvas.FindText("Stress on the right side"), nullptr);
    EXPECT_NE(canvas.FindText("Stress on the left side"), nullptr);
    const ui::CanvasCall* upper = canvas.FindText("Figure 2 : Lateral soil pressure on the right side");
    const ui::CanvasCall* lower = canvas.FindText("Figure 3 : Lateral soil pressure on the left side");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->points[0].y, 100 + 166 + 8);
    EXPECT_EQ(lower->points[0].y, 332 + 166 + 8);
    // Captions are centred under their box, in the figure label font.
    const int width = [&] {
        ui::RecordingCanvas measure;
        measure.font = upper->font;
        return measure.TextWidth(upper->text);
    }();
    EXPECT_EQ(upper->points[0].x, 542 + 218 / 2 - width / 2);
    EXPECT_EQ(upper->font.name, "MS Sans Serif");
}

TEST_F(ManualWindow, SwitchingFromPageFourToPageOneLeavesNoTraceOfFigureThree) {
    TypePage("4");
    ASSERT_NE(Draw().FindText("Figure 3 : Lateral soil pressure on the left side"), nullptr);
    TypePage("1");
    const ui::RecordingCanvas canvas = Draw();
    EXPECT_EQ(canvas.FindText("Figure 3 : Lateral soil pressure on the left side"), nullptr);
    // The figure column is repainted in the window colour down to y + 2.6 h.
    const auto rectangles = canvas.CallsOf(ui::CanvasOp::Rectangle);
    const bool cleared = std::any_of(rectangles.begin(), rectangles.end(), [](const ui::CanvasCall& c) {
        return c.brush.color == ui::clAqua && c.points[0] == ui::Point{542, 100} &&
               c.points[1] == ui::Point{760, 531};
    });
    EXPECT_TRUE(cleared);
    EXPECT_NE(canvas.FindText("Figure 1 : Sheet Pile Wall"), nullptr);
}

TEST_F(ManualWindow, ScreenTextSteps) {
    // Page 3 is a heading and a run of one-line paragraphs: the heading gap is
    // 2e and each paragraph break trunc(1.4 e), with e the measured height of "Y".
    TypePage("3");
    const ui::RecordingCanvas canvas = Draw();
    ui::RecordingCanvas measure;
    measure.font = form->Fonts().FontDialogNormal;
    const int e = measure.TextHeight("Y");
    const ui::CanvasCall* heading = canvas.FindText("Horizontal stress coefficients");
    const ui::CanvasCall* first = canvas.FindText(std::string(form->Text().Line(48)));
    const ui::CanvasCall* second = canvas.FindText(std::string(form->Text().Line(49)));
    ASSERT_TRUE(heading && first && second);
    EXPECT_EQ(heading->points[0], (ui::Point{13, 43}));
    EXPECT_EQ(heading->font.bold, true);
    EXPECT_EQ(first->points[0].y - heading->points[0].y, 2 * e);
    EXPECT_EQ(second->points[0].y - first->points[0].y, static_cast<int>(1.4 * e));
    // The page box is painted yellow first, so it erases the previous page.
    const auto& calls = canvas.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, ui::CanvasOp::Rectangle);
    EXPECT_EQ(calls[0].brush.color, ui::clYellow);
    EXPECT_EQ(calls[0].points[1], (ui::Point{530, 560}));
}

TEST_F(ManualWindow, EveryScreenPageFitsInsideItsTextBox) {
    const Frame box = form->TextFrame();
    for (int page = 1; page <= ScreenPageCount; ++page) {
        TypePage(QString::number(page));
        const ui::RecordingCanvas canvas = Draw();
        int texts = 0;
        for (const ui::CanvasCall& call : canvas.CallsOf(ui::CanvasOp::TextOut)) {
            if (call.points[0].x >= box.x + box.w) continue;  // figure captions and labels
            ui::RecordingCanvas measure;
            measure.font = call.font;
            EXPECT_LE(call.points[0].x + measure.TextWidth(call.text), box.x + box.w)
                << "page " << page << ": " << call.text;
            EXPECT_LE(call.points[0].y + measure.TextHeight(call.text), box.y + box.h)
                << "page " << page << ": " << call.text;
            ++texts;
        }
        EXPECT_GT(texts, 1) << page;
    }
}

TEST_F(ManualWindow, PageOneShowsTitleBylineInItalicsAndTheIntroduction) {
    const ui::RecordingCanvas canvas = Draw();
    const ui::CanvasCall* title = canvas.FindText("QVR2000 - Manual");
    const ui::CanvasCall* byline = canvas.FindText(std::string(form->Text().Heading(BylineHeading)));
    const ui::CanvasCall* intro = canvas.FindText("Introduction");
    ASSERT_TRUE(title && byline && intro);
    EXPECT_TRUE(title->font.bold);
    EXPECT_TRUE(byline->font.italic);
    EXPECT_EQ(byline->points[0].y - title->points[0].y, intro->points[0].y - byline->points[0].y);
}

TEST_F(ManualWindow, FigureEightFillsPositiveMomentsBlueAndNegativeRed) {
    TypePage("10");
    const ui::RecordingCanvas canvas = Draw();
    int blue = 0, red = 0;
    for (const ui::CanvasCall& call : canvas.CallsOf(ui::CanvasOp::LineTo)) {
        if (call.pen.color == ui::clBlue) ++blue;
        if (call.pen.color == ui::clRed) ++red;
    }
    EXPECT_EQ(blue, 62);  // samples 1..62
    EXPECT_EQ(red, 38);   // sample 0 and 63..99
}

TEST_F(ManualWindow, HelpShowsTheThreeTextsJoined) {
    form->SpeedButtonHelp->click();
    EXPECT_EQ(dialogs.LastMessage(),
              "This screen shows a manual of the program, including a description of its operation. "
              "The manual can be printed by touching the PRINT key in this screen. ");
}

TEST_F(ManualWindow, ClosingClearsTheShownFlagAndKeepsThePage) {
    TypePage("7");
    state.ManualShown = true;
    form->Show();
    form->Close();
    EXPECT_FALSE(state.ManualShown);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->CurrentPage(), 7);
}

TEST_F(ManualWindow, ACancelledPrintDialogPrintsNothing) {
    form->SpeedButtonPrint->click();
    EXPECT_EQ(dialogs.PrintSetups(), 1);
    EXPECT_EQ(printer.Jobs(), 0);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ManualWindow, PrintingGivesNinePagesInOneJob) {
    dialogs.QueuePrintSetup(true);
    form->SpeedButtonPrint->click();
    EXPECT_EQ(printer.Jobs(), 1);
    EXPECT_EQ(printer.Pages().size(), 9u);
    EXPECT_TRUE(printer.CallsOutsideJob().empty());
}

TEST_F(ManualWindow, APrinterThatCannotStartIsReported) {
    dialogs.QueuePrintSetup(true);
    printer.FailNextBeginDoc();
    form->SpeedButtonPrint->click();
    EXPECT_EQ(printer.Pages().size(), 0u);
    EXPECT_EQ(dialogs.LastMessage(), "The manual could not be printed.");
}

// The printed manual on an A4 recording printer at 1200 dpi.
class PrintedManual : public ::testing::Test {
protected:
    void SetUp() override {
        text.Fill();
        ASSERT_TRUE(PrintManual(printer, text, fonts));
        ASSERT_EQ(printer.Pages().size(), 9u);
        ui::RecordingCanvas measure(printer.Resolution());
        measure.font = fonts.FontDialogNormal10;
        a = measure.TextHeight("W");
        measure.font = fonts.FontDialogBold;
        titleWidth = measure.TextWidth("QVR2000 - Manual");
        g = MakePrintGeometry(printer.PageWidth(), a);
    }
    const std::vector<ui::CanvasCall>& Page(int n) const { return printer.Pages()[n - 1].calls; }
    static const ui::CanvasCall* Find(const std::vector<ui::CanvasCall>& calls, std::string_view text) {
        for (const ui::CanvasCall& c : calls) {
            if (c.op == ui::CanvasOp::TextOut && c.text == text) return &c;
        }
        return nullptr;
    }

    ManualText text;
    ManualFonts fonts;
    ui::RecordingPrinter printer;
    int a = 0, titleWidth = 0;
    PrintGeometry g{};
};

TEST_F(PrintedManual, PagesAfterTheFirstCarryTheTitleAndTheirLabelAtFourTitleWidths) {
    EXPECT_EQ(Find(Page(1), "page 1"), nullptr);
    const ui::CanvasCall* title1 = Find(Page(1), "QVR2000 - Manual");
    ASSERT_NE(title1, nullptr);
    EXPECT_EQ(title1->points[0], (ui::Point{g.margin, 4 * a}));
    for (int page = 2; page <= 9; ++page) {
        const ui::CanvasCall* title = Find(Page(page), "QVR2000 - Manual");
        const ui::CanvasCall* label = Find(Page(page), "page " + std::to_string(page));
        ASSERT_TRUE(title && label) << page;
        EXPECT_EQ(title->points[0], (ui::Point{g.margin, 4 * a})) << page;
        EXPECT_TRUE(title->font.bold);
        EXPECT_EQ(label->points[0], (ui::Point{g.margin + 4 * titleWidth, 4 * a})) << page;
        EXPECT_EQ(label->font.height, 13);
    }
}

TEST_F(PrintedManual, PageNineStartsWithFigureNineUnderTheHeader) {
    const auto& calls = Page(9);
    const auto box = std::find_if(calls.begin(), calls.end(),
                                  [](const ui::CanvasCall& c) { return c.op == ui::CanvasOp::Rectangle; });
    ASSERT_NE(box, calls.end());
    EXPECT_EQ(box->points[0], (ui::Point{g.q, 7 * a}));
    EXPECT_EQ(box->points[1], (ui::Point{g.q + g.figureWidth, 7 * a + g.figureHeight}));
    const ui::CanvasCall* test3 = Find(calls, "Test 3");
    ASSERT_NE(test3, nullptr);
    EXPECT_EQ(test3->points[0].y, 7 * a + g.figureHeight + 3 * g.figureWidth / 32);
    EXPECT_NE(Find(calls, "Figure 9 : Test 2."), nullptr);
}

TEST_F(PrintedManual, EveryPageFitsOnThePaper) {
    for (int page = 1; page <= 9; ++page) {
        for (const ui::CanvasCall& call : Page(page)) {
            for (const ui::Point& p : call.points) {
                EXPECT_LE(p.x, printer.PageWidth()) << "page " << page;
                EXPECT_LE(p.y, printer.PageHeight()) << "page " << page;
            }
            if (call.op != ui::CanvasOp::TextOut) continue;
            ui::RecordingCanvas measure(printer.Resolution());
            measure.font = call.font;
            EXPECT_LE(call.points[0].x + measure.TextWidth(call.text), printer.PageWidth()) << call.text;
            EXPECT_LE(call.points[0].y + measure.TextHeight(call.text), printer.PageHeight()) << call.text;
        }
    }
}

TEST_F(PrintedManual, HatchingDrawsInTheBlackPenModeAndReturnsToCopy) {
    // Page 5 holds Figure 4, whose element is hatched with pattern 4.
    const auto& calls = Page(5);
    const auto first = std::find_if(calls.begin(), calls.end(),
                                    [](const ui::CanvasCall& c) { return c.pen.mode == ui::PenMode::Black; });
    ASSERT_NE(first, calls.end());
    EXPECT_EQ(first->pen.color, ui::clBlack);
    EXPECT_EQ(first->pen.width, 1);
    EXPECT_EQ(calls.back().pen.mode, ui::PenMode::Copy);
    // No colour on paper.
    for (int page = 1; page <= 9; ++page) {
        for (const ui::CanvasCall& call : Page(page)) {
            EXPECT_EQ(call.pen.color, ui::clBlack) << "page " << page;
        }
    }
}

TEST_F(PrintedManual, FiguresFiveAndSixAreHalfHighAndSharePageSix) {
    int boxes = 0;
    for (const ui::CanvasCall& call : Page(6)) {
        if (call.op != ui::CanvasOp::Rectangle) continue;
        EXPECT_EQ(call.points[1].y - call.points[0].y, g.figureHeight / 2);
        ++boxes;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_NE(Find(Page(6), "Figure 5 : Anchor at the left side."), nullptr);
    EXPECT_NE(Find(Page(6), "Figure 6 : Anchor at the right side."), nullptr);
}

}  // namespace
}  // namespace qvr::manual
