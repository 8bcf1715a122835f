// The output tables window: depth, displacement, moment, shear forces,
// concentrated force and resultant soil pressure at every node of one step.
#include "windows/tables_window.h"

#include "model/numbers.h"
#include "model/problem.h"
#include "results/graph_scales.h"
#include "windows/output_step.h"
#include "windows/program_state.h"
#include "windows/step_selector.h"

#include <algorithm>

namespace qvr::win {
namespace {

constexpr int ColumnCount = 8;
constexpr int HeadingRows = 2;

struct Column {
    int width;
    const char* name;
    const char* unit;
};
constexpr Column Columns[ColumnCount] = {
    {30, "    i", ""},
    {65, "         z", "         m"},
    {65, "         w", "         m"},
    {65, "         M", "      kNm/m"},
    {65, "        Q-", "       kN/m"},
    {65, "        Q+", "       kN/m"},
    {65, "         F", "       kN/m"},
    {65, "         f", "      kN/m²"},
};

}  // namespace

TFormTables::TFormTables(ui::Form* owner, ui::Services services, ProgramState& program)
    : ChildForm(owner), services_(services), program_(program) {
    SetCaption("Output Tables");
    const StepPanel panel = MakeStepPanel(this, "Loading Step :", "Help on Tables");
    PanelTables = panel.panel, LabelStep = panel.label, ComboBoxStep = panel.combo,
    SpeedButtonHelp = panel.help;
    ComboBoxStep->SetHint("Step");
    ComboBoxStep->SetText("0");
    ComboBoxStep->OnChange = [this] { ComboBoxStepChange(); };
    SpeedButtonHelp->OnClick = [this] { SpeedButtonHelpClick(); };
    LabelNoResults = new ui::Label(PanelTables);
    LabelNoResults->SetBounds(160, 8, 320, 15);
    LabelNoResults->SetVisible(false);
    TablesGrid = new ui::StringGrid(this);
    TablesGrid->SetAlign(ui::Align::Client);
}

void TFormTables::FormCreate() {
    SetBounds(20, 150, 520, Height());
    SetClientHeight(470);
    SetBorderStyle(BorderStyle::Single);
    SpeedButtonHelp->SetBounds(Width() - 35, 2, 25, 25);
    TablesGrid->SetColCount(ColumnCount);
    TablesGrid->SetRowCount(program_.problem.General.NN + HeadingRows + 1);
    TablesGrid->SetFixedRows(HeadingRows);
    TablesGrid->SetFixedCols(1);
    TablesGrid->SetFixedColor(ui::clYellow);
    TablesGrid->SetDefaultRowHeight(18);
    TablesGrid->SetGridLines(true);
    TablesGrid->SetEditing(false);
    for (int col = 0; col < ColumnCount; ++col) {
        TablesGrid->SetColWidth(col, Columns[col].width);
        TablesGrid->SetCell(col, 0, Columns[col].name);
        TablesGrid->SetCell(col, 1, Columns[col].unit);
    }
}

void TFormTables::FormPaint() {
    const ProblemData& p = program_.problem;
    const int elements = std::clamp(p.General.NN, 0, MaxElements);
    TablesGrid->SetRowCount(elements + HeadingRows + 1);
    step_ = ShowOutputStep(*ComboBoxStep, p, program_.app);
    const bool read = ReadStepResults(p, step_, *results_, program_.outputFolder).ok;
    if (!read) services_.dialogs.MessageBox(UnableToReadMessage, ui::MessageKind::Error);
    LabelNoResults->SetCaption(read ? std::string() : UnreadStepCaption(step_));
    LabelNoResults->SetVisible(!read);
    FillGrid(elements, read);
    Repaint();
}

void TFormTables::FillGrid(int elements, bool read) {
    const ResultsStore& r = *results_;
    for (int i = 0; i <= elements; ++i) {
        const int row = i + HeadingRows;
        if (!read) {
            for (int col = 0; col < ColumnCount; ++col) TablesGrid->SetCell(col, row, "");
            continue;
        }
        TablesGrid->SetCell(0, row, Int(i, 4));
        TablesGrid->SetCell(1, row, Fixed(r.z[i], 12, 3));
        TablesGrid->SetCell(2, row, Fixed(r.w[i], 12, 6));
        TablesGrid->SetCell(3, row, Fixed(r.M[i], 12, 6));
        TablesGrid->SetCell(4, row, Fixed(r.QMinus[i], 12, 6));
        TablesGrid->SetCell(5, row, Fixed(r.QPlus[i], 12, 6));
        TablesGrid->SetCell(6, row, Fixed(r.QPlus[i] - r.QMinus[i], 12, 6));
        TablesGrid->SetCell(7, row, Fixed(ResultantSoilPressure(r, i), 12, 6));
    }
}

void TFormTables::FormActivate() {
    ComboBoxStepChange();
}

void TFormTables::ComboBoxStepChange() {
    TakeSelectedStep(program_.app, *ComboBoxStep, OutputSteps(program_.problem));
    RedrawOtherStepWindows(program_.app, StepSource::Tables);
    FormPaint();
}

void TFormTables::FormClose() {
    program_.app.TablesShown = false;
}

void TFormTables::SpeedButtonHelpClick() {
    services_.dialogs.MessageBox(TablesHelpText);
}

}  // namespace qvr::win
