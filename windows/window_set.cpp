// The window set and the redraw orders of a step change.
#include "windows/window_set.h"

#include "model/problem.h"
#include "platform/screen.h"
#include "windows/main_window.h"

#include <algorithm>
#include <span>

namespace qvr::win {

WindowSet& TheWindows() {
    static WindowSet windows;
    return windows;
}

namespace {

enum class Target { Soils, Sections, Anchors, Tables, Graphs };

bool IsOutputWindow(Target target) {
    return target == Target::Tables || target == Target::Graphs;
}

// Where each target stands in the window set and whether it is shown, in the
// order of Target.
struct Place {
    ChildForm* WindowSet::*form;
    bool AppState::*shown;
};
constexpr Place Places[] = {
    {&WindowSet::Soils, &AppState::SoilsShown},     {&WindowSet::Sections, &AppState::SectionsShown},
    {&WindowSet::Anchors, &AppState::AnchorsShown}, {&WindowSet::Tables, &AppState::TablesShown},
    {&WindowSet::Graphs, &AppState::GraphsShown},
};

void RedrawIfShown(const AppState& state, Target target) {
    const Place& place = Places[static_cast<int>(target)];
    ChildForm* form = TheWindows().*place.form;
    if (state.*place.shown && form != nullptr) form->FormPaint();
}

// The other step windows in the order a step change in each window redraws them.
constexpr Target FromSoils[] = {Target::Anchors, Target::Sections, Target::Graphs, Target::Tables};
constexpr Target FromSections[] = {Target::Soils, Target::Anchors, Target::Tables, Target::Graphs};
constexpr Target FromAnchors[] = {Target::Soils, Target::Sections, Target::Tables, Target::Graphs};
constexpr Target FromTables[] = {Target::Soils, Target::Anchors, Target::Sections, Target::Graphs};
constexpr Target FromGraphs[] = {Target::Soils, Target::Anchors, Target::Tables, Target::Sections};
constexpr Target FromPressures[] = {Target::Soils, Target::Anchors, Target::Tables, Target::Sections,
                                    Target::Graphs};

std::span<const Target> RedrawOrder(StepSource source) {
    switch (source) {
    case StepSource::Soils:
        return FromSoils;
    case StepSource::Sections:
        return FromSections;
    case StepSource::Anchors:
        return FromAnchors;
    case StepSource::Tables:
        return FromTables;
    case StepSource::Graphs:
        return FromGraphs;
    case StepSource::Pressures:
        break;
    }
    return FromPressures;
}

}  // namespace

void RedrawOtherStepWindows(const AppState& state, StepSource source) {
    const bool results = state.CurrentStep > 0;
    // The output windows have no step 0; their own step changes always leave a step of 1 or more.
    const bool fromInput =
        source == StepSource::Soils || source == StepSource::Sections || source == StepSource::Anchors;
    for (const Target target : RedrawOrder(source))
        if (results || !fromInput || !IsOutputWindow(target)) RedrawIfShown(state, target);
    // The earth pressures window, an output window, follows the others while it is open.
    ChildForm* pressures = TheWindows().Pressures;
    if (source != StepSource::Pressures && results && pressures != nullptr && pressures->Visible())
        pressures->FormPaint();
}

int TopClearOfToolbar(const ui::Form& window) {
    constexpr int ToolbarHeight = 25;  // the main window's toolbar
    constexpr int Gap = 8;
    if (const ui::Form* main = TheWindows().Main; main != nullptr && main->Visible())
        return std::max(0, main->ClientScreenTop()) + ToolbarHeight + Gap + window.FrameTop();
    return 120;
}

void PlaceClearOfToolbar(ui::Form& window, int rightMargin) {
    window.SetLeft(std::max(0, ui::Screen::Width() - window.Width() - rightMargin));
    window.SetTop(TopClearOfToolbar(window));
}

}  // namespace qvr::win
