// The display extraction as it was before a display point showed its window's two
// extremes: one sample a window, the one at its largest jump, over centred windows.
// Kept beside the current one so the benchmark times both in one run on the same file.
// The window reader and the thread split are the current extraction's own, so the two
// differ only in how a window is reduced.
#include "bench_extraction_before.h"

#include "lib_wv_extract.h"
#include "lib_wv_sample_source.h"
#include "lib_wv_window_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Largest |v[j + 1] - v[j]| for j in [from, to), in the widest vector lanes the
// processor has.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) uint16
largest_jump_in_lanes(const int16 *v, uint32 from, uint32 to)
{
    // |a - b| of two int16 always fits a uint16 (max - min, 0 .. 65535), which keeps
    // twice as many lanes per vector as 32-bit arithmetic would. The count is 64-bit: a
    // loop over a 32-bit index that could wrap is not vectorised.
    uint16 m = 0;
    const int16 *p = v + from;
    const std::size_t n = to > from ? std::size_t(to - from) : 0;
#pragma omp simd reduction(max : m)
    for (std::size_t j = 0; j < n; ++j) {
        const int16 a = p[j], b = p[j + 1];
        const uint16 d = static_cast<uint16>(uint16(a > b ? a : b) - uint16(a > b ? b : a));
        m = d > m ? d : m;
    }
    return m;
}

// First j with the largest jump |v[j + 1] - v[j]| of v[0 .. len - 1] (len >= 2), in one
// pass: the largest of each run of jumps in vector lanes, then a look for the index only
// within the first run that holds it.
uint32 first_largest_jump_in(const int16 *v, uint32 len)
{
    constexpr uint32 run = 512;
    const uint32 jumps = len - 1;
    uint16 best = 0;
    uint32 best_run = 0;
    for (uint32 r = 0; r < jumps; r += run) {
        const uint16 m = largest_jump_in_lanes(v, r, std::min(jumps, r + run));
        if (m > best) {
            best = m;
            best_run = r;
        }
    }
    uint32 j = best_run;
    while (std::abs(int32(v[j + 1]) - int32(v[j])) != best)
        ++j;
    return j;
}

// Index of the first largest jump among samples first .. first + cnt - 1, as an offset
// into the window (0 when all jumps are 0). cnt >= 2.
uint32 first_largest_jump(lib_wv_window_reader_t &rd, uint64 first, uint32 cnt)
{
    if (cnt <= LIB_SCAN_CHUNK_SAMPLES)
        return first_largest_jump_in(rd.window(first, cnt), cnt);
    // wider than the scan buffer: in pieces that share one sample, so the jump
    // between two pieces is seen
    int32 best = -1;
    uint32 best_j = 0;
    uint32 done = 0;
    while (done < cnt) {
        uint32 base = done == 0 ? 0 : done - 1;
        uint32 len = std::min<uint32>(LIB_SCAN_CHUNK_SAMPLES, cnt - base);
        const int16 *v = rd.load(first + base, len);
        int32 m = largest_jump_in_lanes(v, 0, len - 1);
        if (m > best) {
            best = m;
            best_j = base + first_largest_jump_in(v, len);
        }
        done = base + len;
    }
    return best_j;
}

int32 jump(lib_wv_window_reader_t &rd, uint64 a, uint64 b)
{
    return std::abs(int32(rd.value(b)) - int32(rd.value(a)));
}

struct window_t
{
    uint32 first;
    uint32 last;
};

// Centred layout: width w, window i centred on i * r, pushed inside start .. start + N - 1.
void centred_windows(std::vector<window_t> &table, double r, uint32 w, uint32 N, uint32 start)
{
    const uint32 M = static_cast<uint32>(table.size());
    const uint64 end = uint64(start) + N; // one past the last sample
    // a table entry costs a few nanoseconds: count one "sample" per entry
#pragma omp parallel for schedule(static) num_threads(lib_wv_scan_threads(M, M))
    for (uint32 i = 0; i < M; ++i) {
        double c = std::round(r * i - w * 0.5);
        uint64 first = uint64(start) + (c > 0 ? static_cast<uint64>(c) : 0);
        uint64 last = first + w - 1;
        if (last >= end) {
            last = end - 1;
            first = end - w;
        }
        table[i] = {static_cast<uint32>(first), static_cast<uint32>(last)};
    }
}

// The kept sample of a centred window: the largest jump, with E < F moving to the right.
int16 pick_centred(lib_wv_window_reader_t &rd, const window_t &win)
{
    const uint32 cnt = win.last - win.first + 1;
    if (cnt == 1)
        return rd.value(win.first);
    const uint64 f = win.first;
    uint32 n = first_largest_jump(rd, f, cnt);
    uint32 offset;
    if (n == 0)
        offset = cnt == 2 ? 1 : 0;
    else if (n == cnt - 2)
        offset = n + 1;
    else
        offset = jump(rd, f + n - 1, f + n) < jump(rd, f + n + 1, f + n + 2) ? n + 1 : n;
    return rd.value(f + offset);
}

// Extraction over the whole sample file into out (M < N): centred layout.
void extract_centred(const lib_wv_sample_source_t &source, uint32 N, int16 *out, uint32 M, uint32 start, double r,
                     uint32 w)
{
    std::vector<window_t> table(M);
    centred_windows(table, r, w, N, start);
    lib_wv_scan_stretches(source, M, uint64(M) * w, 0, {}, [&](lib_wv_window_reader_t &rd, uint32 i0, uint32 i1) {
        rd.set_read_ahead_end(uint64(table[i1 - 1].last) + 1);
        for (uint32 i = i0; i < i1; ++i)
            out[i] = pick_centred(rd, table[i]);
    });
}

} // namespace

int16 *bench_extract_before(lib_wv_data_t<short int> *data, uint32 N, int16 *out, uint32 M, uint32 start)
{
    const lib_wv_clock_t::time_point t0 = lib_wv_clock_t::now();
    if (!out || M == 0)
        return out;
    N = lib_wv_scan_count(data, N, start);
    if (N == 0) {
        std::fill(out, out + M, int16(0));
        return out;
    }
    const float r = static_cast<float>(double(N) / double(M));
    const uint32 w = std::max<uint32>(1, static_cast<uint32>(std::ceil(r)));
    extract_centred(lib_wv_sample_source_t(data->samples.get_path()), N, out, M, start, r, std::min(w, N));
    lib_wv_print_extract_time(t0);
    return out;
}
