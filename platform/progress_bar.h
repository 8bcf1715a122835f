// ProgressBar: a bar that fills from 0 to its maximum; Ticker: a repeating
// timer of the event loop, for a window that watches work running elsewhere.
#pragma once

#include "platform/controls.h"

#include <QProgressBar>

#include <functional>
#include <memory>

class QTimer;

namespace qvr::ui {

class ProgressBar : public Control<QProgressBar> {
public:
    explicit ProgressBar(QWidget* parent);
    void SetMax(int max) { setMaximum(max); }
    void SetPosition(int position) { setValue(position); }
    [[nodiscard]] int Position() const { return value(); }
    [[nodiscard]] int Max() const { return maximum(); }
};

// Calls OnTick every interval milliseconds while started, from the event
// loop of the thread that made it.
class Ticker {
public:
    explicit Ticker(int intervalMs);
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    void Start();
    void Stop();
    [[nodiscard]] bool Running() const;
    std::function<void()> OnTick;

private:
    std::unique_ptr<QTimer> timer_;
};

}  // namespace qvr::ui
