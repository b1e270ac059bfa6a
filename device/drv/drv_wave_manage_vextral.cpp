/*
 * Adapts the generic wave manager to one device. It reports a fixed square limit, a duty-dependent
 * square factor and no extended features. Before the shared base-class setup runs, each waveform
 * setter first sets a relay value of its own.
 */
#include "drv_wave_manage_vextral.h"

#include <cmath>

long double drv_wave_manage_vextral_t::get_square_limit_freq()
{
    return 12500000.0L;
}

// The factor is zero at 50 % duty and odd around it, never larger than 0.3785 in size. For
// example, duty 75 gives 0.3785·sin(π/4) ≈ 0.268, duty 25 gives about −0.268, and duty 100 gives
// 0.3785.
long double drv_wave_manage_vextral_t::get_square_duty_factor(long double duty)
{
    const long double pi = 3.141592654L;
    return 0.3785L * static_cast<long double>(std::sin(static_cast<double>((duty - 50.0L) * pi / 100.0L)));
}

bool drv_wave_manage_vextral_t::is_arb_ext_freq_supported() { return false; }
bool drv_wave_manage_vextral_t::is_noise_ext_supported() { return false; }
bool drv_wave_manage_vextral_t::is_aux_supported() { return false; }
bool drv_wave_manage_vextral_t::is_square_combine_supported() { return false; }
bool drv_wave_manage_vextral_t::is_square_ext_supported() { return false; }
bool drv_wave_manage_vextral_t::is_data_pattern_supported() { return false; }

int32 drv_wave_manage_vextral_t::set_sine_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    // When can_apply refuses the channel or parameters, the call returns 0 before anything else
    // runs, so a refused call leaves the relay as it was.
    if (!can_apply(ch, para))
        return 0;
    // Each setter that goes through the base class picks its own relay value (0, 2, 3, 5 and 6
    // here) before handing over. The square and noise setters go through apply_square and
    // apply_noise instead.
    set_wave_type_relay(ch, 0);
    return drv_wave_manage_t::set_sine_wave(hold, ch, para);
}

// The hold argument is not passed on: apply_square gets only the channel and the parameters.
int32 drv_wave_manage_vextral_t::set_square_wave(int32, int32 ch, const drv_wave_para_t *para)
{
    return apply_square(ch, para);
}

int32 drv_wave_manage_vextral_t::set_ramp_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    if (!can_apply(ch, para))
        return 0;
    set_wave_type_relay(ch, 2);
    return drv_wave_manage_t::set_ramp_wave(hold, ch, para);
}

int32 drv_wave_manage_vextral_t::set_pulse_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    if (!can_apply(ch, para))
        return 0;
    set_wave_type_relay(ch, 3);
    return drv_wave_manage_t::set_pulse_wave(hold, ch, para);
}

int32 drv_wave_manage_vextral_t::set_noise_wave(int32 ch, const drv_noise_para_t *para)
{
    return apply_noise(ch, para);
}

int32 drv_wave_manage_vextral_t::set_dc_wave(int32 ch, const drv_dc_para_t *para)
{
    if (!can_apply(ch, para))
        return 0;
    set_wave_type_relay(ch, 5);
    return drv_wave_manage_t::set_dc_wave(ch, para);
}

int32 drv_wave_manage_vextral_t::set_arb_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    if (!can_apply(ch, para))
        return 0;
    set_wave_type_relay(ch, 6);
    return drv_wave_manage_t::set_arb_wave(hold, ch, para);
}

// Ignores both arguments and returns 1; is_data_pattern_supported reports false for this device.
int32 drv_wave_manage_vextral_t::set_data_pattern_wave(int32, const drv_data_pattern_para_t *)
{
    return 1;
}
