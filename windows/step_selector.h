// The loading-step selector of the step windows, the lime panel that holds
// it, its items and the step a typed or chosen text stands for.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

#include <string_view>

namespace qvr::win {

// Replaces the items by the steps first..last, each as "%2d" (" 1", "10").
void FillStepSelector(ui::ComboBox& combo, int first, int last);
// The step a selector's text stands for, clamped to first..last: its leading
// whole number (the items begin with a blank), 0 when it has none.
[[nodiscard]] int StepFromText(std::string_view text, int first, int last);
// A step chosen or typed in the selector: CurrentStep := the step of its text
// within first..last, and the selector shows that step's item.
void TakeSelectedStep(ui::ComboBox& combo, int first, int last);

}  // namespace qvr::win

namespace qvr::win {

// The lime strip across the top of a step window: the label, the step
// selector and the help button (placed by the window at its right edge).
struct StepPanel {
    ui::Panel* panel = nullptr;
    ui::Label* label = nullptr;
    ui::ComboBox* combo = nullptr;
    ui::SpeedButton* help = nullptr;
};
inline constexpr int StepPanelHeight = 30;
[[nodiscard]] StepPanel MakeStepPanel(ui::Form* form, std::string_view caption, std::string_view helpHint);

}  // namespace qvr::win
