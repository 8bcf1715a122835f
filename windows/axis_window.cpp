// The axial forces window: NA, NB and MA of every step, each row its own step.
#include "windows/axis_window.h"

#include "model/edits.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "windows/input_grid.h"
#include "windows/program_state.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace qvr::win {
namespace {

constexpr int PanelHeight = 33;
constexpr int WindowWidth = 221;
constexpr int FirstRow = 2;  // step 0

constexpr GridColumn Columns[4] = {
    {30, "Step", ""},
    {60, "      NTop", "      kN/m"},
    {60, "   NBottom", "      kN/m"},
    {60, "      MTop", "     kNm/m"},
};

}  // namespace

TFormAxis::TFormAxis(ui::Form* owner, ui::Services services, ProgramState& program)
    : ChildForm(owner), services_(services), program_(program) {
    PanelAxis = new ui::Panel(this);
    SpeedButtonHelp = new ui::SpeedButton(PanelAxis);
    AxisGrid = new ui::StringGrid(this);
}

void TFormAxis::FormCreate() {
    SetCaption("Axial Forces");
    SetBorderStyle(BorderStyle::Single);
    SetBounds(ui::Screen::Width() - WindowWidth - 50, 110, WindowWidth, 150);
    SetUpInputPanel(*PanelAxis, *SpeedButtonHelp, WindowWidth, PanelHeight, "Help on Axial Forces");
    SpeedButtonHelp->OnClick = [this] { SpeedButtonHelpClick(); };

    // The start-up values of the table: no axial forces and no top moment.
    ProblemData& problem = program_.problem;
    const auto startup = std::make_unique<ProblemData>();
    SetStartupAnchorsAndAxial(*startup);
    std::copy(std::begin(startup->Axial), std::end(startup->Axial), std::begin(problem.Axial));

    SetUpInputGrid(*AxisGrid, Columns, problem.General.NT + 3);
    AxisGrid->SetAlign(ui::Align::Client);
    AxisGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        AxisGridSelectCell(col, row, canSelect);
    };
    AxisGrid->OnKeyPress = [this](char32_t& key) { AxisGridKeyPress(key); };
    PlaceCursor(program_.app, *AxisGrid, 1, FirstRow);
    FormPaint();
}

void TFormAxis::FormPaint() {
    FillAxisGrid();
    Repaint();
}

void TFormAxis::FormActivate() {
    AxisGrid->SetRowCount(program_.problem.General.NT + 3);
    PlaceCursor(program_.app, *AxisGrid, 1, FirstRow);
    FillAxisGrid();
    AxisGrid->SetFocus();
}

void TFormAxis::FormClose() {
    program_.app.AxialShown = false;
}

void TFormAxis::FillAxisGrid() {
    const ProblemData& problem = program_.problem;
    const int nt = problem.General.NT;
    AxisGrid->SetRowCount(nt + 3);
    SetClientHeight(nt * InputRowPitch + PanelAxis->Height() + 57);
    for (int step = 0; step <= nt; ++step) {
        const int row = FirstRow + step;
        const AxialEntry& a = problem.Axial[step];
        AxisGrid->SetCell(0, row, Int(step, 4));
        AxisGrid->SetCell(1, row, Fixed(a.NA, 12, 3));
        AxisGrid->SetCell(2, row, Fixed(a.NB, 12, 3));
        AxisGrid->SetCell(3, row, Fixed(a.MA, 12, 3));
    }
}

void TFormAxis::AxisGridSelectCell(int col, int row, bool& canSelect) {
    ProblemData& problem = program_.problem;
    AppState& state = program_.app;
    // The cell being left is the grid's current one.
    const int leftCol = AxisGrid->Col();
    const int leftRow = AxisGrid->Row();
    const int step = leftRow - FirstRow;
    if (step >= 0 && step <= problem.General.NT && leftCol >= 1 && leftCol <= 3) {
        const double v = CellNumber(AxisGrid->Cell(leftCol, leftRow));
        // The columns follow the values' order: NA, NB, MA.
        const EditResult r = EditAxial(problem, step, static_cast<AxialValue>(leftCol - 1), v);
        if (!TakenIn(services_.dialogs, r)) {
            canSelect = false;
            return;
        }
        AxisGrid->SetCell(leftCol, leftRow, Fixed(v, 12, 3));
    }
    state.CurrentCol = col;
    state.CurrentRow = row;
    state.ResultsValid = false;
    canSelect = true;
}

void TFormAxis::AxisGridKeyPress(char32_t& key) {
    EnterMovesDown(*AxisGrid, key);
}

void TFormAxis::SpeedButtonHelpClick() {
    services_.dialogs.MessageBox(AxisHelpText());
}

std::string AxisHelpText() {
    return "This is a list of the axial loads:\n"
           " NTop : Normal force (in kN/m) at the top, positive for tension.\n"
           " NBottom : Normal force (in kN/m) at the bottom, positive for tension,\n"
           " MTop : Moment at the top (in kNm/m), positive in clockwise direction.\n";
}

}  // namespace qvr::win
