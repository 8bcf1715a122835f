// The clock in whole seconds (Clock): the system's, a scripted one for tests,
// and the wait on it that paces a computation without handling events.
#pragma once

#include <cstdint>

namespace qvr::ui {

class Clock {
public:
    virtual ~Clock() = default;
    // Whole seconds since a fixed origin (the epoch for the system clock).
    [[nodiscard]] virtual std::int64_t Seconds() = 0;
    // Lets a little time pass during a wait.
    virtual void Pause() = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] std::int64_t Seconds() override;
    void Pause() override;  // sleeps 10 ms
};

// Time stands still unless a test moves it, or it moves by a set step on
// every read; a pause moves it one second on, so a wait always ends.
class ScriptedClock final : public Clock {
public:
    explicit ScriptedClock(std::int64_t start = 0) : now_(start) {}
    void Set(std::int64_t seconds) { now_ = seconds; }
    void Advance(std::int64_t seconds) { now_ += seconds; }
    void SetAdvancePerRead(std::int64_t seconds) { perRead_ = seconds; }

    [[nodiscard]] std::int64_t Seconds() override;
    void Pause() override;
    // How many seconds the pauses of waits have let pass.
    [[nodiscard]] std::int64_t PausedSeconds() const { return paused_; }
    [[nodiscard]] int Reads() const { return reads_; }

private:
    std::int64_t now_;
    std::int64_t perRead_ = 0;
    std::int64_t paused_ = 0;
    int reads_ = 0;
};

// Returns once clock.Seconds() >= second. Handles no events: the window does
// not respond while it waits, which keeps a computation free of re-entry.
void WaitUntil(Clock& clock, std::int64_t second);

}  // namespace qvr::ui
