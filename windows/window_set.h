// The nine windows of the program, known to each other through one small set
// created at start-up, and the order in which a step change redraws them.
#pragma once

#include "platform/form.h"

namespace qvr {
struct AppState;
struct ProgramState;
}  // namespace qvr

namespace qvr::win {

class TFormQVR;

// A secondary window. FormPaint is its refresh: it brings the window up to
// date from the problem and the shared state (refills its controls, reads
// what it shows) and then repaints it. Other windows call it when the loading
// step changes; the paint event itself only draws.
class ChildForm : public ui::Form {
public:
    using ui::Form::Form;
    virtual void FormPaint() { Repaint(); }
};

struct WindowSet {
    TFormQVR* Main = nullptr;
    ChildForm* Soils = nullptr;
    ChildForm* Profiles = nullptr;
    ChildForm* Sections = nullptr;
    ChildForm* Anchors = nullptr;
    ChildForm* Axis = nullptr;
    ChildForm* Tables = nullptr;
    ChildForm* Graphs = nullptr;
    ChildForm* Pressures = nullptr;  // the earth pressures: follows the step while it is open
    ui::Form* Manual = nullptr;      // no step of its own: a plain form
};

// A window the main window opens on demand, placed at the right of the
// screen, `rightMargin` pixels from its edge, and below the main window's
// toolbar, so the toolbar's Manual and Help buttons stay in view.
void PlaceClearOfToolbar(ui::Form& window, int rightMargin);
// The highest top such a window may have: its title bar just below the
// main window's toolbar (120 without a main window on screen).
[[nodiscard]] int TopClearOfToolbar(const ui::Form& window);

// The one set of the running program (all null until the windows are created).
[[nodiscard]] WindowSet& TheWindows();

// The windows that select a loading step.
enum class StepSource { Soils, Sections, Anchors, Tables, Graphs, Pressures };

// After the step was changed (and clamped) in `source`, refreshes the other
// step windows that are shown, in the fixed order for that source. The output
// windows have no step 0: from an input window they are refreshed only while
// CurrentStep > 0. The source refreshes itself; where it does so (first or
// last) is up to its caller.
void RedrawOtherStepWindows(const AppState& state, StepSource source);

}  // namespace qvr::win
