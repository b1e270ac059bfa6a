#include "cfg_if_adwv_multi_pulse.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_gen_run.h"
#include "lib_sample_conv.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64 k_big = int64(1) << 62;

// Nearest integer, halves away from zero, held in 64 bits so no length can wrap.
int64 nearest(double x) { return cfg_gen_trunc_i64(std::round(x), -k_big, k_big); }

// A length in samples of a width or delay: never less than one.
uint64 span_samples(double rate, double seconds) { return uint64(std::max<int64>(1, nearest(rate * seconds))); }

uint64 edge_samples(double rate, double seconds) { return uint64(std::max<int64>(0, nearest(rate * seconds))); }

uint64 sat_add(uint64 a, uint64 b) { return a > ~uint64(0) - b ? ~uint64(0) : a + b; }

} // namespace

cfg_if_adwv_multi_pulse_t::cfg_if_adwv_multi_pulse_t()
    : pulse_num(2), rise_time(0.0), fall_time(0.0), sample_rate(default_srate), sample_period(1.0 / default_srate)
{
    set_pulse_num(2);
    // No samples yet: nothing to rewrite, nothing to fail.
    cfg_wv_inputs_t in;
    in.count = 4000;
    in.rate = cfg_play_rate_t{sample_rate, 1};
    set_inputs(in);
    cfg_if_wv_t::set_period(float(4000.0 / sample_rate));
    cfg_if_wv_t::set_cycle(1);
}

cfg_if_adwv_multi_pulse_t::~cfg_if_adwv_multi_pulse_t() = default;

double cfg_if_adwv_multi_pulse_t::edge_time(double seconds) const
{
    return sample_period * double(nearest(seconds / sample_period));
}

double cfg_if_adwv_multi_pulse_t::span_time(double seconds) const
{
    return sample_period * double(std::max<int64>(1, nearest(seconds / sample_period)));
}

void cfg_if_adwv_multi_pulse_t::set_pulse_num(uint32 n)
{
    n = std::min<uint32>(std::max<uint32>(n, 2), 32);
    const double one_us = span_time(1e-6);
    pulse_list.resize(n, multi_pulse_item_t{one_us, one_us});
    pulse_num = n;
}

void cfg_if_adwv_multi_pulse_t::set_pulse_srate(double rate)
{
    // A rate that is not positive has no sample period: keep the old one.
    if (!(rate > 0.0) || std::isinf(rate))
        return;
    sample_rate = rate;
    sample_period = 1.0 / sample_rate;
    requantize_times();
}

void cfg_if_adwv_multi_pulse_t::requantize_times()
{
    rise_time = edge_time(rise_time);
    fall_time = edge_time(fall_time);
    for (multi_pulse_item_t &p : pulse_list) {
        p.width = span_time(p.width);
        p.delay = span_time(p.delay);
    }
}

int cfg_if_adwv_multi_pulse_t::set_freq(const double &value)
{
    const double was = freq;
    const int status = cfg_if_wv_t::set_freq(value);
    const double rate = get_play_rate();
    // A frequency refused (the samples could not be rescaled for it) moves nothing.
    if (status == 0 && freq != was && wv_data.samples.size() > 0 && rate > 0.0 && !std::isinf(rate))
        retime(rate);
    return status;
}

void cfg_if_adwv_multi_pulse_t::retime(double rate)
{
    const double was = sample_period;
    sample_rate = rate;
    sample_period = 1.0 / rate;
    const auto moved = [this, was](double seconds) { return sample_period * double(nearest(seconds / was)); };
    rise_time = moved(rise_time);
    fall_time = moved(fall_time);
    for (multi_pulse_item_t &p : pulse_list) {
        p.width = moved(p.width);
        p.delay = moved(p.delay);
    }
}

void cfg_if_adwv_multi_pulse_t::set_rise_time(float seconds) { rise_time = edge_time(seconds); }

void cfg_if_adwv_multi_pulse_t::set_fall_time(float seconds) { fall_time = edge_time(seconds); }

void cfg_if_adwv_multi_pulse_t::set_pulse_width(uint32 index, float seconds)
{
    if (index < pulse_list.size())
        pulse_list[index].width = span_time(seconds);
}

void cfg_if_adwv_multi_pulse_t::set_pulse_delay(uint32 index, float seconds)
{
    if (index < pulse_list.size())
        pulse_list[index].delay = span_time(seconds);
}

int cfg_if_adwv_multi_pulse_t::get_pulse_width(uint32 index, float &out) const
{
    if (index >= pulse_list.size())
        return 0;
    out = float(pulse_list[index].width);
    return 1;
}

int cfg_if_adwv_multi_pulse_t::get_pulse_delay(uint32 index, float &out) const
{
    if (index >= pulse_list.size())
        return 0;
    out = float(pulse_list[index].delay);
    return 1;
}

namespace {

struct burst_lengths_t
{
    uint64 w, d, m;
};

} // namespace

struct cfg_if_adwv_multi_pulse_t::burst_t
{
    uint64 rise = 0, fall = 0, total = 0;
    std::vector<burst_lengths_t> len;
};

int cfg_if_adwv_multi_pulse_t::measure_burst(burst_t &b) const
{
    const int64 lo = *instr_get_min_wv_len(get_instr_type(), get_ch());
    const uint64 hi = std::min<uint64>(*instr_get_max_wv_len(get_instr_type(), get_ch()), 0xFFFFFFFFull);
    const double rate = sample_rate;
    b.rise = edge_samples(rate, rise_time);
    b.fall = edge_samples(rate, fall_time);
    // Lengths are summed in 64 bits and saturate, so a burst too long for the model is
    // refused instead of wrapping around to a short one.
    for (const multi_pulse_item_t &p : pulse_list) {
        const uint64 w = span_samples(rate, p.width);
        const uint64 d = span_samples(rate, p.delay);
        const uint64 m = sat_add(sat_add(b.rise, b.fall), sat_add(w, d));
        b.len.push_back({w, d, m});
        b.total = sat_add(b.total, m);
    }
    if (b.rise > hi || b.fall > hi || int64(std::min<uint64>(b.total, uint64(k_big))) < lo || b.total > hi)
        return 5;
    return 0;
}

cfg_play_rate_t cfg_if_adwv_multi_pulse_t::burst_rate(uint32 count) const
{
    // The rate as it was, where it is the burst's (a frequency set since, which the burst's
    // rate followed): it gives every count its frequency to the last bit.
    return get_play_rate() == sample_rate ? play_rate : cfg_play_rate_t{sample_rate, 1};
}

int cfg_if_adwv_multi_pulse_t::get_burst_timing(uint32 &count, double &frequency) const
{
    burst_t b;
    const int status = measure_burst(b);
    if (status != 0)
        return status;
    count = uint32(b.total);
    frequency = burst_rate(count).freq_at(count);
    return 0;
}

int cfg_if_adwv_multi_pulse_t::create_wv_data()
{
    burst_t b;
    const int measured = measure_burst(b);
    if (measured != 0)
        return measured;
    const double rate = sample_rate;
    const uint64 rs = b.rise, fs = b.fall, total = b.total;
    const std::vector<burst_lengths_t> &len = b.len;
    const uint32 t = uint32(total);
    // The burst's own count and rate go with its samples: the bound is kept once, on them,
    // not on the samples they replace.
    cfg_wv_inputs_t with;
    with.count = t;
    with.rate = burst_rate(t);

    // Where each pulse starts in the burst.
    std::vector<uint64> start(len.size() + 1, 0);
    for (std::size_t j = 0; j < len.size(); ++j)
        start[j + 1] = start[j] + len[j].m;
    const double rsd = double(rs), fsd = double(fs);
    // Rising edge, top, falling edge and delay of each pulse, filled run by run.
    auto compute = [&](short int *buf, uint64 first, uint32 count) {
        std::size_t j = std::size_t(std::upper_bound(start.begin(), start.end(), first) - start.begin()) - 1;
        uint64 i = first - start[j];
        for (uint32 o = 0; o < count;) {
            const burst_lengths_t &l = len[j];
            const uint64 top_end = rs + l.w;
            const uint64 fall_end = top_end + fs;
            const uint64 left = std::min<uint64>(count - o, l.m - i);
            const uint64 stop = i + left;
            for (; i < stop && i < rs; ++i)
                buf[o++] = lib_to_int16_sat(double(i) * 65534.0 / rsd - 32767.0);
            if (i < stop && i < top_end) {
                const uint64 run = std::min(stop, top_end) - i;
                std::fill(buf + o, buf + o + run, short(32767));
                o += uint32(run);
                i += run;
            }
            for (; i < stop && i < fall_end; ++i)
                buf[o++] = lib_to_int16_sat(32767.0 - double(i - top_end) * 65534.0 / fsd);
            if (i < stop) {
                const uint64 run = stop - i;
                std::fill(buf + o, buf + o + run, short(-32767));
                o += uint32(run);
                i += run;
            }
            if (i == l.m) {
                ++j;
                i = 0;
            }
        }
    };
    const int made = cfg_gen_run(*this, total, cfg_gen_diag_t::chunk, compute, 0, with);
    if (made == 0) {
        set_period(float(double(t) / rate));
        set_cycle(1);
    }
    return made;
}

std::unique_ptr<cfg_if_wv_t> cfg_if_adwv_multi_pulse_t::clone_params() const { return std::unique_ptr<cfg_if_wv_t>(new cfg_if_adwv_multi_pulse_t(*this)); }

bool cfg_if_adwv_multi_pulse_t::same_shape(const cfg_if_wv_t &other) const
{
    if (!cfg_if_wv_t::same_shape(other))
        return false;
    const auto &w = static_cast<const cfg_if_adwv_multi_pulse_t &>(other);
    return pulse_num == w.pulse_num &&
           rise_time == w.rise_time &&
           fall_time == w.fall_time &&
           sample_rate == w.sample_rate &&
           sample_period == w.sample_period &&
           std::equal(pulse_list.begin(), pulse_list.end(), w.pulse_list.begin(), w.pulse_list.end(),
                      [](const multi_pulse_item_t &a, const multi_pulse_item_t &b) {
                          return a.width == b.width && a.delay == b.delay;
                      });
}
