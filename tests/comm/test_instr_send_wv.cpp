/*
 * Drives instr_send_wave and instr_send_wv_t against a simulated generator and checks what reaches
 * it: the WVDT header for each class, channel, store and segment position, the output-off and
 * basic-wave preamble of classes 0 and 1, the sample shift of later classes, selection by name or
 * slot, and each failure's return. A segment counter kept across sends goes up after each piece
 * sent with more and returns to 1 after the last piece or most failures. The last tests build
 * headers only, checking that the amplitude and offset texts stay inside every model's rails.
 */
#include "cfg_instr_limit.h"
#include "comm_test_util.h"
#include "instr_send_wv.h"
#include "lib_alloc.h"
#include "test_decimal_text.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <iomanip>
#include <locale>
#include <sstream>
#include <unistd.h>

namespace {

// One download's arguments (the sample record aside).
struct send_t
{
    int ch = 0;
    float amp = 2.0f;
    float offset = 0.0f;
    double freq = 1000.0;
    double srate = 16384000.0;
    float phase = 0.0f;
    // len counts samples, and the header's LENGTH is twice that in bytes: 16384 gives 32768.
    int len = 16384;
    std::string name = "wave1";
    std::string store = "/Local";
    // model is the class number: the header cases show classes 0 and 1 with short keys and
    // TYPE,10, and the others with long keys and TYPE,5.
    uint32 model = 2;
    // segment counts pieces from 1, and more says that further pieces follow; segment 1 with more
    // gives BEGIN, and a later segment without more gives END.
    int segment = 1;
    bool more = false;
};

int32 send(ViSession s, const send_t &a, const lib_wv_data_t<short int> &data)
{
    // The fields go in instr_send_wave's order: channel, levels, rates, phase, length, name,
    // samples, store, class, segment and more.
    return instr_send_wave(s, a.ch, a.amp, a.offset, a.freq, a.srate, a.phase, a.len, a.name, data, a.store,
                           a.model, a.segment, a.more);
}

// The journalled download messages (their text up to "WAVEDATA,").
std::vector<sim_journal_entry_t> downloads(sim_journal_t &j)
{
    std::vector<sim_journal_entry_t> out;
    // Only writes holding "WAVEDATA," are downloads, so preamble and selection writes drop out.
    for (const auto &e : j.of_kind(sim_journal_entry_t::WRITE))
        if (e.text.find("WAVEDATA,") != std::string::npos)
            out.push_back(e);
    return out;
}

} // namespace

class InstrSendWv : public comm_test_t
{
protected:
    void SetUp() override
    {
        // A class-2 generator profile; the tests change the class per send through send_t::model.
        session = connect(sim_generator_profile(2), &engine);
        // Five samples including both int16 extremes, so any scaled or shifted copy would show.
        write_samples(record, {1, -2, 3, 32767, -32768});
    }

    std::shared_ptr<sim_engine_t> engine;
    ViSession session = 0;
    lib_wv_data_t<short int> record;
};

TEST_F(InstrSendWv, HeaderOfEveryVariant)
{
    // LENGTH is 2 × len bytes, except that classes 6 and 8 with an ARBn store put an Mn slot first
    // and give whole kilobytes: 1000 samples make 2000 bytes, shown as 1KB, and 30000000 make
    // 60000000 / 1024, shown as 58593KB. Channel code 8 writes DIG with BRATE from the sample
    // rate, and code 5 has no prefix.
    const struct {
        const char *name;
        send_t args;
        const char *head;
    } cases[] = {
        {"one piece, long keys", {}, "C1:WVDT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,wave1,LENGTH,32768,WAVEDATA,"},
        {"short keys and digits of float and double",
         {1, 0.1f, -0.5f, 1.0 / 3, 0, 90, 1000, "w0", "/Local", 0},
         "C2:WVDT TYPE,10,FRQ,0.3333333333333333,AMP,0.1,OFST,-0.5,PHSE,90,WVNM,w0,LENGTH,2000,WAVEDATA,"},
        {"class 1 on the fourth channel", {3, 2, 0, 1e-7, 0, 0, 2, "w1", "ARB1", 1},
         "C4:WVDT TYPE,10,FRQ,1e-07,AMP,2,OFST,0,PHSE,0,WVNM,w1,LENGTH,4,WAVEDATA,"},
        {"storage slot and kilobytes", {0, 2, 0, 1000, 0, 0, 16384, "w6", "ARB5", 6},
         "C1:WVDT M5,TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,w6,LENGTH,32KB,WAVEDATA,"},
        {"no slot without ARB", {0, 2, 0, 1000, 0, 0, 16384, "w6", "/Local", 6},
         "C1:WVDT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,w6,LENGTH,32KB,WAVEDATA,"},
        {"kilobytes drop the remainder", {1, 2, 0, 1000, 0, 0, 1000, "w7", "ARB12", 7},
         "C2:WVDT M12,TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,w7,LENGTH,1KB,WAVEDATA,"},
        {"no slot for other classes", {0, 2, 0, 1000, 0, 0, 10, "w2", "ARB5", 2},
         "C1:WVDT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,w2,LENGTH,20,WAVEDATA,"},
        {"digital output", {8, 3.3f, 1.65f, 1000, 1.5e9, 0, 1000, "d", "/Local", 2},
         "DIG:WVDT FREQ,1000,BRATE,1500000000,AMPL,3.3,OFST,1.65,PHASE,0,WVNM,d,LENGTH,2000,WAVEDATA,"},
        {"digital output, short keys", {8, 1, 0.5f, 10, 200, 45, 4, "d0", "/Local", 0},
         "DIG:WVDT FRQ,10,BRATE,200,AMP,1,OFST,0.5,PHSE,45,WVNM,d0,LENGTH,8,WAVEDATA,"},
        {"unknown channel code has no prefix", {5, 2, 0, 1000, 0, 0, 10, "w", "/Local", 9},
         "WVDT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,w,LENGTH,20,WAVEDATA,"},
        {"class 10 like class 2", {0, 2, 0, 1000, 0, 0, 10, "w", "ARB2", 10},
         "C1:WVDT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,w,LENGTH,20,WAVEDATA,"},
        {"first of several segments", {0, 2, 0, 1000, 0, 0, 30000000, "s", "/Local", 2, 1, true},
         "C1:WVDT:SEGMENT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,s,LENGTH,60000000,BEGIN,WAVEDATA,"},
        {"middle segment", {0, 2, 0, 1000, 0, 0, 30000000, "s", "/Local", 2, 2, true},
         "C1:WVDT:SEGMENT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,s,LENGTH,60000000,WAVEDATA,"},
        {"last segment", {0, 2, 0, 1000, 0, 0, 30000000, "s", "/Local", 2, 3, false},
         "C1:WVDT:SEGMENT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,s,LENGTH,60000000,END,WAVEDATA,"},
        {"first segment with a slot", {0, 2, 0, 1000, 0, 0, 30000000, "s", "ARB3", 8, 1, true},
         "C1:WVDT:SEGMENT M3,TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,s,LENGTH,58593KB,BEGIN,WAVEDATA,"},
    };
    // The frequency prints with a double's digits (0.3333333333333333) and the levels with a
    // float's (0.1), as the second case shows.
    for (const auto &c : cases) {
        // Clearing the journal for each case makes the single download found the one this case
        // wrote.
        env.journal().clear();
        // 1 is a send that both downloaded and selected.
        EXPECT_EQ(send(session, c.args, record), 1) << c.name;
        auto d = downloads(env.journal());
        ASSERT_EQ(d.size(), 1u) << c.name;
        EXPECT_EQ(d[0].text, c.head) << c.name;
    }
}

TEST_F(InstrSendWv, OnePieceThenSelectionByName)
{
    EXPECT_EQ(send(session, {}, record), 1);
    // A one-piece download is exactly two writes: the header with its data, then the selection by
    // name.
    EXPECT_EQ(env.journal().writes(),
              (std::vector<std::string>{"C1:WVDT TYPE,5,FREQ,1000,AMPL,2,OFST,0,PHASE,0,WVNM,wave1,LENGTH,32768,"
                                        "WAVEDATA,",
                                        "C1:ARWV NAME,wave1"}));
    ASSERT_NE(engine->wave("wave1"), nullptr);
    // Class 2 stores the samples unchanged.
    EXPECT_EQ(engine->wave("wave1")->data, sample_bytes({1, -2, 3, 32767, -32768}));
    EXPECT_EQ(engine->selected(0), "NAME,wave1");
    // The download raises the timeout to 60000 ms, and then 2000 is set again.
    EXPECT_EQ(timeouts(), (std::vector<uint32>{60000, 2000}));
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 100}));
    // A single piece leaves the segment counter at 1.
    EXPECT_EQ(instr_send_wv_t::segment_counter(), 1);
}

TEST_F(InstrSendWv, PreambleOfClassesZeroAndOne)
{
    send_t a;
    a.model = 0;
    a.ch = 1;
    a.offset = 0.5f;
    a.phase = 30;
    EXPECT_EQ(send(session, a, record), 1);
    auto w = env.journal().writes();
    // Class 0 turns the output off and sets the basic wave from the same levels before it
    // downloads with short keys.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], "C2:OUTPut OFF");
    EXPECT_EQ(w[1], "C2:BSWV OFST,0.5,PHSE,30,FRQ,1000,AMP,2");
    EXPECT_EQ(w[2], "C2:WVDT TYPE,10,FRQ,1000,AMP,2,OFST,0.5,PHSE,30,WVNM,wave1,LENGTH,32768,WAVEDATA,");
    EXPECT_EQ(w[3], "C2:ARWV NAME,wave1");
    // The waits are compared exactly, order included.
    EXPECT_EQ(pauses(), (std::vector<uint32>{100, 500, 100, 1000, 100, 100}));
    EXPECT_TRUE(engine->output_off(1));
    EXPECT_EQ(engine->basic_wave(1).at("FRQ"), "1000");

    // A later segment of such a download carries no preamble.
    env.journal().clear();
    // With segment 2 only the download and the selection are written.
    a.segment = 2;
    EXPECT_EQ(send(session, a, record), 1);
    EXPECT_EQ(env.journal().writes().size(), 2u);
}

TEST_F(InstrSendWv, FourteenBitClassesShiftAndSelectBySlot)
{
    // Reconnecting with a class-6 profile replaces the fixture's session and engine.
    session = connect(sim_generator_profile(6), &engine);
    send_t a;
    a.model = 6;
    a.store = "ARB5";
    a.name = "w6";
    write_samples(record, {-5, -4, 7, 32767, -32768, 3});
    EXPECT_EQ(send(session, a, record), 1);
    ASSERT_NE(engine->wave("w6"), nullptr);
    // Class 6 sends each sample shifted right by 2, rounding toward minus infinity: -5 gives -2,
    // 32767 gives 8191, -32768 gives -8192 and 3 gives 0.
    EXPECT_EQ(engine->wave("w6")->data, sample_bytes({-2, -1, 1, 8191, -8192, 0}));
    // An ARBn store selects by index, here 5 from "ARB5".
    EXPECT_EQ(env.journal().writes().back(), "C1:ARWV INDEX,5");

    a.store = "/Local";
    env.journal().clear();
    EXPECT_EQ(send(session, a, record), 1);
    // With /Local no number follows INDEX,.
    EXPECT_EQ(env.journal().writes().back(), "C1:ARWV INDEX,");
}

TEST_F(InstrSendWv, ThreeSegmentsCarryTheirOwnSamples)
{
    // Three segments: two full ones and five samples; markers at each segment's ends.
    const uint64 total = 2ull * INSTR_SEGMENT_POINTS + 5;
    {
        // The file is sized with ftruncate and only six marker samples are written, at each
        // segment's first and last points, so the rest read as zero.
        lib_fd_t fd = lib_open_trunc(record.samples.path);
        ASSERT_EQ(ftruncate(fd.get(), off_t(total * 2)), 0);
        const uint64 seg = INSTR_SEGMENT_POINTS;
        for (uint64 at : {uint64(0), seg - 1, seg, 2 * seg - 1, 2 * seg, total - 1}) {
            // at % 30000 + 4 keeps every marker nonzero and within int16, so no marker can match
            // the zero fill.
            int16 v = int16(at % 30000 + 4);
            ASSERT_EQ(lib_pwrite_all(fd.get(), &v, 2, at * 2), 2u);
        }
    }
    send_t a;
    a.len = int(total);
    a.name = "big";
    for (int seg = 1; seg <= 3; ++seg) {
        a.segment = seg;
        a.more = seg < 3;
        EXPECT_EQ(send(session, a, record), 1) << seg;
        // The counter moves to seg + 1 after a piece with more and back to 1 after the last piece.
        EXPECT_EQ(instr_send_wv_t::segment_counter(), seg < 3 ? seg + 1 : 1);
    }
    auto d = downloads(env.journal());
    ASSERT_EQ(d.size(), 3u);
    // 83886090 bytes is 2 × total, so total is 41943045 samples and INSTR_SEGMENT_POINTS is
    // 20971520; every piece's header carries the whole length.
    EXPECT_NE(d[0].text.find("LENGTH,83886090,BEGIN,WAVEDATA,"), std::string::npos);
    EXPECT_NE(d[1].text.find("LENGTH,83886090,WAVEDATA,"), std::string::npos);
    EXPECT_NE(d[2].text.find("LENGTH,83886090,END,WAVEDATA,"), std::string::npos);
    EXPECT_EQ(env.journal().writes().back(), "C1:ARWV NAME,big");
    const std::vector<uint32> waited = pauses();
    // The whole three-piece download waits four times, 100 ms each.
    EXPECT_EQ(waited, (std::vector<uint32>{100, 100, 100, 100}));
    ASSERT_NE(engine->wave("big"), nullptr);
    EXPECT_TRUE(engine->errors().empty());
    std::vector<short int> file;
    record.read_all(file);
    // The stored wave matches the whole file, markers included, so each segment carried its own
    // slice, in order.
    EXPECT_TRUE(engine->wave("big")->data == std::string(reinterpret_cast<const char *>(file.data()), total * 2));

    // Classes 6 to 8 send each segment's own samples too.
    env.journal().clear();
    // A lone last segment of class 7 must send only the final five samples, shifted right by 2.
    a.model = 7;
    a.segment = 3;
    a.more = false;
    a.name = "tail";
    EXPECT_EQ(send(session, a, record), 1);
    std::vector<int16> tail(file.end() - 5, file.end());
    for (int16 &v : tail)
        v = int16(v >> 2);
    d = downloads(env.journal());
    ASSERT_EQ(d.size(), 1u);
    std::string bytes = sample_bytes(tail);
    // The download's text stops at "WAVEDATA,", so its data are compared by checksum.
    EXPECT_EQ(d[0].checksum, sim_checksum(bytes.data(), bytes.size()));
}

TEST_F(InstrSendWv, FailedWriteMidDownloadThenACleanOne)
{
    send_t a;
    a.len = 30000000;
    a.more = true;
    // The first piece of a multi-piece download moves the counter to 2.
    EXPECT_EQ(send(session, a, record), 1);
    EXPECT_EQ(instr_send_wv_t::segment_counter(), 2);
    engine->faults().refuse_write = "WVDT:SEGMENT";
    a.segment = 2;
    // Refusing the segment header fails the second piece with -1 and sets the counter back to 1.
    EXPECT_EQ(send(session, a, record), -1);
    EXPECT_EQ(instr_send_wv_t::segment_counter(), 1);
    // The timeouts are set and restored for both sends, the failed one included.
    EXPECT_EQ(timeouts(), (std::vector<uint32>{60000, 2000, 60000, 2000}));

    engine->faults().refuse_write.reset();
    env.journal().clear();
    EXPECT_EQ(send(session, send_t(), record), 1);
    auto d = downloads(env.journal());
    ASSERT_EQ(d.size(), 1u);
    // The next send starts as a one-piece download, not as a continuation.
    EXPECT_EQ(d[0].text.substr(0, 8), "C1:WVDT ");
    EXPECT_EQ(engine->selected(0), "NAME,wave1");
}

TEST_F(InstrSendWv, ConnectionLostInTheTransfer)
{
    // The connection drops while the data are being written.
    engine->faults().drop_in_write = "WAVEDATA,";
    send_t a;
    a.more = true;
    a.len = 30000000;
    EXPECT_EQ(send(session, a, record), -1);
    // The counter is reset and no wave is stored.
    EXPECT_EQ(instr_send_wv_t::segment_counter(), 1);
    EXPECT_EQ(timeouts(), (std::vector<uint32>{60000, 2000}));
    EXPECT_EQ(engine->wave("wave1"), nullptr);

    // A new session starts a clean download.
    engine->faults().drop_in_write.reset();
    // A new connection serves a plain download.
    ViSession again = connect(sim_generator_profile(2), &engine);
    EXPECT_EQ(send(again, send_t(), record), 1);
    EXPECT_NE(engine->wave("wave1"), nullptr);
}

TEST_F(InstrSendWv, FailuresBeforeAndAfterTheDownload)
{
    // Session 0: nothing written, the counter untouched.
    send_t a;
    a.more = true;
    a.len = 30000000;
    ASSERT_EQ(send(session, a, record), 1);
    env.journal().clear();
    // Session 0 returns -30 before any write and, unlike the failures below, leaves the counter at
    // 2.
    EXPECT_EQ(send(0, a, record), -30);
    EXPECT_EQ(instr_send_wv_t::segment_counter(), 2);
    EXPECT_TRUE(env.journal().writes().empty());

    // No memory for the command: -2, nothing written, the counter back to 1.
    {
        lib_alloc_fail_scope_t fail(1);
        a.segment = 2;
        // An allocation failure before the first write returns -2 and resets the counter.
        EXPECT_EQ(send(session, a, record), -2);
    }
    EXPECT_EQ(instr_send_wv_t::segment_counter(), 1);
    EXPECT_TRUE(env.journal().writes().empty());

    // The basic-wave write of the preamble fails: no download.
    send_t b;
    b.model = 1;
    engine->faults().refuse_write = "BSWV";
    // A refused basic-wave write returns 0, and the download is never sent.
    EXPECT_EQ(send(session, b, record), 0);
    EXPECT_TRUE(downloads(env.journal()).empty());
    engine->faults().refuse_write.reset();

    // The selection fails: stored but not selected.
    engine->faults().refuse_write = "ARWV";
    b.model = 2;
    b.name = "unselected";
    // A refused selection also returns 0, yet the wave is stored.
    EXPECT_EQ(send(session, b, record), 0);
    EXPECT_NE(engine->wave("unselected"), nullptr);
    EXPECT_EQ(engine->selected(0), "");
    engine->faults().refuse_write.reset();

    // A sample file that is gone: nothing is sent.
    env.journal().clear();
    // Once the sample file is removed, the send fails with -1 before any write.
    std::remove(record.samples.path.c_str());
    EXPECT_EQ(send(session, send_t(), record), -1);
    EXPECT_TRUE(env.journal().writes().empty());
}

TEST_F(InstrSendWv, UnusedBuilders)
{
    instr_send_wv_t w;
    w.set_params(1, 7, 1.5f, 0.25f, 50, 800, 10, "x", 16, 4);
    // Only the channel code, session, sample rate, name and class are read back here.
    EXPECT_EQ(w.ch_code, 1);
    EXPECT_EQ(w.session, 7u);
    EXPECT_EQ(w.srate, 800);
    EXPECT_EQ(w.name, "x");
    EXPECT_EQ(w.model_class, 4u);
    // length_from_file counts the file's five samples, not its ten bytes and not the 16 given to
    // set_params.
    EXPECT_EQ(w.length_from_file(record.samples.path), "LENGTH,5,");
    // The keywords carry no channel prefix.
    EXPECT_EQ(instr_send_wv_t::bswv_keyword(), "BSWV ");
    EXPECT_EQ(instr_send_wv_t::output_off_keyword(), "OUTPut OFF");
}

TEST_F(InstrSendWv, BigCommandsReuseOneKeptBuffer)
{
    // Past a megabyte the command lives in a buffer kept between sends: a second send of
    // the same size needs no new memory, a bigger one grows the buffer.
    std::vector<int16> samples(1u << 20, 7);
    write_samples(record, samples);
    send_t a;
    a.len = int(samples.size());
    ASSERT_EQ(send(session, a, record), 1);
    {
        // Inside this scope the same-size send still succeeds, and the one-sample-larger send
        // returns -2.
        lib_alloc_fail_scope_t no_big_memory(0, 1u << 20);
        EXPECT_EQ(send(session, a, record), 1);
        samples.push_back(8);
        write_samples(record, samples);
        a.len = int(samples.size());
        EXPECT_EQ(send(session, a, record), -2);
    }
    // Outside the scope the larger send goes through, and the stored wave holds all the samples.
    EXPECT_EQ(send(session, a, record), 1);
    ASSERT_NE(engine->wave("wave1"), nullptr);
    EXPECT_EQ(engine->wave("wave1")->data, sample_bytes(samples));
}

namespace {

std::string six_digits(float v)
{
    std::ostringstream s;
    // The classic locale keeps '.' as the decimal point.
    s.imbue(std::locale::classic());
    s << double(v);
    return s.str();
}

// The fields of a header up to "WAVEDATA,", key to value.
std::map<std::string, std::string> head_fields(const std::string &head)
{
    std::map<std::string, std::string> out;
    // The text after the first space is split at commas and paired as key and value from the first
    // token, which fits one-piece headers with no slot or marker; the trailing "WAVEDATA" has no
    // partner and drops out.
    std::stringstream in(head.substr(head.find(' ') + 1));
    std::vector<std::string> tokens;
    for (std::string t; std::getline(in, t, ',');)
        tokens.push_back(t);
    for (std::size_t k = 0; k + 1 < tokens.size(); k += 2)
        out[tokens[k]] = tokens[k + 1];
    return out;
}

// A generator's rails: its model, channel and frequency.
struct rails_t
{
    instr_zqw_t model;
    lib_ch_t ch;
    double freq;
};

// Every generator model, both bands of the band-dependent ones, and model 7's second
// channel with rails of its own.
const rails_t k_rails[] = {
    {INSTR_ZQW8000A, LIB_CH1, 1000},     {INSTR_ZQW8000A, LIB_CH2, 1e8},      {INSTR_ZQW7000A, LIB_CH1, 1000},
    {INSTR_ZQW7000A, LIB_CH1, 6e7},      {INSTR_ZQW6000X, LIB_CH1, 1000},     {INSTR_ZQW6000X, LIB_CH2, 3e7},
    {INSTR_ZQW6000X_E, LIB_CH1, 1000},   {INSTR_ZQW6000X_E, LIB_CH1, 2.5e7},  {INSTR_ZQW2000X, LIB_CH1, 1000},
    {INSTR_ZQW1000X, LIB_CH1, 1000},     {INSTR_ZQW5000, LIB_CH1, 1000},      {INSTR_ZQW1000, LIB_CH1, 1000},
    {INSTR_ZQW1000, LIB_CH2, 1000},      {INSTR_ZQW800, LIB_CH1, 1000},       {INSTR_MZK1021, LIB_CH1, 1000},
    {INSTR_OVT2000X_PLUS, LIB_CH1, 1000},
};

struct level_row_t
{
    rails_t rails;
    float amp, offset;
};

// The scales at the rails a Send takes: amplitudes from the least to the largest, each on
// the offsets of its bounds and a few float steps inside them.
std::vector<level_row_t> rail_rows()
{
    std::vector<level_row_t> rows;
    for (const rails_t &r : k_rails) {
        const float least = *instr_get_min_amp(r.model);
        const float most = instr_get_max_amp(r.model, float(r.freq), r.ch);
        // The amplitudes tried are the bounds and their float neighbours inside them, some fixed
        // values, and evenly spaced log steps between least and most.
        std::vector<float> amps = {least,   std::nextafter(least, INFINITY), most,  std::nextafter(most, 0.0f),
                                   0.0047f, 0.0060253758f,                   0.3747f, 1.235f,
                                   2.8484478f, 18.54f};
        // For k = 1 to 59 this gives least × (most / least)^(k / 60).
        for (int k = 1; k < 60; ++k)
            amps.push_back(float(least * std::pow(double(most) / least, k / 60.0)));
        for (const float a : amps) {
            // The negated test also drops a NaN.
            if (!(a >= least && a <= most))
                continue;
            const float hi = instr_get_max_offset(r.model, float(r.freq), a, r.ch);
            const float lo = instr_get_min_offset(r.model, float(r.freq), a, r.ch);
            // From each offset bound, up to four offsets one float apart going toward zero, as
            // long as they stay within [lo, hi].
            for (float o : {hi, lo}) {
                for (int step = 0; step < 4 && o >= lo && o <= hi; ++step) {
                    rows.push_back({r, a, o});
                    o = std::nextafter(o, 0.0f);
                }
            }
        }
        // The largest amplitude at a negative-zero offset closes each rails entry's rows.
        rows.push_back({r, most, -0.0f});
    }
    return rows;
}

std::string row_text(const level_row_t &r)
{
    std::ostringstream s;
    // Nine significant digits print any float so that it reads back to the same value.
    s << std::setprecision(9) << "model " << int(r.rails.model) << " CH" << int(r.rails.ch) + 1 << " at "
      << r.rails.freq << " Hz: " << r.amp << " V on " << r.offset << " V";
    return s.str();
}

// The amplitude and offset texts of the header a download of the row writes.
std::pair<std::string, std::string> sent_texts(const level_row_t &r)
{
    instr_send_wv_t w;
    // Session 0 and no sample data: only a one-piece /Local header is built, at a sample rate of
    // freq × 16384.
    w.set_params(int(r.rails.ch), 0, r.amp, r.offset, r.rails.freq, r.rails.freq * 16384, 0.0f, "w", 16384,
                 uint32(r.rails.model));
    const std::map<std::string, std::string> f = head_fields(w.build_wave_head("/Local", 1, false));
    // Classes 0 and 1 key the amplitude AMP, and the others key it AMPL.
    const auto amp = f.count("AMPL") ? f.find("AMPL") : f.find("AMP");
    const auto offset = f.find("OFST");
    if (amp == f.end() || offset == f.end())
        return {"<none>", "<none>"};
    return {amp->second, offset->second};
}

} // namespace

// A scale the Send check takes is written as one the model takes, read as the decimals the
// generator reads: the 6-digit texts where they hold, otherwise no farther from the values
// than those texts are but for what the rails force (half the amplitude text's rounding,
// and the rounding of the check's float rails).
TEST(InstrSendWvText, AtEveryRailTheTextIsOneTheModelTakes)
{
    // past collects sent texts outside the rails, changed collects rows whose 6-digit texts fit
    // but were sent otherwise, and far collects texts farther from the values than allowed.
    std::vector<std::string> past, changed, far;
    for (const level_row_t &r : rail_rows()) {
        const float most = instr_get_max_amp(r.rails.model, float(r.rails.freq), r.rails.ch);
        const std::pair<std::string, std::string> sent = sent_texts(r);
        const std::string text = row_text(r) + " sent as " + sent.first + " on " + sent.second;
        // The model-0 test below shows how the check reads the texts: 0.00602538 on -11.997 under
        // 24 fails, because its low end passes -12 V.
        if (!test_texts_within(sent.first, sent.second, most))
            past.push_back(text);
        if (test_texts_within(six_digits(r.amp), six_digits(r.offset), most) &&
            sent != std::make_pair(six_digits(r.amp), six_digits(r.offset)))
            changed.push_back(text);
        const long double amp_off = std::fabs(std::stold(sent.first) - r.amp);
        const long double off = std::fabs(std::stold(sent.second) - r.offset);
        const long double six_off = std::fabs(std::stold(six_digits(r.offset)) - r.offset);
        const float rail = most * 0.5f;
        // rail_step is one float step above the rail, the slack that the check's float rails
        // allow.
        const long double rail_step = std::nextafter(rail, INFINITY) - rail;
        // The amplitude text may be no farther off than its 6-digit text; the offset text may be
        // off by the larger of its own 6-digit error and half the amplitude error plus a rail
        // step, with 1e-12 relative slack.
        if (amp_off > std::fabs(std::stold(six_digits(r.amp)) - r.amp) ||
            off > std::max(six_off, amp_off / 2 + rail_step) * (1 + 1e-12L))
            far.push_back(text);
    }
    // The streamed message, front() included, is evaluated only when the expectation fails, that
    // is, when the list is not empty.
    EXPECT_TRUE(past.empty()) << past.size() << " past a rail, the first: " << past.front();
    EXPECT_TRUE(changed.empty()) << changed.size() << " not their 6-digit texts, the first: " << changed.front();
    EXPECT_TRUE(far.empty()) << far.size() << " farther from the values, the first: " << far.front();
}

// The model-0 scale whose 6-digit text put its low end 12.7 uV past -12 V: the offset
// gets the digits that keep it within, the amplitude keeps its text.
TEST(InstrSendWvText, TheLowEndOfAModelZeroScaleStaysAtItsRail)
{
    const level_row_t r{{INSTR_ZQW8000A, LIB_CH1, 1000}, 0.0060253758f, -11.9969873f};
    ASSERT_GE(r.offset, instr_get_min_offset(INSTR_ZQW8000A, 1000.0f, r.amp, LIB_CH1)) << "the Send check takes it";
    // -11.997 − 0.00602538 / 2 = −12.0000127, which is 12.7 µV below −24 / 2.
    EXPECT_FALSE(test_texts_within("0.00602538", "-11.997", 24.0f));
    const std::pair<std::string, std::string> sent = sent_texts(r);
    EXPECT_EQ(sent.first, "0.00602538");
    EXPECT_TRUE(test_texts_within(sent.first, sent.second, 24.0f)) << sent.second;
    // The offset text changes, yet it stays within 1e-6 V of the value.
    EXPECT_NEAR(std::stod(sent.second), r.offset, 1e-6);
}

// The basic-wave settings before a class-0 or class-1 download carry the header's texts.
TEST_F(InstrSendWv, ThePresetWritesTheHeadersLevels)
{
    // For classes 0 and 1 the basic wave is the second write and the header the third.
    for (const uint32 model : {0u, 1u}) {
        SCOPED_TRACE(model);
        send_t a;
        a.model = model;
        a.amp = 0.0060253758f;
        a.offset = -11.9969873f;
        env.journal().clear();
        ASSERT_EQ(send(session, a, record), 1);
        const std::vector<std::string> w = env.journal().writes();
        ASSERT_EQ(w.size(), 4u);
        const std::map<std::string, std::string> head = head_fields(w[2]);
        // The basic wave must reuse the header's OFST and AMP texts exactly.
        EXPECT_EQ(w[1], "C1:BSWV OFST," + head.at("OFST") + ",PHSE,0,FRQ,1000,AMP," + head.at("AMP"));
        // Those texts must also stay within a largest amplitude of 24.
        EXPECT_TRUE(test_texts_within(head.at("AMP"), head.at("OFST"), 24.0f)) << w[2];
    }
}
