// TFormQVR: start-up placement, the toolbar and menu commands, the showing and
// hiding of the other windows, the general-data grid and the Compute command.
#include "windows/main_window.h"

#include "engine/computation_results.h"
#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "model/edit_history.h"
#include "model/edits.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "model/text.h"
#include "platform/background.h"
#include "platform/handler_guard.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/string_grid.h"
#include "print/print_job.h"
#include "results/min_length.h"
#include "results/output_datafile.h"
#include "windows/input_grid.h"
#include "windows/program_state.h"
#include "windows/sensitivity_window.h"
#include "windows/verification_window.h"
#include "windows/window_set.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qvr::win {

namespace {

// Rows of the general-data grid.
enum GeneralRow : int {
    RowLicensedUser,
    RowFileName,
    RowProblemName,
    RowLength,
    RowElements,
    RowLayers,
    RowSteps,
    RowProfile,
    GeneralRowCount
};

constexpr const char* GeneralLabels[GeneralRowCount] = {
    "Licensed User",
    "File Name",
    "Problem Name",
    "Length (m)",
    "Number of Elements",
    "Number of Layers",
    "Number of Loading Steps",
    "Profile",
};

constexpr int ToolbarHeight = 25;
constexpr int ButtonSize = 25;
constexpr int GridLeft = 10;
constexpr int GridTop = 57;
constexpr int GridWidth = 525;
constexpr int GridHeight = 153;
constexpr int LabelColWidth = 210;
constexpr int ValueColWidth = 315;
constexpr int GridRowHeight = 18;
constexpr int PanelGeneralHeight = 30;
constexpr int MinWindowWidth = 600;
constexpr int MinWindowHeight = 550;
constexpr int OptionsWidth = 190;
constexpr int OptionsRowHeight = 19;
constexpr int OptionsHeight = 30 + 13 * OptionsRowHeight + 6;
constexpr int ProgressWidth = 280;
constexpr int ProgressHeight = 100;
// Captions of the progress panel; the number or name follows them.
constexpr std::string_view StepCaption = "Loading Step : ";
constexpr std::string_view PlasticSpringsCaption = "Number of Plastic springs : ";
constexpr std::string_view WritingOutputCaption = "Writing Output in Datafile : ";
constexpr const char* WritingOutputStartCaption = "Writing Output in Datafile ";
constexpr std::string_view LastFolderKey = "files/folder";

// The leading spaces of a number cell ("%8d" right-aligns) are no part of the number.
std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The main window's view of a computation: the progress panel, the pacing of
// one converged step per second of the clock, and the messages.
class ProgressObserver final : public ComputationObserver, public OutputWriteObserver {
public:
    ProgressObserver(TFormQVR& window, ui::Services services, std::int64_t start)
        : window_(window), services_(services), t_(start) {}

    void StepStarted(int step) override {
        window_.Label2->SetCaption(Concat(StepCaption, Int(step)));
        window_.PanelProgress->Repaint();
    }
    void PlasticSpringsCounted(int count) override {
        window_.Label3->SetCaption(Concat(PlasticSpringsCaption, Int(count)));
        window_.PanelProgress->Repaint();
    }
    void WritingOutput(std::string_view name) override {
        window_.Label4->SetCaption(Concat(WritingOutputCaption, name));
        window_.Label4->SetVisible(true);
        window_.PanelProgress->Repaint();
    }
    void OutputNotWritten(std::string_view name) override {
        (void)services_.dialogs.MessageBox(Concat(UnableToWriteMessage, name), ui::MessageKind::Error);
    }
    // Each converged step stays on the panel until the next whole second.
    void StepConverged(int /*step*/) override {
        ui::WaitUntil(services_.clock, t_ + 1);
        t_ = services_.clock.Seconds();
    }
    void NoConvergence(int /*step*/) override {
        (void)services_.dialogs.MessageBox(NoConvergenceMessage, ui::MessageKind::Warning);
    }
    void ModelNotApplicable() override {
        (void)services_.dialogs.MessageBox(ModelCheckMessage, ui::MessageKind::Warning);
    }

private:
    TFormQVR& window_;
    ui::Services services_;
    std::int64_t t_;
};

// The engine stores every anchor force Fa of the steps it computes as its
// magnitude; the problem takes them back from the copy it computed.
void TakeAnchorForces(ProblemData& problem, const ProblemData& computed) {
    for (int step = 0; step <= MaxStep; ++step)
        for (int point = 0; point <= MaxPoint; ++point)
            problem.Anchors[step][point].Fa = computed.Anchors[step][point].Fa;
}

// The computation runs on a thread of its own; this hands each of its events
// to the window on the user-interface thread and waits until it is handled,
// so the messages, the files and the waits keep their order. The wait for
// the next second stays on the computing thread, so the windows repaint
// meanwhile.
class UiRelay final : public ComputationObserver, public OutputWriteObserver {
public:
    explicit UiRelay(ProgressObserver& window) : window_(window) {}

    void StepStarted(int step) override {
        ui::OnUiThread([&] { window_.StepStarted(step); });
    }
    void PlasticSpringsCounted(int count) override {
        ui::OnUiThread([&] { window_.PlasticSpringsCounted(count); });
    }
    void WritingOutput(std::string_view name) override {
        ui::OnUiThread([&] { window_.WritingOutput(name); });
    }
    void OutputNotWritten(std::string_view name) override {
        ui::OnUiThread([&] { window_.OutputNotWritten(name); });
    }
    void StepConverged(int step) override { window_.StepConverged(step); }
    void NoConvergence(int step) override {
        ui::OnUiThread([&] { window_.NoConvergence(step); });
    }
    void ModelNotApplicable() override {
        ui::OnUiThread([&] { window_.ModelNotApplicable(); });
    }

private:
    ProgressObserver& window_;
};

}  // namespace

TFormQVR::TFormQVR(ui::Services services, ProgramState& program)
    : ui::Form(nullptr), services_(services), program_(program), work_(std::make_unique<ProblemData>()),
      engine_(std::make_unique<EngineState>()), computing_(std::make_unique<ComputationResults>()),
      history_(std::make_unique<EditHistory>()) {
    QuitProgram = [] { QCoreApplication::exit(0); };
    ui::SetAfterEachHandler([this] { ProblemMayHaveChanged(); });
    // Every handler of every window runs guarded: an error is shown and the
    // program goes on.
    ui::SetHandlerErrorReport([dialogs = &services_.dialogs](std::string_view text) {
        (void)dialogs->MessageBox(text, ui::MessageKind::Error);
    });
    SetCaption("QVR2000 - Sheet Pile Wall");
    SetIcon(ui::Glyph::Application);
    SetColor(ui::clAqua);
    SetFont(ui::Font{"MS Sans Serif", 11, false, false, ui::clBlack});
    FontDialog1 = ui::Font{"MS Sans Serif", 13, true, false, ui::clBlack};
    FontDialog2 = ui::Font{"MS Sans Serif", 11, false, false, ui::clBlack};
    for (ui::FileDialogRequest* dialog : {&OpenDialog1, &SaveDialog1}) {
        dialog->filter = std::string(DatafileFilter);
        dialog->defaultExtension = "qvr";
    }
    CreateControls();
}

TFormQVR::~TFormQVR() {
    ui::SetAfterEachHandler(nullptr);
    ui::SetHandlerErrorReport(nullptr);
}

// ---------------------------------------------------------------- controls

void TFormQVR::CreateControls() {
    CreateMenu();
    CreateToolbar();
    CreateGeneralData();
    CreateOptions();
    CreateProgress();
}

void TFormQVR::CreateToolbar() {
    PanelQVR = new ui::Panel(this);
    PanelQVR->SetColor(ui::clLime);
    PanelQVR->SetHeight(ToolbarHeight);
    PanelQVR->SetAlign(ui::Align::Top);

    struct ButtonSpec {
        ui::SpeedButton** button;
        int left;  // negative: from the right edge, placed by PlaceRightButtons
        ui::Glyph glyph;
        const char* hint;
        void (TFormQVR::*handler)();
    };
    const ButtonSpec buttons[] = {
        {&SpeedButtonOpen, 0, ui::Glyph::Open, "Open", &TFormQVR::SpeedButtonOpenClick},
        {&SpeedButtonNew, 25, ui::Glyph::New, "New", &TFormQVR::New1Click},
        {&SpeedButtonSave, 50, ui::Glyph::Save, "Save", &TFormQVR::SpeedButtonSaveClick},
        {&SpeedButtonPrint, 75, ui::Glyph::Print, "Print", &TFormQVR::SpeedButtonPrintClick},
        {&SpeedButtonOptions, 100, ui::Glyph::Options, "Print Options", &TFormQVR::SpeedButtonOptionsClick},
        {&SpeedButtonSoils, 125, ui::Glyph::Layers, "Layers", &TFormQVR::SpeedButtonSoilsClick},
        {&SpeedButtonAnchors, 150, ui::Glyph::Anchors, "Anchors", &TFormQVR::SpeedButtonAnchorsClick},
        {&SpeedButtonAxial, 175, ui::Glyph::AxialForces, "Axial Forces", &TFormQVR::SpeedButtonAxialClick},
        {&SpeedButtonProfile, 200, ui::Glyph::Profiles, "Profiles", &TFormQVR::SpeedButtonProfileClick},
        {&SpeedButtonSections, 225, ui::Glyph::Sections, "Sections", &TFormQVR::SpeedButtonSectionsClick},
        {&SpeedButtonRun, 250, ui::Glyph::Compute, "Compute", &TFormQVR::SpeedButtonRunClick},
        {&SpeedButtonScreenOutput, 275, ui::Glyph::Tables, "Output Tables",
         &TFormQVR::SpeedButtonScreenOutputClick},
        {&SpeedButtonScreenGraphs, 300, ui::Glyph::Graphs, "Output Graphs",
         &TFormQVR::SpeedButtonScreenGraphsClick},
        {&SpeedButtonManual, -57, ui::Glyph::Manual, "Manual", &TFormQVR::SpeedButtonManualClick},
        {&SpeedButtonHelp, -32, ui::Glyph::Help, "Help", &TFormQVR::SpeedButtonHelpClick},
        {&SpeedButtonQuit, -82, ui::Glyph::Quit, "Quit", &TFormQVR::SpeedButtonQuitClick},
    };
    for (const ButtonSpec& entry : buttons) {
        auto* button = new ui::SpeedButton(PanelQVR);
        button->SetBounds(entry.left >= 0 ? entry.left : 0, 0, ButtonSize, ButtonSize);
        button->SetGlyph(entry.glyph);
        button->SetHint(entry.hint);
        button->OnClick = [this, handler = entry.handler] { (this->*handler)(); };
        *entry.button = button;
    }
    SpeedButtonQuit->SetVisible(false);
    SpeedButtonSave->SetEnabled(false);  // enabled by the start-up
}

void TFormQVR::CreateMenu() {
    ui::MainMenu& menu = Menu();
    auto item = [this](ui::MenuItem* parent, const char* caption, void (TFormQVR::*handler)()) {
        ui::MenuItem* made = parent != nullptr ? parent->AddItem(caption) : Menu().AddItem(caption);
        made->OnClick = [this, handler] { (this->*handler)(); };
        return made;
    };
    File1 = menu.AddMenu("&File");
    Open1 = item(File1, "&Open", &TFormQVR::SpeedButtonOpenClick);
    New1 = item(File1, "&New", &TFormQVR::New1Click);
    Save1 = item(File1, "&Save", &TFormQVR::SpeedButtonSaveClick);
    Print1 = item(File1, "&Print", &TFormQVR::SpeedButtonPrintClick);
    File1->AddSeparator();
    Quit2 = item(File1, "&Quit", &TFormQVR::SpeedButtonQuitClick);
    Edit1 = menu.AddMenu("&Edit");
    Undo1 = item(Edit1, "&Undo", &TFormQVR::Undo1Click);
    Redo1 = item(Edit1, "&Redo", &TFormQVR::Redo1Click);
    Help1 = menu.AddMenu("&Help");
    Info1 = item(Help1, "&Introduction", &TFormQVR::SpeedButtonHelpClick);
    Manual1 = item(Help1, "&Manual", &TFormQVR::SpeedButtonManualClick);
    Options1 = item(nullptr, "&Options", &TFormQVR::SpeedButtonOptionsClick);
    Soils1 = item(nullptr, "&Layers", &TFormQVR::SpeedButtonSoilsClick);
    Anchors1 = item(nullptr, "&Anchors", &TFormQVR::SpeedButtonAnchorsClick);
    Forces1 = item(nullptr, "A&xial", &TFormQVR::SpeedButtonAxialClick);
    Catalogue1 = item(nullptr, "&Profiles", &TFormQVR::SpeedButtonProfileClick);
    Sections1 = item(nullptr, "&Sections", &TFormQVR::SpeedButtonSectionsClick);
    Run1 = item(nullptr, "&Compute", &TFormQVR::SpeedButtonRunClick);
    Results1 = item(nullptr, "&Tables", &TFormQVR::SpeedButtonScreenOutputClick);
    Graphs1 = item(nullptr, "&Graphs", &TFormQVR::SpeedButtonScreenGraphsClick);
    MinimumLength1 = item(nullptr, "&Minimum Length", &TFormQVR::MinimumLength1Click);
    Pressures1 = item(nullptr, "Earth Press&ures", &TFormQVR::Pressures1Click);
    Sensitivity1 = item(nullptr, "Sensiti&vity", &TFormQVR::Sensitivity1Click);
    Verification1 = item(nullptr, "Ve&rification", &TFormQVR::Verification1Click);
    // The keys of a desktop program, from any window of the program.
    const std::pair<ui::MenuItem*, const char*> keys[] = {
        {New1, "Ctrl+N"},  {Open1, "Ctrl+O"}, {Save1, "Ctrl+S"}, {Print1, "Ctrl+P"},
        {Quit2, "Ctrl+Q"}, {Undo1, "Ctrl+Z"}, {Redo1, "Ctrl+Y"}, {Manual1, "F1"},
    };
    for (const auto& [entry, shortcut] : keys) entry->SetShortcut(shortcut);
    Undo1->SetEnabled(false);
    Redo1->SetEnabled(false);
    Results1->SetEnabled(false);
    Graphs1->SetEnabled(false);
    Pressures1->SetEnabled(false);
}

void TFormQVR::CreateGeneralData() {
    PanelGeneral = new ui::Panel(this);
    PanelGeneral->SetColor(ui::clLime);
    LabelGeneral = new ui::Label(PanelGeneral);
    LabelGeneral->SetFont(ui::Font{"MS Sans Serif", 13, true, false, ui::clWhite});
    LabelGeneral->SetCaption("Sheet Pile Wall : General Data");
    LabelGeneral->SetLeft(8);
    LabelGeneral->SetTop((PanelGeneralHeight - LabelGeneral->Height()) / 2);
    ButtonGeneralHelp = new ui::SpeedButton(PanelGeneral);
    ButtonGeneralHelp->SetGlyph(ui::Glyph::Help);
    ButtonGeneralHelp->SetHint("Help");
    ButtonGeneralHelp->OnClick = [this] { ButtonGeneralHelpClick(); };

    MainGrid = new ui::StringGrid(this);
    MainGrid->SetColCount(2);
    MainGrid->SetRowCount(GeneralRowCount);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(0);
    MainGrid->SetDefaultRowHeight(GridRowHeight);
    MainGrid->SetFixedColor(ui::clYellow);
    MainGrid->SetFont(ui::Font{"Courier New", 12, false, false, ui::clBlack});
    MainGrid->SetScrollBars(ui::ScrollBars::None);
    MainGrid->SetGridLines(true);
    MainGrid->SetEditing(true);
    MainGrid->SetTabs(true);
    MainGrid->OnSelectCell = [this](int col, int row, bool& allowed) {
        MainGridSelectCell(col, row, allowed);
    };
    MainGrid->OnKeyPress = [this](char32_t& key) { MainGridKeyPress(key); };
}

void TFormQVR::CreateOptions() {
    PanelOptions = new ui::Panel(this);
    PanelOptions->SetColor(ui::clLime);
    PanelOptions->SetWidth(OptionsWidth);
    PanelOptions->SetHeight(OptionsHeight);
    LabelOptions = new ui::Label(PanelOptions);
    LabelOptions->SetFont(ui::Font{"MS Sans Serif", 13, true, false, ui::clWhite});
    LabelOptions->SetCaption("Options");
    LabelOptions->SetLeft(8);
    LabelOptions->SetTop(6);
    struct BoxSpec {
        ui::CheckBox** box;
        const char* caption;
        bool checked;
    };
    const BoxSpec boxes[] = {
        {&CheckBoxGeneral, "Print General Data", true},
        {&CheckBoxLayers, "Print Layers Data", true},
        {&CheckBoxAnchors, "Print Anchors Data", true},
        {&CheckBoxAxial, "Print Axial Forces Data", true},
        {&CheckBoxCatalogue, "Print Catalogue", true},
        {&CheckBoxSections, "Print Sections", true},
        {&CheckBoxTables, "Print Output Tables", true},
        {&CheckBoxGraphs, "Print Output Graphs", true},
        {&CheckBoxColors, "Print Colors", false},
        {&CheckBoxSummary, "Print Summary", true},
        {&CheckBoxMinLength, "Print Minimum Length", false},
        {&CheckBoxPressures, "Print Earth Pressures", true},
        {&CheckBoxVerification, "Print Verification", false},
    };
    int top = 28;
    for (const BoxSpec& entry : boxes) {
        auto* box = new ui::CheckBox(PanelOptions);
        box->SetCaption(entry.caption);
        box->SetChecked(entry.checked);
        box->SetBounds(10, top, OptionsWidth - 20, OptionsRowHeight - 2);
        top += OptionsRowHeight;
        *entry.box = box;
    }
    PanelOptions->SetVisible(false);
}

void TFormQVR::CreateProgress() {
    PanelProgress = new ui::Panel(this);
    PanelProgress->SetColor(ui::clRed);
    PanelProgress->SetWidth(ProgressWidth);
    PanelProgress->SetHeight(ProgressHeight);
    const ui::Font white{"MS Sans Serif", 13, true, false, ui::clWhite};
    auto label = [&](const char* caption, int top) {
        auto* made = new ui::Label(PanelProgress);
        made->SetFont(white);
        made->SetCaption(caption);
        made->SetLeft(10);
        made->SetTop(top);
        return made;
    };
    Label1 = label("Computations", 8);
    Label2 = label("Loading Step : 0", 30);
    Label3 = label("Number of Plastic springs :  0", 52);
    Label4 = label(WritingOutputStartCaption, 74);
    Label4->SetVisible(false);
    PanelProgress->SetVisible(false);
}

// ----------------------------------------------------------------- events

void TFormQVR::FormCreate() {
    StartUp();
    MainGrid->SetFocus();
}

// The creation steps, which New repeats on the existing window.
void TFormQVR::StartUp() {
    // The folder last used, in this run or the one before, while it is there.
    std::string folder = WorkingFolder();
    if (const std::optional<std::string> last = ui::Remembered(LastFolderKey);
        last && !last->empty() && std::filesystem::is_directory(*last))
        folder = *last;
    OpenDialog1.initialFolder = SaveDialog1.initialFolder = folder;
    PlaceWindow();
    ResetProblem(program_.problem, program_.app);
    history_->Reset(program_.problem);
    // The reset cleared every shown flag: the windows follow their flags as
    // after Open, and the manual, which stays on screen, keeps its flag.
    HideInputAndOutputWindows();
    if (const ui::Form* manual = TheWindows().Manual) program_.app.ManualShown = manual->Visible();
    SpeedButtonSave->SetEnabled(true);
    SpeedButtonPrint->SetEnabled(true);
    Results1->SetEnabled(false);
    Graphs1->SetEnabled(false);
    Pressures1->SetEnabled(false);
    ProposeFileName();

    MainGrid->SetColWidth(0, LabelColWidth);
    MainGrid->SetColWidth(1, ValueColWidth);
    MainGrid->SetBounds(GridLeft, GridTop, GridWidth, GridHeight);
    PanelGeneral->SetBounds(GridLeft, GridTop - PanelGeneralHeight, GridWidth, PanelGeneralHeight);
    PanelOptions->SetLeft(GridLeft);
    PanelOptions->SetTop(GridTop + GridHeight + 10);
    PlaceRightButtons();
    ButtonGeneralHelp->SetBounds(GridWidth - 29, (PanelGeneralHeight - ButtonSize) / 2, ButtonSize,
                                 ButtonSize);
    PanelProgress->SetLeft(PanelOptions->Left() + PanelOptions->Width() + 10);
    PanelProgress->SetTop(PanelOptions->Top());
    PanelProgress->SetVisible(false);

    for (int row = 0; row < GeneralRowCount; ++row) MainGrid->SetCell(0, row, GeneralLabels[row]);
    WriteGeneralValues();
    MoveToFirstCell();
    RefreshGeneralData();
}

// 90 % of the screen, a twentieth of it from the top left corner; never
// smaller than 800 x 600, which then starts in the corner.
void TFormQVR::PlaceWindow() {
    const int screenWidth = ui::Screen::Width();
    const int screenHeight = ui::Screen::Height();
    SetBounds(0, 0, Width(), Height());
    int width = static_cast<int>(0.9 * screenWidth);
    int height = static_cast<int>(0.9 * screenHeight);
    int left = screenWidth / 20;
    int top = screenHeight / 20;
    if (screenWidth < 801) width = 800, left = 0;
    if (screenHeight < 601) height = 600, top = 0;
    SetBounds(left, top, width, height);
}

void TFormQVR::PlaceRightButtons() {
    SpeedButtonQuit->SetLeft(Width() - 82);
    SpeedButtonHelp->SetLeft(Width() - 32);
    SpeedButtonManual->SetLeft(Width() - 57);
}

void TFormQVR::FormActivate() {
    if (ui::BackgroundWorkRunning()) return;  // nothing is edited while a computation runs
    ProblemData& problem = program_.problem;
    UpdateLength(problem);
    ProposeFileName();
    WriteGeneralValues();
    MoveToFirstCell();
    FormPaint();
}

void TFormQVR::FormResize() {
    if (PanelQVR == nullptr) return;  // the frame is being built
    if (Width() < MinWindowWidth) SetWidth(MinWindowWidth);
    if (Height() < MinWindowHeight) SetHeight(MinWindowHeight);
    PlaceRightButtons();
}

void TFormQVR::FormPaint() {
    RefreshGeneralData();
    Repaint();
}

// ------------------------------------------------------- general-data grid

void TFormQVR::ProposeFileName() {
    OpenDialog1.fileName = SaveDialog1.fileName = program_.problem.General.FileName.str();
}

void TFormQVR::WriteGeneralValues() {
    const GeneralData& g = program_.problem.General;
    MainGrid->SetCell(1, RowLicensedUser, g.LicensedUser.view());
    MainGrid->SetCell(1, RowFileName, g.FileName.view());
    MainGrid->SetCell(1, RowProblemName, g.ProblemName.view());
    MainGrid->SetCell(1, RowLength, Fixed(g.Length, 12, 3));
    MainGrid->SetCell(1, RowElements, Int(g.NN, 8));
    MainGrid->SetCell(1, RowLayers, Int(g.NL, 8));
    MainGrid->SetCell(1, RowSteps, Int(g.NT, 8));
    MainGrid->SetCell(1, RowProfile, Int(g.NP, 8));
}

// A move made by the program, after every cell was rewritten from the data:
// nothing is taken in, so it is no edit and leaves the results valid.
void TFormQVR::MoveToFirstCell() {
    PlaceCursor(program_.app, *MainGrid, 1, 0);
}

void TFormQVR::EnableOutputCommands(bool enabled) {
    SpeedButtonScreenOutput->SetEnabled(enabled);
    SpeedButtonScreenGraphs->SetEnabled(enabled);
    Results1->SetEnabled(enabled);
    Graphs1->SetEnabled(enabled);
    Pressures1->SetEnabled(enabled);
}

void TFormQVR::RefreshGeneralData() {
    WriteGeneralValues();
    EnableOutputCommands(program_.app.ResultsValid);
    MoveToFirstCell();
    SpeedButtonSave->SetEnabled(true);
    SpeedButtonPrint->SetEnabled(true);
}

// Takes in the entry of the row being left, which the move is refused for
// while it is invalid. The row is the grid's own current one: the shared
// current cell may have been set meanwhile by another window's grid or by a
// toggle command.
void TFormQVR::MainGridSelectCell(int /*col*/, int row, bool& allowed) {
    ProblemData& problem = program_.problem;
    GeneralData& g = problem.General;
    AppState& state = program_.app;
    const int r = MainGrid->Row();
    if (r < 0 || r >= GeneralRowCount) return;
    const std::string entry = MainGrid->Cell(1, r);
    auto refuse = [&](std::string_view message) {
        (void)services_.dialogs.MessageBox(message, ui::MessageKind::Warning);
        allowed = false;
    };

    // A refused entry leaves the stored value in its cell; a stored one shows
    // as it was stored (a text cut, a count brought within its limits).
    if (r <= RowProblemName) {
        constexpr GeneralText texts[] = {GeneralText::LicensedUser, GeneralText::FileName,
                                         GeneralText::ProblemName};
        const EditResult edit = EditGeneralText(problem, texts[r], entry);
        if (!edit.stored) return refuse(edit.message);
        const Text* const stored[] = {&g.LicensedUser, &g.FileName, &g.ProblemName};
        if (stored[r]->view() != entry) MainGrid->SetCell(1, r, stored[r]->view());
        if (r == RowFileName) ProposeFileName();
    } else if (r == RowLength) {
        const EditResult edit = EditLength(problem, ParseRealPrefix(SkipSpaces(entry)));
        MainGrid->SetCell(1, r, Fixed(g.Length, 12, 3));
        if (!edit.stored) return refuse(edit.message);
    } else {
        constexpr GeneralCount counts[] = {GeneralCount::NN, GeneralCount::NL, GeneralCount::NT,
                                           GeneralCount::NP};
        const int* const stored[] = {&g.NN, &g.NL, &g.NT, &g.NP};
        const EditResult edit =
            EditCount(problem, counts[r - RowElements], ParseIntPrefix(SkipSpaces(entry)));
        MainGrid->SetCell(1, r, Int(*stored[r - RowElements], 8));
        if (!edit.stored) return refuse(edit.message);
        // A changed number of layers brings Length back to the depth of the last one.
        if (r == RowLayers) MainGrid->SetCell(1, RowLength, Fixed(g.Length, 12, 3));
    }

    allowed = true;
    state.ResultsValid = false;
    state.PageOffset = 0;
    state.CurrentRow = row;
    // Results of the old data are offered no longer.
    EnableOutputCommands(false);
}

void TFormQVR::MainGridKeyPress(char32_t& key) {
    EnterMovesDown(*MainGrid, key);
}

std::string GeneralDataHelpMessage() {
    return Concat("The general data of the program are:\n",
                  "- Licensed User : Identification of the user.  Printed on all output.\n",
                  "- File Name : Name of the datafile on disk; all files are of the type *.qvr,\n",
                  "- Problem Name : Identification of the problem.  Printed on all output,\n",
                  "- Length : Total length of the sheet pile wall, in m, the sum of all layer thicknesses,\n",
                  "- Number of Elements : Number of subdivisions in beam analysis (max. 1000),\n",
                  "- Number of Layers : Number of soil layers (max. 20),\n",
                  "- Number of Loading Steps : Number of loading steps (max. 20),\n",
                  "- Profile : Sheet pile profile from catalogue (max. 20).\n", std::string(67, '_'), "\n\n",
                  "It is suggested to define a new problem by starting from an existing datafile or a new\n",
                  "datafile, changing its name to a unique new name, and then editing the data.\n\n");
}

void TFormQVR::ButtonGeneralHelpClick() {
    (void)services_.dialogs.MessageBox(GeneralDataHelpMessage());
}

// --------------------------------------------------------------- commands

std::string IntroductionMessage() {
    return Concat(
        "QVR2000\n\n",
        "The sheet pile wall is treated as a beam in bending on an elastic support. The actions and\n",
        "reactions of the soil are represented by non-linear springs. For small displacements the\n",
        "soil stress is proportional to the displacement. The maximum horizontal effective stress\n",
        "follows from a passive, and the minimum from an active lateral stress coefficient. The\n",
        "stiffness of the elastic branch follows from the stroke: the difference in displacement\n",
        "between the active and the passive state.\n\n",
        "The user may enter data from a datafile, and edit data interactively.\n",
        "A problem is described by the following data :\n",
        "- General data, such as identification of the problem and the number of layers,\n",
        "- Data of soil layers, such as thickness and mechanical properties,\n",
        "- Data of anchors and lateral forces, acting between layers only,\n",
        "- Data of axial forces and external moment, acting on the top of the wall,\n",
        "- Data of available sheet pile profiles.\n",
        "Output consists of tables and graphs, presented on the screen, or on the printer. \n",
        "The input and output data to be printed are controlled by options selected from the Options "
        "menu.\n\n",
        "The method of analysis is described in the manual of the program and in the literature on\n",
        "beams on elastic foundations.\n", std::string(96, '-'), "\n",
        "QVR2000 is written by the QVR2000 developers and may be used and passed on freely.\n",
        "It comes without any warranty: the user is responsible for checking its results.\n");
}

void TFormQVR::SpeedButtonHelpClick() {
    (void)services_.dialogs.MessageBox(IntroductionMessage());
}

void TFormQVR::New1Click() {
    if (!MayDiscardProblem()) return;
    StartUp();
    FollowProblem();
}

void TFormQVR::SpeedButtonOpenClick() {
    if (!MayDiscardProblem()) return;
    OpenDialog1.fileName = program_.problem.General.FileName.str();
    const std::optional<std::string> chosen = services_.dialogs.OpenFile(OpenDialog1);
    const OpenOutcome outcome = OpenProblem(program_.problem, program_.app, chosen);
    if (!outcome.message.empty()) {
        (void)services_.dialogs.MessageBox(outcome.message,
                                           chosen ? ui::MessageKind::Error : ui::MessageKind::Information);
    }
    // A problem that could not be read leaves the one in memory, with its history.
    if (outcome.loaded) {
        history_->Reset(program_.problem);
        const std::string folder = std::filesystem::path(*chosen).parent_path().string();
        OpenDialog1.initialFolder = SaveDialog1.initialFolder = folder;
        ui::Remember(LastFolderKey, folder);
    }
    HideInputAndOutputWindows();
    RefreshGeneralData();
    FollowProblem();
}

// ------------------------------------------------------------ the problem

void TFormQVR::ForgetHistory() {
    history_->Reset(program_.problem);
    Undo1->SetEnabled(false);
    Redo1->SetEnabled(false);
}

bool TFormQVR::Modified() const {
    return history_->Modified(program_.problem);
}

void TFormQVR::ProblemMayHaveChanged() {
    // A computation works on its own copy; the windows follow once it has ended.
    if (ui::BackgroundWorkRunning() || Undo1 == nullptr) return;
    if (history_->Record(program_.problem)) FollowProblem();
    Undo1->SetEnabled(history_->CanUndo());
    Redo1->SetEnabled(history_->CanRedo());
}

void TFormQVR::FollowProblem() {
    // The picture of the layers and the step selector follow the new data.
    if (ChildForm* sections = TheWindows().Sections; sections != nullptr && sections->Visible())
        sections->FormPaint();
    if (verification_ != nullptr) verification_->ProblemChanged();
    if (sensitivity_ != nullptr) sensitivity_->ProblemChanged(program_.problem);
}

bool TFormQVR::MayDiscardProblem() {
    if (!ui::TakeInPendingEntries()) return false;
    ProblemMayHaveChanged();
    if (!Modified()) return true;
    const ui::MessageAnswer answer =
        services_.dialogs.MessageBox(Concat("The problem ", program_.problem.General.FileName.view(),
                                            " has changes that are not saved.\n\nSave them before going on?"),
                                     ui::MessageKind::Confirmation, ui::MessageButtons::SaveDiscardCancel);
    switch (answer) {
    case ui::MessageAnswer::Save:
        return SaveToFile();
    case ui::MessageAnswer::Discard:
        return true;
    case ui::MessageAnswer::Ok:
    case ui::MessageAnswer::Cancel:
        break;
    }
    return false;
}

bool TFormQVR::FormCloseQuery() {
    return MayDiscardProblem();
}

void TFormQVR::Undo1Click() {
    if (!ui::TakeInPendingEntries()) return;
    ProblemMayHaveChanged();  // an entry just taken in is the edit undone
    if (history_->Undo(program_.problem)) ShowRestoredProblem();
}

void TFormQVR::Redo1Click() {
    if (!ui::TakeInPendingEntries()) return;
    ProblemMayHaveChanged();
    if (history_->Redo(program_.problem)) ShowRestoredProblem();
}

// The problem is another one than the results were computed for: they are
// offered no longer, and every window shows the problem as it now is.
void TFormQVR::ShowRestoredProblem() {
    AppState& state = program_.app;
    state.ResultsValid = false;
    state.PageOffset = 0;
    WindowSet& w = TheWindows();
    for (ChildForm* window : {w.Soils, w.Profiles, w.Sections, w.Anchors, w.Axis})
        if (window != nullptr && window->Visible()) window->FormPaint();
    for (ChildForm* window : {w.Tables, w.Graphs, w.Pressures})
        if (window != nullptr) window->Hide();
    state.TablesShown = state.GraphsShown = false;
    RefreshGeneralData();
    FollowProblem();
    Undo1->SetEnabled(history_->CanUndo());
    Redo1->SetEnabled(history_->CanRedo());
}

void TFormQVR::SpeedButtonSaveClick() {
    (void)SaveToFile();
}

bool TFormQVR::SaveToFile() {
    if (!ui::TakeInPendingEntries()) return false;
    SaveDialog1.fileName = program_.problem.General.FileName.str();
    const std::string previousName = program_.problem.General.FileName.str();
    const std::optional<std::string> chosen = services_.dialogs.SaveFile(SaveDialog1);
    const SaveOutcome outcome = SaveProblem(program_.problem, chosen, services_.clock.Seconds());
    switch (outcome.kind) {
    case SaveOutcome::Saved:
        SaveDialog1.initialFolder = OpenDialog1.initialFolder = outcome.folder;
        ui::Remember(LastFolderKey, outcome.folder);
        WriteResultsUnderNewName(previousName);
        // The name the save gave the problem is no edit of the user's.
        history_->Absorb(program_.problem);
        history_->MarkSaved(program_.problem);
        break;
    case SaveOutcome::Cancelled:
    case SaveOutcome::ReservedName:
        (void)services_.dialogs.MessageBox(outcome.message, ui::MessageKind::Information);
        break;
    case SaveOutcome::Failed:
        (void)services_.dialogs.MessageBox(outcome.message, ui::MessageKind::Error);
        break;
    }
    RefreshGeneralData();
    return outcome.kind == SaveOutcome::Saved;
}

// The print job: the options panel shows while it runs; a job that finds the
// results invalid computes first.
void TFormQVR::SpeedButtonPrintClick() {
    if (!ui::TakeInPendingEntries()) return;
    AppState& state = program_.app;
    state.OptionsShown = true;
    PanelOptions->SetVisible(true);
    const print::PrintJobOptions options{
        CheckBoxGeneral->Checked(),     CheckBoxLayers->Checked(),    CheckBoxAnchors->Checked(),
        CheckBoxAxial->Checked(),       CheckBoxCatalogue->Checked(), CheckBoxSections->Checked(),
        CheckBoxTables->Checked(),      CheckBoxGraphs->Checked(),    CheckBoxColors->Checked(),
        CheckBoxSummary->Checked(),     CheckBoxMinLength->Checked(), CheckBoxPressures->Checked(),
        CheckBoxVerification->Checked()};
    (void)print::RunPrintJob(
        program_.problem, program_.app, options, services_, [this] { SpeedButtonRunClick(); },
        print::PrintFonts{FontDialog1, FontDialog2}, &program_.kept, &program_.outputs,
        program_.outputFolder);
    PanelOptions->SetVisible(state.OptionsShown);
}

// The output windows and the printout read the results from the output
// datafiles of the File Name. A save under a new name would leave them
// looking for files that do not exist, so the valid results, kept in memory
// since the computation, are written again under the new names. Without
// valid results nothing is written.
void TFormQVR::WriteResultsUnderNewName(const std::string& previousName) {
    const ProblemData& problem = program_.problem;
    if (!program_.app.ResultsValid) return;
    const int nt = std::clamp(problem.General.NT, 0, MaxStep);
    for (int step = 1; step <= nt; ++step) {
        const DatafileName name = OutputDatafileName(problem.General.FileName.view(), step);
        if (name.view() == OutputDatafileName(previousName, step).view() || !program_.kept.Has(step))
            continue;
        const bool written = WriteOutputDatafile(OutputDatafilePath(program_.outputFolder, problem, step),
                                                 program_.kept.Step(step), problem.General.NN);
        // The printout must know that this step's file under the new name is missing.
        program_.outputs.outcome[step] = written ? StepOutput::Written : StepOutput::NotWritten;
        if (!written)
            (void)services_.dialogs.MessageBox(Concat(UnableToWriteMessage, name.view()),
                                               ui::MessageKind::Error);
    }
}

void TFormQVR::MinimumLength1Click() {
    if (!ui::TakeInPendingEntries()) return;
    // Reads the problem only: the results and their files stay as they are.
    const auto result = std::make_unique<MinimumLengthResult>(FindMinimumLength(program_.problem));
    (void)services_.dialogs.MessageBox(MinimumLengthReport(program_.problem, *result),
                                       ui::MessageKind::Information);
}

void TFormQVR::Verification1Click() {
    if (!ui::TakeInPendingEntries()) return;
    ProblemMayHaveChanged();
    if (verification_ == nullptr)
        verification_ = ui::Form::Create<TFormVerification>(this, services_, program_);
    verification_->Show();
    verification_->BringToFront();
    verification_->Start();
}

void TFormQVR::Sensitivity1Click() {
    if (!ui::TakeInPendingEntries()) return;
    ProblemMayHaveChanged();
    if (sensitivity_ == nullptr)
        sensitivity_ = ui::Form::Create<TFormSensitivity>(this, services_, program_.problem);
    sensitivity_->Show();
    sensitivity_->BringToFront();
    sensitivity_->Start(program_.problem);
}

void TFormQVR::SpeedButtonOptionsClick() {
    AppState& state = program_.app;
    state.OptionsShown = !state.OptionsShown;
    PanelOptions->SetVisible(state.OptionsShown);
}

void TFormQVR::Toggle(ui::Form* window, bool& shown) {
    shown = !shown;
    if (window == nullptr) return;
    if (shown)
        window->BringToFront();
    else
        window->Hide();
}

void TFormQVR::SpeedButtonSoilsClick() {
    AppState& state = program_.app;
    state.CurrentCol = 1;
    state.CurrentRow = 2;
    ChildForm* soils = TheWindows().Soils;
    if (!state.SoilsShown) {
        // The window opens on step 0; its refresh sets its step selector so.
        state.CurrentStep = 0;
        if (soils != nullptr) soils->FormPaint();
    }
    Toggle(soils, state.SoilsShown);
}

void TFormQVR::SpeedButtonAnchorsClick() {
    AppState& state = program_.app;
    state.CurrentCol = 2;
    state.CurrentRow = 2;
    Toggle(TheWindows().Anchors, state.AnchorsShown);
}

void TFormQVR::SpeedButtonAxialClick() {
    AppState& state = program_.app;
    state.CurrentCol = 1;
    state.CurrentRow = 2;
    Toggle(TheWindows().Axis, state.AxialShown);
}

void TFormQVR::SpeedButtonProfileClick() {
    AppState& state = program_.app;
    state.CurrentCol = 1;
    state.CurrentRow = 2;
    Toggle(TheWindows().Profiles, state.ProfilesShown);
}

void TFormQVR::SpeedButtonSectionsClick() {
    Toggle(TheWindows().Sections, program_.app.SectionsShown);
}

void TFormQVR::SpeedButtonScreenOutputClick() {
    AppState& state = program_.app;
    state.CurrentStep = 1;
    Toggle(TheWindows().Tables, state.TablesShown);
}

void TFormQVR::SpeedButtonScreenGraphsClick() {
    AppState& state = program_.app;
    state.CurrentStep = 1;
    Toggle(TheWindows().Graphs, state.GraphsShown);
}

void TFormQVR::Pressures1Click() {
    ChildForm* window = TheWindows().Pressures;
    if (window == nullptr) return;
    if (window->Visible()) {
        window->Hide();
        return;
    }
    program_.app.CurrentStep = std::max(1, program_.app.CurrentStep);
    window->BringToFront();
    window->FormPaint();
}

void TFormQVR::SpeedButtonManualClick() {
    Toggle(TheWindows().Manual, program_.app.ManualShown);
}

void TFormQVR::SpeedButtonQuitClick() {
    if (!MayDiscardProblem()) return;
    if (QuitProgram) QuitProgram();
}

void TFormQVR::HideInputAndOutputWindows() {
    AppState& state = program_.app;
    WindowSet& w = TheWindows();
    const std::pair<ChildForm*, bool*> windows[] = {
        {w.Soils, &state.SoilsShown},       {w.Profiles, &state.ProfilesShown},
        {w.Sections, &state.SectionsShown}, {w.Anchors, &state.AnchorsShown},
        {w.Axis, &state.AxialShown},        {w.Tables, &state.TablesShown},
        {w.Graphs, &state.GraphsShown},
    };
    for (const auto& [window, shown] : windows) {
        *shown = false;
        if (window != nullptr) window->Hide();
    }
    if (w.Pressures != nullptr) w.Pressures->Hide();
    state.OptionsShown = false;
    PanelOptions->SetVisible(false);
}

// The computation of all loading steps; a floating-point fault ends it with
// its message and leaves the results and the output commands as they were.
//
// It runs off the user-interface thread, so the windows repaint while it
// computes and waits; the user's input waits until it has ended. The
// computing thread shares nothing with the painting one: it works on a copy
// of the problem, with an engine state and a keeper of its own, and hands
// back what it changed (the anchor forces stored as magnitudes, the results
// of every step, the outcome of every output datafile) once it has ended.
void TFormQVR::SpeedButtonRunClick() {
    if (ui::BackgroundWorkRunning()) return;  // one computation at a time
    if (!ui::TakeInPendingEntries()) return;
    ProblemMayHaveChanged();
    ProgressObserver progress(*this, services_, services_.clock.Seconds());
    UiRelay relay(progress);
    *work_ = program_.problem;
    OutputDatafileWriter writer(*work_, relay, program_.outputFolder);
    ComputationResults& kept = *computing_;  // every step in memory: summary, pressures, Save As
    ObserverList observer{&writer, &kept, &relay};
    HideInputAndOutputWindows();
    // The panel starts afresh: no output file of an earlier run is named.
    Label4->SetCaption(WritingOutputStartCaption);
    Label4->SetVisible(false);
    PanelProgress->SetVisible(true);
    PanelProgress->Repaint();
    ComputationSummary summary;
    ui::RunInBackground([&] { summary = RunComputation(*work_, *engine_, observer); });
    kept.summary = summary;
    TakeAnchorForces(program_.problem, *work_);
    history_->Absorb(program_.problem);  // the forces as magnitudes: no edit
    std::swap(program_.kept, kept);
    program_.outputs = writer.Outputs();
    PanelProgress->SetVisible(false);
    if (!summary.Completed()) {
        (void)services_.dialogs.MessageBox(summary.Message(), ui::MessageKind::Error);
        return;
    }
    program_.app.ResultsValid = true;
    EnableOutputCommands(true);
}

}  // namespace qvr::win
