#include "lib_wv_arith.h"

#include "cfg_wv_gen.h"
#include "cfg_wv_scale.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_math_block.h"
#include "lib_math_file.h"
#include "lib_number_text.h"
#include "lib_sample_conv.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using record_t = lib_wv_data_t<short int>;

enum class arith_op_t
{
    add,
    sub,
    mul,
    div,
};

const char *op_name(arith_op_t op)
{
    switch (op) {
    case arith_op_t::add:
        return "add";
    case arith_op_t::sub:
        return "sub";
    case arith_op_t::mul:
        return "mul";
    case arith_op_t::div:
        break;
    }
    return "div";
}

// The volts of a code in a record of amplitude a and offset o, in double.
inline double code_volts(short int code, double a, double o)
{
    return o + double(code) * a * 0.5 / 32767.0;
}

template <arith_op_t OP>
inline double combine(short int code_a, short int code_b, double aa, double ao, double ba, double bo)
{
    const double va = code_volts(code_a, aa, ao);
    const double vb = code_volts(code_b, ba, bo);
    if constexpr (OP == arith_op_t::add)
        return va + vb;
    else if constexpr (OP == arith_op_t::sub)
        return va - vb;
    else if constexpr (OP == arith_op_t::mul)
        return va * vb;
    else {
        const float fa = static_cast<float>(va);
        const float fb = static_cast<float>(vb);
        // fb, or 1e-7 for 0, without a branch, so that the passes stay in vector lanes
        return double(fa) / double(fb + float(fb == 0.0f) * 1e-7f);
    }
}

// Running extremes of the results and whether every one of them was finite.
struct extremes_t
{
    double lo = DBL_MAX;
    double hi = -DBL_MAX;
    bool finite = true;
};

struct scales_t
{
    double aa, ao, ba, bo;
};

template <arith_op_t OP>
void first_pass(const short int *ca, const short int *cb, uint64 count, const scales_t &s, extremes_t &ext)
{
    double lo = ext.lo, hi = ext.hi;
    bool finite = ext.finite;
    // In lanes: each result is computed alone, and the extremes of finite results do not
    // depend on the order but for the sign of a zero, which run settles (with a result
    // not finite the extremes are not used).
#pragma omp simd reduction(min : lo) reduction(max : hi) reduction(&& : finite)
    for (uint64 i = 0; i < count; ++i) {
        const double r = combine<OP>(ca[i], cb[i], s.aa, s.ao, s.ba, s.bo);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        finite = finite && std::isfinite(r);
    }
    ext.lo = lo;
    ext.hi = hi;
    ext.finite = finite;
}

// The results again, each as the code of (amplitude, offset) nearest to it: a stretch of
// them scaled, then rounded in the vector lanes of the one rounding. out may be ca: a
// stretch is read whole before its codes are written.
template <arith_op_t OP>
void second_pass(const short int *ca, const short int *cb, short int *out, uint64 count, const scales_t &s,
                 float amplitude, float offset)
{
    constexpr uint64 k_stretch = 2048;
    double scaled[k_stretch];
    const double per_volt = 65534.0 / double(amplitude), o = offset;
    for (uint64 at = 0; at < count; at += k_stretch) {
        const uint64 n = std::min(k_stretch, count - at);
#pragma omp simd
        for (uint64 i = 0; i < n; ++i)
            scaled[i] = (combine<OP>(ca[at + i], cb[at + i], s.aa, s.ao, s.ba, s.bo) - o) * per_volt;
        lib_round_values_to_int16_sat(scaled, out + at, std::size_t(n));
    }
}

uint64 sample_count(const std::string &path)
{
    const std::int64_t len = lib_file_length(path);
    return len > 0 ? uint64(len) / sizeof(short int) : 0;
}

// The results go into b itself (dst == b) or, as a whole new content of the range's
// length, into dst.
template <arith_op_t OP>
int32 run(const record_t *a, const record_t *b, record_t *dst, range_data_t range,
          const cfg_scale_bounds_t &bounds = {})
{
    const std::string tag = std::string("ui_wvmath_form_t::_get_data_by_") + op_name(OP) + ":";
    if (!a || !b || !dst)
        return -1;
    const bool in_place = dst == b;
    if (!in_place && (dst == a || dst->samples.path == a->samples.path || dst->samples.path == b->samples.path)) {
        lib_diag_line(tag + "the result cannot be one of the operands");
        return -1;
    }
    if (!(range.end - range.start >= 1.0)) {
        lib_diag_line(tag + "the size of the two data are different");
        return -1;
    }
    const uint64 first = uint64(cfg_gen_trunc_i64(range.start, 0, INT64_MAX));
    const uint64 count = uint64(cfg_gen_trunc_i64(range.end - range.start, 0, INT64_MAX));
    if (!(range.start >= 0.0) || first + count < first || first + count > sample_count(a->samples.path) ||
        first + count > sample_count(b->samples.path)) {
        lib_diag_line(tag + "the range is out of the data");
        return -1;
    }
    const scales_t scales{a->amp, a->offset, b->amp, b->offset};

    lib_fd_t in_a = lib_open_read(a->samples.path);
    lib_fd_t io_b = in_place ? lib_open_rw(b->samples.path) : lib_open_read(b->samples.path);
    if (!in_a.ok() || !io_b.ok()) {
        lib_diag_line(tag + "file error");
        return -1;
    }

    // The operands' codes side by side in the thread's kept work space, a block of each
    // (the dialog computes again at every change: fresh buffers would fault in anew each
    // time); the team shares it by slots, and the results take the first operand's place.
    const uint64 chunk = lib_math_buffer_samples(count);
    std::unique_ptr<char[]> own;
    short int *const codes_a = reinterpret_cast<short int *>(lib_work_space(2 * chunk * sizeof(short int), own));
    if (!codes_a)
        return -2;
    short int *const codes_b = codes_a + chunk;
    const auto read_operands = [&](uint64 done, uint64 k, uint64 slot) {
        const std::size_t bytes = std::size_t(k) * sizeof(short int);
        const uint64 at = (first + done) * sizeof(short int);
        return lib_pread_all(in_a.get(), codes_a + slot, bytes, at) == bytes &&
               lib_pread_all(io_b.get(), codes_b + slot, bytes, at) == bytes;
    };

    // First pass: the extremes of the results, which decide their scale. Each thread
    // works its own run of every block; the extremes of the runs are combined afterwards
    // (exactly: min and max do not depend on the order).
    std::vector<extremes_t> runs(std::size_t(lib_math_threads(count)));
    bool ok = lib_math_stream_blocks(count, [&](int t, uint64 done, uint64 k, uint64 slot) {
        if (!read_operands(done, k, slot))
            return false;
        first_pass<OP>(codes_a + slot, codes_b + slot, k, scales, runs[t]);
        return true;
    });
    if (!ok) {
        lib_diag_line(tag + "file error");
        return -1;
    }
    extremes_t ext;
    for (const extremes_t &r : runs) {
        ext.lo = std::min(ext.lo, r.lo);
        ext.hi = std::max(ext.hi, r.hi);
        ext.finite = ext.finite && r.finite;
    }
    // A zero of either sign counts as +0, whichever the lanes and threads met first.
    ext.lo += 0.0;
    ext.hi += 0.0;
    // The span, at least 0.1 V, around the middle, or where that passes a rail of the
    // bounds, at the offset the generator takes.
    const cfg_wv_scale_t scale =
        ext.finite ? cfg_scale_for_volts(bounds, ext.lo, ext.hi, 0.1f) : cfg_wv_scale_t{NAN, NAN};
    const float amplitude = scale.amp, offset = scale.offset;
    if (!std::isfinite(amplitude) || !std::isfinite(offset)) {
        lib_diag_line(tag + "the result is not finite");
        return -1;
    }
    if (OP == arith_op_t::sub) {
        lib_diag_line("new_amp is " + number_to_string(amplitude));
        lib_diag_line("new_offest is " + number_to_string(offset));
    }

    // Second pass: the results computed again from the operands, in double, each the
    // code nearest to it, written into b, or into a new content of out that takes its
    // place only when whole.
    std::unique_ptr<lib_math_replace_file_t> replace;
    if (!in_place)
        replace.reset(new lib_math_replace_file_t(dst->samples.path, false));
    ok = lib_math_stream_blocks(count, [&](int, uint64 done, uint64 k, uint64 slot) {
        if (!read_operands(done, k, slot))
            return false;
        short int *const out = codes_a + slot;
        second_pass<OP>(codes_a + slot, codes_b + slot, out, k, scales, amplitude, offset);
        const std::size_t bytes = std::size_t(k) * sizeof(short int);
        if (replace)
            return replace->write(out, bytes, done * sizeof(short int));
        return lib_pwrite_all(io_b.get(), out, bytes, (first + done) * sizeof(short int)) == bytes;
    });
    if (!ok || (replace && !replace->commit())) {
        lib_diag_line(tag + "file error");
        return -1;
    }
    dst->amp = amplitude;
    dst->offset = offset;
    return 0;
}

} // namespace

int32 lib_math_get_data_by_add(const record_t *a, uint32, record_t *b, range_data_t range)
{
    return run<arith_op_t::add>(a, b, b, range);
}

int32 lib_math_get_data_by_sub(const record_t *a, uint32, record_t *b, range_data_t range)
{
    return run<arith_op_t::sub>(a, b, b, range);
}

int32 lib_math_get_data_by_mul(const record_t *a, uint32, record_t *b, range_data_t range)
{
    return run<arith_op_t::mul>(a, b, b, range);
}

int32 lib_math_get_data_by_div(const record_t *a, uint32, record_t *b, range_data_t range)
{
    return run<arith_op_t::div>(a, b, b, range);
}

int32 lib_math_get_data_by(lib_math_op_t op, const record_t *a, const record_t *b, record_t *out,
                           range_data_t range, const cfg_scale_bounds_t &bounds)
{
    if (out == b) // the in-place form is another call
        return -1;
    switch (op) {
    case LIB_MATH_ADD:
        return run<arith_op_t::add>(a, b, out, range, bounds);
    case LIB_MATH_SUB:
        return run<arith_op_t::sub>(a, b, out, range, bounds);
    case LIB_MATH_MUL:
        return run<arith_op_t::mul>(a, b, out, range, bounds);
    case LIB_MATH_DIV:
        return run<arith_op_t::div>(a, b, out, range, bounds);
    }
    return -1;
}
