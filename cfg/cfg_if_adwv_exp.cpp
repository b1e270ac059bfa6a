/*
 * Fills a waveform with one exponential curve per period, rising or falling by `rise` and damped
 * by damp_factor, handed chunk by chunk to cfg_gen_run with the period as its repeat length.
 */
#include "cfg_if_adwv_exp.h"

#include "cfg_wv_gen_run.h"
#include "lib_sample_conv.h"

#include <cmath>

cfg_if_adwv_exp_t::cfg_if_adwv_exp_t(bool rise_flag) : rise(rise_flag), damp_factor(5.0f) {}

cfg_if_adwv_exp_t::~cfg_if_adwv_exp_t() = default;

int cfg_if_adwv_exp_t::set_damp_factor(const float &value)
{
    damp_factor = value;
    return 0;
}

float *cfg_if_adwv_exp_t::get_damp_factor() { return &damp_factor; }

int cfg_if_adwv_exp_t::create_wv_data()
{
    const double k = *get_damp_factor();
    const uint32 n = *get_wv_len();
    const uint32 p = cfg_gen_points_per_cycle(n, *get_cycle());
    // No point per period: refused with 2 before the modulo by p below.
    if (p == 0)
        return 2;
    // The phase becomes a start position inside the period.
    const uint64 shift = cfg_gen_phase_offset(p, *get_phase()) % p;
    const double pd = p;
    const bool is_rise = rise;
    return cfg_gen_run(*this, n, cfg_gen_diag_t::chunk, [&](short int *buf, uint64 first, uint32 len) {
        uint64 g = (first + shift) % p;
        for (uint32 i = 0; i < len; ++i) {
            // With k = 5 at g = p / 2, ex = exp(-2.5) ≈ 0.082, so a rise gives y ≈ 0.918.
            const double ex = std::exp(-k * (double(g) / pd));
            const double y = is_rise ? 1.0 - ex : ex;
            // y from 0 to 1 maps to -32767 to 32767.
            buf[i] = lib_to_int16_sat((2.0 * y - 1.0) * 32767.0);
            // Wrapping to 0 starts the next period's curve afresh.
            if (++g == p)
                g = 0;
        }
    }, p);
}

std::unique_ptr<cfg_if_wv_t> cfg_if_adwv_exp_t::clone_params() const { return std::unique_ptr<cfg_if_wv_t>(new cfg_if_adwv_exp_t(*this)); }

bool cfg_if_adwv_exp_t::same_shape(const cfg_if_wv_t &other) const
{
    if (!cfg_if_wv_t::same_shape(other))
        return false;
    const auto &w = static_cast<const cfg_if_adwv_exp_t &>(other);
    return rise == w.rise && damp_factor == w.damp_factor;
}
