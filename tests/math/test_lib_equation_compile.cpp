/*
 * Exercises lib_equation_compile, which turns editor text made of expression, parameter (k0=2),
 * range (range(a,b)), comment and empty lines into the short codes of a waveform record, its amp
 * and offset, and a lib_equation_span_t of the values and the x range. Every test goes through
 * compile, which splits the text at line feeds and returns the status together with the line the
 * compiler reports. The cases pin down several things. Expression lines concatenate, and x follows
 * the range in force. A failure leaves the record as it was, while the span keeps the values seen
 * so far. The scratch file never outlives a compile. Blocks, the textual path and thread teams all
 * give the same bytes.
 */
#include "lib_alloc.h"
#include "lib_equation_compile.h"
#include "lib_expr_calc.h"
#include "math_test_util.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>

namespace {

using record_t = lib_wv_data_t<short>;

// One compile of the editor text (lines separated by line feeds).
struct run_t
{
    int32 status = 0;
    int32 line = 0;
};

// Splitting at each line feed keeps empty lines as entries, so a reported line number counts every
// editor line, comments and blanks included. r.line is whatever the compiler stored, and the tests
// read it even on success.
run_t compile(const QString &text, int32 samples, record_t &result, lib_equation_span_t &span)
{
    run_t r;
    r.status = lib_equation_compile(text.split(QLatin1Char('\n')), samples, &result, &r.line, &span);
    return r;
}

// This is the scratch file's name in the working folder. The tests check that it is gone after
// each compile, and one test plants a leftover under this name first.
const std::string k_scratch = "temp_data.bin";

} // namespace

TEST(EquationCompile, OnePeriodOfSineFillsTheFullScale)
{
    record_t result;
    result.freq = 42.0;
    lib_equation_span_t span;
    // One expression line without a range covers all 1000 samples with x = i / 1000, so x runs 0
    // ... 0.999 and the sine makes exactly one period.
    const run_t r = compile("sin(2*pi*x)", 1000, result, span);
    EXPECT_EQ(38, r.status);
    EXPECT_EQ(1, r.line);
    const std::vector<short> s = contents(result);
    ASSERT_EQ(1000u, s.size());
    EXPECT_EQ(32767, *std::max_element(s.begin(), s.end()));
    EXPECT_EQ(-32767, *std::min_element(s.begin(), s.end()));
    // Sample 250 has x = 0.25 and sin(pi/2) = 1, the top of the span, which maps to 32767. Sample
    // 750 gives -1 and so -32767.
    EXPECT_EQ(32767, s[250]);
    EXPECT_EQ(-32767, s[750]);
    EXPECT_NEAR(0, s[0], 1);
    EXPECT_NEAR(s[100], -s[600], 1);
    EXPECT_FLOAT_EQ(1.0f, float(span.value_max));
    EXPECT_FLOAT_EQ(-1.0f, float(span.value_min));
    // With values from -1 to 1, amp = (1 - (-1)) / 2 = 1 and offset = (1 + -1) / 2 = 0. The freq
    // set before the compile is left untouched.
    EXPECT_FLOAT_EQ(1.0f, result.amp) << "half the span";
    EXPECT_NEAR(0.0f, result.offset, 1e-6);
    EXPECT_EQ(42.0, result.freq);
    EXPECT_EQ(0.0, span.x_range_start);
    // The x range holds sample indices, first and last, so 1000 samples end at 999.
    EXPECT_EQ(999.0, span.x_range_end);
    EXPECT_FALSE(file_exists(k_scratch)) << "deleted after a successful compile";
}

TEST(EquationCompile, LinesCombineByConcatenation)
{
    // In the first case, range lines are 1-based and inclusive: samples 1..5 get 1 and samples
    // 6..10 get 0. The codes therefore sit at both rails, amp and offset are 0.5, and the x range
    // is that of the last range line, indices 5..9. A constant result, such as k1 = 6 or the text
    // 5, gives amp 0, all codes 0 and the constant as the offset.
    struct case_t
    {
        const char *text;
        int32 samples;
        std::vector<short> codes;
        float amp, offset;
        double x_start, x_end;
    } cases[] = {
        {"range(1,5)\n1\nrange(6,10)\n0", 10, {32767, 32767, 32767, 32767, 32767, -32767, -32767, -32767, -32767, -32767},
         0.5f, 0.5f, 5, 9},
        {"# two lines, no range\nx\n\n1-x", 2, {-32767, 0, 32767, 0}, 0.5f, 0.5f, 0, 1},
        // x = 1/2, 2/2, then 0/2, 1/2
        {"range(2,3)\nx\nrange(1,2)\nx", 4, {0, 32767, -32767, 0}, 0.5f, 0.5f, 0, 1},
        {"k0=2\nk1=k0*3\nk1+x*0", 3, {0, 0, 0}, 0.0f, 6.0f, 0, 2},
        {"5", 3, {0, 0, 0}, 0.0f, 5.0f, 0, 2},
        {"-5", 2, {0, 0}, 0.0f, -5.0f, 0, 1},
    };
    // Without a range line, each expression line adds the full sample count. The second case
    // therefore gives 2 + 2 codes: x = 0, 0.5, then 1 - x = 1, 0.5, mapped over 0 ... 1 to -32767,
    // 0, 32767, 0.
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.text);
        record_t result;
        lib_equation_span_t span;
        const run_t r = compile(c.text, c.samples, result, span);
        EXPECT_EQ(38, r.status);
        EXPECT_EQ(c.codes, contents(result));
        EXPECT_FLOAT_EQ(c.amp, result.amp);
        EXPECT_FLOAT_EQ(c.offset, result.offset);
        EXPECT_EQ(c.x_start, span.x_range_start);
        EXPECT_EQ(c.x_end, span.x_range_end);
    }
}

TEST(EquationCompile, XCountsFromTheAbsoluteIndex)
{
    record_t with_range, without, full;
    lib_equation_span_t span;
    // range(101,200) over 300 samples keeps indices 100..199, which is 100 samples. x = i / 100
    // then runs 1.00 ... 1.99, and that sets the value span.
    ASSERT_EQ(38, compile("range(101,200)\nx", 300, with_range, span).status);
    EXPECT_EQ(100u, contents(with_range).size());
    EXPECT_FLOAT_EQ(1.0f, float(span.value_min));
    EXPECT_FLOAT_EQ(1.99f, float(span.value_max));
    EXPECT_EQ(100.0, span.x_range_start);
    EXPECT_EQ(199.0, span.x_range_end);

    lib_equation_span_t a, b;
    ASSERT_EQ(38, compile("x^2", 50, without, a).status);
    // A range over all 50 samples divides by 50 exactly as no range does, so both texts give the
    // same codes.
    ASSERT_EQ(38, compile("range(1,50)\nx^2", 50, full, b).status);
    EXPECT_EQ(contents(without), contents(full));
    EXPECT_EQ(a.value_max, b.value_max);
}

// x of each expression line: the sample's index i counted from the waveform's first
// sample, divided by the number of samples of the range in force. That range is the last
// range line above the line, however many expression lines came between, and all samples
// above the first range line.
TEST(EquationCompile, XOfEachLineFollowsTheRangeInForce)
{
    // Turns absolute sample indices into the x a line sees by dividing each one by the sample
    // count of the range in force.
    const auto over = [](std::vector<double> indices, double count) {
        for (double &i : indices)
            i /= count;
        return indices;
    };
    const std::vector<double> all = over({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10);
    const struct
    {
        const char *text;
        std::vector<std::vector<double>> lines; // the x values of each expression line
    } cases[] = {
        {"x", {all}},
        {"range(3,6)\nx", {over({2, 3, 4, 5}, 4)}},
        {"x\nrange(3,6)\nx\nx", {all, over({2, 3, 4, 5}, 4), over({2, 3, 4, 5}, 4)}},
        {"range(9,10)\nx\nrange(1,2)\nx", {over({8, 9}, 2), over({0, 1}, 2)}},
        {"range(1,10)\nx", {all}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> expected;
        // Codes follow the order of the lines, not the order of the ranges, so the fourth case
        // lists indices 8, 9 before 0, 1.
        for (const std::vector<double> &line : c.lines)
            expected.insert(expected.end(), line.begin(), line.end());
        record_t result;
        lib_equation_span_t span;
        ASSERT_EQ(38, compile(c.text, 10, result, span).status);
        const std::vector<short> codes = contents(result);
        ASSERT_EQ(expected.size(), codes.size());
        // Each code is turned back into a value as code / 32767 * amp + offset. That value must
        // land within two codes' worth of the expected x.
        for (size_t k = 0; k < codes.size(); ++k)
            EXPECT_NEAR(expected[k], codes[k] / 32767.0 * result.amp + result.offset, 2.0 * result.amp / 32767)
                << "sample " << k;
    }
}

TEST(EquationCompile, FailingLineKeepsThePreviousResult)
{
    // line is the 1-based editor line the failure is reported on, and comment, parameter and range
    // lines all count. Ranges must start at 1 and end within the sample count, so range(0,5) and
    // range(1,11) over 10 samples fail on their own line.
    struct case_t
    {
        const char *text;
        int32 samples;
        int32 status, line;
    } cases[] = {
        {"x\nk1=2\n#c\nrange(1,5)\nsqrt(0-1)", 10, 33, 5},
        {" #not a comment", 10, 37, 1},
        {"x\n2*-x", 10, 30, 2},
        {"k1=1\nsin x+k1 z", 10, 37, 2},
        {"2*sin", 10, 32, 1},
        {"y=k1=3", 10, 31, 1},
        {"x\nrange(1,11)", 10, 36, 2},
        {"range(0,5)", 10, 36, 1},
        {"range(a,5)", 10, 30, 1},
        {"1/x", 10, 33, 1},          // x = 0 gives an infinite value
        {"exp(x*100)", 10, 37, 1},   // a function result that is not finite
        {"x\n1/(x-0.5)", 10, 33, 2}, // infinite at the sixth sample
        {"#only x\nx", 0, 36, 2},
        {"k0=1", -5, 36, 1},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.text);
        record_t result;
        lib_equation_span_t span;
        // A first compile of x*4 over 7 samples gives a known result. Each failing compile that
        // follows must leave its codes, amp and offset in place.
        ASSERT_EQ(38, compile("x*4", 7, result, span).status);
        const std::vector<short> before = contents(result);
        const float amp = result.amp, offset = result.offset;
        const run_t r = compile(c.text, c.samples, result, span);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.line, r.line);
        EXPECT_EQ(before, contents(result));
        EXPECT_EQ(amp, result.amp);
        EXPECT_EQ(offset, result.offset);
    }
}

TEST(EquationCompile, ValuesStoredBeforeAFailureStay)
{
    record_t result;
    lib_equation_span_t span;
    EXPECT_EQ(33, compile("range(3,6)\nx\nsqrt(1-x)", 10, result, span).status);
    // x runs 0.5 ... 1.25; the second line gives sqrt(0.5), sqrt(0.25), 0, then fails
    EXPECT_EQ(0.0, span.value_min);
    EXPECT_FLOAT_EQ(1.25f, float(span.value_max));
    EXPECT_EQ(2.0, span.x_range_start);
    EXPECT_EQ(5.0, span.x_range_end);

    // These bounds are set beforehand so the next compile has to overwrite them.
    span.value_min = 3.0;
    span.value_max = 4.0;
    EXPECT_EQ(33, compile("sqrt(x-1)", 10, result, span).status);
    EXPECT_EQ(0.0, span.value_min) << "the very first value failed: it counts as 0";
    EXPECT_EQ(0.0, span.value_max);
}

TEST(EquationCompile, NothingToEvaluateEmptiesTheResult)
{
    record_t result;
    lib_equation_span_t span;
    ASSERT_EQ(38, compile("x", 5, result, span).status);
    span.value_min = 1.0;
    span.value_max = 3.0;
    const run_t r = compile("# nothing\n\n#at all", 5, result, span);
    EXPECT_EQ(34, r.status);
    EXPECT_EQ(3, r.line);
    EXPECT_TRUE(contents(result).empty());
    // The span was set to 1 ... 3 before this compile, which evaluates nothing. So amp = (3 - 1) /
    // 2 = 1 and offset = (1 + 3) / 2 = 2, even though no codes remain.
    EXPECT_EQ(1.0f, result.amp) << "from the range stored before";
    EXPECT_EQ(2.0f, result.offset);

    EXPECT_EQ(38, compile("k0=2", 5, result, span).status) << "parameter lines alone succeed";
    EXPECT_TRUE(contents(result).empty());
}

// However a compile ends, no "temp_data.bin" stays in the working folder, where it
// would outlive the program; a leftover found there is never read.
TEST(EquationCompile, NoScratchFileIsLeftWhicheverWayACompileEnds)
{
    // Each value injects one failure: a file size limit, a failed first or second allocation, or a
    // result path in a folder that does not exist.
    enum fault_t { none, full_disk, no_value_buffer, no_conversion_buffer, unwritable_result };
    const struct
    {
        const char *name;
        const char *text;
        int32 samples;
        fault_t fault;
        int32 status;
    } cases[] = {
        {"success", "x", 4, none, 38},
        {"nothing to evaluate", "# only\n\n#comments", 4, none, 34},
        {"a parameter line fails", "y=k1=3", 4, none, 31},
        {"a range line fails", "range(0,5)", 4, none, 36},
        {"the very first value fails", "1/x", 4, none, 33},
        {"a line fails after the values of another", "range(1,2)\nx\nlog(0-1)", 4, none, 33},
        {"no samples", "x", 0, none, 36},
        {"the disk fills", "k0=1\nx*k0", 1000, full_disk, LIB_EXPR_NOT_WRITTEN},
        {"no memory for the values", "x", 10, no_value_buffer, LIB_EXPR_NO_MEMORY},
        {"no memory for the conversion", "x", 10, no_conversion_buffer, LIB_EXPR_NO_MEMORY},
        {"the result's file cannot be written", "x", 10, unwritable_result, LIB_EXPR_NOT_WRITTEN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A 4000-byte leftover is written under the scratch name before each compile. The checks
        // below show that it is removed and that its bytes never reach the result.
        write_file(k_scratch, std::string(4000, 'j'));
        record_t result;
        // Kept so the record's own path can be restored after the case that redirects it, so the
        // later checks read the record's own file.
        const std::string own = result.samples.path;
        lib_equation_span_t span;
        run_t r;
        {
            // The size limit and the allocation failure live only inside this block, so they are
            // lifted before the checks run.
            std::unique_ptr<file_size_limit_t> disk(c.fault == full_disk ? new file_size_limit_t(1000) : nullptr);
            std::unique_ptr<lib_alloc_fail_scope_t> memory(
                c.fault == no_value_buffer || c.fault == no_conversion_buffer
                    ? new lib_alloc_fail_scope_t(c.fault == no_value_buffer ? 1 : 2)
                    : nullptr);
            if (c.fault == unwritable_result)
                result.samples.path = "no_such_dir/result.bin";
            r = compile(c.text, c.samples, result, span);
        }
        result.samples.path = own;
        EXPECT_EQ(c.status, r.status);
        EXPECT_FALSE(file_exists(k_scratch));
        if (c.status == 38) {
            // x over 4 samples is 0, 0.25, 0.5, 0.75, and amp and offset are both 0.375. The codes
            // are therefore -1, -1/3, 1/3 and 1 times 32767, none of them taken from the leftover
            // file.
            EXPECT_EQ((std::vector<short>{-32767, -10922, 10922, 32767}), contents(result)) << "leftover not read";
        }
    }
}

TEST(EquationCompile, BlockSeamsGiveTheSameSamples)
{
    // range(1,30) and range(31,53) give 30 + 23 = 53 samples, with k3 set on a parameter line
    // first.
    const QString text = "k3=0.25\nrange(1,30)\nsin(2*pi*x)*exp(0-k3*x)\nrange(31,53)\nx^2-3";
    record_t whole, blocked;
    lib_equation_span_t a, b;
    ASSERT_EQ(38, compile(text, 53, whole, a).status);
    {
        // Blocks of 7 samples put seams inside both ranges, and the codes must not change at those
        // seams.
        block_scope_t block(7);
        ASSERT_EQ(38, compile(text, 53, blocked, b).status);
    }
    EXPECT_EQ(53u, contents(whole).size());
    EXPECT_EQ(contents(whole), contents(blocked));
    EXPECT_EQ(whole.amp, blocked.amp);
    EXPECT_EQ(whole.offset, blocked.offset);
}

TEST(EquationCompile, CompiledAndTextualPathsGiveTheSameResult)
{
    const QString text = "k1=2.5\nk2=0.3\nk1*sin(2*pi*x)*exp(0-3*x)+x^2-fabs(cos(k2*x*10))\n"
                         "range(100,2000)\nlog(x)+sqrt(x)*atan(x-1)";
    record_t fast, textual;
    lib_equation_span_t a, b;
    ASSERT_EQ(38, compile(text, 3000, fast, a).status);
    // Switches to the textual path for one compile and back again right after, so later compiles
    // use the compiled path.
    lib_equation_set_fast_path(false);
    ASSERT_EQ(38, compile(text, 3000, textual, b).status);
    lib_equation_set_fast_path(true);
    EXPECT_EQ(contents(fast), contents(textual));
    EXPECT_EQ(fast.amp, textual.amp);
    EXPECT_EQ(fast.offset, textual.offset);
    EXPECT_EQ(a.value_min, b.value_min);
    EXPECT_EQ(a.value_max, b.value_max);
}

// A file or memory failure is no line's error: it has a status of its own, which the
// evaluator never gives.
TEST(EquationCompile, FileAndMemoryFailuresNameTheirCause)
{
    record_t result;
    lib_equation_span_t span;
    ASSERT_EQ(38, compile("x", 10, result, span).status);
    const std::vector<short> before = contents(result);
    {
        // The scratch file outgrows the disk on the first expression line.
        file_size_limit_t limit(1000);
        const run_t r = compile("k0=1\nx*k0", 1000, result, span);
        EXPECT_EQ(LIB_EXPR_NOT_WRITTEN, r.status);
        // The line reported is 2, the expression line whose values outgrew the limit, not the
        // parameter line above it.
        EXPECT_EQ(2, r.line);
    }
    {
        lib_alloc_fail_scope_t fail(1);
        EXPECT_EQ(LIB_EXPR_NO_MEMORY, compile("x", 10, result, span).status) << "value buffer";
    }
    {
        lib_alloc_fail_scope_t fail(2);
        EXPECT_EQ(LIB_EXPR_NO_MEMORY, compile("x", 10, result, span).status) << "conversion buffer";
    }
    // None of the three failures changed the codes of the earlier successful compile.
    EXPECT_EQ(before, contents(result));

    const std::string own = result.samples.path;
    // A result path in a missing folder makes the final write fail.
    result.samples.path = "no_such_dir/result.bin";
    EXPECT_EQ(LIB_EXPR_NOT_WRITTEN, compile("x", 10, result, span).status) << "the result's file";
    result.samples.path = own;
    EXPECT_EQ(before, contents(result));
}

// Lines of several kinds with a team of eight over sample counts whose last block is
// shorter than the others give, run after run, the bytes one thread gives; a line that
// fails part way gives the same status, line and span of the values before the failure.
TEST(EquationCompile, TeamsAcrossBlockSeamsGiveTheOneThreadResult)
{
    // Blocks of k_seam_block samples are used over every length that seam_lengths gives.
    block_scope_t block(k_seam_block);
    for (const uint32 n : seam_lengths()) {
        // The first text's range ends at n - 1000, so its second line gives n - 1004 samples,
        // starting at index 4.
        const QString texts[] = {
            QString("k3=0.25\nsin(2*pi*x*7)*exp(0-k3*x)\nrange(5,%1)\nx^2-3*x").arg(n - 1000),
            // fails at the first x above 0.6, amid a block
            "x*3\nsqrt(0.6-x)+x",
            // fails at the very first value of its line, after values of another
            "x\nlog(x)",
            // fails in a narrow stretch near x = 0.3; the values past it are larger
            "sqrt(fabs(x-0.3)-0.0001)+x",
        };
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString() + " N=" + std::to_string(n));
            record_t one, team;
            lib_equation_span_t a, b;
            run_t expected;
            {
                // A single thread gives the reference status, line, codes and span.
                test_team_scope_t threads(1);
                expected = compile(text, int32(n), one, a);
            }
            const std::vector<short> samples = contents(one);
            test_team_scope_t threads(8);
            // Repeated because a team can split and order its work differently on each run.
            for (int r = 0; r < k_team_repeats / 2; ++r) {
                const run_t got = compile(text, int32(n), team, b);
                ASSERT_EQ(expected.status, got.status);
                EXPECT_EQ(expected.line, got.line);
                ASSERT_TRUE(same_samples(samples, contents(team))) << "run " << r;
                EXPECT_EQ(one.amp, team.amp);
                EXPECT_EQ(one.offset, team.offset);
                EXPECT_EQ(a.value_min, b.value_min);
                EXPECT_EQ(a.value_max, b.value_max);
                EXPECT_EQ(a.x_range_start, b.x_range_start);
                EXPECT_EQ(a.x_range_end, b.x_range_end);
            }
        }
        record_t first;
        lib_equation_span_t span;
        EXPECT_EQ(38, compile(texts[0], int32(n), first, span).status);
        // With no range, the first line gives n samples, and range(5, n - 1000) adds n - 1004
        // more, for 2n - 1004 in total.
        EXPECT_EQ(2 * n - 1004, contents(first).size());
        EXPECT_EQ(33, compile(texts[1], int32(n), first, span).status) << "the square root fails";
        // x*3 reaches (n - 1) / n * 3, close to 3, before the square-root line fails, and that
        // maximum stays in the span.
        EXPECT_NEAR(3.0, span.value_max, 1e-3) << "the values of the first line count";
    }
}
