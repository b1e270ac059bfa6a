#pragma once
#include "lib_types.h"

// The rate a waveform's samples are played at, kept as the frequency it was given at a
// count: frequency × count need not give that frequency back to the last bit once divided
// again, and the count back must give the frequency back. A rate given alone (a pattern's
// bit rate, a burst's sample rate) is its frequency at one sample; a frequency given while
// there are no samples waits for a count (given count 0: no rate yet).
struct cfg_play_rate_t
{
    // As given: not the waveform's frequency and count once its count changed since.
    double given_freq = 1000.0;
    uint32 given_count = 16384;

    // Samples per second.
    double hz() const { return given_freq * double(given_count); }
    // The frequency `n` samples have at this rate: exactly the one given at its own count,
    // or given with no count. No samples have no frequency: 0 then.
    double freq_at(uint32 n) const
    {
        if (n == given_count || given_count == 0)
            return given_freq;
        return n == 0 ? 0.0 : hz() / double(n);
    }
    bool operator==(const cfg_play_rate_t &o) const
    {
        return given_freq == o.given_freq && given_count == o.given_count;
    }
    bool operator!=(const cfg_play_rate_t &o) const { return !(*this == o); }
};
