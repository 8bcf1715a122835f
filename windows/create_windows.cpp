// The nine windows of the program, created in their fixed order.
#include "windows/create_windows.h"

#include "manual/manual_window.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "windows/main_window.h"

namespace qvr::win {

PlaceholderForm::PlaceholderForm(ui::Form* owner, std::string_view caption, bool AppState::*shown)
    : ChildForm(owner), shown_(shown) {
    SetCaption(caption);
    SetBounds(ui::Screen::Width() / 4, ui::Screen::Height() / 4, 400, 300);
}

void PlaceholderForm::FormClose() {
    TheAppState().*shown_ = false;
}

namespace {

ChildForm* Placeholder(ui::Form* owner, std::string_view caption, bool AppState::*shown) {
    return ui::Form::Create<PlaceholderForm>(owner, caption, shown);
}

}  // namespace

WindowSet& CreateWindows(ui::Services services) {
    WindowSet& w = TheWindows();
    // The main window first: its creation sets up the problem the others read.
    w.Main = ui::Form::Create<TFormQVR>(services);
    w.Soils = Placeholder(w.Main, "Properties of Soil Layers", &AppState::SoilsShown);
    w.Profiles = Placeholder(w.Main, "Catalogue of Sheet Pile Profiles", &AppState::ProfilesShown);
    w.Sections = Placeholder(w.Main, "Cross Sections", &AppState::SectionsShown);
    w.Anchors = Placeholder(w.Main, "Anchors", &AppState::AnchorsShown);
    w.Axis = Placeholder(w.Main, "Axial Forces", &AppState::AxialShown);
    // The anchors and axial forces windows give their tables the start-up
    // values as they are created; until they exist, it is done here.
    SetStartupAnchorsAndAxial(TheProblem());
    w.Tables = Placeholder(w.Main, "Output Tables", &AppState::TablesShown);
    w.Graphs = Placeholder(w.Main, "Output Graphs", &AppState::GraphsShown);
    w.Manual = ui::Form::Create<manual::TFormManual>(w.Main, TheAppState(), services.dialogs, services.printer);
    return w;
}

void DestroyWindows() {
    // The other windows are owned by the main window and go with it.
    delete TheWindows().Main;
    TheWindows() = WindowSet{};
}

}  // namespace qvr::win
