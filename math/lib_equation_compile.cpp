#include "lib_equation_compile.h"

#include "cfg_wv_data_ops.h"
#include "cfg_wv_gen.h"
#include "lib_alloc.h"
#include "lib_expr_calc.h"
#include "lib_expr_program.h"
#include "lib_file_io.h"
#include "lib_math_block.h"
#include "lib_math_file.h"
#include "lib_sample_conv.h"
#include "plat_fs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using record_t = lib_wv_data_t<short int>;

std::atomic<bool> g_fast_path{true};

// Below this many values a stretch is evaluated on the calling thread alone.
constexpr uint64 k_parallel_min = 1024;

// How one run of values ended.
struct share_t
{
    uint64 first = UINT64_MAX;     // position of the run in its line's values
    uint64 failed_at = UINT64_MAX; // position of the value that failed, if any
    int32 status = LIB_EXPR_OK;
    float lo = 0.0f;
    float hi = 0.0f;
    bool any = false;
};

// One compile: the evaluator with its parameters, the scratch file and the state that
// carries from line to line.
class compile_run_t
{
public:
    compile_run_t(int32 samples, lib_equation_span_t *span) : m_samples(samples), m_span(span) {}
    // However the compile ended: the scratch file would otherwise outlive the program.
    ~compile_run_t()
    {
        m_scratch.reset();
        if (m_made)
            std::remove(m_scratch_path.c_str());
    }
    compile_run_t(const compile_run_t &) = delete;
    compile_run_t &operator=(const compile_run_t &) = delete;

    bool open_scratch()
    {
        const std::string cwd = plat_getcwd();
        if (cwd.empty())
            return false;
        m_scratch_path = cwd + "/temp_data.bin";
        if (lib_file_exists(m_scratch_path))
            std::remove(m_scratch_path.c_str());
        m_scratch = lib_open_trunc(m_scratch_path);
        m_made = m_scratch.ok();
        return m_made;
    }

    // One line with its blanks removed; LIB_EXPR_NOT_THIS never comes back.
    int32 line(const std::string &text)
    {
        if (m_samples < 1)
            return LIB_EXPR_OUT_OF_RANGE;
        int32 status = m_calc.parse_equation(text);
        if (status != LIB_EXPR_NOT_THIS)
            return status;
        double first = 0.0, last = 0.0;
        status = m_calc.parse_range_exact(text, m_samples, &first, &last);
        if (status > LIB_EXPR_ERROR) {
            m_span->x_range_start = std::trunc(first);
            m_span->x_range_end = std::trunc(last);
            m_range_seen = true;
            return status;
        }
        if (status != LIB_EXPR_NOT_THIS)
            return status;
        if (!m_range_seen) {
            m_span->x_range_start = 0.0;
            m_span->x_range_end = double(m_samples) - 1.0;
        }
        return expression(m_calc.replace_params(m_calc.replace_pi(text)));
    }

    int32 convert(record_t *result);

private:
    int32 expression(const std::string &text);
    share_t evaluate_run(const lib_expr_program_t &program, const std::string &text, uint64 first, double length,
                         uint64 count, float *out) const;

    int32 m_samples;
    lib_equation_span_t *m_span;
    lib_expr_calc_t m_calc;
    std::string m_scratch_path;
    lib_fd_t m_scratch;
    bool m_made = false; // whether this compile made the scratch file
    uint64 m_written = 0; // values in the scratch file
    bool m_first_value = true;
    bool m_range_seen = false;
    std::unique_ptr<float[]> m_values;
    uint64 m_capacity = 0;
};

float x_at(uint64 index, double length)
{
    return static_cast<float>(double(index) / length);
}

// The count values of sample indices first, first + 1, ... into out; stops at the first
// that fails (failed_at then relative to first). The compiled program takes blocks of
// x; what it leaves open goes to the textual evaluator one x at a time.
share_t compile_run_t::evaluate_run(const lib_expr_program_t &program, const std::string &text, uint64 first,
                                    double length, uint64 count, float *out) const
{
    constexpr std::size_t block = lib_expr_program_t::block;
    share_t share;
    std::unique_ptr<lib_expr_calc_t> calc; // a copy of the evaluator, made when first needed
    float x[block], v[block];
    bool ok[block];
    for (uint64 at = 0; at < count; at += block) {
        const std::size_t n = std::size_t(std::min<uint64>(block, count - at));
        for (std::size_t i = 0; i < n; ++i)
            x[i] = x_at(first + at + i, length);
        program.run_block(x, v, ok, n);
        for (std::size_t i = 0; i < n; ++i) {
            int32 status = LIB_EXPR_OK;
            if (!ok[i]) {
                if (!calc)
                    calc.reset(new lib_expr_calc_t(m_calc));
                v[i] = 0.0f;
                status = calc->evaluate(text, x[i], &v[i]);
            }
            // An infinite or undefined value has no sample: it fails its line.
            if (status == LIB_EXPR_OK && !std::isfinite(v[i]))
                status = LIB_EXPR_DOMAIN;
            if (status != LIB_EXPR_OK) {
                share.failed_at = at + i;
                share.status = status;
                return share;
            }
            out[at + i] = v[i];
            if (!share.any) {
                share.lo = share.hi = v[i];
                share.any = true;
            }
            share.lo = std::min(share.lo, v[i]);
            share.hi = std::max(share.hi, v[i]);
        }
    }
    return share;
}

// The values of one expression line, in the runs and blocks of lib_math_stream_blocks:
// each thread evaluates its run of a block and writes it to the scratch file at its
// place, and goes on to the next block without waiting for the others. After a failure
// the runs past it are not needed; the extremes are those of the values before it.
int32 compile_run_t::expression(const std::string &text)
{
    const uint64 start = uint64(m_span->x_range_start);
    const uint64 end = uint64(m_span->x_range_end);
    const uint64 total = end - start + 1;
    const double length = double(total);
    if (!m_values) {
        // Every range lies within the samples, so no line needs more than this.
        m_capacity = lib_math_buffer_samples(uint64(m_samples));
        m_values = lib_alloc_array<float>(m_capacity);
        if (!m_values)
            return LIB_EXPR_NO_MEMORY;
    }
    lib_expr_program_t program;
    if (g_fast_path.load())
        program.compile(text);

    const uint64 block = lib_math_block_samples();
    const int threads = lib_math_threads(total, k_parallel_min);
    // One share per run, by block and then by thread: in the order of the values.
    std::vector<share_t> shares(std::size_t((total + block - 1) / block) * std::size_t(threads));
    std::atomic<uint64> failed{UINT64_MAX};
    const uint64 written = m_written;
    const bool ok = lib_math_stream_blocks(
        total,
        [&](int t, uint64 at, uint64 count, uint64 slot) {
            if (at > failed.load(std::memory_order_relaxed))
                return true;
            float *out = m_values.get() + slot;
            share_t &share = shares[std::size_t(at / block) * std::size_t(threads) + std::size_t(t)];
            share = evaluate_run(program, text, start + at, length, count, out);
            share.first = at;
            if (share.failed_at != UINT64_MAX) {
                const uint64 here = at + share.failed_at;
                for (uint64 seen = failed.load(); here < seen && !failed.compare_exchange_weak(seen, here);) {
                }
                return true;
            }
            const std::size_t bytes = std::size_t(count) * sizeof(float);
            return lib_pwrite_all(m_scratch.get(), out, bytes, (written + at) * sizeof(float)) == bytes;
        },
        k_parallel_min);
    const uint64 failed_at = failed.load();
    int32 status = LIB_EXPR_OK;
    for (const share_t &s : shares) {
        if (s.first == UINT64_MAX || s.first > failed_at)
            continue;
        if (s.any) {
            if (m_first_value) {
                m_span->value_min = m_span->value_max = s.lo;
                m_first_value = false;
            }
            m_span->value_min = std::min(m_span->value_min, double(s.lo));
            m_span->value_max = std::max(m_span->value_max, double(s.hi));
        }
        if (s.failed_at != UINT64_MAX && s.first + s.failed_at == failed_at)
            status = s.status;
    }
    if (failed_at != UINT64_MAX) {
        if (m_first_value)
            m_span->value_min = m_span->value_max = 0.0;
        m_calc.set_var(x_at(start + failed_at, length));
        return status;
    }
    if (!ok)
        return LIB_EXPR_NOT_WRITTEN;
    m_written += total;
    m_calc.set_var(x_at(end, length));
    return LIB_EXPR_OK;
}

int32 compile_run_t::convert(record_t *result)
{
    const float half = static_cast<float>((m_span->value_max - m_span->value_min) * 0.5);
    const float mid = static_cast<float>((m_span->value_max + m_span->value_min) * 0.5);
    m_scratch.reset();
    lib_fd_t in = lib_open_read(m_scratch_path);
    const std::int64_t len = lib_file_length(m_scratch_path);
    if (!in.ok() || len < 0 || !result)
        return LIB_EXPR_NOT_WRITTEN;
    const uint64 count = uint64(len) / sizeof(float);

    lib_math_replace_file_t out(result->samples.path, true);
    const uint64 block = lib_math_buffer_samples(count);
    std::unique_ptr<float[]> values = lib_alloc_array<float>(block);
    std::unique_ptr<short int[]> codes = lib_alloc_array<short int>(block);
    if (!values || !codes)
        return LIB_EXPR_NO_MEMORY;
    const bool ok = lib_math_stream_blocks(count, [&](int, uint64 at, uint64 k, uint64 slot) {
        if (lib_pread_all(in.get(), values.get() + slot, k * sizeof(float), at * sizeof(float)) != k * sizeof(float))
            return false;
        // A constant result has no span to scale: every code is 0, the offset its value.
        if (half == 0.0f)
            std::fill(codes.get() + slot, codes.get() + slot + k, short(0));
        else
            for (uint64 i = slot; i < slot + k; ++i)
                codes[i] = lib_to_int16_sat((double(values[i]) - mid) / half * 32767.0);
        return out.write(codes.get() + slot, k * sizeof(short int), at * sizeof(short int));
    });
    if (!ok || !out.commit())
        return LIB_EXPR_NOT_WRITTEN;
    result->amp = half;
    result->offset = mid;
    return LIB_EXPR_OK;
}

} // namespace

int32 lib_equation_compile(const QStringList &lines, int32 samples, record_t *result, int32 *line,
                           lib_equation_span_t *span)
{
    compile_run_t run(samples, span);
    if (!run.open_scratch())
        return LIB_EXPR_NOT_WRITTEN;
    int32 status = LIB_EXPR_NO_EQUATION;
    for (int l = 0; l < lines.size(); ++l) {
        *line = l + 1;
        const QString &q = lines[l];
        if (q.isEmpty() || q.at(0) == QLatin1Char('#'))
            continue;
        std::string text = q.toUtf8().toStdString();
        lib_str_erase_all(" ", text);
        status = run.line(text);
        if (status <= LIB_EXPR_ERROR)
            return status;
    }
    const int32 converted = run.convert(result);
    return converted == LIB_EXPR_OK ? status : converted;
}

void lib_equation_set_fast_path(bool enabled)
{
    g_fast_path.store(enabled);
}
