// Guarding the program's event handlers.
#include "platform/handler_guard.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace qvr::ui {
namespace {

std::function<void(std::string_view)>& Report() {
    static std::function<void(std::string_view)> report;
    return report;
}

bool reporting = false;
int depth = 0;  // handlers running, one inside another

std::function<void()>& After() {
    static std::function<void()> after;
    return after;
}

void Tell(const std::string& text) noexcept {
    try {
        if (Report() && !reporting) {
            reporting = true;
            Report()(text);
            reporting = false;
            return;
        }
    } catch (...) {
        reporting = false;
    }
    std::fprintf(stderr, "QVR2000: %s\n", text.c_str());
}

}  // namespace

namespace {
bool Guarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        Tell(error.what());
    } catch (...) {
        Tell("An unknown error ended the command.");
    }
    return false;
}
}  // namespace

bool RunHandler(const std::function<void()>& handler) noexcept {
    ++depth;
    const bool done = Guarded(handler);
    --depth;
    if (depth == 0 && After()) {
        ++depth;  // what it does is no handler of its own
        (void)Guarded(After());
        --depth;
    }
    return done;
}

void SetAfterEachHandler(std::function<void()> after) {
    After() = std::move(after);
}

void SetHandlerErrorReport(std::function<void(std::string_view)> report) {
    Report() = std::move(report);
}

}  // namespace qvr::ui
