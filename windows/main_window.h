// TFormQVR: the program's application window, with the toolbar and menu of
// every command, the general-data grid, the print options and the progress
// panel of a computation.
#pragma once

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/services.h"
#include "platform/string_grid.h"

#include <functional>
#include <memory>
#include <string>

namespace qvr {
class ComputationResults;
class EditHistory;
struct EngineState;
struct ProblemData;
struct ProgramState;
}  // namespace qvr

namespace qvr::win {

class ChildForm;
class TFormSensitivity;
class TFormVerification;

class TFormQVR : public ui::Form {
public:
    TFormQVR(ui::Services services, ProgramState& program);
    ~TFormQVR() override;

    // The refresh of the window (RefreshGeneralData), followed by a repaint.
    void FormPaint();

    // Toolbar (PanelQVR) and its buttons.
    ui::Panel* PanelQVR = nullptr;
    ui::SpeedButton* SpeedButtonOpen = nullptr;
    ui::SpeedButton* SpeedButtonNew = nullptr;
    ui::SpeedButton* SpeedButtonSave = nullptr;
    ui::SpeedButton* SpeedButtonPrint = nullptr;
    ui::SpeedButton* SpeedButtonOptions = nullptr;
    ui::SpeedButton* SpeedButtonSoils = nullptr;
    ui::SpeedButton* SpeedButtonAnchors = nullptr;
    ui::SpeedButton* SpeedButtonAxial = nullptr;
    ui::SpeedButton* SpeedButtonProfile = nullptr;
    ui::SpeedButton* SpeedButtonSections = nullptr;
    ui::SpeedButton* SpeedButtonRun = nullptr;
    ui::SpeedButton* SpeedButtonScreenOutput = nullptr;
    ui::SpeedButton* SpeedButtonScreenGraphs = nullptr;
    ui::SpeedButton* SpeedButtonManual = nullptr;
    ui::SpeedButton* SpeedButtonHelp = nullptr;
    ui::SpeedButton* SpeedButtonQuit = nullptr;

    // Main menu.
    ui::MenuItem* Edit1 = nullptr;
    ui::MenuItem* Undo1 = nullptr;
    ui::MenuItem* Redo1 = nullptr;
    ui::MenuItem* File1 = nullptr;
    ui::MenuItem* Open1 = nullptr;
    ui::MenuItem* New1 = nullptr;
    ui::MenuItem* Save1 = nullptr;
    ui::MenuItem* Print1 = nullptr;
    ui::MenuItem* Quit2 = nullptr;
    ui::MenuItem* Help1 = nullptr;
    ui::MenuItem* Info1 = nullptr;
    ui::MenuItem* Manual1 = nullptr;
    ui::MenuItem* Options1 = nullptr;
    ui::MenuItem* Soils1 = nullptr;
    ui::MenuItem* Anchors1 = nullptr;
    ui::MenuItem* Forces1 = nullptr;
    ui::MenuItem* Catalogue1 = nullptr;
    ui::MenuItem* Sections1 = nullptr;
    ui::MenuItem* Run1 = nullptr;
    ui::MenuItem* Results1 = nullptr;
    ui::MenuItem* Graphs1 = nullptr;
    ui::MenuItem* MinimumLength1 = nullptr;
    ui::MenuItem* Pressures1 = nullptr;  // "Earth Pressures"
    ui::MenuItem* Sensitivity1 = nullptr;
    ui::MenuItem* Verification1 = nullptr;

    // General data.
    ui::Panel* PanelGeneral = nullptr;
    ui::Label* LabelGeneral = nullptr;
    ui::SpeedButton* ButtonGeneralHelp = nullptr;
    ui::StringGrid* MainGrid = nullptr;

    // Print options.
    ui::Panel* PanelOptions = nullptr;
    ui::Label* LabelOptions = nullptr;
    ui::CheckBox* CheckBoxGeneral = nullptr;
    ui::CheckBox* CheckBoxLayers = nullptr;
    ui::CheckBox* CheckBoxAnchors = nullptr;
    ui::CheckBox* CheckBoxAxial = nullptr;
    ui::CheckBox* CheckBoxCatalogue = nullptr;
    ui::CheckBox* CheckBoxSections = nullptr;
    ui::CheckBox* CheckBoxTables = nullptr;
    ui::CheckBox* CheckBoxGraphs = nullptr;
    ui::CheckBox* CheckBoxSummary = nullptr;
    ui::CheckBox* CheckBoxMinLength = nullptr;
    ui::CheckBox* CheckBoxPressures = nullptr;
    ui::CheckBox* CheckBoxVerification = nullptr;
    ui::CheckBox* CheckBoxColors = nullptr;

    // Progress of a computation.
    ui::Panel* PanelProgress = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;

    // The two file dialogs as they will next be run, and the print job's
    // title and text fonts.
    ui::FileDialogRequest OpenDialog1;
    ui::FileDialogRequest SaveDialog1;
    ui::Font FontDialog1;
    ui::Font FontDialog2;

    // Command handlers.
    void SpeedButtonOpenClick();
    void New1Click();
    void SpeedButtonSaveClick();
    void SpeedButtonPrintClick();
    void SpeedButtonOptionsClick();
    void SpeedButtonSoilsClick();
    void SpeedButtonAnchorsClick();
    void SpeedButtonAxialClick();
    void SpeedButtonProfileClick();
    void SpeedButtonSectionsClick();
    void SpeedButtonRunClick();
    void SpeedButtonScreenOutputClick();
    void SpeedButtonScreenGraphsClick();
    void Pressures1Click();  // shows or hides the earth pressures window
    // The shortest wall that stands for the present data, shown in a message.
    void MinimumLength1Click();
    // Opens the sensitivity window (made at the first call) on the problem as it is.
    void Sensitivity1Click();
    [[nodiscard]] TFormSensitivity* SensitivityWindow() const { return sensitivity_; }
    // Opens the verification window (made at the first call) on the problem as it is.
    void Verification1Click();
    [[nodiscard]] TFormVerification* VerificationWindow() const { return verification_; }
    void SpeedButtonManualClick();
    void SpeedButtonHelpClick();
    void SpeedButtonQuitClick();
    // Undo and redo of the problem's edits, made in any window.
    void Undo1Click();
    void Redo1Click();

    // What follows each event handler of the program: a change of the
    // problem is recorded as one edit for undo, and the windows that show
    // the problem are brought up to date with it.
    void ProblemMayHaveChanged();
    // The problem as it stands is the one the program starts with: no edit
    // to undo, no changes to save.
    void ForgetHistory();
    // The problem differs from the one last opened, made new or saved.
    [[nodiscard]] bool Modified() const;
    // Before the problem is replaced or the program ends: every pending entry
    // taken in, and with unsaved changes the user asked whether to save
    // them first. False when the user chose to go on working (Cancel, a
    // refused entry or a save that did not happen).
    [[nodiscard]] bool MayDiscardProblem();

    // The general-data grid.
    void RefreshGeneralData();
    void MainGridSelectCell(int col, int row, bool& allowed);
    void MainGridKeyPress(char32_t& key);
    void ButtonGeneralHelpClick();

    // What Quit does: ends the event loop with exit status 0 (tests replace it).
    std::function<void()> QuitProgram;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormResize() override;
    bool FormCloseQuery() override;

private:
    // The save of the Save command; true when the problem was saved.
    bool SaveToFile();
    // The windows that show the problem follow it after an edit, an undo,
    // Open or New.
    void FollowProblem();
    // After an undo or redo: the results no longer belong to the problem.
    void ShowRestoredProblem();
    void CreateControls();
    void CreateToolbar();
    void CreateMenu();
    void CreateGeneralData();
    void CreateOptions();
    void CreateProgress();
    // The creation steps that New repeats.
    void StartUp();
    void PlaceWindow();
    void PlaceRightButtons();
    void ProposeFileName();
    void WriteGeneralValues();
    void MoveToFirstCell();
    void EnableOutputCommands(bool enabled);
    // Hides the options panel and the seven windows Open and Compute hide,
    // clearing their shown flags (the manual stays).
    void HideInputAndOutputWindows();
    // Shows the window when its flag is clear, hides it when set.
    void Toggle(ui::Form* window, bool& shown);

    // Writes the results kept from the last computation under the output
    // names of the File Name when a save changed it from previousName.
    void WriteResultsUnderNewName(const std::string& previousName);

    ui::Services services_;
    ProgramState& program_;
    // What a computation works on, apart from what the windows paint: a copy
    // of the problem, an engine state and a keeper of every step's results.
    std::unique_ptr<ProblemData> work_;
    std::unique_ptr<EngineState> engine_;
    std::unique_ptr<ComputationResults> computing_;
    std::unique_ptr<EditHistory> history_;
    TFormSensitivity* sensitivity_ = nullptr;    // a tool window: the main window owns it
    TFormVerification* verification_ = nullptr;  // a tool window: the main window owns it
};

// The texts of the two help messages.
[[nodiscard]] std::string IntroductionMessage();
[[nodiscard]] std::string GeneralDataHelpMessage();

}  // namespace qvr::win
