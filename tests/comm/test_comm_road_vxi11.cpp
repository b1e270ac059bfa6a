// The command layer unchanged over real TCP: identification, downloads, read-back and a
// trace import against the simulator program on loopback, the downloads compared byte
// by byte with its store folder.
#include "drv_device_comm.h"
#include "instr_scope.h"
#include "instr_send_wv.h"
#include "instr_wave_list.h"
#include "lib_file_io.h"
#include "lib_wv_data.h"
#include "plat_sleep_recorder.h"
#include "sim_absent_host.h"
#include "sim_process.h"
#include "ui_instr_list.h"
#include "visa_registry.h"
#include "visa_vxi11_backend.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Builds a repeatable ramp where sample i is (7i mod 65535) minus 32767, so neighbouring values
// differ by 7 until they wrap; for example i = 0 gives -32767 and i = 1 gives -32760.
std::vector<int16> ramp(std::size_t points)
{
    std::vector<int16> s(points);
    for (std::size_t i = 0; i < points; ++i)
        s[i] = int16(int32(i * 7u % 65535u) - 32767);
    return s;
}

// Truncates the file behind the record and writes the samples into it as raw bytes, two per
// sample. An ASSERT failure here returns from this helper only, so the calling test carries on and
// its later expectations are what fail.
void write_samples(lib_wv_data_t<short int> &record, const std::vector<int16> &samples)
{
    lib_fd_t fd = lib_open_trunc(record.samples.path);
    ASSERT_TRUE(fd.ok());
    ASSERT_EQ(lib_pwrite_all(fd.get(), samples.data(), samples.size() * 2, 0), samples.size() * 2);
}

// Returns the samples' in-memory bytes, two per sample in host byte order, so a download can be
// compared byte for byte with what the simulator stored.
std::string bytes_of(const std::vector<int16> &samples)
{
    return std::string(reinterpret_cast<const char *>(samples.data()), samples.size() * 2);
}

// The real network backend, counting the opens of each host.
class counting_tcp_backend_t : public visa_backend_t
{
public:
    void list_resources(std::vector<std::string> &out) override { m_tcp.list_resources(out); }
    bool claims(const visa_rsrc_name_t &name) override { return m_tcp.claims(name); }
    ViStatus open(const visa_rsrc_name_t &name, ViUInt32 ms, std::unique_ptr<visa_session_t> &session) override
    {
        // The count goes up before the real open is tried, so a connection that is refused or
        // times out is still counted for its host.
        ++opens[name.host];
        return m_tcp.open(name, ms, session);
    }

    // Open attempts per host name, filled in by open(); the dead-address test reads it to show
    // that an absent host is tried only once.
    std::map<std::string, int> opens;

private:
    visa_vxi11_backend_t m_tcp;
};

class CommRoadVxi11 : public ::testing::Test
{
protected:
    // Clears any backend override so each test starts on the registry's default backends; the one
    // test that installs its own backend also removes it itself.
    void SetUp() override { visa_registry_t::instance().set_override(nullptr); }

    // The pauses are recorded, not waited for: they are fixed waits, not transfers.
    plat_sleep_recorder_t pauses;
    // The process-wide channel from get_instance; every test in this fixture uses the same object.
    drv_device_comm_t *comm = drv_device_comm_t::get_instance();
};

} // namespace

TEST_F(CommRoadVxi11, IdentifiesSeveralInstruments)
{
    // Starts the simulator program with five instruments whose host field is empty; resource(i)
    // gives the name of the i-th instrument in the order listed here.
    sim_process_t sim({{"", "generator:2"}, {"", "generator:6"}, {"", "generator:9"}, {"", "scope:4"}, {"", "other"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    std::vector<std::string> resources;
    for (std::size_t i = 0; i < 5; ++i)
        resources.push_back(sim.resource(i));
    std::vector<awg_prod_info_t> awgs;
    std::vector<scope_prod_info_t> scopes;
    // Of the five resources, only the three generators pass the generator probe; the oscilloscope
    // and the other instrument are turned down.
    EXPECT_EQ(comm->identify_awgs_from_list(awgs, resources), 3);
    EXPECT_EQ(comm->identify_scopes_from_list(scopes, resources), 1);
    // Accepted generators are appended in the order of the resource list, so row i of this table
    // matches awgs[i].
    const struct {
        std::string resource;
        int model_class;
        const char *model;
    } want[] = {{sim.resource(0), 2, "ZQWR120V"}, {sim.resource(1), 6, "ZQWQ050"}, {sim.resource(2), 9, "MZKU55"}};
    ASSERT_EQ(awgs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(awgs[i].addr_res, want[i].resource);
        EXPECT_EQ(awgs[i].model_class, want[i].model_class) << want[i].resource;
        EXPECT_EQ(awgs[i].model, want[i].model);
    }
    ASSERT_EQ(scopes.size(), 1u);
    EXPECT_EQ(scopes[0].addr_res, sim.resource(3));
    EXPECT_EQ(scopes[0].model_class, 6);
    // Each probe closed what it opened.
    int opens = 0, closes = 0;
    for (const auto &e : sim.journal()) {
        opens += e.kind == sim_journal_entry_t::OPEN;
        closes += e.kind == sim_journal_entry_t::CLOSE;
    }
    // Requiring at least one open makes sure the equal counts below do not pass for a run that
    // opened nothing.
    EXPECT_GT(opens, 0);
    EXPECT_EQ(opens, closes);
}

TEST_F(CommRoadVxi11, DownloadsLandByteExactInTheStore)
{
    const struct {
        const char *name;
        uint32 model;
        std::size_t points;
        const char *store;
        const char *selection;
    } cases[] = {
        {"one piece", 2, 100003, "/Local", "C1:ARWV NAME,one piece"},
        {"two segments", 2, INSTR_SEGMENT_POINTS + 1001, "/Local", "C1:ARWV NAME,two segments"},
        {"14-bit into a slot", 6, 65536, "ARB5", "C1:ARWV INDEX,5"},
    };
    // Both generators run in one simulator process, with extra command-line arguments passed to
    // it.
    sim_process_t sim({{"", "generator:2"}, {"", "generator:6"}}, {0, false, false, {"--max-recv-size", "262144"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the model 6 case goes to the second instrument, which was started as generator:6;
        // the other cases use the first.
        const std::size_t instrument = c.model == 6 ? 1 : 0;
        ViSession s = 0;
        ASSERT_GE(comm->open_instr(sim.resource(instrument), s), VI_SUCCESS);
        const std::vector<int16> samples = ramp(c.points);
        lib_wv_data_t<short int> wave;
        write_samples(wave, samples);
        // This is a ceiling division. For the "two segments" case, (S + 1001 + S - 1) / S is 2,
        // where S is INSTR_SEGMENT_POINTS.
        const int segments = int((c.points + INSTR_SEGMENT_POINTS - 1) / INSTR_SEGMENT_POINTS);
        // Each call sends one segment, counting from 1. The last argument says whether more
        // segments follow, so it is false only on the final call.
        for (int seg = 1; seg <= segments; ++seg)
            ASSERT_EQ(instr_send_wave(s, 0, 2.0f, 0.0f, 1000.0, 1e6, 0.0f, int(c.points), c.name, wave, c.store,
                                      c.model, seg, seg < segments),
                      1);
        comm->close_instr(s);
        // The 14-bit instrument stores each sample shifted right by two, and the arithmetic shift
        // keeps the sign: 32767 becomes 8191 and -32767 becomes -8192.
        std::vector<int16> expected = samples;
        if (c.model == 6)
            for (int16 &v : expected)
                v = int16(v >> 2);
        EXPECT_EQ(sim.stored(instrument, c.name), bytes_of(expected));
        const auto journal = sim.journal();
        // The selection command must be among the writes: store paths select the wave by its name,
        // and the slot ARB5 selects it by index 5.
        EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const sim_journal_entry_t &e) {
            return e.kind == sim_journal_entry_t::WRITE && e.text == c.selection;
        }));
    }
}

TEST_F(CommRoadVxi11, ReadBackRoundTrip)
{
    sim_process_t sim({{"", "generator:2"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    ViSession s = 0;
    ASSERT_GE(comm->open_instr(sim.resource(0), s), VI_SUCCESS);
    // 300001 points are sent in a single call, as segment 1 with nothing following.
    const std::vector<int16> samples = ramp(300001);
    lib_wv_data_t<short int> wave, back;
    write_samples(wave, samples);
    ASSERT_EQ(instr_send_wave(s, 0, 2.0f, 0.5f, 1000.0, 1e6, 0.0f, int(samples.size()), "rt", wave, "/Local", 2, 1,
                              false),
              1);
    std::map<std::string, std::string> list;
    ASSERT_EQ(instr_get_all_wave_list(s, 2, list), 0);
    EXPECT_EQ(list.at("rt"), "user:rt");
    double freq = 0;
    float amp = 0, offset = 0, phase = 0;
    ASSERT_EQ(instr_read_wave_param(s, 2, freq, amp, offset, phase), 0);
    EXPECT_EQ(freq, 1000.0);
    EXPECT_EQ(offset, 0.5f);
    // The read must return more bytes than the samples alone take, which is two per sample.
    EXPECT_GT(instr_read_wave(s, 2, "USER,rt", back), int32(samples.size() * 2));
    std::vector<short int> got;
    back.read_all(got);
    // The four-iterator form of std::equal also fails when the two lengths differ.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), samples.begin(), samples.end()));
    comm->close_instr(s);
}

TEST_F(CommRoadVxi11, ScopeTraceImport)
{
    // The extra arguments ask the simulated oscilloscope for a 50000-point capture, which the size
    // check below relies on.
    sim_process_t sim({{"", "scope:4"}}, {0, false, false, {"--trace-points", "50000"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    ViSession s = 0;
    ASSERT_GE(comm->open_instr(sim.resource(0), s), VI_SUCCESS);
    instr_scope_t scope;
    EXPECT_EQ(scope.scope_get_channel_count(s), 4);
    lib_wv_data_t<short int> trace;
    ASSERT_EQ(scope.scope_read_waveform(s, 1, trace, INSTR_ZQW6000X, LIB_CH1), 0);
    comm->close_instr(s);
    // The simulator's capture spans codes -60 to 60: 1 V a division of 30 codes.
    EXPECT_EQ(trace.amp, 4.0f);
    EXPECT_EQ(trace.offset, 0.0f);
    EXPECT_NEAR(trace.freq, 100.0, 1e-4);
    std::vector<short int> samples;
    trace.read_all(samples);
    ASSERT_EQ(samples.size(), 50000u);
    // The largest and smallest codes map to +32767 and -32767, so the imported trace is symmetric
    // and never reaches -32768.
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32767);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -32767);
}

TEST_F(CommRoadVxi11, OneIdentificationPassWaitsOnceForEachDeadAddress)
{
    // Real time-outs: the silent instrument and the absent host each cost their 2 s.
    sim_process_t sim({{"127.0.0.2", "generator:2"}, {"127.0.0.3", "silent"}}, {0, false, true, {}});
    ASSERT_TRUE(sim.started()) << sim.output();
    sim_absent_host_t absent("127.0.0.9", sim.portmapper_port());
    ASSERT_GT(absent.port(), 0);
    const std::string answering = sim.resource(0), silent = sim.resource(1), gone = "TCPIP0::127.0.0.9::INSTR";

    // The counting backend is installed only around the refresh and removed right after the
    // timing, so the later expectations and other tests do not use it.
    auto backend = std::make_shared<counting_tcp_backend_t>();
    visa_registry_t::instance().set_override(backend);
    ui_instr_list_t list;
    // All three addresses start unflagged; the refresh sets the flag only for a resource it
    // identifies.
    list.get_tcpip_resources() = {{answering, false}, {silent, false}, {gone, false}};
    // The wall-clock timing covers the refresh alone, because the limit at the end is on the real
    // waits inside it.
    const auto start = std::chrono::steady_clock::now();
    list.refresh_instr_list(2);
    const long long took_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    visa_registry_t::instance().set_override(nullptr);

    // Only the answering generator is flagged. The silent instrument and the absent host keep
    // false and add no record.
    EXPECT_EQ(list.get_tcpip_resources(),
              (std::map<std::string, bool>{{answering, true}, {silent, false}, {gone, false}}));
    ASSERT_EQ(list.get_awg_list()->size(), 1u);
    EXPECT_EQ(list.get_awg_list()->at(0).addr_res, answering);
    // The answering generator is asked what it always was, in that order; the silent
    // one only its first query.
    std::map<std::string, std::vector<std::string>> asked;
    for (const auto &e : sim.journal())
        if (e.kind == sim_journal_entry_t::WRITE)
            asked[e.resource].push_back(e.text);
    EXPECT_EQ(asked[answering], (std::vector<std::string>{"*IDN?", "IDN-KRVN-AWG?", "PROD?", "*IDN?", "PROD?"}));
    EXPECT_EQ(asked[silent], (std::vector<std::string>{"*IDN?"}));
    // The absent host is not tried again after its connection timed out.
    EXPECT_EQ(backend->opens["127.0.0.9"], 1);
    // The generator's unanswered private query, the silent instrument's first query and
    // the absent host's connection: three waits, each at most what the README promises,
    // the time-out (2 s) plus about a second; the pauses are not waited here.
    EXPECT_LT(took_ms, 3 * (2000 + 1000));
}
