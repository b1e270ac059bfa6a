/*
 * Tests for the sample-record operations on file-backed lib_wv_data_t<short int> records. Each
 * test fills records with set_samples and reads them back with samples_of. Many cases use millions
 * of samples or multiples of LIB_MATH_SCAN_BLOCK, so that differences and extremes land past the
 * first block. test_team_scope_t runs the same operation with one thread and with a team of eight,
 * so the two results can be compared. Failure paths come from deleting a record's file or capping
 * file size with test_fsize_limit_t.
 */
#include "cfg_test_util.h"
#include "cfg_wv_data_ops.h"
#include "cfg_wv_fft.h"
#include "lib_file_io.h"
#include "test_fsize_limit.h"
#include "test_team_scope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Builds n samples counting up from start and wrapping at 30000, so values fit a short and are
// distinct for n up to 30000; e.g. n=3, start=7 gives 7, 8, 9.
std::vector<short int> iota_samples(std::size_t n, int start = 0)
{
    std::vector<short int> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = short((int(i) + start) % 30000);
    return v;
}

TEST(DataEqual, ComparesLengthsAndEveryBlock)
{
    struct case_t
    {
        const char *what;
        std::size_t n_a, n_b;
        // Index in b's samples whose lowest bit is flipped, changing that sample by exactly one
        // code.
        long diff_at; // -1: none
        bool equal;
    };
    // The 3,000,000-sample cases span more than one block, so a difference in the very last sample
    // is only found if every block is compared.
    const case_t cases[] = {
        {"both_empty", 0, 0, -1, true},
        {"different_lengths", 10, 11, -1, false},
        {"same", 1000, 1000, -1, true},
        {"last_sample", 1000, 1000, 999, false},
        {"first_sample", 1000, 1000, 0, false},
        {"second_block", 3000000, 3000000, 2999999, false},
        {"same_across_blocks", 3000000, 3000000, -1, true},
    };
    for (const case_t &c : cases) {
        lib_wv_data_t<short int> a, b;
        auto va = iota_samples(c.n_a), vb = iota_samples(c.n_b);
        if (c.diff_at >= 0)
            vb[std::size_t(c.diff_at)] ^= 1;
        set_samples(a, va);
        set_samples(b, vb);
        // Both argument orders are checked, so the comparison must not depend on which record
        // comes first; different_lengths fails even though the shorter record is a prefix of the
        // longer.
        EXPECT_EQ(lib_math_is_data_equal(a, b), c.equal) << c.what;
        EXPECT_EQ(lib_math_is_data_equal(b, a), c.equal) << c.what;
    }
}

TEST(DataEqual, UnreadableFilesMeasureZero)
{
    lib_wv_data_t<short int> a, b, c;
    set_samples(c, {1});
    // A record whose file is missing reads as zero samples: two missing files compare equal, and a
    // missing one differs from a one-sample record.
    std::remove(a.samples.path.c_str());
    std::remove(b.samples.path.c_str());
    EXPECT_TRUE(lib_math_is_data_equal(a, b));
    EXPECT_FALSE(lib_math_is_data_equal(a, c));
}

// Whether a result gives each sample the volts it had: within half a code of the first
// record's scale, read unsaturated, over every block.
TEST(KeepsVolts, EachSampleWithinHalfACodeOfItsVolts)
{
    struct case_t
    {
        const char *what;
        std::vector<short int> was;
        float was_amp, was_offset;
        std::vector<short int> result;
        float result_amp, result_offset;
        bool kept;
    };
    // Volts are offset + code * amp / 65534, and the tolerance is half of the first record's code.
    // At amp 4 against amp 1, one code of the first equals four of the result, so 4002 is 2 result
    // codes off (exactly half, kept) and 4003 is 3 off (three quarters, not kept). The offset of
    // 2/65534 at amp 2 is exactly one code.
    const case_t cases[] = {
        {"the same codes at the same scale", {0, 1000, -32767, 32767}, 2.0f, 0.5f, {0, 1000, -32767, 32767}, 2.0f,
         0.5f, true},
        {"a quarter of the full scale, codes four times", {0, 1000, -1000}, 4.0f, 0.0f, {0, 4000, -4000}, 1.0f, 0.0f,
         true},
        {"half a code away", {0, 1000, -1000}, 4.0f, 0.0f, {0, 4002, -4002}, 1.0f, 0.0f, true},
        {"three quarters of a code away", {0, 1000, -1000}, 4.0f, 0.0f, {0, 4003, -4000}, 1.0f, 0.0f, false},
        {"a scale moved by a code", {0, 1000}, 2.0f, 0.0f, {0, 1000}, 2.0f, 2.0f / 65534.0f, false},
        // Every code saturates back to the rails at the first scale: the volts still moved.
        {"a square a thousandth beyond its rails", {32767, -32767, 32767}, 2.0f, 0.0f, {32767, -32767, 32767},
         2.002f, 0.0f, false},
        {"one sample more", {0, 1}, 2.0f, 0.0f, {0, 1, 1}, 2.0f, 0.0f, false},
        {"both empty", {}, 2.0f, 0.0f, {}, 1.0f, 0.0f, true},
    };
    for (const case_t &c : cases) {
        lib_wv_data_t<short int> was, result;
        set_samples(was, c.was);
        set_samples(result, c.result);
        was.amp = c.was_amp;
        was.offset = c.was_offset;
        result.amp = c.result_amp;
        result.offset = c.result_offset;
        EXPECT_EQ(lib_math_keeps_volts(was, result), c.kept) << c.what;
    }

    // A sample moved in a later block than the first, and a result file gone.
    lib_wv_data_t<short int> was, result;
    std::vector<short int> codes = iota_samples(3000000);
    set_samples(was, codes);
    // Moving only the final sample of a 3,000,000-sample file shows whether the last block is
    // compared.
    codes.back() += 1;
    set_samples(result, codes);
    EXPECT_FALSE(lib_math_keeps_volts(was, result)) << "the last sample of the last block";
    codes.back() -= 1;
    set_samples(result, codes);
    EXPECT_TRUE(lib_math_keeps_volts(was, result)) << "every block the same";
    std::remove(result.samples.path.c_str());
    EXPECT_FALSE(lib_math_keeps_volts(was, result)) << "no result file";
}

TEST(Decimate, PicksTheSampleAtOrBelowEachPosition)
{
    lib_wv_data_t<short int> src, dst;
    set_samples(src, iota_samples(10));
    dst.amp = 9.0f;
    // Picks floor(i * 10 / 4) for i = 0..3: positions 0, 2.5, 5, 7.5 give samples 0, 2, 5, 7.
    // Success returns 1, and the target's amp stays 9, so only the samples are replaced.
    EXPECT_EQ(lib_math_decimate_data(src, dst, 4), 1);
    EXPECT_EQ(samples_of(dst), (std::vector<short int>{0, 2, 5, 7}));
    EXPECT_EQ(dst.amp, 9.0f);

    // Distinct values, so each output names its source position: at or just below
    // i * N / M (the fractional step is single precision).
    set_samples(src, iota_samples(29989));
    ASSERT_EQ(lib_math_decimate_data(src, dst, 777), 1);
    const auto out = samples_of(dst);
    ASSERT_EQ(out.size(), 777u);
    // The integer i * 29989 / 777 is the exact position; the tolerance of one allows the
    // single-precision step to land one sample low.
    for (uint64 i = 0; i < 777; ++i)
        ASSERT_NEAR(out[i], double(i * 29989 / 777), 1.0) << i;
}

TEST(Decimate, RefusesCountsItCannotPickAndKeepsTheTarget)
{
    lib_wv_data_t<short int> src, dst;
    set_samples(src, iota_samples(10));
    set_samples(dst, {4, 5});
    // A count of zero, equal to the source or above it is refused with a negative result, and the
    // target's samples stay as they were.
    for (uint32 m : {0u, 10u, 11u})
        EXPECT_LT(lib_math_decimate_data(src, dst, m), 0) << m;
    EXPECT_EQ(samples_of(dst), (std::vector<short int>{4, 5}));
}

TEST(Interpolate, StraightLinesBackToTheFirstSample)
{
    struct case_t
    {
        std::vector<short int> in;
        uint32 m;
        std::vector<short int> out;
    };
    // Each source sample starts a stretch that interpolates toward the next one, and the last
    // stretch goes back to the first sample. Output count per stretch follows the accumulator. In
    // the last case, one step of 1/1.5 from 32767 toward -32768 gives 32767 - 43690 = -10923, a
    // span of 65535 that must not overflow a short.
    const case_t cases[] = {
        {{0, 100}, 4, {0, 50, 100, 50}},
        // s = float(10 / 3): the single-precision accumulator stays just below 1, so
        // every stretch gets two points and the result holds 9 samples, not 10.
        {{0, 300, -300}, 10, {0, 90, 180, 300, 119, -60, -300, -209, -119}},
        {{-32768, 32767}, 3, {-32768, 32767, -10923}},
    };
    for (const case_t &c : cases) {
        lib_wv_data_t<short int> src, dst;
        set_samples(src, c.in);
        EXPECT_EQ(lib_math_interpolate_data(src, dst, c.m), 0);
        EXPECT_EQ(samples_of(dst), c.out);
        // v starts with two unrelated values, and the result must equal c.out exactly, so the
        // vector form replaces its contents instead of appending.
        std::vector<short int> v{1, 2};
        EXPECT_EQ(lib_math_interpolate_vector(src, v, c.m), 0);
        EXPECT_EQ(v, c.out);
    }
}

TEST(Interpolate, RefusesCountsNotAboveTheSource)
{
    lib_wv_data_t<short int> src, dst;
    set_samples(src, {1, 2, 3});
    set_samples(dst, {9});
    // A count equal to the source's is refused, and so is any count from an empty source; the
    // target keeps its one sample after both.
    EXPECT_LT(lib_math_interpolate_data(src, dst, 3), 0);
    lib_wv_data_t<short int> empty;
    EXPECT_LT(lib_math_interpolate_data(empty, dst, 5), 0);
    EXPECT_EQ(samples_of(dst), std::vector<short int>{9});
}

TEST(EraseAll, RemovesEveryOccurrenceAlsoNewOnes)
{
    struct case_t
    {
        const char *needle, *text, *out;
    };
    // Removal repeats until no match is left: "ab" in "aabb" leaves a new "ab" that also goes.
    // "aa" in "aaa" leaves "a", and an empty needle changes nothing.
    const case_t cases[] = {{" ", "1 + 2 * x", "1+2*x"}, {"ab", "aabb", ""}, {"xyz", "abc", "abc"},
                            {"", "abc", "abc"}, {"aa", "aaa", "a"}};
    for (const case_t &c : cases) {
        std::string t = c.text;
        lib_str_erase_all(c.needle, t);
        EXPECT_EQ(t, c.out) << c.needle << " in " << c.text;
    }
}

TEST(UncalledOps, MinMaxCopyReverseInvert)
{
    lib_wv_data_t<short int> src, dst;
    // An empty record reports {0, 0} rather than failing.
    EXPECT_EQ(lib_math_get_min_max(src), (std::pair<double, double>{0.0, 0.0}));
    std::vector<short int> v = iota_samples(3000000, 7);
    // The minimum is planted past the first block; the maximum 29999 comes from the wrap in
    // iota_samples.
    v[2500000] = -32768;
    set_samples(src, v);
    EXPECT_EQ(lib_math_get_min_max(src), (std::pair<double, double>{-32768.0, 29999.0}));

    // Asking for one sample more than the source holds returns 0; a count within it returns 1 and
    // copies a prefix.
    EXPECT_EQ(lib_math_copy_data_points(src, dst, 3000001), 0);
    EXPECT_EQ(lib_math_copy_data_points(src, dst, 5), 1);
    EXPECT_EQ(samples_of(dst), std::vector<short int>(v.begin(), v.begin() + 5));

    EXPECT_EQ(lib_math_reverse_data(src, dst), 1);
    EXPECT_EQ(samples_of(dst), std::vector<short int>(v.rbegin(), v.rend()));

    EXPECT_EQ(lib_math_invert_data(src, dst), 1);
    const auto inv = samples_of(dst);
    ASSERT_EQ(inv.size(), v.size());
    // -32768 inverts to 32767, saturating instead of overflowing; v[3] is 3 + 7 = 10, so it
    // inverts to -10.
    EXPECT_EQ(inv[2500000], 32767);
    EXPECT_EQ(inv[3], -10);

    // A record that is both source and target.
    EXPECT_EQ(lib_math_reverse_data(src, src), 1);
    EXPECT_EQ(samples_of(src), std::vector<short int>(v.rbegin(), v.rend()));
}

// The extremes wherever they lie against the scan's blocks: the first or last sample of a
// block, of the file, a file of one sample and sizes around one block. Each case's file
// holds one largest and one smallest sample, so a block scanned twice, skipped or cut
// short shows.
TEST(ScanExtremes, FindsTheExtremesAtEveryBlockEdge)
{
    // In each case, at_max and at_min are the indexes where the largest and smallest samples are
    // planted.
    constexpr uint64 b = LIB_MATH_SCAN_BLOCK;
    struct case_t
    {
        uint64 n, at_max, at_min;
    };
    const case_t small[] = {
        {1, 0, 0},         {2, 1, 0},         {b - 1, 0, b - 2},     {b, b - 1, 0},
        {b + 1, b, b - 1}, {b + 1, 0, b},     {2 * b + 1, b, 2 * b}, {3 * b, 2 * b - 1, 2 * b},
    };
    std::vector<case_t> cases(std::begin(small), std::end(small));
    // Enough blocks for a team of four: every edge, each extreme on either side of it.
    const uint64 big = 17 * b + 3;
    for (uint64 e = b; e < big; e += b) {
        cases.push_back({big, e - 1, e});
        cases.push_back({big, e, e - 1});
    }
    cases.push_back({big, big - 1, 0});
    cases.push_back({big, 0, big - 1});

    lib_wv_data_t<short int> rec;
    std::vector<short int> base;
    uint64 written = 0;
    for (const case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " max at " << c.at_max << " min at " << c.at_min);
        // The file is rewritten only when the length changes; the planted extremes are undone at
        // the end of each case so the next case can reuse it.
        if (c.n != written) {
            base.resize(c.n);
            for (uint64 i = 0; i < c.n; ++i)
                base[i] = short(int(i % 2001) - 1000);
            set_samples(rec, base);
            written = c.n;
        }
        const short int top = 31000, bottom = -31000;
        ASSERT_TRUE(rec.samples.set(uint32(c.at_max), top));
        // A one-sample file has both extremes at index 0, so that sample is top and both results
        // must equal it.
        ASSERT_TRUE(rec.samples.set(uint32(c.at_min), c.n == 1 ? top : bottom));
        for (int team : {1, 8}) {
            test_team_scope_t threads(team);
            // The starting values are already inverted (lo above hi), so both must be overwritten
            // by the scan.
            short int lo = 1, hi = -1;
            ASSERT_TRUE(lib_math_scan_extremes(rec, lo, hi)) << team;
            EXPECT_EQ(hi, top) << team;
            EXPECT_EQ(lo, c.n == 1 ? top : bottom) << team;
        }
        EXPECT_EQ(lib_math_get_min_max(rec), (std::pair<double, double>{c.n == 1 ? top : bottom, top}));
        // Restores the two planted positions to their base values so the file matches base again.
        ASSERT_TRUE(rec.samples.set(uint32(c.at_max), base[c.at_max]));
        ASSERT_TRUE(rec.samples.set(uint32(c.at_min), base[c.at_min]));
    }
}

TEST(ScanExtremes, NoSampleOrNoFileLeavesTheResultsAlone)
{
    lib_wv_data_t<short int> empty, gone;
    set_samples(gone, {5, -5});
    std::remove(gone.samples.path.c_str());
    for (lib_wv_data_t<short int> *rec : {&empty, &gone}) {
        short int lo = 7, hi = 9;
        // Without samples or without a file the scan returns false and leaves lo and hi untouched;
        // min/max then reports {0, 0}.
        EXPECT_FALSE(lib_math_scan_extremes(*rec, lo, hi));
        EXPECT_EQ(lo, 7);
        EXPECT_EQ(hi, 9);
        EXPECT_EQ(lib_math_get_min_max(*rec), (std::pair<double, double>{0.0, 0.0}));
    }
}

TEST(UncalledOps, DecimateVectorAppendsAndScaleSaturates)
{
    lib_wv_data_t<short int> dst;
    set_samples(dst, {-1});
    // The picks 0, 2, 5, 7 are appended after the existing -1, not written over it; an empty
    // vector appends nothing yet still returns 1.
    EXPECT_EQ(lib_math_decimate_vector_to_file({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, dst, 4), 1);
    EXPECT_EQ(samples_of(dst), (std::vector<short int>{-1, 0, 2, 5, 7}));
    EXPECT_EQ(lib_math_decimate_vector_to_file({}, dst, 4), 1);
    EXPECT_EQ(samples_of(dst).size(), 5u);

    lib_wv_file_buffer_t<float> f;
    const float vals[] = {0.5f, -1.0f, 2.0f, NAN};
    f.write(0, vals, 4);
    EXPECT_EQ(lib_math_scale_to_samples(f, -1.0f, 0.5f, dst), 1);
    // The result replaces the five samples: 0.5 becomes 16383, -1 becomes -32767, 2 saturates to
    // 32767, and NaN becomes 0.
    EXPECT_EQ(samples_of(dst), (std::vector<short int>{16383, -32767, 32767, 0}));
}

TEST(UncalledOps, ExtractFloatDataKeepsTheLargestJumpPerWindow)
{
    std::vector<float> v(30, 0.0f);
    v[13] = 5.0f; // a spike in window 1 (values 10..19)
    {
        // Writes the 30 raw floats, four bytes each; the inner scope closes the descriptor before
        // the file is read.
        lib_fd_t f = lib_open_trunc("floats.bin");
        ASSERT_EQ(lib_pwrite_all(f.get(), v.data(), v.size() * 4, 0), v.size() * 4);
    }
    lib_wv_data_t<short int> dst;
    // Thirty values in three windows of ten; only window 1 holds the jump from 0 to 5. The second
    // call, with two values, appends two samples to the three already there.
    EXPECT_EQ(lib_math_extract_float_data("floats.bin", 30, dst, 3), 1);
    EXPECT_EQ(samples_of(dst), (std::vector<short int>{0, 5, 0}));
    EXPECT_EQ(lib_math_extract_float_data("floats.bin", 2, dst, 3), 1);
    EXPECT_EQ(samples_of(dst), (std::vector<short int>{0, 5, 0, 0, 0}));
}

TEST(Fft, ForwardAndInverseRoundTrip)
{
    const int n = 8;
    double re[n], im[n], mag[n];
    for (int i = 0; i < n; ++i) {
        re[i] = std::cos(2 * M_PI * i / n);
        im[i] = 0;
    }
    // A cosine at bin 1 of 8 gives magnitude n/2 = 4 at bins 1 and 7 and none at bin 0; success
    // returns n.
    ASSERT_EQ(lib_math_fft(re, im, mag, n, 1), n);
    EXPECT_NEAR(mag[1], 4.0, 1e-12);
    EXPECT_NEAR(mag[7], 4.0, 1e-12);
    EXPECT_NEAR(mag[0], 0.0, 1e-12);
    // Direction -1 restores the original cosine, so the inverse carries the 1/n scaling.
    ASSERT_EQ(lib_math_fft(re, im, mag, n, -1), n);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(re[i], std::cos(2 * M_PI * i / n), 1e-12) << i;
    // A length that is not a power of two (6) returns 0.
    EXPECT_EQ(lib_math_fft(re, im, mag, 6, 1), 0);
    EXPECT_EQ(lib_math_fft_checked(re, im, mag, n, 3), 3);

    double v[4] = {1, 2, 3, 4};
    // Swapping the halves of {1, 2, 3, 4} gives {3, 4, 1, 2}.
    lib_math_fft_shift(v, 4);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[3], 2);
}

TEST(Fft, SpectrumPeakIs32767AndFloorIsZero)
{
    const int n = 16;
    double re[n], im[n], val[n];
    for (int i = 0; i < n; ++i) {
        // The weak bin-5 tone keeps the spectrum from being flat, so peak and floor are distinct;
        // no bin may come out infinite or NaN.
        re[i] = std::cos(2 * M_PI * 2 * i / n) + 0.01 * std::cos(2 * M_PI * 5 * i / n);
        im[i] = 0;
    }
    lib_math_spectrum(re, im, val, n);
    EXPECT_NEAR(*std::max_element(val, val + n), 32767.0, 1e-9);
    EXPECT_NEAR(*std::min_element(val, val + n), 0.0, 1e-9);
    for (double x : val)
        EXPECT_TRUE(std::isfinite(x));
}

TEST(Jumps, AreMagnitudes)
{
    const fp32 a = 1.5f, b = -2.0f;
    // Jumps are absolute differences: |1.5 - (-2)| = 3.5, and |32767 - (-32767)| = 65534, which
    // does not fit an int16.
    EXPECT_EQ(lib_math_jump_float(&a, &b), 3.5f);
    const int16 c = -32767, d = 32767;
    EXPECT_EQ(lib_math_jump_short(&d, &c), 65534);
}

} // namespace

// A rescale gives every code the code nearest its exact volts at the new scale (within
// half a code, saturated), the identity every code back (also at 2 mV on a 5 V offset,
// where float volts move codes by several); one thread and a team give the same file, in
// place as into another record.
TEST(Rescale, EachCodeLandsWithinHalfACodeOfItsVolts)
{
    struct case_t
    {
        float from_amp, from_offset, to_amp, to_offset;
    };
    const case_t cases[] = {
        {0.002f, 5.0f, 0.002f, 5.0f}, {0.002f, 5.0f, 0.0031f, 5.0005f}, {2.0f, 0.0f, 4.0f, 1.0f},
        {4.0f, -1.0f, 1.0f, 0.0f},    {1.67557f, -0.337786f, 5.0f, 0.25f},
    };
    // Every code, over and over, across the team's blocks.
    std::vector<short int> codes(1300001);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = short(int(i % 65536) - 32768);
    for (const case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_amp << "@" << c.from_offset << " -> " << c.to_amp << "@"
                                        << c.to_offset);
        std::vector<short int> one_thread;
        for (int team : {1, 8}) {
            lib_wv_data_t<short int> src, dst;
            set_samples(src, codes);
            src.amp = c.from_amp;
            src.offset = c.from_offset;
            {
                test_team_scope_t threads(team);
                // The copy into dst runs before the in-place rescale, because the in-place call
                // overwrites src's codes and scale.
                ASSERT_EQ(lib_math_rescale_data(src, dst, c.to_amp, c.to_offset), 1);
                ASSERT_EQ(lib_math_rescale_data(src, src, c.to_amp, c.to_offset), 1);
            }
            EXPECT_EQ(dst.amp, c.to_amp);
            EXPECT_EQ(dst.offset, c.to_offset);
            EXPECT_EQ(src.amp, c.to_amp);
            const std::vector<short int> got = samples_of(dst);
            ASSERT_EQ(got.size(), codes.size());
            ASSERT_TRUE(samples_of(src) == got) << "in place";
            if (team == 1) {
                for (std::size_t i = 0; i < 65536; ++i) {
                    // Long-double reference: for 2 V at 0 going to 4 V at 1, code 32767 is 1 V and
                    // lands on (1 - 1) * 65534 / 4 = 0.
                    const long double volts =
                        (long double)c.from_offset + codes[i] * (long double)c.from_amp / 65534.0L;
                    const long double exact = (volts - c.to_offset) * 65534.0L / c.to_amp;
                    if (exact >= 32767.0L)
                        ASSERT_EQ(got[i], 32767) << codes[i];
                    else if (exact <= -32768.0L)
                        ASSERT_EQ(got[i], -32768) << codes[i];
                    else
                        ASSERT_LE(std::fabs((long double)got[i] - exact), 0.5L + 1e-9L) << codes[i];
                }
                one_thread = got;
            } else {
                EXPECT_TRUE(got == one_thread) << "a team gives the one thread's file";
            }
        }
    }
}

// A rescale cut short by a full disk leaves the target as it was, scale and samples.
TEST(Rescale, FullDiskLeavesTheTarget)
{
    lib_wv_data_t<short int> src;
    const std::vector<short int> codes = iota_samples(1300001);
    set_samples(src, codes);
    test_team_scope_t threads(8);
    {
        // A 1 MiB cap is below the 1,300,001 two-byte samples of about 2.6 MB, so the in-place
        // rescale fails partway and returns -1.
        test_fsize_limit_t full(1u << 20);
        ASSERT_TRUE(full.ok());
        EXPECT_EQ(lib_math_rescale_data(src, src, 4.0f, 1.0f), -1);
    }
    // src still has amp 2 and offset 0 as set_samples left them, along with its original codes.
    EXPECT_EQ(src.amp, 2.0f);
    EXPECT_EQ(src.offset, 0.0f);
    EXPECT_TRUE(samples_of(src) == codes);
}
