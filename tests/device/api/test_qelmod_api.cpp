// The exports over the register simulator: nothing before the start-up, the switch
// taken as on for any non-zero value, non-finite values dropped, the arbitrary mode and
// raw sample loads.
#include "awg_ch_port.h"
#include "awg_state.h"
#include "cfg_main.h"
#include "cfg_wv_main.h"
#include "drv_wave_data.h"
#include "qelmod.h"
#include "sim_fpga.h"
#include "sim_os_recorder.h"
#include "sim_reg_transport.h"
#include "stdout_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

class QelmodApi : public testing::Test
{
protected:
    void SetUp() override { sim_install_reg_transport(sim); }

    void start()
    {
        stdout_capture_t capture;
        ASSERT_EQ(awg_cfg_init(), 1);
        EXPECT_EQ(capture.finish().rfind("awg_cfg_init()\n", 0), 0u);
        sim.clear_log();
    }

    std::size_t blocks() const
    {
        std::size_t n = 0;
        for (const sim_op_t &op : sim.log())
            n += op.kind == sim_op_kind_t::block ? 1 : 0;
        return n;
    }

    sim_fpga_t sim;
    sim_os_recorder_t recorder{sim};
};

TEST_F(QelmodApi, NothingHappensBeforeTheStartUp)
{
    const std::vector<uint16_t> samples(16384, 7);
    EXPECT_EQ(awg_set_freqency(5000.0L), 1);
    EXPECT_EQ(awg_set_ch_switch(1, true), 1);
    EXPECT_EQ(awg_set_wave_type(2, true), 1);
    EXPECT_EQ(awg_set_user_arb_wave("a", "x.csv", "."), 1);
    EXPECT_EQ(vextral_setARBmode(), 0);
    vextral_loadData_toFpga(samples.data(), 16384);
    EXPECT_TRUE(sim.log().empty());
    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 1000.0L);
}

TEST_F(QelmodApi, LayerResetForgetsTheStartUpAndTheState)
{
    start();
    EXPECT_EQ(awg_set_freqency(5000.0L), 1);
    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 5000.0L);

    awg_reset_api_layer();

    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 1000.0L);
    sim.clear_log();
    EXPECT_EQ(awg_set_freqency(7000.0L), 1);
    EXPECT_TRUE(sim.log().empty());
    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 1000.0L);
}

TEST_F(QelmodApi, SwitchValuesAndNonFiniteValues)
{
    start();
    EXPECT_EQ(awg_set_ch_switch(2, false), 1);
    EXPECT_EQ(awg_state_t::get_instance()->record().output, 1);
    EXPECT_EQ(cfg_get_wv_main(0)->get_output(), 1);
    EXPECT_EQ(awg_set_ch_switch(0, true), 1);
    EXPECT_EQ(cfg_get_wv_main(0)->get_output(), 0);

    EXPECT_EQ(awg_set_freqency(2500.0L), 1);
    sim.clear_log();
    using setter_t = int (*)(long double);
    for (setter_t set : {awg_set_freqency, awg_set_period, awg_set_wave_ampl, awg_set_high_level, awg_set_low_level,
                         awg_set_offset, awg_set_width, awg_set_stdev, awg_set_mean})
        for (long double bad : {static_cast<long double>(NAN), HUGE_VALL, -HUGE_VALL})
            EXPECT_EQ(set(bad), 1);
    EXPECT_TRUE(sim.log().empty());
    long double freq = 0;
    int unit = 0;
    lib_ch_get_freq(0, &freq, &unit);
    EXPECT_EQ(freq, 2500.0L);
    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 2500.0L);
}

TEST_F(QelmodApi, ArbitraryModeAndRawSamples)
{
    start();
    // The channel wrapper's answer for an accepted wave type.
    EXPECT_EQ(vextral_setARBmode(), 1);
    int type = -1;
    lib_ch_get_wave_type(0, &type);
    EXPECT_EQ(type, 6);
    // The API state learns of it only at its next refresh.
    EXPECT_EQ(awg_state_t::get_instance()->record().wave_type, 0);

    // The samples are read as signed and shifted to the module's 14-bit DAC, the sign
    // kept: 0x8000 becomes 0xE000, 0xFFFF stays -1, 0x7FFF becomes 0x1FFF.
    const std::vector<std::pair<uint16_t, uint16_t>> pairs = {
        {0x0000, 0x0000}, {0x0004, 0x0001}, {0x0003, 0x0000}, {0x7FFF, 0x1FFF},
        {0x8000, 0xE000}, {0xFFFF, 0xFFFF}, {0xFFFC, 0xFFFF}, {0x1234, 0x048D},
    };
    std::vector<uint16_t> samples(16384);
    std::vector<uint16_t> expected(16384);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = pairs[i % pairs.size()].first;
        expected[i] = pairs[i % pairs.size()].second;
    }
    sim.clear_log();
    vextral_loadData_toFpga(samples.data(), 16384);
    ASSERT_EQ(blocks(), 1u);
    for (const sim_op_t &op : sim.log()) {
        if (op.kind == sim_op_kind_t::block) {
            EXPECT_EQ(op.words, expected);
        }
    }
    // No samples, no data and negative counts load an empty set and do not crash.
    vextral_loadData_toFpga(samples.data(), 0);
    vextral_loadData_toFpga(samples.data(), -3);
    vextral_loadData_toFpga(nullptr, 100);
    EXPECT_EQ(awg_state_t::get_instance()->record().arb_index, 0);
}

TEST_F(QelmodApi, EveryStartUpLeavesTheApiStateEqualToTheChannel)
{
    stdout_capture_t first_capture;
    ASSERT_EQ(awg_cfg_init(), 1);
    const std::string first_text = first_capture.finish();
    const awg_state_record_t first = awg_state_t::get_instance()->record();

    EXPECT_EQ(awg_set_wave_type(1, true), 1);
    EXPECT_EQ(awg_set_freqency(5000.0L), 1);
    EXPECT_EQ(awg_set_wave_ampl(1.0L), 1);
    EXPECT_EQ(awg_set_load(0), 1);
    EXPECT_EQ(awg_set_ch_switch(1, true), 1);
    EXPECT_EQ(awg_state_t::get_instance()->record().wave_type, 1);

    stdout_capture_t second_capture;
    ASSERT_EQ(awg_cfg_init(), 1);
    // The second start-up finds the driver layer and the limits already built, and
    // prints no line that the first did not (the harmonics the first left behind are
    // not synthesised again).
    const std::string second_text = second_capture.finish();
    std::istringstream lines(second_text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(first_text.find(line + "\n"), std::string::npos) << line;

    const awg_state_record_t &r = awg_state_t::get_instance()->record();
    int type = -1;
    lib_ch_get_wave_type(0, &type);
    long double freq = 0, ampl = 0, offset = 0;
    int unit = 0;
    lib_ch_get_freq(0, &freq, &unit);
    lib_ch_get_ampl(0, &ampl, &unit);
    lib_ch_get_offset(0, &offset, &unit);
    EXPECT_EQ(r.wave_type, type);
    EXPECT_EQ(r.freq, freq);
    EXPECT_EQ(r.ampl, ampl);
    EXPECT_EQ(r.offset, offset);
    EXPECT_EQ(r.load, lib_ch_get_load(0) == 50 ? 0 : 1);
    // The start-up leaves the output as it was: on, in the API state as in the channel.
    EXPECT_EQ(cfg_get_wv_main(0)->get_output(), 1);
    EXPECT_EQ(r.output, 1);
    // Both start-ups leave the same state.
    EXPECT_EQ(r.wave_type, first.wave_type);
    EXPECT_EQ(r.freq, first.freq);
    EXPECT_EQ(r.ampl, first.ampl);
    EXPECT_EQ(r.load, first.load);
}

TEST_F(QelmodApi, StartUpWithoutTheWaveSetStartsNothingAndNamesTheFolder)
{
    // A folder that exists but holds no wave, as a cleaned build leaves it.
    std::filesystem::create_directories("arb");
    const std::string folder = std::filesystem::current_path().string() + "/arb/";
    drv_wave_data_set_wave_dir(folder);
    stdout_capture_t capture;
    const int result = awg_cfg_init();
    const std::string text = capture.finish();
    drv_wave_data_set_wave_dir("");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "awg_cfg_init()\nawg_cfg_init: no built-in wave set in " + folder + "\n");
    EXPECT_TRUE(sim.log().empty());
    // The setters still do nothing, as before any start-up.
    EXPECT_EQ(awg_set_freqency(5000.0L), 1);
    EXPECT_TRUE(sim.log().empty());
    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 1000.0L);

    // With the set found the start-up runs.
    start();
    EXPECT_EQ(awg_set_freqency(5000.0L), 1);
    EXPECT_EQ(awg_state_t::get_instance()->record().freq, 5000.0L);
}
