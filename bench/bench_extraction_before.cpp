// The display extraction as it was before a display point showed its window's two
// extremes: one sample a window, the one at its largest jump, over centred windows.
// Kept beside the current one so the benchmark times both in one run on the same file.
#include "bench_extraction_before.h"

#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_parallel.h"
#include "lib_wv_extract.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace {


// Read-ahead per thread: large enough that reads cost little per window, small enough
// that the block is still in the core's cache when its windows are scanned.
constexpr uint32 k_read_ahead = 1u << 16;

using clock_type = std::chrono::steady_clock;

long long elapsed_ms(clock_type::time_point since)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(clock_type::now() - since).count() /
           1000000;
}

void print_ms(const char *what, clock_type::time_point since)
{
    lib_diag_line(what + std::to_string(elapsed_ms(since)));
}

// Threads for `work` display points scanning `samples` samples: a thread per MiB-sized
// share at most, since starting and joining threads costs more than scanning a small
// stretch, and more so on a busy machine.
int thread_count(uint32 work, uint64 samples)
{
    return std::min(lib_team_size(samples, 1u << 20), static_cast<int>(std::max<uint32>(work, 1)));
}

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

// The samples a display is extracted from: a sample file, or stretches of sample files
// one after another (the content an edit is writing). Reads give the samples in order
// and stop at the first that cannot be read. Shared by the threads of an extraction
// (reads are positional).
class sample_source_t
{
public:
    explicit sample_source_t(const std::string &path)
    {
        // one stretch as long as any file can be
        m_segs.push_back({lib_open_read(path), 0, 0, uint64(1) << 62});
    }
    // Samples first .. first + len - 1 into buf; how many were read.
    std::size_t read(int16 *buf, uint64 first, std::size_t len) const
    {
        std::size_t done = 0;
        for (const segment_t &s : m_segs) {
            const uint64 pos = first + done;
            if (done == len || pos < s.at)
                break;
            if (pos - s.at >= s.count)
                continue;
            const std::size_t n = std::size_t(std::min<uint64>(len - done, s.count - (pos - s.at)));
            std::size_t got = 0;
            if (s.fd.ok())
                got = lib_pread_all(s.fd.get(), buf + done, n * sizeof(int16), (s.first + pos - s.at) * sizeof(int16)) /
                      sizeof(int16);
            done += got;
            if (got < n)
                break;
        }
        return done;
    }

private:
    struct segment_t
    {
        lib_fd_t fd;
        uint64 at;    // where the stretch starts among the samples
        uint64 first; // and in its file
        uint64 count;
    };
    std::vector<segment_t> m_segs;
};

// Reads the windows of the samples. Whatever cannot be read (no file, past its end)
// counts as 0, so a short file shows zeros instead of stale memory. Windows that follow
// each other are served from one read-ahead block of up to `ahead` samples, so a stretch
// is read in a few large reads rather than one small read per window.
class window_reader_t
{
public:
    explicit window_reader_t(const std::string &path, uint32 ahead = 0)
        : m_own(new sample_source_t(path)), m_src(*m_own), m_ahead(std::min(ahead, LIB_SCAN_CHUNK_SAMPLES))
    {
    }
    window_reader_t(const sample_source_t &source, uint32 ahead)
        : m_src(source), m_ahead(std::min(ahead, LIB_SCAN_CHUNK_SAMPLES))
    {
    }

    // Samples at or past `end` are not read ahead (another thread's or the range's end).
    void set_read_ahead_end(uint64 end) { m_ahead_end = end; }

    // Index of the first largest jump |v[j + 1] - v[j]| among samples first .. first + cnt - 1,
    // as an offset into the window (0 when all jumps are 0). cnt >= 2.
    uint32 first_largest_jump(uint64 first, uint32 cnt)
    {
        if (cnt <= LIB_SCAN_CHUNK_SAMPLES)
            return first_largest_jump_in(window(first, cnt), cnt);
        // wider than the scan buffer: in pieces that share one sample, so the jump
        // between two pieces is seen
        int32 best = -1;
        uint32 best_j = 0;
        uint32 done = 0;
        while (done < cnt) {
            uint32 base = done == 0 ? 0 : done - 1;
            uint32 len = std::min<uint32>(LIB_SCAN_CHUNK_SAMPLES, cnt - base);
            load(first + base, len);
            const int16 *v = m_buf.data();
            int32 m = largest_jump(v, len);
            if (m > best) {
                best = m;
                best_j = base + first_largest_jump_in(v, len);
            }
            done = base + len;
        }
        return best_j;
    }

    // Sample at a file index, from the loaded block when it holds it.
    int16 value(uint64 index)
    {
        if (index >= m_first && index - m_first < m_len)
            return m_buf[index - m_first];
        int16 v = 0;
        if (m_src.read(&v, index, 1) != 1)
            v = 0;
        return v;
    }

    int32 jump(uint64 a, uint64 b) { return std::abs(int32(value(b)) - int32(value(a))); }

private:
    static int32 largest_jump(const int16 *v, uint32 len) { return largest_jump_in_lanes(v, 0, len - 1); }

    // First j with the largest jump, in one pass: the largest of each run of jumps in
    // vector lanes, then a look for the index only within the first run that holds it.
    static uint32 first_largest_jump_in(const int16 *v, uint32 len)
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

    // Samples first .. first + len - 1, from the read-ahead block or a new one.
    const int16 *window(uint64 first, uint32 len)
    {
        if (first < m_first || first + len > m_first + m_len) {
            uint64 want = len;
            if (m_ahead_end > first)
                want = std::max<uint64>(len, std::min<uint64>(m_ahead, m_ahead_end - first));
            load(first, static_cast<uint32>(want));
        }
        return m_buf.data() + (first - m_first);
    }

    void load(uint64 first, uint32 len)
    {
        if (m_buf.size() < len) {
            try {
                m_buf.resize(len);
            } catch (const std::bad_alloc &) {
                // inside a parallel loop nothing can be handed back to the caller
                lib_fatal_message("display extraction: out of memory");
            }
        }
        const std::size_t got = m_src.read(m_buf.data(), first, len);
        if (got < len)
            std::memset(m_buf.data() + got, 0, (len - got) * sizeof(int16));
        m_first = first;
        m_len = len;
    }

    std::unique_ptr<sample_source_t> m_own;
    const sample_source_t &m_src;
    uint32 m_ahead;
    uint64 m_ahead_end = 0;
    std::vector<int16> m_buf;
    uint64 m_first = 0;
    uint32 m_len = 0;
};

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
#pragma omp parallel for schedule(static) num_threads(thread_count(M, M))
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
int16 pick_centred(window_reader_t &rd, const window_t &win)
{
    const uint32 cnt = win.last - win.first + 1;
    if (cnt == 1)
        return rd.value(win.first);
    const uint64 f = win.first;
    uint32 n = rd.first_largest_jump(f, cnt);
    uint32 offset;
    if (n == 0)
        offset = cnt == 2 ? 1 : 0;
    else if (n == cnt - 2)
        offset = n + 1;
    else
        offset = rd.jump(f + n - 1, f + n) < rd.jump(f + n + 1, f + n + 2) ? n + 1 : n;
    return rd.value(f + offset);
}

// Extraction over the whole sample file into out (M < N): centred layout. With `first`,
// that work is one more item, handed out before the display points.
void extract_centred(const sample_source_t &source, uint32 N, int16 *out, uint32 M, uint32 start, double r, uint32 w,
                     bool timing, clock_type::time_point t0, const std::function<void()> &first = {})
{
    std::vector<window_t> table(M);
    centred_windows(table, r, w, N, start);
    if (timing)
        print_ms("part 1 time", t0);
    clock_type::time_point t1 = clock_type::now();
    const int threads = thread_count(M, uint64(M) * w);
    // Stretches of display points, a few per thread: a thread the system does not
    // schedule leaves its stretches to the others instead of holding up the end.
    const uint32 stretches = std::min<uint32>(M, uint32(threads) * 4);
    const uint64 extra = first ? 1 : 0;
    lib_share_items(stretches + extra, threads + int(extra), [&](uint64 item) {
        if (item < extra) {
            first();
            return;
        }
        const uint64 k = item - extra;
        const uint32 i0 = uint32(uint64(M) * k / stretches), i1 = uint32(uint64(M) * (k + 1) / stretches);
        window_reader_t rd(source, k_read_ahead);
        if (i1 > i0)
            rd.set_read_ahead_end(uint64(table[i1 - 1].last) + 1);
        for (uint32 i = i0; i < i1; ++i)
            out[i] = pick_centred(rd, table[i]);
    });
    print_ms("part 2 time", t1);
}

void print_total(clock_type::time_point t0)
{
    print_ms("*************************lib_math_extract_data_algorithm cost time ", t0);
}

} // namespace

int16 *bench_extract_before(lib_wv_data_t<short int> *data, uint32 N, int16 *out, uint32 M, uint32 start)
{
    clock_type::time_point t0 = clock_type::now();
    if (!out || M == 0)
        return out;
    if (uint64(start) + N > 0x100000000ull)
        N = static_cast<uint32>(0x100000000ull - start);
    if (!data || N == 0) {
        std::fill(out, out + M, int16(0));
        return out;
    }
    const float r = static_cast<float>(double(N) / double(M));
    const uint32 w = std::max<uint32>(1, static_cast<uint32>(std::ceil(r)));
    extract_centred(sample_source_t(data->samples.get_path()), N, out, M, start, r, std::min(w, N), false, t0);
    print_total(t0);
    return out;
}
