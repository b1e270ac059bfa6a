#include "lib_number_text.h"
#include "lib_sample_conv.h"
#include "test_comma_locale.h"

#include <cmath>
#include <vector>
#include <gtest/gtest.h>

TEST(SampleConversion, SampleToVolt)
{
    struct c_t { short s; float amp, off, volts; };
    const c_t cases[] = {
        {32767, 2.0f, 0.0f, 1.0f}, {-32767, 2.0f, 0.0f, -1.0f}, {0, 2.0f, 0.5f, 0.5f},
        {32767, 10.0f, -1.0f, 4.0f}, {0, 0.0f, 0.25f, 0.25f},
    };
    for (const c_t &c : cases)
        EXPECT_FLOAT_EQ(sample_to_volt(c.s, c.amp, c.off), c.volts) << c.s;
}

TEST(SampleConversion, VoltToSampleTruncatesAndSaturates)
{
    struct c_t { float volts, amp, off; short s; };
    const c_t cases[] = {
        {1.0f, 2.0f, 0.0f, 32767},   {0.99999f, 2.0f, 0.0f, 32766}, {-0.5f, 2.0f, 0.0f, -16383},
        {5.0f, 2.0f, 0.0f, 32767},   {-5.0f, 2.0f, 0.0f, -32768},   {NAN, 2.0f, 0.0f, 0},
        {1.0f, 0.0f, 0.0f, 0},       {1e30f, 1e-30f, 0.0f, 32767},
    };
    for (const c_t &c : cases)
        EXPECT_EQ(volt_to_sample(c.volts, c.amp, c.off), c.s) << c.volts << " " << c.amp;
    EXPECT_FLOAT_EQ(volt_to_sample_f(0.25f, 2.0f, 0.0f), 32767.0f * 0.25f);
    EXPECT_EQ(volt_to_sample_f(0.25f, 0.0f, 0.0f), 0.0f);
}

TEST(SampleConversion, BlockConversionGivesVoltToSampleForEveryValue)
{
    // Every sample's own volts and their float neighbours sit on or next to an integer
    // quotient, where the block conversion must fall back to the exact one; random volts
    // and the special values cover the rest.
    const float windows[][2] = {{2.0f, 0.0f},   {1.5f, 0.25f},  {0.003f, -7.0f},
                                {1e-30f, 0.0f}, {-2.0f, 0.5f}, {0.0f, 1.0f}};
    std::vector<float> v;
    unsigned seed = 1;
    for (const auto &w : windows) {
        v.clear();
        for (int s = -32768; s <= 32767; s += 3) {
            const float x = sample_to_volt(static_cast<short>(s), w[0], w[1]);
            v.insert(v.end(), {x, std::nextafter(x, INFINITY), std::nextafter(x, -INFINITY)});
        }
        for (int i = 0; i < 100000; ++i) {
            seed = seed * 1103515245u + 12345u;
            v.push_back(w[1] + w[0] * ((seed >> 8) / 16777216.0f * 3.0f - 1.5f));
        }
        v.insert(v.end(), {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 0.0f, -0.0f});
        std::vector<short> block(v.size());
        volts_to_samples(v.data(), block.data(), v.size(), w[0], w[1]);
        for (std::size_t i = 0; i < v.size(); ++i)
            ASSERT_EQ(block[i], volt_to_sample(v[i], w[0], w[1])) << v[i] << " in " << w[0] << ", " << w[1];
    }
}

TEST(SampleConversion, Int16Saturation)
{
    EXPECT_EQ(lib_to_int16_sat(1e300), 32767);
    EXPECT_EQ(lib_to_int16_sat(-1e300), -32768);
    EXPECT_EQ(lib_to_int16_sat(-2.9), -2);
    EXPECT_EQ(lib_to_int16_sat(NAN, -32768), -32768);
    EXPECT_EQ(lib_round_to_int16_sat(2.5), 3);
    EXPECT_EQ(lib_round_to_int16_sat(-2.5), -3);
    EXPECT_EQ(lib_round_to_int16_sat(INFINITY), 32767);
}

// Every inversion of the program negates through one helper: the edge saturates, every
// other code is its plain negation, as the saturating conversion of -code gives.
TEST(SampleConversion, NegationSaturatesTheLowestCode)
{
    const struct
    {
        short in, out;
    } cases[] = {{-32768, 32767}, {-32767, 32767}, {32767, -32767}, {0, 0}, {1, -1}, {-1, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(lib_negate_int16_sat(c.in), c.out) << c.in;
    for (int s = -32768; s <= 32767; ++s)
        ASSERT_EQ(lib_negate_int16_sat(static_cast<short>(s)), lib_to_int16_sat(-double(s))) << s;
}

TEST(NumberText, GeneralNotation)
{
    EXPECT_EQ(number_to_string(0.1), "0.1");
    EXPECT_EQ(number_to_string(1e20), "1e+20");
    EXPECT_EQ(number_to_string(1000.0), "1000");
    EXPECT_EQ(number_to_string(0.1f), "0.1");
    EXPECT_EQ(number_to_string(1234567.0f), "1.23457e+06");
    EXPECT_EQ(number_to_string(-5), "-5");
    EXPECT_EQ(string_to_number<double>(" 2.5V"), 2.5);
    EXPECT_EQ(string_to_number<double>("x"), 0.0);
    EXPECT_EQ(string_to_number<int>("42abc"), 42);
    EXPECT_EQ(string_to_number<int>(""), 0);
}

// Instrument commands take decimal points whatever the user's locale says.
TEST(NumberText, DecimalPointUnderACommaLocale)
{
    test_comma_locale_t comma;
    if (!comma.ok())
        GTEST_SKIP() << test_comma_locale_t::missing;
    EXPECT_EQ(number_to_string(0.1), "0.1");
    EXPECT_EQ(number_to_string(1000.0), "1000");
    EXPECT_EQ(number_to_string(1234567.0), "1234567");
    EXPECT_EQ(number_to_string(2.5f), "2.5");
    EXPECT_EQ(string_to_number<double>("2.5"), 2.5);
    EXPECT_EQ(string_to_number<int>("1000"), 1000);
}

TEST(SampleConversion, IntSaturation)
{
    EXPECT_EQ(lib_to_int_sat(1e300), 2147483647);
    EXPECT_EQ(lib_to_int_sat(-1e300), -2147483647 - 1);
    EXPECT_EQ(lib_to_int_sat(NAN), 0);
    EXPECT_EQ(lib_to_int_sat(20971520.9), 20971520);
    EXPECT_EQ(lib_to_int_sat(-3.7), -3);
}

// Every code of a scale lands within half a code of its exact volts at the other scale
// (saturated at the ends); the identity gives each code back, also at 2 mV on 5 V, where
// a detour through float volts moves codes by several.
TEST(SampleConversion, CodeMapLandsWithinHalfACode)
{
    struct scales_t
    {
        float from_amp, from_offset, to_amp, to_offset;
    };
    const scales_t cases[] = {
        {0.002f, 5.0f, 0.002f, 5.0f},     {2.0f, 0.0f, 2.0f, 0.0f},        {2.0f, 0.0f, 4.0f, 0.0f},
        {1.0f, 0.5f, 5.28f, 1.2f},        {4.0f, -1.0f, 1.0f, 0.0f},       {0.05f, 0.0f, 5.28f, 2.6f},
        {0.002f, 5.0f, 0.0031f, 5.0005f}, {20.0f, -3.3f, 0.1f, 0.0f},      {1.67557f, -0.337786f, 1.0f, 0.0f},
    };
    for (const scales_t &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_amp << "@" << c.from_offset << " -> " << c.to_amp << "@" << c.to_offset);
        const lib_code_map_t map = lib_code_map_t::between(c.from_amp, c.from_offset, c.to_amp, c.to_offset);
        const bool same = c.from_amp == c.to_amp && c.from_offset == c.to_offset;
        EXPECT_EQ(map.is_identity(), same);
        for (int code = -32768; code <= 32767; ++code) {
            const long double volts = (long double)c.from_offset + code * (long double)c.from_amp / 65534.0L;
            const long double exact = (volts - c.to_offset) * 65534.0L / c.to_amp;
            const short int got = map(static_cast<short int>(code));
            if (same)
                ASSERT_EQ(got, code);
            else if (exact >= 32767.0L)
                ASSERT_EQ(got, 32767) << code;
            else if (exact <= -32768.0L)
                ASSERT_EQ(got, -32768) << code;
            else
                ASSERT_LE(std::fabs((long double)got - exact), 0.5L + 1e-9L) << code;
        }
    }
    EXPECT_EQ(lib_code_map_t::between(2.0, 0.0, 0.0, 0.0)(1234), 0) << "no amplitude, as volt_to_sample";
}

// The block form gives every code exactly what the one-code form gives, in place too, at
// any length (the lanes' tail included): ties, the saturated ends, a map without
// amplitude and one that is not finite.
TEST(SampleConversion, CodeMapOverABlockGivesTheOneCodeResults)
{
    std::vector<short int> all;
    for (int code = -32768; code <= 32767; ++code)
        all.push_back(static_cast<short int>(code));
    const lib_code_map_t maps[] = {
        lib_code_map_t::between(0.002, 5.0, 0.0031, 5.0005),
        lib_code_map_t::between(2.0, 0.0, 4.0, 0.0),   // halves: every odd code a tie
        lib_code_map_t::between(2.0, 0.0, 4.0, 1.0),   // ties below zero
        lib_code_map_t::between(4.0, -1.0, 1.0, 0.0),  // saturates at both ends
        lib_code_map_t::between(1.67557, -0.337786, 1.0, 0.0),
        lib_code_map_t::between(2.0, 0.0, 0.0, 0.0),   // no amplitude: code 0
        lib_code_map_t{1.0, 0.0},
        lib_code_map_t{-1.0, -0.5},
        lib_code_map_t{NAN, 0.0},
        lib_code_map_t{1.0, INFINITY},
    };
    for (const lib_code_map_t &map : maps) {
        SCOPED_TRACE(testing::Message() << map.gain << " x + " << map.bias);
        std::vector<short int> out(all.size(), 7);
        lib_map_codes(map, all.data(), out.data(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(out[i], map(all[i])) << all[i];
        for (std::size_t len : std::vector<std::size_t>{0, 1, 3, 31, 65}) {
            std::vector<short int> block(all.begin() + 1000, all.begin() + 1000 + len);
            lib_map_codes(map, block.data(), block.data(), len);
            for (std::size_t i = 0; i < len; ++i)
                ASSERT_EQ(block[i], map(all[1000 + i])) << "in place, " << len;
        }
    }
}

// The block rounding gives every value exactly what the one-value rounding gives, at
// every length and start around the lanes' widths (their tails and unaligned heads):
// ties, the ends of the range and half a code past them, huge values, infinities and
// NaN with its replacement.
TEST(SampleConversion, RoundingOverABlockGivesTheOneValueResults)
{
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                  -0.49999999999999994, 32766.5, -32766.5, 32767.0, -32767.0, 32767.49999999999,
                                  32767.5, -32767.5, 32768.0, -32768.0, 32768.5, -32768.5, -32768.49999999999,
                                  65535.5, -65536.5, 1e9, -1e9, 1e300, -1e300, 1.7976931348623157e308,
                                  -1.7976931348623157e308, 2.2250738585072014e-308, -4.9e-324, INFINITY, -INFINITY,
                                  NAN, -NAN};
    for (int k = -40000; k <= 40000; k += 997)
        for (double frac : {0.0, 0.25, 0.5, 0.75})
            values.push_back(k + frac);
    unsigned x = 12345;
    for (int i = 0; i < 2000; ++i) {
        x = x * 1664525u + 1013904223u;
        values.push_back((double(x) / 4294967296.0 - 0.5) * 80000.0);
    }
    for (const short int nan_value : {short(0), short(-32768), short(123)}) {
        SCOPED_TRACE(testing::Message() << "NaN as " << nan_value);
        std::vector<short int> out(values.size(), 7);
        lib_round_values_to_int16_sat(values.data(), out.data(), values.size(), nan_value);
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(out[i], lib_round_to_int16_sat(values[i], nan_value)) << values[i];
        for (std::size_t start = 0; start < 9; ++start)
            for (std::size_t len = 0; len <= 67; ++len) {
                std::vector<short int> block(len + 2, 7);
                lib_round_values_to_int16_sat(values.data() + start, block.data() + 1, len, nan_value);
                for (std::size_t i = 0; i < len; ++i)
                    ASSERT_EQ(block[i + 1], lib_round_to_int16_sat(values[start + i], nan_value))
                        << values[start + i] << " at " << i << " of " << len << " from " << start;
                ASSERT_EQ(block.front(), 7) << "before the block";
                ASSERT_EQ(block.back(), 7) << "after the block";
            }
    }
}

// Volts from outside take the code nearest to them, in double: the block form gives each
// value what the one-value form gives (the lanes' tail included), and both land within
// half a code of the exact quotient, where a float quotient misses by codes (10 mV on 5 V).
TEST(SampleConversion, VoltsTakeTheNearestCode)
{
    const struct
    {
        double amp, offset;
    } scales[] = {{2.0, 0.0}, {0.01, 5.0}, {3.3, -0.25}, {0.002, -3.0}, {1e-9, 1e-4}, {-2.0, 0.5}, {0.0, 1.0}};
    for (const auto &s : scales) {
        SCOPED_TRACE(testing::Message() << s.amp << " on " << s.offset);
        const lib_volt_code_t code(s.amp, s.offset);
        std::vector<double> volts;
        for (int c = -32768; c <= 32767; c += 7) {
            const double centre = s.offset + c * s.amp / 65534.0, half = s.amp / 65534.0 / 2;
            volts.insert(volts.end(), {centre, centre + half * 0.999, centre - half * 0.999, centre + half * 1.001});
        }
        volts.insert(volts.end(), {NAN, INFINITY, -INFINITY, 3e38, -3e38, s.offset + s.amp, s.offset - s.amp});
        std::vector<short int> block(volts.size(), 7);
        lib_volts_to_codes(code, volts.data(), block.data(), volts.size());
        for (std::size_t i = 0; i < volts.size(); ++i) {
            const short int got = code(volts[i]);
            ASSERT_EQ(block[i], got) << volts[i];
            ASSERT_EQ(got, lib_volt_to_code(volts[i], s.amp, s.offset));
            if (s.amp == 0.0 || std::isnan(volts[i])) {
                ASSERT_EQ(got, 0) << "no scale";
                continue;
            }
            const long double exact = ((long double)volts[i] - s.offset) * 65534.0L / s.amp;
            if (exact >= 32767.0L)
                ASSERT_EQ(got, 32767) << volts[i];
            else if (exact <= -32768.0L)
                ASSERT_EQ(got, -32768) << volts[i];
            else
                ASSERT_LE(std::fabs((long double)got - exact), 0.5L + 1e-6L) << volts[i];
        }
        for (std::size_t len : std::vector<std::size_t>{0, 1, 3, 31, 65}) {
            std::vector<short int> part(len, 7);
            lib_volts_to_codes(code, volts.data() + 100, part.data(), len);
            for (std::size_t i = 0; i < len; ++i)
                ASSERT_EQ(part[i], code(volts[100 + i])) << len;
        }
    }
    // Halfway between two codes: away from zero, as every nearest-code conversion rounds.
    EXPECT_EQ(lib_volt_to_code(1.5, 2.0, 1.0), 16384);
    EXPECT_EQ(lib_volt_to_code(0.5, 2.0, 1.0), -16384);
}
