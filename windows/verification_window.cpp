// The verification window: a panel with the approach, the steel, gamma_M0, the over-dig and Print, the
// grids of the anchors' and the layers' design data, and the table of checks drawn below them.
#include "windows/verification_window.h"

#include "model/design_data.h"
#include "model/numbers.h"
#include "platform/recording_canvas.h"
#include "platform/screen.h"
#include "print/verification_table.h"
#include "results/output_datafile.h"
#include "windows/input_grid.h"
#include "windows/program_state.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qvr::win {

namespace {

constexpr int PanelHeight = 33;
constexpr int ButtonWidth = 60;
constexpr int LineHeight = 16;  // px of the table's 8-pt text
constexpr int Margin = 8;
const ui::Font TableFont{"MS Sans Serif", 11, false, false, ui::clBlack};

constexpr int FirstRow = 2;  // the first data row of both grids
constexpr int DepthCol = 1, SpacingCol = 2, InclinationCol = 3, RdCol = 4;
constexpr int PhiCol = 1, ActiveCol = 2, PassiveCol = 3;

constexpr GridColumn AnchorColumns[5] = {
    {20, "No.", ""},
    {60, "    Depth", "         m"},
    {60, "        s", "         m"},
    {60, "    alpha", "       deg"},
    {70, "         Rd", "           kN"},
};
constexpr GridColumn LayerColumns[4] = {
    {20, "No.", ""},
    {60, "     phi'", "       deg"},
    {60, "  d/phi'", "    active"},
    {60, "  d/phi'", "   passive"},
};

print::VerificationStyle ScreenStyle() {
    ui::Font bold = TableFont;
    bold.bold = true;
    return {TableFont, bold, true};
}

int GridWidth(std::span<const GridColumn> columns) {
    int width = 3;
    for (const GridColumn& c : columns) width += c.width + 1;
    return width;
}

int GridHeight(int rows) {
    return rows * InputRowPitch + 3;
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string Cell(double value) {
    return Fixed(value, 12, 3);
}

// Sets the current cell as the program does, without taking in the cell being left.
void PlaceOn(ui::StringGrid& grid, int col, int row) {
    std::function<void(int, int, bool&)> handler = std::move(grid.OnSelectCell);
    grid.OnSelectCell = nullptr;
    grid.SetCurrentCell(col, row);
    grid.OnSelectCell = std::move(handler);
}

}  // namespace

TFormVerification::TFormVerification(ui::Form* owner, ui::Services services, ProgramState& program)
    : ui::Form(owner), services_(services), program_(program), verified_(std::make_unique<ProblemData>()) {
    SetCaption("Verification");
    PanelTop = new ui::Panel(this);
    PanelTop->SetAlign(ui::Align::Top);
    PanelTop->SetHeight(PanelHeight);
    PanelTop->SetColor(ui::clSilver);
    LabelApproach = new ui::Label(PanelTop);
    LabelApproach->SetCaption("Approach");
    LabelApproach->SetBounds(8, 9, 60, 16);
    ComboBoxApproach = new ui::ComboBox(PanelTop);
    ComboBoxApproach->SetEditable(false);
    ComboBoxApproach->SetBounds(70, 5, 70, 22);
    ComboBoxApproach->SetItems({"DA1", "DA2", "DA3", "all"});
    ComboBoxApproach->OnChange = [this] { ComboBoxApproachChange(); };
    LabelSteel = new ui::Label(PanelTop);
    LabelSteel->SetCaption("Steel");
    LabelSteel->SetBounds(156, 9, 40, 16);
    ComboBoxSteel = new ui::ComboBox(PanelTop);
    ComboBoxSteel->SetEditable(false);
    ComboBoxSteel->SetBounds(196, 5, 90, 22);
    std::vector<std::string> grades;
    for (const SteelGrade& g : SteelGrades) grades.emplace_back(g.name);
    ComboBoxSteel->SetItems(grades);
    ComboBoxSteel->OnChange = [this] { ComboBoxSteelChange(); };
    LabelGamma = new ui::Label(PanelTop);
    LabelGamma->SetCaption("gamma_M0");
    LabelGamma->SetBounds(300, 9, 64, 16);
    GammaGrid = new ui::StringGrid(PanelTop);
    GammaGrid->SetColCount(1);
    GammaGrid->SetRowCount(1);
    GammaGrid->SetFixedCols(0);
    GammaGrid->SetFixedRows(0);
    GammaGrid->SetDefaultRowHeight(18);
    GammaGrid->SetColWidth(0, 50);
    GammaGrid->SetScrollBars(ui::ScrollBars::None);
    GammaGrid->SetEditing(true);
    GammaGrid->SetBounds(366, 6, 54, 22);
    GammaGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        GammaGridSelectCell(col, row, canSelect);
    };
    GammaGrid->OnKeyPress = [this](char32_t& key) { EnterMovesDown(*GammaGrid, key); };
    CheckBoxOverDig = new ui::CheckBox(PanelTop);
    CheckBoxOverDig->SetCaption("Over-dig");
    CheckBoxOverDig->SetBounds(436, 8, 80, 18);
    CheckBoxOverDig->OnClick = [this] { CheckBoxOverDigClick(); };
    ButtonPrint = new ui::SpeedButton(PanelTop);
    ButtonPrint->SetCaption("Print");
    ButtonPrint->OnClick = [this] { ButtonPrintClick(); };

    // Both grids take an entry when the cursor leaves its cell; Enter moves down.
    const auto grid = [this](std::span<const GridColumn> columns,
                             void (TFormVerification::*select)(int, int, bool&)) {
        auto* g = new ui::StringGrid(this);
        SetUpInputGrid(*g, columns, FirstRow + 1);
        g->SetTabs(true);
        g->OnSelectCell = [this, select](int col, int row, bool& canSelect) {
            (this->*select)(col, row, canSelect);
        };
        g->OnKeyPress = [g](char32_t& key) { EnterMovesDown(*g, key); };
        return g;
    };
    AnchorGrid = grid(AnchorColumns, &TFormVerification::AnchorGridSelectCell);
    LayerGrid = grid(LayerColumns, &TFormVerification::LayerGridSelectCell);
}

void TFormVerification::FormCreate() {
    SetClientWidth(640);
    SetClientHeight(480);
    SetLeft(std::max(0, ui::Screen::Width() - Width() - 60));
    SetTop(120);
    SetColor(ui::clWhite);
    SetMinSize(480, 300);
    FormResize();
}

void TFormVerification::FormResize() {
    ButtonPrint->SetBounds(ClientWidth() - 4 - ButtonWidth, 4, ButtonWidth, 25);
}

// Another window may have changed the problem meanwhile (another file, other
// layers). Otherwise nothing is refilled: the activation that follows a
// refusal's message box leaves the refused entry for the user to mend.
void TFormVerification::FormActivate() {
    if (!(program_.problem == *verified_)) Refresh();
}

void TFormVerification::Refresh() {
    FillControls();
    FillGrids();
    Verify();
}

void TFormVerification::Start() {
    Refresh();
    // Tall enough for the grids and the table, measured as it is drawn, and
    // moved up where the screen would cut it off.
    ui::RecordingCanvas measure;
    const int bottom = print::DrawVerificationTable(measure, Margin, TableTop(), LineHeight, program_.problem,
                                                    Approach(), report_, ScreenStyle());
    const int screen = ui::Screen::Height();
    SetClientHeight(std::clamp(bottom + Margin, 300, std::max(300, screen - 60)));
    SetTop(std::clamp(screen - Height() - 40, 0, 120));
}

DesignApproach TFormVerification::Approach() const {
    return program_.problem.Design.Approach;
}

void TFormVerification::FillControls() {
    const DesignData& d = program_.problem.Design;
    filling_ = true;
    ComboBoxApproach->SetItemIndex(static_cast<int>(d.Approach));
    ComboBoxSteel->SetItemIndex(d.Steel);
    GammaGrid->SetCell(0, 0, Fixed(d.GammaM0, 0, 3));
    CheckBoxOverDig->SetChecked(d.OverDig);
    filling_ = false;
}

void TFormVerification::FillGrids() {
    const ProblemData& problem = program_.problem;
    const DesignData& d = problem.Design;
    const int nl = std::clamp(problem.General.NL, 1, MaxLayers);
    AnchorGrid->SetRowCount(FirstRow + nl + 1);
    for (int point = 0; point <= nl; ++point) {
        const int row = FirstRow + point;
        const AnchorDesign& a = d.Anchors[point];
        AnchorGrid->SetCell(0, row, Int(point, 2));
        AnchorGrid->SetCell(DepthCol, row, Cell(problem.Geometry.Z[point]));
        AnchorGrid->SetCellReadOnly(DepthCol, row, true);
        AnchorGrid->SetCell(SpacingCol, row, a.Given ? Cell(a.Spacing) : "");
        AnchorGrid->SetCell(InclinationCol, row, a.Given ? Cell(a.Inclination) : "");
        AnchorGrid->SetCell(RdCol, row, a.Given ? Cell(a.Rd) : "");
    }
    LayerGrid->SetRowCount(FirstRow + nl);
    for (int layer = 1; layer <= nl; ++layer) {
        const int row = FirstRow + layer - 1;
        const LayerStrength& s = d.Layers[layer];
        LayerGrid->SetCell(0, row, Int(layer, 2));
        LayerGrid->SetCell(PhiCol, row, s.Given ? Cell(s.Phi) : "");
        LayerGrid->SetCell(ActiveCol, row, s.Given ? Cell(s.ActiveRatio) : "");
        LayerGrid->SetCell(PassiveCol, row, s.Given ? Cell(s.PassiveRatio) : "");
    }
    AnchorGrid->SetBounds(Margin, PanelHeight + Margin, GridWidth(AnchorColumns), GridHeight(nl + 3));
    LayerGrid->SetBounds(2 * Margin + GridWidth(AnchorColumns), PanelHeight + Margin, GridWidth(LayerColumns),
                         GridHeight(nl + 2));
    PlaceOn(*AnchorGrid, SpacingCol, FirstRow);
    PlaceOn(*LayerGrid, PhiCol, FirstRow);
}

int TFormVerification::TableTop() const {
    return PanelHeight + 2 * Margin + std::max(AnchorGrid->Height(), LayerGrid->Height());
}

bool TFormVerification::Taken(const DesignEdit& edit, bool& canSelect) {
    canSelect = TakenIn(services_.dialogs, EditResult{edit.stored, edit.message});
    return edit.stored;
}

void TFormVerification::ComboBoxApproachChange() {
    const int index = ComboBoxApproach->ItemIndex();
    if (filling_ || index < 0) return;
    SetApproach(program_.problem.Design, static_cast<DesignApproach>(index));
    Verify();
}

void TFormVerification::ComboBoxSteelChange() {
    const int index = ComboBoxSteel->ItemIndex();
    if (filling_ || index < 0) return;
    DesignData& d = program_.problem.Design;
    bool ignored = true;
    if (Taken(EditSteel(d, SteelGrades[index].name, d.GammaM0), ignored)) Verify();
}

void TFormVerification::CheckBoxOverDigClick() {
    if (filling_) return;
    SetOverDig(program_.problem.Design, CheckBoxOverDig->Checked());
    Verify();
}

void TFormVerification::GammaGridSelectCell(int, int, bool& canSelect) {
    DesignData& d = program_.problem.Design;
    const std::string text = GammaGrid->Cell(0, 0);
    if (!Taken(EditSteel(d, SteelGrades[d.Steel].name, CellNumber(text)), canSelect)) return;
    GammaGrid->SetCell(0, 0, Fixed(d.GammaM0, 0, 3));
    Verify();
}

// The resistance makes a row: a point's row is taken in once its Rd is
// given (s and alpha left blank take 1 m and 0 degrees), and a blank Rd
// drops the point's design data.
void TFormVerification::AnchorGridSelectCell(int, int, bool& canSelect) {
    canSelect = true;
    const int col = AnchorGrid->Col();
    const int point = AnchorGrid->Row() - FirstRow;
    if (col < SpacingCol || point < 0 || point > std::clamp(program_.problem.General.NL, 1, MaxLayers))
        return;
    DesignData& d = program_.problem.Design;
    const int row = FirstRow + point;
    const std::string rd = AnchorGrid->Cell(RdCol, row);
    if (Blank(rd)) {
        // An unfinished row of a point without design data stays as typed.
        if (!d.Anchors[point].Given) return;
        if (!Taken(ClearAnchorDesign(d, point), canSelect)) return;
    } else {
        const std::string s = AnchorGrid->Cell(SpacingCol, row);
        const std::string alpha = AnchorGrid->Cell(InclinationCol, row);
        const AnchorDesign unset;
        const double spacing = Blank(s) ? unset.Spacing : CellNumber(s);
        const double inclination = Blank(alpha) ? unset.Inclination : CellNumber(alpha);
        if (!Taken(EditAnchorDesign(d, point, spacing, inclination, CellNumber(rd)), canSelect)) return;
    }
    const AnchorDesign& a = d.Anchors[point];
    AnchorGrid->SetCell(SpacingCol, row, a.Given ? Cell(a.Spacing) : "");
    AnchorGrid->SetCell(InclinationCol, row, a.Given ? Cell(a.Inclination) : "");
    AnchorGrid->SetCell(RdCol, row, a.Given ? Cell(a.Rd) : "");
    Verify();
}

// A layer without phi' has no design strength: a blank phi' drops it; a
// wall friction left blank is none.
void TFormVerification::LayerGridSelectCell(int, int, bool& canSelect) {
    canSelect = true;
    const int layer = LayerGrid->Row() - FirstRow + 1;
    if (LayerGrid->Col() < PhiCol || layer < 1 ||
        layer > std::clamp(program_.problem.General.NL, 1, MaxLayers))
        return;
    DesignData& d = program_.problem.Design;
    const int row = LayerGrid->Row();
    const std::string phi = LayerGrid->Cell(PhiCol, row);
    if (Blank(phi)) {
        if (!d.Layers[layer].Given) return;
        if (!Taken(ClearLayerStrength(d, layer), canSelect)) return;
    } else {
        const double active = CellNumber(LayerGrid->Cell(ActiveCol, row));
        const double passive = CellNumber(LayerGrid->Cell(PassiveCol, row));
        if (!Taken(EditLayerStrength(d, layer, CellNumber(phi), active, passive), canSelect)) return;
    }
    const LayerStrength& s = d.Layers[layer];
    LayerGrid->SetCell(PhiCol, row, s.Given ? Cell(s.Phi) : "");
    LayerGrid->SetCell(ActiveCol, row, s.Given ? Cell(s.ActiveRatio) : "");
    LayerGrid->SetCell(PassiveCol, row, s.Given ? Cell(s.PassiveRatio) : "");
    Verify();
}

void TFormVerification::Verify() {
    report_ = design::Verify(program_.problem, Approach());
    *verified_ = program_.problem;
    Repaint();
}

void TFormVerification::DrawTable(ui::Canvas& canvas) const {
    (void)print::DrawVerificationTable(canvas, Margin, TableTop(), LineHeight, program_.problem, Approach(),
                                       report_, ScreenStyle());
}

void TFormVerification::ButtonPrintClick() {
    const ProblemData& problem = program_.problem;
    ui::Printer& printer = services_.printer;
    printer.SetJobName(Concat(OutputStem(problem.General.FileName.view()), "-verification"));
    if (!services_.dialogs.PrintSetup(printer)) return;
    if (!printer.BeginDoc()) {
        (void)services_.dialogs.MessageBox("The printer could not be started.", ui::MessageKind::Error);
        return;
    }
    const int dpi = printer.Resolution();
    const int h = LineHeight * dpi / 96;
    ui::Canvas& canvas = printer.Canvas();
    ui::Font title = TableFont;
    title.bold = true;
    title.height = 13;
    canvas.font = title;
    canvas.TextOut(printer.PageWidth() / 20, h, print::VerificationTitle);
    (void)print::DrawVerificationTable(canvas, printer.PageWidth() / 20, 3 * h, h, problem, Approach(),
                                       report_, ScreenStyle());
    if (!printer.EndDoc())
        (void)services_.dialogs.MessageBox("The printout could not be finished.", ui::MessageKind::Error);
}

}  // namespace qvr::win
