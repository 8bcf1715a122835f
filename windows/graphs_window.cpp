// The output graphs window: four diagrams side by side along the depth of the
// wall, hatched blue where a value is positive and red where negative.
#include "windows/graphs_window.h"

#include "model/numbers.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "print/results_diagrams.h"
#include "windows/output_step.h"
#include "windows/program_state.h"
#include "windows/step_selector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace qvr::win {

TFormGraphs::TFormGraphs(ui::Form* owner, ui::Services services, ProgramState& program)
    : ChildForm(owner), services_(services), program_(program) {
    SetCaption("Output Graphs");
    const StepPanel panel = MakeStepPanel(this, "Loading Step :", "Help on Graphics");
    PanelGraphs = panel.panel, LabelStep = panel.label, ComboBoxStep = panel.combo,
    SpeedButtonHelp = panel.help;
    ComboBoxStep->SetText("1");
    ComboBoxStep->OnChange = [this] { ComboBoxStepChange(); };
    SpeedButtonHelp->OnClick = [this] { SpeedButtonHelpClick(); };
}

void TFormGraphs::FormCreate() {
    SetClientWidth(700);
    SetClientHeight(420);
    SetLeft(ui::Screen::Width() - Width() - 20);
    SetTop(130);
    SetColor(ui::clWhite);
    SetMinSize(400, 300);
    SpeedButtonHelp->SetBounds(Width() - 35, 2, 25, 25);
}

GraphArea TFormGraphs::Area() const {
    return GraphArea{ClientWidth(), ClientHeight(), PanelGraphs->Height()};
}

int TFormGraphs::ComputeGraphScales() {
    // Every step's file passes through a store of its own, so the step shown stays as it was read.
    const auto store = std::make_unique<ResultsStore>();
    const GraphMaximaResult r = ReadGraphMaxima(program_.problem, *store, program_.outputFolder);
    scales_ = ScreenGraphScales(r.maxima, r.depth, Area());
    maxima_ = r.maxima;
    depth_ = r.depth;
    return r.failedReads;
}

void TFormGraphs::FormPaint() {
    SpeedButtonHelp->SetLeft(Width() - 35);
    int failed = ComputeGraphScales();
    const ProblemData& p = program_.problem;
    step_ = ShowOutputStep(*ComboBoxStep, p, program_.app);
    // A step whose file cannot be read has no curves: the store still holds
    // another step (or nothing), which must not pass for this one.
    curves_ = ReadStepResults(p, step_, shown_, program_.outputFolder).ok;
    if (!curves_) ++failed;
    elements_ = std::clamp(p.General.NN, 0, MaxElements);
    // One message for the whole refresh, however many of its reads failed.
    if (failed > 0) services_.dialogs.MessageBox(UnableToReadMessage, ui::MessageKind::Error);
    Repaint();
}

void TFormGraphs::FormActivate() {
    // The refresh of the step change sets the scales itself.
    ComboBoxStepChange();
}

void TFormGraphs::FormResize() {
    // The maxima stay; only the scales follow the new client area.
    scales_ = ScreenGraphScales(maxima_, depth_, Area());
    SpeedButtonHelp->SetLeft(Width() - 35);
    Invalidate();
}

void TFormGraphs::ComboBoxStepChange() {
    TakeSelectedStep(program_.app, *ComboBoxStep, OutputSteps(program_.problem));
    RedrawOtherStepWindows(program_.app, StepSource::Graphs);
    FormPaint();
}

void TFormGraphs::FormClose() {
    program_.app.GraphsShown = false;
}

void TFormGraphs::SpeedButtonHelpClick() {
    services_.dialogs.MessageBox(GraphsHelpText);
}

void TFormGraphs::DrawGraphs(ui::Canvas& canvas) const {
    const GraphArea area = Area();
    canvas.pen = ui::Pen{ui::clWhite, 1};
    canvas.brush = ui::Brush{ui::clWhite};
    canvas.Rectangle(0, 0, area.width, area.height);
    canvas.pen = ui::Pen{ui::clBlack, 1};
    const int u = area.width / 8;
    if (!curves_) {
        // Diagrams without curves would pass for a step of zeros.
        canvas.TextOut(u / 2, GraphTop(area), UnreadStepCaption(step_));
        return;
    }
    print::ResultsDiagramsFrame frame;
    for (int d = 0; d < 4; ++d) frame.axis[d] = u * (2 * d + 1);
    frame.top = GraphTop(area);
    frame.bottom = GraphBottom(area);
    frame.scales = scales_;
    // The layer boundaries and the step's excavation and anchors on the depth axis.
    const ProblemData& problem = program_.problem;
    for (int j = 1; j < problem.General.NL; ++j) frame.boundaries.push_back(problem.Geometry.Z[j]);
    frame.levels = print::StepLevelMarks(problem, step_);
    // The screen's style is the default one: thin black lines, the hatching
    // in colour, each label in its place, the outer grid values kept inside
    // the window (the w diagram's left line may lie near its edge).
    print::ResultsDiagramsStyle style;
    style.labelsWithin = area.width;
    print::DrawResultsDiagrams(canvas, frame, shown_, elements_, curves_, true, style);
}

}  // namespace qvr::win
