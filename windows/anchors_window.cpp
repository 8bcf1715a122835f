// The anchors window: Fx, Fa and Dw at the points 0..NL of one step; an
// entry is stored in its step and in every later one up to the last step of
// the table.
#include "windows/anchors_window.h"

#include "model/edits.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "windows/input_grid.h"
#include "windows/program_state.h"
#include "windows/step_selector.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qvr::win {
namespace {

constexpr int PanelHeight = 41;
constexpr int WindowWidth = 271;
constexpr int FirstRow = 2;  // point 0, the top of the wall
constexpr int DepthCol = 1;
constexpr int FxCol = 2;
constexpr int FaCol = 3;
constexpr int DwCol = 4;

constexpr GridColumn Columns[5] = {
    {20, "No.", ""},
    {60, "    Depth", "         m"},
    {60, "       Fx", "      kN/m"},
    {60, "       Fa", "      kN/m"},
    {60, "       Dw", "         m"},
};

}  // namespace

TFormAnchors::TFormAnchors(ui::Form* owner, ui::Services services, ProgramState& program)
    : ChildForm(owner), services_(services), program_(program) {
    PanelAnchors = new ui::Panel(this);
    LabelStep = new ui::Label(PanelAnchors);
    ComboBoxStep = new ui::ComboBox(PanelAnchors);
    SpeedButtonHelp = new ui::SpeedButton(PanelAnchors);
    AnchorsGrid = new ui::StringGrid(this);
}

void TFormAnchors::FormCreate() {
    SetCaption("Anchors");
    SetBorderStyle(BorderStyle::Single);
    SetBounds(ui::Screen::Width() / 2, 130, WindowWidth, 200);

    SetUpInputPanel(*PanelAnchors, *SpeedButtonHelp, WindowWidth, PanelHeight, "Help on Anchors");
    LabelStep->SetCaption("Loading Step :");
    LabelStep->SetLeft(10);
    LabelStep->SetTop((PanelHeight - LabelStep->Height()) / 2);
    ComboBoxStep->SetBounds(90, (PanelHeight - 21) / 2, 50, 21);
    FillStepSelector(*ComboBoxStep, {0, MaxStep});
    ComboBoxStep->OnChange = [this] { ComboBoxStepChange(); };
    SpeedButtonHelp->OnClick = [this] { SpeedButtonHelpClick(); };

    // The anchor defaults of the program: the start-up values of the table.
    ProblemData& problem = program_.problem;
    const auto startup = std::make_unique<ProblemData>();
    SetStartupAnchorsAndAxial(*startup);
    std::copy(&startup->Anchors[0][0], &startup->Anchors[0][0] + (MaxStep + 1) * (MaxPoint + 1),
              &problem.Anchors[0][0]);

    SetUpInputGrid(*AnchorsGrid, Columns, problem.General.NL + 3);
    AnchorsGrid->SetTabs(true);
    AnchorsGrid->SetAlign(ui::Align::Client);
    // The depths are those of the layers: shown here, edited in the soil layers window.
    for (int point = 0; point <= MaxPoint; ++point)
        AnchorsGrid->SetCellReadOnly(DepthCol, FirstRow + point, true);
    AnchorsGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        AnchorsGridSelectCell(col, row, canSelect);
    };
    AnchorsGrid->OnKeyPress = [this](char32_t& key) { AnchorsGridKeyPress(key); };
    PlaceCursor(program_.app, *AnchorsGrid, FxCol, FirstRow);
    FormPaint();
}

void TFormAnchors::Refresh() {
    const ProblemData& problem = program_.problem;
    const StepRange steps = InputSteps(problem);
    FillStepSelector(*ComboBoxStep, steps);
    AnchorsGrid->SetRowCount(problem.General.NL + 3);
    PlaceCursor(program_.app, *AnchorsGrid, FxCol, FirstRow);
    ShowCurrentStep(program_.app, *ComboBoxStep, steps);
    FillAnchorsGrid();
}

void TFormAnchors::FormPaint() {
    Refresh();
    Repaint();
}

void TFormAnchors::FormActivate() {
    Refresh();
    AnchorsGrid->SetFocus();
}

void TFormAnchors::FormClose() {
    program_.app.AnchorsShown = false;
}

void TFormAnchors::FillAnchorsGrid() {
    const ProblemData& problem = program_.problem;
    const int nl = problem.General.NL;
    const int step = ClampStep(program_.app.CurrentStep, {0, MaxStep});
    AnchorsGrid->SetRowCount(nl + 3);
    SetClientHeight(nl * InputRowPitch + PanelAnchors->Height() + 57);
    for (int point = 0; point <= nl; ++point) {
        const int row = FirstRow + point;
        const AnchorEntry& a = problem.Anchors[step][point];
        AnchorsGrid->SetCell(0, row, Int(point, 2));
        AnchorsGrid->SetCell(DepthCol, row, Fixed(problem.Geometry.Z[point], 12, 3));
        AnchorsGrid->SetCell(FxCol, row, Fixed(a.Fx, 12, 3));
        AnchorsGrid->SetCell(FaCol, row, Fixed(a.Fa, 12, 3));
        AnchorsGrid->SetCell(DwCol, row, Fixed(a.Dw, 12, 3));
    }
}

void TFormAnchors::AnchorsGridSelectCell(int col, int row, bool& canSelect) {
    ProblemData& problem = program_.problem;
    AppState& state = program_.app;
    state.ResultsValid = false;
    // The cell being left is the grid's current one (the shared current cell
    // may have been set meanwhile by another window's grid).
    const int leftCol = AnchorsGrid->Col();
    const int leftRow = AnchorsGrid->Row();
    const int point = leftRow - FirstRow;
    canSelect = true;
    if (point >= 0 && point <= problem.General.NL && leftCol >= FxCol && leftCol <= DwCol) {
        const double v = CellNumber(AnchorsGrid->Cell(leftCol, leftRow));
        const AnchorValue which = leftCol == FxCol   ? AnchorValue::Fx
                                  : leftCol == FaCol ? AnchorValue::Fa
                                                     : AnchorValue::Dw;
        const EditResult r = EditAnchor(problem, ClampStep(state.CurrentStep, {0, MaxStep}), point, which, v);
        if (!TakenIn(services_.dialogs, r)) {
            // A negative Fa leaves 1.0, which leaving the cell again unchanged
            // stores; an entry out of range stays for the user to mend.
            if (which == AnchorValue::Fa && v < 0) AnchorsGrid->SetCell(leftCol, leftRow, Fixed(1.0, 12, 3));
            canSelect = false;
            return;
        }
        AnchorsGrid->SetCell(leftCol, leftRow, Fixed(v, 12, 3));
    }
    state.CurrentCol = col;
    state.CurrentRow = row;
}

void TFormAnchors::ComboBoxStepChange() {
    TakeSelectedStep(program_.app, *ComboBoxStep, InputSteps(program_.problem));
    FillAnchorsGrid();
    RedrawOtherStepWindows(program_.app, StepSource::Anchors);
}

void TFormAnchors::AnchorsGridKeyPress(char32_t& key) {
    EnterMovesDown(*AnchorsGrid, key);
}

void TFormAnchors::SpeedButtonHelpClick() {
    services_.dialogs.MessageBox(AnchorsHelpText());
}

std::string AnchorsHelpText() {
    return "This is a list of the anchor properties, in all loading steps:\n"
           " Fx : Constant external force (in kN/m), positive when acting to the right,\n"
           " Fa : Maximum force of anchor (in kN/m), opposite to displacement direction,\n"
           "      (a non-negative value),\n"
           " Dw : Displacement (in m) to generate maximum anchor force, positive to the right.\n"
           "      For an anchor on the left side Dw should be positive,\n"
           "      For an anchor on the right side Dw should be negative,\n"
           "\n"
           "The force F at an anchor point with displacement w (positive to the right) depends on\n"
           "the accumulated plastic deformation wp (zero at first, updated whenever plastic\n"
           "deformation occurs) :\n"
           " Anchor on the left side :\n"
           "     F=Fx if (w-wp)<0,\n"
           "     F=Fx-Fa*(w-wp)/Dw if 0<(w-wp)<Dw.\n"
           "     F=Fx-Fa if (w-wp)>Dw.\n"
           " Anchor on the right side :\n"
           "     F=Fx if (w-wp)>0,\n"
           "     F=Fx+Fa*(w-wp)/Dw if Dw<(w-wp)<0,\n"
           "     F=Fx+Fa, if (w-wp)<Dw.\n";
}

}  // namespace qvr::win
