#include "cfg_instr_limit.h"
#include "lib_alloc.h"
#include "lib_file_io.h"
#include "lib_sample_conv.h"
#include "lib_wv_arith.h"
#include "math_test_util.h"
#include "test_alloc_count.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using record_t = lib_wv_data_t<short>;
using arith_fn_t = int32 (*)(const record_t *, uint32, record_t *, range_data_t);

record_t make(const std::vector<short> &codes, float amp, float offset)
{
    record_t r;
    fill_record(r, codes);
    r.amp = amp;
    r.offset = offset;
    return r;
}

// Volts per code of 1: amplitude 65534.
constexpr float k_one_volt_codes = 65534.0f;

struct arith_case_t
{
    const char *name;
    arith_fn_t fn;
    std::vector<short> a;
    float a_amp, a_offset;
    std::vector<short> b;
    float b_amp, b_offset;
    std::vector<short> codes; // b's codes afterwards
    float amp, offset;        // b's amplitude and offset afterwards
};

// Each operation by its code and as its in-place function.
const struct
{
    lib_math_op_t op;
    arith_fn_t fn;
} k_ops[] = {{LIB_MATH_ADD, lib_math_get_data_by_add},
             {LIB_MATH_SUB, lib_math_get_data_by_sub},
             {LIB_MATH_MUL, lib_math_get_data_by_mul},
             {LIB_MATH_DIV, lib_math_get_data_by_div}};

// The value an operation gives for the volts of two codes, in T; a divisor of 0 V is
// replaced as the arithmetic replaces it, both operands of a division taken as floats.
template <typename T> T combine_volts(lib_math_op_t op, T va, T vb)
{
    switch (op) {
    case LIB_MATH_ADD:
        return va + vb;
    case LIB_MATH_SUB:
        return va - vb;
    case LIB_MATH_MUL:
        return va * vb;
    case LIB_MATH_DIV:
        return T(float(va)) / T(float(vb) == 0.0f ? 1e-7f : float(vb));
    }
    return 0;
}

} // namespace

TEST(WaveArith, ResultsAreRescaledToFullScale)
{
    const arith_case_t cases[] = {
        {"constant sum: minimum amplitude around 3.5 V", lib_math_get_data_by_add, {0, 0, 0}, 2.0f, 1.0f, {0, 0, 0},
         2.0f, 2.5f, {0, 0, 0}, 0.1f, 3.5f},
        {"-3 V to 5 V", lib_math_get_data_by_add, {-3, 1, 5, 2}, k_one_volt_codes, 0.0f, {0, 0, 0, 0}, 2.0f, 0.0f,
         {-32767, 0, 32767, 8192}, 8.0f, 1.0f},
        {"a span of 0.05 V: both ends halfway between two codes, the outer one taken", lib_math_get_data_by_add,
         {0, 0}, 2.0f, 0.0f, {0, 32767}, 0.1f, 0.0f, {-16384, 16384}, 0.1f, 0.025f},
        {"1.9 code steps round to 2", lib_math_get_data_by_add, {-32767, 32767, 1, -1}, 20.0f, 0.0f,
         {0, 0, 1, -1}, 18.0f, 0.0f, {-32767, 32767, 2, -2}, 20.0f, 0.0f},
        {"subtraction is a - b", lib_math_get_data_by_sub, {1, 1}, k_one_volt_codes, 0.0f, {3, 3},
         k_one_volt_codes, 0.0f, {0, 0}, 0.1f, -2.0f},
        {"subtraction over a span", lib_math_get_data_by_sub, {4, 0, -2}, k_one_volt_codes, 0.0f, {0, 0, 2},
         k_one_volt_codes, 0.0f, {32767, 0, -32767}, 8.0f, 0.0f},
        {"multiplying by 0 V", lib_math_get_data_by_mul, {100, -32767, 32767}, 2.0f, 0.3f, {0, 0, 0}, 2.0f, 0.0f,
         {0, 0, 0}, 0.1f, 0.0f},
        {"products", lib_math_get_data_by_mul, {2, -3, 1}, k_one_volt_codes, 0.0f, {2, 2, 0}, k_one_volt_codes,
         0.0f, {32767, -32767, 6553}, 10.0f, -1.0f},
        {"2 V / -0.5 V", lib_math_get_data_by_div, {2, -2}, k_one_volt_codes, 0.0f, {0, 0}, k_one_volt_codes,
         -0.5f, {-32767, 32767}, 8.0f, 0.0f},
        {"a zero divisor counts as 1e-7 V", lib_math_get_data_by_div, {1, 2}, k_one_volt_codes, 0.0f, {0, 1},
         k_one_volt_codes, 0.0f, {32767, -32767}, 9999998.0f, 5000001.0f},
    };
    for (const arith_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const record_t a = make(c.a, c.a_amp, c.a_offset);
        record_t b = make(c.b, c.b_amp, c.b_offset);
        b.freq = 55.0;
        ASSERT_EQ(0, c.fn(&a, uint32(c.a.size()), &b, {0.0, double(c.a.size())}));
        EXPECT_EQ(c.codes, contents(b));
        EXPECT_FLOAT_EQ(c.amp, b.amp);
        EXPECT_FLOAT_EQ(c.offset, b.offset);
        EXPECT_EQ(55.0, b.freq);
        EXPECT_EQ(c.a, contents(a)) << "a is only read";
        EXPECT_FALSE(file_exists(lib_wv_companion_path(a.samples.path))) << "the scratch file is gone";
    }
}

// Every result lands on the code nearest its exact value at the result's scale (within
// half a code), for each operation and scales small and large: a 2 mV waveform on a
// 5 V offset plus 0 V gives its own codes back, where float results moved them by up to
// two codes and truncation by one more.
TEST(WaveArith, EachResultLandsWithinHalfACodeOfItsExactValue)
{
    struct case_t
    {
        float a_amp, a_offset, b_amp, b_offset;
    };
    const case_t cases[] = {
        {0.002f, 5.0f, 2.0f, 0.0f}, {0.002f, 5.0f, 0.0031f, 5.0005f}, {3.0f, 0.25f, 5.0f, -1.0f},
        {20.0f, -3.3f, 0.1f, 2.0f}, {1.67557f, -0.337786f, 4.0f, 3.0f},
    };
    const std::vector<short> ca = scrambled_samples(5000, 11);
    for (const auto &o : k_ops) {
        for (const case_t &c : cases) {
            SCOPED_TRACE(testing::Message() << "op " << int(o.op) << ", " << c.a_amp << "@" << c.a_offset << " with "
                                            << c.b_amp << "@" << c.b_offset);
            // b: 0 V throughout where it divides, so the result stays within reach.
            const bool zero_b = c.b_offset == 0.0f || o.op != LIB_MATH_DIV;
            const std::vector<short> cb = zero_b && c.b_offset == 0.0f ? std::vector<short>(5000, 0)
                                                                       : scrambled_samples(5000, 12);
            const record_t a = make(ca, c.a_amp, c.a_offset);
            record_t b = make(cb, c.b_amp, c.b_offset);
            ASSERT_EQ(0, o.fn(&a, 5000, &b, {0.0, 5000.0}));
            const std::vector<short> got = contents(b);
            EXPECT_GE(b.amp, 0.1f);
            for (std::size_t i = 0; i < got.size(); ++i) {
                const long double va = c.a_offset + ca[i] * (long double)c.a_amp / 65534.0L;
                const long double vb = c.b_offset + cb[i] * (long double)c.b_amp / 65534.0L;
                const long double r = combine_volts(o.op, va, vb);
                const long double exact = (r - b.offset) * 65534.0L / b.amp;
                ASSERT_LE(std::fabs((long double)got[i] - exact), 0.5L + 1e-6L) << i;
            }
            if (o.op == LIB_MATH_ADD && c.b_amp == 2.0f) {
                EXPECT_EQ(b.offset, c.a_offset);
            }
        }
    }
}

TEST(WaveArith, SubtractionReportsTheNewScale)
{
    const record_t a = make({1, 1}, k_one_volt_codes, 0.0f);
    record_t b = make({3, 3}, k_one_volt_codes, 0.0f);
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, lib_math_get_data_by_sub(&a, 2, &b, {0.0, 2.0}));
    EXPECT_EQ("new_amp is 0.1\nnew_offest is -2\n", testing::internal::GetCapturedStdout());
}

TEST(WaveArith, OnlyTheRangeIsRewritten)
{
    const record_t a = make(std::vector<short>(30, 100), k_one_volt_codes, 0.0f);
    std::vector<short> before = ramp_samples(30, -15);
    record_t b = make(before, k_one_volt_codes, 0.0f);
    ASSERT_EQ(0, lib_math_get_data_by_add(&a, 30, &b, {10.0, 20.0}));
    const std::vector<short> after = contents(b);
    for (int i = 0; i < 30; ++i) {
        if (i < 10 || i >= 20) {
            EXPECT_EQ(before[i], after[i]) << i;
        }
    }
    // results 95 ... 104 V: amplitude 9, offset 99.5
    EXPECT_EQ(-32767, after[10]);
    EXPECT_EQ(32767, after[19]);
    EXPECT_FLOAT_EQ(9.0f, b.amp);
    EXPECT_FLOAT_EQ(99.5f, b.offset);
}

TEST(WaveArith, RangesOutsideTheRecordsAreRefusedUntouched)
{
    const record_t a = make(ramp_samples(8), 2.0f, 0.0f);
    const std::vector<short> codes = ramp_samples(8, 50);
    struct case_t
    {
        range_data_t range;
        const char *line;
    } cases[] = {
        {{0.0, 0.5}, "the size of the two data are different"},
        {{3.0, 3.0}, "the size of the two data are different"},
        {{5.0, 2.0}, "the size of the two data are different"},
        {{NAN, 3.0}, "the size of the two data are different"},
        {{-1.0, 3.0}, "the range is out of the data"},
        {{0.0, 9.0}, "the range is out of the data"},
        {{7.0, 9.0}, "the range is out of the data"},
        {{0.0, 1e20}, "the range is out of the data"},
        {{0.0, INFINITY}, "the range is out of the data"},
    };
    for (const case_t &c : cases) {
        record_t b = make(codes, 3.0f, 0.5f);
        testing::internal::CaptureStdout();
        EXPECT_EQ(-1, lib_math_get_data_by_add(&a, 8, &b, c.range)) << c.range.start << " " << c.range.end;
        EXPECT_EQ(std::string("ui_wvmath_form_t::_get_data_by_add:") + c.line + "\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_EQ(codes, contents(b));
        EXPECT_EQ(3.0f, b.amp);
        EXPECT_EQ(0.5f, b.offset);
        EXPECT_FALSE(file_exists(lib_wv_companion_path(a.samples.path)));
    }
    record_t b = make(codes, 3.0f, 0.5f);
    EXPECT_EQ(-1, lib_math_get_data_by_mul(nullptr, 8, &b, {0.0, 8.0}));
    EXPECT_EQ(-1, lib_math_get_data_by_mul(&a, 8, nullptr, {0.0, 8.0}));
}

TEST(WaveArith, ChunkSeamsGiveTheSameResult)
{
    std::vector<short> ca(1000), cb(1000);
    for (int i = 0; i < 1000; ++i) {
        ca[i] = short((i * 7919) % 65535 - 32767);
        cb[i] = short((i * 104729) % 60001 - 30000);
    }
    const arith_fn_t fns[] = {lib_math_get_data_by_add, lib_math_get_data_by_sub, lib_math_get_data_by_mul,
                              lib_math_get_data_by_div};
    for (arith_fn_t fn : fns) {
        const record_t a = make(ca, 3.0f, 0.25f);
        record_t whole = make(cb, 5.0f, -1.0f), chunked = make(cb, 5.0f, -1.0f);
        ASSERT_EQ(0, fn(&a, 1000, &whole, {1.0, 999.0}));
        {
            block_scope_t block(7);
            ASSERT_EQ(0, fn(&a, 1000, &chunked, {1.0, 999.0}));
        }
        EXPECT_EQ(contents(whole), contents(chunked));
        EXPECT_EQ(whole.amp, chunked.amp);
        EXPECT_EQ(whole.offset, chunked.offset);
    }
}

// Every operation, in place and into a record of its own, with a team of eight over
// lengths whose last block is shorter than the others gives, run after run, the bytes
// one thread gives.
TEST(WaveArith, TeamsAcrossBlockSeamsGiveTheOneThreadResult)
{
    block_scope_t block(k_seam_block);
    for (const uint32 n : seam_lengths()) {
        const std::vector<short> ca = scrambled_samples(n, 1), cb = scrambled_samples(n, 2);
        const record_t a = make(ca, 3.0f, 0.25f);
        for (const auto &o : k_ops) {
            SCOPED_TRACE("op " + std::to_string(int(o.op)) + " N=" + std::to_string(n));
            // A range that starts past the first sample, as a selection does.
            const range_data_t range{3.0, double(n)};
            record_t one = make(cb, 5.0f, -1.0f);
            {
                test_team_scope_t threads(1);
                ASSERT_EQ(0, o.fn(&a, n, &one, range));
            }
            const std::vector<short> expected = contents(one);
            test_team_scope_t threads(8);
            for (int r = 0; r < k_team_repeats / 2; ++r) {
                record_t in_place = make(cb, 5.0f, -1.0f);
                ASSERT_EQ(0, o.fn(&a, n, &in_place, range));
                ASSERT_TRUE(same_samples(expected, contents(in_place))) << "in place, run " << r;
                EXPECT_EQ(one.amp, in_place.amp);
                EXPECT_EQ(one.offset, in_place.offset);
                const record_t b = make(cb, 5.0f, -1.0f);
                record_t out;
                ASSERT_EQ(0, lib_math_get_data_by(o.op, &a, &b, &out, range));
                ASSERT_TRUE(same_samples(std::vector<short>(expected.begin() + 3, expected.end()), contents(out)))
                    << "own record, run " << r;
            }
        }
    }
}

TEST(WaveArith, FileFailuresReturnMinusOneAndKeepB)
{
    const std::vector<short> codes = ramp_samples(1000);
    auto expect_untouched = [&](const record_t &b) {
        EXPECT_EQ(codes, contents(b));
        EXPECT_EQ(2.0f, b.amp);
        EXPECT_EQ(0.0f, b.offset);
    };
    {
        record_t a = make(codes, 2.0f, 0.0f), b = make(codes, 2.0f, 0.0f);
        std::remove(a.samples.path.c_str());
        EXPECT_EQ(-1, lib_math_get_data_by_add(&a, 1000, &b, {0.0, 1000.0})) << "a missing";
        expect_untouched(b);
    }
    {
        const record_t a = make(codes, 2.0f, 0.0f);
        record_t b = make(ramp_samples(999), 2.0f, 0.0f);
        EXPECT_EQ(-1, lib_math_get_data_by_add(&a, 1000, &b, {0.0, 1000.0})) << "b too short";
        EXPECT_EQ(ramp_samples(999), contents(b));
    }
    {
        // In place no file grows (no scratch file of 4000 bytes either): a limit past b's
        // 2000 bytes does not stop it.
        const record_t a = make(codes, 2.0f, 0.0f);
        record_t b = make(codes, 2.0f, 0.0f);
        {
            file_size_limit_t limit(3000);
            EXPECT_EQ(0, lib_math_get_data_by_sub(&a, 1000, &b, {0.0, 1000.0})) << "no room to grow";
        }
        EXPECT_EQ(std::vector<short>(1000, 0), contents(b));
    }
    {
        // A file at the name the results once waited under is neither read nor written.
        const record_t a = make(codes, 2.0f, 0.0f);
        record_t b = make(codes, 2.0f, 0.0f);
        write_file(lib_wv_companion_path(a.samples.path), std::string(400, 'x'));
        ASSERT_EQ(0, lib_math_get_data_by_sub(&a, 1000, &b, {0.0, 1000.0}));
        EXPECT_EQ(std::vector<short>(1000, 0), contents(b));
        EXPECT_EQ(file_size(lib_wv_companion_path(a.samples.path)), 400);
    }
}

TEST(WaveArith, NonFiniteResultIsRefused)
{
    const record_t a = make({32767, 1}, 2e30f, 0.0f);
    record_t b = make({32767, 1}, 2e30f, 0.0f);
    EXPECT_EQ(-1, lib_math_get_data_by_mul(&a, 2, &b, {0.0, 2.0}));
    EXPECT_EQ((std::vector<short>{32767, 1}), contents(b));
    EXPECT_EQ(2e30f, b.amp);
}

// Without memory for its work space, the thread's kept one or, for blocks whose operands
// outgrow it, one of its own, the pass refuses and b stays as it was.
TEST(WaveArith, FailedAllocationReturnsMinusTwo)
{
    const uint32 beyond = uint32(LIB_TRANSFER_BYTES / (2 * sizeof(short))) + 1;
    const struct
    {
        const char *name;
        uint32 n, block;
    } cases[] = {{"kept work space", 64, 0}, {"work space of its own", beyond, beyond}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        block_scope_t blocks(c.block);
        const record_t a = make(ramp_samples(int(c.n)), 2.0f, 0.0f);
        record_t b = make(ramp_samples(int(c.n), 9), 2.0f, 0.0f);
        {
            lib_alloc_fail_scope_t fail(1);
            EXPECT_EQ(-2, lib_math_get_data_by_add(&a, c.n, &b, {0.0, double(c.n)}));
        }
        EXPECT_TRUE(same_samples(ramp_samples(int(c.n), 9), contents(b)));
        EXPECT_EQ(2.0f, b.amp);
        EXPECT_FALSE(file_exists(lib_wv_companion_path(a.samples.path)));
    }
}

// Blocks whose operands outgrow the kept work space are staged in one of the pass's own,
// laid out alike: the same codes and scale.
TEST(WaveArith, BlocksBeyondTheKeptWorkSpaceGiveTheSameResult)
{
    const uint32 block = uint32(LIB_TRANSFER_BYTES / (2 * sizeof(short))) + 1, n = block + 1000;
    const record_t a = make(scrambled_samples(n, 1), 3.0f, 0.5f);
    const record_t b = make(scrambled_samples(n, 2), 2.0f, -0.25f);
    for (const auto &o : k_ops) {
        SCOPED_TRACE(int(o.op));
        record_t kept = make({0}, 2.0f, 0.0f), own = make({0}, 2.0f, 0.0f);
        ASSERT_EQ(0, lib_math_get_data_by(o.op, &a, &b, &kept, {0.0, double(n)}));
        {
            block_scope_t blocks(block);
            ASSERT_EQ(0, lib_math_get_data_by(o.op, &a, &b, &own, {0.0, double(n)}));
        }
        EXPECT_TRUE(same_samples(contents(kept), contents(own)));
        EXPECT_EQ(kept.amp, own.amp);
        EXPECT_EQ(kept.offset, own.offset);
    }
}

// The dialog computes again at every change: a pass run again stages its operands in the
// work space the calling thread keeps and allocates no block for them (two blocks of
// operands and one of results would be 3 * 512 pages), only its bookkeeping. What the pass
// asks for is counted where it asks, so that neither the rest of the process, the
// sanitizers nor the machine's load moves the figure.
TEST(WaveArith, ComputingAgainTouchesNoFreshPages)
{
    const uint32 n = LIB_MATH_BLOCK_SAMPLES + LIB_MATH_BLOCK_SAMPLES / 2;
    const record_t a = make(scrambled_samples(n, 3), 2.0f, 0.0f);
    const record_t b = make(scrambled_samples(n, 4), 2.0f, 0.0f);
    record_t out = make({0}, 2.0f, 0.0f);
    ASSERT_EQ(0, lib_math_get_data_by(LIB_MATH_ADD, &a, &b, &out, {0.0, double(n)}));
    test_alloc_count_t count;
    ASSERT_EQ(0, lib_math_get_data_by(LIB_MATH_MUL, &a, &b, &out, {0.0, double(n)}));
    EXPECT_LT(count.bytes(), 16u << 10) << "bytes allocated by a pass run again";
}

// The form with its own result record computes what the in-place form writes into b,
// leaves b as it was, and keeps its result record whole when it fails.
TEST(WaveArith, SeparateResultMatchesTheInPlaceForm)
{
    std::vector<short> ca(500), cb(500);
    for (int i = 0; i < 500; ++i) {
        ca[i] = short((i * 7919) % 65535 - 32767);
        cb[i] = short((i * 104729) % 60001 - 30000);
    }
    for (const auto &o : k_ops) {
        SCOPED_TRACE(int(o.op));
        const record_t a = make(ca, 3.0f, 0.25f);
        record_t in_place = make(cb, 5.0f, -1.0f);
        const record_t b = make(cb, 5.0f, -1.0f);
        record_t out = make({7, 7, 7}, 2.0f, 0.0f);
        out.freq = 12.0;
        ASSERT_EQ(0, o.fn(&a, 500, &in_place, {0.0, 500.0}));
        ASSERT_EQ(0, lib_math_get_data_by(o.op, &a, &b, &out, {0.0, 500.0}));
        EXPECT_EQ(contents(in_place), contents(out));
        EXPECT_EQ(in_place.amp, out.amp);
        EXPECT_EQ(in_place.offset, out.offset);
        EXPECT_EQ(12.0, out.freq);
        EXPECT_EQ(cb, contents(b)) << "b is only read";
        EXPECT_EQ(5.0f, b.amp);
    }

    const record_t a = make(ca, 3.0f, 0.25f);
    record_t b = make(cb, 5.0f, -1.0f);
    record_t out = make({7, 7, 7}, 2.0f, 0.5f);
    EXPECT_EQ(-1, lib_math_get_data_by(LIB_MATH_ADD, &a, &b, &b, {0.0, 500.0})) << "never into b";
    EXPECT_EQ(-1, lib_math_get_data_by(LIB_MATH_ADD, &a, &b, const_cast<record_t *>(&a), {0.0, 500.0}));
    EXPECT_EQ(-1, lib_math_get_data_by(LIB_MATH_ADD, &a, &b, nullptr, {0.0, 500.0}));
    EXPECT_EQ(-1, lib_math_get_data_by(LIB_MATH_ADD, &a, &b, &out, {0.0, 501.0}));
    {
        lib_alloc_fail_scope_t fail(1);
        EXPECT_EQ(-2, lib_math_get_data_by(LIB_MATH_MUL, &a, &b, &out, {0.0, 500.0}));
    }
    {
        file_size_limit_t limit(900); // a full disk

        EXPECT_EQ(-1, lib_math_get_data_by(LIB_MATH_SUB, &a, &b, &out, {0.0, 500.0}));
    }
    EXPECT_EQ((std::vector<short>{7, 7, 7}), contents(out));
    EXPECT_EQ(2.0f, out.amp);
    EXPECT_EQ(0.5f, out.offset);
    EXPECT_EQ(cb, contents(b));
}

// Every code of the result is the one-value rounding of that result at the record's new
// scale, computed sample by sample in the engine's own order of operations: over
// lengths and a selection whose samples straddle the rounding's stretches and the
// blocks' seams, with one thread and a team; the sums and differences of whole volts
// land on ties of half a code throughout, a divisor of 0 V is replaced, and the other
// operations land near the saturated ends.
TEST(WaveArith, EachCodeIsTheOneValueRoundingOfItsResult)
{
    const auto plain = [](lib_math_op_t op, short ca, short cb, const record_t &a, const record_t &b,
                          const record_t &out) {
        const double va = double(a.offset) + double(ca) * double(a.amp) * 0.5 / 32767.0;
        const double vb = double(b.offset) + double(cb) * double(b.amp) * 0.5 / 32767.0;
        const double r = combine_volts(op, va, vb);
        return lib_round_to_int16_sat((r - double(out.offset)) * (65534.0 / double(out.amp)));
    };
    struct scale_t
    {
        float a_amp, a_offset, b_amp, b_offset;
    };
    // Amplitude 65534: a code is its volts, so a sum spans -65534 to 65534 V, a code is
    // two volts and every odd sum a tie.
    const scale_t scales[] = {{65534.0f, 0.0f, 65534.0f, 0.0f}, {3.0f, 0.25f, 5.0f, -1.0f}};
    struct length_t
    {
        uint32 n, block; // block 0: the engine's own
    };
    const length_t lengths[] = {{6, k_seam_block},     {2050, k_seam_block},  {2051, k_seam_block},
                                {4101, k_seam_block},  {4102, k_seam_block},  {12301, k_seam_block},
                                {65537, k_seam_block}, {(1u << 20) + 4099, 0}};
    for (const length_t &len : lengths) {
        block_scope_t block(len.block);
        std::vector<short> ca = scrambled_samples(len.n, 21), cb = scrambled_samples(len.n, 22);
        ca[3] = cb[3] = -32767; // the extremes of the sums
        ca[len.n - 1] = cb[len.n - 1] = 32767;
        cb[4] = 0; // 0 V at the whole-volt scale: a divisor replaced
        for (const scale_t &s : scales) {
            const record_t a = make(ca, s.a_amp, s.a_offset), b = make(cb, s.b_amp, s.b_offset);
            for (const auto &o : k_ops) {
                for (const int threads : {1, 8}) {
                    SCOPED_TRACE(testing::Message() << "op " << int(o.op) << ", " << len.n << " samples, scale "
                                                    << s.a_amp << ", " << threads << " threads");
                    test_team_scope_t team(threads);
                    // From sample 3 on, as a selection starts.
                    record_t out;
                    ASSERT_EQ(0, lib_math_get_data_by(o.op, &a, &b, &out, {3.0, double(len.n)}));
                    const std::vector<short> got = contents(out);
                    ASSERT_EQ(got.size(), len.n - 3);
                    for (uint32 i = 3; i < len.n; ++i)
                        ASSERT_EQ(got[i - 3], plain(o.op, ca[i], cb[i], a, b, out)) << "sample " << i;
                }
            }
        }
    }
}

// Results that are all zero, of both signs (a negative volt times 0 V is -0), give the
// offset +0 whichever order the threads and vector lanes meet them in.
TEST(WaveArith, ZerosOfEitherSignGiveAPositiveZeroOffset)
{
    block_scope_t block(k_seam_block);
    for (const uint32 n : {2u, 70001u}) {
        std::vector<short> ca(n);
        for (uint32 i = 0; i < n; ++i)
            ca[i] = short(i % 2 ? 1000 : -1000);
        const record_t a = make(ca, 2.0f, 0.0f), b = make(std::vector<short>(n, 0), 2.0f, 0.0f);
        for (const int threads : {1, 8}) {
            SCOPED_TRACE(testing::Message() << n << " samples, " << threads << " threads");
            test_team_scope_t team(threads);
            record_t out;
            ASSERT_EQ(0, lib_math_get_data_by(LIB_MATH_MUL, &a, &b, &out, {0.0, double(n)}));
            EXPECT_EQ(std::vector<short>(n, 0), contents(out));
            EXPECT_EQ(0.1f, out.amp);
            EXPECT_EQ(0.0f, out.offset);
            EXPECT_FALSE(std::signbit(out.offset));
        }
    }
}

// A result near a rail of the generator the document is for: about its middle, at least
// 0.1 V wide, the full scale would pass the rail and a send would be refused for the
// offset. Given the generator's bounds, the scale is one it takes, still at least 0.1 V,
// and every result keeps its volts within half a code: a document at either rail of
// every model, spanning below, at and above the least amplitude and beyond 0.1 V, plus 0
// V and times 1 V. Control: without bounds the scale stays about the middle.
TEST(WaveArith, AResultAtARailHasAScaleTheGeneratorTakes)
{
    const uint32 n = 2000;
    std::vector<short> sine(n);
    for (uint32 i = 0; i < n; ++i)
        sine[i] = short(std::lround(32767.0 * std::sin(2.0 * M_PI * i / 1000.0)));
    const record_t zero = make(std::vector<short>(n, 0), 2.0f, 0.0f);
    const record_t one = make(std::vector<short>(n, 0), 2.0f, 1.0f);
    for (int m = INSTR_ZQW8000A; m <= INSTR_OVT2000X_PLUS; ++m)
        for (const double side : {1.0, -1.0})
            for (const double span : {0.5, 1.0, 3.0, 150.0}) {
                const cfg_scale_bounds_t bounds = cfg_scale_bounds_of(instr_zqw_t(m), 1000.0, LIB_CH1);
                const double rail = bounds.max_amp * 0.5, volts = bounds.min_amp * span;
                const cfg_wv_scale_t doc = cfg_scale_for_volts(bounds, side > 0 ? rail - volts : -rail,
                                                               side > 0 ? rail : -rail + volts);
                const record_t a = make(sine, doc.amp, doc.offset);
                for (const lib_math_op_t op : {LIB_MATH_ADD, LIB_MATH_MUL}) {
                    SCOPED_TRACE("model " + std::to_string(m) + (side > 0 ? ", top" : ", bottom") + " rail, " +
                                 std::to_string(volts) + " V, " + (op == LIB_MATH_ADD ? "+ 0 V" : "x 1 V"));
                    record_t out = make({0}, 2.0f, 0.0f);
                    ASSERT_EQ(0, lib_math_get_data_by(op, &a, op == LIB_MATH_ADD ? &zero : &one, &out,
                                                      {0.0, double(n)}, bounds));
                    EXPECT_GE(out.amp, 0.1f);
                    EXPECT_LE(out.amp, bounds.max_amp);
                    EXPECT_GE(out.offset, instr_min_offset_within(bounds.max_amp, out.amp));
                    EXPECT_LE(out.offset, instr_max_offset_within(bounds.max_amp, out.amp));
                    std::vector<short> got;
                    out.read_all(got);
                    ASSERT_EQ(got.size(), n);
                    for (uint32 i = 0; i < n; ++i) {
                        const double want = double(doc.offset) + sine[i] * double(doc.amp) / 65534.0;
                        const double at = double(out.offset) + got[i] * double(out.amp) / 65534.0;
                        ASSERT_LE(std::fabs(at - want), double(out.amp) / 65534.0 * (0.5 + 1e-6)) << i;
                    }
                    record_t free = make({0}, 2.0f, 0.0f);
                    ASSERT_EQ(0, lib_math_get_data_by(op, &a, op == LIB_MATH_ADD ? &zero : &one, &free,
                                                      {0.0, double(n)}));
                    // The sine's codes reach -32767 and 32767: its middle is the document's offset.
                    EXPECT_NEAR(free.offset, doc.offset, 1e-5) << "without bounds, about the middle";
                }
            }
}
