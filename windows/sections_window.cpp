// The cross sections window: layers in colour (an excavated layer white), the
// phreatic levels, the given lateral and axial forces, the anchors and the
// wall of one loading step, with a depth scale in metres on both sides.
#include "windows/sections_window.h"

#include "model/numbers.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "print/section_drawing.h"
#include "windows/program_state.h"
#include "windows/step_selector.h"

#include <algorithm>
#include <cmath>

namespace qvr::win {

TFormSections::TFormSections(ui::Form* owner, ui::Services services, ProgramState& program)
    : ChildForm(owner), services_(services), program_(program) {
    SetCaption("Cross Sections");
    const StepPanel panel = MakeStepPanel(this, "Loading Step : ", "Help on Sections");
    PanelSection = panel.panel, LabelStep = panel.label, ComboBoxStep = panel.combo,
    SpeedButtonHelp = panel.help;
    ComboBoxStep->OnChange = [this] { ComboBoxStepChange(); };
    SpeedButtonHelp->OnClick = [this] { SpeedButtonHelpClick(); };
}

void TFormSections::FormCreate() {
    SetClientWidth(400);
    SetClientHeight(510);
    SpeedButtonHelp->SetBounds(ClientWidth() - 35, 2, 25, 25);
    SetLeft(ui::Screen::Width() - Width() - 50);
    SetTop(static_cast<int>(0.35 * ui::Screen::Height()));
    SetColor(ui::clWhite);
    FillStepSelector(*ComboBoxStep, {0, MaxStep});
    FormPaint();
}

void TFormSections::FormPaint() {
    const StepRange steps = InputSteps(program_.problem);
    FillStepSelector(*ComboBoxStep, steps);
    ShowCurrentStep(program_.app, *ComboBoxStep, steps);
    Repaint();
}

void TFormSections::FormShow() {
    FormPaint();
}

void TFormSections::FormActivate() {
    FormPaint();
}

void TFormSections::ComboBoxStepChange() {
    TakeSelectedStep(program_.app, *ComboBoxStep, InputSteps(program_.problem));
    RedrawOtherStepWindows(program_.app, StepSource::Sections);
    // The own refresh last; it also brings the items up to date with NT.
    FormPaint();
}

void TFormSections::FormClose() {
    program_.app.SectionsShown = false;
}

void TFormSections::SpeedButtonHelpClick() {
    services_.dialogs.MessageBox(SectionsHelpText);
}

// The step as it stands when the window paints: another window may have
// changed CurrentStep since the last refresh, and the selector and the
// picture must agree with it.
int TFormSections::ShownStep() const {
    return ClampStep(program_.app.CurrentStep, InputSteps(program_.problem));
}

void TFormSections::DrawSections(ui::Canvas& canvas) const {
    const int W = ClientWidth();
    const int H = ClientHeight();
    print::SectionFrame frame;
    frame.wall = W / 2;
    frame.left = W / 10;
    frame.right = 2 * frame.wall - W / 10;
    frame.top = H / 10 + PanelSection->Height();
    frame.bottom = H - H / 10;
    const double length = program_.problem.General.Length;
    frame.scale = length > 0 ? (frame.bottom - frame.top) / length : 0.0;
    frame.longestArrow = H / 15;

    canvas.brush = ui::Brush{ui::clWhite};
    canvas.pen = ui::Pen{ui::clWhite};
    canvas.Rectangle(0, 0, frame.right + 40, H);

    // The window's style is the default one, with marks of a twentieth of the width.
    print::SectionStyle style;
    const int mark = W / 20;
    style.waterOutward = style.waterInward = mark;
    style.rodInset = 2 * mark;
    print::DrawCrossSection(canvas, frame, program_.problem, ShownStep(), style);
}

}  // namespace qvr::win
