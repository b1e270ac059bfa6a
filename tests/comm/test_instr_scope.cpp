/*
 * Tests instr_scope_t against a simulated four-channel scope: channel names, the channel-count
 * reply, per-channel parameter queries, code-to-volt conversion, scaled numbers and the import of
 * a trace into a sample record. Each test gets a fresh session in SetUp and makes failures through
 * the engine's canned replies and fault switches. It then checks return codes, the journal of
 * writes, the timeouts and the pauses. The import tests also check that a failed import leaves the
 * record's samples and amplitude as they were. They also check that a trace at a generator's rail
 * imports at a scale that generator's limits accept.
 */
#include "cfg_instr_limit.h"
#include "comm_test_util.h"
#include "instr_scope.h"
#include "lib_alloc.h"

#include <sys/stat.h>

#include <cmath>

namespace {

// A trace reply: `before` bytes ahead of the header's "#", the header, the codes and
// the two trailing bytes.
std::string trace_reply(const std::string &before, const std::vector<int8_t> &codes, bool with_hash = true)
{
    // With or without the '#', the header counts 357 bytes, so the codes start 357 bytes after
    // `before`: an empty `before` puts them at 357, and the ten bytes of "C1:WF ALL," put them at
    // 367.
    std::string r = before + (with_hash ? "#" : "") + std::string(with_hash ? 356 : 357, 'h');
    // The signed codes go in as their raw bytes, so -30 becomes the byte 226.
    r.append(reinterpret_cast<const char *>(codes.data()), codes.size());
    // Two newlines end every reply, so a reply with no codes is 357 + 2 = 359 bytes.
    return r + "\n\n";
}

} // namespace

class InstrScope : public comm_test_t
{
protected:
    // Each test starts on a new session to a simulated four-channel scope; `engine` is kept so the
    // test can set channels, canned replies and faults.
    void SetUp() override { session = connect(sim_scope_profile(4), &engine); }

    std::shared_ptr<sim_engine_t> engine;
    ViSession session = 0;
    instr_scope_t scope;
};

TEST_F(InstrScope, ChannelNames)
{
    // Indices 0 to 7 name C1 to C8; anything outside that range, here 8, 9 and -1, falls back to
    // C1.
    const std::pair<int, const char *> cases[] = {{0, "C1"}, {3, "C4"}, {7, "C8"}, {8, "C1"}, {9, "C1"}, {-1, "C1"}};
    for (const auto &c : cases)
        EXPECT_EQ(scope.scope_channel_name(c.first), c.second) << c.first;
}

TEST_F(InstrScope, ChannelCountReplies)
{
    const struct {
        std::string reply;
        int32 count;
    } cases[] = {{"CHS 4\n", 4}, {"8,4", 8}, {"4 8", 4}, {"CHS 2\n", 2}, {"", 2}, {"CHS 4 channels\n", 2}};
    for (const auto &c : cases) {
        engine->profile().canned["CHS?"] = c.reply;
        EXPECT_EQ(scope.scope_get_channel_count(session), c.count) << c.reply;
    }
    // No reply at all also falls back to 2.
    engine->faults().no_reply = "CHS?";
    EXPECT_EQ(scope.scope_get_channel_count(session), 2);
    env.journal().clear();
    // Session 0 gives the fallback 2 without writing anything to the instrument.
    EXPECT_EQ(scope.scope_get_channel_count(0), 2);
    EXPECT_TRUE(env.journal().writes().empty());
    // A failed allocation is the one case shown that returns -2 instead of a count.
    lib_alloc_fail_scope_t fail(1);
    EXPECT_EQ(scope.scope_get_channel_count(session), -2);
}

TEST_F(InstrScope, ChannelParameters)
{
    engine->scope_channel(1).vdiv = 0.5;
    engine->scope_channel(1).ofst = -0.25;
    engine->tdiv = 2e-6;
    engine->sara = 5e8;
    // Channel index 1 is queried as C2, and the replies land in the vdiv, ofst, tdiv and sara
    // fields that the conversions below read.
    EXPECT_EQ(scope.scope_query_channel_params(session, 1), 0);
    EXPECT_EQ(scope.vdiv, 0.5f);
    EXPECT_EQ(scope.ofst, -0.25f);
    EXPECT_EQ(scope.tdiv, 2e-6f);
    EXPECT_EQ(scope.sara, 5e8f);
    // Only the vdiv query goes out without a trailing newline; the list is compared exactly, order
    // included.
    EXPECT_EQ(env.journal().writes(),
              (std::vector<std::string>{"chdr off\n", "C2:vdiv?", "C2:ofst?\n", "tdiv?\n", "sara?\n"}));
    // The waits are compared exactly, so any change to the pauses between these writes shows here.
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 100, 1000, 100, 100, 100, 100, 100, 100}));

    // A reply without a number, or none at all, fails the query and changes nothing.
    engine->profile().canned["C2:ofst?"] = "OFFSET UNKNOWN\n";
    EXPECT_EQ(scope.scope_query_channel_params(session, 1), -1);
    engine->profile().canned.clear();
    // Clearing the canned replies first means only the missing sara reply can cause this failure.
    engine->faults().no_reply = "sara?";
    EXPECT_EQ(scope.scope_query_channel_params(session, 1), -1);
    EXPECT_EQ(scope.vdiv, 0.5f);
    engine->faults().no_reply.reset();
    // A reply carrying 100 bytes more than usual also fails the query.
    engine->faults().reply_extra_bytes = 100;
    EXPECT_EQ(scope.scope_query_channel_params(session, 1), -1);
}

TEST_F(InstrScope, CodesToVolts)
{
    // With vdiv 1 and ofst 0 a code of 30 is 1 V, so volts are code × vdiv / 30 − ofst.
    scope.vdiv = 1;
    scope.ofst = 0;
    EXPECT_EQ(scope.scope_code_to_volt(30), 1.0f);
    // 226 is the byte of -30, so the code is read as signed and gives -1 V.
    EXPECT_EQ(scope.scope_code_to_volt(226), -1.0f);
    scope.ofst = 0.5f;
    // With ofst 0.5: 15 / 30 − 0.5 = 0.
    EXPECT_EQ(scope.scope_code_to_volt(15), 0.0f);
    // A G, M or k suffix scales the number, and letters after it, as in "kSa", are ignored.
    EXPECT_EQ(scope.scope_parse_scaled_number("2.5G"), 2.5e9f);
    EXPECT_EQ(scope.scope_parse_scaled_number("100kSa"), 1e5f);
    EXPECT_EQ(scope.scope_parse_scaled_number("3M"), 3e6f);
    EXPECT_EQ(scope.scope_parse_scaled_number("42"), 42.0f);
}

TEST_F(InstrScope, TraceDataStart)
{
    // With the simulator's channel settings these codes give amp 2 and offset 0, so ±30 become the
    // full ±32767 and 0 stays 0.
    const std::vector<int8_t> codes = {30, -30, 0};
    const struct {
        const char *name;
        std::string reply;
    } cases[] = {
        {"'#' first: data at 357", trace_reply("", codes)},
        {"ten bytes before '#': data at 367", trace_reply("C1:WF ALL,", codes)},
        {"no '#': data at 357", trace_reply("", codes, false)},
    };
    // Each header shape must give the same three samples, so the data are found 357 bytes from the
    // '#' when there is one, and 357 bytes from the start when there is none.
    for (const auto &c : cases) {
        engine->profile().canned["C1:WF? ALL"] = c.reply;
        lib_wv_data_t<short int> record;
        // Channel index 0 makes the request "C1:WF? ALL", the key of the canned reply.
        EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), 0) << c.name;
        EXPECT_EQ(read_samples(record), (std::vector<int16>{32767, -32767, 0})) << c.name;
        EXPECT_EQ(record.amp, 2.0f);
        EXPECT_EQ(record.offset, 0.0f);
    }
}

TEST_F(InstrScope, TraceToWaveform)
{
    // vdiv 1 V and ofst -1 V: code c stands for c / 30 + 1 volts, -60 to 60 for -1 V to 3 V.
    sim_scope_channel_t &ch = engine->scope_channel(2);
    ch.vdiv = 1;
    ch.ofst = -1;
    // The extremes -1 V and 3 V give amp 4 (peak to peak) and offset 1 (their middle); a sample is
    // (volts − offset) / (amp / 2) × 32767.
    ch.codes = {-60, 60, 0, 60, -60, 30};
    // 1 ms per division gives 100 Hz, which is 1 / (10 × 1 ms).
    engine->tdiv = 1e-3;
    lib_wv_data_t<short int> record;
    env.pauses().clear();
    EXPECT_EQ(scope.scope_read_waveform(session, 2, record, INSTR_ZQW6000X, LIB_CH1), 0);
    EXPECT_EQ(record.amp, 4.0f);
    EXPECT_EQ(record.offset, 1.0f);
    EXPECT_NEAR(record.freq, 100.0, 1e-4); // tdiv is a float: 1 ms is not exact
    // 2 V lies at code 16383.5: the nearest code, half away from zero.
    EXPECT_EQ(read_samples(record), (std::vector<int16>{-32767, 32767, 0, 32767, -32767, 16384}));
    // Scope channel index 2 is requested as C3, and the trace request is the first write.
    EXPECT_EQ(env.journal().writes().front(), "C3:WF? ALL");
    // The trace is read under a 120000 ms timeout, and then 2000 ms is set again.
    EXPECT_EQ(timeouts(), (std::vector<uint32>{120000, 2000}));
    // The 3000 ms wait follows the first 100 ms one; the whole sequence is compared exactly.
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 3000, 100, 100, 1000, 100, 100, 100, 100, 100, 100}));

    // A flat trace: the model's least amplitude about it, every sample 0.
    ch.codes = {12, 12, 12};
    EXPECT_EQ(scope.scope_read_waveform(session, 2, record, INSTR_ZQW6000X, LIB_CH1), 0);
    // Every point is 12 / 30 + 1 = 1.4 V, so the offset is 1.4, the amp is INSTR_ZQW6000X's least
    // 0.002, and every sample sits at the middle.
    EXPECT_EQ(record.amp, 0.002f);
    EXPECT_EQ(record.offset, 1.4f);
    EXPECT_EQ(read_samples(record), (std::vector<int16>{0, 0, 0}));
}

TEST_F(InstrScope, FailedImportsLeaveTheRecord)
{
    lib_wv_data_t<short int> record;
    // Known samples and amp let each failure below be checked as leaving them unchanged.
    write_samples(record, {9, 9});
    record.amp = 3;
    auto untouched = [&](const char *why) {
        EXPECT_EQ(read_samples(record), (std::vector<int16>{9, 9})) << why;
        EXPECT_EQ(record.amp, 3.0f) << why;
    };

    // Session 0 fails with -20 before anything is read.
    EXPECT_EQ(scope.scope_read_waveform(0, 0, record, INSTR_ZQW6000X, LIB_CH1), -20);
    untouched("session 0");

    // First: once taken, the trace buffer is kept and no later import asks for memory.
    {
        lib_alloc_fail_scope_t fail(1);
        env.journal().clear();
        // The allocation fails before any write, so the scope sees no request.
        EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -2);
        EXPECT_TRUE(env.journal().writes().empty());
    }
    untouched("no memory");

    // A 359-byte reply is a header with no codes, which returns -2.
    engine->profile().canned["C1:WF? ALL"] = trace_reply("", {});
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -2);
    untouched("359 bytes: no data");
    engine->profile().canned["C1:WF? ALL"] = "garbage";
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -2);
    untouched("shorter than a header");
    engine->profile().canned.clear();

    env.journal().clear();
    // With no reply to the trace request, the timeouts are still set to 120000 and then back to
    // 2000.
    engine->faults().no_reply = "WF?";
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -1);
    EXPECT_EQ(timeouts(), (std::vector<uint32>{120000, 2000}));
    untouched("no trace");
    engine->faults().no_reply.reset();

    engine->faults().drop_in_reply = "WF?";
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -1);
    untouched("connection lost in the trace");
    engine->faults().drop_in_reply.reset();
    // A new session is opened after the dropped connection.
    session = connect(sim_scope_profile(4), &engine);

    // The parameter queries follow the trace request, and a failed tdiv query fails the whole
    // import.
    engine->faults().no_reply = "tdiv?";
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -1);
    untouched("parameter read failed");
    engine->faults().no_reply.reset();

    // With tdiv 0 the import fails with -1.
    engine->tdiv = 0;
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -1);
    untouched("no time base");
    engine->tdiv = 1e-3;

    // A directory at the record's scratch path makes writing the samples fail, and the record
    // keeps its old samples and amp.
    ASSERT_EQ(mkdir(lib_wv_scratch_path(record.samples.path).c_str(), 0755), 0);
    EXPECT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), -1);
    untouched("samples cannot be written");
}

// A trace at a rail of the generator the waveform is for, at its least amplitude, below
// it (raised about the middle, the full scale would pass the rail) and above it: the
// import's scale is one that generator takes on that channel at the trace's frequency,
// by the rule the send's check applies, and every point keeps its volts within half a
// code. Every model at both rails, and the second channel of the model whose channels
// differ. Control: a trace past the rail keeps a scale that holds it.
TEST_F(InstrScope, ATraceAtARailImportsAtAScaleTheGeneratorTakes)
{
    struct model_t
    {
        instr_zqw_t model;
        lib_ch_t ch;
    };
    std::vector<model_t> models;
    // The loop walks the model enum by integer from INSTR_ZQW8000A to INSTR_OVT2000X_PLUS, taking
    // channel 1 of each.
    for (int m = INSTR_ZQW8000A; m <= INSTR_OVT2000X_PLUS; ++m)
        models.push_back({instr_zqw_t(m), LIB_CH1});
    models.push_back({INSTR_ZQW1000, LIB_CH2});
    // The shares 0.5, 1 and 3 of the least amplitude give traces below it, at it and above it.
    const struct
    {
        const char *name;
        double share; // of the least amplitude
    } spans[] = {{"below the least", 0.5}, {"at the least", 1.0}, {"above the least", 3.0}};
    sim_scope_channel_t &ch = engine->scope_channel(0);
    engine->tdiv = 1e-3;
    const double freq = 100.0;
    for (const model_t &m : models)
        for (const bool top : {true, false})
            for (const auto &span : spans) {
                SCOPED_TRACE(std::string(span.name) + (top ? " at the top rail" : " at the bottom rail") +
                             " of model " + std::to_string(int(m.model)) + ", channel " +
                             std::to_string(int(m.ch) + 1));
                const float least = *instr_get_min_amp(m.model);
                // The rail is half the largest amplitude at 100 Hz on that channel.
                const double rail = instr_get_max_amp(m.model, float(freq), m.ch) * 0.5;
                // Codes -60 .. 0 or 0 .. 60 span two divisions, from the rail inward.
                ch.vdiv = least * span.share / 2.0;
                // Volts are code × vdiv / 30 − ofst, so code 0 sits at +rail when ofst is −rail,
                // and at −rail otherwise.
                ch.ofst = top ? -rail : rail;
                ch.codes.clear();
                for (int i = 0; i < 1000; ++i) {
                    // share runs from 0 to 2 over one sine period, so the codes go from 0 (the
                    // rail) to ±60 inward and back.
                    const double share = 1.0 + std::sin(2.0 * M_PI * i / 1000.0);
                    ch.codes.push_back(int8_t(std::lround((top ? -30.0 : 30.0) * share)));
                }
                lib_wv_data_t<short int> record;
                ASSERT_EQ(scope.scope_read_waveform(session, 0, record, m.model, m.ch), 0);
                const float amp = record.amp, offset = record.offset;
                EXPECT_GE(amp, least);
                // The offset must lie within the generator's bounds for the imported amplitude at
                // that frequency and channel.
                EXPECT_GE(offset, instr_get_min_offset(m.model, float(freq), amp, m.ch));
                EXPECT_LE(offset, instr_get_max_offset(m.model, float(freq), amp, m.ch));
                std::vector<int16> got = read_samples(record);
                ASSERT_EQ(got.size(), ch.codes.size());
                // One sample step is amp / 65534 volts, since ±32767 spans amp; each point must
                // decode to within half a step of its code's volts, with 1e-6 slack.
                for (std::size_t i = 0; i < got.size(); ++i) {
                    // The code goes in as its raw byte, as it arrives in a trace.
                    const double volts = scope.scope_code_to_volt(uint8_t(ch.codes[i]));
                    ASSERT_LE(std::fabs(double(offset) + got[i] * double(amp) / 65534.0 - volts),
                              double(amp) / 65534.0 * (0.5 + 1e-6))
                        << "point " << i;
                }
            }

    SCOPED_TRACE("control: a trace from the top rail 2 mV outward");
    // vdiv 1 mV and ofst −10 put codes 0 to 60 at 10 V to 10.002 V.
    ch.vdiv = 0.001;
    ch.ofst = -10.0;
    // abs makes every code non-negative, so the trace rises from 10 V.
    for (int8_t &c : ch.codes)
        c = int8_t(std::abs(c));
    lib_wv_data_t<short int> record;
    ASSERT_EQ(scope.scope_read_waveform(session, 0, record, INSTR_ZQW6000X, LIB_CH1), 0);
    // The scale's top, offset + amp / 2, must reach the trace's 10.002 V and not be cut back.
    EXPECT_GE(double(record.offset) + double(record.amp) * 0.5, 10.002 - 1e-6);
}
