#pragma once
#include <chrono>
#include <thread>

// Polls `done` every 10 ms until it holds or `limit` has passed; whether it holds. For
// what another thread or process does (a device arriving, handles closing): the limit
// leaves room for a busy machine and costs nothing on a quiet one.
template <typename F>
bool test_wait_until(F done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
