#include "lib_wv_extract.h"

#include "lib_file_io.h"
#include "test_alloc_count.h"
#include "test_team_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void fill(lib_wv_data_t<short int> &data, const std::vector<short int> &samples)
{
    data.samples.truncate(0);
    if (!samples.empty())
        data.samples.write(0, samples.data(), static_cast<uint32>(samples.size()));
}

// The display point a sample lies nearest to, written out plainly: sample j sits at
// j (M - 1) / (N - 1) on the axis. N - 1 odd keeps j from lying halfway between two.
uint32 nearest_point(uint64 j, uint64 N, uint32 M)
{
    return static_cast<uint32>(std::llround(double(j) * double(M - 1) / double(N - 1)));
}

// Each point's pair, from samples in memory: a window is the samples nearest the point,
// and it shows its smallest and largest in the order they first occur.
template <typename T>
std::vector<T> plain_pairs(const std::vector<T> &s, uint32 M)
{
    const uint64 N = s.size();
    std::vector<T> lo(M), hi(M);
    std::vector<uint64> lo_at(M, N), hi_at(M, N);
    for (uint64 j = 0; j < N; ++j) {
        const uint32 k = nearest_point(j, N, M);
        if (lo_at[k] == N || s[j] < lo[k]) {
            lo[k] = s[j];
            lo_at[k] = j;
        }
        if (hi_at[k] == N || s[j] > hi[k]) {
            hi[k] = s[j];
            hi_at[k] = j;
        }
    }
    std::vector<T> out;
    for (uint32 k = 0; k < M; ++k) {
        out.push_back(lo_at[k] <= hi_at[k] ? lo[k] : hi[k]);
        out.push_back(lo_at[k] <= hi_at[k] ? hi[k] : lo[k]);
    }
    return out;
}

// The display of a whole sample file, and of the same values in memory as floats.
std::vector<short int> file_pairs(lib_wv_data_t<short int> &data, uint32 M)
{
    std::vector<short int> out;
    EXPECT_EQ(lib_math_extract_data_algorithm(&data, out, M), 1);
    return out;
}

std::vector<float> float_pairs(const std::vector<short int> &s, uint32 M)
{
    std::vector<float> in(s.begin(), s.end()), out;
    EXPECT_TRUE(lib_math_extract_vector_data(in, out, M));
    return out;
}

struct pair_case_t
{
    const char *what;
    std::vector<short int> window;
    short int first, second;
};

// Two equal extremes far apart in one window: the first of each counts.
std::vector<short int> far_apart_ties()
{
    std::vector<short int> v(2000, 0);
    v[1500] = 100;
    v[101] = -50;
    v[1700] = -50;
    v[1800] = 100;
    return v;
}

const pair_case_t k_pair_cases[] = {
    {"constant shows its value twice", {5, 5, 5, 5, 5}, 5, 5},
    {"spike up", {0, 0, 100, 0, 0}, 0, 100},
    {"spike down", {0, 0, -100, 0, 0}, 0, -100},
    {"spike at the second sample", {1, 500, 2, 3, 4}, 1, 500},
    {"step up", {0, 0, 0, 100, 100}, 0, 100},
    {"step down: the largest first", {100, 100, 0, 0}, 100, 0},
    {"full scale both ways", {0, 300, -32767, 32767, 32767, 400}, -32767, 32767},
    {"largest last", {0, 1, 2, 50}, 0, 50},
    {"equal extremes far apart keep their first places", far_apart_ties(), -50, 100},
    {"two samples", {9, 7}, 9, 7},
    {"one sample", {7}, 7, 7},
};

} // namespace

TEST(LibWvExtract, AWindowShowsItsSmallestAndLargestInTheOrderTheyOccur)
{
    lib_wv_data_t<short int> data;
    for (const pair_case_t &c : k_pair_cases) {
        SCOPED_TRACE(c.what);
        fill(data, c.window);
        const std::vector<short int> want{c.first, c.second};
        const uint32 n = static_cast<uint32>(c.window.size());
        int16 out[2] = {12345, 12345};
        lib_math_extract_data(&data, n, out, 1, 0);
        EXPECT_EQ(std::vector<short int>(out, out + 2), want);
        if (n > 1) {
            EXPECT_EQ(file_pairs(data, 1), want);
            EXPECT_EQ(float_pairs(c.window, 1), std::vector<float>(want.begin(), want.end()));
        }
    }
}

// The layout: every sample lies in the window of the point it is nearest to on the axis,
// so the windows cover the stretch once; the point a sample maps to is that window's.
TEST(LibWvExtract, WindowsHoldTheSamplesNearestTheirPoint)
{
    const struct
    {
        uint64 N;
        uint32 M;
    } cases[] = {{3000000, 3000}, {30002, 3000}, {4000000, 3000}, {20971520, 3000}, {100000000, 3000},
                 {4294967296ull, 3000}, {1000, 7}, {12, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.N) + " samples, " + std::to_string(c.M) + " points");
        EXPECT_EQ(lib_display_window_first(0, c.N, c.M), 0u);
        EXPECT_EQ(lib_display_window_first(c.M, c.N, c.M), c.N);
        const double s = double(c.N - 1) / double(c.M - 1);
        for (uint32 k = 1; k < c.M; ++k) {
            const uint64 b = lib_display_window_first(k, c.N, c.M);
            ASSERT_GT(b, lib_display_window_first(k - 1, c.N, c.M));
            // b is nearer point k than k - 1 (or halfway); b - 1 is nearer point k - 1
            ASSERT_LE(std::fabs(double(b) - k * s), std::fabs(double(b) - (k - 1) * s)) << k;
            ASSERT_LT(std::fabs(double(b - 1) - (k - 1) * s), std::fabs(double(b - 1) - k * s)) << k;
            ASSERT_EQ(lib_display_point_of(b, c.N, c.M), k);
            ASSERT_EQ(lib_display_point_of(b - 1, c.N, c.M), k - 1);
        }
        EXPECT_EQ(lib_display_point_of(c.N - 1, c.N, c.M), c.M - 1);
        EXPECT_EQ(lib_display_point_of(c.N + 5, c.N, c.M), c.M - 1);
    }
    // N = 3,000,000, M = 3000: points 1000.33 samples apart; window 0 is 0 .. 500, the
    // last 2999499 .. 2999999, half as wide as the others
    EXPECT_EQ(lib_display_window_first(1, 3000000, 3000), 501u);
    EXPECT_EQ(lib_display_window_first(2, 3000000, 3000), 1501u);
    EXPECT_EQ(lib_display_window_first(2999, 3000000, 3000), 2999499u);
}

namespace {

// n samples of a sine of the given period at full scale.
std::vector<short int> sine(uint32 n, uint32 period)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(std::lround(32767.0 * std::sin(2.0 * M_PI * (i % period) / period)));
    return v;
}

} // namespace

// A sine whose period is shorter than a window is drawn at its full height, from the
// file and in memory.
TEST(LibWvExtract, DenseSinesAreDrawnAtTheirHeight)
{
    for (uint32 n : {400000u, 4000000u}) {
        SCOPED_TRACE(std::to_string(n) + " samples");
        const std::vector<short int> s = sine(n, 1000);
        lib_wv_data_t<short int> data;
        fill(data, s);
        const std::vector<short int> shown = file_pairs(data, 3000);
        ASSERT_EQ(shown.size(), 6000u);
        const auto mm = std::minmax_element(shown.begin(), shown.end());
        EXPECT_LE(*mm.first, -32767 * 0.99);
        EXPECT_GE(*mm.second, 32767 * 0.99);
        const std::vector<float> shown_f = float_pairs(s, 3000);
        ASSERT_EQ(shown_f.size(), 6000u);
        const auto mf = std::minmax_element(shown_f.begin(), shown_f.end());
        EXPECT_LE(*mf.first, -32767 * 0.99);
        EXPECT_GE(*mf.second, 32767 * 0.99);
    }
}

// Each edge of a square wave is one point's stroke, at the point whose window holds
// the edge, in the edge's direction; every other point is flat at the level its samples
// have.
TEST(LibWvExtract, SquareWaveEdgesStayWhereTheyAre)
{
    const uint32 N = 1000000, M = 3000, half = 12345;
    std::vector<short int> s(N);
    for (uint32 i = 0; i < N; ++i)
        s[i] = (i / half) % 2 ? -20000 : 20000;
    lib_wv_data_t<short int> data;
    fill(data, s);
    const std::vector<short int> file = file_pairs(data, M);
    const std::vector<float> mem = float_pairs(s, M);
    ASSERT_EQ(file.size(), 2u * M);
    ASSERT_EQ(mem.size(), 2u * M);
    std::vector<int> edge_at(M, 0); // +1 rising, -1 falling
    for (uint32 e = half; e < N; e += half)
        edge_at[lib_display_point_of(e, N, M)] = s[e] > s[e - 1] ? 1 : -1;
    for (uint32 k = 0; k < M; ++k) {
        const short int level = s[lib_display_window_first(k, N, M)];
        std::vector<short int> want{level, level};
        if (edge_at[k])
            want = {short(-20000 * edge_at[k]), short(20000 * edge_at[k])};
        ASSERT_EQ(std::vector<short int>(file.begin() + 2 * k, file.begin() + 2 * k + 2), want) << "point " << k;
        ASSERT_EQ(mem[2 * k], float(want[0])) << "point " << k;
        ASSERT_EQ(mem[2 * k + 1], float(want[1])) << "point " << k;
    }
}

// One sample off a flat line is drawn at its height wherever it lies: at the first and
// second sample, at a window edge, in the middle, at the last sample.
TEST(LibWvExtract, SingleSampleSpikeIsDrawnAtItsHeight)
{
    const uint32 N = 1000000, M = 3000;
    const uint64 edge = lib_display_window_first(1500, N, M);
    const struct
    {
        uint64 at;
        short int height;
    } spikes[] = {{0, 20000}, {1, -20000}, {edge - 1, 31000}, {edge, -31000}, {654321, 7}, {N - 1, 20000}};
    lib_wv_data_t<short int> data;
    for (const auto &sp : spikes) {
        SCOPED_TRACE("spike at " + std::to_string(sp.at));
        std::vector<short int> s(N, 0);
        s[sp.at] = sp.height;
        fill(data, s);
        std::vector<short int> want(2 * M, 0);
        const uint32 k = lib_display_point_of(sp.at, N, M);
        // the window's first sample is the spike's (k's window starts there) or a 0 before it
        const bool spike_first = lib_display_window_first(k, N, M) == sp.at;
        want[2 * k + (spike_first ? 0 : 1)] = sp.height;
        EXPECT_EQ(file_pairs(data, M), want);
        const std::vector<float> mem = float_pairs(s, M);
        EXPECT_EQ(mem, std::vector<float>(want.begin(), want.end()));
    }
}

TEST(LibWvExtract, WindowsCoverTheRequestedStretchAndNoMore)
{
    // Samples outside 1000 .. 50999 are large; none of them may be picked, and both ends
    // of the stretch are shown.
    const uint32 start = 1000, N = 50000, M = 3000;
    std::vector<short int> s(60000);
    for (uint32 k = 0; k < s.size(); ++k)
        s[k] = (k < start || k >= start + N) ? 30000 : static_cast<short int>(k % 97);
    lib_wv_data_t<short int> data;
    fill(data, s);
    std::vector<int16> out(2 * M, -1);
    lib_math_extract_data(&data, N, out.data(), M, start);
    for (uint32 i = 0; i < 2 * M; ++i)
        ASSERT_TRUE(out[i] >= 0 && out[i] < 97) << "value " << i;
    // window 0 is 1000 .. 1008 (30 .. 38), the last 50991 .. 50999 (66 .. 74)
    EXPECT_EQ(out[0], 30);
    EXPECT_EQ(out[1], 38);
    EXPECT_EQ(out[2 * M - 2], 66);
    EXPECT_EQ(out[2 * M - 1], 74);
}

TEST(LibWvExtract, UnreadSamplesShowAsZeros)
{
    lib_wv_data_t<short int> data;
    fill(data, std::vector<short int>(40000, 9));
    // the caller's count reaches past the end of the file: the missing part shows 0
    std::vector<int16> out(6000, -1);
    lib_math_extract_data(&data, 80000, out.data(), 3000, 0);
    EXPECT_EQ(out.front(), 9);
    EXPECT_EQ(out.back(), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), int16(-1)), 0);

    // no sample file at all
    std::remove(data.samples.get_path().c_str());
    std::fill(out.begin(), out.end(), int16(-1));
    lib_math_extract_data(&data, 80000, out.data(), 3000, 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), int16(0)), 6000);
    std::vector<short int> vec{1, 2, 3};
    EXPECT_EQ(lib_math_extract_data_algorithm(&data, vec, 3000), 1);
    EXPECT_TRUE(vec.empty());
}

TEST(LibWvExtract, ShortWaveformsAreNotReduced)
{
    std::vector<short int> s(2500);
    for (uint32 k = 0; k < s.size(); ++k)
        s[k] = static_cast<short int>(k * 13 - 16000);
    lib_wv_data_t<short int> data;
    fill(data, s);

    std::vector<short int> out;
    EXPECT_TRUE(lib_math_extract_data_to_vector(&data, out, 3000));
    EXPECT_EQ(out, s);
    out.clear();
    EXPECT_EQ(lib_math_extract_data_algorithm(&data, out, 2500), 1);
    EXPECT_EQ(out, s);
    EXPECT_EQ(lib_math_extract_data_algorithm(&data, out, 0), 1);
    EXPECT_TRUE(out.empty());

    std::vector<float> in(s.begin(), s.end()), fout;
    EXPECT_TRUE(lib_math_extract_vector_data(in, fout, 3000));
    EXPECT_EQ(fout, in);
    fout.assign(2, 1.0f);
    EXPECT_EQ(lib_math_decimate_vector(in, fout, 0), 1);
    EXPECT_EQ(fout.size(), 2u);
}

TEST(LibWvExtract, RangeEndsShowInPlaceOfTheirWindowsExtremes)
{
    std::vector<short int> s(40000, 0);
    s[5] = 100;   // the extreme of window 0 (0 .. 6)
    s[20000] = 7; // a range end
    s[20001] = -300;
    lib_wv_data_t<short int> data;
    fill(data, s);
    std::vector<short int> out;
    ASSERT_TRUE(lib_math_extract_range_data(&data, out, 3.0, 20000.0, 3000));
    ASSERT_EQ(out.size(), 6000u);
    // window 0 holds range_start: sample 3 twice instead of 0 and the spike
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    const uint32 k = lib_display_point_of(20000, 40000, 3000);
    EXPECT_EQ(out[2 * k], 7);
    EXPECT_EQ(out[2 * k + 1], 7);
    // both ends in one window, in their order; past the end reads the last sample
    out.clear();
    s[39999] = -9;
    fill(data, s);
    ASSERT_TRUE(lib_math_extract_range_data(&data, out, 39998.0, 1e12, 3000));
    ASSERT_EQ(out.size(), 6000u);
    EXPECT_EQ(out[5998], 0);
    EXPECT_EQ(out[5999], -9);
}

TEST(LibWvExtract, VectorFormPrintsItsTimingLines)
{
    lib_wv_data_t<short int> data;
    fill(data, std::vector<short int>(40000, 1));
    std::vector<short int> out;
    testing::internal::CaptureStdout();
    lib_math_extract_data_algorithm(&data, out, 3000);
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("part 1 time"), std::string::npos);
    EXPECT_NE(text.find("part 2 time"), std::string::npos);
    EXPECT_NE(text.find("*************************lib_math_extract_data_algorithm cost time "),
              std::string::npos);

    std::vector<int16> buf(6000);
    testing::internal::CaptureStdout();
    lib_math_extract_data(&data, 40000, buf.data(), 3000, 0);
    text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.find("part 1 time"), std::string::npos);
    EXPECT_NE(text.find("part 2 time"), std::string::npos);
}

// Windows of hundreds to tens of thousands of samples, with equal extremes in
// different stretches of the vector scan and at every window edge: every display point
// is the pair the plain rule gives, with one thread and with eight, from the whole file
// and from a stretch of it.
TEST(LibWvExtract, ThreadedExtractionShowsThePlainPairsAtEveryWindowEdge)
{
    std::vector<short int> s(5000012); // N - 1 odd: no sample halfway between two points
    unsigned seed = 7;
    for (std::size_t i = 0; i < s.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // few distinct values, so equal extremes are common; now and then a spike
        s[i] = static_cast<short int>((seed >> 16) % 5 * 100 + (i % 99991 == 0 ? 20000 : 0));
    }
    lib_wv_data_t<short int> data;
    fill(data, s);
    for (uint32 M : {3000u, 257u, 130u}) {
        // the samples on both sides of each window edge are the window's extremes
        std::vector<short int> e = s;
        const uint64 N = e.size();
        for (uint32 k = 1; k < M; ++k) {
            const uint64 b = lib_display_window_first(k, N, M);
            e[b - 1] = static_cast<short int>(k % 2 ? 1000 + k : -1000 - k);
            e[b] = static_cast<short int>(k % 2 ? -1000 - k : 1000 + k);
        }
        fill(data, e);
        const std::vector<short int> want = plain_pairs(e, M);
        const uint32 start = 1000; // N - start - 1 is odd as well
        const std::vector<short int> tail(e.begin() + start, e.end());
        const std::vector<short int> want_tail = plain_pairs(tail, M);
        for (int team : {1, 8}) {
            SCOPED_TRACE("M = " + std::to_string(M) + ", team of " + std::to_string(team));
            std::vector<short int> got;
            std::vector<int16> part(2 * M);
            {
                test_team_scope_t threads(team);
                ASSERT_EQ(lib_math_extract_data_algorithm(&data, got, M), 1);
                lib_math_extract_data(&data, static_cast<uint32>(N - start), part.data(), M, start);
            }
            EXPECT_EQ(got, want);
            EXPECT_EQ(std::vector<short int>(part.begin(), part.end()), want_tail);
        }
    }
}

// The plots are extracted anew after every edit: an extraction run again reuses the
// read-ahead blocks its threads keep and allocates only what its points take (their window
// table and the points themselves), never a block per stretch or per call (32 pages each,
// over a hundred stretches here). What the work asks for is counted where it asks, so that
// neither the rest of the process, the sanitizers nor the machine's load moves the figure.
// A thread of the pool that got no processor in an earlier extraction makes its block when
// it first scans a stretch, once: the pool has at most 32 threads, so of 33 extractions run
// again at least one finds every worker's block made.
TEST(LibWvExtract, ExtractingAgainTouchesNoFreshPages)
{
    std::vector<short int> s(4000001);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short int>(i % 30011);
    lib_wv_data_t<short int> data;
    fill(data, s);
    constexpr uint32 M = 3000;
    const std::size_t own = (M + 1) * sizeof(uint64) + M * LIB_VALUES_PER_DISPLAY_POINT * sizeof(short int);
    const std::size_t bound = own + (16u << 10);
    test_team_scope_t threads(4);
    std::vector<short int> first, again;
    ASSERT_EQ(lib_math_extract_data_algorithm(&data, first, M), 1);
    std::size_t least = SIZE_MAX;
    for (int i = 0; i < 33 && least > bound; ++i) {
        test_alloc_count_t count;
        ASSERT_EQ(lib_math_extract_data_algorithm(&data, again, M), 1);
        least = std::min(least, count.bytes());
        ASSERT_EQ(again, first);
    }
    EXPECT_LE(least, bound) << "bytes allocated by an extraction run again, at the least";
}

// Slow: a 42 MB sample file. A window wider than the scan buffer is scanned in pieces;
// an extreme of the second piece counts only when beyond the first piece's.
TEST(LibWvExtractSlow, ExtremesAcrossTheScanBufferSeam)
{
    const uint32 C = LIB_SCAN_CHUNK_SAMPLES;
    const uint32 N = 2 * C + 20; // M = 1: one window of both pieces and a bit
    std::vector<short int> s(N, 0);
    s[C + 5] = 30000;   // the largest, in the second piece
    s[100] = -20000;    // the smallest, first in the first piece
    s[C + 50] = -20000; // as small, later
    s[C - 1] = 29999;
    lib_wv_data_t<short int> data;
    fill(data, s);
    int16 out[2] = {1, 1};
    lib_math_extract_data(&data, N, out, 1, 0);
    EXPECT_EQ(out[0], -20000);
    EXPECT_EQ(out[1], 30000);
    s[100] = 0; // now the smallest lies after the largest
    fill(data, s);
    lib_math_extract_data(&data, N, out, 1, 0);
    EXPECT_EQ(out[0], 30000);
    EXPECT_EQ(out[1], -20000);
}

namespace {

// Samples with spikes and steps at places no rule of thumb would guess.
std::vector<short int> noisy(uint32 n, unsigned seed)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 16;
        v[i] = static_cast<short int>(r % 53 == 0 ? int(r % 65536) - 32768 : int(i % 4000) - int(r % 200));
    }
    return v;
}

std::vector<short int> samples_of(const lib_wv_data_t<short int> &rec)
{
    std::vector<short int> out;
    rec.read_all(out);
    return out;
}

// The copy of `pieces` made while extracting M display points into `points`, on a team
// of `team`: the written file holds `want`, and the points are those it gives.
void copy_and_check(const std::vector<lib_wv_piece_t> &pieces, uint32 M, int team, const std::vector<short int> &want,
                    std::vector<short int> &points)
{
    lib_wv_data_t<short int> out;
    lib_fd_t fd = lib_open_trunc(out.samples.get_path());
    ASSERT_TRUE(fd.ok());
    {
        test_team_scope_t threads(team);
        ASSERT_EQ(lib_math_copy_and_extract(pieces, fd.get(), points, M), 1);
    }
    fd.reset();
    ASSERT_TRUE(samples_of(out) == want);
    test_team_scope_t one(1);
    EXPECT_TRUE(points == file_pairs(out, M));
}

} // namespace

// The copy made while extracting: the file gets the pieces' samples in order, and the
// display points are those the written file gives, whatever the cut points (page
// boundaries or not), the number of windows and the pieces' files.
TEST(LibWvExtract, CopyAndExtractWritesThePiecesAndShowsWhatTheFileWouldShow)
{
    lib_wv_data_t<short int> a, b;
    const std::vector<short int> sa = noisy(2000003, 1), sb = noisy(70001, 2);
    fill(a, sa);
    fill(b, sb);
    const std::string A = a.samples.get_path(), B = b.samples.get_path();
    const uint64 na = sa.size(), nb = sb.size();
    struct case_t
    {
        const char *name;
        std::vector<lib_wv_piece_t> pieces;
    } cases[] = {
        {"cut in the middle", {{A, 0, 100}, {A, 1000100, na - 1000100}}},
        {"cut on a page", {{A, 0, 2048}, {A, 4096, na - 4096}}},
        {"paste at an odd place", {{A, 0, 777}, {B, 0, nb}, {A, 777, na - 777}}},
        {"paste at the end", {{A, 0, na}, {B, 0, nb}}},
        {"paste at the start, an empty piece", {{A, 0, 0}, {B, 0, nb}, {A, 0, na}}},
        {"the copy alone", {{B, 0, nb}}},
    };
    for (const case_t &c : cases) {
        std::vector<short int> want;
        for (const lib_wv_piece_t &p : c.pieces) {
            const std::vector<short int> &src = p.path == A ? sa : sb;
            want.insert(want.end(), src.begin() + long(p.first), src.begin() + long(p.first + p.count));
        }
        for (uint32 M : {3000u, 7u})
            for (int team : {1, 8}) {
                SCOPED_TRACE(std::string(c.name) + ", M = " + std::to_string(M) + ", team of " + std::to_string(team));
                std::vector<short int> points;
                ASSERT_NO_FATAL_FAILURE(copy_and_check(c.pieces, M, team, want, points));
            }
    }
}

TEST(LibWvExtract, CopyAndExtractRefusesShortPiecesAndNothingToReduce)
{
    lib_wv_data_t<short int> a, out;
    fill(a, noisy(100000, 3));
    const std::string A = a.samples.get_path();
    std::vector<short int> points{1, 2};

    // a piece reaching past its file's end: the copy fails, the points stay
    lib_fd_t fd = lib_open_trunc(out.samples.get_path());
    EXPECT_EQ(lib_math_copy_and_extract({{A, 0, 60000}, {A, 60000, 50000}}, fd.get(), points, 3000), 0);
    EXPECT_EQ(points, (std::vector<short int>{1, 2}));

    // no more samples than display points: nothing is written
    fd = lib_open_trunc(out.samples.get_path());
    EXPECT_EQ(lib_math_copy_and_extract({{A, 0, 3000}}, fd.get(), points, 3000), -1);
    fd.reset();
    EXPECT_TRUE(samples_of(out).empty());
    EXPECT_EQ(points, (std::vector<short int>{1, 2}));
}

// An edit asks for display points on the way only for a long document. With none asked,
// or no more samples than points, the rewrite is the plain copy: done without a word on
// standard error and without a scratch file left; with points asked of more samples they
// are made as the written file gives them.
TEST(LibWvExtract, RewriteWithoutPointsToMakeIsAPlainCopyWithoutAWord)
{
    const struct
    {
        const char *name;
        uint32 n, M;
        bool made;
    } cases[] = {
        {"a short document, no points asked", 100, 0, false},
        {"no more samples than points", 3000, 3000, false},
        {"control: points of a long document", 100000, 3000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lib_wv_data_t<short int> doc;
        const std::vector<short int> s = noisy(c.n, 8);
        fill(doc, s);
        const uint32 cut = c.n / 10;
        lib_wv_shown_t shown;
        shown.M = c.M;
        testing::internal::CaptureStderr();
        const bool written = lib_wv_rewrite_shown(doc, doc.erase_pieces(0, cut), shown);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(written);
        EXPECT_TRUE(samples_of(doc) == std::vector<short int>(s.begin() + cut, s.end()));
        EXPECT_EQ(shown.made, c.made);
        if (c.made) {
            EXPECT_TRUE(shown.points == file_pairs(doc, c.M));
        }
        EXPECT_FALSE(lib_file_exists(lib_wv_scratch_path(doc.samples.get_path())));
    }
}

namespace {

// The samples the pieces make up, each code through its piece's map one at a time.
std::vector<short int> plain_mapped(const std::vector<lib_wv_piece_t> &pieces, const std::string &a,
                                    const std::vector<short int> &sa, const std::vector<short int> &sb)
{
    std::vector<short int> want;
    for (const lib_wv_piece_t &p : pieces) {
        const std::vector<short int> &src = p.path == a ? sa : sb;
        for (uint64 j = p.first; j < p.first + p.count; ++j)
            want.push_back(p.map(src[j]));
    }
    return want;
}

} // namespace

// Pieces whose codes go through a map (samples given the same volts at another scale):
// the file gets each mapped code, and the display points are those the written file
// gives, with one thread and with a team (the copy's blocks and the windows shared out),
// whatever the pieces' ends: on a display window's edge, a read-ahead block's, a mapped
// block's, or nowhere in particular.
TEST(LibWvExtract, MappedPiecesAreWrittenAndShownAsTheirMappedCodes)
{
    lib_wv_data_t<short int> a, b;
    const std::vector<short int> sa = noisy(2600003, 4), sb = noisy(70001, 5);
    fill(a, sa);
    fill(b, sb);
    const std::string A = a.samples.get_path(), B = b.samples.get_path();
    const uint64 na = sa.size(), nb = sb.size();
    const lib_code_map_t widen = lib_code_map_t::between(2.0, 0.0, 4.0, 1.0); // ties on every odd code
    const lib_code_map_t small = lib_code_map_t::between(0.002, 5.0, 0.0031, 5.0005);
    const lib_code_map_t saturating = lib_code_map_t::between(4.0, -1.0, 1.0, 0.0);
    const uint64 window_edge = lib_display_window_first(1000, na, 3000);
    const uint64 read_ahead_edge = 3 * 65536, block_edge = 4 * 262144;
    ASSERT_LT(read_ahead_edge, window_edge);
    ASSERT_LT(window_edge, block_edge);
    struct case_t
    {
        const char *name;
        std::vector<lib_wv_piece_t> pieces;
    } cases[] = {
        {"the whole document mapped, cut at a mapped block's edge",
         {{A, 0, 262144, widen}, {A, 262144, na - 262144, widen}}},
        {"a paste in the middle, both sides mapped",
         {{A, 0, 777, widen}, {B, 0, nb, small}, {A, 777, na - 777, widen}}},
        {"only the copy mapped", {{A, 0, 1000000}, {B, 0, nb, saturating}, {A, 1000000, na - 1000000}}},
        {"mapped and kept stretches meeting on the edges",
         {{A, 0, read_ahead_edge, widen},
          {A, read_ahead_edge, window_edge - read_ahead_edge},
          {A, window_edge, block_edge - window_edge, small},
          {A, block_edge, na - block_edge, saturating}}},
    };
    for (const case_t &c : cases) {
        const std::vector<short int> want = plain_mapped(c.pieces, A, sa, sb);
        for (uint32 M : {3000u, 7u})
            for (int team : {1, 8}) {
                SCOPED_TRACE(std::string(c.name) + ", M = " + std::to_string(M) + ", team of " + std::to_string(team));
                std::vector<short int> points;
                ASSERT_NO_FATAL_FAILURE(copy_and_check(c.pieces, M, team, want, points));
            }
    }
}

// A mapped piece reaching past its file's end fails the copy as a kept one does.
TEST(LibWvExtract, MappedPieceCutShortFailsTheCopy)
{
    lib_wv_data_t<short int> a, out;
    fill(a, noisy(600000, 6));
    const lib_code_map_t m = lib_code_map_t::between(2.0, 0.0, 3.0, 0.5);
    std::vector<short int> points{1, 2};
    lib_fd_t fd = lib_open_trunc(out.samples.get_path());
    test_team_scope_t threads(8);
    EXPECT_EQ(lib_math_copy_and_extract({{a.samples.get_path(), 0, 300000}, {a.samples.get_path(), 300000, 400000, m}},
                                        fd.get(), points, 3000),
              0);
    EXPECT_EQ(points, (std::vector<short int>{1, 2}));
}

// A whole document through one map (a new scale): every sample passes through the copy's
// blocks, and the display is taken from them as they are written. The points equal the
// written file's and a plain reading's, with one thread and with a team (the long row
// is long enough for several), whatever the length against the blocks, however wide the
// windows, with equal extremes on both sides of every block's edge (the first counts).
// Every length n has n - 1 odd, so that the plain reading places each sample.
TEST(LibWvExtract, AWholeDocumentThroughAMapIsShownAsItsWrittenFile)
{
    constexpr uint64 block = 262144;
    const lib_code_map_t widen = lib_code_map_t::between(2.0, 0.0, 4.0, 1.0);
    const lib_code_map_t saturating = lib_code_map_t::between(4.0, -1.0, 1.0, 0.0);
    struct case_t
    {
        const char *name;
        uint32 n;
        lib_code_map_t map;
    } cases[] = {
        {"ending on a block's edge", uint32(3 * block), widen},
        {"two past a block's edge", uint32(3 * block + 2), widen},
        {"two short of a block's edge", uint32(4 * block - 2), saturating},
        {"within one block", uint32(block / 2 + 2), widen},
        {"sixteen blocks and a few, for a team", uint32(16 * block + 4), widen},
    };
    for (const case_t &c : cases) {
        std::vector<short int> s = noisy(c.n, 7);
        // equal extremes on both sides of each edge, the other extreme between them
        for (uint64 b = block; b + 2 < c.n; b += block) {
            s[b - 2] = s[b + 1] = 32767;
            s[b - 1] = s[b] = -32768;
        }
        lib_wv_data_t<short int> a;
        fill(a, s);
        std::vector<short int> want(s.size());
        for (std::size_t j = 0; j < s.size(); ++j)
            want[j] = c.map(s[j]);
        for (uint32 M : {3000u, 7u, 2u, 1u, c.n / 11, c.n / 3}) {
            std::vector<short int> one_thread;
            for (int team : {1, 8}) {
                SCOPED_TRACE(std::string(c.name) + ", M = " + std::to_string(M) + ", team of " + std::to_string(team));
                std::vector<short int> points;
                ASSERT_NO_FATAL_FAILURE(copy_and_check({{a.samples.get_path(), 0, c.n, c.map}}, M, team, want, points));
                if (M > 1) {
                    EXPECT_TRUE(points == plain_pairs(want, M));
                }
                if (team == 1) {
                    one_thread = points;
                } else {
                    EXPECT_TRUE(points == one_thread);
                }
            }
        }
    }
}
