// The simulator program as users and tests start it: its ready line, its exit codes,
// what it stores and journals, and its protocol manners towards clients good and bad.
#include "sim_journal.h"
#include "sim_process.h"
#include "visa_rpc_client.h"
#include "visa_vxi11.h"
#include "visa_xdr.h"

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Encodes each value as a 4-byte XDR word, the unit from which these tests build RPC records and
// VXI-11 arguments.
std::string words(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (std::uint32_t v : values)
        visa_xdr_put_u32(out, v);
    return out;
}

// A client of one channel of the simulator.
class channel_t
{
public:
    // A failed connect is kept in m_status, and every later call returns it without trying.
    channel_t(const std::string &address, std::uint16_t port) { m_status = m_rpc.connect(address, port, 2000); }

    // One call; the result words read into `out` (as many as it has room for).
    ViStatus call(std::uint32_t prog, std::uint32_t vers, std::uint32_t proc, const std::string &args,
                  std::vector<std::uint32_t> &out, const std::string &payload = "")
    {
        if (m_status != VI_SUCCESS)
            return m_status;
        // An empty payload is passed as null with size 0. The call must finish within 5 seconds.
        ViStatus st = m_rpc.call(prog, vers, proc, args, payload.empty() ? nullptr : payload.data(), payload.size(),
                                 4096, visa_deadline_t::after_ms(5000));
        // Reads exactly out.size() result words. After the first failure the rest are skipped and
        // keep their prior values. finish runs only when every read succeeded.
        for (std::uint32_t &v : out)
            if (st == VI_SUCCESS)
                st = m_rpc.stream().read_u32(v);
        return st == VI_SUCCESS ? m_rpc.finish() : st;
    }

    visa_rpc_client_t &rpc() { return m_rpc; }

private:
    visa_rpc_client_t m_rpc;
    ViStatus m_status;
};

// The port GETPORT gives for the program on the instrument's address.
std::uint32_t get_port(const sim_process_t &sim, std::size_t i, std::uint32_t prog, std::uint32_t vers = 1)
{
    // Asks the portmapper on the instrument's own address, since each instrument registers its own
    // programs there.
    channel_t pmap(sim.address(i), std::uint16_t(sim.portmapper_port()));
    std::vector<std::uint32_t> port(1);
    // The GETPORT arguments are program, version, protocol 6 (TCP) and port 0. A program or
    // version that is not registered answers port 0, which the tests check for.
    EXPECT_EQ(pmap.call(VISA_PMAP_PROG, VISA_PMAP_VERS, VISA_PMAP_GETPORT, words({prog, vers, 6, 0}), port),
              VI_SUCCESS);
    // EXPECT rather than ASSERT lets the caller go on; on a failed call port[0] stays 0.
    return port[0];
}

// A raw connection to address:port, for bytes no client library would send.
class raw_conn_t
{
public:
    raw_conn_t(const std::string &address, std::uint32_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(std::uint16_t(port));
        inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
        // The 2-second receive timeout keeps exchange from hanging on a server that neither
        // answers nor closes.
        timeval tv{2, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        m_ok = ::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    }
    ~raw_conn_t() { ::close(m_fd); }

    // Sends the bytes, takes `reply_bytes` of the answer, then says whether the server
    // left the connection "<open>" or "<closed>" it.
    std::string exchange(const std::string &bytes, std::size_t reply_bytes)
    {
        // Without a connection the result cannot match any expected answer. The send uses
        // MSG_NOSIGNAL so that a server which closed first raises no SIGPIPE in the test.
        if (!m_ok)
            return "<no connection>";
        ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        std::string got(reply_bytes, '\0');
        std::size_t at = 0;
        // The loop stops early when the server closes (recv returns 0) or the receive timeout
        // fires, keeping only the bytes that came.
        while (at < reply_bytes) {
            const ssize_t n = ::recv(m_fd, &got[at], reply_bytes - at, 0);
            if (n <= 0)
                break;
            at += std::size_t(n);
        }
        got.resize(at);
        pollfd p{m_fd, POLLIN, 0};
        // When no reply is expected, the server gets up to 2 seconds to close; otherwise 100 ms
        // shows whether it closes right after answering. No readiness in that time means the
        // connection was left open.
        if (::poll(&p, 1, reply_bytes ? 100 : 2000) <= 0)
            return got + "<open>";
        char more;
        // Readable with data means the server sent more than expected. Readable with nothing, or
        // with an error, means it closed.
        const ssize_t n = ::recv(m_fd, &more, 1, MSG_DONTWAIT);
        return got + (n > 0 ? "<more>" : "<closed>");
    }

private:
    int m_fd = -1;
    bool m_ok = false;
};
// A call record, header and arguments as given.
std::string call_record(std::uint32_t rpcvers, std::uint32_t prog, std::uint32_t vers, std::uint32_t proc,
                        const std::string &args)
{
    // This is an ONC RPC call header: xid 77, message type 0 (call), the RPC version, program,
    // version and procedure. It ends with an empty credential and verifier, each flavor 0 and
    // length 0.
    std::string body = words({77, 0, rpcvers, prog, vers, proc, 0, 0, 0, 0}) + args;
    // In record marking, the top bit flags the last fragment and the low bits give its length, so
    // the whole body goes as one fragment.
    return words({0x80000000u | std::uint32_t(body.size())}) + body;
}

// The reply the server gives to call_record's calls: accepted with this status.
std::string accepted(std::uint32_t accept_stat, const std::string &results = "")
{
    // The reply carries xid 77 to match call_record, type 1 (reply) and 0 (accepted), then an
    // empty verifier, the accept status and any results.
    const std::string body = words({77, 1, 0, 0, 0, accept_stat}) + results;
    return words({0x80000000u | std::uint32_t(body.size())}) + body;
}

} // namespace

TEST(SimServer, ExitCodesTellWhyItDidNotStart)
{
    // A plain file named blocker makes blocker/store and blocker/journal.txt impossible to create,
    // because a file cannot contain entries.
    std::ofstream("blocker") << "a file";
    // Someone else's listener on the address and port the portmapper wants.
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &addr.sin_addr);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ::getsockname(taken, reinterpret_cast<sockaddr *>(&addr), &len);

    const struct {
        const char *name;
        int port;
        std::vector<std::string> extra;
        int code;
        const char *says;
    } cases[] = {
        {"a bad command line", 0, {"--timeouts", "never"}, 2, "Usage:"},
        {"a store folder that cannot be made", 0, {"--store", "blocker/store"}, 1, "cannot create the store folder"},
        {"a journal that cannot be written", 0, {"--journal", "blocker/journal.txt"}, 1, "cannot write the journal"},
        {"a port that is taken", ntohs(addr.sin_port), {}, 3, "cannot listen"},
    };
    // The expected exit codes are 2 for a refused command line, 1 for a store or journal that
    // cannot be set up, and 3 for a listener that cannot bind. Each run must also explain itself
    // in its output.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sim_process_t sim({{"127.0.0.2", "generator:2"}}, {c.port, false, false, c.extra});
        EXPECT_FALSE(sim.started());
        EXPECT_EQ(sim.exit_code(), c.code);
        EXPECT_NE(sim.output().find(c.says), std::string::npos) << sim.output();
    }
    ::close(taken);
}

TEST(SimServer, ReadyLineThenACleanExitOnSigterm)
{
    sim_process_t sim({{"", "generator:2"}, {"", "generator:6"}, {"", "scope:4"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    EXPECT_GT(sim.portmapper_port(), 0);
    EXPECT_NE(sim.output().find("TCPIP0::127.0.0.4::INSTR\tscope:4\n"), std::string::npos) << sim.output();
    // Each instrument answers on its own address with a core and an abort channel.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint32_t core = get_port(sim, i, VISA_VXI11_CORE_PROG);
        const std::uint32_t abort = get_port(sim, i, VISA_VXI11_ASYNC_PROG);
        EXPECT_NE(core, 0u);
        EXPECT_NE(abort, 0u);
        EXPECT_NE(core, abort);
        // An unregistered program, and an unregistered version of the core program, both map to
        // port 0.
        EXPECT_EQ(get_port(sim, i, 0x20000), 0u);
        EXPECT_EQ(get_port(sim, i, VISA_VXI11_CORE_PROG, 2), 0u);
    }
    // Stopping is expected to end the process with exit code 0.
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimServer, MalformedRequestsGetAnErrorOrLoseTheirConnectionOnly)
{
    sim_process_t sim({{"", "generator:2"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    const std::string address = sim.address(0);
    const std::uint32_t core = get_port(sim, 0, VISA_VXI11_CORE_PROG);
    const std::uint32_t pmap = std::uint32_t(sim.portmapper_port());
    // The <closed> cases expect no reply bytes at all. The others expect the exact reply followed
    // by <open>, showing that the server answered and kept the connection.
    const std::string closed = "<closed>";
    // Framing faults drop the connection: text, an oversized record, a reply, a short record, or a
    // credential of 500 bytes declared inside a 32-byte record. Faults inside a well-framed call
    // get an RPC error. The version 3 answer is a denied reply of six words, a 24-byte body: type
    // 1, MSG_DENIED 1, RPC_MISMATCH 0, then the supported range 2 to 2.
    const struct {
        const char *name;
        std::uint32_t port;
        std::string request;
        std::string answer;
    } cases[] = {
        {"text instead of RPC", core, "GET / HTTP/1.1\r\n\r\n", closed},
        {"a record longer than the server takes", core, words({0xFFFFFFFFu}) + std::string(64, 'x'), closed},
        {"a reply instead of a call", core, accepted(0), closed},
        {"a call cut short", core, words({0x80000000u | 12, 77, 0, 2}), closed},
        {"a credential longer than allowed", core, words({0x80000000u | 32, 77, 0, 2, 0x0607AF, 1, 0, 0, 500}),
         closed},
        {"RPC version 3", core, call_record(3, VISA_VXI11_CORE_PROG, 1, 0, ""),
         words({0x80000000u | 24, 77, 1, 1, 0, 2, 2}) + "<open>"},
        {"another program", core, call_record(2, 0x20000, 1, 0, ""), accepted(VISA_RPC_PROG_UNAVAIL) + "<open>"},
        {"another version", core, call_record(2, VISA_VXI11_CORE_PROG, 3, 0, ""),
         accepted(VISA_RPC_PROG_MISMATCH, words({1, 1})) + "<open>"},
        {"an unknown procedure", core, call_record(2, VISA_VXI11_CORE_PROG, 1, 99, ""),
         accepted(VISA_RPC_PROC_UNAVAIL) + "<open>"},
        {"create_link without its device name", core, call_record(2, VISA_VXI11_CORE_PROG, 1, 10, words({1, 0, 0})),
         accepted(VISA_RPC_GARBAGE_ARGS) + "<open>"},
        {"a device name longer than its record", core,
         call_record(2, VISA_VXI11_CORE_PROG, 1, 10, words({1, 0, 0, 1000}) + "inst0"),
         accepted(VISA_RPC_GARBAGE_ARGS) + "<open>"},
        {"arguments longer than any call has", core,
         call_record(2, VISA_VXI11_CORE_PROG, 1, 12, std::string(8000, 'a')),
         accepted(VISA_RPC_GARBAGE_ARGS) + "<open>"},
        {"a write on no link", core, call_record(2, VISA_VXI11_CORE_PROG, 1, 11, words({999, 0, 0, 8, 4}) + "abcd"),
         accepted(0, words({VXI11_INVALID_LINK, 0})) + "<open>"},
        {"a read on no link", core, call_record(2, VISA_VXI11_CORE_PROG, 1, 12, words({999, 10, 0, 0, 0, 0})),
         accepted(0, words({VXI11_INVALID_LINK, 0, 0})) + "<open>"},
        {"destroying no link", core, call_record(2, VISA_VXI11_CORE_PROG, 1, 23, words({999})),
         accepted(0, words({VXI11_INVALID_LINK})) + "<open>"},
        {"a portmapper procedure it does not offer", pmap, call_record(2, VISA_PMAP_PROG, 2, 4, ""),
         accepted(VISA_RPC_PROC_UNAVAIL) + "<open>"},
        {"the portmapper's null procedure", pmap, call_record(2, VISA_PMAP_PROG, 2, 0, ""), accepted(0) + "<open>"},
    };
    for (const auto &c : cases) {
        raw_conn_t raw(address, c.port);
        // For an answer such as accepted(0) + <open>, reply_bytes is the answer's length without
        // the marker, so exchange reads exactly the reply before checking the connection state.
        const std::size_t reply_bytes = c.answer == closed ? 0 : c.answer.size() - std::strlen("<open>");
        EXPECT_EQ(raw.exchange(c.request, reply_bytes), c.answer) << c.name;
    }

    // A write whose data stop short of the length it gives, on a link of its connection.
    {
        raw_conn_t raw(address, core);
        std::string args = words({1, 0, 0});
        visa_xdr_put_opaque(args, "inst0");
        // The create_link arguments are client id 1, no lock, lock timeout 0 and device name
        // inst0. The 44-byte reply is 4 bytes of record mark, 24 of header up to the accept
        // status, and four result words. That puts the error at offset 28 and the link id at 32.
        const std::string linked = raw.exchange(call_record(2, VISA_VXI11_CORE_PROG, 1, 10, args), 44);
        ASSERT_EQ(linked.size(), 44u + std::strlen("<open>"));
        const std::uint32_t lid = visa_xdr_get_u32(reinterpret_cast<const unsigned char *>(linked.data()) + 32);
        // The write claims 400 bytes of data but carries 3. On a link of this same connection the
        // server must answer GARBAGE_ARGS and keep the connection open.
        EXPECT_EQ(raw.exchange(call_record(2, VISA_VXI11_CORE_PROG, 1, 11, words({lid, 0, 0, 8, 400}) + "abc"),
                               accepted(VISA_RPC_GARBAGE_ARGS).size()),
                  accepted(VISA_RPC_GARBAGE_ARGS) + "<open>");
    }

    // Through all that the instrument kept serving.
    channel_t ch(address, std::uint16_t(core));
    std::vector<std::uint32_t> link(4);
    std::string args = words({1, 0, 0});
    visa_xdr_put_opaque(args, "inst0");
    // An ordinary client then links as usual. It must get error 0, the link's max receive size of
    // 1 << 20 in link[3], and the abort channel's port in link[2].
    ASSERT_EQ(ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_CREATE_LINK, args, link), VI_SUCCESS);
    EXPECT_EQ(link[0], 0u);
    EXPECT_EQ(link[3], 1u << 20);
    std::vector<std::uint32_t> written(2);
    // The device_write arguments are link id, I/O timeout 1000, lock timeout 0, flags 8 (END,
    // matching linked_t::write's end flag) and the data length. The result words are the error and
    // the bytes taken.
    ASSERT_EQ(ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_WRITE, words({link[1], 1000, 0, 8, 5}), written, "*IDN?"),
              VI_SUCCESS);
    EXPECT_EQ(written, (std::vector<std::uint32_t>{0, 5}));
    // The abort channel answers.
    channel_t abort(address, std::uint16_t(link[2]));
    // Seeded with 99, so a result word that was never read cannot pass as 0.
    std::vector<std::uint32_t> error(1, 99);
    EXPECT_EQ(abort.call(VISA_VXI11_ASYNC_PROG, 1, VXI11_DEVICE_ABORT, words({link[1]}), error), VI_SUCCESS);
    EXPECT_EQ(error[0], 0u);
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimServer, SeveralLinksAtOnceEachGetTheirOwnReplies)
{
    sim_process_t sim({{"", "generator:2"}, {"", "scope:4"}}, {0, false, true, {}});
    ASSERT_TRUE(sim.started()) << sim.output();
    // One link waits out a long read while the others go on.
    std::vector<std::unique_ptr<channel_t>> chans;
    std::vector<std::uint32_t> links;
    // Each entry names the instrument for one channel: three links to the first and one to the
    // second.
    const std::size_t of[] = {0, 0, 0, 1};
    for (std::size_t inst : of) {
        chans.push_back(std::make_unique<channel_t>(sim.address(inst), get_port(sim, inst, VISA_VXI11_CORE_PROG)));
        std::vector<std::uint32_t> link(4);
        std::string args = words({1, 0, 0});
        visa_xdr_put_opaque(args, "inst0");
        ASSERT_EQ(chans.back()->call(VISA_VXI11_CORE_PROG, 1, VXI11_CREATE_LINK, args, link), VI_SUCCESS);
        links.push_back(link[1]);
    }
    // Link 0 reads with a 1500 ms I/O timeout and nothing written, so it must end in
    // VXI11_IO_TIMEOUT. Running it on another thread shows the other links are served while it
    // waits.
    auto waiting = std::async(std::launch::async, [&] {
        std::vector<std::uint32_t> r(3);
        // The device_read arguments are link id, request size, I/O timeout, lock timeout, flags
        // and term char. The results are the error, the reason and the data.
        return chans[0]->call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_READ, words({links[0], 100, 1500, 0, 0, 0}), r) ==
                       VI_SUCCESS
                   ? r[0]
                   : 0u;
    });
    // Entry 0 is empty because link 0 is the waiting reader.
    const char *queries[] = {"", "*IDN?", "PROD?", "CHS?"};
    for (std::size_t i = 1; i < chans.size(); ++i) {
        std::vector<std::uint32_t> w(2);
        ASSERT_EQ(chans[i]->call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_WRITE,
                                 words({links[i], 1000, 0, 8, std::uint32_t(std::strlen(queries[i]))}), w, queries[i]),
                  VI_SUCCESS);
    }
    // Replies are read in the reverse of the write order, so each must come from its own link
    // rather than from a shared queue. Because i is a size_t, the loop ends before i would reach
    // 0.
    for (std::size_t i = chans.size() - 1; i >= 1; --i) {
        visa_rpc_client_t &rpc = chans[i]->rpc();
        ASSERT_EQ(rpc.call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_READ, words({links[i], 100, 1000, 0, 0, 0}), nullptr,
                           0, 200, visa_deadline_t::after_ms(5000)),
                  VI_SUCCESS);
        std::uint32_t error = 0, reason = 0, n = 0;
        ASSERT_EQ(rpc.stream().read_u32(error), VI_SUCCESS);
        ASSERT_EQ(rpc.stream().read_u32(reason), VI_SUCCESS);
        ASSERT_EQ(rpc.stream().read_u32(n), VI_SUCCESS);
        std::string text(n, '\0');
        ASSERT_EQ(rpc.stream().read(&text[0], n), VI_SUCCESS);
        ASSERT_EQ(rpc.stream().skip(visa_xdr_pad(n)), VI_SUCCESS);
        EXPECT_EQ(rpc.finish(), VI_SUCCESS);
        // Each answer must be complete, marked with the END reason.
        EXPECT_EQ(reason & VXI11_REASON_END, VXI11_REASON_END);
        const char *want[] = {"", "Korvane,ZQWR120V", "PROD,ZQWR120V", "CHS 4"};
        // Only the prefix is compared, leaving the rest of each reply free.
        EXPECT_EQ(text.substr(0, std::strlen(want[i])), want[i]) << queries[i];
    }
    // This is joined last, so the timeout has time to expire while the other links work.
    EXPECT_EQ(waiting.get(), std::uint32_t(VXI11_IO_TIMEOUT));
}

TEST(SimServer, DiscardModeCountsAndHashesDownloads)
{
    // The second option turns on discard mode, in which no store folder is reported.
    sim_process_t sim({{"", "generator:2"}}, {0, true, false, {}});
    ASSERT_TRUE(sim.started()) << sim.output();
    EXPECT_EQ(sim.store_dir(), "");
    channel_t ch(sim.address(0), get_port(sim, 0, VISA_VXI11_CORE_PROG));
    std::vector<std::uint32_t> link(4);
    std::string args = words({1, 0, 0});
    visa_xdr_put_opaque(args, "inst0");
    ASSERT_EQ(ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_CREATE_LINK, args, link), VI_SUCCESS);
    std::string samples(100000, '\0');
    // Sample i is the low byte of i*7, filling exactly the 100000 bytes the LENGTH field
    // announces.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = char(i * 7);
    const std::string message = "C1:WVDT WVNM,gone,LENGTH,100000,WAVEDATA," + samples;
    std::vector<std::uint32_t> w(2);
    ASSERT_EQ(ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_WRITE,
                      words({link[1], 1000, 0, 8, std::uint32_t(message.size())}), w, message),
              VI_SUCCESS);
    // All of the write must be taken even though nothing is stored.
    EXPECT_EQ(w[1], message.size());
    const auto journal = sim.journal();
    ASSERT_EQ(journal.size(), 3u); // OPEN, TIMEOUT, WRITE
    // The journal keeps the command text up to the binary block and records the samples only as
    // their sim_checksum.
    EXPECT_EQ(journal[2].text, "C1:WVDT WVNM,gone,LENGTH,100000,WAVEDATA,");
    EXPECT_EQ(journal[2].checksum, sim_checksum(samples.data(), samples.size()));
}

namespace {

// A core channel with one link to the i-th instrument.
struct linked_t
{
    linked_t(const sim_process_t &sim, std::size_t i) : ch(sim.address(i), get_port(sim, i, VISA_VXI11_CORE_PROG))
    {
        std::vector<std::uint32_t> r(4);
        std::string args = words({1, 0, 0});
        visa_xdr_put_opaque(args, "inst0");
        // ok needs both a successful call and VXI11_OK from the instrument. link is assigned even
        // when ok is false.
        ok = ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_CREATE_LINK, args, r) == VI_SUCCESS && r[0] == VXI11_OK;
        link = r[1];
    }
    // One device_write; the bytes the instrument took.
    std::uint32_t write(const std::string &bytes, bool end = true)
    {
        std::vector<std::uint32_t> w(2);
        // end sets the END flag (8). Without it the message stays open for more writes, which
        // ANewLinkInheritsNothingOfAnEndedOne relies on.
        return ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_WRITE,
                       words({link, 1000, 0, end ? 8u : 0u, std::uint32_t(bytes.size())}), w, bytes) == VI_SUCCESS
                   ? w[1]
                   : 0;
    }
    // One device_read of at most `request` bytes: its error, with the bytes in `text`.
    std::uint32_t read(std::uint32_t request, std::string &text)
    {
        visa_rpc_client_t &rpc = ch.rpc();
        std::uint32_t error = 0, reason = 0, n = 0;
        // Any failure to call or decode returns ~0u in place of an instrument error. The data is
        // read with its XDR padding skipped before finish.
        if (rpc.call(VISA_VXI11_CORE_PROG, 1, VXI11_DEVICE_READ, words({link, request, 1000, 0, 0, 0}), nullptr, 0,
                     4096, visa_deadline_t::after_ms(5000)) != VI_SUCCESS ||
            rpc.stream().read_u32(error) != VI_SUCCESS || rpc.stream().read_u32(reason) != VI_SUCCESS ||
            rpc.stream().read_u32(n) != VI_SUCCESS)
            return ~0u;
        text.assign(n, '\0');
        if (rpc.stream().read(&text[0], n) != VI_SUCCESS || rpc.stream().skip(visa_xdr_pad(n)) != VI_SUCCESS ||
            rpc.finish() != VI_SUCCESS)
            return ~0u;
        return error;
    }
    void destroy()
    {
        std::vector<std::uint32_t> r(1);
        EXPECT_EQ(ch.call(VISA_VXI11_CORE_PROG, 1, VXI11_DESTROY_LINK, words({link}), r), VI_SUCCESS);
    }

    channel_t ch;
    bool ok = false;
    std::uint32_t link = 0;
};

} // namespace

TEST(SimServer, DribblingReplyComesOneByteAtATime)
{
    // The dribble fault for *IDN? makes each read return a single byte after a delay. Three reads
    // must each take at least 350 ms and together give the first three bytes of the reply.
    sim_process_t sim({{"", "generator:2"}}, {0, false, false, {"--fault", "127.0.0.2:dribble=*IDN?"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    linked_t l(sim, 0);
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.write("*IDN?"), 5u);
    std::string got;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::string piece;
        ASSERT_EQ(l.read(100, piece), std::uint32_t(VXI11_OK));
        EXPECT_EQ(piece.size(), 1u);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
        got += piece;
    }
    EXPECT_EQ(got, "Kor");
    // Other messages are answered whole.
    ASSERT_EQ(l.write("PROD?"), 5u);
    ASSERT_EQ(l.read(100, got), std::uint32_t(VXI11_OK));
    EXPECT_EQ(got.substr(0, 13), "PROD,ZQWR120V");
}

TEST(SimServer, ANewLinkInheritsNothingOfAnEndedOne)
{
    // Fast time-outs: a read with nothing pending says so at once.
    sim_process_t sim({{"", "generator:2"}}, {0, false, false, {"--timeouts", "fast"}});
    ASSERT_TRUE(sim.started()) << sim.output();
    {
        linked_t first(sim, 0);
        // The unfinished write is 41 bytes of command text, up to and including WAVEDATA, plus
        // 300000 of the 400000 announced samples, sent without END. All 300041 bytes must be
        // taken.
        ASSERT_TRUE(first.ok);
        // A large message left unfinished, and a reply left unread on another link.
        ASSERT_EQ(first.write("C1:WVDT WVNM,half,LENGTH,400000,WAVEDATA," + std::string(300000, 'h'), false),
                  300041u);
        linked_t second(sim, 0);
        // second's link is destroyed with an *IDN? reply still unread.
        ASSERT_EQ(second.write("*IDN?"), 5u);
        second.destroy();
        first.destroy();
    }
    linked_t next(sim, 0);
    ASSERT_TRUE(next.ok);
    std::string got;
    // With fast time-outs, a read on the new link answers VXI11_IO_TIMEOUT at once, showing that
    // no reply from second carried over.
    EXPECT_EQ(next.read(100, got), std::uint32_t(VXI11_IO_TIMEOUT));
    ASSERT_EQ(next.write("PROD?"), 5u);
    // PROD? is answered normally, so the half-sent waveform from first was not joined to it.
    ASSERT_EQ(next.read(100, got), std::uint32_t(VXI11_OK));
    EXPECT_EQ(got.substr(0, 13), "PROD,ZQWR120V");
}
