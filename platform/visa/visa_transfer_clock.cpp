/*
 * Keeps one transfer's deadline: a write's is fixed at the start, while a read's is set a full
 * time-out ahead again for every k_read_block bytes moved.
 */
#include "visa_transfer_clock.h"

visa_transfer_clock_t::visa_transfer_clock_t(std::uint32_t timeout_ms, bool renewed)
    : m_timeout_ms(timeout_ms), m_renewed(renewed), m_deadline(visa_deadline_t::after_ms(timeout_ms))
{
}

visa_transfer_clock_t visa_transfer_clock_t::for_write(std::uint32_t timeout_ms)
{
    return visa_transfer_clock_t(timeout_ms, false);
}

visa_transfer_clock_t visa_transfer_clock_t::for_read(std::uint32_t timeout_ms)
{
    return visa_transfer_clock_t(timeout_ms, true);
}

void visa_transfer_clock_t::moved(std::uint64_t bytes)
{
    if (!m_renewed)
        return;
    m_since_renewal += bytes;
    if (m_since_renewal < k_read_block)
        return;
    // Keeps the remainder: once 1.5 MiB is counted, the deadline renews and 0.5 MiB carries over
    // toward the next block.
    m_since_renewal %= k_read_block;
    m_deadline = visa_deadline_t::after_ms(m_timeout_ms);
}
