#include "cfg_if_digwv.h"

#include "cfg_wv_gen.h"
#include "cfg_wv_sample_sink.h"

#include <algorithm>
#include <vector>

cfg_if_digwv_t::cfg_if_digwv_t() : bit_rate(1000000.0) {}

cfg_if_digwv_t::~cfg_if_digwv_t() = default;

int cfg_if_digwv_t::set_wv_len(const uint32 &value)
{
    set_wv_len_keep_rate(value);
    return 0;
}

int cfg_if_digwv_t::set_wv_len_keep_rate(uint32 count, const cfg_wv_inputs_t &with)
{
    // No points give no frequency; the rate waits in the bit rate. A pattern's words are
    // never rewritten for a scale, so a new frequency cannot fail for want of room.
    cfg_wv_inputs_t in = with;
    in.count = count;
    if (count != 0)
        in.freq = bit_rate / double(count);
    if (set_inputs(in) != 0)
        return -1;
    set_srate(static_cast<float>(bit_rate));
    return 0;
}

int cfg_if_digwv_t::set_freq(const double &value)
{
    const uint32 n = *get_wv_len();
    // Its own frequency again changes nothing: frequency × count need not give back, to
    // the last bit, the bit rate the frequency came from (bit rate / count).
    if (n != 0 && value > 0.0 && value != freq)
        bit_rate = value * double(n);
    return cfg_if_wv_t::set_freq(value);
}

double cfg_if_digwv_t::get_play_rate() const { return bit_rate; }

void cfg_if_digwv_t::set_bit_rate(double value)
{
    bit_rate = value;
    const uint32 n = *get_wv_len();
    if (n != 0)
        cfg_if_wv_t::set_freq(bit_rate / double(n));
}

int cfg_if_digwv_t::create_wv_data() { return 0; }

bool cfg_if_digwv_t::init_wv_data()
{
    constexpr uint32 k_pattern = 1048576;
    std::vector<short int> pattern(k_pattern);
    for (uint32 i = 0; i < k_pattern; i += 2) {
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

bool cfg_if_digwv_t::same_shape(const cfg_if_wv_t &other) const
{
    return cfg_if_wv_t::same_shape(other) && bit_rate == static_cast<const cfg_if_digwv_t &>(other).bit_rate;
}
