// A channel's burst settings: limits, refusals and the order of the driver calls.
#include "cfg_burst.h"

#include "cfg_apply.h"
#include "cfg_apply_hold.h"
#include "cfg_bswv_main.h"
#include "cfg_ch_couple.h"
#include "cfg_drv_port.h"
#include "cfg_main.h"
#include "cfg_mode_excl.h"
#include "cfg_wv_main.h"
#include "drv_freq.h"
#include "drv_instance_manage.h"
#include "drv_interface.h"
#include "drv_wave_manage.h"
#include "gos.h"

#include <cmath>
#include <limits>

namespace
{
// Wave type codes as returned by the channel's get_wave_type; the switches below branch on them.
constexpr int32 WAVE_SINE = 0;
constexpr int32 WAVE_SQUARE = 1;
constexpr int32 WAVE_RAMP = 2;
constexpr int32 WAVE_PULSE = 3;
constexpr int32 WAVE_NOISE = 4;
constexpr int32 WAVE_DC = 5;
constexpr int32 WAVE_ARB = 6;
constexpr int32 WAVE_PRBS = 8;

// Upper period limit in seconds, the same 1000 that get_max_period in the header returns.
constexpr long double MAX_PERIOD = 1000.0L;
// Fixed overhead of one burst on top of its cycles, s.
constexpr long double PERIOD_MARGIN = 9.9e-7L;
// Floor of get_min_period, in seconds. MAX_DELAY caps get_max_delay for every source, and
// DELAY_MARGIN is taken off the internal-trigger delay limit.
constexpr long double MIN_PERIOD = 1e-6L;
constexpr long double MAX_DELAY = 100.0L;
constexpr long double DELAY_MARGIN = 1.4e-8L;
// The initial delay, taken from a double constant.
constexpr double INITIAL_DELAY = 5.2103515625e-07;
// Product id compared with cfg_drv_get_product_id in the square-wave branch of get_min_delay.
constexpr int32 PRODUCT_ALT = 1;

// Every driver call in this file goes through this instance.
drv_interface_t *drv()
{
    return drv_interface_t::get_instance();
}

// Record in the base unit with changed false, used for the reset values.
lib_unit_data_t base_record(long double v)
{
    return lib_unit_data_t{v, LIB_UNIT_BASE, false};
}

// True only when the coupling reports exactly 1 for this channel.
bool is_track_src(int32 ch)
{
    return cfg_get_couple()->is_track_src(ch) == 1;
}
} // namespace

// With the default clock_freq of 0, clock_period becomes infinity and freq_res becomes 0 / 2^0 =
// 0. Both are derived only here, so the raw setters change them one at a time.
cfg_burst_t::cfg_burst_t()
{
    clock_period = clock_freq == 0.0L ? std::numeric_limits<long double>::infinity() : 1.0L / clock_freq;
    freq_res = clock_freq / std::pow(2.0L, static_cast<long double>(freq_res_bits));
}

// The field resets read no channel, so ch is bound last. infinite has no reset of its own and is
// cleared directly.
void cfg_burst_t::init(int32 channel)
{
    reset_switch();
    reset_period();
    reset_mode();
    reset_trig_src();
    reset_trig_out();
    reset_delay();
    infinite = 0;
    reset_cycles();
    reset_gate_polarity();
    reset_trig_edge();
    ch = channel;
}

void cfg_burst_t::reset_period() { period = base_record(0.01L); }
void cfg_burst_t::reset_mode() { mode = MODE_NCYCLE; }
void cfg_burst_t::reset_trig_src() { trig_src.set(SRC_INTERNAL); }
void cfg_burst_t::reset_trig_out() { trig_out.set(TRIG_OUT_OFF); }
void cfg_burst_t::reset_delay() { delay = base_record(static_cast<long double>(INITIAL_DELAY)); }
void cfg_burst_t::reset_cycles() { cycles = 1; }
void cfg_burst_t::reset_gate_polarity() { gate_polarity = 0; }
void cfg_burst_t::reset_trig_edge() { trig_edge = 2; }
void cfg_burst_t::reset_switch() { burst_on = 0; }
void cfg_burst_t::set_mode_gated() { mode = MODE_GATED; }

// Read through the channel's main wave settings on each call, so every predicate and limit follows
// the current wave.
int32 cfg_burst_t::wave_type() const
{
    return cfg_get_bswv_main(ch)->get_wave_type();
}

bool cfg_burst_t::is_dc() const
{
    return wave_type() == WAVE_DC;
}

// Only the value of the frequency record is used; its unit is ignored.
long double cfg_burst_t::channel_freq() const
{
    lib_unit_data_t f{};
    cfg_get_bswv_main(ch)->get_freq(&f);
    return f.data;
}

// --- Predicates ---

int32 cfg_burst_t::can_set_mode()
{
    // Each can_set_* predicate needs burst_on to be exactly 1 and, except can_set_phase, a wave
    // other than DC. When one fails, the matching setter returns -12 and the matching apply step
    // returns 0.
    return !is_dc() && burst_on == 1 ? 1 : 0;
}

int32 cfg_burst_t::can_set_period()
{
    return trig_src.get() == SRC_INTERNAL && burst_on == 1 && !is_dc() ? 1 : 0;
}

int32 cfg_burst_t::can_set_phase()
{
    // Phase is also refused for noise.
    const int32 t = wave_type();
    return t != WAVE_NOISE && t != WAVE_DC && burst_on == 1 ? 1 : 0;
}

int32 cfg_burst_t::can_set_delay()
{
    return mode == MODE_NCYCLE && !is_dc() && burst_on == 1 ? 1 : 0;
}

int32 cfg_burst_t::can_set_cycles()
{
    // An infinite burst has no cycle count to set.
    return mode == MODE_NCYCLE && !is_dc() && burst_on == 1 && infinite == 0 ? 1 : 0;
}

int32 cfg_burst_t::can_set_gate_polarity()
{
    return !is_dc() && burst_on == 1 && mode == MODE_GATED ? 1 : 0;
}

int32 cfg_burst_t::is_trig_src_allowed(int32 src) const
{
    // Gated mode cannot run from a manual trigger; apply_mode turns that pair into an internal
    // trigger.
    if (src == SRC_MANUAL && mode == MODE_GATED)
        return 0;
    // An infinite N-cycle burst needs an external or manual trigger; set_trig_src clears infinite
    // when it picks internal.
    if (src == SRC_INTERNAL && infinite == 1 && mode == MODE_NCYCLE)
        return 0;
    return 1;
}

int32 cfg_burst_t::needs_apply() const
{
    // Burst timing goes out when this channel is the track source or its output is on.
    return is_track_src(ch) || cfg_get_wv_main(ch)->get_output() == 1 ? 1 : 0;
}

// --- Limits ---

long double cfg_burst_t::get_min_period()
{
    lib_unit_data_t wave_period{};
    cfg_get_bswv_main(ch)->get_period(&wave_period);
    const long double p = wave_period.data;
    // Example: a wave period of 1 ms in N-cycle mode with 5 cycles gives 5e-3 + 9.9e-7 =
    // 0.00500099 s. Gated mode always counts two wave periods instead of the cycle count.
    long double m = mode == MODE_GATED ? 2.0L * p + PERIOD_MARGIN : cycles * p + PERIOD_MARGIN;
    // Noise replaces the result with the cycle count over the channel's integer maximum frequency,
    // whatever the mode.
    if (wave_type() == WAVE_NOISE)
    {
        const long double f = static_cast<long double>(cfg_get_bswv_main(ch)->get_max_freq_int());
        m = cycles / f + PERIOD_MARGIN;
    }
    // Every result is at least 1 µs.
    return m >= MIN_PERIOD ? m : MIN_PERIOD;
}

long double cfg_burst_t::get_max_delay()
{
    const int32 src = trig_src.get();
    if (src == SRC_EXTERNAL || src == SRC_MANUAL)
        return MAX_DELAY;
    // Any other source code gets 0.
    if (src != SRC_INTERNAL)
        return 0.0L;
    const long double a = wave_type() == WAVE_PULSE ? base_delay_int_pulse : base_delay_int_dds;
    // Example: a period of 0.01 s with both base delays 0 gives 0.01 - 1.4e-8 = 0.009999986 s.
    // store_period calls recheck_delay, so this limit follows each new period.
    const long double limit = period.data + a - DELAY_MARGIN;
    return limit < MAX_DELAY ? limit : MAX_DELAY;
}

long double cfg_burst_t::get_min_delay()
{
    long double a = 0.0L;
    long double b = 0.0L;
    const int32 src = trig_src.get();
    // A manual trigger shares the internal base delays; an unknown source keeps both bases at 0.
    if (src == SRC_INTERNAL || src == SRC_MANUAL)
    {
        a = base_delay_int_dds;
        b = base_delay_int_pulse;
    }
    else if (src == SRC_EXTERNAL)
    {
        a = base_delay_ext_dds;
        b = base_delay_ext_pulse;
    }
    const int32 t = wave_type();
    const long double f = channel_freq();
    // Without a clock the resolution term is 0: literally 0 / f x infinity, which is
    // not a number and would pass every clamp on its way to the driver's tick count.
    const long double clock_term = clock_freq == 0.0L ? 0.0L : (freq_res / f) * clock_period;
    switch (t)
    {
    case WAVE_SINE:
    case WAVE_RAMP:
    case WAVE_NOISE:
    case WAVE_ARB:
        return a + clock_term;
    case WAVE_SQUARE:
        // Only on that product and with burst on does a square wave add a quarter of its period.
        // At 1 kHz that is 0.25 / 1000 = 250 µs, plus the pulse base at or below the wave
        // manager's limit frequency, or plus the DDS base and clock term above it.
        if (cfg_drv_get_product_id() == PRODUCT_ALT && burst_on == 1)
        {
            const long double limit = drv_instance_manage_t::get_instance()->get_wave_manage()->get_square_limit_freq();
            if (f <= limit)
                return 0.25L / f + b;
            return 0.25L / f + a + clock_term;
        }
        return b;
    case WAVE_PULSE:
        return b;
    // DC, PRBS and any other code have no lower bound.
    default:
        return 0.0L;
    }
}

// --- Setters ---

int32 cfg_burst_t::set_switch(int32 on)
{
    // The flag is stored before the driver call and before the hooks, which read it.
    burst_on = on;
    drv()->set_burst_switch(ch, on);
    if (on != 0)
    {
        reapply_freq();
        // burst_on is read again after reapply_freq, so the wave-type hook runs only while the
        // burst is still on. That hook then switches the burst off for DC or PRBS.
        if (burst_on != 0)
            on_wave_type_changed(false);
    }
    return 1;
}

int32 cfg_burst_t::set_mode(int32 m)
{
    if (can_set_mode() == 0)
        return -12;
    // The minimum period depends on the mode (two wave periods when gated), so the period is
    // checked again before the trigger output and mode reach the driver.
    mode = m;
    const lib_unit_data_t p = period;
    set_period(&p);
    apply_trig_out();
    apply_mode(cfg_get_wave_hold());
    return 1;
}

int32 cfg_burst_t::set_period(const lib_unit_data_t *value)
{
    // A -12 means nothing was stored, so nothing is applied; a clamped value (-10 or -11) is still
    // sent.
    const int32 r = store_period(value);
    if (r != -12)
        cfg_apply_burst_both();
    return r;
}

int32 cfg_burst_t::store_period(const lib_unit_data_t *value)
{
    if (can_set_period() == 0)
        return -12;
    long double v = value->data;
    int32 r = 1;
    // A value above the maximum is cut to it without the minimum being computed.
    if (v > MAX_PERIOD)
    {
        v = MAX_PERIOD;
        r = -10;
    }
    else
    {
        const long double min = get_min_period();
        if (v < min)
        {
            v = min;
            r = -11;
        }
    }
    // The clamped value keeps the caller's unit and flag.
    period = lib_unit_data_t{v, value->unit, value->changed};
    const long double rate = 1.0L / v;
    // The driver gets the burst rate, for example 100 Hz for a period of 0.01 s.
    drv_instance_manage_t::get_instance()->get_freq()->set_burst_freq(ch, &rate);
    // get_max_delay reads the stored period, so the delay is clamped again only after the period
    // is stored.
    recheck_delay();
    return r;
}

int32 cfg_burst_t::set_cycles(int32 n)
{
    if (can_set_cycles() == 0)
        return -12;
    int32 r = 1;
    if (n > MAX_CYCLES)
    {
        n = MAX_CYCLES;
        r = -10;
    }
    else if (n < MIN_CYCLES)
    {
        n = MIN_CYCLES;
        r = -11;
    }
    // cycles is stored before store_period because get_min_period multiplies by it. The status of
    // that period check is dropped, and only the cycle clamp's status is returned.
    cycles = n;
    const lib_unit_data_t p = period;
    store_period(&p);
    recheck_delay();
    apply_all(false);
    return r;
}

int32 cfg_burst_t::set_infinite(int32 v)
{
    infinite = v;
    apply_infinite();
    return 1;
}

int32 cfg_burst_t::set_delay(const lib_unit_data_t *value)
{
    const int32 r = store_delay(value);
    if (r != -12)
        cfg_apply_burst_both();
    return r;
}

int32 cfg_burst_t::store_delay(const lib_unit_data_t *value)
{
    if (can_set_delay() == 0)
        return -12;
    const long double max = get_max_delay();
    const long double min = get_min_delay();
    long double v = value->data;
    int32 r = 1;
    // The maximum is tested first. If the minimum exceeds the maximum, a value above the maximum
    // gets the maximum and any other value gets the minimum.
    if (v > max)
    {
        v = max;
        r = -10;
    }
    else if (v < min)
    {
        v = min;
        r = -11;
    }
    delay = lib_unit_data_t{v, value->unit, value->changed};
    return r;
}

int32 cfg_burst_t::set_trig_src(int32 src)
{
    if (burst_on != 1 || is_trig_src_allowed(src) == 0)
        return -12;
    trig_src.set(src);
    // An internal trigger cannot run an infinite burst, so infinite is cleared here.
    if (src == SRC_INTERNAL)
        infinite = 0;
    // Both delay limits depend on the source, so the delay and then the period go through their
    // setters again.
    reapply_delay();
    const lib_unit_data_t p = period;
    set_period(&p);
    cfg_get_mode_excl()->on_burst_trigger_source(ch, src);
    return 1;
}

int32 cfg_burst_t::set_trig_src_and_apply(int32 src)
{
    const int32 r = set_trig_src(src);
    apply_trig_src(cfg_get_wave_hold());
    // With burst off, 1 is returned whatever set_trig_src gave, although the source has still been
    // sent with the wave hold.
    if (burst_on == 0)
        return 1;
    if (src == SRC_INTERNAL)
        apply_wave(false);
    apply_mode(0);
    apply_infinite();
    return r;
}

int32 cfg_burst_t::set_trig_out(int32 v)
{
    if (mode != MODE_NCYCLE || burst_on != 1)
        return -12;
    trig_out.set(v);
    cfg_get_mode_excl()->on_burst_trig_out(ch, v);
    apply_trig_out();
    return 1;
}

int32 cfg_burst_t::store_trig_out(int32 v)
{
    trig_out.set(v);
    return 1;
}

int32 cfg_burst_t::set_trig_edge(int32 e)
{
    if (trig_src.get() != SRC_EXTERNAL)
        return -12;
    trig_edge = e;
    apply_trig_edge();
    return 1;
}

int32 cfg_burst_t::set_gate_polarity(int32 p)
{
    if (can_set_gate_polarity() == 0)
        return -12;
    gate_polarity = p;
    apply_gate_polarity();
    return 1;
}

int32 cfg_burst_t::set_phase(const lib_unit_data_t *value)
{
    const int32 r = store_phase(value);
    if (r != -12)
        cfg_apply_burst_phase();
    return r;
}

int32 cfg_burst_t::store_phase(const lib_unit_data_t *value)
{
    if (can_set_phase() == 0)
        return -12;
    long double v = value->data;
    cfg_ch_couple_t *couple = cfg_get_couple();
    if (couple->is_tracking() && ch == 1)
        v += couple->get_phase_deviation();
    return cfg_get_bswv_main(ch)->store_phase(lib_unit_data_t{v, value->unit, false});
}

// --- Apply steps ---

int32 cfg_burst_t::apply_trig_src(int32 hold)
{
    return drv()->set_burst_trigger_source(hold, ch, trig_src.get());
}

int32 cfg_burst_t::apply_mode(int32 hold)
{
    if (can_set_mode() == 0)
        return 0;
    int32 r = drv()->set_burst_mode(hold, ch, mode);
    // The driver call above already ran with the manual source. The record and the driver are then
    // switched to internal, and that second call's result is returned.
    if (mode == MODE_GATED && trig_src.get() == SRC_MANUAL)
    {
        trig_src.set(SRC_INTERNAL);
        r = drv()->set_burst_trigger_source(hold, ch, SRC_INTERNAL);
    }
    return r;
}

int32 cfg_burst_t::apply_trig_out()
{
    // Gated mode always sends the trigger output off, even with burst off.
    if (mode == MODE_GATED)
        return drv()->set_burst_trig_out(ch, TRIG_OUT_OFF);
    if (mode != MODE_NCYCLE || burst_on != 1 || cfg_get_wv_main(ch)->get_output() != 1)
        return 0;
    int32 r = 0;
    // The track source also sends its setting for the other channel. While tracking is enabled,
    // channel 1 sends none of its own.
    if (is_track_src(ch))
        r = drv()->set_burst_trig_out(ch == 0 ? 1 : 0, trig_out.get());
    if (!(cfg_get_couple()->get_track_en() == 1 && ch == 1))
        r = drv()->set_burst_trig_out(ch, trig_out.get());
    return r;
}

int32 cfg_burst_t::apply_gate_polarity()
{
    if (can_set_gate_polarity() == 0)
        return 0;
    return drv()->set_burst_gate_polarity(ch, gate_polarity);
}

int32 cfg_burst_t::apply_infinite()
{
    if (mode == MODE_GATED || infinite != 1)
        return 0;
    // A count of -1 marks an infinite burst to the driver. Nothing is sent in gated mode or for a
    // finite count.
    return drv()->set_burst_cycles(ch, -1);
}

int32 cfg_burst_t::apply_cycles()
{
    if (can_set_cycles() == 0)
        return 0;
    int32 r = drv()->set_burst_cycles(ch, cycles);
    // With an internal trigger, an edge toggle follows the count, and the toggle's result is
    // returned.
    if (trig_src.get() == SRC_INTERNAL)
        r = drv()->toggle_burst_trigger_edge(ch);
    return r;
}

int32 cfg_burst_t::apply_trig_edge()
{
    if (trig_src.get() != SRC_EXTERNAL)
        return 0;
    return drv()->set_burst_trigger_edge(ch, trig_edge);
}

int32 cfg_burst_t::apply_phase()
{
    if (can_set_phase() == 0)
        return 0;
    cfg_bswv_main_t *bswv = cfg_get_bswv_main(ch);
    lib_unit_data_t phase{};
    bswv->get_phase(&phase);
    // Stores the channel's own phase again; cfg_bswv_main_t::store_phase reduces it modulo 360 and
    // passes it to the coupling.
    return bswv->store_phase(phase);
}

int32 cfg_burst_t::apply_period()
{
    if (can_set_period() == 0)
        return 0;
    return drv()->set_burst_period(ch, period.data, channel_freq());
}

int32 cfg_burst_t::apply_delay()
{
    if (can_set_delay() == 0)
        return 0;
    // The driver gets the delay beyond the current minimum as a double: a 10 µs delay with a 2 µs
    // minimum sends 8 µs.
    const double seconds = static_cast<double>(std::fabs(delay.data - get_min_delay()));
    return drv()->set_burst_delay(ch, seconds);
}

int32 cfg_burst_t::apply_wave(bool full_rule)
{
    return cfg_get_bswv_main(ch)->apply_current_wave(full_rule);
}

int32 cfg_burst_t::apply_all(bool full_rule)
{
    // The switch always goes out first; when it is off, its result is returned and nothing else is
    // sent.
    const int32 r = drv()->set_burst_switch(ch, burst_on);
    if (burst_on == 0)
        return r;
    // The steps run in a fixed order; their results are dropped and 1 is returned.
    apply_trig_src(0);
    apply_phase();
    apply_mode(0);
    apply_trig_out();
    apply_gate_polarity();
    apply_infinite();
    apply_cycles();
    apply_trig_edge();
    apply_wave(full_rule);
    cfg_apply_burst_both();
    return 1;
}

int32 cfg_burst_t::apply_if_needed()
{
    if (needs_apply() == 0)
        return 0;
    cfg_apply_burst_both();
    return 1;
}

int32 cfg_burst_t::trigger()
{
    return drv()->trigger_burst(ch);
}

int32 cfg_burst_t::trigger_both()
{
    return drv()->trigger_burst_both();
}

// --- Hooks ---

void cfg_burst_t::on_wave_type_changed(bool full_rule)
{
    const int32 t = wave_type();
    switch (t)
    {
    // DC and PRBS cannot burst, and noise only runs gated. Any unknown code is printed and left as
    // it is.
    case WAVE_DC:
    case WAVE_PRBS:
        burst_on = 0;
        break;
    case WAVE_NOISE:
        mode = MODE_GATED;
        break;
    case WAVE_SINE:
    case WAVE_SQUARE:
    case WAVE_RAMP:
    case WAVE_PULSE:
    case WAVE_ARB:
        break;
    default:
        gos_printf("----basic_wave = %d\n", t);
        break;
    }
    // The period is checked again for the new wave before everything is sent. apply_all also sends
    // the switch, including a switch just cleared for DC or PRBS.
    const lib_unit_data_t p = period;
    set_period(&p);
    apply_all(full_rule);
}

void cfg_burst_t::on_wave_type_changed_if_on(bool full_rule)
{
    if (burst_on != 0)
        on_wave_type_changed(full_rule);
}

void cfg_burst_t::recheck_period_if_on()
{
    if (burst_on == 0)
        return;
    const lib_unit_data_t p = period;
    // Only stores and re-clamps the delay; nothing reaches the burst apply functions.
    store_period(&p);
}

int32 cfg_burst_t::reapply_freq()
{
    cfg_bswv_main_t *bswv = cfg_get_bswv_main(ch);
    lib_unit_data_t f{};
    bswv->get_freq(&f);
    // Stores the channel's own frequency again through the main wave settings.
    return bswv->store_freq(f);
}

int32 cfg_burst_t::reapply_freq_if(int32 v)
{
    return v != 0 ? reapply_freq() : 0;
}

int32 cfg_burst_t::reapply_period()
{
    const lib_unit_data_t p = period;
    return set_period(&p);
}

int32 cfg_burst_t::reapply_delay()
{
    const lib_unit_data_t d = delay;
    return set_delay(&d);
}

int32 cfg_burst_t::recheck_delay()
{
    // The same clamp as store_delay, but silent: the delay's unit and flag stay, and a refusal
    // leaves the delay unchanged.
    if (can_set_delay() == 0)
        return -12;
    const long double max = get_max_delay();
    const long double min = get_min_delay();
    long double v = delay.data;
    if (v > max)
        v = max;
    else if (v < min)
        v = min;
    delay.data = v;
    return 1;
}

int32 cfg_burst_t::clear_infinite_if_internal()
{
    if (trig_src.get() == SRC_INTERNAL)
        infinite = 0;
    // Returns the source whether or not infinite was cleared.
    return trig_src.get();
}

// --- Getters ---

int32 cfg_burst_t::get_period(lib_unit_data_t *out) const
{
    *out = period;
    return 1;
}

int32 cfg_burst_t::get_delay(lib_unit_data_t *out) const
{
    *out = delay;
    return 1;
}

int32 cfg_burst_t::get_burst_freq(lib_unit_data_t *out) const
{
    // A zero period gives an infinite rate.
    out->data = 1.0L / period.data;
    out->unit = period.unit;
    return 1;
}

int32 cfg_burst_t::get_phase(lib_unit_data_t *out) const
{
    return cfg_get_bswv_main(ch)->get_phase(out);
}
