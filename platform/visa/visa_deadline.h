#pragma once
#include "plat_visa.h"

#include <chrono>
#include <cstdint>

// When a wait gives up: a point in time, or never.
struct visa_deadline_t
{
    // `ms` from now; VI_TMO_INFINITE and above never come.
    static visa_deadline_t after_ms(std::uint64_t ms);
    static visa_deadline_t never() { return visa_deadline_t(); }

    // The milliseconds left for poll(): -1 for never, 0 once passed, else rounded up.
    int poll_ms() const;
    // Milliseconds left, VI_TMO_INFINITE for never.
    std::uint32_t left_ms() const;
    bool passed() const;
    // The same deadline `ms` later (never stays never).
    visa_deadline_t later_by(std::uint32_t ms) const;

    bool infinite = true;
    std::chrono::steady_clock::time_point at;
};
