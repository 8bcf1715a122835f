// The window set and the redraw orders of a step change.
#include "windows/window_set.h"

#include "model/problem.h"

namespace qvr::win {

WindowSet& TheWindows() {
    static WindowSet windows;
    return windows;
}

namespace {

enum class Target { Soils, Sections, Anchors, Tables, Graphs };

void RedrawIfShown(Target target) {
    const AppState& s = TheAppState();
    WindowSet& w = TheWindows();
    ChildForm* form = nullptr;
    bool shown = false;
    switch (target) {
    case Target::Soils:
        form = w.Soils, shown = s.SoilsShown;
        break;
    case Target::Sections:
        form = w.Sections, shown = s.SectionsShown;
        break;
    case Target::Anchors:
        form = w.Anchors, shown = s.AnchorsShown;
        break;
    case Target::Tables:
        form = w.Tables, shown = s.TablesShown;
        break;
    case Target::Graphs:
        form = w.Graphs, shown = s.GraphsShown;
        break;
    }
    if (shown && form != nullptr) form->FormPaint();
}

}  // namespace

void RedrawOtherStepWindows(StepSource source) {
    const bool results = TheAppState().CurrentStep > 0;
    switch (source) {
    case StepSource::Soils:
        RedrawIfShown(Target::Anchors);
        RedrawIfShown(Target::Sections);
        if (results) {
            RedrawIfShown(Target::Graphs);
            RedrawIfShown(Target::Tables);
        }
        break;
    case StepSource::Sections:
        RedrawIfShown(Target::Soils);
        RedrawIfShown(Target::Anchors);
        if (results) {
            RedrawIfShown(Target::Tables);
            RedrawIfShown(Target::Graphs);
        }
        break;
    case StepSource::Anchors:
        RedrawIfShown(Target::Soils);
        RedrawIfShown(Target::Sections);
        if (results) {
            RedrawIfShown(Target::Tables);
            RedrawIfShown(Target::Graphs);
        }
        break;
    case StepSource::Tables:
        RedrawIfShown(Target::Soils);
        RedrawIfShown(Target::Anchors);
        RedrawIfShown(Target::Sections);
        RedrawIfShown(Target::Graphs);
        break;
    case StepSource::Graphs:
        RedrawIfShown(Target::Soils);
        RedrawIfShown(Target::Anchors);
        RedrawIfShown(Target::Tables);
        RedrawIfShown(Target::Sections);
        break;
    case StepSource::Pressures:
        RedrawIfShown(Target::Soils);
        RedrawIfShown(Target::Anchors);
        RedrawIfShown(Target::Tables);
        RedrawIfShown(Target::Sections);
        RedrawIfShown(Target::Graphs);
        break;
    }
    // The earth pressures window, an output window, follows the others while it is open.
    ChildForm* pressures = TheWindows().Pressures;
    if (source != StepSource::Pressures && results && pressures != nullptr && pressures->Visible())
        pressures->FormPaint();
}

}  // namespace qvr::win
