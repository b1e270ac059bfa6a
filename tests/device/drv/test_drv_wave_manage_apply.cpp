// The wave manager's applies, one operation log per wave type. Each log is checked in
// its fixed frame (wave-type relay, output muted, hold, the type's own steps, strobe,
// hold released, output restored): the frame's accesses are spelled out here, and the
// type's own steps are the accesses of the drivers' own operations, made directly from
// the same register and driver state. Every run starts from a state that a previous
// apply left, so the stateful drivers (ranges, relay path, reload flags) answer alike.
#include "drv_amp.h"
#include "drv_arb_wave.h"
#include "drv_combine.h"
#include "drv_filter.h"
#include "drv_fpga.h"
#include "drv_freq.h"
#include "drv_hc595.h"
#include "drv_para.h"
#include "drv_phase.h"
#include "drv_pulse.h"
#include "drv_reg_access.h"
#include "drv_square.h"
#include "drv_state_query.h"
#include "drv_wave_data.h"
#include "drv_wave_load.h"
#include "drv_wave_manage_vextral.h"
#include "sim_driver_fixture.h"
#include "stdout_capture.h"
#include "data/sine_apply_golden.h"
#include "sim_reg_transport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A fixture that checks each apply against a log built from the same start. SetUp takes the
// drivers from the manager, preset zeroes the registers, and expect_muted writes out the muted
// frame around the type's own driver calls. run records the apply's log from an identical preset,
// and same compares the two logs.
class DrvWaveManageApply : public sim_driver_fixture_t
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, because the manager these pointers come from is
        // only used after it.
        sim_driver_fixture_t::SetUp();
        manage = manager->get_wave_manage();
        freq = manager->get_freq();
        amp = manager->get_amp();
        phase = manager->get_phase();
        data = manager->get_wave_data();
        hc595 = manager->get_hc595();
    }

    // The register state every run starts from: all zero (outputs enabled, no hold),
    // except the outputs that a case switches off.
    void preset(int32 ch, bool output_on)
    {
        // Registers 0 to 255 are zeroed, so both the expected log and the actual log start from
        // identical register contents.
        for (uint32 reg = 0; reg < 256; ++reg)
            sim.poke(reg, 0);
        // Bit 0x0800 of the channel's control register (36 for channel 0, 68 otherwise) is the one
        // the mute sets, so a preset with it already set starts with the output off.
        if (!output_on)
            sim.poke(ch == 0 ? 36 : 68, 0x0800);
        // Whatever the pokes logged is dropped, so the log holds only the accesses that follow.
        sim.clear_log();
    }

    // The log a muted apply must leave: relay (a negative type: none), the output read
    // and switched off, the hold opened, the type's own steps (run here directly), the
    // strobe, the hold released, the output restored. Register values of the frame come
    // from the state the steps leave.
    std::vector<sim_op_t> expect_muted(int32 ch, int32 hold, int32 relay_type, bool output_on,
                                       const std::function<void()> &steps)
    {
        const uint32 ctrl = ch == 0 ? 36 : 68;
        preset(ch, output_on);
        std::vector<sim_op_t> log;
        // Appends the simulator's accesses so far to the expected log and empties the simulator's
        // log. It is used for the driver calls whose own accesses form part of the expectation
        // (relay, type steps).
        auto take = [&] {
            log.insert(log.end(), sim.log().begin(), sim.log().end());
            sim.clear_log();
        };
        // A negative relay type, as for PRBS, leaves the relay untouched, so no relay access is
        // expected.
        if (relay_type >= 0)
            hc595->set_wave_type_relay(ch, relay_type);
        take();
        // The output state read, then the switch's own read-modify-write.
        const uint16 c0 = sim.peek(ctrl);
        // The apply reads the control register once to learn the output state, and
        // set_output_enable then does its own read and write. That is two reads of the same value
        // before the write with 0x0800 set.
        log.push_back(sim_read(ctrl, c0));
        log.push_back(sim_read(ctrl, c0));
        log.push_back(sim_write(ctrl, c0 | 0x0800));
        // Called so that the registers hold what the mute leaves; its real accesses are thrown
        // away at the clear below.
        fpga->set_output_enable(ch, 0);
        // The hold bit 0x0008 sits in register 36 for both channels, so a hold on channel 1 still
        // reads and writes 36, not 68.
        if (hold == 1) {
            const uint16 h = sim.peek(36);
            log.push_back(sim_read(36, h));
            log.push_back(sim_write(36, h | 0x0008));
            fpga->begin_hold();
        }
        // Drops the logged accesses of set_output_enable and begin_hold; only the hand-written
        // reads and writes above stand for them, while their effect on the registers stays.
        sim.clear_log();
        // The type's steps run against the muted, held registers, and their accesses are taken
        // over unchanged.
        steps();
        take();
        // The strobe on register 10 is a read and four writes built from its value after the
        // steps. With r10 = 0 the writes are 0x8000, 0x9000, 0x8000 and 0x0000.
        const uint16 r10 = sim.peek(10);
        for (const sim_op_t &op : std::vector<sim_op_t>{
                 sim_read(10, r10), sim_write(10, r10 | 0x8000), sim_write(10, r10 | 0x9000),
                 sim_write(10, (r10 | 0x8000) & ~0x1000), sim_write(10, r10 & 0x6FFF)})
            log.push_back(op);
        // Brings the registers to the state the strobe leaves, so that the hold and output values
        // read next match what the apply would see.
        fpga->update();
        if (hold == 1) {
            const uint16 h = sim.peek(36);
            log.push_back(sim_read(36, h));
            log.push_back(sim_write(36, h & ~0x0008));
            fpga->end_hold();
        }
        // The restore reads the control register once and writes it with 0x0800 cleared when the
        // output was on, or set again when it was off, so a muted start stays muted.
        const uint16 c1 = sim.peek(ctrl);
        log.push_back(sim_read(ctrl, c1));
        log.push_back(sim_write(ctrl, output_on ? c1 & ~0x0800 : c1 | 0x0800));
        fpga->set_output_enable(ch, output_on ? 1 : 0);
        // The accesses of update, end_hold and set_output_enable go; the returned vector is the
        // expectation, and the next log starts empty.
        sim.clear_log();
        return log;
    }

    // The apply's own log from the same start.
    std::vector<sim_op_t> run(int32 ch, bool output_on, const std::function<void()> &apply)
    {
        // The same preset as expect_muted, so differences in the logs come from the apply and not
        // from the start.
        preset(ch, output_on);
        apply();
        std::vector<sim_op_t> log = sim.log();
        sim.clear_log();
        return log;
    }

    testing::AssertionResult same(const std::vector<sim_op_t> &expected, const std::vector<sim_op_t> &actual)
    {
        // An empty diff means the logs are equal; otherwise the failure message carries the diff.
        const std::string diff = sim_fpga_t::diff(expected, actual);
        if (diff.empty())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "operation log differs (- expected, + actual):\n" << diff;
    }

    void amp_direct(int32 ch, const drv_wave_para_t &p)
    {
        // The amplitude step as the applies are expected to make it: ampl, offset, load and the
        // record's freq, in that order.
        drv_ampl_para_t a{p.ampl, p.offset, p.load, p.freq};
        amp->set_ampl_offset(fpga, ch, &a);
    }

    void freqs_direct(const drv_wave_para_t &p)
    {
        // Both channels' frequencies are set on every apply, whichever channel is being applied.
        freq->set_freq(0, p.ch0_freq);
        freq->set_freq(1, p.ch1_freq);
    }

    void write_direct(int32 ch, std::vector<int16> samples) { data->write_wave(ch, samples); }

    drv_wave_para_t wave_para() const
    {
        // The record shared by the tests: 1000 for freq and ch0_freq, 2500 for ch1_freq, ampl 2,
        // offset 0.5, phase 30 and load 50. The golden test fills the same values by hand.
        drv_wave_para_t p{};
        p.freq = 1000.0L;
        p.ch0_freq = 1000.0L;
        p.ch1_freq = 2500.0L;
        p.ampl = 2.0L;
        p.offset = 0.5L;
        p.phase = 30.0L;
        p.load = 50.0L;
        return p;
    }

    // Null until SetUp fills them from the manager.
    drv_wave_manage_t *manage = nullptr;
    drv_freq_t *freq = nullptr;
    drv_amp_t *amp = nullptr;
    drv_phase_t *phase = nullptr;
    drv_wave_data_t *data = nullptr;
    drv_hc595_t *hc595 = nullptr;
};

// The first sample of every block sent to a wave port, to see which wave went out.
std::vector<std::vector<uint16>> blocks(const std::vector<sim_op_t> &log)
{
    // Each block access contributes its words. The result's size is the number of blocks sent, and
    // each entry's size is that block's sample count.
    std::vector<std::vector<uint16>> out;
    for (const sim_op_t &op : log)
        if (op.kind == sim_op_kind_t::block)
            out.push_back(op.words);
    return out;
}

} // namespace

TEST_F(DrvWaveManageApply, SinePlainAndWithHarmonicsInTheirFrame)
{
    std::vector<int16> sine;
    // Id 0 is the built-in sine of 16384 samples that a plain sine apply is expected to write.
    data->get_builtin_wave(0, sine, 0.0f);
    ASSERT_EQ(sine.size(), 16384u);
    std::vector<int16> harmonics(1000);
    // A 1000-sample harmonic wave rising in steps of 30, from -15000 at i = 0 to 14970 at i = 999,
    // so its block is told apart from the sine by size.
    for (size_t i = 0; i < harmonics.size(); ++i)
        harmonics[i] = static_cast<int16>(i * 30 - 15000);

    drv_wave_para_t p = wave_para();
    // The result of the last register write, the output switch restored: 0 on the
    // module's transport.
    ASSERT_EQ(manage->set_sine_wave(0, 0, &p), 0);
    // Sixteen runs: two channels, hold on and off, harmonics on and off, output on and off.
    for (int32 ch : {0, 1}) {
        for (int32 hold : {0, 1}) {
            for (int32 harmonic : {0, 1}) {
                for (bool output_on : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "channel " << ch << ", hold " << hold << ", harmonic "
                                                    << harmonic << ", output " << output_on);
                    p.harmonic_switch = harmonic;
                    p.wave_data = harmonic ? &harmonics : nullptr;
                    // The relay path last carried another wave, so the sine switches it.
                    hc595->set_wave_type_relay(ch, 2);
                    // The expected sine steps in order: default filter, DDS path, both
                    // frequencies, amplitude, phase, then the single wave write. Relay type 0 is
                    // switched from the 2 set above.
                    const std::vector<sim_op_t> expected = expect_muted(ch, hold, 0, output_on, [&] {
                        drv_filter_set_default(ch);
                        manage->select_dds_path(ch);
                        freqs_direct(p);
                        amp_direct(ch, p);
                        phase->set_phase(fpga, ch, p.phase);
                        write_direct(ch, harmonic ? harmonics : sine);
                    });
                    // expect_muted left the relay at type 0, so it is set back to 2 and the actual
                    // apply has to switch it as well.
                    hc595->set_wave_type_relay(ch, 2);
                    const std::vector<sim_op_t> actual = run(ch, output_on, [&] { manage->set_sine_wave(hold, ch, &p); });
                    EXPECT_TRUE(same(expected, actual));
                    ASSERT_EQ(blocks(actual).size(), 1u);
                    // 1000 samples with harmonics, 16384 for the built-in sine.
                    EXPECT_EQ(blocks(actual)[0].size(), harmonic ? harmonics.size() : sine.size());
                    EXPECT_EQ(manage->get_wave_type(ch), 0);
                    // The hold is released after every apply, also after the hold = 1 runs.
                    EXPECT_EQ(fpga->get_hold_count(), 0);
                }
            }
        }
    }

    // Harmonics on without samples: the built-in sine.
    p.harmonic_switch = 1;
    p.wave_data = nullptr;
    // Harmonics switched on with null samples must give the same log as a plain sine.
    const std::vector<sim_op_t> with_null = run(0, true, [&] { manage->set_sine_wave(0, 0, &p); });
    p.harmonic_switch = 0;
    const std::vector<sim_op_t> plain = run(0, true, [&] { manage->set_sine_wave(0, 0, &p); });
    EXPECT_TRUE(same(plain, with_null));
}

TEST_F(DrvWaveManageApply, TableAndHarmonicSineMembersRunTheFrameOfTheSineApply)
{
    std::vector<int16> harmonics(300, 1234);
    drv_wave_para_t p = wave_para();
    p.harmonic_switch = 1;
    p.wave_data = &harmonics;
    for (int32 ch : {0, 1}) {
        SCOPED_TRACE(ch);
        // The full apply stores the type and turns PRBS off before its frame; the members
        // are that frame alone.
        hc595->set_wave_type_relay(ch, 0);
        // The relay is already at type 0, so no relay switch appears in either log. The full apply
        // and the member can then be compared access for access.
        const std::vector<sim_op_t> full = run(ch, true, [&] { manage->set_sine_wave(1, ch, &p); });
        const std::vector<sim_op_t> harmonic = run(ch, true, [&] { EXPECT_EQ(manage->set_harmonic_wave(1, ch, &p), 0); });
        EXPECT_TRUE(same(full, harmonic));
        ASSERT_EQ(blocks(harmonic).size(), 1u);
        EXPECT_EQ(blocks(harmonic)[0].size(), harmonics.size());

        p.harmonic_switch = 0;
        const std::vector<sim_op_t> plain = run(ch, true, [&] { manage->set_sine_wave(1, ch, &p); });
        const std::vector<sim_op_t> table = run(ch, true, [&] { EXPECT_EQ(manage->set_sine_table_wave(1, ch, &p), 0); });
        EXPECT_TRUE(same(plain, table));
        ASSERT_EQ(blocks(table).size(), 1u);
        // The table member writes the 16384-sample built-in sine, not the 300 harmonic samples.
        EXPECT_EQ(blocks(table)[0].size(), 16384u);
        // Restored so that the next channel's harmonic run has harmonics on again.
        p.harmonic_switch = 1;
    }
    // A harmonic apply without samples has nothing to write.
    p.wave_data = nullptr;
    // run cleared the log at its end, so any access made by this call would show in the check
    // below.
    EXPECT_EQ(manage->set_harmonic_wave(1, 0, &p), 0);
    EXPECT_TRUE(sim.log().empty());
}

TEST_F(DrvWaveManageApply, ChannelsOtherThanZeroAndOneWriteNothing)
{
    std::vector<int16> harmonics(300, 1234);
    drv_wave_para_t p = wave_para();
    p.wave_data = &harmonics;
    drv_noise_para_t noise{};
    drv_dc_para_t dc{};
    drv_data_pattern_para_t pattern{};
    // Out-of-range channels on both sides and a negative one; the log is cleared once, so it must
    // stay empty over all ten applies.
    for (int32 ch : {2, 7, 200, -1}) {
        SCOPED_TRACE(ch);
        sim.clear_log();
        EXPECT_EQ(manage->set_sine_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_sine_table_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_harmonic_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_square_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_ramp_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_pulse_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_arb_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_prbs_wave(1, ch, &p), 0);
        EXPECT_EQ(manage->set_noise_wave(ch, &noise), 0);
        EXPECT_EQ(manage->set_dc_wave(ch, &dc), 0);
        // The module's data-pattern apply does nothing on any channel.
        EXPECT_EQ(manage->set_data_pattern_wave(ch, &pattern), 1);
        EXPECT_TRUE(sim.log().empty());
        EXPECT_EQ(fpga->get_hold_count(), 0);
    }
    // The types stay at -1 on channels 0 and 1, so none of these calls stored a type there.
    EXPECT_EQ(manage->get_wave_type(0), -1);
    EXPECT_EQ(manage->get_wave_type(1), -1);
}

TEST_F(DrvWaveManageApply, RampPulseAndPrbsInTheirFrame)
{
    drv_wave_para_t p = wave_para();
    p.symmetry = 25.0L;
    p.pulse_width = 200e-6L;
    p.rise_edge = 20e-9L;
    p.fall_edge = 30e-9L;
    p.prbs_length = 7.0L;
    p.prbs_edge = 5e-9L;
    for (int32 ch : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "channel " << ch);
        // Ramp.
        manage->set_ramp_wave(1, ch, &p);
        hc595->set_wave_type_relay(ch, 0);
        // Hold on, relay type 2. The steps build a ramp at symmetry 25 with 16384 points and write
        // it in place of the sine.
        std::vector<sim_op_t> expected = expect_muted(ch, 1, 2, true, [&] {
            drv_filter_set_default(ch);
            manage->select_dds_path(ch);
            freqs_direct(p);
            amp_direct(ch, p);
            phase->set_phase(fpga, ch, p.phase);
            std::vector<int16> ramp;
            data->make_ramp_wave(25.0L, 16384, ramp);
            data->write_wave(ch, ramp);
        });
        hc595->set_wave_type_relay(ch, 0);
        EXPECT_TRUE(same(expected, run(ch, true, [&] { manage->set_ramp_wave(1, ch, &p); })));
        EXPECT_EQ(manage->get_wave_type(ch), 2);

        // Pulse: amplitude and phase, then the pulse path and timing, then frequencies.
        manage->set_pulse_wave(0, ch, &p);
        hc595->set_wave_type_relay(ch, 0);
        expected = expect_muted(ch, 0, 3, true, [&] {
            drv_filter_set_default(ch);
            amp_direct(ch, p);
            phase->set_phase(fpga, ch, p.phase);
            manage->select_pulse_path(ch);
            drv_pulse_t *pulse = manager->get_pulse();
            pulse->set_timing(ch, p.freq, p.pulse_width, p.fall_edge, p.rise_edge);
            pulse->set_fall_edge(ch, p.fall_edge, p.freq);
            pulse->set_rise_edge(ch, p.rise_edge, p.freq);
            freqs_direct(p);
        });
        hc595->set_wave_type_relay(ch, 0);
        EXPECT_TRUE(same(expected, run(ch, true, [&] { manage->set_pulse_wave(0, ch, &p); })));
        EXPECT_TRUE(manage->is_pulse_wave(ch));
    }
}

TEST_F(DrvWaveManageApply, RampFollowsEachNewSymmetry)
{
    // The manager keeps its last ramp: a changed symmetry must still build a new one.
    const long double symmetries[] = {25.0L, 25.0L, 75.0L, 0.0L, 100.0L, 25.0L};
    for (long double symmetry : symmetries) {
        SCOPED_TRACE(static_cast<double>(symmetry));
        // Register 68 is channel 1's control register; it is zeroed before both logs so that
        // write_wave finds the same value each time.
        sim.poke(68, 0);
        sim.clear_log();
        // Channel 1; the whole log of the call must equal building the ramp and writing it
        // directly.
        manage->set_ramp_symmetry(1, &symmetry);
        const std::vector<sim_op_t> actual = sim.log();
        std::vector<int16> ramp;
        data->make_ramp_wave(symmetry, 16384, ramp);
        sim.poke(68, 0);
        sim.clear_log();
        data->write_wave(1, ramp);
        EXPECT_TRUE(same(sim.log(), actual));
    }
}

TEST_F(DrvWaveManageApply, PrbsWithThePairAndCouplingFlags)
{
    drv_wave_para_t p = wave_para();
    p.prbs_length = 7.0L;
    p.prbs_edge = 5e-9L;
    const struct
    {
        int32 link, tracking;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int32 ch : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << ch << ", pair " << c.link << ", coupling "
                                            << c.tracking);
            p.prbs_link = c.link;
            p.tracking = c.tracking;
            // A priming apply with the same flags, so the amplitude, phase and polarity state
            // matches between the two logs.
            manage->set_prbs_wave(1, ch, &p);
            const int32 other = 1 - ch;
            // Hold on and no relay step. The phase is started at 0 rather than at the record's 30.
            const std::vector<sim_op_t> expected = expect_muted(ch, 1, -1, true, [&] {
                manage->select_sample_rate_path(ch);
                freqs_direct(p);
                drv_ampl_para_t a{p.ampl, p.offset, p.load, p.freq};
                amp->set_ampl_offset(fpga, ch, &a);
                phase->_set_phase_as_start(ch, 0.0L);
                manage->set_prbs_edge(ch, &p);
                if (c.link == 1) {
                    // Channel 1's polarity is set opposite to channel 0's, 1 when channel 0 reads
                    // 0 and 0 otherwise, and the other channel gets the same amplitude record.
                    fpga->set_output_polarity(1, fpga->get_output_polarity(0) == 0 ? 1 : 0);
                    amp->set_ampl_offset(fpga, other, &a);
                }
                // With both flags on, the other channel's amplitude is set twice, once for each
                // flag.
                if (c.tracking == 1)
                    amp->set_ampl_offset(fpga, other, &a);
            });
            const std::vector<sim_op_t> actual = run(ch, true, [&] { manage->set_prbs_wave(1, ch, &p); });
            EXPECT_TRUE(same(expected, actual));
            // No wave is written; with the pair flag channel 1's polarity (register 80
            // bit 2) is flipped once against channel 0's.
            EXPECT_TRUE(blocks(actual).empty());
            size_t polarity_writes = 0;
            for (const sim_op_t &op : actual)
                polarity_writes += op.kind == sim_op_kind_t::write && op.address == 80;
            EXPECT_EQ(polarity_writes, c.link == 1 ? 1u : 0u);
            EXPECT_EQ(manage->get_wave_type(ch), 8);
        }
    }
}

TEST_F(DrvWaveManageApply, ArbitraryInDdsAndSampleRateMode)
{
    drv_wave_para_t p = wave_para();
    p.srate_word = 4194303.0L;
    const struct
    {
        int32 mode;      // this apply's sample-rate mode
        int32 previous;  // the mode of the apply before it
    } cases[] = {{0, 1}, {1, 0}, {7, 0}};
    for (int32 ch : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << ch << ", mode " << c.mode);
            // A copy carrying the previous mode, applied first so the arbitrary driver's stored
            // mode differs from the one now applied.
            drv_wave_para_t before = p;
            before.sample_rate_mode = c.previous;
            p.sample_rate_mode = c.mode;
            drv_arb_wave_t *arb = manager->get_arb_wave();
            auto prepare = [&] {
                manage->set_arb_wave(0, ch, &before);
                hc595->set_wave_type_relay(ch, 0);
            };
            prepare();
            const std::vector<sim_op_t> expected = expect_muted(ch, 0, 6, true, [&] {
                // The mode is stored before the filter and path; the steps end in reload_wave
                // rather than in a sample write.
                arb->set_sample_rate_mode(ch, c.mode);
                drv_filter_set_default(ch);
                if (c.mode == 1) {
                    manage->select_sample_rate_path(ch);
                    arb->set_sample_rate(ch, p.srate_word);
                } else if (c.mode == 0) {
                    manage->select_dds_path(ch);
                }
                freqs_direct(p);
                amp_direct(ch, p);
                phase->set_phase(fpga, ch, p.phase);
                arb->reload_wave(ch);
            });
            prepare();
            EXPECT_TRUE(same(expected, run(ch, true, [&] { manage->set_arb_wave(0, ch, &p); })));
            EXPECT_EQ(manage->get_wave_type(ch), 6);
        }
    }
}

TEST_F(DrvWaveManageApply, NoiseAlwaysPlaysItsTableAtTwoMegahertz)
{
    drv_noise_para_t p{1.5L, -0.25L, 1, 1e6L, 50.0L};
    std::vector<int16> noise;
    // Id 1 is the noise table the noise apply is expected to write.
    data->get_builtin_wave(1, noise, 0.0f);
    ASSERT_FALSE(noise.empty());
    for (int32 ch : {0, 1}) {
        SCOPED_TRACE(ch);
        manage->set_noise_wave(ch, &p);
        hc595->set_wave_type_relay(ch, 0);
        // The expectation is built without expect_muted: relay type 4, noise path, the table,
        // amplitude and frequency, with no mute, hold or strobe.
        preset(ch, true);
        hc595->set_wave_type_relay(ch, 4);
        manage->select_noise_path(ch);
        // A copy is written so that noise stays as read for the next channel.
        std::vector<int16> copy = noise;
        data->write_wave(ch, copy);
        // Both amplitude and frequency use 2000000 with phase 0, whatever the record's other
        // fields hold.
        drv_ampl_para_t a{p.ampl, p.offset, p.load, 2000000.0L};
        amp->set_ampl_offset(fpga, ch, &a);
        freq->set_freq_phase(ch, 2000000.0L, 0.0L);
        const std::vector<sim_op_t> expected = sim.log();
        hc595->set_wave_type_relay(ch, 0);
        const std::vector<sim_op_t> actual = run(ch, true, [&] { manage->set_noise_wave(ch, &p); });
        EXPECT_TRUE(same(expected, actual));
        // Not muted: the output switch is never written.
        EXPECT_EQ(blocks(actual).size(), 1u);
        EXPECT_EQ(manage->get_wave_type(ch), 4);
    }
}

TEST_F(DrvWaveManageApply, SquareIsUnmutedAndStartsABurstAtTwoHundredSeventyDegrees)
{
    drv_square_t *square = manager->get_square();
    drv_wave_para_t p = wave_para();
    p.duty = 30.0L;
    p.rise_edge = 1e-8L;
    p.fall_edge = 2e-8L;
    const struct
    {
        const char *name;
        int32 run_mode;
        bool burst_on;
    } cases[] = {{"continuous", 3, false}, {"burst", 2, true}, {"sweep, table square", 1, false}};
    for (int32 ch : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << ch << ", " << c.name);
            // The run mode is set once, outside start, so all three logs of a case see the same
            // mode.
            fpga->set_run_mode(ch, c.run_mode);
            auto start = [&] {
                preset(ch, true);
                if (c.burst_on)
                    fpga->set_burst_field(ch, 1);
                sim.clear_log();
            };
            auto steps = [&](long double degrees) {
                hc595->set_wave_type_relay(ch, 1);
                const drv_square_para_t sq{c.run_mode, p.rise_edge, p.fall_edge, p.freq, p.duty};
                square->set_duty(ch, &sq);
                drv_burst_is_on(ch); // the burst field is read between duty and amplitude
                amp_direct(ch, p);
                freq->set_freq_phase(ch, p.freq, degrees);
            };
            // Once first, from the same registers, so the drivers' own state is alike
            // for every run.
            hc595->set_wave_type_relay(ch, 0);
            start();
            // A first apply from the same start, so the square driver's state is alike for the
            // expected and actual runs.
            manage->set_square_wave(1, ch, &p);
            hc595->set_wave_type_relay(ch, 0);
            start();
            // The square's steps: relay type 1, duty, the burst read, amplitude, then frequency
            // and phase together, 270 degrees in burst and the record's 30 otherwise.
            steps(c.burst_on ? 270.0L : p.phase);
            const std::vector<sim_op_t> expected = sim.log();
            hc595->set_wave_type_relay(ch, 0);
            start();
            // The square apply returns 1 here, where the sine and other applies returned 0.
            EXPECT_EQ(manage->set_square_wave(1, ch, &p), 1);
            const std::vector<sim_op_t> actual = sim.log();
            EXPECT_TRUE(same(expected, actual));
            EXPECT_EQ(manage->get_wave_type(ch), 1);
            EXPECT_TRUE(manage->is_square_wave(ch));
            if (c.burst_on) {
                // The record's own phase would give another log.
                hc595->set_wave_type_relay(ch, 0);
                start();
                steps(p.phase);
                EXPECT_FALSE(sim_fpga_t::diff(sim.log(), actual).empty());
            }
        }
    }
    // A null record returns 0.
    EXPECT_EQ(manage->set_square_wave(1, 0, nullptr), 0);
}

TEST_F(DrvWaveManageApply, DcOnACombinedChannelTakesAmplitudeOrLevel)
{
    drv_combine_t *combine = manager->get_combine();
    const struct
    {
        bool combined;
        long double ampl;
        bool amplitude_path;
    } cases[] = {{true, 1.0L, true}, {true, 0.0L, false}, {false, 1.0L, false}};
    for (int32 ch : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << ch << ", combined " << c.combined << ", amplitude "
                                            << static_cast<double>(c.ampl));
            drv_dc_para_t p{0.75L, 50.0L, c.ampl};
            auto start = [&] {
                preset(ch, true);
                combine->set_combine(ch, c.combined ? 1 : 0);
                sim.clear_log();
            };
            // Applies DC once and resets the relay to 0, so the next run has to switch the relay
            // to type 5 again.
            auto prepare = [&] {
                start();
                manage->set_dc_wave(ch, &p);
                hc595->set_wave_type_relay(ch, 0);
            };
            prepare();
            start();
            hc595->set_wave_type_relay(ch, 5);
            drv_filter_set_default(ch);
            manage->select_dds_path(ch);
            // A zero wave is loaded on the DDS path before the level, and the combine state is
            // read before the branch.
            drv_load_zero_wave(ch);
            int32 on = 0;
            combine->get_combine(ch, &on);
            if (c.amplitude_path) {
                // The amplitude path passes 0 in the frequency slot.
                drv_ampl_para_t a{p.ampl, p.offset, p.load, 0.0L};
                amp->set_ampl_offset(fpga, ch, &a);
            } else {
                long double level = 0;
                // The offset, converted for the 50 load, is expected to come out at 1.5 and is set
                // as the DC level.
                amp->convert_ampl_for_load(p.load, p.offset, &level);
                EXPECT_EQ(level, 1.5L);
                amp->set_dc_level(fpga, ch, level);
            }
            const std::vector<sim_op_t> expected = sim.log();
            // Primed again, so the drivers are in the same state for the actual run as for the
            // expectation.
            prepare();
            start();
            manage->set_dc_wave(ch, &p);
            EXPECT_TRUE(same(expected, sim.log()));
            // No strobe.
            EXPECT_TRUE(sim.writes_to(10).empty());
            EXPECT_EQ(manage->get_wave_type(ch), 5);
        }
    }
}

TEST_F(DrvWaveManageApply, NullRecordsAndTheDataPatternWriteNothing)
{
    // Every apply given a null record returns 0.
    EXPECT_EQ(manage->set_sine_wave(1, 0, nullptr), 0);
    EXPECT_EQ(manage->set_ramp_wave(1, 0, nullptr), 0);
    EXPECT_EQ(manage->set_pulse_wave(1, 0, nullptr), 0);
    EXPECT_EQ(manage->set_arb_wave(1, 0, nullptr), 0);
    EXPECT_EQ(manage->set_prbs_wave(1, 0, nullptr), 0);
    EXPECT_EQ(manage->set_noise_wave(0, nullptr), 0);
    EXPECT_EQ(manage->set_dc_wave(0, nullptr), 0);
    drv_data_pattern_para_t pattern{};
    // The data-pattern apply returns 1, and all of these together leave the log empty and channel
    // 0's type at -1.
    EXPECT_EQ(manage->set_data_pattern_wave(0, &pattern), 1);
    EXPECT_TRUE(sim.log().empty());
    EXPECT_EQ(manage->get_wave_type(0), -1);
}

namespace {

// The operations as text, in the form the golden list holds.
std::vector<std::string> log_lines(const std::vector<sim_op_t> &log)
{
    std::vector<std::string> lines;
    for (const sim_op_t &op : log)
        lines.push_back(sim_op_text(op));
    return lines;
}

} // namespace

TEST(DrvWaveManageGolden, SineOnChannelZeroGivesTheGoldenListAndTrace)
{
    sim_fpga_t sim;
    // A simulator of its own with the transport installed, rather than the fixture's, for the
    // manager instance taken below.
    sim_install_reg_transport(sim);
    sim_os_recorder_t recorder{sim};
    // The capture holds what getting the instance prints, and reads answer zero from here on.
    stdout_capture_t capture;
    drv_instance_manage_t *manager = drv_instance_manage_t::get_instance();
    capture.finish();
    sim.answer_reads_with_zero(true);
    sim.clear_log();

    drv_wave_para_t p{};
    p.freq = 1000.0L;
    p.ch0_freq = 1000.0L;
    p.ch1_freq = 2500.0L;
    p.ampl = 2.0L;
    p.offset = 0.5L;
    p.phase = 30.0L;
    p.load = 50.0L;
    // The register trace is switched on just for the apply, and stdout is captured around it so
    // its output does not reach the test log.
    drv_fpga_set_reg_trace(1);
    stdout_capture_t quiet;
    manager->get_wave_manage()->set_sine_wave(0, 0, &p);
    quiet.finish();

    const std::vector<std::string> golden(std::begin(SINE_APPLY_CH0_GOLDEN), std::end(SINE_APPLY_CH0_GOLDEN));
    const std::vector<std::string> actual = log_lines(sim.log());
    // The text of every access must match the golden list, and the trace must equal
    // golden_trace().
    EXPECT_EQ(actual, golden);
    EXPECT_EQ(*drv_fpga_get_reg_trace(), golden_trace());
    // Tracing is switched off again so that later tests do not run with it on.
    drv_fpga_set_reg_trace(0);
}
