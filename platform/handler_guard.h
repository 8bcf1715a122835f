// The one way the toolkit's events reach the program's handlers: an exception
// a handler throws is reported and the event loop goes on. It never unwinds
// into the toolkit, which cannot carry it.
#pragma once

#include <functional>
#include <string_view>

namespace qvr::ui {

// Runs handler; false when it threw. A std::exception's text, or a note for
// anything else, goes to the report set by SetHandlerErrorReport.
bool RunHandler(const std::function<void()>& handler) noexcept;

// Who tells the user (the main window shows an error message). Without a
// report, or while one is being shown (its message box runs events that may
// fail again), the text goes to standard error.
void SetHandlerErrorReport(std::function<void(std::string_view)> report);

// Runs after each handler that the toolkit called directly (not one run
// inside another handler, as the events of a dialog's own loop are), so the
// program can look at what the handler changed: the edits of the problem
// for undo, the windows that show it. Null: nothing runs.
void SetAfterEachHandler(std::function<void()> after);

}  // namespace qvr::ui
