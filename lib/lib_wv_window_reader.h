#pragma once
// The machinery a display extraction scans its windows with: a reader of windows with
// read-ahead, the team and the stretches the display points are shared out in, and the
// timing lines the extraction prints. What a window is reduced to is the caller's.
#include "lib_types.h"
#include "lib_wv_data.h"
#include "lib_wv_sample_source.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Reads the windows of the samples. Whatever cannot be read (no file, past its end)
// counts as 0, so a short file shows zeros instead of stale memory. Windows that follow
// each other are served from one read-ahead block of up to `ahead` samples, so a stretch
// is read in a few large reads rather than one small read per window.
class lib_wv_window_reader_t
{
public:
    explicit lib_wv_window_reader_t(const std::string &path, uint32 ahead = 0);
    lib_wv_window_reader_t(const lib_wv_sample_source_t &source, uint32 ahead);
    // Reads into `kept`, a block its caller keeps from reader to reader, so that the
    // next reader finds its memory touched already.
    lib_wv_window_reader_t(const lib_wv_sample_source_t &source, uint32 ahead, std::vector<int16> &kept);
    lib_wv_window_reader_t(const lib_wv_window_reader_t &) = delete;
    lib_wv_window_reader_t &operator=(const lib_wv_window_reader_t &) = delete;

    // Samples at or past `end` are not read ahead (another thread's or the range's end).
    void set_read_ahead_end(uint64 end) { m_ahead_end = end; }

    // Samples first .. first + len - 1 (len <= LIB_SCAN_CHUNK_SAMPLES), from the
    // read-ahead block or a new one.
    const int16 *window(uint64 first, uint32 len);
    // Samples first .. first + len - 1 read anew, without read-ahead: for a window wider
    // than one scan, taken in pieces.
    const int16 *load(uint64 first, uint32 len);

    // Sample at a file index, from the loaded block when it holds it.
    int16 value(uint64 index);

private:
    std::unique_ptr<lib_wv_sample_source_t> m_own;
    const lib_wv_sample_source_t &m_src;
    uint32 m_ahead;
    uint64 m_ahead_end = 0;
    std::vector<int16> m_own_buf;
    std::vector<int16> &m_buf;
    uint64 m_first = 0;
    uint32 m_len = 0;
};

using lib_wv_clock_t = std::chrono::steady_clock;

// A diagnostic line: `what` and the milliseconds since `since`.
void lib_wv_print_ms(const char *what, lib_wv_clock_t::time_point since);
// The extraction's closing line, with its whole time since t0.
void lib_wv_print_extract_time(lib_wv_clock_t::time_point t0);

// How many of samples start .. start + N - 1 an extraction scans: none without a sample
// record, and none past the largest index a sample file can have.
uint32 lib_wv_scan_count(const lib_wv_data_t<short int> *data, uint32 N, uint32 start);

// Threads for `work` display points scanning `samples` samples: a thread per MiB-sized
// share at most, since starting and joining threads costs more than scanning a small
// stretch, and more so on a busy machine.
int lib_wv_scan_threads(uint32 work, uint64 samples);

// Display points 0 .. M - 1 (M >= 1) in stretches shared out over a team sized for
// `scanned` samples: stretch(reader, i0, i1) does points i0 .. i1 - 1 (at least one)
// with a reader of its own over `source`. `extra` more items of other work, extra_item(i)
// for i in 0 .. extra - 1, are handed out before the display points, to a team one
// thread larger. Prints the time it took as "part 2 time".
void lib_wv_scan_stretches(const lib_wv_sample_source_t &source, uint32 M, uint64 scanned, uint64 extra,
                           const std::function<void(uint64)> &extra_item,
                           const std::function<void(lib_wv_window_reader_t &, uint32, uint32)> &stretch);
