// drv_interface_t: basic waves, feature queries, output switching, frequency and
// phase, amplitude, square duty check and pulse timing, arbitrary waves and the wave
// store.
#include "drv_interface.h"

#include "drv_amp.h"
#include "drv_arb_wave.h"
#include "drv_freq.h"
#include "drv_instance_manage.h"
#include "drv_output.h"
#include "drv_para.h"
#include "drv_phase.h"
#include "drv_pulse.h"
#include "drv_square.h"
#include "drv_valid_check.h"
#include "drv_voltage_overload.h"
#include "drv_wave_data.h"
#include "drv_wave_manage.h"
#include "lib_unit_data.h"

namespace {

// Each accessor asks the instance manager again on every call and keeps nothing, so every
// interface method fetches its driver afresh.
drv_instance_manage_t *manager()
{
    return drv_instance_manage_t::get_instance();
}

drv_wave_manage_t *wave_manage()
{
    return manager()->get_wave_manage();
}

drv_pulse_t *pulse()
{
    return manager()->get_pulse();
}

drv_amp_t *amp()
{
    return manager()->get_amp();
}

drv_arb_wave_t *arb()
{
    return manager()->get_arb_wave();
}

drv_wave_data_t *wave_data()
{
    return manager()->get_wave_data();
}

} // namespace

// Each query returns the wave manager's answer unchanged.
bool drv_interface_t::is_arb_ext_freq_supported() { return wave_manage()->is_arb_ext_freq_supported(); }
bool drv_interface_t::is_noise_ext_supported() { return wave_manage()->is_noise_ext_supported(); }
bool drv_interface_t::is_couple_supported() { return wave_manage()->is_couple_supported(); }
bool drv_interface_t::is_aux_supported() { return wave_manage()->is_aux_supported(); }
bool drv_interface_t::is_square_combine_supported() { return wave_manage()->is_square_combine_supported(); }
bool drv_interface_t::is_square_ext_supported() { return wave_manage()->is_square_ext_supported(); }
bool drv_interface_t::is_data_pattern_supported() { return wave_manage()->is_data_pattern_supported(); }

// The limits go by address and the range checker narrows them in place, so the values the caller
// stores there before the call are the range it starts from.
void drv_interface_t::check_square_duty(long double *min_duty, long double *max_duty, long double hz)
{
    manager()->get_valid_check()->check_square_duty(min_duty, max_duty, hz);
}

int32 drv_interface_t::set_output_enable(int32 ch, int32 on)
{
    // The FPGA driver's result is dropped and 1 comes back in every case, so a caller cannot see a
    // failed write through this method.
    manager()->get_fpga()->set_output_enable(ch, on);
    return 1;
}

int32 drv_interface_t::get_output_enable(int32 ch)
{
    return manager()->get_fpga()->get_output_enable(ch);
}

void drv_interface_t::set_square_duty(int32 ch, const drv_square_para_t *para)
{
    // The record pointer goes on unchecked; what a null record does is up to the square driver.
    manager()->get_square()->set_duty(ch, para);
}

void drv_interface_t::set_square_duty_both(const drv_square_para_t *ch0, const drv_square_para_t *ch1)
{
    manager()->get_square()->set_duty_both(ch0, ch1);
}

void drv_interface_t::set_pulse_param(int32 ch, long double width, long double fall, long double rise, long double hz)
{
    pulse()->set_pulse(ch, width, fall, rise, hz);
}

void drv_interface_t::set_pulse_param_both(long double hz0, long double width0, long double rise0, long double fall0,
                                           long double hz1, long double width1, long double rise1, long double fall1)
{
    // The order per channel is frequency, width, rise, fall, while set_pulse_param takes width,
    // fall, rise, frequency; passing one order to the other swaps rise and fall with no error.
    pulse()->set_pulse_both(hz0, width0, rise0, fall0, hz1, width1, rise1, fall1);
}

long double drv_interface_t::set_pwm_param(long double width, long double fall, long double rise)
{
    // Returns the pulse driver's calc_high_count for the three times, passed in the same width,
    // fall, rise order.
    return pulse()->calc_high_count(width, fall, rise);
}

long double drv_interface_t::convert_pulse_edge(long double t)
{
    return pulse()->convert_edge(t);
}

long double drv_interface_t::get_pulse_min_width()
{
    return pulse()->get_min_width();
}

long double drv_interface_t::get_pulse_min_edge()
{
    return pulse()->min_edge();
}

// --- Basic waves ---

int32 drv_interface_t::set_sine_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    // The hold flag reaches the wave manager unchanged; the noise, DC and data-pattern applies
    // below take none.
    return wave_manage()->set_sine_wave(hold, ch, para);
}

int32 drv_interface_t::set_square_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    return wave_manage()->set_square_wave(hold, ch, para);
}

int32 drv_interface_t::set_ramp_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    return wave_manage()->set_ramp_wave(hold, ch, para);
}

int32 drv_interface_t::set_pulse_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    return wave_manage()->set_pulse_wave(hold, ch, para);
}

int32 drv_interface_t::set_noise_wave(int32 ch, const drv_noise_para_t *para)
{
    return wave_manage()->set_noise_wave(ch, para);
}

int32 drv_interface_t::set_dc_wave(int32 ch, const drv_dc_para_t *para)
{
    return wave_manage()->set_dc_wave(ch, para);
}

int32 drv_interface_t::set_arb_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    return wave_manage()->set_arb_wave(hold, ch, para);
}

int32 drv_interface_t::set_prbs_wave(int32 hold, int32 ch, const drv_wave_para_t *para)
{
    return wave_manage()->set_prbs_wave(hold, ch, para);
}

int32 drv_interface_t::set_data_pattern_wave(int32 ch, const drv_data_pattern_para_t *para)
{
    return wave_manage()->set_data_pattern_wave(ch, para);
}

void drv_interface_t::set_ramp_symmetry(int32 ch, const lib_unit_data_t *symmetry)
{
    // A null record stops here and never reaches the wave manager; otherwise only the address of
    // its data field goes on.
    if (symmetry != nullptr)
        wave_manage()->set_ramp_symmetry(ch, &symmetry->data);
}

// --- Output ---

int32 drv_interface_t::set_output(int32 hold, int32 ch, int32 on)
{
    // drv_set_output is a free function handed the FPGA driver; its outcome is not checked and the
    // method always reports 1.
    drv_set_output(manager()->get_fpga(), hold, ch, on);
    return 1;
}

int32 drv_interface_t::restore_outputs(int32 hold)
{
    // Same pattern as set_output: the free function's outcome is not checked and 1 is always
    // returned.
    drv_restore_outputs(manager()->get_fpga(), hold);
    return 1;
}

int32 drv_interface_t::set_output_polarity(int32 ch, int32 normal)
{
    drv_set_output_polarity(manager()->get_fpga(), ch, normal);
    return 1;
}

int32 drv_interface_t::get_output_polarity(int32 ch)
{
    // The read-back comes straight from the free function, unlike the setter above, which always
    // returns 1.
    return drv_get_output_polarity(manager()->get_fpga(), ch);
}

int32 drv_interface_t::get_output_relay(int32 ch)
{
    return drv_get_output_relay(manager()->get_fpga(), ch);
}

// --- Frequency and phase ---

int32 drv_interface_t::set_freq_both(int32 hold, long double f0, long double f1)
{
    // Unlike set_freq_phase, which always reports 1, this returns the frequency driver's own
    // result.
    return manager()->get_freq()->set_freq_both(hold, f0, f1);
}

int32 drv_interface_t::set_freq_phase(int32 ch, long double hz, long double degrees)
{
    manager()->get_freq()->set_freq_phase(ch, hz, degrees);
    return 1;
}

int32 drv_interface_t::set_phase_by_run_mode(int32 ch, long double degrees)
{
    // The phase driver shifts the angle by at most one turn, stores it, then picks the ASK,
    // sample-rate, burst or continuous path.
    return manager()->get_phase()->set_phase_by_run_mode(ch, degrees);
}

// --- Amplitude and offset ---

int32 drv_interface_t::set_ampl_offset(int32 ch, const drv_ampl_para_t *para)
{
    // Checked here because the record is copied on the next line; the amplitude driver never sees
    // a null.
    if (para == nullptr)
        return 0;
    // The copy takes the driver's scaling, so the caller's const record stays as it was.
    drv_ampl_para_t copy = *para;
    return amp()->set_ampl_offset(manager()->get_fpga(), ch, &copy);
}

int32 drv_interface_t::select_amp_range(long double ampl, long double offset, drv_fpga_atten_t *info)
{
    // Only this form checks info; select_amp_range_word passes it on unchecked.
    if (info == nullptr)
        return 0;
    // The range word is dropped; the chosen range reaches the caller only through info.
    select_amp_range_word(ampl, offset, info);
    return 1;
}

int32 drv_interface_t::select_amp_range_word(long double ampl, long double offset, drv_fpga_atten_t *info)
{
    // The addresses of the by-value parameters are passed, so any raising of ampl or offset by the
    // driver stays inside this call.
    return amp()->select_amp_range(&ampl, &offset, info);
}

int32 drv_interface_t::select_dc_range(int32 ch, long double level)
{
    // The word is dropped and 1 returned whatever range was picked.
    select_dc_range_word(ch, level);
    return 1;
}

int32 drv_interface_t::select_dc_range_word(int32 ch, long double level)
{
    return amp()->select_dc_range(ch, level);
}

int32 drv_interface_t::set_amp_range(int32 ch, int32 word)
{
    // The overload driver takes the word as uint32, so a negative word such as -1 arrives there as
    // 4294967295.
    manager()->get_voltage_overload()->set_amp_range(ch, static_cast<uint32>(word));
    amp()->set_applied_range(ch, word);
    amp()->write_range_relays(ch, word);
    // Only set_range_state's result comes back; the three earlier calls' results are discarded,
    // and the four steps run in this order every time.
    return amp()->set_range_state(ch, word);
}

long double drv_interface_t::get_output_impedance() { return amp()->get_output_impedance(); }

long double drv_interface_t::get_noise_max_stdev(long double bandwidth, long double value)
{
    return amp()->get_noise_max_stdev(bandwidth, value);
}

long double drv_interface_t::get_noise_stdev_factor(long double value) { return amp()->get_noise_stdev_factor(value); }
long double drv_interface_t::get_default_level() { return amp()->get_default_level(); }

long double drv_interface_t::get_noise_ampl_factor(int32 mode, long double bandwidth, long double value)
{
    return amp()->get_noise_ampl_factor(mode, bandwidth, value);
}

// --- Arbitrary waves and sample rate ---

int32 drv_interface_t::set_sample_rate_mode(int32 ch, int32 mode)
{
    // The arbitrary-wave driver's result, if any, is dropped; the method always reports 1.
    arb()->set_sample_rate_mode(ch, mode);
    return 1;
}

int32 drv_interface_t::get_sample_rate_mode(int32 ch) { return arb()->get_sample_rate_mode(ch); }

int32 drv_interface_t::set_sample_rate_phase(int32 ch, long double rate, long double degrees)
{
    return arb()->set_sample_rate_phase(ch, rate, degrees);
}

void drv_interface_t::set_sample_rate(int32 ch, long double rate) { arb()->set_sample_rate(ch, rate); }
int32 drv_interface_t::set_builtin_arb_wave(int32 ch, int32 id) { return arb()->set_builtin_arb_wave(ch, id); }

int32 drv_interface_t::load_user_arb_wave(int32 ch, const std::string &path)
{
    return arb()->load_user_arb_wave(ch, path);
}

long double drv_interface_t::freq_to_sample_rate(int32 ch, long double hz) { return arb()->freq_to_sample_rate(ch, hz); }

long double drv_interface_t::sample_rate_to_freq(int32 ch, long double rate)
{
    return arb()->sample_rate_to_freq(ch, rate);
}

// --- Wave store ---

int32 drv_interface_t::get_builtin_wave_data(int32 id, std::vector<int16> &out, float symmetry)
{
    // The wave store fills out directly; its outcome is not looked at, so 1 says nothing about
    // whether out changed.
    wave_data()->get_builtin_wave(id, out, symmetry);
    return 1;
}

int32 drv_interface_t::get_wave_data_by_name(const std::string &name, std::vector<int16> &out)
{
    wave_data()->get_wave_data_by_name(name, out);
    return 1;
}

int32 drv_interface_t::get_resampled_wave_data(int32 ch, std::vector<int16> &out)
{
    // get_arb_wave is called with 0 as its second argument; the result is ignored and 1 returned.
    wave_data()->get_arb_wave(ch, 0, out);
    return 1;
}

// Uses the same get_wave_len(ch, 1) call that the phase driver uses to turn a sample-rate phase
// into an offset, so both see one length.
int32 drv_interface_t::get_ch_wave_len(int32 ch) { return wave_data()->get_wave_len(ch, 1); }
int32 drv_interface_t::get_dds_wave_len() { return wave_data()->get_dds_wave_len(); }
