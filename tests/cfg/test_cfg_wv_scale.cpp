#include "cfg_wv_scale.h"

#include "cfg_instr_limit.h"
#include "lib_sample_conv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <vector>

namespace {

// Where `volts` lands among the codes of scale s, unrounded.
double code_at(const cfg_wv_scale_t &s, double volts)
{
    return (volts - s.offset) * 65534.0 / s.amp;
}

double volts_of(const cfg_wv_scale_t &s, int code)
{
    return double(s.offset) + code * double(s.amp) / 65534.0;
}

// Every one of the volts lands within half a code of the codes -32767 .. 32767 of s.
void expect_within_full_scale(const cfg_wv_scale_t &s, const std::vector<double> &volts)
{
    for (double v : volts) {
        EXPECT_LE(code_at(s, v), 32767.5) << v;
        EXPECT_GE(code_at(s, v), -32767.5) << v;
    }
}

} // namespace

// The scale a paste gives the document, from the document's scale and the copy's scale
// and extreme codes: the document's own while the copy fits it (half a code of slack),
// else the one spanning the document's full scale and the copy's volts.
TEST(PasteScale, TheDocumentsScaleUnlessTheCopyReachesBeyondIt)
{
    const cfg_wv_scale_t doc{2.0f, 0.0f}; // -1 V .. 1 V
    const double code = 2.0 / 65534.0;
    struct case_t
    {
        const char *name;
        cfg_wv_scale_t doc, copy;
        short lo, hi;
        bool kept;            // the document keeps its scale
        double want_lo = 0, want_hi = 0; // else the volts the new full scale spans
    };
    const case_t cases[] = {
        {"a copy at the document's own scale", doc, doc, -32768, 32767, true},
        {"a copy within", doc, {1.0f, 0.25f}, -32767, 32767, true},
        {"a copy reaching the full scale at another scale", doc, {4.0f, 0.0f}, -16383, 16383, true},
        {"a copy less than half a code above", doc, {2.0f, float(0.4 * code)}, 0, 32767, true},
        {"a copy more than half a code above", doc, {2.0f, float(0.6 * code)}, 0, 32767, false, -1.0,
         1.0 + 0.6 * code},
        {"a copy above", doc, {2.5f, 1.75f}, -32767, 32767, false, -1.0, 3.0},
        {"a copy below", doc, {4.0f, -2.0f}, -32767, 0, false, -4.0, 1.0},
        {"a copy on both sides", doc, {5.0f, 0.5f}, -32767, 32767, false, -2.0, 3.0},
        {"only the copy's codes count, not its full scale", doc, {8.0f, 0.0f}, -8000, 8000, true},
        {"a copy of negative amplitude", doc, {-4.0f, 0.0f}, -32767, 0, false, -1.0, 2.0},
        {"a document of amplitude 0, the copy at its volts", {0.0f, 1.0f}, {2.0f, 1.0f}, 0, 0, true},
        {"a document of amplitude 0, the copy beside it", {0.0f, 1.0f}, {2.0f, 1.0f}, -32767, 0, false, 0.0, 1.0},
        {"both of amplitude 0, other offsets", {0.0f, 1.0f}, {0.0f, 2.5f}, 0, 0, false, 1.0, 2.5},
        {"a copy of amplitude 0 within", doc, {0.0f, 0.5f}, -32768, 32767, true},
        {"a copy of amplitude 0 beyond", doc, {0.0f, -3.0f}, 5, 5, false, -3.0, 1.0},
        {"2 mV on 5 V, a copy 0.5 mV higher", {0.002f, 5.0f}, {0.002f, 5.0005f}, -32767, 32767, false, 4.999,
         5.0015},
        {"2 mV on 5 V, a copy within", {0.002f, 5.0f}, {0.001f, 5.0002f}, -32767, 32767, true},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const cfg_wv_scale_t got = cfg_paste_scale(c.doc, c.copy, c.lo, c.hi, {});
        if (c.kept) {
            EXPECT_EQ(got, c.doc);
            continue;
        }
        // The new full scale spans the copy's volts and the document's full scale, and no
        // more than rounding to float takes (a few steps of a float near the volts).
        const double span = c.want_hi - c.want_lo;
        const float far = float(std::max(std::fabs(c.want_lo), std::fabs(c.want_hi)));
        const double tol = 4.0 * (std::nextafter(far, INFINITY) - far);
        EXPECT_NEAR(got.amp, span, tol);
        EXPECT_NEAR(got.offset, (c.want_hi + c.want_lo) / 2, tol);
        expect_within_full_scale(got, {volts_of(c.copy, c.lo), volts_of(c.copy, c.hi), volts_of(c.doc, -32767),
                                       volts_of(c.doc, 32767)});
    }
}

// Both ends within half a code, also where rounding the offset to float moves it by
// several codes of a small amplitude; otherwise the amplitude is the span as float.
TEST(PasteScale, ASpanningScaleHoldsBothEnds)
{
    struct case_t
    {
        double lo, hi;
        float min_amp;
    };
    const case_t cases[] = {
        {-1.0, 3.0, 0.0f},          {4.999, 5.0015, 0.0f},     {4.9990001, 5.0010003, 0.0f},
        {99.99999, 100.00001, 0.0f}, {-0.0123, -0.0122, 0.0f},   {2.0, 2.0, 0.1f},
        {1.0e-9, 3.0e-9, 0.0f},      {399.99, 400.01, 0.0f},     {-400.0000123, -399.99, 0.1f},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
        const cfg_wv_scale_t s = cfg_scale_spanning(c.lo, c.hi, c.min_amp);
        expect_within_full_scale(s, {c.lo, c.hi});
        const double want = std::max(c.hi - c.lo, double(c.min_amp));
        EXPECT_GE(double(s.amp), float(want));
        // Grown by what the offset's rounding takes at most: an ulp of the offset a side.
        const double ulp = std::nextafter(std::fabs(s.offset), INFINITY) - std::fabs(s.offset);
        EXPECT_LE(double(s.amp), want * (1 + 1e-6) + 4 * ulp);
        if (c.min_amp == 0.0f && s.offset == (c.lo + c.hi) / 2) {
            EXPECT_EQ(s.amp, float(c.hi - c.lo)) << "an exact offset leaves the span as it is";
        }
    }
    EXPECT_EQ(cfg_scale_spanning(-1.0, 3.0), (cfg_wv_scale_t{4.0f, 1.0f}));
    EXPECT_EQ(cfg_scale_spanning(2.0, 2.0, 0.1f), (cfg_wv_scale_t{0.1f, 2.0f}));
}

// A span below the least amplitude near a rail of the generator: raised about its middle
// the full scale would pass the rail and a send would be refused for the offset. The
// offset moves inward to what the generator takes, by the rule the send's check applies,
// and both ends still lie within half a code; at either rail, for a model whose largest
// amplitude depends on the frequency or the channel, just below, at and above the least
// amplitude. Controls: a small span away from the rails keeps its place, and volts beyond
// a rail keep the scale that holds them (the send then refuses it, rightly).
TEST(SpanningScale, AScaleNearARailIsOneTheGeneratorTakes)
{
    struct case_t
    {
        const char *name;
        double lo, hi;
        instr_zqw_t model;
        float freq;
        lib_ch_t ch;
        bool moved;  // the offset differs from the one without the rails
        bool beyond; // the volts pass a rail: the scale is the one without the rails
    };
    const case_t cases[] = {
        {"0.5 mV at the top rail", 9.9995, 10.0, INSTR_ZQW6000X, 1000.0f, LIB_CH1, true, false},
        {"0.5 mV at the bottom rail", -10.0, -9.9995, INSTR_ZQW6000X, 1000.0f, LIB_CH1, true, false},
        {"a few codes at the top rail", 9.99999998, 10.0, INSTR_ZQW6000X, 1e-6f, LIB_CH1, true, false},
        {"just below the least, at the top rail", 9.99800005, 10.0, INSTR_ZQW6000X, 1000.0f, LIB_CH1, false, false},
        {"the least, at the bottom rail", -10.0, -9.998, INSTR_ZQW6000X, 1000.0f, LIB_CH1, false, false},
        {"above the least, at the top rail", 9.99, 10.0, INSTR_ZQW6000X, 1000.0f, LIB_CH1, false, false},
        {"0.5 mV at the 5 V rail above 20 MHz", 4.9995, 5.0, INSTR_ZQW6000X, 3e7f, LIB_CH1, true, false},
        {"0.5 mV at the 3 V rail of a second channel", -3.0, -2.9995, INSTR_ZQW1000, 1000.0f, LIB_CH2, true, false},
        {"the least 4 mV, 1 mV at the top rail", 9.999, 10.0, INSTR_ZQW1000, 1000.0f, LIB_CH1, true, false},
        {"control: 0.5 mV away from the rails", 4.9995, 5.0, INSTR_ZQW6000X, 1000.0f, LIB_CH1, false, false},
        {"control: 0.5 mV across the rail", 9.9998, 10.0003, INSTR_ZQW6000X, 1000.0f, LIB_CH1, false, true},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const float least = *instr_get_min_amp(c.model);
        const float most = instr_get_max_amp(c.model, c.freq, c.ch);
        const cfg_wv_scale_t free = cfg_scale_spanning(c.lo, c.hi, least);
        const cfg_wv_scale_t s = cfg_scale_spanning(c.lo, c.hi, least, most);
        expect_within_full_scale(s, {c.lo, c.hi});
        EXPECT_EQ(s.offset != free.offset, c.moved);
        if (c.beyond) {
            EXPECT_EQ(s, free);
            continue;
        }
        EXPECT_GE(s.amp, least);
        EXPECT_LE(s.amp, most);
        EXPECT_GE(s.offset, instr_get_min_offset(c.model, c.freq, s.amp, c.ch));
        EXPECT_LE(s.offset, instr_get_max_offset(c.model, c.freq, s.amp, c.ch));
        // Grown by no more than the rounding of the offset to float takes.
        const double ulp = std::nextafter(std::fabs(s.offset), INFINITY) - std::fabs(s.offset);
        EXPECT_LE(double(s.amp), std::max(c.hi - c.lo, double(least)) + 4 * ulp);
    }
}

// A paste that widens a document whose full scale ends at a rail of its generator: the
// copy's volts lie inward beyond the document's other edge, and the scale spanning both
// ends at the rail too, where rounding the offset to float may take it past the rail and
// a send would be refused. The scale is one the generator takes, the copy's volts and the
// document's full scale within half a code: seeded documents of every model, at both
// rails, spanning from below to above the least amplitude, with copies of several widths.
TEST(PasteScale, AWideningPasteAtARailIsOneTheGeneratorTakes)
{
    std::mt19937_64 rng(80);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int m = INSTR_ZQW8000A; m <= INSTR_OVT2000X_PLUS; ++m) {
        const cfg_scale_bounds_t bounds = cfg_scale_bounds_of(instr_zqw_t(m), 1000.0, LIB_CH1);
        const double rail = bounds.max_amp * 0.5;
        int refused = 0;
        for (int i = 0; i < 400; ++i) {
            const double side = i % 2 ? 1.0 : -1.0;
            const double span = bounds.min_amp * (0.2 + 3.0 * u(rng));
            const cfg_wv_scale_t doc = cfg_scale_for_volts(bounds, side > 0 ? rail - span : -rail,
                                                           side > 0 ? rail : -rail + span);
            const double width = bounds.min_amp * (0.1 + 2.0 * u(rng));
            const double edge = side > 0 ? volts_of(doc, -32767) : volts_of(doc, 32767);
            const double lo = side > 0 ? edge - width : edge, hi = side > 0 ? edge : edge + width;
            const cfg_wv_scale_t copy = cfg_scale_spanning(lo, hi);
            const cfg_wv_scale_t s = cfg_paste_scale(doc, copy, -32767, 32767, bounds);
            expect_within_full_scale(s, {volts_of(copy, -32767), volts_of(copy, 32767), volts_of(doc, -32767),
                                         volts_of(doc, 32767)});
            const bool taken = s.amp >= bounds.min_amp && s.amp <= bounds.max_amp &&
                               s.offset >= instr_min_offset_within(bounds.max_amp, s.amp) &&
                               s.offset <= instr_max_offset_within(bounds.max_amp, s.amp);
            if (!taken && refused++ < 3)
                ADD_FAILURE() << std::setprecision(12) << "model " << m << ": " << doc.amp << " / " << doc.offset
                              << " and " << lo << " .. " << hi << " give " << s.amp << " / " << s.offset;
        }
        EXPECT_EQ(refused, 0) << "model " << m;
    }
}

namespace {

// The codes lo .. hi of scale `from` at scale `to`, as a rescale writes them.
std::pair<short, short> codes_at(const cfg_wv_scale_t &from, const cfg_wv_scale_t &to, short lo, short hi)
{
    const lib_code_map_t map = lib_code_map_t::between(from.amp, from.offset, to.amp, to.offset);
    return {map(lo), map(hi)};
}

} // namespace

// Y auto-scale pressed on what it made keeps it: seeded documents of several models, their
// codes spanning below, at and above the least amplitude, an odd or an even number of
// codes apart, about 0 V, at 3 V and -3 V, at either rail, or anywhere, at a wider scale.
// The first press holds both ends within half a code, and a scale the generator takes
// where the ends lie within its rails.
TEST(FittingScale, APressOnWhatAPressMadeKeepsIt)
{
    struct model_t
    {
        instr_zqw_t model;
        float freq;
        lib_ch_t ch;
    };
    const model_t models[] = {{INSTR_ZQW6000X, 1000.0f, LIB_CH1}, {INSTR_ZQW6000X, 3e7f, LIB_CH1},
                              {INSTR_ZQW8000A, 1000.0f, LIB_CH1}, {INSTR_ZQW5000, 1000.0f, LIB_CH1},
                              {INSTR_ZQW1000, 1000.0f, LIB_CH2}, {INSTR_MZK1021, 1000.0f, LIB_CH1}};
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int moved = 0, refused = 0, tried = 0;
    for (int i = 0; i < 60000; ++i) {
        const model_t &m = models[i % 6];
        const float least = *instr_get_min_amp(m.model);
        const float most = instr_get_max_amp(m.model, m.freq, m.ch);
        const double rail = most * 0.5;
        const int kind = int(rng() % 4);
        const double span = kind == 0 ? least * u(rng) : kind == 1 ? least : kind == 2 ? least * (1 + 3 * u(rng))
                                                                               : std::pow(10.0, -3 + 4 * u(rng));
        const float amp = std::max(float(span * (1.0 + 3.0 * u(rng))), least);
        const double code = amp / 65534.0;
        const int width = std::min(65534, std::max(1, int(span / code / 2) * 2 + int(rng() % 2)));
        const short lo = short(-32767 + int(rng() % uint64(65535 - width)));
        const short hi = short(lo + width);
        const int place = int(rng() % 5);
        const double side = rng() % 2 ? 1.0 : -1.0;
        const double middle = place == 0   ? (u(rng) - 0.5) * 1e-3
                              : place == 1 ? side * 3.0 + (u(rng) - 0.5) * 1e-3
                              : place == 2 ? side * (rail - width * code / 2 - u(rng) * 1e-3)
                              : place == 3 ? side * (rail - width * code / 2 + (u(rng) - 0.5) * 1e-5)
                                           : (u(rng) - 0.5) * (rail - width * code / 2);
        const cfg_wv_scale_t doc{amp, float(middle - (lo + hi) / 2.0 * code)};

        const cfg_wv_scale_t first = cfg_scale_fitting_codes(doc, lo, hi, least, most);
        const std::pair<short, short> made = codes_at(doc, first, lo, hi);
        const cfg_wv_scale_t second = cfg_scale_fitting_codes(first, made.first, made.second, least, most);
        ++tried;
        if (second != first && moved++ < 5)
            ADD_FAILURE() << std::setprecision(12) << "model " << m.model << ", codes " << lo << " .. " << hi << " of "
                          << doc.amp << " / " << doc.offset << ": " << first.amp << " / " << first.offset << ", then "
                          << second.amp << " / " << second.offset;
        const double lo_v = volts_of(doc, lo), hi_v = volts_of(doc, hi);
        expect_within_full_scale(first, {lo_v, hi_v});
        EXPECT_GE(first.amp, least);
        // Ends within the rails as the send's check places them: a scale it takes.
        const bool inside = hi_v <= instr_max_offset_within(most, 0.0f) && lo_v >= instr_min_offset_within(most, 0.0f);
        if (inside && !(first.offset >= instr_min_offset_within(most, first.amp) &&
                        first.offset <= instr_max_offset_within(most, first.amp)) && refused++ < 5)
            ADD_FAILURE() << std::setprecision(12) << "refused offset " << first.offset << " for " << lo_v << " .. "
                          << hi_v;
    }
    EXPECT_EQ(moved, 0) << "of " << tried;
    EXPECT_EQ(refused, 0) << "of " << tried;
}

// A scale off by more than a press's rounding is fitted anew, and one within it kept: a
// full scale wider than the span, an offset several codes away, an amplitude below the
// model's least, a scale past a rail where one within holds the volts; samples at their
// own span kept, about 0 V and on 3 V.
TEST(FittingScale, AScaleOffTheSamplesIsFittedAnew)
{
    const float least = *instr_get_min_amp(INSTR_ZQW6000X);
    const float most = instr_get_max_amp(INSTR_ZQW6000X, 1000.0f, LIB_CH1);
    struct case_t
    {
        const char *name;
        cfg_wv_scale_t doc;
        short lo, hi;
        bool kept;
    };
    const case_t cases[] = {
        {"samples at their own span of 2 V", {2.0f, 0.0f}, -32767, 32767, true},
        {"samples at their own span of 10 mV on 3 V", {0.01f, 3.0f}, -32767, 32767, true},
        {"2 mV raised to the least, centred", {0.002f, 0.5f}, -16000, 16000, true},
        {"the full scale a code wider than the span", {2.0f, 0.0f}, -32766, 32766, true},
        {"the full scale ten codes wider", {2.0f, 0.0f}, -32757, 32757, false},
        {"an offset five codes off the middle", {2.0f, 0.0f}, -32757, 32767, false},
        {"a wide scale", {4.0f, 0.0f}, -16383, 16383, false},
        {"below the model's least amplitude", {0.001f, 0.0f}, -32767, 32767, false},
        {"the least, past the top rail", {0.002f, 9.9995f}, -1000, 1000, false},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const cfg_wv_scale_t got = cfg_scale_fitting_codes(c.doc, c.lo, c.hi, least, most);
        EXPECT_EQ(got == c.doc, c.kept) << got.amp << " / " << got.offset;
        if (!c.kept) {
            EXPECT_EQ(got, cfg_scale_spanning(volts_of(c.doc, c.lo), volts_of(c.doc, c.hi), least, most));
        }
    }
}
