// The windows of the program, created in their fixed order.
#include "app/create_windows.h"

#include "manual/manual_window.h"
#include "model/problem.h"
#include "windows/anchors_window.h"
#include "windows/axis_window.h"
#include "windows/graphs_window.h"
#include "windows/main_window.h"
#include "windows/pressures_window.h"
#include "windows/profiles_window.h"
#include "windows/program_state.h"
#include "windows/sections_window.h"
#include "windows/soils_window.h"
#include "windows/tables_window.h"

#include <utility>

namespace qvr::app {

using namespace win;

WindowSet& CreateWindows(ui::Services services, ProgramState& program) {
    WindowSet& w = TheWindows();
    // The main window first: its creation sets up the problem the others read
    // (NL, NT and the current cell); the anchors and axial forces windows then
    // give their tables the start-up values.
    w.Main = ui::Form::Create<TFormQVR>(services, program);
    w.Soils = ui::Form::Create<TFormSoils>(w.Main, services, program);
    w.Profiles = ui::Form::Create<TFormProfiles>(w.Main, services, program);
    w.Sections = ui::Form::Create<TFormSections>(w.Main, services, program);
    w.Anchors = ui::Form::Create<TFormAnchors>(w.Main, services, program);
    w.Axis = ui::Form::Create<TFormAxis>(w.Main, services, program);
    w.Tables = ui::Form::Create<TFormTables>(w.Main, services, program);
    w.Graphs = ui::Form::Create<TFormGraphs>(w.Main, services, program);
    w.Pressures = ui::Form::Create<TFormPressures>(w.Main, services, program);
    w.Manual = ui::Form::Create<manual::TFormManual>(w.Main, program.app, services.dialogs, services.printer);
    // Their places are remembered between runs (where the program keeps settings).
    const std::pair<ui::Form*, const char*> places[] = {
        {w.Main, "main"},           {w.Soils, "layers"},  {w.Profiles, "profiles"}, {w.Sections, "sections"},
        {w.Anchors, "anchors"},     {w.Axis, "axial"},    {w.Tables, "tables"},     {w.Graphs, "graphs"},
        {w.Pressures, "pressures"}, {w.Manual, "manual"},
    };
    for (const auto& [window, name] : places) window->SetPlaceName(name);
    // The start-up problem is complete only now: it is the one without changes.
    w.Main->ForgetHistory();
    return w;
}

void DestroyWindows() {
    // The other windows are owned by the main window and go with it.
    delete TheWindows().Main;
    TheWindows() = WindowSet{};
}

}  // namespace qvr::app
