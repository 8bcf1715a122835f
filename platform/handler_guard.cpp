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

bool RunHandler(const std::function<void()>& handler) noexcept {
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

void SetHandlerErrorReport(std::function<void(std::string_view)> report) {
    Report() = std::move(report);
}

}  // namespace qvr::ui
