// TFormSensitivity: the sensitivity study of the problem in memory, with its
// range, shifts and minimum length as chosen in the window, run on a thread
// of its own with a progress bar and Cancel, drawn as a tornado chart of the
// largest moment beside the table of every response, and printed on one page.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/progress_bar.h"
#include "platform/services.h"
#include "platform/string_grid.h"
#include "studies/study_sensitivity.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace qvr::win {

class TFormSensitivity final : public ui::Form {
public:
    // problem: the program's problem, which Run reads afresh each time.
    TFormSensitivity(ui::Form* owner, ui::Services services, const ProblemData& problem);
    ~TFormSensitivity() override;

    // Starts the study of a copy of the problem as it is now (a study still
    // running is cancelled first) and clears the chart until it ends. The
    // problem, the results of the last computation and the output datafiles
    // are not touched.
    // The options are those of the controls; where they cannot be read a
    // message says why and no study starts.
    void Start(const ProblemData& problem);
    // The study again on the program's problem as it is now, with the options
    // as they are now.
    void ButtonRunClick();
    // The program's problem has changed (an edit, an undo, Open, New): a
    // shown window studies it afresh; a hidden one drops the study of the
    // old problem and studies the new one when it is shown again.
    void ProblemChanged(const ProblemData& problem);
    void ButtonCancelClick();
    // The chart on one page of the services' printer, after the print dialog.
    void ButtonPrintClick();
    // The progress bar from the count of finished analyses; at the end the
    // result is taken over and drawn.
    void TickerTick();

    // A study was started and its result is not yet taken over.
    [[nodiscard]] bool Running() const { return worker_.joinable(); }
    [[nodiscard]] bool HasResult() const { return hasResult_; }
    [[nodiscard]] const study::SensitivityResult& Result() const { return result_; }
    void DrawChart(ui::Canvas& canvas) const;
    // The figure the chart shows and prints (|M| until another is chosen in
    // ComboBoxFigure): its name as the chart writes it ("|M|", "F1", ...);
    // false when the study has no such figure.
    bool SetChartFigure(std::string_view name);
    [[nodiscard]] const study::Response& ChartFigure() const { return figure_; }

    // The study the worker runs (tests put one in that fails as a thread
    // that cannot be created does).
    std::function<study::SensitivityResult(const ProblemData&, const study::SensitivityOptions&,
                                           study::Progress*)>
        Study = study::RunSensitivity;

    ui::Panel* PanelTop = nullptr;
    ui::Label* LabelStatus = nullptr;
    ui::ProgressBar* ProgressBarStudy = nullptr;
    ui::SpeedButton* ButtonCancel = nullptr;
    ui::SpeedButton* ButtonPrint = nullptr;
    // The options: the range R ("0.1"), the shifts ("Zw:right=0.5 dig=0.3",
    // separated by blanks), the minimum length of every case, and Run.
    ui::Panel* PanelOptions = nullptr;
    ui::Label* LabelRange = nullptr;
    ui::ComboBox* ComboBoxRange = nullptr;
    ui::Label* LabelShifts = nullptr;
    ui::ComboBox* ComboBoxShifts = nullptr;
    ui::CheckBox* CheckBoxMinLength = nullptr;
    ui::SpeedButton* ButtonRun = nullptr;
    // Beside the chart: one row per parameter, its base value and step, and
    // the change of every response at -R and +R, as qvrtool prints them.
    ui::StringGrid* GridTable = nullptr;
    ui::ComboBox* ComboBoxFigure = nullptr;

protected:
    void FormCreate() override;
    void FormResize() override;
    void FormClose() override;
    void FormDraw(ui::Canvas& canvas) override { DrawChart(canvas); }

private:
    void StopWorker();
    void Finish();
    // The options of the controls, or nothing after a message saying what is wrong.
    [[nodiscard]] std::optional<study::SensitivityOptions> ReadOptions();
    void FillTable();
    // No study shown: the table empty, beside the empty chart.
    void ClearTable();

    ui::Services services_;
    const ProblemData& live_;  // the program's problem
    ui::Ticker ticker_{50};
    std::unique_ptr<ProblemData> problem_;  // the copy the study runs on
    study::SensitivityOptions options_;     // of the study running or last run
    study::Progress progress_;
    study::SensitivityResult running_;  // written by the worker only
    study::SensitivityResult result_;   // what is drawn
    bool hasResult_ = false;
    std::exception_ptr failure_;  // what ended the worker, if it threw
    study::Response figure_;
    std::atomic<bool> finished_{false};
    std::jthread worker_;
};

}  // namespace qvr::win
