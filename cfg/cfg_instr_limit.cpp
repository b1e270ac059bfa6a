/*
 * Keeps one table of limits per instrument model class in a process-wide singleton and answers
 * range queries and clamps from it. Every lookup goes through select, which copies one class's
 * block into a single shared current block, so each pointer an instr_get_* getter returns reads
 * that copy and changes with the next lookup by any caller. The largest amplitude comes from
 * max_amp, which for some models drops with frequency or channel. The offset and level ranges are
 * half-spans of that amplitude about zero. instr_check_wv_param applies these checks to a waveform
 * in a fixed order.
 */
#include "cfg_instr_limit.h"

#include "cfg_if_wv.h"

#include <algorithm>

namespace {

// has_mode1, min/max freq, min amp, max amp word, min/max phase, min/max points (other
// channels), min/max points (channel 1), mode-1 min/max rate, rate, editor max.
const cfg_instr_block_t k_blocks[10] = {
    {true, 1e-6f, 1e9f, 0.002f, 24.0f, -360.0f, 360.0f, 24, 4294967295u, 24, 4294967295u, 1e-6f, 2.5e9f, 1.2e9f, 10000000u},
    {true, 1e-6f, 1e9f, 0.002f, 24.0f, -360.0f, 360.0f, 24, 536870912u, 24, 536870912u, 1e-6f, 2.5e9f, 1.2e9f, 10000000u},
    {true, 1e-6f, 5e7f, 0.002f, 20.0f, -360.0f, 360.0f, 2, 20971520u, 2, 20971520u, 1e-6f, 3e8f, 1.2e9f, 20971520u},
    {true, 1e-6f, 5e7f, 0.002f, 20.0f, -360.0f, 360.0f, 8, 8388608u, 8, 8388608u, 1e-6f, 3e8f, 1.2e9f, 8388608u},
    {true, 1e-6f, 2e7f, 0.002f, 20.0f, -360.0f, 360.0f, 8, 8388608u, 8, 8388608u, 1e-6f, 7.5e7f, 3e8f, 8388608u},
    {false, 1e-6f, 6e6f, 0.002f, 20.0f, -360.0f, 360.0f, 8, 8388608u, 8, 8388608u, 1.5e8f, 1.5e8f, 1.5e8f, 8388608u},
    {false, 1e-6f, 4e7f, 0.001f, 20.0f, 0.0f, 360.0f, 16384, 524288u, 16384, 524288u, 5e8f, 5e8f, 5e8f, 524288u},
    {false, 1e-6f, 5e6f, 0.004f, 20.0f, 0.0f, 360.0f, 16384, 16384u, 16384, 16384u, 1.25e8f, 1.25e8f, 1.25e8f, 16384u},
    {false, 1e-6f, 5e6f, 0.004f, 20.0f, 0.0f, 360.0f, 16384, 16384u, 16384, 16384u, 1.25e8f, 1.25e8f, 1.25e8f, 16384u},
    {false, 1e-6f, 5e6f, 0.004f, 6.0f, 0.0f, 360.0f, 16384, 16384u, 16384, 16384u, 1.25e8f, 1.25e8f, 1.25e8f, 16384u},
};

// Values in the field order of cfg_form_limits_t, from min_cycle through max_pulse_time; these
// ranges do not depend on the model class.
const cfg_form_limits_t k_form = {1,    100,  0.0f, 100.0f, 0.0f,    100.0f, 1,    100,    2,
                                  100,  0.0f, 100.0f, 2,    32,      0.0f,   1000.0f, 1e-9f, 1000.0f};

cfg_instr_limit_t *table() { return cfg_instr_limit_t::get_instance(); }

} // namespace

// The current block starts as block 2, the same block select falls back to, so a pointer read
// before any lookup still points at a valid block.
cfg_instr_limit_t::cfg_instr_limit_t() : m_current(k_blocks[2]), m_form(k_form)
{
    for (int i = 0; i < 10; ++i)
        m_blocks[i] = k_blocks[i];
}

// A function-local static, built on the first call; C++ makes that first construction happen once
// even when several threads call at the same time.
cfg_instr_limit_t *cfg_instr_limit_t::get_instance()
{
    static cfg_instr_limit_t instance;
    return &instance;
}

cfg_instr_block_t *cfg_instr_limit_t::select(instr_zqw_t type)
{
    int t = static_cast<int>(type);
    // A type outside 0..9 gets block 2. The block is copied by value, so a caller that changes the
    // returned block changes only the copy, and the next select overwrites it.
    m_current = (t >= 0 && t <= 9) ? m_blocks[t] : m_blocks[2];
    return &m_current;
}

// Models whose bound depends on frequency or channel are answered here before the table is read.
// For example, ZQW6000X at 3e7 gives 10 because 3e7 is above 2e7, and ZQW8000A at exactly 6e7
// gives 12 because that test is >=. ZQW1000 on any channel but LIB_CH1 gives 6 whatever its block
// holds. Every other case calls select, so it also replaces the current block.
float cfg_instr_limit_t::max_amp(instr_zqw_t type, float freq, lib_ch_t ch)
{
    switch (static_cast<int>(type)) {
    case INSTR_ZQW6000X:
    case INSTR_ZQW6000X_E:
        return freq > 2e7f ? 10.0f : 20.0f;
    case INSTR_ZQW8000A:
    case INSTR_ZQW7000A:
        return freq >= 6e7f ? 12.0f : 24.0f;
    case INSTR_ZQW1000:
        if (ch != LIB_CH1)
            return 6.0f;
        return select(type)->max_amp;
    default:
        return select(type)->max_amp;
    }
}

int cfg_instr_limit_check_t::check_value_limit(float *value, float freq, instr_zqw_t type)
{
    // Channel 1's bound is used here whatever channel the value is meant for.
    float hi = table()->max_amp(type, freq, LIB_CH1);
    float lo = *instr_get_min_amp(type);
    if (*value > hi) {
        *value = hi;
        return -10;
    }
    if (*value < lo) {
        *value = lo;
        return -11;
    }
    return 1;
}

int cfg_instr_limit_check_t::check_offset_limit(float *offset, float amp, float freq, instr_zqw_t type)
{
    float m = table()->max_amp(type, freq, LIB_CH1);
    // Both edges, offset ± amp/2, must stay within ±m/2. For example, m 20 and amp 4 allow offsets
    // from -8 to 8.
    float hi = instr_max_offset_within(m, amp);
    float lo = instr_min_offset_within(m, amp);
    if (*offset > hi) {
        *offset = hi;
        return -10;
    }
    if (*offset < lo) {
        *offset = lo;
        return -11;
    }
    return 1;
}

int cfg_instr_limit_check_t::check_amplitude_limit(float *amp, float offset, float freq, instr_zqw_t type)
{
    float m = table()->max_amp(type, freq, LIB_CH1);
    float min_amp = *instr_get_min_amp(type);
    // This is the widest amplitude whose edges stay within ±m/2 about this offset. For example, m
    // 20 with offset 3 gives 2*(10-3)=14, and with offset -3 gives 2*(-3+10)=14.
    float room = offset > 0 ? 2 * (m * 0.5f - offset) : 2 * (offset + m * 0.5f);
    // Taking the larger value keeps hi at or above min_amp, so at an offset on the rail the
    // amplitude is clamped to min_amp rather than below it.
    float hi = std::max(min_amp, room);
    if (*amp > hi) {
        *amp = hi;
        return -10;
    }
    if (*amp < min_amp) {
        *amp = min_amp;
        return -11;
    }
    return 1;
}

int cfg_instr_limit_check_t::check_high_level_limit(float *high, float low, float freq, instr_zqw_t type)
{
    // The high level may reach half the largest amplitude and must stay at least min_amp above the
    // low level. The upper test runs first.
    float hi = table()->max_amp(type, freq, LIB_CH1) * 0.5f;
    float lo = low + *instr_get_min_amp(type);
    if (*high > hi) {
        *high = hi;
        return -10;
    }
    if (*high < lo) {
        *high = lo;
        return -11;
    }
    return 1;
}

int cfg_instr_limit_check_t::check_low_level_limit(float *low, float high, float freq, instr_zqw_t type)
{
    // This mirrors check_high_level_limit: the low level must stay at least min_amp below the high
    // level and may not go below minus half the largest amplitude.
    float hi = high - *instr_get_min_amp(type);
    float lo = table()->max_amp(type, freq, LIB_CH1) * -0.5f;
    if (*low > hi) {
        *low = hi;
        return -10;
    }
    if (*low < lo) {
        *low = lo;
        return -11;
    }
    return 1;
}

float *instr_get_min_freq(instr_zqw_t type) { return &table()->select(type)->min_freq; }

float instr_get_max_freq(instr_zqw_t type, int mode, uint64 points)
{
    cfg_instr_block_t *b = table()->select(type);
    // Only in mode 1 on a class that has it does the maximum depend on the point count. For
    // example, block 0 with 2.5e9 and 1000 points gives 2.5e6. Otherwise the block's fixed
    // max_freq is returned.
    if (b->has_mode1 && mode == 1)
        return b->mode1_max_srate / static_cast<float>(points);
    return b->max_freq;
}

float *instr_get_min_amp(instr_zqw_t type) { return &table()->select(type)->min_amp; }

float instr_get_max_amp(instr_zqw_t type, float freq, lib_ch_t ch) { return table()->max_amp(type, freq, ch); }

// For example, max_amp 24 and amp 2 give -11 here and 11 from instr_max_offset_within.
float instr_min_offset_within(float max_amp, float amp) { return amp * 0.5f - max_amp * 0.5f; }

float instr_max_offset_within(float max_amp, float amp) { return max_amp * 0.5f - amp * 0.5f; }

float instr_get_min_offset(instr_zqw_t type, float freq, float amp, lib_ch_t ch)
{
    return instr_min_offset_within(instr_get_max_amp(type, freq, ch), amp);
}

float instr_get_max_offset(instr_zqw_t type, float freq, float amp, lib_ch_t ch)
{
    return instr_max_offset_within(instr_get_max_amp(type, freq, ch), amp);
}

float instr_get_min_high_level(instr_zqw_t type, float, float low) { return low + *instr_get_min_amp(type); }

// The low level is ignored; the bound is half the largest amplitude at this frequency and channel.
float instr_get_max_high_level(instr_zqw_t type, float freq, float, lib_ch_t ch)
{
    return instr_get_max_amp(type, freq, ch) * 0.5f;
}

float instr_get_min_low_level(instr_zqw_t type, float freq, float, lib_ch_t ch)
{
    return instr_get_max_amp(type, freq, ch) * -0.5f;
}

float instr_get_max_low_level(instr_zqw_t type, float, float high) { return high - *instr_get_min_amp(type); }

float *instr_get_min_phase(instr_zqw_t type) { return &table()->select(type)->min_phase; }

float *instr_get_max_phase(instr_zqw_t type) { return &table()->select(type)->max_phase; }

int32 *instr_get_min_wv_len(instr_zqw_t type, lib_ch_t ch)
{
    cfg_instr_block_t *b = table()->select(type);
    return ch == LIB_CH2 ? &b->min_points_ch1 : &b->min_points;
}

uint32 *instr_get_max_wv_len(instr_zqw_t type, lib_ch_t ch)
{
    cfg_instr_block_t *b = table()->select(type);
    return ch == LIB_CH2 ? &b->max_points_ch1 : &b->max_points;
}

uint32 *instr_get_editor_max_wv_len(instr_zqw_t type) { return &table()->select(type)->editor_max_points; }

float instr_get_max_srate(instr_zqw_t type, int mode)
{
    cfg_instr_block_t *b = table()->select(type);
    // Mode 1 gives the mode-1 maximum only for a class that has that mode. Every other class gets
    // the fixed rate.
    return (b->has_mode1 && mode == 1) ? b->mode1_max_srate : b->srate;
}

float instr_get_min_srate(instr_zqw_t type, int mode)
{
    cfg_instr_block_t *b = table()->select(type);
    // This does not test has_mode1. In every block whose has_mode1 is false, the mode-1 minimum
    // equals srate, so the result matches srate either way.
    return mode == 1 ? b->mode1_min_srate : b->srate;
}

int instr_get_ch_count(instr_zqw_t type)
{
    int t = static_cast<int>(type);
    // Types 8, 9 and 10 have a single channel and every other type has two.
    return (t == 8 || t == 9 || t == 10) ? 1 : 2;
}

// The checks run in order: points, phase, frequency, amplitude, offset, and the first one that
// fails sets the return value. Only the length check fills refusal, and it does so before
// returning, so when a later check fails refusal still holds kind none.
int instr_check_wv_param(instr_zqw_t type, cfg_if_wv_t *wave, lib_ch_t ch, cfg_wv_len_refusal_t *refusal)
{
    cfg_wv_len_refusal_t len;
    len.points = *wave->get_wv_len();
    len.min_points = static_cast<uint32>(*instr_get_min_wv_len(type, ch));
    len.max_points = *instr_get_max_wv_len(type, ch);
    if (len.points > len.max_points)
        len.kind = cfg_wv_len_refusal_t::above_max;
    else if (len.points < len.min_points)
        len.kind = cfg_wv_len_refusal_t::below_min;
    else if (type == INSTR_ZQW5000 && len.points != len.min_points && len.points != len.max_points)
        len.kind = cfg_wv_len_refusal_t::not_one_of_two;
    if (refusal)
        *refusal = len;
    if (len.kind != cfg_wv_len_refusal_t::none)
        return -20;
    const uint32 n = len.points;
    float ph = *wave->get_phase();
    if (ph < *instr_get_min_phase(type) || ph > *instr_get_max_phase(type))
        return -24;
    // The frequency is narrowed to float to compare against the table. Mode 0 is passed, so the
    // maximum is the block's max_freq whatever the point count.
    float f = static_cast<float>(*wave->get_freq());
    if (f < *instr_get_min_freq(type) || f > instr_get_max_freq(type, 0, n))
        return -21;
    // The full scale the codes are sent at, not the amplitude the shape was made with.
    float a = wave->get_wv_data()->amp;
    // The given channel is used here, so ZQW1000 on a channel other than LIB_CH1 is bounded at 6.
    if (a < *instr_get_min_amp(type) || a > instr_get_max_amp(type, f, ch))
        return -22;
    float o = wave->get_wv_data()->offset;
    // The offset range is derived from the record's amplitude a, so an amplitude that passed still
    // decides how much room the offset has.
    if (o < instr_get_min_offset(type, f, a, ch) || o > instr_get_max_offset(type, f, a, ch))
        return -23;
    return 0;
}

int instr_check_value_limit(float *value, float freq, instr_zqw_t type)
{
    // Each wrapper calls the singleton's single check object, whose methods return 1, -10 or -11
    // as they clamp.
    return table()->get_check()->check_value_limit(value, freq, type);
}

int instr_check_offset_limit(float *offset, float amp, float freq, instr_zqw_t type)
{
    return table()->get_check()->check_offset_limit(offset, amp, freq, type);
}

int instr_check_amplitude_limit(float *amp, float offset, float freq, instr_zqw_t type)
{
    return table()->get_check()->check_amplitude_limit(amp, offset, freq, type);
}

int instr_check_high_level_limit(float *high, float low, float freq, instr_zqw_t type)
{
    return table()->get_check()->check_high_level_limit(high, low, freq, type);
}

int instr_check_low_level_limit(float *low, float high, float freq, instr_zqw_t type)
{
    return table()->get_check()->check_low_level_limit(low, high, freq, type);
}

// These read m_form, which select never overwrites, so these pointers stay valid for the life of
// the singleton.
int32 *instr_get_min_cycle() { return &table()->form()->min_cycle; }
int32 *instr_get_max_cycle() { return &table()->form()->max_cycle; }
float *instr_get_min_duty() { return &table()->form()->min_duty; }
float *instr_get_max_duty() { return &table()->form()->max_duty; }
float *instr_get_min_symmetry() { return &table()->form()->min_symmetry; }
float *instr_get_max_symmetry() { return &table()->form()->max_symmetry; }
int32 *instr_get_min_zero_crossing() { return &table()->form()->min_zero_crossing; }
int32 *instr_get_max_zero_crossing() { return &table()->form()->max_zero_crossing; }
int32 *instr_get_min_step_count() { return &table()->form()->min_step_count; }
int32 *instr_get_max_step_count() { return &table()->form()->max_step_count; }
float *instr_get_min_damp_factor() { return &table()->form()->min_damp_factor; }
float *instr_get_max_damp_factor() { return &table()->form()->max_damp_factor; }
int32 *instr_get_min_pulse_num() { return &table()->form()->min_pulse_num; }
int32 *instr_get_max_pulse_num() { return &table()->form()->max_pulse_num; }
float *instr_get_min_edge_time() { return &table()->form()->min_edge_time; }
float *instr_get_max_edge_time() { return &table()->form()->max_edge_time; }
float *instr_get_min_pulse_time() { return &table()->form()->min_pulse_time; }
float *instr_get_max_pulse_time() { return &table()->form()->max_pulse_time; }
