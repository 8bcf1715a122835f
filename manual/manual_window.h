// TFormManual: the manual window, eleven screen pages of text with their
// figures beside them, and the printed manual.
#pragma once

#include "manual/manual_fonts.h"
#include "manual/manual_text.h"
#include "model/problem.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/printer.h"

namespace qvr::manual {

// A box on the window, in client pixels.
struct Frame {
    int x, y, w, h;
};

class TFormManual : public ui::Form {
public:
    // owner: the main window (the manual is a tool window of it); state holds
    // ManualShown; the print job runs on printer after the print dialog.
    TFormManual(ui::Form* owner, AppState& state, ui::Dialogs& dialogs, ui::Printer& printer);

    [[nodiscard]] int CurrentPage() const { return CurrentPage_; }
    [[nodiscard]] int FigureSet() const { return FigureSet_; }
    [[nodiscard]] const ManualText& Text() const { return text_; }
    [[nodiscard]] const ManualFonts& Fonts() const { return fonts_; }
    [[nodiscard]] Frame TextFrame() const { return TextFrame_; }
    [[nodiscard]] Frame FigureFrame() const { return FigureFrame_; }

    // The controls, for the main window's tests and for driving the window.
    ui::Panel* PanelManual = nullptr;
    ui::SpeedButton* SpeedButtonPrint = nullptr;
    ui::Label* LabelPage = nullptr;
    ui::ComboBox* ComboBoxPage = nullptr;
    ui::SpeedButton* SpeedButtonHelp = nullptr;

    // Event handlers.
    void ComboBoxPageChange();
    void SpeedButtonPrintClick();
    void SpeedButtonHelpClick();

    // Drawing routines: the page text in its box and one figure in its box.
    void DrawScreenPage(ui::Canvas& canvas, int page, Frame box) const;
    void DrawScreenFigure(ui::Canvas& canvas, int figure, Frame box, bool firstOfSet) const;

protected:
    void FormCreate() override;
    void FormClose() override;
    void FormDraw(ui::Canvas& canvas) override;

private:
    void FormPaint();

    AppState& state_;
    ui::Dialogs& dialogs_;
    ui::Printer& printer_;
    ManualText text_;
    ManualFonts fonts_;

    int CurrentPage_ = 1;
    int PageCount_ = 11;
    int FigureSet_ = 1;
    Frame TextFrame_{10, 40, 520, 520};
    Frame FigureFrame_{542, 100, 218, 166};
};

}  // namespace qvr::manual
