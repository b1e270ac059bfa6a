/*
 * Deadlines are kept on the steady clock, so changes to the wall clock never move them; a
 * default-built deadline is infinite, and each query answers "never" for it.
 */
#include "visa_deadline.h"

#include <climits>

visa_deadline_t visa_deadline_t::after_ms(std::uint64_t ms)
{
    visa_deadline_t d;
    if (ms >= VI_TMO_INFINITE)
        return d;
    d.infinite = false;
    d.at = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    return d;
}

int visa_deadline_t::poll_ms() const
{
    if (infinite)
        return -1;
    const auto left = at - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // Rounded up so poll does not wake just short of the deadline: 2.4 ms left truncates to 2 and
    // becomes 3.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

std::uint32_t visa_deadline_t::left_ms() const
{
    if (infinite)
        return VI_TMO_INFINITE;
    const auto left = at - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    // Capped one below VI_TMO_INFINITE so a distant but finite deadline never reads as infinite.
    return ms >= static_cast<long long>(VI_TMO_INFINITE) ? VI_TMO_INFINITE - 1 : static_cast<std::uint32_t>(ms);
}

bool visa_deadline_t::passed() const { return !infinite && std::chrono::steady_clock::now() >= at; }

visa_deadline_t visa_deadline_t::later_by(std::uint32_t ms) const
{
    visa_deadline_t d = *this;
    if (!d.infinite)
        d.at += std::chrono::milliseconds(ms);
    return d;
}
