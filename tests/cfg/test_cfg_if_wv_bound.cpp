// The waveform object keeps its full scale within its model's bound, whichever of its
// writers sets the scale or moves the bound (model, channel, frequency, a count that keeps
// the rate): every result passes the check before a send, the samples keeping their volts,
// unless those volts pass a rail.
#include "cfg_if_bswv_sine.h"
#include "cfg_if_digwv.h"
#include "cfg_if_wv.h"
#include "cfg_instr_limit.h"
#include "cfg_test_util.h"
#include "cfg_wv_scale.h"
#include "lib_sample_conv.h"
#include "test_fsize_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A count every model takes, so that the check before a send reaches the scale.
constexpr uint32 k_points = 16384;

// Where a model's bound is read: its model, channel and frequency.
struct place_t
{
    instr_zqw_t model;
    lib_ch_t ch;
    double freq;
};

std::string name_of(const place_t &p)
{
    std::ostringstream s;
    s << "model " << int(p.model) << " channel " << int(p.ch) + 1 << " at " << p.freq << " Hz";
    return s.str();
}

cfg_scale_bounds_t bounds_at(const place_t &p) { return cfg_scale_bounds_of(p.model, p.freq, p.ch); }

// Every model, each band of the models whose rails narrow with the frequency, and the
// channel with rails of its own.
std::vector<place_t> every_place()
{
    std::vector<place_t> out;
    for (int m = 0; m <= 10; ++m) {
        out.push_back({instr_zqw_t(m), LIB_CH1, 1000.0});
        if (m <= 1)
            out.push_back({instr_zqw_t(m), LIB_CH1, 1e8});
        if (m == 2 || m == 3)
            out.push_back({instr_zqw_t(m), LIB_CH1, 3e7});
        if (m == INSTR_ZQW1000)
            out.push_back({instr_zqw_t(m), LIB_CH2, 1000.0});
    }
    return out;
}

std::vector<double> volts_of(const cfg_if_wv_t &w)
{
    std::vector<short int> codes;
    w.get_wv_data()->read_all(codes);
    std::vector<double> v;
    for (short int c : codes)
        v.push_back(double(w.get_wv_data()->offset) + c * double(w.get_wv_data()->amp) / 65534.0);
    return v;
}

// codes at `s` holding the volts lo .. hi (a sine between them).
std::vector<short int> codes_between(double lo, double hi, const cfg_wv_scale_t &s, uint32 n = k_points)
{
    std::vector<short int> c(n);
    for (uint32 i = 0; i < n; ++i) {
        const double v = lo + (hi - lo) * 0.5 * (1.0 + std::sin(2.0 * M_PI * i / 1000.0));
        c[i] = lib_volt_to_code(v, s.amp, s.offset);
    }
    // The ends themselves, so that the samples reach them.
    c[n / 4] = lib_volt_to_code(hi, s.amp, s.offset);
    c[3 * n / 4] = lib_volt_to_code(lo, s.amp, s.offset);
    return c;
}

// An object of the place holding `codes` read at `s` (the scale then taken by the bound).
void make_at(cfg_if_wv_t &w, const place_t &p, const cfg_wv_scale_t &s, const std::vector<short int> &codes)
{
    w.set_wv_len(uint32(codes.size()));
    w.set_freq(p.freq);
    w.set_instr_type(p.model);
    w.set_ch(p.ch);
    set_samples(w, codes);
    ASSERT_EQ(w.set_samples_scale(s.amp, s.offset), 0);
}

// The check before a send, at the object's own model, channel and frequency: 0, or the
// refusal (-22 amplitude, -23 offset).
int send_check(cfg_if_wv_t &w) { return instr_check_wv_param(w.get_instr_type(), &w, w.get_ch()); }

// The largest distance of the object's volts from `want`, in codes of its own scale.
double codes_off(const cfg_if_wv_t &w, const std::vector<double> &want)
{
    const std::vector<double> v = volts_of(w);
    if (v.size() != want.size())
        return INFINITY;
    double worst = 0.0;
    for (size_t i = 0; i < v.size(); ++i)
        worst = std::max(worst, std::fabs(v[i] - want[i]));
    return worst / (double(w.get_wv_data()->amp) / 65534.0);
}

// Volts within a rail of the place, and the scale a writer's own arithmetic gives them
// that the check refuses: their span and middle rounded to float (a float step or two
// past the rail: `stepped`), or a span below the least amplitude raised about its middle
// (past the rail by up to half the least amplitude).
struct past_t
{
    cfg_wv_scale_t s;
    double lo, hi;
    bool stepped;
};

// Up to `count` of each kind, from either rail.
std::vector<past_t> scales_past(const place_t &p, size_t count)
{
    const cfg_scale_bounds_t b = bounds_at(p);
    const double rail = b.max_amp * 0.5;
    std::vector<past_t> out;
    size_t stepped = 0, raised = 0;
    for (int mv = 1; (stepped < count || raised < count) && mv < int(b.max_amp * 1000.0f); ++mv)
        for (const bool top : {true, false}) {
            const double lo = top ? rail - mv / 1000.0 : -rail, hi = top ? rail : -rail + mv / 1000.0;
            const bool below_least = hi - lo < b.min_amp;
            const cfg_wv_scale_t s{std::max(float(hi - lo), b.min_amp), float((hi + lo) * 0.5)};
            if (cfg_scale_taken(s, b) || (below_least ? raised >= count : stepped >= count))
                continue;
            (below_least ? raised : stepped)++;
            out.push_back({s, lo, hi, !below_least});
        }
    return out;
}

std::vector<double> volts_at(const std::vector<short int> &codes, const cfg_wv_scale_t &s)
{
    std::vector<double> v;
    for (short int x : codes)
        v.push_back(double(s.offset) + x * double(s.amp) / 65534.0);
    return v;
}

// One writer of the scale or of an input of the bound, applied to an object of the place
// holding volts within its rails: it returns the volts the samples must keep.
struct writer_t
{
    const char *name;
    // Whether it writes the scale a step past a rail it is given, or only moves the bound.
    bool writes_past;
    // Sets up `w` (holding its samples) and writes; false where the writer has nothing to
    // write at this place (no band edge, one channel).
    std::function<bool(cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want)> run;
};

// The other band of a band-dependent model, or the other channel of the model that has
// one with rails of its own: where the bound is narrower.
bool narrower_place(const place_t &p, place_t &wide, place_t &narrow)
{
    if (p.model <= INSTR_ZQW7000A) {
        wide = {p.model, p.ch, 1000.0};
        narrow = {p.model, p.ch, 1e8};
        return true;
    }
    if (p.model == INSTR_ZQW6000X || p.model == INSTR_ZQW6000X_E) {
        wide = {p.model, p.ch, 1000.0};
        narrow = {p.model, p.ch, 3e7};
        return true;
    }
    return false;
}

// A scale wide at the wide place, past the narrow one's rails, and samples within them.
void wide_samples(cfg_if_wv_t &w, const place_t &wide, const place_t &narrow, std::vector<double> &want)
{
    const cfg_scale_bounds_t b = bounds_at(wide), n = bounds_at(narrow);
    const cfg_wv_scale_t s{b.max_amp, 0.0f};
    make_at(w, wide, s, codes_between(-n.max_amp * 0.3, n.max_amp * 0.45, s));
    want = volts_of(w);
}

// An object of the place, and a record of volts within its rails at the scale past them
// that a writer hands it; `want` the record's volts.
void record_past(cfg_if_wv_t &w, const place_t &p, const past_t &past, lib_wv_data_t<short int> &rec,
                 std::vector<double> &want)
{
    make_at(w, p, {2.0f, 0.0f}, std::vector<short int>(k_points, 0));
    rec.samples.init();
    const std::vector<short int> c = codes_between(past.lo, past.hi, past.s);
    set_samples(rec, c);
    rec.amp = past.s.amp;
    rec.offset = past.s.offset;
    want = volts_at(c, past.s);
}

std::vector<writer_t> writers()
{
    return {
        {"set_scale to a scale past a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             // The samples at a scale the check takes, then asked for the scale past the rail.
             const cfg_wv_scale_t in = cfg_scale_for_volts(bounds_at(p), past.lo, past.hi);
             make_at(w, p, in, codes_between(past.lo, past.hi, in));
             want = volts_of(w);
             EXPECT_EQ(w.set_scale(past.s.amp, past.s.offset), 0);
             return true;
         }},
        {"take_scaled_samples of a record past a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             lib_wv_data_t<short int> rec;
             record_past(w, p, past, rec, want);
             EXPECT_EQ(w.take_scaled_samples(rec), 0);
             return true;
         }},
        {"set_wv_data of a record past a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             lib_wv_data_t<short int> rec;
             record_past(w, p, past, rec, want);
             EXPECT_EQ(w.set_wv_data(rec), 0);
             return true;
         }},
        {"set_samples_scale past a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             const std::vector<short int> c = codes_between(past.lo, past.hi, past.s);
             make_at(w, p, {2.0f, 0.0f}, c);
             want = volts_at(c, past.s);
             EXPECT_EQ(w.set_samples_scale(past.s.amp, past.s.offset), 0);
             return true;
         }},
        {"set_amp to an amplitude past a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             // At the offset with an amplitude the check takes there (the nearest the
             // bound gives where none does), then the amplitude past the rail: the codes
             // are read at it.
             const float rail = bounds_at(p).max_amp * 0.5f;
             make_at(w, p, {std::max(rail - std::fabs(past.s.offset), bounds_at(p).min_amp), past.s.offset},
                     codes_between(past.lo, past.hi, past.s));
             want = volts_at(samples_of(w), {past.s.amp, w.get_wv_data()->offset});
             EXPECT_EQ(w.set_amp(past.s.amp), 0);
             return true;
         }},
        {"set_offset to an offset past a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             make_at(w, p, {past.s.amp, 0.0f}, codes_between(past.lo, past.hi, past.s));
             want = volts_at(samples_of(w), {w.get_wv_data()->amp, past.s.offset});
             EXPECT_EQ(w.set_offset(past.s.offset), 0);
             return true;
         }},
        {"set_high_low_level at a rail", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             const std::vector<short int> c = codes_between(-0.1, 0.1, {2.0f, 0.0f});
             make_at(w, p, {2.0f, 0.0f}, c);
             const float high = float(past.hi), low = float(past.lo);
             EXPECT_EQ(w.set_high_low_level(high, low), 0);
             // The codes read at the levels' scale.
             want = volts_at(c, cfg_scale_of_levels(high, low, bounds_at(p)));
             return true;
         }},
        {"set_freq into a band whose rails are narrower", false,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &, std::vector<double> &want) {
             place_t wide, narrow;
             if (!narrower_place(p, wide, narrow))
                 return false;
             wide_samples(w, wide, narrow, want);
             EXPECT_EQ(w.set_freq(narrow.freq), 0);
             EXPECT_EQ(*w.get_freq(), narrow.freq);
             return true;
         }},
        {"set_wv_len_keep_rate to a count whose frequency is in a narrower band", false,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &, std::vector<double> &want) {
             place_t wide, narrow;
             if (!narrower_place(p, wide, narrow))
                 return false;
             // The rate of the narrow band's frequency at twice the count: half the count
             // (a cut) brings the frequency up into it.
             wide.freq = narrow.freq / 2.0;
             wide_samples(w, wide, narrow, want);
             EXPECT_TRUE(cfg_scale_taken({w.get_wv_data()->amp, w.get_wv_data()->offset}, bounds_at(wide)));
             set_samples(w, std::vector<short int>(k_points / 2, 0));
             want.assign(k_points / 2, double(w.get_wv_data()->offset));
             EXPECT_EQ(w.set_wv_len_keep_rate(k_points / 2), 0);
             EXPECT_EQ(*w.get_freq(), narrow.freq);
             return true;
         }},
        {"set_instr_type to a model whose rails are narrower", false,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &, std::vector<double> &want) {
             // From model 0, whose rails are the widest, at the same frequency and channel.
             const place_t from{INSTR_ZQW8000A, LIB_CH1, p.freq};
             if (bounds_at(from).max_amp <= bounds_at(p).max_amp)
                 return false;
             wide_samples(w, from, p, want);
             EXPECT_EQ(w.set_instr_type(p.model), 0);
             EXPECT_EQ(w.set_ch(p.ch), 0);
             return true;
         }},
        {"set_ch to the channel whose rails are narrower", false,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &, std::vector<double> &want) {
             if (p.ch != LIB_CH2)
                 return false;
             wide_samples(w, {p.model, LIB_CH1, p.freq}, p, want);
             EXPECT_EQ(w.set_ch(p.ch), 0);
             return true;
         }},
        {"reset_all from a model whose rails are wider", false,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &, std::vector<double> &want) {
             // The defaults' place only: model 2, channel 1, 1 kHz.
             if (p.model != INSTR_ZQW6000X || p.ch != LIB_CH1 || p.freq != 1000.0)
                 return false;
             wide_samples(w, {INSTR_ZQW8000A, LIB_CH1, 1000.0}, p, want);
             w.reset_all();
             EXPECT_EQ(w.get_instr_type(), INSTR_ZQW6000X);
             return true;
         }},
        {"copy_params_from an object of another model", true,
         [](cfg_if_wv_t &w, const place_t &p, const past_t &past, std::vector<double> &want) {
             plain_wave_t src;
             make_at(src, p, past.s, codes_between(past.lo, past.hi, past.s));
             // The target starts at the widest model, where the source's scale is taken.
             make_at(w, {INSTR_ZQW8000A, LIB_CH1, 1000.0}, {24.0f, 0.0f}, std::vector<short int>(8, 0));
             want = volts_of(src);
             EXPECT_TRUE(w.copy_params_from(src));
             EXPECT_EQ(w.get_instr_type(), p.model);
             EXPECT_EQ(samples_of(w), samples_of(src)) << "the other's samples, exactly";
             EXPECT_EQ(w.get_wv_data()->amp, src.get_wv_data()->amp);
             EXPECT_EQ(w.get_wv_data()->offset, src.get_wv_data()->offset);
             return true;
         }},
    };
}

} // namespace

TEST(ScaleBound, EveryWriterAtEveryRailGivesAScaleTheSendCheckTakes)
{
    for (const place_t &p : every_place()) {
        SCOPED_TRACE(name_of(p));
        const std::vector<past_t> past = scales_past(p, 3);
        ASSERT_FALSE(past.empty()) << "no scale past the rails";
        for (const writer_t &wr : writers())
            for (const past_t &s : past) {
                SCOPED_TRACE(testing::Message() << wr.name << ": " << std::setprecision(9) << s.s.amp << " V on "
                                                << s.s.offset << " V for " << s.lo << " .. " << s.hi << " V");
                plain_wave_t w;
                std::vector<double> want;
                if (!wr.run(w, p, s, want))
                    break;
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(send_check(w), 0) << std::setprecision(9) << w.get_wv_data()->amp << " V on "
                                            << w.get_wv_data()->offset << " V";
                EXPECT_LE(codes_off(w, want), 0.5 + 1e-6) << "the samples keep their volts";
                if (!wr.writes_past)
                    break;
            }
    }
}

// A scale a few float steps past a rail comes inward by those steps: no code moves, and
// nothing is written; a scale that is taken stays exactly.
TEST(ScaleBound, AScaleAStepPastARailComesInwardWithTheCodesKept)
{
    for (const place_t &p : every_place()) {
        SCOPED_TRACE(name_of(p));
        for (const past_t &past : scales_past(p, 6)) {
            if (!past.stepped)
                continue;
            const cfg_wv_scale_t &s = past.s;
            SCOPED_TRACE(testing::Message() << std::setprecision(9) << s.amp << " V on " << s.offset << " V");
            plain_wave_t w;
            const std::vector<short int> c = codes_between(past.lo, past.hi, s);
            make_at(w, p, {2.0f, 0.0f}, c);
            ASSERT_EQ(w.set_samples_scale(s.amp, s.offset), 0);
            EXPECT_EQ(samples_of(w), c);
            const lib_wv_data_t<short int> *d = w.get_wv_data();
            EXPECT_TRUE(cfg_scale_taken({d->amp, d->offset}, bounds_at(p)));
            EXPECT_LE(std::fabs(d->offset - s.offset) + std::fabs(d->amp - s.amp) * 0.5, s.amp / 65534.0 / 4.0);
            // Its own scale, the amplitude and offset of samples of no shape follow it.
            EXPECT_EQ(*w.get_amp(), d->amp);
            EXPECT_EQ(*w.get_offset(), d->offset);
        }
    }
    // A taken scale is left to the bit, on every writer of it.
    plain_wave_t w;
    const cfg_wv_scale_t s{19.263f, 0.36849f};
    ASSERT_TRUE(cfg_scale_taken(s, bounds_at({INSTR_ZQW6000X, LIB_CH1, 1000.0})));
    make_at(w, {INSTR_ZQW6000X, LIB_CH1, 1000.0}, s, codes_between(-9.2, 9.9, s));
    EXPECT_EQ(w.get_wv_data()->amp, s.amp);
    EXPECT_EQ(w.get_wv_data()->offset, s.offset);
}

// Volts past a rail are left as they are: no scale holds them, and the check before a
// send refuses them by their volts, as a send does.
TEST(ScaleBound, VoltsPastARailKeepTheScaleTheyAreGiven)
{
    for (const place_t &p : every_place()) {
        SCOPED_TRACE(name_of(p));
        const cfg_scale_bounds_t b = bounds_at(p);
        const struct {
            const char *name;
            cfg_wv_scale_t s;
            double lo, hi;
        } rows[] = {
            {"a span wider than the rails", {b.max_amp * 1.25f, 0.0f}, -b.max_amp * 0.6, b.max_amp * 0.6},
            {"one end a code past the top rail", {b.max_amp * 0.5f, b.max_amp * 0.3f}, 0.0, b.max_amp * 0.5 * 1.001},
            {"one end past the bottom rail", {b.max_amp * 0.5f, -b.max_amp * 0.3f}, -b.max_amp * 0.52, 0.0},
        };
        for (const auto &r : rows) {
            SCOPED_TRACE(r.name);
            plain_wave_t w;
            const std::vector<short int> c = codes_between(r.lo, r.hi, r.s);
            make_at(w, p, r.s, c);
            EXPECT_EQ(w.get_wv_data()->amp, r.s.amp);
            EXPECT_EQ(w.get_wv_data()->offset, r.s.offset);
            EXPECT_EQ(samples_of(w), c);
            EXPECT_NE(send_check(w), 0);
        }
    }
}

// A wider scale than the bound (a new band, another model) takes the scale chooser's
// scale for the samples' volts, within half a code; a pattern's words are never rewritten.
TEST(ScaleBound, AScaleWiderThanTheBoundIsTheChoosersForTheVolts)
{
    plain_wave_t w;
    const place_t wide{INSTR_ZQW8000A, LIB_CH1, 1000.0}, narrow{INSTR_ZQW8000A, LIB_CH1, 1e8};
    // A 1 V sine under a full scale of 24 V, then 100 MHz: the rails are ±6 V.
    make_at(w, wide, {24.0f, 0.0f}, codes_between(-0.5, 0.5, {24.0f, 0.0f}));
    const std::vector<double> want = volts_of(w);
    std::vector<short int> c;
    w.get_wv_data()->read_all(c);
    const double lo = double(*std::min_element(c.begin(), c.end())) * 24.0 / 65534.0;
    const double hi = double(*std::max_element(c.begin(), c.end())) * 24.0 / 65534.0;
    ASSERT_EQ(w.set_freq(narrow.freq), 0);
    const cfg_wv_scale_t chosen = cfg_scale_for_volts(bounds_at(narrow), lo, hi);
    EXPECT_EQ(w.get_wv_data()->amp, chosen.amp);
    EXPECT_EQ(w.get_wv_data()->offset, chosen.offset);
    EXPECT_LE(codes_off(w, want), 0.5 + 1e-6);
    EXPECT_EQ(send_check(w), 0);

    // The same scale on a pattern: its words stay, and so does its scale.
    cfg_if_digwv_t pattern;
    pattern.set_wv_type(LIB_WV_DIGITAL);
    pattern.set_wv_len(k_points);
    pattern.set_freq(1000.0);
    set_samples(pattern, codes_between(-0.5, 0.5, {24.0f, 0.0f}));
    pattern.set_instr_type(INSTR_ZQW8000A);
    ASSERT_EQ(pattern.set_samples_scale(24.0f, 0.0f), 0);
    const std::vector<short int> words = samples_of(pattern);
    EXPECT_EQ(pattern.set_freq(narrow.freq), 0);
    EXPECT_EQ(samples_of(pattern), words);
}

// The generators' samples come out at a scale the check takes: levels at a rail of every
// model give a shape whose scale is taken, the shape kept.
TEST(ScaleBound, AGeneratedShapeAtARailIsTaken)
{
    for (const place_t &p : every_place()) {
        SCOPED_TRACE(name_of(p));
        for (const past_t &past : scales_past(p, 3)) {
            // A shape spans its whole scale: one raised past a rail passes it with its volts.
            if (!past.stepped)
                continue;
            const cfg_wv_scale_t &s = past.s;
            SCOPED_TRACE(testing::Message() << std::setprecision(9) << s.amp << " V on " << s.offset << " V");
            cfg_if_bswv_sine_t sine;
            sine.set_wv_type(LIB_WV_SINE);
            sine.set_wv_len(k_points);
            sine.set_freq(p.freq);
            sine.set_instr_type(p.model);
            sine.set_ch(p.ch);
            // The shape's own amplitude and offset, as a parameter dialog leaves them.
            sine.set_amp(s.amp);
            sine.set_offset(s.offset);
            ASSERT_EQ(sine.create_wv_data(), 0);
            EXPECT_EQ(send_check(sine), 0);
            EXPECT_TRUE(sine.is_plain_shape());
            EXPECT_EQ(*sine.get_amp(), s.amp) << "the shape keeps the amplitude it was made with";
        }
    }
}

// Writers applied at random, one after another, at random places: after each, the scale
// is one the check takes unless the volts pass a rail, and writers that keep volts keep
// them within half a code.
TEST(ScaleBound, RandomWritersInSequenceKeepTheBound)
{
    std::mt19937 rng(87);
    const std::vector<place_t> places = every_place();
    const auto pick = [&rng](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    const auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    for (int run = 0; run < 40; ++run) {
        plain_wave_t w;
        const place_t start = places[pick(places.size())];
        make_at(w, start, {2.0f, 0.0f}, codes_between(-0.5, 0.5, {2.0f, 0.0f}));
        for (int step = 0; step < 40; ++step) {
            const std::vector<double> before = volts_of(w);
            const place_t &p = places[pick(places.size())];
            std::string what;
            bool keeps_volts = true;
            const place_t now{w.get_instr_type(), w.get_ch(), *w.get_freq()};
            const double rail_now = bounds_at(now).max_amp * 0.5;
            const double lo_now = *std::min_element(before.begin(), before.end());
            const double hi_now = *std::max_element(before.begin(), before.end());
            // A frequency the model takes: beyond it the check refuses the frequency first.
            const auto plays = [](instr_zqw_t m, double f) { return f <= instr_get_max_freq(m, 0, k_points); };
            switch (pick(7)) {
            case 0:
                what = "set_freq";
                if (plays(now.model, p.freq)) {
                    EXPECT_EQ(w.set_freq(p.freq), 0);
                }
                break;
            case 1:
                what = "set_instr_type";
                if (plays(p.model, now.freq)) {
                    EXPECT_EQ(w.set_instr_type(p.model), 0);
                }
                break;
            case 2:
                what = "set_ch";
                EXPECT_EQ(w.set_ch(p.ch), 0);
                break;
            case 3: {
                what = "set_scale at a rail";
                const std::vector<past_t> s = scales_past(now, 4);
                const cfg_wv_scale_t &t = s[pick(s.size())].s;
                // Only a scale that holds the volts: a narrower one clips them by design.
                if (lo_now >= t.offset - t.amp * 0.5 && hi_now <= t.offset + t.amp * 0.5) {
                    EXPECT_EQ(w.set_scale(t.amp, t.offset), 0);
                }
                break;
            }
            case 4: {
                what = "set_samples_scale at a rail";
                const std::vector<past_t> s = scales_past(now, 4);
                const cfg_wv_scale_t &t = s[pick(s.size())].s;
                EXPECT_EQ(w.set_samples_scale(t.amp, t.offset), 0);
                keeps_volts = false;
                break;
            }
            case 5: {
                what = "set_scale wider than the rails";
                const float offset = float(uniform(-1.0, 1.0));
                const double reach = std::max(hi_now - offset, offset - lo_now) * 2.0 * 1.001;
                EXPECT_EQ(w.set_scale(float(std::max(2.0 * rail_now * uniform(1.0, 1.5), reach)), offset), 0);
                break;
            }
            default: {
                what = "take_scaled_samples within the rails";
                const double lo = uniform(-rail_now, rail_now), hi = std::min(rail_now, lo + uniform(0.0, 2.0 * rail_now));
                const cfg_wv_scale_t s{float(hi - lo), float((hi + lo) * 0.5)};
                lib_wv_data_t<short int> rec;
                rec.samples.init();
                set_samples(rec, codes_between(lo, hi, s));
                rec.amp = s.amp;
                rec.offset = s.offset;
                EXPECT_EQ(w.take_scaled_samples(rec), 0);
                keeps_volts = false;
                break;
            }
            }
            SCOPED_TRACE(testing::Message() << "run " << run << " step " << step << ": " << what << " at "
                                            << name_of(p) << std::setprecision(9) << ", now "
                                            << w.get_wv_data()->amp << " V on " << w.get_wv_data()->offset << " V");
            const std::vector<double> v = volts_of(w);
            const double rail = bounds_at({w.get_instr_type(), w.get_ch(), *w.get_freq()}).max_amp * 0.5;
            const double half = w.get_wv_data()->amp / 65534.0 * 0.5;
            const bool past = *std::max_element(v.begin(), v.end()) > rail + half ||
                              *std::min_element(v.begin(), v.end()) < -rail - half;
            if (!past) {
                EXPECT_EQ(send_check(w), 0);
            }
            if (keeps_volts) {
                EXPECT_LE(codes_off(w, before), 0.5 + 1e-6);
            }
            if (HasFailure())
                return;
        }
    }
}

namespace {

ino_t inode_of(const cfg_if_wv_t &w)
{
    struct stat st;
    return ::stat(w.get_wv_data()->samples.get_path().c_str(), &st) == 0 ? st.st_ino : 0;
}

// Inputs a caller sets together on an object holding codes at a scale: the scale asked
// for and the codes as they are, where the state asked for takes them.
struct together_t
{
    const char *name;
    place_t at;
    cfg_wv_scale_t held;
    short int code;
    std::function<int(cfg_if_wv_t &)> set;
    cfg_wv_scale_t want;
    place_t then;
};

} // namespace

// Several inputs set at once keep the bound on the state asked for, never on one in
// between: no sample is rewritten where that state takes the codes as they are.
TEST(InputsAtOnce, TheBoundIsKeptOnceOnTheStateAskedFor)
{
    const together_t rows[] = {
        // The levels' amplitude first, on the old offset, passes a rail that the levels'
        // own scale does not.
        {"levels 10 and -10 V on 2 V on 8 V", {INSTR_ZQW6000X, LIB_CH1, 1000.0}, {2.0f, 8.0f}, 4000,
         [](cfg_if_wv_t &w) { return w.set_high_low_level(10.0f, -10.0f); }, {20.0f, 0.0f},
         {INSTR_ZQW6000X, LIB_CH1, 1000.0}},
        // A waveform read into the record of the last one read: its codes are read at the
        // generator's scale, judged at its model, channel and frequency.
        {"a read of 2 V at 70 MHz into the record of 24 V at 1 kHz", {INSTR_ZQW8000A, LIB_CH1, 1000.0},
         {24.0f, 0.0f}, 10000,
         [](cfg_if_wv_t &w) {
             cfg_wv_inputs_t in;
             in.count = k_points;
             in.model = INSTR_ZQW8000A;
             in.ch = LIB_CH1;
             in.freq = 7e7;
             in.samples_scale = cfg_wv_scale_t{2.0f, 0.0f};
             return w.set_inputs(in);
         },
         {2.0f, 0.0f}, {INSTR_ZQW8000A, LIB_CH1, 7e7}},
        {"a model, channel and scale of model 7's second channel", {INSTR_ZQW8000A, LIB_CH1, 1000.0},
         {24.0f, 0.0f}, 20000,
         [](cfg_if_wv_t &w) {
             cfg_wv_inputs_t in;
             in.model = INSTR_ZQW1000;
             in.ch = LIB_CH2;
             in.samples_scale = cfg_wv_scale_t{6.0f, 0.0f};
             return w.set_inputs(in);
         },
         {6.0f, 0.0f}, {INSTR_ZQW1000, LIB_CH2, 1000.0}},
    };
    for (const together_t &r : rows) {
        SCOPED_TRACE(r.name);
        plain_wave_t w;
        std::vector<short int> codes(k_points);
        for (uint32 i = 0; i < k_points; ++i)
            codes[i] = i % 2 ? r.code : short(-r.code);
        make_at(w, r.at, r.held, codes);
        ASSERT_EQ(w.get_wv_data()->amp, r.held.amp);
        ASSERT_EQ(w.get_wv_data()->offset, r.held.offset);
        const ino_t file = inode_of(w);
        EXPECT_EQ(r.set(w), 0);
        EXPECT_EQ(w.get_wv_data()->amp, r.want.amp);
        EXPECT_EQ(w.get_wv_data()->offset, r.want.offset);
        EXPECT_EQ(samples_of(w), codes) << "the codes as they were";
        EXPECT_EQ(inode_of(w), file) << "the sample file is not written";
        EXPECT_EQ(w.get_instr_type(), r.then.model);
        EXPECT_EQ(w.get_ch(), r.then.ch);
        EXPECT_EQ(*w.get_freq(), r.then.freq);
        EXPECT_EQ(send_check(w), 0);
    }
}

// Where the state asked for wants the samples rewritten and they cannot be (a full disk),
// every input stays as it was: the model, channel, frequency, count, amplitude, offset and
// the record's scale and samples; a count that keeps the rate alike.
TEST(InputsAtOnce, ARefusedChangeLeavesEveryInputAsItWas)
{
    struct refused_t
    {
        const char *name;
        std::function<int(cfg_if_wv_t &)> set;
    };
    const refused_t rows[] = {
        {"model, channel, frequency, count and scale",
         [](cfg_if_wv_t &w) {
             cfg_wv_inputs_t in;
             in.model = INSTR_ZQW7000A;
             in.ch = LIB_CH2;
             in.freq = 7e7;
             in.count = k_points / 2;
             in.samples_scale = cfg_wv_scale_t{20.0f, 1.0f};
             return w.set_inputs(in);
         }},
        {"a count that keeps the rate into the narrower band",
         [](cfg_if_wv_t &w) { return w.set_wv_len_keep_rate(k_points / 2); }},
        {"a frequency into the narrower band", [](cfg_if_wv_t &w) { return w.set_freq(7e7); }},
        {"levels wider than the narrower band's rails at its frequency",
         [](cfg_if_wv_t &w) {
             cfg_wv_inputs_t in;
             in.freq = 7e7;
             in.amp = 22.0f;
             in.offset = 0.5f;
             return w.set_inputs(in);
         }},
    };
    for (const refused_t &r : rows) {
        SCOPED_TRACE(r.name);
        plain_wave_t w;
        // Model 0 at 35 MHz, its rails ±12 V; its samples within ±5 V at 24 V, which the
        // band from 60 MHz (±6 V) does not take: they would be rewritten.
        const place_t at{INSTR_ZQW8000A, LIB_CH1, 3.5e7};
        const std::vector<short int> codes = codes_between(-5.0, 5.0, {24.0f, 0.0f});
        make_at(w, at, {24.0f, 0.0f}, codes);
        w.set_wv_len(k_points);
        const float amp = *w.get_amp(), offset = *w.get_offset();
        {
            // Less room than another copy of the samples.
            test_fsize_limit_t full(k_points);
            ASSERT_TRUE(full.ok());
            EXPECT_EQ(r.set(w), -1);
        }
        EXPECT_EQ(w.get_instr_type(), at.model);
        EXPECT_EQ(w.get_ch(), at.ch);
        EXPECT_EQ(*w.get_freq(), at.freq);
        EXPECT_EQ(*w.get_wv_len(), k_points);
        EXPECT_EQ(*w.get_amp(), amp);
        EXPECT_EQ(*w.get_offset(), offset);
        EXPECT_EQ(w.get_wv_data()->amp, 24.0f);
        EXPECT_EQ(w.get_wv_data()->offset, 0.0f);
        EXPECT_EQ(samples_of(w), codes);
    }
}

// A copy whose samples the bound rescales: a shape keeps the other's amplitude, offset and
// levels (its samples are still that shape), samples of no shape are described by the scale
// they are rescaled to.
TEST(InputsAtOnce, ACopyRescaledKeepsAShapesValues)
{
    for (const lib_wv_type_t type : {LIB_WV_SINE, LIB_WV_NONE}) {
        SCOPED_TRACE(int(type));
        cfg_if_bswv_sine_t src;
        src.set_wv_type(type);
        make_at(src, {INSTR_ZQW8000A, LIB_CH1, 1000.0}, {2.0f, 0.0f}, codes_between(-5.0, 5.0, {24.0f, 0.0f}));
        src.set_amp_offset(1.5f, 0.25f);
        src.set_high_level(1.0f);
        src.set_low_level(-0.5f);
        // A record a step wider than the rails, as no writer leaves one: the copy rescales it.
        src.get_wv_data()->amp = 30.0f;
        const float amp = *src.get_amp(), offset = *src.get_offset();
        cfg_if_bswv_sine_t copy;
        copy.set_wv_type(type);
        ASSERT_TRUE(copy.copy_params_from(src));
        const lib_wv_data_t<short int> *d = copy.get_wv_data();
        ASSERT_NE(d->amp, 30.0f) << "rescaled";
        if (type == LIB_WV_SINE) {
            EXPECT_EQ(*copy.get_amp(), amp);
            EXPECT_EQ(*copy.get_offset(), offset);
            EXPECT_EQ(*copy.get_high_level(), 1.0f);
            EXPECT_EQ(*copy.get_low_level(), -0.5f);
        } else {
            EXPECT_EQ(*copy.get_amp(), d->amp);
            EXPECT_EQ(*copy.get_offset(), d->offset);
            EXPECT_FLOAT_EQ(*copy.get_high_level(), d->offset + d->amp * 0.5f);
            EXPECT_FLOAT_EQ(*copy.get_low_level(), d->offset - d->amp * 0.5f);
        }
    }
}
