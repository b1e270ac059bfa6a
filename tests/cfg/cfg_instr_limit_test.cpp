#include "cfg_if_wv.h"
#include "cfg_test_util.h"
#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <vector>

namespace {

instr_zqw_t cls(int t) { return static_cast<instr_zqw_t>(t); }

// A model at one frequency and channel: each band and channel whose rails differ.
struct rails_t
{
    instr_zqw_t model;
    double freq;
    lib_ch_t ch;
};

std::vector<rails_t> all_rails()
{
    std::vector<rails_t> out;
    for (int m = INSTR_ZQW8000A; m <= INSTR_OVT2000X_PLUS; ++m)
        out.push_back({cls(m), 1000.0, LIB_CH1});
    out.push_back({INSTR_ZQW8000A, 1e8, LIB_CH1});
    out.push_back({INSTR_ZQW7000A, 1e8, LIB_CH1});
    out.push_back({INSTR_ZQW6000X, 3e7, LIB_CH1});
    out.push_back({INSTR_ZQW6000X_E, 3e7, LIB_CH1});
    out.push_back({INSTR_ZQW1000, 1000.0, LIB_CH2});
    return out;
}

// check(rails, w, bounds) for every model, band and channel, with a waveform the Send check
// reads set for them: a count and frequency they take.
template <typename F>
void for_every_rails(F check)
{
    for (const rails_t &r : all_rails()) {
        SCOPED_TRACE("model " + std::to_string(int(r.model)) + " at " + std::to_string(r.freq) + " Hz, channel " +
                     std::to_string(int(r.ch) + 1));
        plain_wave_t w;
        w.set_instr_type(r.model);
        w.set_ch(r.ch);
        w.set_wv_len(uint32(*instr_get_min_wv_len(r.model, r.ch)));
        w.set_freq(r.freq);
        check(r, w, w.scale_bounds());
    }
}

} // namespace

TEST(InstrLimits, MaximumAmplitudeRule)
{
    struct c_t { int cls; float freq; lib_ch_t ch; float amp; };
    const c_t cases[] = {
        {2, 2e7f, LIB_CH1, 20.0f},  {2, 2.0001e7f, LIB_CH1, 10.0f}, {3, 3e7f, LIB_CH1, 10.0f},
        {0, 5.9e7f, LIB_CH1, 24.0f}, {0, 6e7f, LIB_CH1, 12.0f},     {1, 1e3f, LIB_CH1, 24.0f},
        {7, 1e3f, LIB_CH1, 20.0f},  {7, 1e3f, LIB_CH2, 6.0f},       {9, 1e3f, LIB_CH1, 6.0f},
        {11, 3e7f, LIB_CH1, 20.0f}, {10, 3e7f, LIB_CH1, 20.0f},     {5, 1e3f, LIB_CH2, 20.0f},
    };
    for (const c_t &c : cases)
        EXPECT_EQ(instr_get_max_amp(cls(c.cls), c.freq, c.ch), c.amp) << c.cls << " " << c.freq;
}

TEST(InstrLimits, FrequencyAndSampleRate)
{
    EXPECT_EQ(instr_get_max_freq(INSTR_ZQW8000A, 0, 1000), 1e9f);
    EXPECT_EQ(instr_get_max_freq(INSTR_ZQW8000A, 1, 1000), 2.5e6f);
    EXPECT_EQ(instr_get_max_freq(INSTR_ZQW1000X, 1, 1000), 6e6f);
    EXPECT_EQ(instr_get_max_srate(INSTR_ZQW2000X, 0), 3e8f);
    EXPECT_EQ(instr_get_max_srate(INSTR_ZQW2000X, 1), 7.5e7f);
    EXPECT_EQ(instr_get_min_srate(INSTR_ZQW5000, 1), 5e8f);
    EXPECT_EQ(instr_get_min_srate(INSTR_ZQW5000, 0), 5e8f);
    EXPECT_EQ(*instr_get_min_freq(INSTR_ZQW800), 1e-6f);
    EXPECT_EQ(*instr_get_max_wv_len(INSTR_ZQW8000A, LIB_CH1), 4294967295u);
    EXPECT_EQ(*instr_get_min_wv_len(INSTR_ZQW6000X_E, LIB_CH2), 8);
    EXPECT_EQ(*instr_get_editor_max_wv_len(INSTR_ZQW6000X), 20971520u);
    EXPECT_EQ(*instr_get_editor_max_wv_len(INSTR_NONE), 20971520u);
    EXPECT_EQ(*instr_get_min_amp(INSTR_ZQW5000), 0.001f);
    EXPECT_EQ(*instr_get_min_phase(INSTR_ZQW1000), 0.0f);
    EXPECT_EQ(*instr_get_min_phase(INSTR_OVT2000X_PLUS), -360.0f);
    for (int t = 0; t <= 11; ++t)
        EXPECT_EQ(instr_get_ch_count(cls(t)), (t == 8 || t == 9 || t == 10) ? 1 : 2) << t;
}

TEST(InstrLimits, FormLimits)
{
    EXPECT_EQ(*instr_get_min_cycle(), 1);
    EXPECT_EQ(*instr_get_max_cycle(), 100);
    EXPECT_EQ(*instr_get_max_duty(), 100.0f);
    EXPECT_EQ(*instr_get_min_step_count(), 2);
    EXPECT_EQ(*instr_get_max_pulse_num(), 32);
    EXPECT_EQ(*instr_get_min_pulse_time(), 1e-9f);
    EXPECT_EQ(*instr_get_max_edge_time(), 1000.0f);
}

TEST(InstrLimits, CheckWaveParameters)
{
    struct c_t { int cls; uint32 points; float freq, amp, offset, phase; int expect; };
    const c_t cases[] = {
        // a plain sine passes everywhere
        {0, 16384, 1e3f, 2.0f, 0.0f, 0.0f, 0}, {2, 16384, 1e3f, 2.0f, 0.0f, 0.0f, 0},
        {6, 16384, 1e3f, 2.0f, 0.0f, 0.0f, 0}, {9, 16384, 1e3f, 2.0f, 0.0f, 0.0f, 0},
        {11, 16384, 1e3f, 2.0f, 0.0f, 0.0f, 0},
        // points
        {2, 1, 1e3f, 2.0f, 0.0f, 0.0f, -20}, {7, 1, 1e3f, 2.0f, 0.0f, 0.0f, -20},
        {6, 100000, 1e3f, 2.0f, 0.0f, 0.0f, -20}, {6, 524288, 1e3f, 2.0f, 0.0f, 0.0f, 0},
        {2, 20971521, 1e3f, 2.0f, 0.0f, 0.0f, -20},
        // phase, and points before phase
        {7, 16384, 1e3f, 2.0f, 0.0f, -10.0f, -24}, {2, 16384, 1e3f, 2.0f, 0.0f, -10.0f, 0},
        {7, 1, 1e3f, 2.0f, 0.0f, -10.0f, -20},
        // frequency, amplitude, offset
        {2, 16384, 6e7f, 2.0f, 0.0f, 0.0f, -21}, {2, 16384, 3e7f, 12.0f, 0.0f, 0.0f, -22},
        {2, 16384, 1e3f, 18.0f, 2.0f, 0.0f, -23}, {2, 16384, 1e3f, 18.0f, 1.0f, 0.0f, 0},
        {2, 16384, 1e3f, 0.001f, 0.0f, 0.0f, -22},
    };
    for (const c_t &c : cases) {
        plain_wave_t w;
        w.set_wv_len(c.points);
        w.set_freq(c.freq);
        w.set_amp(c.amp);
        w.set_offset(c.offset);
        w.set_phase(c.phase);
        EXPECT_EQ(instr_check_wv_param(cls(c.cls), &w, LIB_CH1), c.expect)
            << "class " << c.cls << " points " << c.points << " freq " << c.freq;
    }
}

// A waveform is checked at the full scale its codes are sent at (its record's), not at
// the amplitude and offset its shape was made with.
TEST(InstrLimits, CheckReadsTheFullScale)
{
    struct c_t { const char *name; float shape_amp, shape_offset, amp, offset; int expect; };
    const c_t cases[] = {
        {"the shape within, the full scale above the largest amplitude", 2.0f, 0.0f, 21.0f, 0.0f, -22},
        {"the shape within, the full scale past the rail", 2.0f, 0.0f, 18.0f, 2.0f, -23},
        {"the shape within, the full scale below the least amplitude", 2.0f, 0.0f, 0.001f, 0.0f, -22},
        {"the shape beyond the rail, the full scale within", 19.0f, 9.0f, 4.0f, 1.0f, 0},
    };
    for (const c_t &c : cases) {
        plain_wave_t w;
        w.set_wv_len(16384);
        w.set_amp(c.shape_amp);
        w.set_offset(c.shape_offset);
        w.get_wv_data()->amp = c.amp;
        w.get_wv_data()->offset = c.offset;
        EXPECT_EQ(instr_check_wv_param(cls(2), &w, LIB_CH1), c.expect) << c.name;
    }
}

// A refused length reports the bound the check applied, which the send's message names.
TEST(InstrLimits, RefusedLengthReportsTheBoundApplied)
{
    using k = cfg_wv_len_refusal_t;
    struct c_t { int cls; uint32 points; float phase; int expect; k::kind_t kind; uint32 min, max; };
    const c_t cases[] = {
        {2, 16384, 0.0f, 0, k::none, 2, 20971520},
        {2, 1, 0.0f, -20, k::below_min, 2, 20971520},
        {2, 20971521, 0.0f, -20, k::above_max, 2, 20971520},
        {6, 100, 0.0f, -20, k::below_min, 16384, 524288},
        {6, 524287, 0.0f, -20, k::not_one_of_two, 16384, 524288},
        {6, 524289, 0.0f, -20, k::above_max, 16384, 524288},
        {6, 524288, 0.0f, 0, k::none, 16384, 524288},
        // another limit refuses: the length bound is not to blame
        {7, 16384, -10.0f, -24, k::none, 0, 0},
    };
    for (const c_t &c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " points " << c.points);
        plain_wave_t w;
        w.set_wv_len(c.points);
        w.set_freq(1e3f);
        w.set_amp(2.0f);
        w.set_offset(0.0f);
        w.set_phase(c.phase);
        cfg_wv_len_refusal_t r;
        EXPECT_EQ(instr_check_wv_param(cls(c.cls), &w, LIB_CH1, &r), c.expect);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.points, c.points);
        if (c.kind != k::none || c.expect == 0) {
            EXPECT_EQ(r.min_points, c.min);
            EXPECT_EQ(r.max_points, c.max);
        }
    }
}

TEST(InstrLimits, Clamps)
{
    struct c_t { int which; float value, other; int cls; float expect_value; int expect; };
    // which: 0 amplitude value, 1 offset (other = amplitude), 2 amplitude (other = offset),
    // 3 high (other = low), 4 low (other = high); all at 1 kHz
    const c_t cases[] = {
        {1, 5.0f, 10.0f, 2, 5.0f, 1},     {1, 6.0f, 10.0f, 2, 5.0f, -10},  {1, -6.0f, 10.0f, 2, -5.0f, -11},
        {0, 0.0001f, 0, 7, 0.004f, -11},  {0, 30.0f, 0, 2, 20.0f, -10},    {0, 3.0f, 0, 2, 3.0f, 1},
        {2, 19.0f, 1.0f, 2, 18.0f, -10},  {2, 19.0f, -1.0f, 2, 18.0f, -10}, {2, 0.0f, 0.0f, 2, 0.002f, -11},
        {3, 11.0f, 0.0f, 2, 10.0f, -10},  {3, -1.0f, 0.0f, 2, 0.002f, -11},
        {4, -11.0f, 0.0f, 2, -10.0f, -11}, {4, 1.0f, 0.0f, 2, -0.002f, -10},
    };
    for (const c_t &c : cases) {
        float v = c.value;
        int rc = 0;
        switch (c.which) {
        case 0: rc = instr_check_value_limit(&v, 1e3f, cls(c.cls)); break;
        case 1: rc = instr_check_offset_limit(&v, c.other, 1e3f, cls(c.cls)); break;
        case 2: rc = instr_check_amplitude_limit(&v, c.other, 1e3f, cls(c.cls)); break;
        case 3: rc = instr_check_high_level_limit(&v, c.other, 1e3f, cls(c.cls)); break;
        case 4: rc = instr_check_low_level_limit(&v, c.other, 1e3f, cls(c.cls)); break;
        }
        EXPECT_EQ(rc, c.expect) << c.which << " " << c.value;
        EXPECT_FLOAT_EQ(v, c.expect_value) << c.which << " " << c.value;
    }
}

TEST(InstrLimits, UnknownClassesReadTheDefaultBlock)
{
    for (int t : {10, 11, 42, -3}) {
        EXPECT_EQ(*instr_get_max_wv_len(cls(t), LIB_CH1), 20971520u) << t;
        EXPECT_EQ(*instr_get_min_amp(cls(t)), 0.002f) << t;
        EXPECT_EQ(instr_get_max_freq(cls(t), 0, 10), 5e7f) << t;
    }
}

// A fixed range wider than the waveform grows its full scale about the offset up to the
// widest the model takes there: at every whole-mV offset of every model, band and channel,
// Send takes that scale, and takes no float wider.
TEST(InstrLimits, TheWidestScaleAboutEachOffsetIsOneSendTakes)
{
    for_every_rails([](const rails_t &r, plain_wave_t &w, const cfg_scale_bounds_t &bounds) {
        const int rail_mv = int(std::lround(bounds.max_amp * 500.0));
        int refused = 0, narrow = 0, checked = 0;
        for (int mv = -rail_mv; mv <= rail_mv; ++mv) {
            const float offset = float(mv / 1000.0);
            const cfg_wv_scale_t now{bounds.min_amp, offset};
            w.get_wv_data()->amp = now.amp;
            w.get_wv_data()->offset = now.offset;
            // Samples whose least full scale already passes a rail stay refused.
            if (instr_check_wv_param(r.model, &w, r.ch) != 0)
                continue;
            ++checked;
            const cfg_wv_scale_t s = cfg_scale_for_range(now, -50.0, 50.0, bounds);
            EXPECT_EQ(s.offset, offset);
            w.get_wv_data()->amp = s.amp;
            if (instr_check_wv_param(r.model, &w, r.ch) != 0 && refused++ < 3)
                ADD_FAILURE() << std::setprecision(9) << s.amp << " V on " << offset << " V is refused";
            w.get_wv_data()->amp = std::nextafter(s.amp, INFINITY);
            if (s.amp > now.amp && instr_check_wv_param(r.model, &w, r.ch) == 0 && narrow++ < 3)
                ADD_FAILURE() << std::setprecision(9) << s.amp << " V on " << offset << " V: a wider one is taken";
        }
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(narrow, 0);
        EXPECT_GT(checked, rail_mv);
    });
}

// The range a fixed range gives: grown about the offset to its farther end, capped where
// the model's rails are; a range within the full scale changes nothing.
TEST(InstrLimits, AFixedRangeGrowsTheFullScaleAboutItsOffset)
{
    const cfg_scale_bounds_t bounds = cfg_scale_bounds_of(INSTR_ZQW6000X, 1000.0, LIB_CH1);
    struct c_t
    {
        const char *name;
        cfg_wv_scale_t now;
        double lo, hi;
        cfg_wv_scale_t want;
    };
    const c_t cases[] = {
        {"within the full scale", {2.0f, 0.0f}, -0.5, 0.5, {2.0f, 0.0f}},
        {"the farther end below", {1.0f, 0.5f}, -2.0, 1.0, {5.0f, 0.5f}},
        {"the farther end above", {1.0f, -0.5f}, -1.0, 2.0, {5.0f, -0.5f}},
        {"capped at the rails", {1.0f, 3.0f}, -20.0, 20.0, {14.0f, 3.0f}},
        {"a full scale past its rail is left as it is", {4.0f, 9.0f}, -20.0, 20.0, {4.0f, 9.0f}},
    };
    for (const c_t &c : cases)
        EXPECT_EQ(cfg_scale_for_range(c.now, c.lo, c.hi, bounds), c.want) << c.name;
}

// High and Low levels at a rail of every model, band and channel, the other level at
// every whole mV the other field takes: the shape's amplitude and offset are ones Send
// takes, within a float step or two of the levels. A level past a rail stays refused.
TEST(InstrLimits, LevelsAtARailGiveAShapeSendTakes)
{
    for_every_rails([](const rails_t &r, plain_wave_t &w, const cfg_scale_bounds_t &bounds) {
        const float rail = bounds.max_amp * 0.5f;
        const int rail_mv = int(std::lround(rail * 1000.0));
        int refused = 0, off_levels = 0;
        const auto check = [&](float high, float low) {
            w.set_high_low_level(high, low);
            if (instr_check_wv_param(r.model, &w, r.ch) != 0 && refused++ < 3)
                ADD_FAILURE() << std::setprecision(9) << "high " << high << ", low " << low << ": "
                              << w.get_wv_data()->amp << " V on " << w.get_wv_data()->offset << " V is refused";
            const double amp = *w.get_amp(), offset = *w.get_offset();
            const double step = 4.0 * (std::nextafter(rail, INFINITY) - rail);
            const bool raised = high - low < bounds.min_amp;
            if (!raised && (std::fabs(offset + amp / 2 - high) > step || std::fabs(offset - amp / 2 - low) > step) &&
                off_levels++ < 3)
                ADD_FAILURE() << std::setprecision(9) << "high " << high << ", low " << low << " made " << amp
                              << " V on " << offset << " V";
        };
        for (int mv = -rail_mv; mv <= rail_mv; ++mv) {
            const float other = float(mv / 1000.0);
            // As far as the other field's limit, the least amplitude from the rail.
            if (other <= rail - bounds.min_amp)
                check(rail, other);
            if (other >= -rail + bounds.min_amp)
                check(other, -rail);
        }
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(off_levels, 0);
        // A level past a rail: no offset brings that shape within the rails.
        w.set_high_low_level(rail + 1.0f, -rail);
        EXPECT_NE(instr_check_wv_param(r.model, &w, r.ch), 0);
    });
}
