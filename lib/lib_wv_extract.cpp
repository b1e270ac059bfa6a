#include "lib_wv_extract.h"

#include "lib_diag.h"
#include "lib_parallel.h"
#include "lib_wv_sample_source.h"
#include "lib_wv_window_reader.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

struct lane_extremes_t
{
    int16 lo, hi;
};

// Smallest and largest of v[0 .. n - 1] (n >= 1), in the widest vector lanes the
// processor has.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) lane_extremes_t
extremes_in_lanes(const int16 *v, std::size_t n)
{
    // The count is 64-bit: a loop over a 32-bit index that could wrap is not vectorised.
    int16 lo = v[0], hi = v[0];
#pragma omp simd reduction(min : lo) reduction(max : hi)
    for (std::size_t j = 0; j < n; ++j) {
        lo = v[j] < lo ? v[j] : lo;
        hi = v[j] > hi ? v[j] : hi;
    }
    return {lo, hi};
}

// A window's smallest and largest value and where each first occurs.
template <typename T>
struct extremes_t
{
    T lo, hi;
    uint64 lo_at, hi_at;

    // The two values in the order they occur (the same value twice in a flat window).
    void put(T *out) const
    {
        out[0] = lo_at <= hi_at ? lo : hi;
        out[1] = lo_at <= hi_at ? hi : lo;
    }
};

// Extremes of v[0 .. len - 1] (len >= 1), offsets into v, in one pass: the extremes of
// each run in vector lanes, then a look for the first place of each only within the
// first run that holds it.
extremes_t<int16> extremes_of(const int16 *v, uint32 len)
{
    constexpr uint32 run = 512;
    lane_extremes_t best = extremes_in_lanes(v, std::min(len, run));
    uint32 lo_run = 0, hi_run = 0;
    for (uint32 r = run; r < len; r += run) {
        const lane_extremes_t m = extremes_in_lanes(v + r, std::min(len - r, run));
        if (m.lo < best.lo) {
            best.lo = m.lo;
            lo_run = r;
        }
        if (m.hi > best.hi) {
            best.hi = m.hi;
            hi_run = r;
        }
    }
    uint32 lo_at = lo_run, hi_at = hi_run;
    while (v[lo_at] != best.lo)
        ++lo_at;
    while (v[hi_at] != best.hi)
        ++hi_at;
    return {best.lo, best.hi, lo_at, hi_at};
}

// Extremes of samples first .. first + cnt - 1 (cnt >= 1), offsets into the window.
extremes_t<int16> window_extremes(lib_wv_window_reader_t &rd, uint64 first, uint32 cnt)
{
    if (cnt <= LIB_SCAN_CHUNK_SAMPLES)
        return extremes_of(rd.window(first, cnt), cnt);
    // wider than the scan buffer: in pieces, an extreme of a later piece counting
    // only when it is beyond the earlier ones
    extremes_t<int16> best{};
    for (uint32 done = 0; done < cnt;) {
        const uint32 len = std::min<uint32>(LIB_SCAN_CHUNK_SAMPLES, cnt - done);
        const extremes_t<int16> e = extremes_of(rd.load(first + done, len), len);
        if (done == 0 || e.lo < best.lo) {
            best.lo = e.lo;
            best.lo_at = done + e.lo_at;
        }
        if (done == 0 || e.hi > best.hi) {
            best.hi = e.hi;
            best.hi_at = done + e.hi_at;
        }
        done += len;
    }
    return best;
}

// Window k of a table of window starts (k + 1 < table size): first and count, at
// least one sample (a window left empty by more points than samples shows the sample
// its point stands on).
void window_of(const std::vector<uint64> &table, uint32 k, uint64 &first, uint64 &count)
{
    first = table[k];
    count = table[k + 1] > first ? table[k + 1] - first : 1;
}

// The window starts of M points over N samples (N >= 1), and the end: M + 1 entries.
std::vector<uint64> window_table(uint64 N, uint32 M)
{
    std::vector<uint64> table(uint64(M) + 1);
    for (uint32 k = 0; k <= M; ++k)
        table[k] = lib_display_window_first(k, N, M);
    return table;
}

// Extraction of samples start .. start + N - 1 into out[0 .. 2 M - 1] (M <= N does not
// matter). `extra` items of other work, extra_item(i), are handed out before the display
// points.
void extract_windows(const lib_wv_sample_source_t &source, uint32 N, int16 *out, uint32 M, uint32 start, bool timing,
                     lib_wv_clock_t::time_point t0, uint64 extra = 0,
                     const std::function<void(uint64)> &extra_item = {})
{
    const std::vector<uint64> table = window_table(N, M);
    if (timing)
        lib_wv_print_ms("part 1 time", t0);
    lib_wv_scan_stretches(source, M, std::max<uint64>(N, M), extra, extra_item,
                          [&](lib_wv_window_reader_t &rd, uint32 i0, uint32 i1) {
                              rd.set_read_ahead_end(uint64(start) + std::max(table[i1], table[i1 - 1] + 1));
                              for (uint32 i = i0; i < i1; ++i) {
                                  uint64 f, cnt;
                                  window_of(table, i, f, cnt);
                                  window_extremes(rd, start + f, static_cast<uint32>(cnt))
                                      .put(out + uint64(i) * LIB_VALUES_PER_DISPLAY_POINT);
                              }
                          });
}

// The copy of a source whose every sample goes through a map, with the display points
// taken from the codes of each block as it is written: the samples pass through this
// process once either way, so reading the new file again would only cost a second
// pass. A block holds parts of a few windows; the parts of a window that spans blocks
// are put together afterwards in sample order, so each extreme stays where it first
// occurs, as a scan of the written file finds it. False when a block failed.
bool copy_mapped_and_extract(const lib_wv_sample_source_t &source, uint32 N, int out_fd, int16 *out, uint32 M)
{
    const std::vector<uint64> table = window_table(N, M);
    const auto window_holding = [&](uint64 j) {
        return static_cast<uint32>(std::upper_bound(table.begin(), table.end(), j) - table.begin() - 1);
    };
    // Where each block's parts start among all of them.
    const uint64 items = source.copy_items();
    std::vector<uint64> part_at(items + 1, 0);
    for (uint64 i = 1; i < items; ++i) {
        const uint64 f = source.item_first(i), c = source.item_count(i);
        part_at[i + 1] = part_at[i] + (window_holding(f + c - 1) - window_holding(f) + 1);
    }
    std::vector<extremes_t<int16>> parts(part_at[items]);
    std::atomic<bool> ok{true};
    lib_share_items(items, lib_team_size(N, 1u << 20), [&](uint64 i) {
        if (!ok.load(std::memory_order_relaxed))
            return;
        const bool copied = source.copy_item(out_fd, i, [&](uint64 first, const int16 *v, uint64 count) {
            extremes_t<int16> *p = parts.data() + part_at[i];
            for (uint32 k = window_holding(first); k < M && table[k] < first + count; ++k) {
                const uint64 a = std::max(table[k], first), b = std::min(table[k + 1], first + count);
                extremes_t<int16> e = extremes_of(v + (a - first), static_cast<uint32>(b - a));
                e.lo_at += a;
                e.hi_at += a;
                *p++ = e;
            }
        });
        if (!copied)
            ok = false;
    });
    if (!ok)
        return false;
    std::vector<extremes_t<int16>> windows(M);
    std::vector<bool> begun(M, false);
    for (uint64 i = 1; i < items; ++i) {
        uint32 k = window_holding(source.item_first(i));
        for (uint64 j = part_at[i]; j < part_at[i + 1]; ++j, ++k) {
            const extremes_t<int16> &e = parts[j];
            extremes_t<int16> &w = windows[k];
            // the blocks come in sample order: a later equal extreme is not the first
            if (!begun[k] || e.lo < w.lo) {
                w.lo = e.lo;
                w.lo_at = e.lo_at;
            }
            if (!begun[k] || e.hi > w.hi) {
                w.hi = e.hi;
                w.hi_at = e.hi_at;
            }
            begun[k] = true;
        }
    }
    for (uint32 k = 0; k < M; ++k)
        windows[k].put(out + uint64(k) * LIB_VALUES_PER_DISPLAY_POINT);
    return true;
}

} // namespace

uint64 lib_display_window_first(uint64 k, uint64 N, uint32 M)
{
    if (k == 0)
        return 0;
    if (k >= M || M == 1)
        return N;
    if (N == 0)
        return 0;
    // ceil((2k - 1)(N - 1) / (2 (M - 1))), exact: the product can pass 64 bits
    const unsigned __int128 num = (unsigned __int128)(2 * k - 1) * (N - 1);
    const unsigned __int128 den = 2 * (unsigned __int128)(M - 1);
    return static_cast<uint64>((num + den - 1) / den);
}

uint32 lib_display_point_of(uint64 j, uint64 N, uint32 M)
{
    if (M <= 1 || N <= 1)
        return 0;
    if (j >= N)
        j = N - 1;
    // the last k whose window starts at or before j: 2 (M - 1) j >= (2k - 1)(N - 1)
    const unsigned __int128 k =
        ((unsigned __int128)(2) * (M - 1) * j + (N - 1)) / ((unsigned __int128)(2) * (N - 1));
    return static_cast<uint32>(std::min<unsigned __int128>(k, M - 1));
}

int16 *lib_math_extract_data_algorithm(lib_wv_data_t<short int> *data, uint32 N, int16 *out,
                                       uint32 M, uint32 start)
{
    const lib_wv_clock_t::time_point t0 = lib_wv_clock_t::now();
    if (!out || M == 0)
        return out;
    N = lib_wv_scan_count(data, N, start);
    if (N == 0) {
        std::fill(out, out + uint64(M) * LIB_VALUES_PER_DISPLAY_POINT, int16(0));
        return out;
    }
    try {
        extract_windows(lib_wv_sample_source_t(data->samples.get_path()), N, out, M, start, false, t0);
    } catch (const std::bad_alloc &) {
        // the window table of 8 bytes per point: nothing sensible is left to show
        lib_fatal_message("display extraction: out of memory");
    }
    lib_wv_print_extract_time(t0);
    return out;
}

int16 *lib_math_extract_data(lib_wv_data_t<short int> *data, uint32 N, int16 *out, uint32 M,
                             uint32 start)
{
    return lib_math_extract_data_algorithm(data, N, out, M, start);
}

int32 lib_math_extract_data_algorithm(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                      uint32 M)
{
    const lib_wv_clock_t::time_point t0 = lib_wv_clock_t::now();
    const uint32 N = data ? data->samples.size() : 0;
    std::vector<short int> result;
    try {
        if (M >= N) {
            result.resize(N);
            if (N)
                data->samples.read(0, result.data(), N); // unread samples stay 0
        } else if (M) {
            result.resize(uint64(M) * LIB_VALUES_PER_DISPLAY_POINT);
            extract_windows(lib_wv_sample_source_t(data->samples.get_path()), N, result.data(), M, 0, true, t0);
            lib_wv_print_extract_time(t0);
        }
    } catch (const std::bad_alloc &) {
        return -2;
    } catch (const std::length_error &) {
        return -2;
    }
    out.swap(result);
    return 1;
}

int32 lib_math_copy_and_extract(const std::vector<lib_wv_piece_t> &pieces, int out_fd, std::vector<short int> &out,
                                 uint32 M)
{
    const lib_wv_clock_t::time_point t0 = lib_wv_clock_t::now();
    uint64 total = 0;
    for (const lib_wv_piece_t &p : pieces)
        total += p.count;
    if (M == 0 || total <= M || total > 0xFFFFFFFFull)
        return -1;
    const uint32 N = static_cast<uint32>(total);
    std::vector<short int> result;
    std::atomic<bool> copied{true};
    try {
        result.resize(uint64(M) * LIB_VALUES_PER_DISPLAY_POINT);
        // The pieces are copied while the team reads them for the display: by the
        // kernel where they are kept as they are (never through this process's memory),
        // in blocks shared out on the team where they are mapped. When every sample is
        // mapped, each block passes through this process anyway and is looked at there.
        const lib_wv_sample_source_t source(pieces);
        if (source.all_mapped())
            copied = copy_mapped_and_extract(source, N, out_fd, result.data(), M);
        else
            extract_windows(source, N, result.data(), M, 0, true, t0, source.copy_items(), [&](uint64 item) {
                if (copied.load(std::memory_order_relaxed) && !source.copy_item(out_fd, item))
                    copied = false;
            });
        lib_wv_print_extract_time(t0);
    } catch (const std::bad_alloc &) {
        return -2;
    } catch (const std::length_error &) {
        return -2;
    }
    if (!copied)
        return 0;
    out.swap(result);
    return 1;
}

bool lib_wv_rewrite_shown(lib_wv_data_t<short int> &doc, const std::vector<lib_wv_piece_t> &pieces,
                          lib_wv_shown_t &shown, lib_wv_aside_t *aside)
{
    shown.made = false;
    int32 rc = 0;
    // One new file either way: with no points asked, nothing to reduce or no memory for
    // the points, the samples are copied plainly into it. A failed first try would be
    // reported as a failed rewrite although the copy then succeeds.
    const bool written = doc.rewrite_with([&](int fd) {
        rc = lib_math_copy_and_extract(pieces, fd, shown.points, shown.M);
        if (rc == -1 || rc == -2)
            return lib_wv_sample_source_t(pieces).copy_to(fd);
        return rc == 1;
    }, aside);
    shown.made = written && rc == 1;
    return written;
}

bool lib_math_extract_data_to_vector(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                     uint32 M)
{
    if (!data)
        return false;
    if (M < data->samples.size())
        return lib_math_extract_data_algorithm(data, out, M) == 1;
    data->read_all(out);
    return true;
}

int32 lib_math_decimate_vector(const std::vector<float> &in, std::vector<float> &out, uint32 M)
{
    if (M == 0)
        return 1;
    const uint64 N = in.size();
    try {
        out.reserve(out.size() + (M >= N ? N : uint64(M) * LIB_VALUES_PER_DISPLAY_POINT));
    } catch (const std::bad_alloc &) {
        return -2;
    } catch (const std::length_error &) {
        return -2;
    }
    if (M >= N) {
        // too few values to reduce: every one is shown
        out.insert(out.end(), in.begin(), in.end());
        return 1;
    }
    for (uint32 k = 0; k < M; ++k) {
        const uint64 a = lib_display_window_first(k, N, M), b = lib_display_window_first(k + 1, N, M);
        extremes_t<float> e{in[a], in[a], a, a};
        for (uint64 j = a + 1; j < b; ++j) {
            if (in[j] < e.lo) {
                e.lo = in[j];
                e.lo_at = j;
            }
            if (in[j] > e.hi) {
                e.hi = in[j];
                e.hi_at = j;
            }
        }
        float pair[LIB_VALUES_PER_DISPLAY_POINT];
        e.put(pair);
        out.insert(out.end(), pair, pair + LIB_VALUES_PER_DISPLAY_POINT);
    }
    return 1;
}

bool lib_math_extract_vector_data(const std::vector<float> &in, std::vector<float> &out, uint32 M)
{
    if (M < in.size())
        return lib_math_decimate_vector(in, out, M) == 1;
    out = in;
    return true;
}

int32 lib_math_extract_range_algorithm(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                       double range_start, double range_end, uint32 M)
{
    const uint32 N = data ? data->samples.size() : 0;
    std::vector<short int> result;
    try {
        if (N > 0 && M > 0) {
            auto to_index = [N](double pos) -> uint64 {
                if (!(pos > 0))
                    return 0;
                return pos >= double(N - 1) ? N - 1 : static_cast<uint64>(pos);
            };
            const uint64 rs = to_index(range_start);
            const uint64 re = to_index(range_end);
            const uint32 m = std::min<uint32>(M, N);
            result.resize(uint64(m) * LIB_VALUES_PER_DISPLAY_POINT);
            const std::vector<uint64> table = window_table(N, m);
            lib_wv_window_reader_t rd(data->samples.get_path());
            for (uint32 i = 0; i < m; ++i) {
                uint64 a, cnt;
                window_of(table, i, a, cnt);
                short int *pair = result.data() + uint64(i) * LIB_VALUES_PER_DISPLAY_POINT;
                const bool has_s = rs >= a && rs - a < cnt;
                const bool has_e = re >= a && re - a < cnt;
                // a range end shows as itself, in the order of the two ends
                if (has_s || has_e) {
                    pair[0] = rd.value(has_s ? rs : re);
                    pair[1] = rd.value(has_e ? re : rs);
                    continue;
                }
                window_extremes(rd, a, static_cast<uint32>(cnt)).put(pair);
            }
        }
    } catch (const std::bad_alloc &) {
        return -2;
    }
    out.swap(result);
    return 1;
}

bool lib_math_extract_range_data(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                 double range_start, double range_end, uint32 M)
{
    if (!data)
        return false;
    if (M < data->samples.size())
        return lib_math_extract_range_algorithm(data, out, range_start, range_end, M) == 1;
    data->read_all(out);
    return true;
}
