// The noise limits over a started configuration: the deviation range stored as an
// amplitude through the module's factor, and the bandwidth range the module lacks.
#include "cfg_bswv_main.h"
#include "cfg_bswv_noise.h"
#include "cfg_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
lib_unit_data_t volts(long double v)
{
    lib_unit_data_t r{};
    r.data = v;
    r.unit = LIB_UNIT_BASE;
    return r;
}
} // namespace

class CfgBswvNoise : public cfg_fixture_t
{
};

TEST_F(CfgBswvNoise, AmplitudeLimitsAreDeviationLimitsOverTheFactor)
{
    cfg_bswv_noise_t noise;
    noise.init(1);
    struct case_t
    {
        long double offset;
        long double freq;
        int32 load;
        long double max;
        long double min;
    };
    const std::vector<case_t> cases = {
        // The frequency is ignored: noise is limited as at 1 Hz.
        {1.0L, 2e7L, 1000000, 8.0L, 0.002L / 0.05L},
        {-1.0L, 1.0L, 1000000, 8.0L, 0.002L / 0.05L},
        {0.0L, 3e7L, 1000000, 10.0L, 0.002L / 0.05L},
        {0.5L, 2e7L, 50, 4.0L, 0.001L / 0.05L},
        {0.0L, 1.0L, 999999, 10.0L, 0.001L / 0.05L},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " V at " << c.load << " ohm");
        EXPECT_EQ(noise.get_max_ampl(c.offset, c.freq, c.load), c.max);
        EXPECT_EQ(noise.get_min_ampl(c.load), c.min);
    }
}

TEST_F(CfgBswvNoise, ConversionsUseTheModuleFactorWhateverTheOffset)
{
    for (long double offset : {0.0L, 2.0L, -3.0L})
    {
        cfg_get_bswv_main(0)->store_offset_raw(volts(offset));
        EXPECT_EQ(cfg_noise_ampl_to_stdev(0, 4.0L), 4.0L * 0.05L);
        EXPECT_EQ(cfg_noise_stdev_to_ampl(0, 0.2L), 0.2L / 0.05L);
    }
    // A fresh channel stores its 4 V amplitude's deviation.
    lib_unit_data_t stdev{};
    cfg_get_bswv_main(1)->get_noise_stdev(&stdev);
    EXPECT_EQ(stdev.data, 4.0L * 0.05L);
}

TEST_F(CfgBswvNoise, BandwidthSwitchOnStillBoundsByTheOffsetOnTheModule)
{
    cfg_bswv_noise_t noise;
    noise.init(0);
    cfg_get_bswv_main(0)->store_noise_bandwidth_switch_raw(1);
    cfg_get_bswv_main(0)->store_noise_bandwidth_raw(volts(2e7L));
    EXPECT_EQ(noise.get_max_ampl(1.0L, 5e6L, 1000000), 8.0L);
    // Without a bandwidth setting the range stays empty.
    EXPECT_EQ(noise.get_max_noise_bandwidth(), 0.0L);
    EXPECT_EQ(noise.get_min_noise_bandwidth(), 0.0L);
    EXPECT_EQ(noise.get_zero(), 0.0L);
}

TEST_F(CfgBswvNoise, DeviationReadAfterAmplitudeStoresIsWhatEachStoreWouldHaveLeft)
{
    // Every amplitude store moves the deviation with the stored amplitude; read after a
    // run of stores it holds the last one's value, changed when that differed from the
    // value before it.
    cfg_bswv_main_t *b = cfg_get_bswv_main(0);
    const long double f = cfg_noise_ampl_to_stdev(0, 1.0L);
    struct case_t
    {
        std::vector<long double> ampls;
        bool changed;
    };
    const std::vector<case_t> cases = {
        {{2.0L}, true},       {{2.0L}, false},           {{3.0L, 3.0L}, false},
        {{2.5L, 3.0L}, true}, {{1.0L, 2.0L, 2.0L}, false}, {{2.0L, 2.0L, 1.0L}, true},
    };
    for (const case_t &c : cases)
    {
        for (long double a : c.ampls)
            b->store_ampl(lib_unit_data_t{a, LIB_UNIT_BASE, false});
        const lib_unit_data_t got = b->get_noise_stdev_raw();
        EXPECT_EQ(got.data, c.ampls.back() * f) << static_cast<double>(c.ampls.back());
        EXPECT_EQ(got.unit, LIB_UNIT_BASE);
        EXPECT_EQ(got.changed, c.changed) << static_cast<double>(c.ampls.back());
        lib_unit_data_t read{};
        b->get_noise_stdev(&read);
        EXPECT_EQ(read.data, got.data);
    }
    // A record held in another unit keeps it only while no store changes the value.
    b->store_noise_stdev_raw(lib_unit_data_t{0.75L * f, 3, false});
    b->store_ampl(lib_unit_data_t{0.75L, LIB_UNIT_BASE, false});
    EXPECT_EQ(b->get_noise_stdev_raw().unit, 3);
    b->store_ampl(lib_unit_data_t{1.5L, LIB_UNIT_BASE, false});
    EXPECT_EQ(b->get_noise_stdev_raw().unit, LIB_UNIT_BASE);
    EXPECT_EQ(b->get_noise_stdev_raw().data, 1.5L * f);
}
