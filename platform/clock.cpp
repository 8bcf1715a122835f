// The system clock and the scripted clock.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace qvr::ui {

std::int64_t SystemClock::Seconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SystemClock::Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::int64_t ScriptedClock::Seconds() {
    ++reads_;
    const std::int64_t now = now_;
    now_ += perRead_;
    return now;
}

void ScriptedClock::Pause() {
    ++now_;
    ++paused_;
}

void WaitUntil(Clock& clock, std::int64_t second) {
    while (clock.Seconds() < second) clock.Pause();
}

}  // namespace qvr::ui
