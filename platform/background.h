// Long work off the user-interface thread: the windows keep repainting while
// it runs, and the user's input waits until it has ended.
#pragma once

#include <functional>

namespace qvr::ui {

// Runs work on a thread of its own and returns when it has ended. Meanwhile
// the calling (user-interface) thread goes on handling paint, timer and
// posted events, but holds the user's input back: it is delivered once work
// has ended. An exception work throws is thrown again here.
void RunInBackground(const std::function<void()>& work);

// Runs call on the user-interface thread and returns when it has run; on the
// user-interface thread itself it simply calls. An exception call throws
// goes to the handler guard's report, as from any other event.
void OnUiThread(const std::function<void()>& call);

// True while RunInBackground is running work.
[[nodiscard]] bool BackgroundWorkRunning();

}  // namespace qvr::ui
