// Items and text of the loading-step selector.
#include "windows/step_selector.h"

#include "model/numbers.h"
#include "model/problem.h"

#include <algorithm>

namespace qvr::win {

void FillStepSelector(ui::ComboBox& combo, int first, int last) {
    combo.Clear();
    for (int s = first; s <= last; ++s) combo.AddItem(Int(s, 2));
}

int StepFromText(std::string_view text, int first, int last) {
    const std::size_t start = text.find_first_not_of(' ');
    const int step = start == std::string_view::npos ? 0 : ParseIntPrefix(text.substr(start));
    return std::clamp(step, first, std::max(first, last));
}

void TakeSelectedStep(ui::ComboBox& combo, int first, int last) {
    int& step = TheAppState().CurrentStep;
    step = StepFromText(combo.Text(), first, last);
    combo.SetItemIndex(step - first);
}

StepPanel MakeStepPanel(ui::Form* form, std::string_view caption, std::string_view helpHint) {
    StepPanel p;
    p.panel = new ui::Panel(form);
    p.panel->SetColor(ui::clLime);
    p.panel->SetAlign(ui::Align::Top);
    p.panel->SetHeight(StepPanelHeight);
    p.label = new ui::Label(p.panel);
    p.label->SetCaption(caption);
    p.label->SetBounds(8, 8, 80, 15);
    p.combo = new ui::ComboBox(p.panel);
    p.combo->SetBounds(92, 4, 50, 21);
    p.help = new ui::SpeedButton(p.panel);
    p.help->SetGlyph(ui::Glyph::Help);
    p.help->SetHint(helpHint);
    return p;
}

}  // namespace qvr::win
