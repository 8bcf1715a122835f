// Work beside the user-interface thread, and the calls it hands back to it.
#include "platform/background.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace qvr::ui {
namespace {

// Several threads hand calls over at once: each runs on the user-interface
// thread, each caller waits for its own, and nothing is lost.
TEST(Background, CallsHandedOverFromSeveralThreadsRunOnTheUserInterfaceThreadEachOnce) {
    constexpr int Threads = 4, Calls = 25;
    std::vector<int> ran(Threads, 0);  // touched on the user-interface thread only
    bool offThread = false;
    RunInBackground([&] {
        std::vector<std::thread> workers;
        workers.reserve(Threads);
        for (int t = 0; t < Threads; ++t)
            workers.emplace_back([&, t] {
                for (int k = 0; k < Calls; ++k)
                    OnUiThread([&] {
                        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
                        ++ran[t];
                    });
            });
        for (std::thread& w : workers) w.join();
    });
    EXPECT_FALSE(offThread);
    EXPECT_EQ(ran, std::vector<int>(Threads, Calls));
    EXPECT_FALSE(BackgroundWorkRunning());
}

TEST(Background, AnExceptionOfTheWorkIsThrownAgainOnTheCallingThread) {
    EXPECT_THROW(RunInBackground([] { throw std::runtime_error("fault"); }), std::runtime_error);
    EXPECT_FALSE(BackgroundWorkRunning());
}

}  // namespace
}  // namespace qvr::ui
