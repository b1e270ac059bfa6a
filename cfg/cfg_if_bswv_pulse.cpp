/*
 * Generates a repeating trapezoidal pulse and the bounds its width, edges and cycle count may
 * take. The range methods read the three shape fields through their virtual getters.
 * create_wv_data reads them once, derives the edge and top boundaries, and fills each stretch from
 * its position in the period.
 */
#include "cfg_if_bswv_pulse.h"

#include "cfg_wv_gen_run.h"
#include "lib_sample_conv.h"

#include <algorithm>
#include <cmath>

cfg_if_bswv_pulse_t::cfg_if_bswv_pulse_t() : width(1000.0f), rise(200.0f), fall(200.0f) {}

cfg_if_bswv_pulse_t::~cfg_if_bswv_pulse_t() = default;

void cfg_if_bswv_pulse_t::reset_pulse_params()
{
    width = 1000.0f;
    rise = 200.0f;
    fall = 200.0f;
}

int cfg_if_bswv_pulse_t::set_pulse_width(const float &value)
{
    width = value;
    return 0;
}

float *cfg_if_bswv_pulse_t::get_pulse_width() { return &width; }

int cfg_if_bswv_pulse_t::set_rise_time(const float &value)
{
    rise = value;
    return 0;
}

float *cfg_if_bswv_pulse_t::get_rise_time() { return &rise; }

int cfg_if_bswv_pulse_t::set_fall_time(const float &value)
{
    fall = value;
    return 0;
}

float *cfg_if_bswv_pulse_t::get_fall_time() { return &fall; }

range_data_t cfg_if_bswv_pulse_t::get_cycle_range()
{
    const double n = *get_wv_len();
    // One pulse's points are the width plus half of each edge. With 16384 points and the defaults,
    // 16384 / 1200 truncates to at most 13 pulses.
    const double span = double(*get_pulse_width()) + double(*get_rise_time()) / 2.0 + double(*get_fall_time()) / 2.0;
    // A pulse of no length fits any number of times: the plain range applies.
    if (span == 0.0)
        return cfg_if_wv_t::get_cycle_range();
    // At most 65535 pulses: the cycle count is read as 16 bits.
    const int64 u = cfg_gen_trunc_i64(n / span, -1, 65535);
    return range_data_t{1.0, double(std::max<int64>(1, u))};
}

double cfg_if_bswv_pulse_t::period_points()
{
    // Integer division: 16384 points over 3 cycles give 5461.
    const uint32 c = cfg_gen_cycle16(*get_cycle());
    // Callers pass at least one cycle; none is read as one rather than dividing by 0.
    return double(*get_wv_len() / (c ? c : 1));
}

range_data_t cfg_if_bswv_pulse_t::get_width_range()
{
    const double p = period_points();
    const double m = (double(*get_rise_time()) + double(*get_fall_time())) / 2.0;
    // The width is at least the mean edge, so the flat top is never negative. It is at most the
    // period less that mean, or just the mean when the period is shorter.
    return range_data_t{m, p - m >= 0.0 ? p - m : m};
}

range_data_t cfg_if_bswv_pulse_t::edge_range(double other)
{
    const double p = period_points();
    const double w = *get_pulse_width();
    double x;
    // This edge and the other must fit in twice the width: width 1000 and fall 200 allow a rise of
    // 1800. When twice the width exceeds the period, the room left in the period bounds it
    // instead.
    if (other > 2.0 * w)
        x = 0.0;
    else if (2.0 * w <= p)
        x = 2.0 * w - other;
    else
        x = std::max(0.0, 2.0 * (p - w) - other);
    return range_data_t{0.0, x};
}

range_data_t cfg_if_bswv_pulse_t::get_rise_range() { return edge_range(*get_fall_time()); }

range_data_t cfg_if_bswv_pulse_t::get_fall_range() { return edge_range(*get_rise_time()); }

int cfg_if_bswv_pulse_t::create_wv_data()
{
    const double w = *get_pulse_width();
    const double r = *get_rise_time();
    const double f = *get_fall_time();
    const uint32 c = cfg_gen_cycle16(*get_cycle());
    const float phase = *get_phase();
    const uint32 n = *get_wv_len();
    if (c == 0)
        return 2;
    const uint32 p = n / c;
    if (p <= 1)
        return 2;
    // The top is the width less half of each edge. The defaults give 800, and with no delay the
    // edges cross mid-scale at 100 and 1100, which are 1000 points apart.
    const float top = float(std::max(0.0, w - (r + f) * 0.5));
    const double d = cfg_gen_phase_offset(p, phase);
    const double rise_end = d + r;
    const double top_end = rise_end + double(top);
    const double fall_end = top_end + f;
    return cfg_gen_run(*this, n, cfg_gen_diag_t::chunk, [&](short int *buf, uint64 first, uint32 len) {
        // Each stretch starts from its own place in the period. A zero rise or fall leaves its
        // branch's span empty, so that branch's division never runs.
        uint64 g = first % p;
        for (uint32 i = 0; i < len; ++i) {
            const double gd = double(g);
            short int v = -32767;
            if (gd < d)
                v = -32767;
            else if (gd < rise_end)
                v = lib_to_int16_sat((gd - d) * 65534.0 / r - 32767.0);
            else if (gd < top_end)
                v = 32767;
            else if (gd < fall_end)
                v = lib_to_int16_sat(32767.0 - (gd - d - r - double(top)) * 65534.0 / f);
            buf[i] = v;
            if (++g == p)
                g = 0;
        }
    }, p);
}

std::unique_ptr<cfg_if_wv_t> cfg_if_bswv_pulse_t::clone_params() const { return std::unique_ptr<cfg_if_wv_t>(new cfg_if_bswv_pulse_t(*this)); }

bool cfg_if_bswv_pulse_t::same_shape(const cfg_if_wv_t &other) const
{
    if (!cfg_if_wv_t::same_shape(other))
        return false;
    // The base check has already compared the types, so other is this class.
    const auto &w = static_cast<const cfg_if_bswv_pulse_t &>(other);
    return width == w.width && rise == w.rise && fall == w.fall;
}
