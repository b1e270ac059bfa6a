/*
 * Applies a window function to a record's file of 16-bit samples, either into another record's
 * file or back into the same one. run_window opens the source, derives the sample count and a
 * lib_window_shape_t for it, then streams the samples block by block. Each thread reads its run
 * into its slot of one shared buffer, shapes it and writes it through a lib_math_replace_file_t on
 * the destination path, which is committed only after every run succeeded. The named window
 * methods forward to run_window with their kind; the reserved ones only return 0.
 */
#include "lib_window_func.h"

#include "lib_alloc.h"
#include "lib_file_io.h"
#include "lib_math_block.h"
#include "lib_math_file.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

using record_t = lib_wv_data_t<short int>;

// The destination is emptied before the source is read, so one file cannot be both.
bool shares_file(const record_t &a, const record_t &b)
{
    // The same object or the same path string counts as shared without asking the file system.
    // Otherwise both paths are stat'ed and device and inode compared, so a hard link or another
    // spelling of one path is caught too. If either stat fails, for instance on a destination that
    // does not exist yet, the two count as distinct.
    if (&a == &b || a.samples.path == b.samples.path)
        return true;
    struct stat sa, sb;
    return ::stat(a.samples.path.c_str(), &sa) == 0 && ::stat(b.samples.path.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Returns 0 when done, -1 for a null record, a shared file in the copying form, a failed read or
// write or a failed commit, and -2 when the work buffer cannot be allocated. in_place skips the
// sharing check because source and destination are then the same record.
int32 run_window(lib_window_kind_t kind, record_t *source, record_t *destination, float param, float scale,
                 bool in_place)
{
    if (!source || !destination || (!in_place && shares_file(*source, *destination)))
        return -1;
    lib_fd_t in = lib_open_read(source->samples.path);
    const std::int64_t len = in.ok() ? lib_file_length(source->samples.path) : 0;
    // Two bytes per sample: a 2001-byte file gives n = 1000 and its odd last byte is ignored. An
    // unreadable or empty source gives n = 0.
    const uint64 n = len > 0 ? uint64(len) / 2 : 0;
    const lib_window_shape_t shape(kind, n, param, scale);

    // At most one block and at least one sample long; the threads share it by the slots
    // lib_math_stream_blocks hands out.
    std::unique_ptr<short int[]> buffer = lib_alloc_array<short int>(lib_math_buffer_samples(n));
    if (!buffer)
        return -2;
    lib_math_replace_file_t out(destination->samples.path, kind != lib_window_kind_t::rectangle);
    // Each thread reads, windows and writes its own run of every block.
    const bool ok = lib_math_stream_blocks(n, [&](int, uint64 at, uint64 count, uint64 slot) {
        short int *run = buffer.get() + slot;
        const std::size_t bytes = std::size_t(count) * sizeof(short int);
        // A source that changed under us fails the call: the destination stays as it was.
        if (lib_pread_all(in.get(), run, bytes, at * sizeof(short int)) != bytes)
            return false;
        // The run's absolute start, at, is passed so that the shape, built for all n samples,
        // weights each sample by its place in the whole waveform and not in the block.
        shape.apply(run, at, count);
        return out.write(run, bytes, at * sizeof(short int));
    });
    // Amplitude and offset are copied only after a successful commit, so a failure leaves them as
    // they were; the windowed codes keep the source's scale.
    if (!ok || !out.commit())
        return -1;
    destination->amp = source->amp;
    destination->offset = source->offset;
    return 0;
}

} // namespace

int32 lib_window_func::apply(lib_window_kind_t kind, record_t *source, record_t *destination, float param,
                             float scale)
{
    // param matters only to kinds that take one, such as kaiser's beta and gauss's alpha; the
    // named methods pass 0 for the others.
    return run_window(kind, source, destination, param, scale, false);
}

int32 lib_window_func::window_rectangle(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::rectangle, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_triangle(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::triangle, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_hanning(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::hanning, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_hamming(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::hamming, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_blackman(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::blackman, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_kaiser(record_t *source, record_t *destination, float beta, float scale)
{
    return run_window(lib_window_kind_t::kaiser, source, destination, beta, scale, false);
}

int32 lib_window_func::window_blackman_harris(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::blackman_harris, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_gauss(record_t *source, record_t *destination, float alpha, float scale)
{
    return run_window(lib_window_kind_t::gauss, source, destination, alpha, scale, false);
}

int32 lib_window_func::window_bartlett(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::bartlett, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_fall_exp(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::fall_exp, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_flattop(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::flattop, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_force(record_t *source, record_t *destination, float scale)
{
    return run_window(lib_window_kind_t::force, source, destination, 0.0f, scale, false);
}

int32 lib_window_func::window_rectangle_in_place(record_t *data, float scale)
{
    // data is both source and destination: the sharing check is skipped and the result replaces
    // data's own file only when whole.
    return run_window(lib_window_kind_t::rectangle, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_triangle_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::triangle, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_hanning_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::hanning, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_hamming_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::hamming, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_blackman_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::blackman, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_kaiser_in_place(record_t *data, float beta, float scale)
{
    return run_window(lib_window_kind_t::kaiser, data, data, beta, scale, true);
}

int32 lib_window_func::window_blackman_harris_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::blackman_harris, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_gauss_in_place(record_t *data, float alpha, float scale)
{
    return run_window(lib_window_kind_t::gauss, data, data, alpha, scale, true);
}

int32 lib_window_func::window_bartlett_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::bartlett, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_fall_exp_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::fall_exp, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_flattop_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::flattop, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_force_in_place(record_t *data, float scale)
{
    return run_window(lib_window_kind_t::force, data, data, 0.0f, scale, true);
}

int32 lib_window_func::window_reserved_a(record_t *, record_t *, float, float, float)
{
    // Ignores every argument and reports success without touching either record.
    return 0;
}

int32 lib_window_func::window_reserved_b(record_t *, record_t *, float, float, float)
{
    return 0;
}

int32 lib_window_func::window_reserved_c(record_t *, record_t *, float, float, float, float)
{
    return 0;
}

int32 lib_window_func::window_reserved_d(record_t *, record_t *, float, float, float, float)
{
    return 0;
}

float lib_window_func::bessel_i0(float x)
{
    // The :: selects the free function of the same name; without it the call would resolve to this
    // member and recurse.
    return ::bessel_i0(x);
}
