/*
 * A digital pattern waveform whose play rate is its bit rate. The length and frequency setters
 * route through set_inputs so the rate is kept. init_wv_data writes a default alternating pattern
 * in fixed-size pieces through a sample sink.
 */
#include "cfg_if_digwv.h"

#include "cfg_wv_gen.h"
#include "cfg_wv_sample_sink.h"

#include <algorithm>
#include <vector>

cfg_if_digwv_t::cfg_if_digwv_t() { set_bit_rate(1000000.0); }

cfg_if_digwv_t::~cfg_if_digwv_t() = default;

int cfg_if_digwv_t::set_wv_len(const uint32 &value) { return set_wv_len_keep_rate(value); }

int cfg_if_digwv_t::set_freq(const double &value)
{
    cfg_wv_inputs_t in;
    in.freq = value;
    // With no points, passing the rate sends take_timing down its rate branch. That branch keeps
    // the rate and takes the frequency as given, instead of rebuilding the rate from it.
    if (wv_len == 0)
        in.rate = play_rate;
    return set_inputs(in);
}

void cfg_if_digwv_t::set_bit_rate(double value)
{
    cfg_wv_inputs_t in;
    in.rate = cfg_play_rate_t{value, 1};
    set_inputs(in);
}

int cfg_if_digwv_t::create_wv_data() { return 0; }

bool cfg_if_digwv_t::init_wv_data()
{
    constexpr uint32 k_pattern = 1048576;
    std::vector<short int> pattern(k_pattern);
    for (uint32 i = 0; i < k_pattern; i += 2) {
        // Even words have all 16 bits set and odd words none, so every channel toggles on each
        // bit, starting high.
        pattern[i] = static_cast<short int>(0xFFFF - 0x10000);
        pattern[i + 1] = 0;
    }
    cfg_wv_sample_sink_t sink(*get_wv_data(), true);
    const uint32 n = *get_wv_len();
    // Every full piece has an even length, so the alternation runs on across pieces.
    for (uint32 done = 0; done < n && sink.ok();) {
        const uint32 len = std::min(k_pattern, n - done);
        sink.append(pattern.data(), len);
        done += len;
    }
    return sink.commit();
}

std::unique_ptr<cfg_if_wv_t> cfg_if_digwv_t::clone_params() const { return std::unique_ptr<cfg_if_wv_t>(new cfg_if_digwv_t(*this)); }

