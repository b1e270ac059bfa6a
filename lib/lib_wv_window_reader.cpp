#include "lib_wv_window_reader.h"

#include "lib_diag.h"
#include "lib_parallel.h"
#include "lib_wv_extract.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Read-ahead per thread: large enough that reads cost little per window, small enough
// that the block is still in the core's cache when its windows are scanned.
constexpr uint32 k_read_ahead = 1u << 16;

} // namespace

lib_wv_window_reader_t::lib_wv_window_reader_t(const std::string &path, uint32 ahead)
    : m_own(std::make_unique<lib_wv_sample_source_t>(path)), m_src(*m_own),
      m_ahead(std::min(ahead, LIB_SCAN_CHUNK_SAMPLES)), m_buf(m_own_buf)
{
}

lib_wv_window_reader_t::lib_wv_window_reader_t(const lib_wv_sample_source_t &source, uint32 ahead)
    : m_src(source), m_ahead(std::min(ahead, LIB_SCAN_CHUNK_SAMPLES)), m_buf(m_own_buf)
{
}

lib_wv_window_reader_t::lib_wv_window_reader_t(const lib_wv_sample_source_t &source, uint32 ahead,
                                               std::vector<int16> &kept)
    : m_src(source), m_ahead(std::min(ahead, LIB_SCAN_CHUNK_SAMPLES)), m_buf(kept)
{
}

const int16 *lib_wv_window_reader_t::window(uint64 first, uint32 len)
{
    if (first < m_first || first + len > m_first + m_len) {
        uint64 want = len;
        if (m_ahead_end > first)
            want = std::max<uint64>(len, std::min<uint64>(m_ahead, m_ahead_end - first));
        load(first, static_cast<uint32>(want));
    }
    return m_buf.data() + (first - m_first);
}

const int16 *lib_wv_window_reader_t::load(uint64 first, uint32 len)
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
    return m_buf.data();
}

int16 lib_wv_window_reader_t::value(uint64 index)
{
    if (index >= m_first && index - m_first < m_len)
        return m_buf[index - m_first];
    int16 v = 0;
    if (m_src.read(&v, index, 1) != 1)
        v = 0;
    return v;
}

void lib_wv_print_ms(const char *what, lib_wv_clock_t::time_point since)
{
    const long long ms =
        std::chrono::duration_cast<std::chrono::nanoseconds>(lib_wv_clock_t::now() - since).count() / 1000000;
    lib_diag_line(what + std::to_string(ms));
}

void lib_wv_print_extract_time(lib_wv_clock_t::time_point t0)
{
    lib_wv_print_ms("*************************lib_math_extract_data_algorithm cost time ", t0);
}

uint32 lib_wv_scan_count(const lib_wv_data_t<short int> *data, uint32 N, uint32 start)
{
    if (!data)
        return 0;
    if (uint64(start) + N > 0x100000000ull)
        return static_cast<uint32>(0x100000000ull - start);
    return N;
}

int lib_wv_scan_threads(uint32 work, uint64 samples)
{
    return std::min(lib_team_size(samples, 1u << 20), static_cast<int>(std::max<uint32>(work, 1)));
}

void lib_wv_scan_stretches(const lib_wv_sample_source_t &source, uint32 M, uint64 scanned, uint64 extra,
                           const std::function<void(uint64)> &extra_item,
                           const std::function<void(lib_wv_window_reader_t &, uint32, uint32)> &stretch)
{
    const lib_wv_clock_t::time_point t1 = lib_wv_clock_t::now();
    const int threads = lib_wv_scan_threads(M, scanned);
    // Stretches of display points, a few per thread: a thread the system does not
    // schedule leaves its stretches to the others instead of holding up the end.
    const uint32 stretches = std::min<uint32>(M, uint32(threads) * 4);
    lib_share_items(stretches + extra, threads + (extra ? 1 : 0), [&](uint64 item) {
        if (item < extra) {
            extra_item(item);
            return;
        }
        const uint64 k = item - extra;
        const uint32 i0 = uint32(uint64(M) * k / stretches), i1 = uint32(uint64(M) * (k + 1) / stretches);
        // Each thread keeps its read-ahead block from stretch to stretch and from one
        // extraction to the next: a block of its own per stretch would be fresh pages
        // every time, and the plots are extracted anew after every edit. A block grown
        // for a wide window is let go.
        thread_local std::vector<int16> kept;
        {
            lib_wv_window_reader_t rd(source, k_read_ahead, kept);
            stretch(rd, i0, i1);
        }
        if (kept.size() > k_read_ahead)
            std::vector<int16>().swap(kept);
    });
    lib_wv_print_ms("part 2 time", t1);
}
