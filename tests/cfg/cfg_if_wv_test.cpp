#include "cfg_if_wv.h"
#include "cfg_test_util.h"
#include "cfg_if_bswv_dc.h"
#include "cfg_if_digwv.h"
#include "cfg_instr_limit.h"
#include "plat_fs.h"
#include "test_fsize_limit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool exists(const std::string &p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

void put_samples(cfg_if_wv_t &w, const std::vector<short> &v)
{
    w.get_wv_data()->samples.write(0, v.data(), (uint32)v.size());
}

} // namespace

TEST(WaveObject, ConstructionValues)
{
    plain_wave_t w;
    EXPECT_EQ(*w.get_amp(), 2.0f);
    EXPECT_EQ(*w.get_offset(), 0.0f);
    EXPECT_EQ(*w.get_high_level(), 1.0f);
    EXPECT_EQ(*w.get_low_level(), -1.0f);
    EXPECT_EQ(*w.get_freq(), 1000.0);
    EXPECT_EQ(*w.get_period(), 0.001f);
    EXPECT_EQ(*w.get_cycle(), 1u);
    EXPECT_EQ(*w.get_phase(), 0.0f);
    EXPECT_EQ(*w.get_wv_len(), 16384u);
    EXPECT_EQ(w.get_play_rate(), 16384000.0);
    EXPECT_EQ(w.get_wv_type(), LIB_WV_NONE);
    EXPECT_EQ(w.get_instr_type(), INSTR_ZQW6000X);
    EXPECT_EQ(w.get_ch(), LIB_CH1);
    EXPECT_EQ(w.get_wv_mode(), 0);
    EXPECT_EQ(w.get_wv_data()->samples.size(), 0u);
    EXPECT_TRUE(exists(w.get_wv_data()->samples.path));
}

TEST(WaveObject, LevelsAndAmplitudeConvertBothWays)
{
    plain_wave_t w;
    w.set_high_low_level(3.0f, -1.0f);
    EXPECT_EQ(*w.get_amp(), 4.0f);
    EXPECT_EQ(*w.get_offset(), 1.0f);
    EXPECT_EQ(w.get_wv_data()->amp, 4.0f);
    EXPECT_EQ(*w.get_high_level(), 1.0f); // levels are not written
    w.set_high_low_level(1.0f, 1.0f);
    EXPECT_EQ(*w.get_amp(), 0.002f); // the model's minimum
    EXPECT_EQ(*w.get_offset(), 1.0f);

    plain_wave_t v;
    v.set_amp_offset(4.0f, 1.0f);
    EXPECT_EQ(*v.get_high_level(), 3.0f);
    EXPECT_EQ(*v.get_low_level(), -1.0f);
    EXPECT_EQ(*v.get_amp(), 2.0f);
}

TEST(WaveObject, ResetParamsLeavesTheSampleRecord)
{
    plain_wave_t w;
    w.set_amp(5.0f);
    EXPECT_EQ(w.get_wv_data()->amp, 5.0f);
    w.set_instr_type(INSTR_ZQW1000);
    w.reset_params();
    EXPECT_EQ(*w.get_amp(), 2.0f);
    EXPECT_EQ(w.get_wv_data()->amp, 5.0f);
    EXPECT_EQ(w.get_instr_type(), INSTR_ZQW1000);
    w.reset_all();
    EXPECT_EQ(w.get_instr_type(), INSTR_ZQW6000X);
}

TEST(WaveObject, TypeModeAndSeries)
{
    plain_wave_t w;
    w.set_wv_type(LIB_WV_RAMP);
    w.set_wv_type(static_cast<lib_wv_type_t>(14));
    EXPECT_EQ(w.get_wv_type(), LIB_WV_RAMP);
    w.set_wv_type(LIB_WV_NONE);
    EXPECT_EQ(w.get_wv_type(), LIB_WV_NONE);

    w.set_wv_mode(1);
    w.set_instr_type(INSTR_NONE);
    w.reset_wv_mode();
    EXPECT_EQ(w.get_wv_mode(), 1);
    w.set_instr_type(INSTR_OVT2000X_PLUS);
    w.reset_wv_mode();
    EXPECT_EQ(w.get_wv_mode(), 0);

    for (int t = 0; t <= 11; ++t) {
        w.set_instr_type(static_cast<instr_zqw_t>(t));
        EXPECT_EQ(w.is_srate_series(), t < 5) << t;
    }
}

TEST(WaveObject, FrequencyAndSampleRate)
{
    plain_wave_t w;
    testing::internal::CaptureStdout();
    EXPECT_EQ(w.set_freq(1000.0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "_freq=1000.0000000000000000\n");
    EXPECT_EQ(w.get_play_rate(), 16384000.0);
    // The rate and the frequency are one: either moves the other, the count kept.
    cfg_wv_inputs_t in;
    in.rate = cfg_play_rate_t{2000.0 * 16384, 1};
    EXPECT_EQ(w.set_inputs(in), 0);
    EXPECT_EQ(*w.get_freq(), 2000.0);
    EXPECT_EQ(w.set_freq(500.0), 0);
    EXPECT_EQ(w.get_play_rate(), 500.0 * 16384);
}

TEST(WaveObject, TemplatePaths)
{
    plain_wave_t w;
    std::string dir = plat_getcwd() + "/";
    EXPECT_EQ(w.get_wv_template_path(LIB_WV_RAMP), dir + "ramp.bin");
    EXPECT_EQ(w.get_wv_template_path(LIB_WV_SINE), dir + "sine.bin");
    EXPECT_EQ(w.get_wv_template_path(LIB_WV_EXP_FALL), dir + "exp_fall.bin");
    EXPECT_EQ(w.get_wv_template_path(LIB_WV_NONE), dir);
}

TEST(WaveObject, MaxMinOfTheSamples)
{
    plain_wave_t w;
    short hi = 99, lo = 99;
    EXPECT_EQ(w.get_wv_max_min(hi, lo), 0);
    EXPECT_EQ(hi, 99);
    put_samples(w, {5, -3, 7});
    EXPECT_EQ(w.get_wv_max_min(hi, lo), 1);
    EXPECT_EQ(hi, 7);
    EXPECT_EQ(lo, -3);
}

TEST(WaveObject, ReleaseAndDestructionRemoveTheSampleFile)
{
    auto w = std::make_unique<plain_wave_t>();
    std::string p = w->get_wv_data()->samples.path;
    put_samples(*w, {1, 2, 3});
    w->release_wv_data(false);
    EXPECT_EQ(w->get_wv_data()->samples.size(), 3u);
    w->set_clear_on_release(1);
    w->release_wv_data(false);
    EXPECT_EQ(w->get_wv_data()->samples.size(), 0u);
    EXPECT_TRUE(exists(p));
    w->release_wv_data(true);
    EXPECT_FALSE(exists(p));
    w.reset();

    auto v = std::make_unique<plain_wave_t>();
    std::string q = v->get_wv_data()->samples.path;
    v.reset();
    EXPECT_FALSE(exists(q));
}

TEST(WaveObject, SetWaveDataCopiesSamplesAndLevels)
{
    plain_wave_t w;
    lib_wv_data_t<short> src;
    std::vector<short> v = {4, 5, 6};
    src.samples.write(0, v.data(), 3);
    src.amp = 8.0f;
    w.update_wv_data(src);
    std::vector<short> got;
    w.get_wv_data()->read_all(got);
    EXPECT_EQ(got, v);
    EXPECT_EQ(w.get_wv_data()->amp, 8.0f);
}

namespace {

// `codes` in a record at (amp, offset), then taken by `w`: from its own record by
// set_scale to (to_amp, to_offset), or from another record by take_scaled_samples.
int take_scale(cfg_if_wv_t &w, const std::vector<short> &codes, float amp, float offset, bool other_record,
               float to_amp, float to_offset)
{
    lib_wv_data_t<short> other;
    lib_wv_data_t<short> &source = other_record ? other : *w.get_wv_data();
    source.samples.write(0, codes.data(), uint32(codes.size()));
    source.amp = amp;
    source.offset = offset;
    return other_record ? w.take_scaled_samples(other) : w.set_scale(to_amp, to_offset);
}

} // namespace

struct scale_case_t
{
    const char *name;
    float amp, offset;         // the samples' scale
    float to_amp, to_offset;   // the scale asked for
    float kept_amp;            // the amplitude the object keeps
    bool other_record;         // the samples come from another record (take_scaled_samples)
};

// The one way a scale is set: the samples keep their volts (each the code nearest them)
// at the scale asked for, raised to the model's least amplitude about the same offset.
// The scale is the record's. A standard waveform's amplitude, offset and levels stay those
// its shape was made with, and samples that were the plain shape stay so; arbitrary
// samples' follow the scale. New samples from another record go the same way and are no
// plain shape.
TEST(WaveObject, SetScaleKeepsTheVoltsAtAScaleTheModelTakes)
{
    const scale_case_t cases[] = {
        {"a wider scale", 2.0f, 0.0f, 4.0f, 1.0f, 4.0f, false},
        {"the same scale", 2.0f, 0.5f, 2.0f, 0.5f, 2.0f, false},
        {"below the least amplitude", 0.0005f, 0.2f, 0.0005f, 0.2f, 0.002f, false},
        {"no amplitude at all", 0.0f, -3.0f, 0.0f, -3.0f, 0.002f, false},
        {"another record at its own scale", 3.0f, -1.0f, 3.0f, -1.0f, 3.0f, true},
        {"another record below the least amplitude", 0.001f, 1.0f, 0.001f, 1.0f, 0.002f, true},
    };
    const std::vector<short> codes = {-32767, -20000, -1, 0, 1, 12345, 32767};
    for (const scale_case_t &c : cases)
        for (const lib_wv_type_t type : {LIB_WV_SINE, LIB_WV_MULTI_PULSE, LIB_WV_NONE}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(testing::Message() << "wave type " << type);
            const bool shape = type != LIB_WV_NONE;
            plain_wave_t w;
            w.set_wv_type(type);
            w.set_amp(0.5f);
            w.set_offset(0.25f);
            w.set_amp_offset(0.5f, 0.25f);
            w.set_plain_shape(shape);
            ASSERT_EQ(take_scale(w, codes, c.amp, c.offset, c.other_record, c.to_amp, c.to_offset), 0);
            const lib_wv_data_t<short> *data = w.get_wv_data();
            EXPECT_EQ(data->amp, c.kept_amp);
            EXPECT_EQ(data->offset, c.to_offset);
            EXPECT_EQ(*w.get_amp(), shape ? 0.5f : data->amp);
            EXPECT_EQ(*w.get_offset(), shape ? 0.25f : data->offset);
            EXPECT_FLOAT_EQ(*w.get_high_level(), shape ? 0.5f : c.to_offset + c.kept_amp * 0.5f);
            EXPECT_FLOAT_EQ(*w.get_low_level(), shape ? 0.0f : c.to_offset - c.kept_amp * 0.5f);
            EXPECT_EQ(w.is_plain_shape(), shape && !c.other_record);
            std::vector<short> got;
            data->read_all(got);
            ASSERT_EQ(got.size(), codes.size());
            for (size_t i = 0; i < codes.size(); ++i) {
                const double volts = double(c.offset) + codes[i] * double(c.amp) / 65534.0;
                const double exact = (volts - double(data->offset)) * 65534.0 / double(data->amp);
                EXPECT_LE(std::fabs(got[i] - exact), 0.5 + 1e-6) << i;
            }
        }
}

// A scale below the least amplitude at a rail of the object's generator (its model, at
// its frequency on its channel): raised about the same offset, the full scale would pass
// the rail and a send be refused for the offset. It is raised inward instead, to a scale
// the send's check takes, the samples within half a code of their volts: every model at
// both rails, spans of half the least and none at all (a constant at the rail), and a
// model whose rails depend on the frequency and the channel. Controls: the same away
// from the rails, and a scale at the least amplitude, which stay as asked.
TEST(WaveObject, AScaleRaisedAtARailIsOneTheGeneratorTakes)
{
    struct case_t
    {
        instr_zqw_t model;
        double freq;
        lib_ch_t ch;
        double share; // of the least amplitude, the scale asked for
        double place; // of the rail, where the full scale asked for ends: 1 at it
        bool kept;    // the scale asked for stays
    };
    std::vector<case_t> cases;
    for (int m = INSTR_ZQW8000A; m <= INSTR_OVT2000X_PLUS; ++m)
        for (const double place : {1.0, -1.0})
            cases.push_back({instr_zqw_t(m), 1000.0, LIB_CH1, m % 2 ? 0.0 : 0.5, place, false});
    cases.push_back({INSTR_ZQW6000X, 3e7, LIB_CH1, 0.5, 1.0, false});
    cases.push_back({INSTR_ZQW1000, 1000.0, LIB_CH2, 0.5, -1.0, false});
    cases.push_back({INSTR_ZQW6000X, 1000.0, LIB_CH1, 0.5, 0.5, true});
    cases.push_back({INSTR_ZQW6000X, 1000.0, LIB_CH1, 1.0, 1.0, true});
    const std::vector<short> codes = {-32767, -20000, -1, 0, 1, 12345, 32767};
    for (const case_t &c : cases) {
        SCOPED_TRACE("model " + std::to_string(int(c.model)) + " at " + std::to_string(c.freq) + " Hz, channel " +
                     std::to_string(int(c.ch) + 1) + ", " + std::to_string(c.share) + " of the least, at " +
                     std::to_string(c.place) + " of the rail");
        const float least = *instr_get_min_amp(c.model);
        const float most = instr_get_max_amp(c.model, float(c.freq), c.ch);
        const float amp = float(least * c.share);
        const float offset = float(c.place * (most * 0.5 - amp * 0.5));
        plain_wave_t w;
        w.set_instr_type(c.model);
        w.set_freq(c.freq);
        w.set_ch(c.ch);
        ASSERT_EQ(take_scale(w, codes, amp, offset, false, amp, offset), 0);
        const lib_wv_data_t<short> *data = w.get_wv_data();
        if (c.kept) {
            EXPECT_EQ(data->offset, offset);
            EXPECT_EQ(data->amp, least);
        }
        // The least amplitude, grown by no more than rounding the offset to float takes.
        const float step = std::nextafter(std::fabs(data->offset), INFINITY) - std::fabs(data->offset);
        EXPECT_GE(data->amp, least);
        EXPECT_LE(data->amp, least + 4.0f * step);
        EXPECT_GE(data->offset, instr_get_min_offset(c.model, float(c.freq), data->amp, c.ch));
        EXPECT_LE(data->offset, instr_get_max_offset(c.model, float(c.freq), data->amp, c.ch));
        std::vector<short> got;
        data->read_all(got);
        ASSERT_EQ(got.size(), codes.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            const double volts = double(offset) + codes[i] * double(amp) / 65534.0;
            const double exact = (volts - double(data->offset)) * 65534.0 / double(data->amp);
            EXPECT_LE(std::fabs(got[i] - exact), 0.5 + 1e-6) << i;
        }
    }
}

struct pattern_scale_case_t
{
    const char *name;
    instr_zqw_t model;
    float amp, offset;       // the words' scale
    float to_amp, to_offset; // the scale asked for (another record: its own)
    float kept_amp;          // the model's least where the scale asked for lies below it
    bool other_record;       // the words come from another record (take_scaled_samples)
};

// A pattern's words are the bits of its channels: whatever scale it takes, below its
// model's least amplitude or not, from its own record or another, every word stays as it
// was, byte for byte; only amplitude, offset and levels follow the scale.
TEST(WaveObject, APatternTakesAScaleAndKeepsItsWords)
{
    const pattern_scale_case_t cases[] = {
        {"1 mV, raised to the model's 2 mV", INSTR_ZQW7000A, 0.001f, 0.0f, 0.001f, 0.0f, 0.002f, false},
        {"a wider scale", INSTR_ZQW7000A, 2.0f, 0.0f, 6.0f, 1.0f, 6.0f, false},
        {"2 mV, raised to the model's 4 mV", INSTR_ZQW1000, 0.002f, -3.0f, 0.002f, -3.0f, 0.004f, false},
        {"another record at 1 mV", INSTR_ZQW7000A, 0.001f, 0.5f, 0.001f, 0.5f, 0.002f, true},
        {"another record at 1 mV on the 1 mV model", INSTR_ZQW5000, 0.001f, 0.5f, 0.001f, 0.5f, 0.001f, true},
    };
    const std::vector<short> words = {0x4000, 0x7fff, short(0xaaaa), short(0x8001), short(0xffff), 0, 1, 0x5555};
    for (const pattern_scale_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        cfg_if_digwv_t w;
        w.set_wv_type(LIB_WV_DIGITAL);
        w.set_instr_type(c.model);
        ASSERT_EQ(take_scale(w, words, c.amp, c.offset, c.other_record, c.to_amp, c.to_offset), 0);
        std::vector<short> got;
        w.get_wv_data()->read_all(got);
        EXPECT_EQ(got, words);
        EXPECT_EQ(w.get_wv_data()->amp, c.kept_amp);
        EXPECT_EQ(w.get_wv_data()->offset, c.to_offset);
        EXPECT_EQ(*w.get_amp(), c.kept_amp);
        EXPECT_EQ(*w.get_offset(), c.to_offset);
        EXPECT_FLOAT_EQ(*w.get_high_level(), c.to_offset + c.kept_amp * 0.5f);
    }
}

// Samples that cannot be rewritten (a full disk) leave the object as it was.
TEST(WaveObject, SetScaleOnAFullDiskChangesNothing)
{
    plain_wave_t w;
    const std::vector<short> codes(4096, 1000);
    put_samples(w, codes);
    w.set_amp_offset(2.0f, 0.0f);
    {
        test_fsize_limit_t full(1024);
        ASSERT_TRUE(full.ok());
        EXPECT_EQ(w.set_scale(4.0f, 1.0f), -1);
    }
    std::vector<short> got;
    w.get_wv_data()->read_all(got);
    EXPECT_EQ(got, codes);
    EXPECT_EQ(w.get_wv_data()->amp, 2.0f);
    EXPECT_EQ(w.get_wv_data()->offset, 0.0f);
    EXPECT_EQ(*w.get_amp(), 2.0f);
    EXPECT_EQ(*w.get_high_level(), 1.0f);
}

// Whether the samples are the plain shape of the parameters travels with them: a copy of
// the object (an undo state, Wave Parameter's copy) says what the original says, new
// samples copied in are none, and the comparison of shapes leaves the full scale out.
TEST(WaveObject, APlainShapeTravelsWithItsSamples)
{
    plain_wave_t w;
    put_samples(w, {1, -2, 3});
    w.set_plain_shape(true);
    ASSERT_EQ(w.set_scale(4.0f, 1.0f), 0);
    ASSERT_TRUE(w.is_plain_shape()) << "a new scale keeps it";

    const std::unique_ptr<cfg_if_wv_t> params = w.clone_params();
    const std::unique_ptr<cfg_if_wv_t> whole = w.clone();
    ASSERT_TRUE(params && whole);
    EXPECT_TRUE(params->is_plain_shape());
    EXPECT_TRUE(whole->is_plain_shape());
    EXPECT_TRUE(whole->same_params(w));

    plain_wave_t copy;
    ASSERT_TRUE(copy.copy_params_from(w));
    EXPECT_TRUE(copy.is_plain_shape());
    EXPECT_TRUE(copy.same_shape(w));
    copy.get_wv_data()->amp = 2.0f;
    EXPECT_TRUE(copy.same_shape(w)) << "another full scale, the same shape";
    EXPECT_FALSE(copy.same_params(w));
    copy.set_offset(0.5f);
    EXPECT_FALSE(copy.same_shape(w));

    cfg_if_bswv_dc_t made;
    made.set_wv_len(16);
    EXPECT_FALSE(made.is_plain_shape());
    ASSERT_EQ(made.create_wv_data(), 0);
    EXPECT_TRUE(made.is_plain_shape()) << "a generator's samples";

    lib_wv_data_t<short> other;
    std::vector<short> v = {7, 8};
    other.samples.write(0, v.data(), 2);
    ASSERT_EQ(w.update_wv_data(other), 0);
    EXPECT_FALSE(w.is_plain_shape()) << "samples copied in";
}

// The rate the samples play at is kept with the count and the frequency by every writer:
// count changes that keep it and come back to a count give that count's frequency back
// to the last bit, whichever writer set the count and frequency first.
TEST(WaveObject, OneRateKeptByEveryWriterOfTheCountAndFrequency)
{
    struct writer_t
    {
        const char *name;
        std::function<void(cfg_if_wv_t &, uint32, double)> set;
    };
    const writer_t writers[] = {
        {"set_wv_len, then set_freq",
         [](cfg_if_wv_t &w, uint32 n, double f) {
             ASSERT_EQ(w.set_wv_len(n), 0);
             ASSERT_EQ(w.set_freq(f), 0);
         }},
        {"set_freq, then set_wv_len (the frequency kept)",
         [](cfg_if_wv_t &w, uint32 n, double f) {
             ASSERT_EQ(w.set_freq(f), 0);
             ASSERT_EQ(w.set_wv_len(n), 0);
         }},
        {"set_inputs with both",
         [](cfg_if_wv_t &w, uint32 n, double f) {
             cfg_wv_inputs_t in;
             in.count = n;
             in.freq = f;
             ASSERT_EQ(w.set_inputs(in), 0);
         }},
        {"copy_params_from a wave of both",
         [](cfg_if_wv_t &w, uint32 n, double f) {
             plain_wave_t from;
             ASSERT_EQ(from.set_wv_len(n), 0);
             ASSERT_EQ(from.set_freq(f), 0);
             // The copy's rate is the other's, not frequency × count again.
             ASSERT_EQ(from.set_wv_len_keep_rate(n + 7), 0);
             ASSERT_TRUE(w.copy_params_from(from));
             ASSERT_EQ(w.set_wv_len_keep_rate(n), 0);
         }},
        {"a clone of a wave of both",
         [](cfg_if_wv_t &w, uint32 n, double f) {
             plain_wave_t from;
             ASSERT_EQ(from.set_wv_len(n), 0);
             ASSERT_EQ(from.set_freq(f), 0);
             ASSERT_EQ(from.set_wv_len_keep_rate(n / 2), 0);
             std::unique_ptr<cfg_if_wv_t> copy = from.clone_params();
             ASSERT_EQ(copy->set_wv_len_keep_rate(n), 0);
             ASSERT_TRUE(w.copy_params_from(*copy));
         }},
    };
    // Pairs whose frequency × count, divided by the count again, misses the frequency.
    const struct
    {
        uint32 n;
        double f;
    } pairs[] = {{101, 0.7}, {101, 3.3}, {104, 999.9}, {9892, 1937.712}, {1000, 1000.0}, {16384, 1000.0}};
    for (const writer_t &wr : writers)
        for (const auto &p : pairs) {
            SCOPED_TRACE(testing::Message() << wr.name << ": " << p.n << " points at " << p.f << " Hz");
            plain_wave_t w;
            wr.set(w, p.n, p.f);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            ASSERT_EQ(*w.get_wv_len(), p.n);
            ASSERT_EQ(*w.get_freq(), p.f);
            const double rate = w.get_play_rate();
            // Every count and back: none (a Cut of every point), fewer, more, one.
            for (uint32 other : {0u, p.n - 10, p.n + 1, 1u, 3u * p.n}) {
                ASSERT_EQ(w.set_wv_len_keep_rate(other), 0);
                EXPECT_EQ(w.get_play_rate(), rate) << other << " points";
                if (other > 0) {
                    EXPECT_EQ(*w.get_freq(), rate / other) << other << " points";
                }
            }
            ASSERT_EQ(w.set_wv_len_keep_rate(p.n), 0);
            EXPECT_EQ(*w.get_freq(), p.f);
            EXPECT_EQ(w.get_play_rate(), rate);
            // The same frequency again changes nothing, the rate among it.
            ASSERT_EQ(w.set_freq(p.f), 0);
            ASSERT_EQ(w.set_wv_len_keep_rate(p.n - 10), 0);
            ASSERT_EQ(w.set_wv_len_keep_rate(p.n), 0);
            EXPECT_EQ(*w.get_freq(), p.f);
        }
}

// A rate set alone (a sample rate, a pattern's bit rate) gives the frequency at the count,
// and a count set alone keeps the frequency: neither leaves the other behind.
TEST(WaveObject, ARateAndACountSetAloneKeepTheOtherInStep)
{
    plain_wave_t w;
    ASSERT_EQ(w.set_wv_len(1000), 0);
    EXPECT_EQ(w.get_play_rate(), 1000.0 * 1000);
    cfg_wv_inputs_t rate_alone;
    rate_alone.rate = cfg_play_rate_t{2.5e6, 1};
    ASSERT_EQ(w.set_inputs(rate_alone), 0);
    EXPECT_EQ(*w.get_freq(), 2500.0);
    EXPECT_EQ(w.get_play_rate(), 2.5e6);
    ASSERT_EQ(w.set_wv_len_keep_rate(0), 0);
    EXPECT_EQ(w.get_play_rate(), 2.5e6) << "no points: the rate waits";
    ASSERT_EQ(w.set_wv_len_keep_rate(400), 0);
    EXPECT_EQ(*w.get_freq(), 6250.0);
    // A frequency set with no points is the one the next count gets.
    ASSERT_EQ(w.set_wv_len_keep_rate(0), 0);
    ASSERT_EQ(w.set_freq(2000.0), 0);
    ASSERT_EQ(w.set_wv_len_keep_rate(1000), 0);
    EXPECT_EQ(*w.get_freq(), 2000.0);
    EXPECT_EQ(w.get_play_rate(), 2e6);

    cfg_if_digwv_t pattern;
    ASSERT_EQ(pattern.set_wv_len(100), 0);
    pattern.set_bit_rate(70.7);
    EXPECT_EQ(pattern.get_bit_rate(), 70.7);
    EXPECT_EQ(*pattern.get_freq(), 70.7 / 100);
    // A new count keeps the bit rate; a new frequency moves it.
    ASSERT_EQ(pattern.set_wv_len(0), 0);
    ASSERT_EQ(pattern.set_wv_len(50), 0);
    EXPECT_EQ(pattern.get_bit_rate(), 70.7);
    EXPECT_EQ(*pattern.get_freq(), 70.7 / 50);
    ASSERT_EQ(pattern.set_freq(3.0), 0);
    EXPECT_EQ(pattern.get_bit_rate(), 150.0);
    ASSERT_EQ(pattern.set_wv_len(100), 0);
    ASSERT_EQ(pattern.set_wv_len(50), 0);
    EXPECT_EQ(*pattern.get_freq(), 3.0);
    // Without points a frequency gives no bit rate: the bit rate stays, and gives the
    // points that come back their frequency.
    ASSERT_EQ(pattern.set_wv_len(0), 0);
    ASSERT_EQ(pattern.set_freq(2000.0), 0);
    EXPECT_EQ(pattern.get_bit_rate(), 150.0);
    ASSERT_EQ(pattern.set_wv_len(50), 0);
    EXPECT_EQ(*pattern.get_freq(), 3.0);
}
