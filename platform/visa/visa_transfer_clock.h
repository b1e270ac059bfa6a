#pragma once
#include "visa_deadline.h"

#include <cstdint>

// How long one read or write may still take, whatever the peer does.
//
// A write has its time-out for the whole message: the program sets the time-out by the
// size of what it sends (2 s for a command, 60 s for a download of up to 40 MiB), so it
// is a budget for the message, and a peer that takes the bytes a few at a time is given
// up when it is spent.
//
// A read has its time-out again for every k_read_block bytes received: the read-back of
// a user waveform is one read of up to 40 MiB under the 2 s default, which only a link
// faster than 20 MB/s could finish as a whole, so a reply that keeps streaming at least
// one block per time-out is read to its end. A reply shorter than a block (every
// command's) must come whole within the time-out, so a silent peer or one that
// dribbles a few bytes at a time is given up after one time-out.
class visa_transfer_clock_t
{
public:
    static constexpr std::uint64_t k_read_block = 1u << 20;

    static visa_transfer_clock_t for_write(std::uint32_t timeout_ms);
    static visa_transfer_clock_t for_read(std::uint32_t timeout_ms);

    // Counts bytes that moved; a read's deadline moves on with each whole block.
    void moved(std::uint64_t bytes);
    bool expired() const { return m_deadline.passed(); }
    // What is left, VI_TMO_INFINITE when the time-out is infinite.
    std::uint32_t left_ms() const { return m_deadline.left_ms(); }
    const visa_deadline_t &deadline() const { return m_deadline; }

private:
    visa_transfer_clock_t(std::uint32_t timeout_ms, bool renewed);

    std::uint32_t m_timeout_ms;
    bool m_renewed;
    std::uint64_t m_since_renewal = 0;
    visa_deadline_t m_deadline;
};
