// TFormSoils: the ten soil properties, names and thicknesses of the layers,
// one loading step and one side of the wall at a time, with the rules that
// carry an edit into the later steps and (in the initial state) to both sides.
#pragma once

#include "platform/controls.h"
#include "platform/services.h"
#include "platform/string_grid.h"
#include "windows/window_set.h"

#include <string>

namespace qvr::win {

class TFormSoils : public ChildForm {
public:
    TFormSoils(ui::Form* owner, ui::Services services, ProgramState& program);

    void FormPaint() override;
    void FillSoilGrid();

    // The controls, for the main window and for tests.
    ui::Panel* PanelSoil = nullptr;
    ui::Label* LabelStep = nullptr;
    ui::ComboBox* ComboBoxStep = nullptr;
    ui::ComboBox* ComboBoxSide = nullptr;
    ui::Label* LabelSide = nullptr;
    ui::SpeedButton* SpeedButtonHelp = nullptr;
    // Enters Ka, Kp and Kn from the friction angle phi' of the current layer.
    ui::SpeedButton* SpeedButtonFromPhi = nullptr;
    ui::StringGrid* SoilGrid = nullptr;

    void ComboBoxStepChange();
    void ComboBoxSideChange();
    void SoilGridSelectCell(int col, int row, bool& canSelect);
    void SoilGridKeyPress(char32_t& key);
    void SpeedButtonHelpClick();
    void SpeedButtonFromPhiClick();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

private:
    void ShowDerivedCoefficients(int row);
    // Takes in the cell (col, row); false when the cursor must stay in it.
    bool TakeName(int layer, int col, int row);
    bool TakeNumber(int layer, int col, int row);

    ui::Services services_;
    ProgramState& program_;
};

// The help text of the soil layers window.
[[nodiscard]] std::string SoilsHelpText();

}  // namespace qvr::win
