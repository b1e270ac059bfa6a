/*
 * Tests the wave-list, parameter and read-back functions against a simulated generator. Each test
 * connects one session to a simulated generator profile, sets the text the engine answers to a
 * given command, and may inject faults: no reply, extra reply bytes, or a refused allocation.
 * Checks then cover both the result and the outputs. They also cover the commands recorded in the
 * environment's journal and the pauses taken between them. The journal and pauses are cleared
 * before a step whose own writes or pauses are checked, so earlier calls do not show up.
 */
#include "comm_test_util.h"
#include "instr_wave_list.h"
#include "lib_alloc.h"

#include <iomanip>
#include <sys/stat.h>

using wave_map = std::map<std::string, std::string>;

namespace {

// A user waveform as a download would have stored it.
sim_wave_t stored(const std::string &name, const std::string &data = "")
{
    sim_wave_t w;
    w.name = name;
    w.data = data;
    return w;
}

} // namespace

// The fixture's SetUp connects a session to generator profile 2, and engine is where each test
// sets replies and faults.
class InstrWaveList : public comm_test_t
{
protected:
    void SetUp() override { session = connect(sim_generator_profile(2), &engine); }

    // Overwrites any earlier canned reply for the same command, so each case in a loop sees only
    // its own reply.
    void reply(const std::string &command, const std::string &text) { engine->profile().canned[command] = text; }

    std::shared_ptr<sim_engine_t> engine;
    ViSession session = 0;
};

TEST_F(InstrWaveList, BuiltInListReplies)
{
    const struct {
        const char *name;
        std::string reply;
        wave_map expected;
    } cases[] = {
        {"EMPTY is skipped", "STL M0, SINE, M1, EMPTY\n", {{"M0", "SINE"}}},
        {"trailing comma and line feed", "STL M0, SINE, M1, NOISE,\n", {{"M0", "SINE"}, {"M1", "NOISE"}}},
        {"shorter than four characters", "ST", {}},
        {"first key wins", "STL M0, A, M0, B", {{"M0", "A"}}},
        {"odd piece out", "STL M0, A, M1", {{"M0", "A"}}},
        {"garbled, no commas", "STL \xff\xfe\xfd", {}},
        {"empty reply", "", {}},
    };
    // The list starts with a "keep" entry, so each case also shows that pieces are added to the
    // caller's map rather than replacing it. For example, "EMPTY is skipped" ends with M0 to SINE
    // plus keep to me.
    for (const auto &c : cases) {
        reply("STL?", c.reply);
        wave_map list = {{"keep", "me"}};
        EXPECT_EQ(instr_get_wave_list(session, 2, list), 0) << c.name;
        wave_map expected = c.expected;
        expected.emplace("keep", "me");
        EXPECT_EQ(list, expected) << c.name;
    }
    // Cleared so the checks below see only the failing call's one write and its two pauses of 100
    // and 500.
    env.journal().clear();
    env.pauses().clear();
    engine->profile().canned.erase("STL?");
    engine->faults().no_reply = "STL?";
    wave_map list;
    EXPECT_EQ(instr_get_wave_list(session, 2, list), -1);
    EXPECT_EQ(env.journal().writes(), std::vector<std::string>{"STL?"});
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 500}));
    engine->faults().no_reply.reset();
    // A reply longer than expected by 4096 bytes also fails with -1, and the map that the previous
    // failure left empty stays empty.
    engine->faults().reply_extra_bytes = 4096;
    EXPECT_EQ(instr_get_wave_list(session, 2, list), -1);
    EXPECT_TRUE(list.empty());
}

TEST_F(InstrWaveList, UserListReplies)
{
    // Each name after WVNM maps to "user:" and the name. Unlike the built-in query, this command
    // is written with a trailing line feed, and its pauses are 100 and 1000.
    reply("STL? USER", "STL WVNM,ramp1,WVNM,ramp2\n");
    wave_map list;
    EXPECT_EQ(instr_get_user_wave_list(session, 5, list), 0);
    EXPECT_EQ(list, (wave_map{{"ramp1", "user:ramp1"}, {"ramp2", "user:ramp2"}}));
    EXPECT_EQ(env.journal().writes(), std::vector<std::string>{"STL? USER\n"});
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 1000}));

    // Classes above 5 have no user list: nothing is asked.
    env.journal().clear();
    // For class 6 the function returns 0 with nothing written, so the journal stays empty.
    wave_map none;
    EXPECT_EQ(instr_get_user_wave_list(session, 6, none), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(env.journal().writes().empty());

    // A failed read is an empty list, not an error.
    engine->faults().no_reply = "STL? USER";
    // A missing reply still returns 0, with the map left as it was.
    EXPECT_EQ(instr_get_user_wave_list(session, 0, none), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(InstrWaveList, CombinedList)
{
    engine->store_wave(stored("mine"));
    wave_map list;
    // Handle 0 gives -21. The built-in list of profile 2 is M0 to M2, and the stored wave "mine"
    // joins it as "user:mine".
    EXPECT_EQ(instr_get_all_wave_list(0, 2, list), -21);
    EXPECT_EQ(instr_get_all_wave_list(session, 2, list), 0);
    EXPECT_EQ(list, (wave_map{{"M0", "SINE"}, {"M1", "NOISE"}, {"M2", "STAIRUP"}, {"mine", "user:mine"}}));
    list.clear();
    // At class 6 only the three built-ins come back, because no user list is asked for above class
    // 5.
    EXPECT_EQ(instr_get_all_wave_list(session, 6, list), 0);
    EXPECT_EQ(list.size(), 3u);

    // A failed built-in query fails the combined call with -1, whatever the user list holds.
    engine->faults().no_reply = "STL?";
    list.clear();
    EXPECT_EQ(instr_get_all_wave_list(session, 2, list), -1);

    engine->faults().no_reply.reset();
    {
        lib_alloc_fail_scope_t fail(2); // the user list's buffer
        EXPECT_EQ(instr_get_all_wave_list(session, 2, list), -2);
    }
    {
        // With the first allocation refused, the built-in list returns -2 before any command is
        // written.
        lib_alloc_fail_scope_t fail(1);
        env.journal().clear();
        EXPECT_EQ(instr_get_wave_list(session, 2, list), -2);
        EXPECT_TRUE(env.journal().writes().empty());
    }
}

TEST_F(InstrWaveList, ParameterReplies)
{
    const struct {
        const char *name;
        std::string reply;
        int32 result;
        double freq;
        float amp, offset, phase;
    } cases[] = {
        {"units after the numbers", "WVPR M0,FREQ,1000HZ,AMPL,4V\n", 0, 1000, 4, 7, 8},
        {"the frequency as its digits give it, not the float nearest", "WVPR M0,FREQ,0.7HZ,AMPL,3.3V\n", 0, 0.7, 3.3f,
         7, 8},
        {"all four", "WVPR M0,FREQ,1e3HZ,AMPL,0.5V,OFST,-0.25V,PHASE,90\n", 0, 1000, 0.5f, -0.25f, 90},
        {"a key as the last piece", "WVPR M0,AMPL,3V,FREQ\n", 0, 5, 3, 7, 8},
        {"fewer than two pieces", "WVPR", 0, 5, 6, 7, 8},
        {"a value without a number", "WVPR M0,FREQ,1000HZ,AMPL,high\n", -1, 5, 6, 7, 8},
        {"a value beyond a float", "WVPR M0,FREQ,1e40\n", -1, 5, 6, 7, 8},
    };
    for (const auto &c : cases) {
        reply("WVPR? M0", c.reply);
        // The outputs start at 5, 6, 7 and 8 so each case shows which ones a reply replaced.
        // "units after the numbers" sets frequency 1000 and amplitude 4 and leaves offset 7 and
        // phase 8. A failing case leaves all four, even a frequency that came before the bad
        // value.
        double f = 5;
        float a = 6, o = 7, p = 8;
        EXPECT_EQ(instr_read_wave_param(session, 2, f, a, o, p), c.result) << c.name;
        // The frequency is compared exactly as a double. Seventeen digits in the failure message
        // show how far it is from the decimal, for example 0.7.
        EXPECT_EQ(f, c.freq) << c.name << ": " << std::setprecision(17) << f;
        EXPECT_EQ(a, c.amp) << c.name;
        EXPECT_EQ(o, c.offset) << c.name;
        EXPECT_EQ(p, c.phase) << c.name;
    }
    double f = 0;
    float a = 0, o = 0, p = 0;
    // A session of 0 gives -22.
    EXPECT_EQ(instr_read_wave_param(0, 2, f, a, o, p), -22);
    engine->profile().canned.clear();
    engine->faults().no_reply = "WVPR";
    EXPECT_EQ(instr_read_wave_param(session, 2, f, a, o, p), -1);
    // With no reply, the map form gives an empty map rather than an error code.
    EXPECT_EQ(instr_read_wave_param_map(instr_wave_param_keys(), session), wave_map());
    engine->faults().no_reply.reset();
    // Only the first FREQ is kept, and OTHER, which is not among instr_wave_param_keys(), is left
    // out.
    reply("WVPR? M0", "WVPR M0,FREQ,1000HZ,AMPL,4V,FREQ,9,OTHER,1\n");
    EXPECT_EQ(instr_read_wave_param_map(instr_wave_param_keys(), session),
              (wave_map{{"FREQ", "1000HZ"}, {"AMPL", "4V"}}));
}

TEST_F(InstrWaveList, ReadBackReplies)
{
    // The header holds nine commas, and the samples are the bytes after the ninth, two per sample.
    const std::string head = "WVDT WVNM,w,LENGTH,8B,FREQ,1,AMPL,2,WAVEDATA,";
    const std::string data = sample_bytes({1, -1, 8191, 16384});
    const std::vector<int16> before = {11, 22};
    const struct {
        const char *name;
        uint32 model;
        std::string reply;
        bool replaced;
        std::vector<int16> samples;
    } cases[] = {
        {"class 2 as received", 2, head + data, true, {1, -1, 8191, 16384}},
        {"an odd last byte is dropped", 2, head + data + "x", true, {1, -1, 8191, 16384}},
        {"class 7 times four", 7, head + data, true, {4, -4, 32764, 0}},
        {"class 10 times four", 10, head + data, true, {4, -4, 32764, 0}},
        {"above class 10 nothing is written", 11, head + data, false, {}},
        {"fewer than nine commas: all samples", 2, "ab,cd,", true, {0x6261, 0x632c, 0x2c64}},
        {"nothing after the ninth comma", 2, head, false, {}},
        {"half a sample after it", 2, head + "x", false, {}},
        {"an empty reply", 2, "", false, {}},
    };
    for (const auto &c : cases) {
        lib_wv_data_t<short int> record;
        write_samples(record, before);
        reply("WVDT? USER,w", c.reply);
        int32 r = instr_read_wave(session, c.model, "USER,w", record);
        // A call succeeds, returning the reply's size, when samples were replaced or when the
        // class is above 10, where it writes nothing. Otherwise it returns -1 and the earlier
        // samples stay.
        const bool usable = c.replaced || c.model > 10;
        EXPECT_EQ(r, usable ? int32(c.reply.size()) : -1) << c.name;
        EXPECT_EQ(read_samples(record), c.replaced ? c.samples : before) << c.name;
    }
}

// The read-back's header gives the wave's own frequency and amplitude: taken where it
// carries them, none where it does not, and a reply whose value is no positive, finite
// number (by the number it starts with) is refused whole, its samples not taken.
TEST_F(InstrWaveList, ReadBackHeaderGivesTheWavesOwnScale)
{
    const std::string data = sample_bytes({7, -7});
    const std::vector<int16> before = {11, 22};
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char *name;
        std::string reply;
        int32 result; // 0: the reply's size
        std::optional<double> freq;
        std::optional<float> amp;
    } cases[] = {
        {"both", "WVDT WVNM,w,LENGTH,4B,FREQ,1000,AMPL,23.1,WAVEDATA,", 0, 1000.0, 23.1f},
        {"units, blanks and exponents", "WVDT WVNM,w,LENGTH,4B,FREQ, 7.96e7HZ ,AMPL,0.505V,WAVEDATA,", 0, 7.96e7,
         0.505f},
        {"the frequency as its digits give it, not the float nearest",
         "WVDT WVNM,w,LENGTH,4B,FREQ,12345.678,AMPL,3.3,WAVEDATA,", 0, 12345.678, 3.3f},
        {"a wave named like a key", "WVDT WVNM,FREQ,LENGTH,4B,FREQ,50,AMPL,2,WAVEDATA,", 0, 50.0, 2.0f},
        {"frequency only", "WVDT WVNM,w,LENGTH,4B,FREQ,50,TYPE,5,WAVEDATA,", 0, 50.0, none},
        {"neither", "WVDT WVNM,w,LENGTH,4B,TYPE,5,OTHER,1,WAVEDATA,", 0, none, none},
        {"no header: all samples", "ab,cd,", 0, none, none},
        {"a frequency without a number", "WVDT WVNM,w,LENGTH,4B,FREQ,fast,AMPL,2,WAVEDATA,", -1, none, none},
        {"an empty amplitude", "WVDT WVNM,w,LENGTH,4B,FREQ,50,AMPL, ,WAVEDATA,", -1, none, none},
        {"an amplitude beyond a float", "WVDT WVNM,w,LENGTH,4B,FREQ,50,AMPL,1e40,WAVEDATA,", -1, none, none},
        {"a frequency of 0", "WVDT WVNM,w,LENGTH,4B,FREQ,0,AMPL,2,WAVEDATA,", -1, none, none},
        {"a negative frequency", "WVDT WVNM,w,LENGTH,4B,FREQ,-1000,AMPL,2,WAVEDATA,", -1, none, none},
        {"a hexadecimal frequency, whose number is 0", "WVDT WVNM,w,LENGTH,4B,FREQ,0x10,AMPL,2,WAVEDATA,", -1, none,
         none},
        {"a negative amplitude", "WVDT WVNM,w,LENGTH,4B,FREQ,50,AMPL,-2,WAVEDATA,", -1, none, none},
        {"an amplitude of 0", "WVDT WVNM,w,LENGTH,4B,FREQ,50,AMPL,0V,WAVEDATA,", -1, none, none},
        {"an amplitude below the float range", "WVDT WVNM,w,LENGTH,4B,FREQ,50,AMPL,1e-50,WAVEDATA,", -1, none, none},
        {"a frequency below the float range", "WVDT WVNM,w,LENGTH,4B,FREQ,1e-50,AMPL,2,WAVEDATA,", -1, none, none},
        {"a frequency beyond a float", "WVDT WVNM,w,LENGTH,4B,FREQ,1e40,AMPL,2,WAVEDATA,", -1, none, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The header parsed alone; a garbled one leaves what the caller had.
        instr_wave_head_t alone;
        // The amplitude is preset to -1, so a refused header shows that the caller's value was
        // kept. The frequency defaults to empty and stays so.
        alone.amp = -1.0f;
        EXPECT_EQ(instr_parse_wave_head(c.reply, alone), c.result == 0);
        EXPECT_EQ(alone.freq, c.result == 0 ? c.freq : std::optional<double>());
        EXPECT_EQ(alone.amp, c.result == 0 ? c.amp : std::optional<float>(-1.0f));

        // And through the read-back.
        const bool header = c.reply.find("WVDT") == 0;
        const std::string sent = c.reply + (header ? data : "");
        reply("WVDT? USER,w", sent);
        lib_wv_data_t<short int> record;
        write_samples(record, before);
        instr_wave_head_t head;
        head.freq = -1.0; // a caller's stale value is not kept
        EXPECT_EQ(instr_read_wave(session, 2, "USER,w", record, &head), c.result < 0 ? -1 : int32(sent.size()));
        if (c.result < 0) {
            EXPECT_EQ(read_samples(record), before) << "the samples kept";
            continue;
        }
        EXPECT_EQ(head.freq, c.freq);
        EXPECT_EQ(head.amp, c.amp);
        if (header) {
            EXPECT_EQ(read_samples(record), (std::vector<int16>{7, -7}));
        }
    }
}

TEST_F(InstrWaveList, ReadBackFailuresLeaveTheSamples)
{
    const std::vector<int16> before = {11, 22};
    lib_wv_data_t<short int> record;
    write_samples(record, before);
    // A stored wave of samples 5, 6 and 7 is what a successful read-back must bring in place of 11
    // and 22.
    engine->store_wave(stored("w", sample_bytes({5, 6, 7})));

    env.journal().clear();
    env.pauses().clear();
    {
        lib_alloc_fail_scope_t fail(1);
        // A refused first allocation returns -2 before the command is written.
        EXPECT_EQ(instr_read_wave(session, 2, "USER,w", record), -2);
    }
    EXPECT_TRUE(env.journal().writes().empty());

    engine->faults().no_reply = "WVDT?";
    // With pauses cleared and the allocation failure having made none, the missing reply shows
    // pauses of exactly 100 and 500.
    EXPECT_EQ(instr_read_wave(session, 2, "USER,w", record), -1);
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 500}));
    engine->faults().no_reply.reset();

    // An oversized reply is refused with -1 as well.
    engine->faults().reply_extra_bytes = 41943142;
    EXPECT_EQ(instr_read_wave(session, 2, "USER,w", record), -1);
    engine->faults().reply_extra_bytes = 0;

    // The new samples cannot be written (a directory sits where they would go): the
    // wave arrived, the disk refused it.
    ASSERT_EQ(mkdir(lib_wv_scratch_path(record.samples.path).c_str(), 0755), 0);
    EXPECT_EQ(instr_read_wave(session, 2, "USER,w", record), INSTR_READ_NOT_WRITTEN);
    EXPECT_EQ(read_samples(record), before);
    rmdir(lib_wv_scratch_path(record.samples.path).c_str());

    testing::internal::CaptureStdout();
    // The successful read prints "clear file" followed by the samples' path on standard output,
    // and the record then holds the stored samples.
    EXPECT_GT(instr_read_wave(session, 2, "USER,w", record), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("clear file" + record.samples.path + "\n"),
              std::string::npos);
    EXPECT_EQ(read_samples(record), (std::vector<int16>{5, 6, 7}));
}

TEST_F(InstrWaveList, ReadBackCommandTakesAnyName)
{
    // A 200-character name goes into the command whole and without a line feed, and its one sample
    // is read back.
    const std::string name(200, 'n');
    engine->store_wave(stored(name, sample_bytes({1})));
    lib_wv_data_t<short int> record;
    EXPECT_GT(instr_read_wave(session, 2, ("USER," + name).c_str(), record), 0);
    EXPECT_EQ(env.journal().writes(), std::vector<std::string>{"WVDT? USER," + name});
    EXPECT_EQ(read_samples(record), std::vector<int16>{1});
}

TEST_F(InstrWaveList, UnusedForwarders)
{
    std::string name;
    add_usb(sim_generator_profile(4), &name);
    ViSession s = 0;
    EXPECT_GE(instr_open(name, s), VI_SUCCESS);
    // A write on an open session returns 1 and records the command. After instr_close the same
    // write returns 0.
    EXPECT_EQ(instr_write(s, "*IDN?"), 1);
    EXPECT_EQ(env.journal().writes().back(), "*IDN?");
    EXPECT_EQ(instr_close(s), VI_SUCCESS);
    EXPECT_EQ(instr_write(s, "*IDN?"), 0);
}
