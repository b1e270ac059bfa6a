/*
 * Builds sinc samples in two passes per block: each position h inside a period is turned by
 * cfg_sinc_args into an argument, using the zero crossings, the half period a and the phase start
 * c0, and cfg_sinc_samples then turns those arguments into 16-bit samples.
 */
#include "cfg_if_adwv_sinc.h"

#include "cfg_sinc_samples.h"
#include "cfg_wv_gen_run.h"

#include <algorithm>
#include <cmath>

cfg_if_adwv_sinc_t::cfg_if_adwv_sinc_t() : zero_crossing(10) {}

cfg_if_adwv_sinc_t::~cfg_if_adwv_sinc_t() = default;

int cfg_if_adwv_sinc_t::set_zero_crossing(const int32 &value)
{
    zero_crossing = value;
    return 0;
}

int32 *cfg_if_adwv_sinc_t::get_zero_crossing() { return &zero_crossing; }

int cfg_if_adwv_sinc_t::create_wv_data()
{
    const uint32 n = *get_wv_len();
    const uint32 p = cfg_gen_points_per_cycle(n, *get_cycle());
    // A period of one point or none would make the half period a zero, so it is refused with 2.
    if (p <= 1)
        return 2;
    cfg_sinc_args_t g;
    g.z = *get_zero_crossing();
    // The centre of the period: p = 1001 gives a = 500.
    const uint32 a = p / 2;
    g.a = a;
    g.af = double(float(a));
    g.c0 = cfg_gen_phase_offset(p, *get_phase());
    // In runs of k_run samples: the arguments, then the samples from them.
    constexpr uint32 k_run = 2048;
    return cfg_gen_run(*this, n, cfg_gen_diag_t::chunk_total, [&](short int *buf, uint64 first, uint32 len) {
        // One run's arguments, 2048 floats on the stack, reused for every block.
        float t[k_run];
        // The phase is not added here; it reaches the arguments through c0.
        uint64 h = first % p;
        for (uint32 b = 0; b < len; b += k_run) {
            const uint32 m = std::min(k_run, len - b);
            for (uint32 i = 0; i < m;) {
                // Positions count up to the end of the period, then start again at 0.
                const uint32 run = uint32(std::min<uint64>(m - i, p - h));
                // Each call stays within one period: with p = 1000, h = 900 and m = 2048 the run
                // is 100, then h wraps to 0.
                cfg_sinc_args(g, double(h), run, t + i);
                i += run;
                h += run;
                if (h == p)
                    h = 0;
            }
            // Turns the m arguments of this block into samples in place in the output.
            cfg_sinc_samples(t, buf + b, m);
        }
    }, p);
}

std::unique_ptr<cfg_if_wv_t> cfg_if_adwv_sinc_t::clone_params() const { return std::unique_ptr<cfg_if_wv_t>(new cfg_if_adwv_sinc_t(*this)); }

bool cfg_if_adwv_sinc_t::same_shape(const cfg_if_wv_t &other) const
{
    if (!cfg_if_wv_t::same_shape(other))
        return false;
    const auto &w = static_cast<const cfg_if_adwv_sinc_t &>(other);
    return zero_crossing == w.zero_crossing;
}
