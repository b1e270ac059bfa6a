#include "cfg_wv_scale.h"

#include <gtest/gtest.h>

#include <cmath>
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
        const cfg_wv_scale_t got = cfg_paste_scale(c.doc, c.copy, c.lo, c.hi);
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
