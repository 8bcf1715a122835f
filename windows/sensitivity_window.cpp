// The sensitivity window: the study on a worker thread, watched by a ticker of the event loop.
#include "windows/sensitivity_window.h"

#include "model/numbers.h"
#include "platform/screen.h"
#include "platform/string_grid.h"
#include "print/study_chart.h"
#include "results/output_datafile.h"
#include "windows/window_set.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

#include <optional>
#include <string>
#include <vector>

namespace qvr::win {

namespace {

constexpr int PanelHeight = 33;
constexpr int ButtonWidth = 60;
constexpr int TableWidth = 330;  // the table beside the chart
constexpr int ChartTop = 2 * PanelHeight;
constexpr const char* RangeMessage = "The range is a fraction between 0 and 1, such as 0.1.";

}  // namespace

TFormSensitivity::TFormSensitivity(ui::Form* owner, ui::Services services, const ProblemData& problem)
    : ui::Form(owner, OwnerKind::Companion), services_(services), live_(problem),
      problem_(std::make_unique<ProblemData>()) {
    SetCaption("Sensitivity");
    PanelTop = new ui::Panel(this);
    PanelTop->SetAlign(ui::Align::Top);
    PanelTop->SetHeight(PanelHeight);
    PanelTop->SetColor(ui::clSilver);
    LabelStatus = new ui::Label(PanelTop);
    LabelStatus->SetLeft(8);
    LabelStatus->SetTop(9);
    ProgressBarStudy = new ui::ProgressBar(PanelTop);
    ButtonCancel = new ui::SpeedButton(PanelTop);
    ButtonCancel->SetCaption("Cancel");
    ButtonCancel->OnClick = [this] { ButtonCancelClick(); };
    ButtonPrint = new ui::SpeedButton(PanelTop);
    ButtonPrint->SetCaption("Print");
    ButtonPrint->OnClick = [this] { ButtonPrintClick(); };
    ButtonPrint->SetEnabled(false);
    ButtonCancel->SetEnabled(false);

    PanelOptions = new ui::Panel(this);
    PanelOptions->SetBounds(0, PanelHeight, 760, PanelHeight);
    PanelOptions->SetColor(ui::clSilver);
    LabelRange = new ui::Label(PanelOptions);
    LabelRange->SetCaption("Range");
    LabelRange->SetBounds(8, 9, 40, 16);
    ComboBoxRange = new ui::ComboBox(PanelOptions);
    ComboBoxRange->SetItems({"0.05", "0.1", "0.2", "0.3"});
    ComboBoxRange->SetText(Fixed(study::DefaultRange, 0, 1));
    ComboBoxRange->SetBounds(50, 5, 70, 23);
    LabelShifts = new ui::Label(PanelOptions);
    LabelShifts->SetCaption("Shifts (m)");
    LabelShifts->SetBounds(132, 9, 60, 16);
    ComboBoxShifts = new ui::ComboBox(PanelOptions);
    ComboBoxShifts->SetItems({"", "Zw:right=0.5", "Zw:left=0.5", "dig=0.3", "Zw:right=0.5 dig=0.3"});
    ComboBoxShifts->SetText("");
    ComboBoxShifts->SetBounds(194, 5, 200, 23);
    CheckBoxMinLength = new ui::CheckBox(PanelOptions);
    CheckBoxMinLength->SetCaption("Minimum length");
    CheckBoxMinLength->SetBounds(406, 7, 130, 19);
    ButtonRun = new ui::SpeedButton(PanelOptions);
    ButtonRun->SetCaption("Run");
    ButtonRun->OnClick = [this] { ButtonRunClick(); };
    GridTable = new ui::StringGrid(this);
    GridTable->SetFixedCols(0);
    GridTable->SetScrollBars(ui::ScrollBars::Both);
    GridTable->SetDefaultRowHeight(18);
    GridTable->SetColCount(1);
    GridTable->SetRowCount(1);
    ComboBoxFigure = new ui::ComboBox(PanelTop);
    ComboBoxFigure->SetEditable(false);
    ComboBoxFigure->SetEnabled(false);
    ComboBoxFigure->OnChange = [this] { (void)SetChartFigure(ComboBoxFigure->Text()); };
    ticker_.OnTick = [this] { TickerTick(); };
}

TFormSensitivity::~TFormSensitivity() {
    StopWorker();
}

void TFormSensitivity::FormCreate() {
    SetClientWidth(1000);
    SetClientHeight(560);
    PlaceClearOfToolbar(*this, 40);
    SetColor(ui::clWhite);
    SetMinSize(720, 360);
    FormResize();
}

void TFormSensitivity::FormResize() {
    const int right = ClientWidth() - 4;
    ButtonPrint->SetBounds(right - ButtonWidth, 4, ButtonWidth, 25);
    ButtonCancel->SetBounds(right - 2 * ButtonWidth - 4, 4, ButtonWidth, 25);
    constexpr int BarWidth = 200;
    ProgressBarStudy->SetBounds(ButtonCancel->Left() - 8 - BarWidth, 7, BarWidth, 19);
    PanelOptions->SetBounds(0, PanelHeight, ClientWidth(), PanelHeight);
    ButtonRun->SetBounds(ClientWidth() - 4 - ButtonWidth, 4, ButtonWidth, 25);
    GridTable->SetBounds(std::max(0, ClientWidth() - TableWidth), ChartTop,
                         std::min(TableWidth, ClientWidth()), std::max(0, ClientHeight() - ChartTop));
    constexpr int FigureWidth = 70;
    ComboBoxFigure->SetBounds(ProgressBarStudy->Left() - 8 - FigureWidth, 5, FigureWidth, 23);
}

bool TFormSensitivity::SetChartFigure(std::string_view name) {
    const std::optional<study::Response> figure = print::ChartFigureNamed(result_, name);
    if (!hasResult_ || !figure) return false;
    figure_ = *figure;
    const std::string own = study::ResponseName(figure_);
    if (ComboBoxFigure->Text() != own)
        for (int i = 0; i < ComboBoxFigure->ItemCount(); ++i)
            if (ComboBoxFigure->Item(i) == own) ComboBoxFigure->SetItemIndex(i);
    Repaint();
    return true;
}

void TFormSensitivity::FormClose() {
    StopWorker();
}

void TFormSensitivity::StopWorker() {
    ticker_.Stop();
    if (!worker_.joinable()) return;
    progress_.cancel = true;
    worker_.join();
}

std::optional<study::SensitivityOptions> TFormSensitivity::ReadOptions() {
    auto refuse = [&](const std::string& message) {
        (void)services_.dialogs.MessageBox(message, ui::MessageKind::Error);
        return std::nullopt;
    };
    study::SensitivityOptions options;
    const std::string range = ComboBoxRange->Text();
    const auto [end, error] = std::from_chars(range.data(), range.data() + range.size(), options.range);
    if (error != std::errc() || end != range.data() + range.size() ||
        !(options.range > 0 && options.range < 1))
        return refuse(RangeMessage);
    std::istringstream shifts(ComboBoxShifts->Text());
    for (std::string text; shifts >> text;) {
        const auto shift = study::ParseShift(text);
        if (!shift) return refuse(Concat("A shift is ", study::ShiftSyntax, ", not ", text, "."));
        if (!study::ParameterInProblem(shift->parameter, *problem_))
            return refuse(study::NotInProblemMessage(shift->parameter, *problem_));
        if (shift->distance > study::ShiftRoom(*problem_, shift->parameter))
            return refuse(Concat(text, ": the layers beside it let it move at most ",
                                 Fixed(study::ShiftRoom(*problem_, shift->parameter), 0, 3), " m."));
        options.shifts.push_back(*shift);
    }
    options.minimumLength = CheckBoxMinLength->Checked();
    return options;
}

void TFormSensitivity::ButtonRunClick() {
    if (!ui::TakeInPendingEntries()) return;
    Start(live_);
}

void TFormSensitivity::ProblemChanged(const ProblemData& problem) {
    if (problem == *problem_ && (Running() || hasResult_)) return;
    if (Visible()) {
        Start(problem);
        return;
    }
    StopWorker();
    hasResult_ = false;
    ClearTable();
    LabelStatus->SetCaption("Not started");
    ButtonPrint->SetEnabled(false);
}

void TFormSensitivity::Start(const ProblemData& problem) {
    StopWorker();
    *problem_ = problem;
    // Nothing of an earlier study stays beside a chart that is cleared.
    hasResult_ = false;
    ClearTable();
    ButtonPrint->SetEnabled(false);
    Repaint();
    const std::optional<study::SensitivityOptions> options = ReadOptions();
    if (!options) {
        LabelStatus->SetCaption("Not started");
        return;
    }
    options_ = *options;
    progress_.done = 0;
    progress_.cancel = false;
    finished_ = false;
    hasResult_ = false;
    Repaint();
    ProgressBarStudy->SetMax(study::SensitivityAnalyses(*problem_, options_));
    ProgressBarStudy->SetPosition(0);
    LabelStatus->SetCaption("Computing ...");
    ButtonCancel->SetEnabled(true);
    ButtonPrint->SetEnabled(false);
    failure_ = nullptr;
    try {
        worker_ = std::jthread([this] {
            // An exception must not leave the thread: it would end the program.
            try {
                running_ = Study(*problem_, options_, &progress_);
            } catch (...) {
                failure_ = std::current_exception();
            }
            finished_ = true;
        });
    } catch (...) {
        failure_ = std::current_exception();
        finished_ = true;
    }
    ticker_.Start();
}

void TFormSensitivity::ButtonCancelClick() {
    if (Running()) progress_.cancel = true;
}

void TFormSensitivity::TickerTick() {
    ProgressBarStudy->SetPosition(progress_.done.load());
    if (finished_) Finish();
}

void TFormSensitivity::Finish() {
    ticker_.Stop();
    if (worker_.joinable()) worker_.join();
    ButtonCancel->SetEnabled(false);
    if (failure_) {
        // Shown by the main window's report of a failed command; the
        // program and this window go on.
        LabelStatus->SetCaption("Failed");
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    if (running_.cancelled) {
        LabelStatus->SetCaption("Cancelled");
        ClearTable();
        Repaint();
        return;
    }
    result_ = std::move(running_);
    hasResult_ = true;
    ProgressBarStudy->SetPosition(ProgressBarStudy->Max());
    LabelStatus->SetCaption(Concat(Int(static_cast<long long>(result_.rows.size()), 0), " parameters at -",
                                   Fixed(100 * result_.range, 0, 0), " % and +",
                                   Fixed(100 * result_.range, 0, 0), " %"));
    ButtonPrint->SetEnabled(true);
    FillTable();
    // The figures of this study to choose from; |M| first.
    std::vector<std::string> figures;
    for (const study::Response& r : print::ChartFigures(result_)) figures.push_back(study::ResponseName(r));
    ComboBoxFigure->SetItems(figures);
    ComboBoxFigure->SetItemIndex(0);
    ComboBoxFigure->SetEnabled(true);
    figure_ = {};
    Repaint();
}

void TFormSensitivity::ClearTable() {
    GridTable->SetFixedRows(0);
    GridTable->SetColCount(1);
    GridTable->SetRowCount(1);
    GridTable->SetCell(0, 0, "");
    ComboBoxFigure->SetItems({});
    ComboBoxFigure->SetEnabled(false);
}

void TFormSensitivity::FillTable() {
    constexpr int Fixed = 3;  // parameter, base, step
    const int responses = static_cast<int>(result_.responses.size());
    GridTable->SetColCount(Fixed + 2 * responses);
    GridTable->SetRowCount(1 + static_cast<int>(result_.rows.size()));
    GridTable->SetFixedRows(1);
    GridTable->SetColWidth(0, 64);
    GridTable->SetColWidth(1, 64);
    GridTable->SetColWidth(2, 32);
    GridTable->SetCell(0, 0, "parameter");
    GridTable->SetCell(1, 0, "base");
    GridTable->SetCell(2, 0, "step");
    for (int r = 0; r < responses; ++r) {
        const std::string name = study::ResponseName(result_.responses[static_cast<std::size_t>(r)]);
        for (int side = 0; side < 2; ++side) {
            GridTable->SetColWidth(Fixed + 2 * r + side, 52);
            GridTable->SetCell(Fixed + 2 * r + side, 0, Concat(name, side == 0 ? " -" : " +"));
        }
    }
    for (std::size_t k = 0; k < result_.rows.size(); ++k) {
        const study::SensitivityRow& row = result_.rows[k];
        const int y = 1 + static_cast<int>(k);
        GridTable->SetCell(0, y, study::ParameterName(row.parameter));
        GridTable->SetCell(1, y, study::Figure(row.baseValue));
        GridTable->SetCell(2, y, Int(row.baseStep, 0));
        for (int r = 0; r < responses; ++r) {
            const study::Response& response = result_.responses[static_cast<std::size_t>(r)];
            GridTable->SetCell(Fixed + 2 * r, y, study::Cell(result_, row.low, response));
            GridTable->SetCell(Fixed + 2 * r + 1, y, study::Cell(result_, row.high, response));
        }
    }
}

void TFormSensitivity::DrawChart(ui::Canvas& canvas) const {
    if (!hasResult_) return;
    print::DrawTornadoChart(
        canvas, {0, ChartTop, std::max(0, ClientWidth() - TableWidth), ClientHeight() - ChartTop, 1.0},
        *problem_, result_, figure_);
}

void TFormSensitivity::ButtonPrintClick() {
    if (!hasResult_) return;
    ui::Printer& printer = services_.printer;
    // The name the problem has now (a save may have renamed it since the study).
    printer.SetJobName(Concat(OutputStem(live_.General.FileName.view()), "-sensitivity"));
    if (!services_.dialogs.PrintSetup(printer)) return;
    if (!printer.BeginDoc()) {
        (void)services_.dialogs.MessageBox("The printer could not be started.", ui::MessageKind::Error);
        return;
    }
    print::DrawTornadoChart(printer.Canvas(),
                            {0, 0, printer.PageWidth(), printer.PageHeight(), printer.Resolution() / 96.0},
                            *problem_, result_, figure_);
    if (!printer.EndDoc())
        (void)services_.dialogs.MessageBox("The printout could not be finished.", ui::MessageKind::Error);
}

}  // namespace qvr::win
