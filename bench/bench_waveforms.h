#pragma once
// Sample records the benchmarks read: written in pieces of 1,048,576 samples.
#include "lib_wv_data.h"

#include <algorithm>
#include <memory>
#include <vector>

// n samples, sample s being code(s).
template <typename code_t>
std::unique_ptr<lib_wv_data_t<short int>> bench_make_waveform(uint32 n, code_t code)
{
    auto data = std::make_unique<lib_wv_data_t<short int>>();
    std::vector<short int> piece(1 << 20);
    for (uint32 at = 0; at < n;) {
        const uint32 k = std::min<uint32>(static_cast<uint32>(piece.size()), n - at);
        for (uint32 i = 0; i < k; ++i)
            piece[i] = code(at + i);
        data->samples.write(at, piece.data(), k);
        at += k;
    }
    return data;
}

// A slow ramp with a full-scale spike every 100,003 samples.
inline short int bench_ramp_code(uint32 s)
{
    return s % 100003 == 0 ? short(32767) : static_cast<short int>((s % 65536) - 32768);
}
