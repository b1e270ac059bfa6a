/*
 * Generates a square wave. Each period is split at duty percent of its points, high before the
 * split and low after, starting from a phase offset into the period.
 */
#include "cfg_if_bswv_square.h"

#include "cfg_wv_gen_run.h"

cfg_if_bswv_square_t::cfg_if_bswv_square_t() : duty(50.0f) {}

cfg_if_bswv_square_t::~cfg_if_bswv_square_t() = default;

int cfg_if_bswv_square_t::set_duty(const float &value)
{
    duty = value;
    return 0;
}

float *cfg_if_bswv_square_t::get_duty() { return &duty; }

int cfg_if_bswv_square_t::create_wv_data()
{
    const uint32 n = *get_wv_len();
    const uint32 p = cfg_gen_points_per_cycle(n, *get_cycle());
    // With no points per cycle, it reports code 2 and writes nothing.
    if (p == 0)
        return 2;
    // This is the number of high points, compared as a float. 1000 points at duty 25 give 250, so
    // indices 0 to 249 are high; duty 0 leaves every point low.
    const float high = float(double(p) * (double(*get_duty()) / 100.0));
    const uint64 q0 = cfg_gen_phase_offset(p, *get_phase()) % p;
    return cfg_gen_run(*this, n, cfg_gen_diag_t::chunk, [&](short int *buf, uint64 first, uint32 len) {
        // The position in the period just counts up, so each stretch can start from
        // its own index.
        uint32 q = uint32((q0 + first) % p);
        for (uint32 i = 0; i < len; ++i) {
            buf[i] = high > float(q) ? 32767 : -32767;
            if (++q >= p)
                q = 0;
        }
    }, p);
}

std::unique_ptr<cfg_if_wv_t> cfg_if_bswv_square_t::clone_params() const { return std::unique_ptr<cfg_if_wv_t>(new cfg_if_bswv_square_t(*this)); }

bool cfg_if_bswv_square_t::same_shape(const cfg_if_wv_t &other) const
{
    if (!cfg_if_wv_t::same_shape(other))
        return false;
    const auto &w = static_cast<const cfg_if_bswv_square_t &>(other);
    return duty == w.duty;
}
