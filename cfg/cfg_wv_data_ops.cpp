/*
 * Whole-file operations on the 16-bit sample files of sample records: comparison, a volts check,
 * decimation, interpolation, rescaling, an extremes scan, copy, reversal, inversion and
 * float-to-sample conversion. Sample counts always come from the file's length, not from any
 * record field. Most operations stream a file through the shared transfer buffer in blocks read at
 * sample offsets, and write their results through a cfg_wv_sample_sink_t that is committed at the
 * end. Decimation, interpolation and the float extraction instead hold the whole source in memory.
 * The two comparisons split the transfer buffer into halves, one per file.
 */
#include "cfg_wv_data_ops.h"

#include "cfg_wv_sample_sink.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_parallel.h"
#include "lib_sample_conv.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {

// Bytes halved with any odd trailing byte dropped, so 10001 bytes give 5000 samples; a missing or
// empty file (length not above 0) gives 0.
uint64 sample_count(const lib_wv_data_t<short int> &r)
{
    std::int64_t len = lib_file_length(r.samples.path);
    return len > 0 ? uint64(len) / 2 : 0;
}

// Samples per block of the streaming operations: half the shared transfer buffer each
// for the two sides of a comparison.
constexpr uint64 k_half_block = LIB_TRANSFER_BYTES / 2 / sizeof(short int);
// The whole transfer buffer as samples, for operations that stream a single file.
constexpr uint64 k_block = LIB_TRANSFER_BYTES / sizeof(short int);
// Each scan thread reads one whole block into its transfer buffer, which would overrun otherwise.
static_assert(LIB_MATH_SCAN_BLOCK * sizeof(short int) <= LIB_TRANSFER_BYTES, "a scan block fits the transfer buffer");

// Streams the samples [first, first + count) of a record through the transfer buffer.
template <typename F>
bool for_each_block(const lib_wv_data_t<short int> &src, uint64 first, uint64 count, F body)
{
    lib_fd_t in = lib_open_read(src.samples.path);
    // An unopenable file counts as success only when no samples were asked for.
    if (!in.ok())
        return count == 0;
    short int *buf = reinterpret_cast<short int *>(lib_transfer_buffer());
    for (uint64 done = 0; done < count;) {
        const uint64 len = std::min(k_block, count - done);
        const std::size_t bytes = std::size_t(len) * 2;
        // On a short read, blocks already handed to body stay delivered and the caller only sees
        // false.
        if (lib_pread_all(in.get(), buf, bytes, (first + done) * 2) != bytes)
            return false;
        // The buffer is overwritten by the next block, so body must copy what it keeps.
        body(buf, len);
        done += len;
    }
    return true;
}

// Index stepping of the decimation: position i is i * d + floor(i * f), f the fractional
// step in single precision summed in extended precision.
template <typename F>
void step_positions(uint64 n, uint32 m, F take)
{
    // Example n = 10, m = 4: d = 2 and f = 0.5, giving positions 0, 2, 5, 7.
    const uint64 d = n / m;
    // Only the fraction is rounded to float, so over many steps positions can drift from exact i *
    // n / m.
    const float f = float(double(n) / double(m) - double(d));
    long double acc = 0.0L;
    uint64 p = 0;
    // The p < n guard can stop early; output entries not taken keep the zeros the callers filled
    // in.
    for (uint32 i = 0; i < m && p < n; ++i) {
        take(i, p);
        acc += f;
        p += d;
        if (acc >= 1.0L) {
            ++p;
            acc -= 1.0L;
        }
    }
}

// Interpolation over the source's samples into out (which receives the whole result).
// The step and its accumulator are single precision, the line values double.
int32 interpolate(const std::vector<short int> &src, uint32 m, std::vector<short int> &out)
{
    const uint64 n = src.size();
    // Example n = 4, m = 10: s = 2.5, frac = 0.5 and base = 1, so the samples get 1, 2, 1, 2
    // points after them, 10 in all. With s in float, the total is about m and not always exactly
    // m.
    const float s = float(double(m) / double(n));
    const float frac = s - std::floor(s);
    const uint64 base = uint64(std::floor(double(s) - 1.0));
    uint64 total = n;
    float acc = 0.0f;
    for (uint64 k = 0; k < n; ++k) {
        acc += frac;
        if (acc >= 1.0f) {
            acc -= 1.0f;
            total += base + 1;
        } else {
            total += base;
        }
    }
    // Reserving the exact total first means push_back never reallocates; a failure empties out and
    // gives -2.
    try {
        out.reserve(total);
    } catch (const std::bad_alloc &) {
        std::vector<short int>().swap(out);
        return -2;
    } catch (const std::length_error &) {
        std::vector<short int>().swap(out);
        return -2;
    }
    acc = 0.0f;
    for (uint64 k = 0; k < n; ++k) {
        uint64 count = base;
        acc += frac;
        if (acc >= 1.0f) {
            acc -= 1.0f;
            count = base + 1;
        }
        const double a = src[k];
        // The last sample's line runs back to the first sample.
        const double b = src[k + 1 < n ? k + 1 : 0];
        // Each source value is kept unchanged, followed by count points at j / s of the way toward
        // b.
        out.push_back(src[k]);
        for (uint64 j = 1; j <= count; ++j)
            out.push_back(lib_to_int16_sat(a + double(j) * (b - a) / double(s)));
    }
    return 0;
}

// Reads all samples of a record; false when memory or the file fails.
int32 read_source(const lib_wv_data_t<short int> &source, uint64 n, std::vector<short int> &out)
{
    try {
        // Only allocation failure gives -2; a file that cannot be read whole gives -1.
        out.resize(n);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    uint64 at = 0;
    const bool ok = for_each_block(source, 0, n, [&](const short int *b, uint64 len) {
        std::memcpy(out.data() + at, b, std::size_t(len) * 2);
        at += len;
    });
    return ok ? 0 : -1;
}

// One value of the window [a, b] of the adjacent-window layout: the one at its largest
// jump, equal neighbouring jumps keeping the later value.
float pick_in_window(const std::vector<float> &in, uint64 a, uint64 b)
{
    // A window of one value has no jump.
    if (a == b)
        return in[a];
    const uint64 n = in.size();
    uint64 j = a;
    float best = -1.0f;
    // The strict > keeps the earliest of equal largest jumps; best starts at -1, so k = a is
    // always taken first.
    for (uint64 k = a; k < b; ++k) {
        const float jump = std::fabs(in[k + 1] - in[k]);
        if (jump > best) {
            best = jump;
            j = k;
        }
    }
    // The jump starts at the file's first value, which has no jump before it.
    if (j == 0)
        return in[0];
    // Compares the jump into in[j] with the jump out of in[j+1], and keeps in[j+1] when the jump
    // before is no larger. These neighbours may lie in the adjacent windows.
    if (j + 2 < n) {
        const float e = std::fabs(in[j] - in[j - 1]);
        const float f = std::fabs(in[j + 2] - in[j + 1]);
        return e <= f ? in[j + 1] : in[j];
    }
    // Near the file's end there is no jump after in[j+1], so the later value is taken. It stays
    // within the window because j < b.
    return in[j + 1];
}

} // namespace

bool lib_math_is_data_equal(const lib_wv_data_t<short int> &a, const lib_wv_data_t<short int> &b)
{
    const uint64 n = sample_count(a);
    if (n != sample_count(b))
        return false;
    // Empty files, or the same path twice, need no reading.
    if (n == 0 || a.samples.path == b.samples.path)
        return true;
    lib_fd_t fa = lib_open_read(a.samples.path);
    // One file under two names (a backup shares the document's file until an edit gives
    // the document a file of its own).
    struct stat sa, sb;
    // Equal device and inode numbers mean one file under two names, so it is equal without being
    // read.
    if (fa.ok() && ::fstat(fa.get(), &sa) == 0 && ::stat(b.samples.path.c_str(), &sb) == 0 &&
        sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    lib_fd_t fb = lib_open_read(b.samples.path);
    if (!fa.ok() || !fb.ok())
        return false;
    char *ba = lib_transfer_buffer();
    // The second file gets the upper half of the buffer, so each read uses k_half_block samples.
    char *bb = ba + LIB_TRANSFER_BYTES / 2;
    for (uint64 done = 0; done < n;) {
        const uint64 len = std::min(k_half_block, n - done);
        const std::size_t bytes = std::size_t(len) * 2;
        if (lib_pread_all(fa.get(), ba, bytes, done * 2) != bytes ||
            lib_pread_all(fb.get(), bb, bytes, done * 2) != bytes)
            return false;
        if (std::memcmp(ba, bb, bytes) != 0)
            return false;
        done += len;
    }
    return true;
}

bool lib_math_keeps_volts(const lib_wv_data_t<short int> &was, const lib_wv_data_t<short int> &result)
{
    const uint64 n = sample_count(was);
    if (n != sample_count(result))
        return false;
    // !(amp > 0) also rejects NaN; both scales must be finite for the code mapping to mean
    // anything.
    if (!(was.amp > 0.0f) || !std::isfinite(was.offset) || !std::isfinite(result.amp) ||
        !std::isfinite(result.offset))
        return false;
    // The result's codes as codes of the document's scale, unrounded and unsaturated: a
    // sample pushed past the rails has moved however its saturated code reads.
    const lib_code_map_t map = lib_code_map_t::between(result.amp, result.offset, was.amp, was.offset);
    lib_fd_t fw = lib_open_read(was.samples.path);
    lib_fd_t fr = lib_open_read(result.samples.path);
    // Unopenable files matter only when there are samples to compare.
    if (n > 0 && (!fw.ok() || !fr.ok()))
        return false;
    short int *bw = reinterpret_cast<short int *>(lib_transfer_buffer());
    short int *br = bw + k_half_block;
    for (uint64 done = 0; done < n;) {
        const uint64 len = std::min(k_half_block, n - done);
        const std::size_t bytes = std::size_t(len) * 2;
        if (lib_pread_all(fw.get(), bw, bytes, done * 2) != bytes ||
            lib_pread_all(fr.get(), br, bytes, done * 2) != bytes)
            return false;
        double moved = 0.0;
#pragma omp simd reduction(max : moved)
        for (uint64 i = 0; i < len; ++i)
            moved = std::max(moved, std::fabs(br[i] * map.gain + map.bias - bw[i]));
        // !(moved <= 0.5) also fails on NaN.
        if (!(moved <= 0.5))
            return false;
        done += len;
    }
    return true;
}

int32 lib_math_decimate_data(const lib_wv_data_t<short int> &source, lib_wv_data_t<short int> &target, uint32 m)
{
    const uint64 n = sample_count(source);
    // m must be below n, so decimation always shrinks the samples.
    if (m == 0 || m >= n)
        return -1;
    std::vector<short int> src, out;
    if (int32 rc = read_source(source, n, src))
        return rc;
    try {
        out.assign(m, 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    step_positions(n, m, [&](uint32 i, uint64 p) { out[i] = src[p]; });
    // src is freed before writing to lower peak memory.
    std::vector<short int>().swap(src);
    cfg_wv_sample_sink_t sink(target, false);
    sink.append(out.data(), m);
    // Success is 1 here, while the interpolation reports 0.
    return sink.commit() ? 1 : -1;
}

int32 lib_math_interpolate_data(const lib_wv_data_t<short int> &source, lib_wv_data_t<short int> &target, uint32 m)
{
    std::vector<short int> out;
    const int32 rc = lib_math_interpolate_vector(source, out, m);
    if (rc != 0)
        return rc;
    cfg_wv_sample_sink_t sink(target, false);
    sink.append(out.data(), out.size());
    return sink.commit() ? 0 : -1;
}

int32 lib_math_interpolate_vector(const lib_wv_data_t<short int> &source, std::vector<short int> &out, uint32 m)
{
    // out is emptied first, so every failure leaves it empty.
    std::vector<short int>().swap(out);
    const uint64 n = sample_count(source);
    // m must exceed n, so the interpolation always grows the samples.
    if (n == 0 || m <= n)
        return -1;
    std::vector<short int> src;
    if (int32 rc = read_source(source, n, src))
        return rc;
    return interpolate(src, m, out);
}

void lib_str_erase_all(const std::string &needle, std::string &text)
{
    if (needle.empty())
        return;
    // Each search restarts from the front, so joins made by an erasure are caught: erasing "ab"
    // from "aabb" gives "ab" and then an empty string.
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle))
        text.erase(at, needle.size());
}

int32 lib_math_rescale_data(const lib_wv_data_t<short int> &source, lib_wv_data_t<short int> &target,
                            float amplitude, float offset, lib_wv_shown_t *shown)
{
    const lib_code_map_t map = lib_code_map_t::between(source.amp, source.offset, amplitude, offset);
    // One piece spans all of source's samples, each mapped from the source scale to the new one.
    const std::vector<lib_wv_piece_t> pieces{{source.samples.path, 0, sample_count(source), map}};
    // The new file is made whole before it replaces target's, which may be source's.
    if (!(shown ? lib_wv_rewrite_shown(target, pieces, *shown) : target.rewrite(pieces)))
        return -1;
    // The scale changes only after the rewrite succeeded, so on failure the samples and the scale
    // still match.
    target.amp = amplitude;
    target.offset = offset;
    return 1;
}

bool lib_math_scan_extremes(const lib_wv_data_t<short int> &source, short int &lo, short int &hi)
{
    const uint64 n = sample_count(source);
    lib_fd_t in = lib_open_read(source.samples.path);
    if (n == 0 || !in.ok())
        return false;
    // Rounds up: n = 2^18 + 1 gives 2 blocks, the last holding one sample.
    const uint64 blocks = (n + LIB_MATH_SCAN_BLOCK - 1) / LIB_MATH_SCAN_BLOCK;
    std::vector<std::pair<short int, short int>> found(blocks);
    // Atomic because any worker may report a failed read.
    std::atomic<bool> ok{true};
    // Beyond a few threads the scan waits on memory, not on the processors.
    lib_share_items(blocks, std::min(4, lib_team_size(n, 4 * LIB_MATH_SCAN_BLOCK)), [&](uint64 k) {
        // Each block is read into its thread's transfer buffer, kept from call to call,
        // and scanned while it is still in the core's cache.
        short int *buf = reinterpret_cast<short int *>(lib_transfer_buffer());
        const uint64 first = k * LIB_MATH_SCAN_BLOCK;
        const uint64 len = std::min(LIB_MATH_SCAN_BLOCK, n - first);
        const std::size_t bytes = std::size_t(len) * sizeof(short int);
        if (lib_pread_all(in.get(), buf, bytes, first * sizeof(short int)) != bytes) {
            ok = false;
            return;
        }
        // Seeding from buf[0] is sound because every block holds at least one sample.
        short int a = buf[0], b = buf[0];
        for (uint64 i = 1; i < len; ++i) {
            a = std::min(a, buf[i]);
            b = std::max(b, buf[i]);
        }
        // Each block has its own slot, so the threads need no lock.
        found[k] = {a, b};
    });
    if (!ok)
        return false;
    // Seeds from block 0 and folds in every block, including block 0 again.
    lo = found[0].first;
    hi = found[0].second;
    for (const std::pair<short int, short int> &f : found) {
        lo = std::min(lo, f.first);
        hi = std::max(hi, f.second);
    }
    return true;
}

std::pair<double, double> lib_math_get_min_max(const lib_wv_data_t<short int> &source)
{
    // The zeros stay when the scan fails, since it then leaves lo and hi untouched.
    short int lo = 0, hi = 0;
    lib_math_scan_extremes(source, lo, hi);
    return {double(lo), double(hi)};
}

int32 lib_math_copy_data_points(const lib_wv_data_t<short int> &source, lib_wv_data_t<short int> &target, uint32 n)
{
    // Returns before creating a sink, so target is not touched.
    if (sample_count(source) < n)
        return 0;
    cfg_wv_sample_sink_t sink(target, true);
    for_each_block(source, 0, n, [&](const short int *b, uint64 len) { sink.append(b, len); });
    sink.commit();
    return 1;
}

int32 lib_math_reverse_data(const lib_wv_data_t<short int> &source, lib_wv_data_t<short int> &target)
{
    const uint64 n = sample_count(source);
    cfg_wv_sample_sink_t sink(target, true);
    std::vector<short int> rev;
    // Walks backward in blocks of at most k_block, and stops once the sink reports failure.
    // Example n = 5 with blocks of 2: pieces [3,5), [1,3), [0,1), each reversed before it is
    // appended.
    for (uint64 end = n; end > 0 && sink.ok();) {
        const uint64 len = std::min(k_block, end);
        for_each_block(source, end - len, len, [&](const short int *b, uint64 got) {
            // len never exceeds k_block, so the body runs at most once per piece.
            rev.assign(b, b + got);
            std::reverse(rev.begin(), rev.end());
            sink.append(rev.data(), got);
        });
        end -= len;
    }
    sink.commit();
    return 1;
}

int32 lib_math_invert_data(const lib_wv_data_t<short int> &source, lib_wv_data_t<short int> &target)
{
    const uint64 n = sample_count(source);
    cfg_wv_sample_sink_t sink(target, true);
    std::vector<short int> neg;
    for_each_block(source, 0, n, [&](const short int *b, uint64 len) {
        neg.resize(len);
        for (uint64 i = 0; i < len; ++i)
            neg[i] = lib_negate_int16_sat(b[i]);
        sink.append(neg.data(), len);
    });
    sink.commit();
    return 1;
}

int32 lib_math_decimate_vector_to_file(const std::vector<short int> &in, lib_wv_data_t<short int> &target, uint32 m)
{
    // Nothing to pick is still reported as 1.
    if (in.empty() || m == 0)
        return 1;
    std::vector<short int> out(m, 0);
    // m may exceed in.size(): with 3 values and m = 5, the positions are 0, 0, 1, 1, 2.
    step_positions(in.size(), m, [&](uint32 i, uint64 p) { out[i] = in[p]; });
    cfg_wv_sample_sink_t sink(target, false);
    sink.keep_existing();
    sink.append(out.data(), m);
    sink.commit();
    return 1;
}

int32 lib_math_scale_to_samples(const lib_wv_file_buffer_t<float> &source, float a, float b,
                                lib_wv_data_t<short int> &target)
{
    // Maps the larger of |a| and |b| to 32767. Example a = -2, b = 1: k = 16383.5.
    const double k = 32767.0 / std::max(std::fabs(double(a)), std::fabs(double(b)));
    std::int64_t len = lib_file_length(source.get_path());
    // Floats are 4 bytes; trailing bytes short of one are dropped.
    const uint64 n = len > 0 ? uint64(len) / 4 : 0;
    cfg_wv_sample_sink_t sink(target, true);
    lib_fd_t in = lib_open_read(source.get_path());
    constexpr uint64 block = LIB_TRANSFER_BYTES / 4;
    float *buf = reinterpret_cast<float *>(lib_transfer_buffer());
    std::vector<short int> out;
    for (uint64 done = 0; in.ok() && done < n && sink.ok();) {
        const uint64 count = std::min(block, n - done);
        // A short read ends the loop, keeping what was already appended.
        if (lib_pread_all(in.get(), buf, std::size_t(count) * 4, done * 4) != count * 4)
            break;
        out.resize(count);
        for (uint64 i = 0; i < count; ++i)
            out[i] = lib_to_int16_sat(double(buf[i]) * k);
        sink.append(out.data(), count);
        done += count;
    }
    sink.commit();
    return 1;
}

int32 lib_math_extract_float_data(const std::string &path, uint32 n, lib_wv_data_t<short int> &target, uint32 m)
{
    const std::int64_t len = lib_file_length(path);
    // Logs the file length, or 0 when it is negative.
    lib_diag_line(std::to_string(len < 0 ? 0 : len));
    // Never reads past the file, whatever n asks for.
    const uint64 count = std::min<uint64>(n, len > 0 ? uint64(len) / 4 : 0);
    std::vector<float> in;
    std::vector<short int> out;
    try {
        in.resize(count);
        out.reserve(std::min<uint64>(m, count));
    } catch (const std::bad_alloc &) {
        return -2;
    }
    lib_fd_t fd = lib_open_read(path);
    if (count && (!fd.ok() || lib_pread_all(fd.get(), in.data(), count * 4, 0) != count * 4))
        return -1;
    // With no fewer values wanted than read, each float is saturated directly without picking.
    if (m >= count) {
        for (float v : in)
            out.push_back(lib_to_int16_sat(v));
    } else if (m > 0) {
        // Lays out h windows of d + 1 values, then m - rem windows of d, then rem - h windows of d
        // + 1. Example: count 10, m = 4 gives d = 2, rem = 2, h = 1, e = 3, g = 7, and windows
        // [0,2], [3,4], [5,6], [7,9].
        const uint64 d = count / m, rem = count % m, h = rem / 2;
        const uint64 e = h * (d + 1), g = e + d * (m - rem);
        for (uint64 i = 0; i < m; ++i) {
            uint64 a, w;
            if (i < h) {
                a = i * (d + 1);
                w = d + 1;
            } else if (i < h + (m - rem)) {
                a = e + (i - h) * d;
                w = d;
            } else {
                a = g + (i - h - (m - rem)) * (d + 1);
                w = d + 1;
            }
            out.push_back(lib_to_int16_sat(pick_in_window(in, a, a + w - 1)));
        }
    }
    cfg_wv_sample_sink_t sink(target, false);
    sink.keep_existing();
    sink.append(out.data(), out.size());
    return sink.commit() ? 1 : -1;
}

float lib_math_jump_float(const fp32 *first, const fp32 *second) { return std::fabs(*second - *first); }

int32 lib_math_jump_short(const int16 *first, const int16 *second)
{
    // Computed in int32, so the widest difference, -32768 to 32767, gives 65535 without overflow.
    const int32 d = int32(*second) - int32(*first);
    return d < 0 ? -d : d;
}
