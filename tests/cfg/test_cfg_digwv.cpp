/*
 * Tests the digital-pattern waveform: its frequency is its bit rate divided by its point count,
 * and setting a frequency drives the bit rate back from it. It also checks the alternating pattern
 * init_wv_data writes and that resizing keeps the leading edited words. Samples come only from
 * init_wv_data or from direct writes; set_wv_len and create_wv_data leave them as they are.
 */
#include "cfg_if_bswv_sine.h"
#include "cfg_if_digwv.h"
#include "cfg_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(DigitalWave, PointCountKeepsFrequencyAtBitRatePerPoint)
{
    cfg_if_digwv_t dw;
    EXPECT_EQ(dw.get_bit_rate(), 1000000.0);
    uint32 n = 16384;
    EXPECT_EQ(dw.set_wv_len(n), 0);
    EXPECT_EQ(samples_of(dw).size(), 0u) << "the editor sizes the samples";
    // 1000000 / 16384 = 61.03515625, which a double holds exactly, so an exact compare is sound.
    EXPECT_EQ(*dw.get_freq(), 61.03515625);
    dw.set_bit_rate(2000.0);
    EXPECT_EQ(*dw.get_freq(), 2000.0 / 16384) << "the frequency follows the rate at once";
    n = 1000;
    dw.set_wv_len(n);
    // 2000 / 1000 points = 2.
    EXPECT_EQ(*dw.get_freq(), 2.0);
    // 16777217 is 2^24 + 1, the first integer a float cannot hold, so an equal read-back shows the
    // rate is kept wider than float.
    dw.set_bit_rate(16777217.0);
    EXPECT_EQ(dw.get_bit_rate(), 16777217.0) << "no float rounding";
}

// Setting a waveform's frequency: a digital pattern's bit rate follows as frequency ×
// points; any other waveform only takes the frequency.
TEST(DigitalWave, FrequencySetterKeepsAPatternsBitRateInStep)
{
    cfg_if_digwv_t dw;
    uint32 n = 1000;
    dw.set_wv_len(n);
    dw.set_freq(500.0);
    EXPECT_EQ(*dw.get_freq(), 500.0);
    // 500 Hz × 1000 points = 500000 bits per second.
    EXPECT_EQ(dw.get_bit_rate(), 500000.0);

    cfg_if_digwv_t empty;
    n = 0;
    empty.set_wv_len(n);
    empty.set_freq(500.0);
    EXPECT_EQ(*empty.get_freq(), 500.0);
    EXPECT_EQ(empty.get_bit_rate(), 1000000.0) << "no points: no rate to derive";

    cfg_if_bswv_sine_t sine;
    n = 64;
    sine.set_wv_len(n);
    sine.set_freq(250.0);
    EXPECT_EQ(*sine.get_freq(), 250.0);
}

TEST(DigitalWave, InitialPatternToggles)
{
    for (uint32 n : {1u, 2u, 3u, 1048577u}) {
        cfg_if_digwv_t dw;
        dw.set_wv_len(n);
        dw.get_wv_data()->amp = 5.0f;
        dw.init_wv_data();
        const auto s = samples_of(dw);
        ASSERT_EQ(s.size(), n);
        for (uint32 i = 0; i < n; ++i)
            ASSERT_EQ(uint16(s[i]), i % 2 == 0 ? 0xFFFF : 0x0000) << n << " at " << i;
        EXPECT_EQ(dw.get_wv_data()->amp, 5.0f);
    }
}

TEST(DigitalWave, ShrinkingKeepsTheFirstEditedWords)
{
    cfg_if_digwv_t dw;
    uint32 n = 100;
    dw.set_wv_len(n);
    std::vector<short int> edited(100);
    for (int i = 0; i < 100; ++i)
        edited[i] = short(i * 3);
    set_samples(dw, edited);
    dw.resize_wv_data(10);
    EXPECT_EQ(samples_of(dw), std::vector<short int>(edited.begin(), edited.begin() + 10));
    dw.resize_wv_data(12);
    const auto s = samples_of(dw);
    // Growing pads the words past the kept ones with zeros.
    EXPECT_EQ(s[10], 0);
    EXPECT_EQ(s[11], 0);
    // Generation on a pattern returns 0 and leaves the edited samples untouched.
    EXPECT_EQ(dw.create_wv_data(), 0);
    EXPECT_EQ(samples_of(dw), s);
}

} // namespace
