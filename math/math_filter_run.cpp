#include "math_filter_run.h"

#include "lib_alloc.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_sample_conv.h"
#include "lib_math_file.h"
#include "lib_parallel.h"
#include "math_filter_kernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Samples per chunk: the buffers of a chunk stay in the processor's cache and below the
// size the allocator maps fresh (and faults in) for every call.
constexpr uint32 k_chunk = 1u << 14;
uint32 g_chunk = k_chunk;
// Samples worth one more thread of the parallel pass.
constexpr uint64 k_team_grain = 1u << 16;

void load_failed()
{
    lib_diag_err("Error: file failed to load\n");
}

// The buffers of one chunk: its samples, their volts, the outputs and their samples.
struct chunk_buffers_t
{
    explicit chunk_buffers_t(uint32 n)
        : in(lib_alloc_array<short int>(n)), x(lib_alloc_array<float>(n)), y(lib_alloc_array<float>(n)),
          out(lib_alloc_array<short int>(n))
    {
    }
    bool ok() const { return in && x && y && out; }

    std::unique_ptr<short int[]> in;
    std::unique_ptr<float[]> x, y;
    std::unique_ptr<short int[]> out;
};

// Reads samples [first, first + n) into b.in and their volts into b.x.
bool load_chunk(int fd, std::uint64_t first, uint32 n, const float *volts, chunk_buffers_t &b)
{
    const std::size_t bytes = std::size_t(n) * sizeof(short int);
    if (lib_pread_all(fd, b.in.get(), bytes, first * sizeof(short int)) != bytes)
        return false;
    for (uint32 i = 0; i < n; ++i)
        b.x[i] = volts[b.in[i] + 32768];
    return true;
}

// The largest and smallest output so far, and whether every output was finite.
struct span_t
{
    float max = -std::numeric_limits<float>::infinity();
    float min = std::numeric_limits<float>::infinity();
    bool finite = true;

    void add(const float *v, uint32 n)
    {
        uint32 i = 0;
        float hi = max, lo = min;
        bool fin = finite;
#if defined(__SSE2__)
        // Four lanes at a time; a NaN leaves the bounds alone (it is the first operand)
        // and is caught by its exponent like an infinity.
        __m128 vhi = _mm_set1_ps(hi), vlo = _mm_set1_ps(lo);
        const __m128i exponent = _mm_set1_epi32(0x7f800000);
        __m128i bad = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128 x = _mm_loadu_ps(v + i);
            vhi = _mm_max_ps(x, vhi);
            vlo = _mm_min_ps(x, vlo);
            const __m128i e = _mm_and_si128(_mm_castps_si128(x), exponent);
            bad = _mm_or_si128(bad, _mm_cmpeq_epi32(e, exponent));
        }
        float lanes_hi[4], lanes_lo[4];
        _mm_storeu_ps(lanes_hi, vhi);
        _mm_storeu_ps(lanes_lo, vlo);
        for (int k = 0; k < 4; ++k) {
            hi = std::max(hi, lanes_hi[k]);
            lo = std::min(lo, lanes_lo[k]);
        }
        fin = fin && _mm_movemask_epi8(bad) == 0;
#endif
        for (; i < n; ++i) {
            fin = fin && std::isfinite(v[i]);
            hi = v[i] > hi ? v[i] : hi;
            lo = v[i] < lo ? v[i] : lo;
        }
        max = hi;
        min = lo;
        finite = fin;
    }
};

struct window_t
{
    float amp, offset;

    float upper() const { return static_cast<float>(static_cast<double>(offset) + 0.5 * amp); }
    float lower() const { return static_cast<float>(static_cast<double>(offset) - 0.5 * amp); }
    bool holds(const span_t &span) const { return !(span.max > upper() || span.min < lower()); }
};

// The window the samples are converted with: the source's, unless an output leaves it.
// False when the span gives no finite window.
bool choose_window(span_t span, uint32 count, window_t *w)
{
    if (count == 0)
        span.max = span.min = 0.0f;
    if (w->holds(span))
        return true;
    if (count == 0) {
        w->amp = w->offset = 0.0f;
        return true;
    }
    if (span.max == span.min) {
        // A constant result has no span to scale by: it sits at the offset, code 0.
        w->offset = span.max;
        if (w->amp == 0.0f)
            w->amp = 0.1f;
        return true;
    }
    w->amp = static_cast<float>(static_cast<double>(span.max) - span.min);
    w->offset = static_cast<float>((static_cast<double>(span.max) + span.min) * 0.5);
    return std::isfinite(w->amp) && std::isfinite(w->offset);
}

} // namespace

uint32 math_filter_chunk_size() { return g_chunk; }

void math_filter_set_chunk_size(uint32 samples) { g_chunk = std::max<uint32>(1, samples); }

// The outputs are computed once in order, which only one thread can do: that pass finds
// their span and keeps the kernel's state at the start of every chunk. With one thread it
// also writes the samples while the outputs stay in the source's window. Otherwise the
// chunks are then computed again, each from its own state, by the whole team, and
// written with the window the span decided: the same outputs, bit for bit.
int math_filter_run(const lib_wv_data_t<short int> *src, uint32 count, math_filter_kernel_t &kernel,
                    lib_wv_data_t<short int> *dst)
{
    lib_diag_line("outside resize:" + std::to_string(count));
    const uint32 chunk = std::max<uint32>(1, std::min(count, g_chunk));
    const window_t source{src->amp, src->offset};
    // 65,536 conversions instead of one per sample give the same volts.
    std::unique_ptr<float[]> volts = lib_alloc_array<float>(65536);
    chunk_buffers_t buf(chunk);
    const std::size_t state_size = kernel.state_size();
    const std::uint64_t chunks = (std::uint64_t(count) + chunk - 1) / chunk;
    std::vector<double> states;
    try {
        states.resize(std::size_t(chunks) * state_size);
    } catch (const std::bad_alloc &) {
        volts.reset();
    }
    if (!volts || !buf.ok()) {
        lib_diag_line("ZqwFilter::filter_cal:out of memory");
        return -1;
    }
    for (int s = -32768; s <= 32767; ++s)
        volts[s + 32768] = sample_to_volt(static_cast<short int>(s), source.amp, source.offset);
    lib_math_replace_file_t writer(dst->samples.path, false);
    lib_diag_line("outside resize:" + std::to_string(count));
    lib_fd_t in = lib_open_read(src->samples.path);
    if (!in.ok()) {
        load_failed();
        return -1;
    }

    const int team = lib_team_size(count, k_team_grain);
    bool written = team == 1;
    span_t span;
    kernel.reset();
    for (std::uint64_t k = 0; k < chunks; ++k) {
        const std::uint64_t first = k * chunk;
        const uint32 n = static_cast<uint32>(std::min<std::uint64_t>(chunk, count - first));
        kernel.save_state(states.data() + k * state_size);
        if (!load_chunk(in.get(), first, n, volts.get(), buf)) {
            load_failed();
            return -1;
        }
        kernel.run(buf.x.get(), buf.y.get(), n);
        span.add(buf.y.get(), n);
        if (!span.finite) {
            lib_diag_line("ZqwFilter::filter_cal:the filtered values are not finite");
            return -1;
        }
        written = written && source.holds(span);
        if (written) {
            volts_to_samples(buf.y.get(), buf.out.get(), n, source.amp, source.offset);
            if (!writer.write(buf.out.get(), std::size_t(n) * sizeof(short int), first * sizeof(short int)))
                return MATH_FILTER_WRITE_FAILED;
        }
    }
    window_t w = source;
    if (!choose_window(span, count, &w)) {
        lib_diag_line("ZqwFilter::filter_cal:the filtered values are not finite");
        return -1;
    }
    if (!written) {
        std::atomic<bool> ok{true}, read{true}, written_all{true};
        lib_share_items(chunks, team, [&](std::uint64_t k) {
            if (!ok.load(std::memory_order_relaxed))
                return;
            const std::uint64_t first = k * chunk;
            const uint32 n = static_cast<uint32>(std::min<std::uint64_t>(chunk, count - first));
            chunk_buffers_t b(n);
            if (!b.ok()) {
                ok = false;
                return;
            }
            if (!load_chunk(in.get(), first, n, volts.get(), b)) {
                ok = read = false;
                return;
            }
            const std::unique_ptr<math_filter_kernel_t> piece = kernel.clone();
            piece->load_state(states.data() + k * state_size);
            piece->run(b.x.get(), b.y.get(), n);
            volts_to_samples(b.y.get(), b.out.get(), n, w.amp, w.offset);
            if (!writer.write(b.out.get(), std::size_t(n) * sizeof(short int), first * sizeof(short int)))
                ok = written_all = false;
        });
        if (!read)
            load_failed();
        if (!ok)
            return written_all ? -1 : MATH_FILTER_WRITE_FAILED;
    }
    if (!writer.commit())
        return MATH_FILTER_WRITE_FAILED;
    dst->amp = w.amp;
    dst->offset = w.offset;
    return 0;
}
