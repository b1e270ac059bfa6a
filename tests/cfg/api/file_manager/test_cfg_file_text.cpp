/*
 * Tests the text-number routines. cfg_parse_float is checked against std::stof over a wide spread
 * of inputs, and cfg_parse_double and the volt-field reader are checked against the float readers.
 * The formatters are checked against printf's "%g" and "%f", and the exact parameter formatter
 * must read back as the same value. Several tests run once in the default locale and again while a
 * test_comma_locale_t holds a decimal-comma locale, skipping the second run where the system lacks
 * it. Every parser takes a [first, last) range, and the randomized checks use fixed-seed
 * generators so each run sees the same values.
 */
#include "cfg_file_text.h"
#include "test_comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CfgParseFloat, ReadsNumbersTheWayStofDoes)
{
    // Each case's expected result is whatever std::stof gives, not a value fixed in the table:
    // signs, whitespace, overflow and underflow, values around float's smallest normals and
    // denormals, hexadecimal, inf and nan spellings, trailing junk and NaN payloads.
    const char *cases[] = {"+1",     " 2.5",   "1e",      "1e-50",     "1e40",      "abc",
                           "inf",    "nan",    ".5",      "-0",        "1.5x",      "\t-3.25\r",
                           "+-1",    "++1",    "-",       "+",         "",          "   ",
                           "0x1p3",  "-0x10",  "1e-40",   "1.4e-45",   "-1e-45",    "1.17549e-38",
                           "1.1754942e-38",    "3.4028235e38",        "3.4028236e38", "3.5e38",
                           "-3.5e38", "0",     "0.000",   "0e99",      "+.5",       "infinity",
                           "-INF",   "NaN",    "e5",      "5e+",       "1,5",       "0.500015\r",
                           "1e-38",  "+ 1",    "\v\f7",   "12345.677734", "-1.23457e-05",
                           // NaN payloads: the C library refuses one too large for it.
                           "nan(27777777777777777773)", "nan(123)", "-nan(0x7f)", "nan(abc_1)", "nan(",
                           "nan()",  "nan(1 2)", "NAN(99999999999999999999)", "nanx"};
    for (const char *text : cases) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        // std::stof throws invalid_argument when nothing converts and out_of_range on a range
        // error such as "1e40" or "1e-50"; either means the parser must refuse too.
        bool stof_ok = true;
        float expected = 0.0f;
        try {
            expected = std::stof(text);
        } catch (const std::invalid_argument &) {
            stof_ok = false;
        } catch (const std::out_of_range &) {
            stof_ok = false;
        }
        float got = 12.0f;
        bool ok = cfg_parse_float(text, text + std::strlen(text), got);
        // ASSERT ends the loop at the first disagreement on acceptance, since the values are then
        // meaningless to compare.
        ASSERT_EQ(stof_ok, ok);
        if (!ok)
            continue;
        // NaN never compares equal, so only its NaN-ness is checked; every other value is compared
        // bit for bit, which tells "-0" from "0" where == would not.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(0, std::memcmp(&expected, &got, sizeof got)) << expected << " vs " << got;
    }
}

// The user's locale never changes how a number is read: the texts that take the C
// library's path (hexadecimal, near underflow) included.
TEST(CfgParseFloat, DecimalCommaLocaleReadsTheSame)
{
    // Hexadecimal and near-underflow texts are among these, alongside plain decimals and "1,5".
    const char *cases[] = {"1.5e-38", "0x1.8p0", "-0x1.8p-3", "1.17549e-38", "2.5", "1,5", "1e-45"};
    std::vector<std::pair<bool, float>> in_c;
    for (const char *text : cases) {
        float v = 0.0f;
        const bool ok = cfg_parse_float(text, text + std::strlen(text), v);
        in_c.emplace_back(ok, v);
    }
    // Pinning two results to known values keeps the C-locale reading from being merely
    // self-consistent.
    EXPECT_EQ(in_c[0], std::make_pair(true, 1.5e-38f));
    EXPECT_EQ(in_c[1], std::make_pair(true, 1.5f));
    // The comma locale is in force while this object lives; ok() is false where it could not be
    // set.
    test_comma_locale_t comma;
    if (!comma.ok())
        GTEST_SKIP() << test_comma_locale_t::missing;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i]);
        float v = 0.0f;
        const bool ok = cfg_parse_float(cases[i], cases[i] + std::strlen(cases[i]), v);
        // "1,5" read as 1 in the C locale, as stof does, so under the comma locale it must still
        // stop at the comma rather than read 1.5.
        EXPECT_EQ(in_c[i], std::make_pair(ok, v));
    }
}

TEST(CfgParseFloat, StopsAtTheEndOfTheRangeGiven)
{
    const char text[] = "12345";
    float v = 0.0f;
    // The range ends after "123", so the digits that follow in the array are never read.
    ASSERT_TRUE(cfg_parse_float(text, text + 3, v));
    EXPECT_EQ(123.0f, v);
    // An empty range (first == last) is refused.
    EXPECT_FALSE(cfg_parse_float(text, text, v));
}

// A field is a number exactly when it is empty or its float reads, however long its run
// of digits: 39 nines no longer fit a float.
TEST(CfgParseFloat, NumberFieldIsAReadableFloatOrNothing)
{
    const std::string nines38(38, '9'), nines39(39, '9'), zeros(60, '0');
    const std::string cases[] = {"1",           "0",           "12345",        nines38,      nines39,
                                 "00" + nines38, zeros,         zeros + "1",    "1.5",         "12 ",
                                 " 12",         "12x",         "",             "  ",          "-3",
                                 "1e5",         "12;3",        "12,3",         "0" + nines38, "1\r"};
    for (const std::string &text : cases) {
        SCOPED_TRACE("field \"" + text + "\"");
        const char *first = text.data(), *last = text.data() + text.size();
        float v = 0.0f;
        bool blank = true;
        // A field is blank when everything before its first comma is spaces, tabs or CRs; with no
        // comma, find gives npos and the whole text counts. An empty field is blank too.
        for (char c : text.substr(0, text.find(',')))
            blank = blank && (c == ' ' || c == '\t' || c == '\r');
        const bool expected = blank || cfg_parse_float_field(first, last, ',', v);
        EXPECT_EQ(expected, cfg_is_number_field(first, last, ','));
    }
    // 39 nines is about 1e39, past float's maximum of about 3.4e38, so that field is no number; 38
    // nines is about 1e38 and fits. The ",1" shows that only the field before the comma is judged.
    const std::string big = nines39 + ",1";
    EXPECT_FALSE(cfg_is_number_field(big.data(), big.data() + big.size(), ','));
    const std::string fits = nines38 + ",1";
    EXPECT_TRUE(cfg_is_number_field(fits.data(), fits.data() + fits.size(), ','));
}

TEST(CfgFormat, VoltsMatchPrintfG)
{
    const double cases[] = {0.0, -0.0, 0.5, -1.0, 1.0, 1.23456789e-05, 0.0001, 0.00009999996, 999999.4,
                            999999.5, 1e6, -123456789.0, 3.0517578125e-05, 1.0 / 3.0, 2.5e-300,
                            -3.4028234663852886e38, INFINITY, -INFINITY};
    for (double v : cases) {
        char want[64];
        std::snprintf(want, sizeof want, "%g", v);
        char got[CFG_NUMBER_TEXT_MAX];
        // The formatter returns the end of its text, so the result is taken as [got, end) rather
        // than as a terminated string.
        char *end = cfg_format_volt(got, v);
        EXPECT_EQ(std::string(want), std::string(got, end));
    }
}

TEST(CfgFormat, ParametersMatchPrintfFixed)
{
    // 3.4028235e38f gives a 39-digit integer part under "%f", so CFG_NUMBER_TEXT_MAX must hold
    // that much.
    const float cases[] = {0.0f, 1000.0f, 2.0f, -3.0f, 12345.678f, 33.3f, 1e-7f, -0.0000004f, 3.4028235e38f, 16384000.0f};
    for (float v : cases) {
        char want[128];
        std::snprintf(want, sizeof want, "%f", static_cast<double>(v));
        char got[CFG_NUMBER_TEXT_MAX];
        char *end = cfg_format_fixed6(got, v);
        EXPECT_EQ(std::string(want), std::string(got, end));
    }
}

// A parameter keeps the six decimals it always had where they read back as the same
// value, and takes as many more as that needs otherwise, in fixed notation always: a
// frequency of 0.0276985931 Hz no longer comes back as 0.027699.
TEST(CfgFormat, ParameterHasSixDecimalsOrAsManyAsReadBackTheSameValue)
{
    const struct
    {
        double value;
        std::string text;
    } doubles[] = {
        // Six decimals read back: the text of "%f", as before.
        {1000.0, "1000.000000"},
        {0.5, "0.500000"},
        {123456.789, "123456.789000"},
        {20000000.0 / 16384, "1220.703125"},
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {-2.25, "-2.250000"},
        {std::ldexp(1.0, 100), "1267650600228229401496703205376.000000"},
        {INFINITY, "inf"},
        // More digits where six do not.
        {0.0276985931, "0.0276985931"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e-7, "0.0000001"},
        {123456789.123456789, "123456789.12345679"},
        {-5e-324, "-0." + std::string(323, '0') + "5"},
    };
    for (const auto &c : doubles) {
        SCOPED_TRACE(c.text);
        // The larger CFG_PARAMETER_TEXT_MAX holds even -5e-324, whose text has 323 zeros after the
        // point.
        char got[CFG_PARAMETER_TEXT_MAX];
        char *end = cfg_format_fixed6_exact(got, c.value);
        EXPECT_EQ(c.text, std::string(got, end));
    }
    const struct
    {
        float value;
        const char *text;
    } floats[] = {
        {2.0f, "2.000000"},       {33.3f, "33.299999"},     {12345.678f, "12345.677734"},
        {3.4028235e38f, "340282346638528859811704183484516925440.000000"},
        {1.2345678f, "1.2345678"}, {-0.0000004f, "-0.0000004"}, {1e-7f, "0.0000001"},
    };
    for (const auto &c : floats) {
        SCOPED_TRACE(c.text);
        char got[CFG_PARAMETER_TEXT_MAX];
        char *end = cfg_format_fixed6_exact(got, c.value);
        EXPECT_EQ(c.text, std::string(got, end));
    }
}

// Any double, and any float, reads back as itself, in a decimal-comma locale too; where
// six decimals do the text is still that of "%f".
TEST(CfgFormat, ParameterReadsBackAsTheSameValue)
{
    const auto check = [] {
        unsigned long long seed = 7;
        for (int i = 0; i < 20000; ++i) {
            // A 64-bit linear congruential step from seed 7, so the 20,000 values are the same on
            // every run.
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // Magnitudes from 1e-12 to 1e12, and every bit of the mantissa.
            const double scale = std::pow(10.0, double(int(seed >> 59) % 25 - 12));
            // The 53 bits below the top divided by 2^53 lie in [0, 1); minus 0.5 and times the
            // scale, they give a value of either sign that uses a double's whole mantissa.
            const double d = (double(seed >> 11) / 9007199254740992.0 - 0.5) * scale;
            const float f = static_cast<float>(d);
            char text[CFG_PARAMETER_TEXT_MAX];
            char *end = cfg_format_fixed6_exact(text, d);
            double back = 0.0;
            ASSERT_TRUE(cfg_parse_double(text, end, back)) << std::string(text, end);
            ASSERT_EQ(d, back) << std::string(text, end);
            const std::string dtext(text, end);
            end = cfg_format_fixed6_exact(text, f);
            float fback = 0.0f;
            ASSERT_TRUE(cfg_parse_float(text, end, fback)) << std::string(text, end);
            ASSERT_EQ(f, fback) << std::string(text, end);
            for (const std::string &t : {dtext, std::string(text, end)}) {
                // No exponent and no comma, in either locale, and at least six decimals: the
                // length from the point onward counts the point plus six digits.
                ASSERT_EQ(std::string::npos, t.find_first_of("eE,")) << t;
                ASSERT_GE(t.size() - t.find('.'), 7u) << t;
            }
            char fixed6[CFG_NUMBER_TEXT_MAX];
            char *fixed6_end = cfg_format_fixed6(fixed6, f);
            // Where the plain "%f" text already reads back as f, the exact formatter must give
            // exactly that text.
            if (cfg_parse_float(fixed6, fixed6_end, fback) && fback == f) {
                ASSERT_EQ(std::string(fixed6, fixed6_end), std::string(text, end));
            }
        }
    };
    check();
    test_comma_locale_t comma;
    if (!comma.ok())
        GTEST_SKIP() << test_comma_locale_t::missing;
    // The same 20,000 values run again under the comma locale.
    check();
}

// The double reading takes what the float one takes, in the double's range and precision.
TEST(CfgParseDouble, ReadsWhatTheFloatReadingReadsInDoublePrecision)
{
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"0.0276985931", true, 0.0276985931},
        {" +123456789.12345679\r", true, 123456789.12345679},
        {"1e40", true, 1e40},
        {"1e-50", true, 1e-50},
        {"-0x10", true, -16.0},
        {"inf", true, INFINITY},
        {"1e400", false, 0.0},
        {"1e-400", false, 0.0},
        {"abc", false, 0.0},
        {"", false, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // -1 starts v off any case's value.
        double v = -1.0;
        EXPECT_EQ(c.ok, cfg_parse_double(c.text, c.text + std::strlen(c.text), v));
        if (c.ok) {
            EXPECT_EQ(c.value, v);
        }
    }
}

// A value field in double: a number exactly where the float field reading finds one (the
// float's range decides: 1e40 and 1e-50 are none), its value the double of the text.
TEST(CfgParseVoltField, TakesWhatTheFloatFieldTakesInDoublePrecision)
{
    const char *const cases[] = {"5.000123456789", "-4.99999999999", " 0.1\r",  "3.4028234e38", "3.40282357e38",
                                 ".5",             "5.",             "-.",       ".",            "+.25 ",
                                 "-0",             "9007199254740993", "0.00000000000000000000001", "12345678901234567890",
                                 "3.5e38",         "1e40",           "-1e40",    "1.2e-38",      "1e-40",
                                 "1e-46",          "1e-50",          "0",        "-0.0",         "0x1.8p1",
                                 "inf",            "nan",            "1e+5x",    "",             "  ",
                                 "5;1",            "12,3",           "1e400",    "1e-400",       "+-1"};
    for (const char *text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const char *first = text, *last = text + std::strlen(text);
        float f = 0.0f;
        double v = -1.0;
        const bool is_float = cfg_parse_float_field(first, last, ',', f);
        // Acceptance must match the float field reading exactly, so "1e40" is refused here even
        // though a double could hold it.
        ASSERT_EQ(is_float, cfg_parse_volt_field(first, last, ',', v));
        if (!is_float)
            continue;
        double want = 0.0;
        // The expected value is the double reading of the whole field text, spaces and CR
        // included, as " 0.1\r" shows.
        ASSERT_TRUE(cfg_parse_double(first, last, want));
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(v));
        } else {
            EXPECT_EQ(want, v);
        }
    }
    // The usual rows, read straight, give the full reading's double to the last bit.
    unsigned seed = 7;
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // decimals runs from 0 to 23.
        const int decimals = int(seed >> 8) % 24;
        seed = seed * 1103515245u + 12345u;
        // seed >> 4 gives 28 bits, which divided by 2^28 lie in [0, 1); minus 0.5 and times
        // 10^(seed % 9 - 3), that spans magnitudes from 1e-3 up to 1e5.
        const double x = (double(seed >> 4) / 268435456.0 - 0.5) * std::pow(10.0, int(seed % 9) - 3);
        // Every third row, where i % 3 is 0, gets a leading space and a trailing CR.
        std::snprintf(text, sizeof text, i % 3 ? "%.*f" : " %.*f\r", decimals, x);
        double fast = 0.0, full = 0.0;
        const char *end = text + std::strlen(text);
        ASSERT_TRUE(cfg_parse_volt_field(text, end, ',', fast)) << text;
        ASSERT_TRUE(cfg_parse_double(text, end, full)) << text;
        // == treats -0 and +0 as equal, so the sign is compared on its own; "%.0f" of a small
        // negative value gives "-0".
        ASSERT_EQ(std::signbit(full), std::signbit(fast)) << text;
        ASSERT_EQ(full, fast) << text;
    }
    double v = 0.0;
    const std::string fine = "5.0000000001";
    ASSERT_TRUE(cfg_parse_volt_field(fine.data(), fine.data() + fine.size(), ',', v));
    // As a float, 5.0000000001 would round to 5.0, so equality shows the value was kept in double.
    EXPECT_EQ(5.0000000001, v) << "not rounded to a float";
}

} // namespace
