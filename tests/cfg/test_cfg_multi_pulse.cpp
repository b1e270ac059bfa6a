#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_test_util.h"
#include "test_reads_during.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MultiPulse, NewObjectDescribesItsDefaultBurst)
{
    cfg_if_adwv_multi_pulse_t mp;
    EXPECT_EQ(mp.get_pulse_num(), 2u);
    EXPECT_EQ(*mp.get_wv_len(), 4000u);
    EXPECT_EQ(*mp.get_freq(), 250000.0);
    ASSERT_EQ(mp.create_wv_data(), 0);
    const auto s = samples_of(mp);
    ASSERT_EQ(s.size(), 4000u);
    for (int i = 0; i < 4000; ++i)
        ASSERT_EQ(s[i], (i / 1000) % 2 == 0 ? 32767 : -32767) << i;
    EXPECT_EQ(*mp.get_freq(), 250000.0);
    EXPECT_EQ(mp.get_play_rate(), 1e9);
    EXPECT_EQ(*mp.get_cycle(), 1u);
}

TEST(MultiPulse, EdgesRiseAndFallInEqualSteps)
{
    cfg_if_adwv_multi_pulse_t mp;
    mp.set_rise_time(2e-9f);
    mp.set_fall_time(3e-9f);
    ASSERT_EQ(mp.create_wv_data(), 0);
    const auto s = samples_of(mp);
    ASSERT_EQ(s.size(), 2u * (2 + 1000 + 3 + 1000));
    EXPECT_EQ(s[0], -32767);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 32767);
    EXPECT_EQ(s[1001], 32767);
    EXPECT_EQ(s[1002], 32767);
    EXPECT_EQ(s[1003], 10922);
    EXPECT_EQ(s[1004], -10922);
    EXPECT_EQ(s[1005], -32767);
    EXPECT_EQ(s[2004], -32767);
    EXPECT_EQ(s[2005], -32767); // the second pulse starts its rising edge
    EXPECT_EQ(s[2006], 0);
    EXPECT_EQ(*mp.get_wv_len(), 4010u);
}

TEST(MultiPulse, CountIsClampedAndGrowsWithOneMicrosecondPulses)
{
    cfg_if_adwv_multi_pulse_t mp;
    mp.set_pulse_num(1);
    EXPECT_EQ(mp.get_pulse_num(), 2u);
    mp.set_pulse_num(40);
    EXPECT_EQ(mp.get_pulse_num(), 32u);
    EXPECT_EQ(mp.get_pulse_list().size(), 32u);
    mp.set_pulse_num(2);
    mp.set_pulse_width(1, 5e-6f);
    mp.set_pulse_num(4);
    const auto list = mp.get_pulse_list();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_NEAR(list[1].width, 5e-6, 1e-15);
    EXPECT_NEAR(list[3].width, 1e-6, 1e-15);
    EXPECT_NEAR(list[3].delay, 1e-6, 1e-15);
}

TEST(MultiPulse, TimesAreQuantisedToTheSamplePeriod)
{
    cfg_if_adwv_multi_pulse_t mp;
    mp.set_rise_time(2.4e-9f);
    EXPECT_FLOAT_EQ(mp.get_rise_time(), 2e-9f);
    mp.set_fall_time(0.4e-9f);
    EXPECT_EQ(mp.get_fall_time(), 0.0f);
    mp.set_pulse_width(0, 0.3e-9f);
    float w = 0;
    ASSERT_EQ(mp.get_pulse_width(0, w), 1);
    EXPECT_FLOAT_EQ(w, 1e-9f);
    mp.set_pulse_width(0, 1e-6f);
    mp.set_rise_time(2e-9f);
    mp.set_pulse_srate(1e8f);
    EXPECT_EQ(mp.get_rise_time(), 0.0f);
    ASSERT_EQ(mp.get_pulse_width(0, w), 1);
    EXPECT_FLOAT_EQ(w, 1e-6f);
    EXPECT_FLOAT_EQ(mp.get_sample_period(), 1e-8f);
}

TEST(MultiPulse, IndicesPastTheListAreIgnored)
{
    cfg_if_adwv_multi_pulse_t mp;
    float v = 42.0f;
    EXPECT_EQ(mp.get_pulse_width(2, v), 0);
    EXPECT_EQ(mp.get_pulse_delay(2, v), 0);
    EXPECT_EQ(v, 42.0f);
    mp.set_pulse_delay(2, 1.0f);
    EXPECT_EQ(mp.get_pulse_list().size(), 2u);
}

TEST(MultiPulse, RateThatIsNotPositiveIsRefused)
{
    cfg_if_adwv_multi_pulse_t mp;
    mp.set_pulse_srate(0.0f);
    mp.set_pulse_srate(-5.0f);
    EXPECT_EQ(mp.get_pulse_srate(), 1e9f);
}

// A burst outside the model's point limits, including one whose length would wrap a
// 32-bit count, is refused and leaves samples and parameters alone.
TEST(MultiPulse, BurstOutsideThePointLimitsReturnsFive)
{
    struct burst_t
    {
        const char *what;
        instr_zqw_t model;
        float width;
        float rise;
    };
    const burst_t cases[] = {{"too_long", INSTR_ZQW6000X, 0.5f, 0.0f}, // 5e8 samples per pulse
                             {"wraps_32_bits", INSTR_ZQW8000A, 3.0f, 0.0f}, // 6e9 in all
                             {"edge_alone_too_long", INSTR_ZQW6000X, 1e-6f, 5.0f},
                             {"too_short", INSTR_ZQW5000, 1e-6f, 0.0f}}; // 4000 below 16384
    for (const burst_t &c : cases) {
        cfg_if_adwv_multi_pulse_t mp;
        ASSERT_EQ(mp.create_wv_data(), 0);
        const auto before = samples_of(mp);
        mp.set_instr_type(c.model);
        mp.set_pulse_width(0, c.width);
        mp.set_pulse_width(1, c.width);
        mp.set_rise_time(c.rise);
        EXPECT_EQ(mp.create_wv_data(), 5) << c.what;
        EXPECT_EQ(samples_of(mp), before) << c.what;
        EXPECT_EQ(*mp.get_wv_len(), 4000u) << c.what;
        EXPECT_EQ(*mp.get_freq(), 250000.0) << c.what;
    }
}

// A burst of 20 ns rise, 30 ns fall and pulses of 1 and 3 µs each followed by 1 µs, at
// 1 GSa/s: 6,100 samples. Each time in samples, in the order rise, fall, then width and
// delay of each pulse.
constexpr uint32 k_burst_points = 6100;
const std::vector<double> k_burst_samples = {20, 30, 1000, 1000, 3000, 1000};

void make_burst(cfg_if_adwv_multi_pulse_t &mp)
{
    mp.set_rise_time(20e-9f);
    mp.set_fall_time(30e-9f);
    mp.set_pulse_width(1, 3e-6f);
    ASSERT_EQ(mp.create_wv_data(), 0);
    ASSERT_EQ(*mp.get_wv_len(), k_burst_points);
}

// The burst's times in seconds, in the order of k_burst_samples (the edges to a float's
// precision).
std::vector<double> burst_times(const cfg_if_adwv_multi_pulse_t &mp)
{
    std::vector<double> t = {mp.get_rise_time(), mp.get_fall_time()};
    for (const multi_pulse_item_t &p : mp.get_pulse_list()) {
        t.push_back(p.width);
        t.push_back(p.delay);
    }
    return t;
}

// A frequency set on a burst already made plays its samples at another rate: the rate is
// frequency × count and every time keeps its number of samples, so the burst made again
// is the same samples at exactly that frequency.
TEST(MultiPulse, AFrequencySetOnAMadeBurstMovesItsRateAndTimes)
{
    for (double f : {2000.0, 1234.5678, 0.0276985931, 163934.42622950819, 5e6}) {
        SCOPED_TRACE(f);
        cfg_if_adwv_multi_pulse_t mp;
        ASSERT_NO_FATAL_FAILURE(make_burst(mp));
        const std::vector<short int> made = samples_of(mp);
        mp.set_freq(f);
        EXPECT_EQ(*mp.get_freq(), f);
        const double rate = f * k_burst_points;
        EXPECT_DOUBLE_EQ(mp.get_pulse_srate(), rate);
        EXPECT_FLOAT_EQ(mp.get_sample_period(), float(1.0 / rate));
        const std::vector<double> times = burst_times(mp);
        ASSERT_EQ(times.size(), k_burst_samples.size());
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], k_burst_samples[i] / rate, k_burst_samples[i] / rate * 1e-6) << i;
        ASSERT_EQ(mp.create_wv_data(), 0);
        EXPECT_EQ(samples_of(mp), made);
        EXPECT_EQ(*mp.get_wv_len(), k_burst_points);
        EXPECT_EQ(*mp.get_freq(), f) << "to the last bit";
    }
}

// What leaves the burst's rate and times as they are: a frequency set before any samples
// are made (the dialog's new burst, which then decides its own frequency), one that plays
// nothing (0, not a number, infinite), and a new count at the same rate (an edit of the
// samples).
TEST(MultiPulse, AFrequencyThatPlaysNoMadeSamplesLeavesTheBurst)
{
    {
        SCOPED_TRACE("before any samples");
        cfg_if_adwv_multi_pulse_t mp;
        mp.set_wv_len(16384);
        mp.set_freq(1000.0);
        EXPECT_EQ(mp.get_pulse_srate(), 1e9);
        ASSERT_EQ(mp.create_wv_data(), 0);
        EXPECT_EQ(*mp.get_wv_len(), 4000u);
        EXPECT_EQ(*mp.get_freq(), 250000.0);
    }
    for (double f : {0.0, -1000.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(f);
        cfg_if_adwv_multi_pulse_t mp;
        ASSERT_NO_FATAL_FAILURE(make_burst(mp));
        const std::vector<double> times = burst_times(mp);
        mp.set_freq(f);
        EXPECT_EQ(mp.get_pulse_srate(), 1e9);
        EXPECT_EQ(burst_times(mp), times);
    }
    {
        SCOPED_TRACE("a new count at the same rate");
        cfg_if_adwv_multi_pulse_t mp;
        ASSERT_NO_FATAL_FAILURE(make_burst(mp));
        ASSERT_TRUE(mp.resize_wv_data(3000));
        mp.set_wv_len_keep_rate(3000);
        EXPECT_NEAR(mp.get_pulse_srate(), 1e9, 1e-3);
        const std::vector<double> times = burst_times(mp);
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], k_burst_samples[i] * 1e-9, k_burst_samples[i] * 1e-9 * 1e-6) << i;
    }
}

} // namespace

// A burst made anew takes its count and frequency with its new samples: the bound of the
// new frequency is kept on them, not first on the samples they replace (read and
// rewritten for nothing).
TEST(MultiPulse, ABurstMadeAnewKeepsTheBoundOnItsOwnSamples)
{
    cfg_if_adwv_multi_pulse_t mp;
    mp.set_wv_type(LIB_WV_MULTI_PULSE);
    mp.set_instr_type(INSTR_ZQW6000X);
    // 1,000,000 samples at 1 GSa/s: 1 kHz, where the model's rails are ±10 V.
    for (uint32 i = 0; i < 2; ++i) {
        mp.set_pulse_width(i, 250e-6f);
        mp.set_pulse_delay(i, 250e-6f);
    }
    ASSERT_EQ(mp.create_wv_data(), 0);
    ASSERT_EQ(*mp.get_wv_len(), 1000000u);
    // Held at a full scale past the ±5 V rails above 20 MHz, the shape's own within them.
    ASSERT_EQ(mp.set_scale(20.0f, 0.0f), 0);
    ASSERT_EQ(*mp.get_amp(), 2.0f);
    // 40 samples: 25 MHz.
    for (uint32 i = 0; i < 2; ++i) {
        mp.set_pulse_width(i, 10e-9f);
        mp.set_pulse_delay(i, 10e-9f);
    }
    const std::string path = mp.get_wv_data()->samples.get_path();
    const int seen = test_reads_during(path, [&] { samples_of(mp); });
    if (seen < 0)
        GTEST_SKIP() << "no file watch here";
    ASSERT_EQ(seen, 1) << "the watch sees a read";
    EXPECT_EQ(test_reads_during(path, [&] { ASSERT_EQ(mp.create_wv_data(), 0); }), 0) << "the burst replaced is read";
    EXPECT_EQ(*mp.get_wv_len(), 40u);
    EXPECT_EQ(*mp.get_freq(), 25e6);
    EXPECT_EQ(mp.get_wv_data()->amp, 2.0f);
    EXPECT_EQ(mp.get_wv_data()->offset, 0.0f);
    const std::vector<short int> made = samples_of(mp);
    ASSERT_EQ(made.size(), 40u);
    EXPECT_EQ(made.front(), 32767);
    EXPECT_EQ(made.back(), -32767);
}
