/*
 * Checks the shape generators against golden sample files listed in a CSV, and their refusal of
 * parameters that leave no usable period. It also covers the generation procedure (copying
 * amplitude and offset into the record, rewriting, keeping samples on write failure, repeating a
 * short period, allocation on a fresh thread), edge sample values, and the pulse dialog ranges.
 * make_generator turns one table row into a configured generator for both parameterised suites.
 * samples_of then reads back what create_wv_data wrote into the record.
 */
#include "cfg_if_adwv_exp.h"
#include "cfg_if_adwv_sinc.h"
#include "cfg_if_adwv_stair_step.h"
#include "cfg_if_bswv_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_if_bswv_sine.h"
#include "cfg_if_bswv_square.h"
#include "cfg_test_util.h"
#include "cfg_wv_gen_run.h"
#include "lib_file_io.h"
#include "lib_parallel.h"
#include "test_alloc_count.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

// One row of cases.csv. name also names the golden .bin file and the test instance; type is a
// LIB_WV_ value; the meaning of each p entry depends on type, as make_generator shows.
struct golden_case_t
{
    std::string name;
    int type;
    uint32 points;
    uint32 cycles;
    float phase;
    double p[3];
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const golden_case_t &c, std::ostream *os) { *os << c.name; }

// Rows after the header that split into other than eight comma-separated fields are skipped
// silently. A missing file yields an empty list, which IsNotEmpty reports; non-numeric fields make
// stoi, stoul, stof or stod throw.
std::vector<golden_case_t> load_cases()
{
    std::vector<golden_case_t> cases;
    std::ifstream in(test_source_path("tests/data/gen_generators/cases.csv"));
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string field;
        std::vector<std::string> f;
        while (std::getline(ss, field, ','))
            f.push_back(field);
        if (f.size() != 8)
            continue;
        cases.push_back({f[0], std::stoi(f[1]), uint32(std::stoul(f[2])), uint32(std::stoul(f[3])), std::stof(f[4]),
                         {std::stod(f[5]), std::stod(f[6]), std::stod(f[7])}});
    }
    return cases;
}

std::vector<short int> load_golden(const std::string &name)
{
    std::ifstream in(test_source_path("tests/data/gen_generators/" + name + ".bin"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<short int> v(bytes.size() / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = short(uint16(uint8_t(bytes[2 * i])) | uint16(uint8_t(bytes[2 * i + 1])) << 8);
    return v;
}

// p[0] is the square's duty, the pulse's width (with p[1] and p[2] as rise and fall), the ramp's
// symmetry, the sinc's zero crossings, the stair's step count or the exponential's damp factor. An
// unlisted type returns null, which callers assert against. Points, cycles and phase are applied
// after the shape parameters.
std::unique_ptr<cfg_if_wv_t> make_generator(const golden_case_t &c)
{
    std::unique_ptr<cfg_if_wv_t> wv;
    switch (c.type) {
    case LIB_WV_SINE:
        wv = std::make_unique<cfg_if_bswv_sine_t>();
        break;
    case LIB_WV_SQUARE: {
        auto sq = std::make_unique<cfg_if_bswv_square_t>();
        sq->set_duty(float(c.p[0]));
        wv = std::move(sq);
        break;
    }
    case LIB_WV_PULSE: {
        auto pu = std::make_unique<cfg_if_bswv_pulse_t>();
        pu->set_pulse_width(float(c.p[0]));
        pu->set_rise_time(float(c.p[1]));
        pu->set_fall_time(float(c.p[2]));
        wv = std::move(pu);
        break;
    }
    case LIB_WV_RAMP: {
        auto ra = std::make_unique<cfg_if_bswv_ramp_t>();
        ra->set_symmetry(float(c.p[0]));
        wv = std::move(ra);
        break;
    }
    case LIB_WV_SINC: {
        auto si = std::make_unique<cfg_if_adwv_sinc_t>();
        si->set_zero_crossing(int32(c.p[0]));
        wv = std::move(si);
        break;
    }
    case LIB_WV_STAIR_UP:
    case LIB_WV_STAIR_DN: {
        auto st = std::make_unique<cfg_if_adwv_stair_step_t>(c.type == LIB_WV_STAIR_UP);
        st->set_step_count(int32(c.p[0]));
        wv = std::move(st);
        break;
    }
    case LIB_WV_EXP_RISE:
    case LIB_WV_EXP_FALL: {
        auto ex = std::make_unique<cfg_if_adwv_exp_t>(c.type == LIB_WV_EXP_RISE);
        ex->set_damp_factor(float(c.p[0]));
        wv = std::move(ex);
        break;
    }
    default:
        break;
    }
    if (wv) {
        wv->set_wv_len(c.points);
        wv->set_cycle(c.cycles);
        wv->set_phase(c.phase);
    }
    return wv;
}

class GeneratorGolden : public testing::TestWithParam<golden_case_t>
{
};

TEST_P(GeneratorGolden, MatchesSamplesComputedFromTheFormulas)
{
    const golden_case_t &c = GetParam();
    auto wv = make_generator(c);
    ASSERT_TRUE(wv) << c.name;
    ASSERT_EQ(wv->create_wv_data(), 0);
    const std::vector<short int> want = load_golden(c.name);
    // The length is checked against the table before comparing, so a wrong or missing golden file
    // is reported as such rather than as a sample mismatch.
    ASSERT_EQ(want.size(), c.points) << "golden file of " << c.name;
    const std::vector<short int> got = samples_of(*wv);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << c.name << " sample " << i;
}

// Case names become test names, so the CSV's names must be valid gtest identifiers and unique.
INSTANTIATE_TEST_SUITE_P(Table, GeneratorGolden, testing::ValuesIn(load_cases()),
                         [](const testing::TestParamInfo<golden_case_t> &i) { return i.param.name; });

// Without this, a missing or truncated CSV would leave the golden suite with few or no cases, and
// nothing would fail.
TEST(GeneratorGoldenTable, IsNotEmpty) { EXPECT_GE(load_cases().size(), 40u); }

// Parameters that leave no usable period: 2, and the previous samples stay.
struct refusal_t
{
    const char *what;
    int type;
    uint32 points;
    uint32 cycles;
    double param;
};

void PrintTo(const refusal_t &r, std::ostream *os) { *os << r.what; }

class GeneratorRefusal : public testing::TestWithParam<refusal_t>
{
};

TEST_P(GeneratorRefusal, ReturnsTwoAndKeepsTheSamples)
{
    const refusal_t &r = GetParam();
    // The tested parameter goes to p[0]; p[1] and p[2] are 200 so that pulse cases get fixed rise
    // and fall times.
    golden_case_t c{r.what, r.type, r.points, r.cycles, 0.0f, {r.param, 200.0, 200.0}};
    auto wv = make_generator(c);
    ASSERT_TRUE(wv);
    const std::vector<short int> before{1, 2, 3, -4};
    set_samples(*wv, before);
    wv->get_wv_data()->amp = 7.0f;
    wv->set_amp(3.0f); // the object's amplitude is copied into the record only on success
    // The record's amplitude is set again after set_amp, so the check below sees only what the
    // refused create_wv_data did to it.
    wv->get_wv_data()->amp = 7.0f;
    EXPECT_EQ(wv->create_wv_data(), 2) << r.what;
    EXPECT_EQ(samples_of(*wv), before) << r.what;
    EXPECT_EQ(wv->get_wv_data()->amp, 7.0f) << r.what;
}

// Each row leaves no usable period: 0 or 65536 cycles, fewer points than cycles, a one-point
// period (5 points over 5 cycles, 3 over 3), more stair steps than points in the period, or a step
// count of 1 or below.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratorRefusal,
    testing::Values(refusal_t{"sine_c0", LIB_WV_SINE, 1000, 0, 0}, refusal_t{"sine_c65536", LIB_WV_SINE, 1000, 65536, 0},
                    refusal_t{"sine_n_below_c", LIB_WV_SINE, 5, 6, 0},
                    refusal_t{"square_c0", LIB_WV_SQUARE, 1000, 0, 50},
                    refusal_t{"square_n_below_c", LIB_WV_SQUARE, 3, 4, 50},
                    refusal_t{"ramp_c65536", LIB_WV_RAMP, 1000, 65536, 50},
                    refusal_t{"ramp_n_below_c", LIB_WV_RAMP, 0, 1, 50},
                    refusal_t{"pulse_p1", LIB_WV_PULSE, 5, 5, 1000}, refusal_t{"pulse_c0", LIB_WV_PULSE, 5, 0, 1000},
                    refusal_t{"sinc_p1", LIB_WV_SINC, 3, 3, 10}, refusal_t{"sinc_c0", LIB_WV_SINC, 100, 0, 10},
                    refusal_t{"stair_s_above_p", LIB_WV_STAIR_UP, 8, 1, 9},
                    refusal_t{"stair_s1", LIB_WV_STAIR_UP, 100, 1, 1},
                    refusal_t{"stair_s_negative", LIB_WV_STAIR_DN, 100, 1, -3},
                    refusal_t{"stair_c0", LIB_WV_STAIR_DN, 100, 0, 4}, refusal_t{"exp_c0", LIB_WV_EXP_RISE, 100, 0, 5},
                    refusal_t{"exp_n_below_c", LIB_WV_EXP_FALL, 2, 3, 5}),
    [](const testing::TestParamInfo<refusal_t> &i) { return std::string(i.param.what); });

TEST(GeneratorProcedure, CopiesAmplitudeAndOffsetAndKeepsFrequency)
{
    cfg_if_bswv_square_t sq;
    sq.set_wv_len(100);
    sq.set_amp(3.5f);
    sq.set_offset(-0.25f);
    sq.get_wv_data()->amp = 1.0f;
    sq.get_wv_data()->offset = 1.0f;
    sq.get_wv_data()->freq = 123.0;
    ASSERT_EQ(sq.create_wv_data(), 0);
    EXPECT_EQ(sq.get_wv_data()->amp, 3.5f);
    EXPECT_EQ(sq.get_wv_data()->offset, -0.25f);
    // The record's frequency is not something generation sets, so the 123 put in beforehand must
    // survive.
    EXPECT_EQ(sq.get_wv_data()->freq, 123.0);
}

TEST(GeneratorProcedure, SecondCallRewritesTheWholeFile)
{
    cfg_if_bswv_square_t sq;
    sq.set_wv_len(1000);
    ASSERT_EQ(sq.create_wv_data(), 0);
    float duty = 100.0f;
    sq.set_duty(duty);
    sq.set_wv_len(10);
    ASSERT_EQ(sq.create_wv_data(), 0);
    // At 100% duty every sample is high; exactly ten of them shows that nothing of the earlier
    // 1000-sample file remains.
    EXPECT_EQ(samples_of(sq), std::vector<short int>(10, 32767));
}

TEST(GeneratorProcedure, WriteFailureKeepsThePreviousSamples)
{
    cfg_if_bswv_square_t sq;
    sq.set_wv_len(10);
    const std::vector<short int> before{5, 6, 7};
    set_samples(sq, before);
    // A directory where the scratch file should go makes every write fail.
    const std::string scratch = lib_wv_scratch_path(sq.get_wv_data()->samples.path);
    // mkdir fails if the path already exists, which would leave the test unable to force the
    // failure, so that is asserted.
    ASSERT_EQ(::mkdir(scratch.c_str(), 0700), 0);
    // A negative code marks a write failure, as distinct from the refusal code 2.
    EXPECT_LT(sq.create_wv_data(), 0);
    // rmdir removes the directory again so later tests can write their scratch files.
    EXPECT_EQ(samples_of(sq), before);
    ::rmdir(scratch.c_str());
}

TEST(GeneratorProcedure, ShortPeriodRepeatsOverManyWritesWithACutLastPeriod)
{
    cfg_if_bswv_square_t sq;
    sq.set_wv_len(100003);
    // 100003 / 20000 is 5 points per period with integer division; 20000 periods fill 100000
    // samples, and the last 3 are a cut period. 40% of 5 is 2 high samples, hence k % 5 < 2 below.
    sq.set_cycle(20000); // P = 5: thousands of repeats, three samples over
    float duty = 40.0f;
    sq.set_duty(duty);
    ASSERT_EQ(sq.create_wv_data(), 0);
    const auto s = samples_of(sq);
    ASSERT_EQ(s.size(), 100003u);
    for (uint32 k = 0; k < s.size(); ++k)
        ASSERT_EQ(s[k], k % 5 < 2 ? 32767 : -32767) << k;
}

// A waveform too short for helpers is computed slab by slab on the calling thread, in the
// transfer buffer the thread's earlier bulk work made: a first generation on a thread
// allocates no slab of its own (fresh pages on every thread of a team), only its
// bookkeeping. Counted where the generation asks, so that neither the rest of the process,
// the sanitizers nor the machine's load moves the figure.
TEST(GeneratorProcedure, FirstGenerationOnAThreadComputesInItsTransferBuffer)
{
    constexpr uint32 n = 100000; // one period: no repeated pattern, every slab computed
    // A team size of 1 means the generation runs alone on the calling thread, which is the case
    // this test needs.
    ASSERT_EQ(lib_team_size(n, CFG_GEN_GRAIN), 1);
    int rc = -1;
    std::size_t bytes = 0;
    std::vector<short int> s;
    std::thread([&] {
        // The transfer buffer is made before counting starts, so its own allocation stays out of
        // the figure.
        lib_transfer_buffer();
        cfg_if_bswv_square_t sq;
        sq.set_wv_len(n);
        {
            test_alloc_count_t count;
            rc = sq.create_wv_data();
            bytes = count.bytes();
        }
        s = samples_of(sq);
    }).join();
    ASSERT_EQ(rc, 0);
    // Anything under one slab of samples shows the generation did not allocate a slab of its own.
    EXPECT_LT(bytes, CFG_GEN_SLAB * sizeof(short int)) << "bytes allocated by the generation";
    ASSERT_EQ(s.size(), n);
    for (uint32 k = 0; k < n; ++k)
        ASSERT_EQ(s[k], k < n / 2 ? 32767 : -32767) << k;
}

TEST(GeneratorEdges, RampSpansMinus32768To32767)
{
    cfg_if_bswv_ramp_t ra;
    ra.set_wv_len(1000);
    ASSERT_EQ(ra.create_wv_data(), 0);
    const auto s = samples_of(ra);
    // With these defaults the ramp starts at 0, peaks at a quarter period and bottoms at three
    // quarters. Only the bottom sample reaches -32768, as the next check on s[749] shows.
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[250], 32767);
    EXPECT_EQ(s[750], -32768);
    EXPECT_GT(s[749], -32767);
    for (int i = 1; i < 250; ++i)
        EXPECT_GT(s[i], s[i - 1]);
}

TEST(GeneratorEdges, PulseDefaultsCrossZeroMidEdge)
{
    cfg_if_bswv_pulse_t pu;
    ASSERT_EQ(pu.create_wv_data(), 0);
    const auto s = samples_of(pu);
    // Default pulse over 16384 points: the rise ends at 200, crossing 0 mid-edge at 100; the fall
    // crosses 0 at 1100 and ends at 1200.
    EXPECT_EQ(s[0], -32767);
    EXPECT_EQ(s[100], 0);
    EXPECT_EQ(s[200], 32767);
    EXPECT_EQ(s[999], 32767);
    EXPECT_EQ(s[1100], 0);
    // Each fall step is 65534 / 200 = 327.67; the conversion to short truncates toward zero.
    EXPECT_EQ(s[1199], short(32767 - 199 * 327.67));
    EXPECT_EQ(s[1200], -32767);
    EXPECT_EQ(s[16383], -32767);
}

TEST(GeneratorEdges, SincPeakAndSymmetry)
{
    cfg_if_adwv_sinc_t si;
    ASSERT_EQ(si.create_wv_data(), 0);
    const auto s = samples_of(si);
    // The default sinc peaks at the centre sample and mirrors about it.
    EXPECT_EQ(s[8192], 32767);
    for (int d = 1; d < 8192; ++d)
        ASSERT_EQ(s[8192 - d], s[8192 + d]) << d;
}

TEST(GeneratorEdges, PhaseOfMinus180EqualsPlus180ForTheRamp)
{
    cfg_if_bswv_ramp_t a, b;
    a.set_wv_len(1234);
    b.set_wv_len(1234);
    // -180° and +180° are the same point of the period, so both ramps must match sample for
    // sample.
    a.set_phase(-180.0f);
    b.set_phase(180.0f);
    ASSERT_EQ(a.create_wv_data(), 0);
    ASSERT_EQ(b.create_wv_data(), 0);
    EXPECT_EQ(samples_of(a), samples_of(b));
}

TEST(GeneratorEdges, PhasesOutsideOneTurnStayInRange)
{
    // Phases many turns away, up to ±1e30, must still generate successfully and give the full
    // sample count.
    for (float phi : {-1000.0f, 725.0f, 1e30f, -1e30f}) {
        cfg_if_bswv_sine_t si;
        si.set_wv_len(100);
        si.set_phase(phi);
        EXPECT_EQ(si.create_wv_data(), 0) << phi;
        cfg_if_adwv_exp_t ex(true);
        ex.set_wv_len(100);
        ex.set_phase(phi);
        EXPECT_EQ(ex.create_wv_data(), 0) << phi;
        EXPECT_EQ(samples_of(ex).size(), 100u);
    }
}

// Width, edges and cycle ranges the creation dialog offers for a pulse.
TEST(PulseRanges, FollowWidthAndEdges)
{
    cfg_if_bswv_pulse_t pu;
    // Ranges of a default 16384-point pulse.
    range_data_t r = pu.get_cycle_range();
    EXPECT_EQ(r.start, 1.0);
    EXPECT_EQ(r.end, 13.0);
    r = pu.get_rise_range();
    EXPECT_EQ(r.start, 0.0);
    EXPECT_EQ(r.end, 1800.0);
    r = pu.get_width_range();
    EXPECT_EQ(r.start, 200.0);
    EXPECT_EQ(r.end, 16384.0 - 200.0);
    pu.set_wv_len(1500);
    r = pu.get_rise_range();
    // With 1500 points the rise range shrinks.
    EXPECT_EQ(r.end, 800.0);
    float f = 2500.0f;
    pu.set_fall_time(f);
    // A fall time of 2500 leaves no room for a rise.
    EXPECT_EQ(pu.get_rise_range().end, 0.0);
    EXPECT_EQ(pu.get_fall_range().end, 800.0);
}

TEST(PulseRanges, CycleRangeOfAnEmptyPulseIsThePlainRange)
{
    cfg_if_bswv_pulse_t pu;
    float zero = 0.0f;
    pu.set_pulse_width(zero);
    pu.set_rise_time(zero);
    pu.set_fall_time(zero);
    const range_data_t r = pu.get_cycle_range();
    EXPECT_EQ(r.start, 1.0);
    EXPECT_EQ(r.end, 100.0);
}

TEST(PulseRanges, CycleRangeSaturatesAt65535)
{
    cfg_if_bswv_pulse_t pu;
    float tiny = 0.001f, zero = 0.0f;
    pu.set_pulse_width(tiny);
    pu.set_rise_time(zero);
    pu.set_fall_time(zero);
    // A width near zero makes the upper cycle bound saturate at 65535; with no points it falls to
    // 1.
    EXPECT_EQ(pu.get_cycle_range().end, 65535.0);
    pu.set_wv_len(0);
    EXPECT_EQ(pu.get_cycle_range().end, 1.0);
}

} // namespace
