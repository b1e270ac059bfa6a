/*
 * Serves one TCP connection of the simulator as an RPC server in one of three roles: portmapper,
 * VXI-11 core channel or abort channel of the instrument m_own. serve repeats serve_call, which
 * reads one call record, checks its header and dispatches by role, until a call returns false. On
 * the core channel a link collects written chunks until one with END, take_message passes the
 * message to the instrument's shared engine, and device_read hands the reply out over one or more
 * reads. Links borrow the instrument's spare buffers and leave them back when they end.
 */
#include "sim_vxi11_conn.h"

#include "visa_vxi11.h"
#include "visa_xdr.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <utility>

namespace {

// Arguments of every call but a write fit in this many bytes.
constexpr std::size_t k_max_args = 4096;
// A client that takes no reply bytes for this long is given up.
constexpr std::uint32_t k_send_ms = 60000;
// Longest device name a link may ask for.
constexpr std::size_t k_max_device_name = 256;
// The largest message an instrument takes in (ten full download segments).
constexpr std::uint64_t k_max_message = 400ull << 20;

// Reads XDR items from the arguments of a call.
class args_reader_t
{
public:
    // Keeps a reference to bytes, which must outlive the reader. After the first read past the end
    // every later read returns zero or empty and complete() stays false, so a caller may read all
    // fields and check once.
    explicit args_reader_t(const std::string &bytes) : m_bytes(bytes) {}

    std::uint32_t u32()
    {
        if (m_at + 4 > m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        const std::uint32_t v = visa_xdr_get_u32(reinterpret_cast<const unsigned char *>(m_bytes.data()) + m_at);
        m_at += 4;
        return v;
    }

    // Reads an XDR opaque: a length word, then the bytes padded to a multiple of four. Example: n
    // = 5 takes 4 + 5 + 3 = 12 bytes of input and returns 5 bytes. A length above max or past the
    // end fails.
    std::string opaque(std::size_t max)
    {
        const std::uint32_t n = u32();
        const std::size_t padded = std::size_t(n) + visa_xdr_pad(n);
        if (!m_ok || n > max || m_at + padded > m_bytes.size()) {
            m_ok = false;
            return std::string();
        }
        std::string out = m_bytes.substr(m_at, n);
        m_at += padded;
        return out;
    }

    // Every item read and nothing left over.
    bool complete() const { return m_ok && m_at == m_bytes.size(); }

private:
    const std::string &m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

std::string u32s(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (std::uint32_t v : values)
        visa_xdr_put_u32(out, v);
    return out;
}

// Device names a link may ask for: "inst" and a number, as instruments call themselves.
bool known_device(const std::string &name)
{
    // Accepts 5 to 12 characters: "inst" in any case, then only digits, at least one, as in inst0
    // or INST12; "inst" alone or "inst0a" fail.
    if (name.size() < 5 || name.size() > 12)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != "inst"[i])
            return false;
    for (std::size_t i = 4; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

// Makes room for more bytes after size and returns where they go; the caller raises size once the
// bytes are really there. Growth at least doubles: with capacity 100 and size 100, more = 50 grows
// to 200, not 150. Existing bytes move, so earlier pointers into the buffer become invalid.
char *sim_vxi11_conn_t::message_t::reserve(std::size_t more)
{
    if (size + more > capacity) {
        const std::size_t grown = std::max(size + more, capacity * 2);
        std::unique_ptr<char[]> bigger(new char[grown]);
        if (size > 0)
            std::memcpy(bigger.get(), bytes.get(), size);
        bytes = std::move(bigger);
        capacity = grown;
    }
    return bytes.get() + size;
}

sim_vxi11_conn_t::sim_vxi11_conn_t(int fd, role_t role, sim_instrument_t *own,
                                   const std::vector<std::unique_ptr<sim_instrument_t>> &instruments,
                                   sim_serve_config_t &config, int stop_fd)
    : m_in(fd), m_role(role), m_own(own), m_instruments(instruments), m_config(config), m_stop_fd(stop_fd)
{
    m_in.set_stop_fd(stop_fd);
}

sim_vxi11_conn_t::~sim_vxi11_conn_t()
{
    // Links still open when the connection ends are closed as DESTROY_LINK would: buffers back to
    // the instrument and a CLOSE journaled for each.
    for (auto &entry : m_links) {
        leave_spare(entry.second);
        m_own->engine->journal().add(sim_journal_entry_t{sim_journal_entry_t::CLOSE, m_own->resource});
    }
}

void sim_vxi11_conn_t::serve()
{
    while (serve_call()) {
    }
}

bool sim_vxi11_conn_t::serve_call()
{
    // A core call may carry a whole write chunk of up to max_recv_size data bytes plus its
    // argument words; the other channels only get small arguments.
    const std::uint64_t max_body = m_role == CORE ? std::uint64_t(m_config.max_recv_size) + k_max_args : k_max_args;
    if (m_in.begin_record(max_body, visa_deadline_t::never()) != VI_SUCCESS)
        return false;
    // Call header: xid, CALL, RPC version, program, version, procedure, credentials, verifier.
    std::uint32_t head[6];
    for (std::uint32_t &v : head)
        if (m_in.read_u32(v) != VI_SUCCESS)
            return false;
    const std::uint32_t xid = head[0];
    if (head[1] != VISA_RPC_CALL)
        return false;
    // Credentials and verifier are each a flavor, a length and that many padded bytes; they are
    // skipped unread, and an oversized one ends the connection.
    for (int auth = 0; auth < 2; ++auth) {
        std::uint32_t flavor = 0, bytes = 0;
        if (m_in.read_u32(flavor) != VI_SUCCESS || m_in.read_u32(bytes) != VI_SUCCESS ||
            bytes > VISA_RPC_MAX_AUTH_BYTES || m_in.skip(bytes + visa_xdr_pad(bytes)) != VI_SUCCESS)
            return false;
    }
    if (head[2] != VISA_RPC_VERSION)
        return m_in.skip_rest() == VI_SUCCESS && reply_denied(xid);

    const std::uint32_t prog = head[3], vers = head[4], proc = head[5];
    const std::uint32_t want_prog = m_role == PORTMAPPER ? VISA_PMAP_PROG
                                    : m_role == CORE     ? VISA_VXI11_CORE_PROG
                                                         : VISA_VXI11_ASYNC_PROG;
    const std::uint32_t want_vers = m_role == PORTMAPPER ? VISA_PMAP_VERS : VISA_VXI11_VERS;
    // An unknown program gets PROG_UNAVAIL; the right program at a wrong version gets
    // PROG_MISMATCH naming the one supported version as both low and high.
    if (prog != want_prog || vers != want_vers) {
        if (m_in.skip_rest() != VI_SUCCESS)
            return false;
        if (prog != want_prog)
            return reply_error(xid, VISA_RPC_PROG_UNAVAIL);
        std::string out;
        visa_xdr_begin_record(out);
        visa_xdr_put_reply(out, xid, VISA_RPC_PROG_MISMATCH);
        out += u32s({want_vers, want_vers});
        visa_xdr_end_record(out, 0);
        iovec iov{&out[0], out.size()};
        return m_in.send(&iov, 1, visa_deadline_t::after_ms(k_send_ms)) == VI_SUCCESS;
    }
    switch (m_role) {
    case PORTMAPPER:
        return serve_portmapper(xid, proc);
    case CORE:
        return serve_core(xid, proc);
    default:
        return serve_abort(xid, proc);
    }
}

bool sim_vxi11_conn_t::read_args(std::uint32_t xid, std::string &args, bool &keep)
{
    const ViStatus st = m_in.read_rest(args, k_max_args);
    if (st == VI_SUCCESS)
        return true;
    // Arguments longer than any call has: drop them and say so, if the stream allows.
    keep = st == VI_ERROR_IO && m_in.skip_rest() == VI_SUCCESS && reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    return false;
}

bool sim_vxi11_conn_t::serve_portmapper(std::uint32_t xid, std::uint32_t proc)
{
    std::string args;
    bool keep = false;
    if (!read_args(xid, args, keep))
        return keep;
    if (proc == VISA_PMAP_NULL)
        return args.empty() ? reply(xid, "") : reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    if (proc != VISA_PMAP_GETPORT)
        return reply_error(xid, VISA_RPC_PROC_UNAVAIL);
    args_reader_t in(args);
    const std::uint32_t prog = in.u32(), vers = in.u32(), prot = in.u32();
    // The fourth GETPORT word, the port, is read only so complete() can confirm the whole call was
    // consumed.
    in.u32();
    if (!in.complete())
        return reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    // The instrument is the one whose address the client reached.
    sockaddr_in local{};
    socklen_t len = sizeof local;
    char address[INET_ADDRSTRLEN] = "";
    // The local address of this socket picks the instrument; if getsockname fails the address
    // stays empty.
    if (::getsockname(m_in.fd(), reinterpret_cast<sockaddr *>(&local), &len) == 0)
        ::inet_ntop(AF_INET, &local.sin_addr, address, sizeof address);
    std::uint32_t port = 0;
    for (const auto &inst : m_instruments) {
        // Only the VXI-11 version over TCP is known; a core or abort program gets that
        // instrument's port, and anything else leaves port 0, the portmapper's answer for a
        // program that is not registered.
        if (inst->address != address || vers != VISA_VXI11_VERS || prot != VISA_IPPROTO_TCP)
            continue;
        if (prog == VISA_VXI11_CORE_PROG)
            port = inst->core_port;
        else if (prog == VISA_VXI11_ASYNC_PROG)
            port = inst->abort_port;
    }
    return reply(xid, u32s({port}));
}

bool sim_vxi11_conn_t::serve_abort(std::uint32_t xid, std::uint32_t proc)
{
    std::string args;
    bool keep = false;
    if (!read_args(xid, args, keep))
        return keep;
    if (proc == VXI11_NULL)
        return reply(xid, "");
    if (proc != VXI11_DEVICE_ABORT)
        return reply_error(xid, VISA_RPC_PROC_UNAVAIL);
    args_reader_t in(args);
    in.u32();
    if (!in.complete())
        return reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    // Nothing an instrument here does can be cut short: the abort succeeds at once.
    return reply(xid, u32s({VXI11_OK}));
}

// Moves the instrument's spare input buffer, with its capacity, into the new link, or nothing when
// there is none; the spare capacity drops to zero because the link now owns the buffer. The spare
// reply is swapped in and cleared, keeping its memory.
void sim_vxi11_conn_t::take_spare(link_t &link)
{
    std::lock_guard<std::mutex> lock(m_own->mutex);
    link.message.bytes = std::move(m_own->spare_input);
    link.message.capacity = link.message.bytes ? m_own->spare_input_capacity : 0;
    link.message.size = 0;
    m_own->spare_input_capacity = 0;
    link.reply.swap(m_own->spare_reply);
    link.reply.clear();
}

void sim_vxi11_conn_t::leave_spare(link_t &link)
{
    std::lock_guard<std::mutex> lock(m_own->mutex);
    // Keeps whichever buffer is larger: a link buffer no larger than the spare stays with the link
    // and is freed with it, and the reply swap leaves the smaller old spare in the link.
    if (link.message.capacity > m_own->spare_input_capacity) {
        m_own->spare_input = std::move(link.message.bytes);
        m_own->spare_input_capacity = link.message.capacity;
    }
    if (link.reply.capacity() > m_own->spare_reply.capacity())
        m_own->spare_reply.swap(link.reply);
}

sim_vxi11_conn_t::link_t *sim_vxi11_conn_t::find_link(std::uint32_t id)
{
    auto it = m_links.find(id);
    return it == m_links.end() ? nullptr : &it->second;
}

void sim_vxi11_conn_t::note_timeout(link_t &link, std::uint32_t io_timeout)
{
    // Journals a TIMEOUT only the first time a link reports its io_timeout and whenever it
    // changes, not on every call.
    if (link.timeout_known && link.io_timeout == io_timeout)
        return;
    link.timeout_known = true;
    link.io_timeout = io_timeout;
    sim_journal_entry_t e{sim_journal_entry_t::TIMEOUT, m_own->resource};
    e.size = io_timeout;
    m_own->engine->journal().add(std::move(e));
}

// Waits ms milliseconds, returning true when they pass and false as soon as the stop descriptor
// becomes readable, so a long simulated time-out never holds up shutdown. A poll error repeats the
// wait with whatever is left until the same deadline.
bool sim_vxi11_conn_t::wait_io(std::uint32_t ms)
{
    pollfd stop{m_stop_fd, POLLIN, 0};
    const visa_deadline_t deadline = visa_deadline_t::after_ms(ms);
    for (;;) {
        const int n = ::poll(&stop, 1, deadline.poll_ms());
        if (n == 0)
            return true;
        if (n > 0)
            return false;
    }
}

bool sim_vxi11_conn_t::serve_core(std::uint32_t xid, std::uint32_t proc)
{
    // Write is dispatched before read_args because its data can be far larger than k_max_args;
    // device_write reads its fields straight from the stream into the link's message.
    if (proc == VXI11_DEVICE_WRITE)
        return device_write(xid);
    std::string args;
    bool keep = false;
    if (!read_args(xid, args, keep))
        return keep;
    if (proc == VXI11_NULL)
        return reply(xid, "");
    if (proc == VXI11_CREATE_LINK)
        return create_link(xid, args);
    if (proc == VXI11_DEVICE_READ)
        return device_read(xid, args);

    args_reader_t in(args);
    // Every remaining procedure starts with the link id; only DESTROY_LINK and DEVICE_CLEAR also
    // check that nothing else is left unread.
    const std::uint32_t id = in.u32();
    link_t *link = find_link(id);
    switch (proc) {
    case VXI11_DESTROY_LINK:
        if (!in.complete())
            return reply_error(xid, VISA_RPC_GARBAGE_ARGS);
        if (!link)
            return reply(xid, u32s({VXI11_INVALID_LINK}));
        leave_spare(*link);
        m_links.erase(id);
        m_own->engine->journal().add(sim_journal_entry_t{sim_journal_entry_t::CLOSE, m_own->resource});
        return reply(xid, u32s({VXI11_OK}));
    case VXI11_DEVICE_CLEAR: {
        // Device_GenericParms: link, flags, lock_timeout, io_timeout.
        in.u32();
        in.u32();
        const std::uint32_t io_timeout = in.u32();
        if (!in.complete())
            return reply_error(xid, VISA_RPC_GARBAGE_ARGS);
        if (!link)
            return reply(xid, u32s({VXI11_INVALID_LINK}));
        note_timeout(*link, io_timeout);
        // Clear drops any pending reply and any partly collected message, so reads time out until
        // a new message arrives.
        link->pending = false;
        link->reply.clear();
        link->reply_at = 0;
        link->message.size = 0;
        m_own->engine->journal().add(sim_journal_entry_t{sim_journal_entry_t::CLEAR, m_own->resource});
        return reply(xid, u32s({VXI11_OK}));
    }
    case VXI11_DEVICE_READSTB:
        return reply(xid, link ? u32s({VXI11_OK, 0}) : u32s({VXI11_INVALID_LINK, 0}));
    case VXI11_DEVICE_TRIGGER:
    case VXI11_DEVICE_REMOTE:
    case VXI11_DEVICE_LOCAL:
    case VXI11_DEVICE_LOCK:
    case VXI11_DEVICE_UNLOCK:
        return reply(xid, u32s({link ? VXI11_OK : VXI11_INVALID_LINK}));
    case VXI11_DEVICE_ENABLE_SRQ:
    case VXI11_CREATE_INTR_CHAN:
    case VXI11_DESTROY_INTR_CHAN:
        return reply(xid, u32s({VXI11_OPERATION_NOT_SUPPORTED}));
    case VXI11_DEVICE_DOCMD:
        // Device_DocmdResp: error and no data.
        return reply(xid, u32s({VXI11_OPERATION_NOT_SUPPORTED, 0}));
    default:
        return reply_error(xid, VISA_RPC_PROC_UNAVAIL);
    }
}

bool sim_vxi11_conn_t::create_link(std::uint32_t xid, const std::string &args)
{
    // Create_LinkParms: client id, lockDevice, lock_timeout, device name.
    args_reader_t in(args);
    in.u32();
    in.u32();
    in.u32();
    const std::string device = in.opaque(k_max_device_name);
    if (!in.complete())
        return reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    sim_journal_entry_t e{sim_journal_entry_t::OPEN, m_own->resource};
    std::uint32_t error = VXI11_OK;
    // An unknown device name is journaled as not found and answered INVALID_ADDRESS; the
    // refuse-open fault journals busy and answers DEVICE_LOCKED. The open is journaled either way,
    // with the name asked for.
    if (!known_device(device)) {
        error = VXI11_INVALID_ADDRESS;
        e.status = VI_ERROR_RSRC_NFOUND;
    } else if (m_own->engine->faults().refuse_open) {
        error = VXI11_DEVICE_LOCKED;
        e.status = VI_ERROR_RSRC_BUSY;
    }
    e.text = device;
    m_own->engine->journal().add(std::move(e));
    if (error != VXI11_OK)
        return reply(xid, u32s({error, 0, 0, 0}));
    // Link ids come from one atomic counter in the shared config, starting at 1, so ids are unique
    // across every connection of the program.
    const std::uint32_t id = m_config.next_link++;
    take_spare(m_links[id]);
    // Create_LinkResp: error, link id, abort port and the largest write chunk the client may send.
    return reply(xid, u32s({VXI11_OK, id, m_own->abort_port, m_config.max_recv_size}));
}

bool sim_vxi11_conn_t::device_write(std::uint32_t xid)
{
    // Device_WriteParms: link, io_timeout, lock_timeout, flags, then the data.
    std::uint32_t f[5];
    // The five words come straight from the stream; VI_ERROR_IO on any of them is answered with
    // GARBAGE_ARGS after skipping the record, other failures end the connection.
    for (std::uint32_t &v : f) {
        const ViStatus st = m_in.read_u32(v);
        if (st == VI_ERROR_IO)
            return m_in.skip_rest() == VI_SUCCESS && reply_error(xid, VISA_RPC_GARBAGE_ARGS);
        if (st != VI_SUCCESS)
            return false;
    }
    const std::uint32_t id = f[0], io_timeout = f[1], flags = f[3], length = f[4];
    link_t *link = find_link(id);
    if (!link || length > m_config.max_recv_size) {
        if (m_in.skip_rest() != VI_SUCCESS)
            return false;
        return reply(xid, u32s({link ? VXI11_PARAMETER_ERROR : VXI11_INVALID_LINK, 0}));
    }
    note_timeout(*link, io_timeout);

    // Example: with --write-accept 1000 a 4000-byte chunk takes 1000 bytes and reports 1000, so
    // the client sends the other 3000 again.
    std::uint32_t accept = length;
    if (m_config.write_accept)
        accept = std::min(accept, m_config.write_accept);
    // A message past the input limit times out; one past any sensible size is refused.
    const std::uint64_t limit = m_config.input_limit ? m_config.input_limit : k_max_message;
    bool full = false;
    // Example: limit 10000, 9500 bytes collected and 1000 offered: accept becomes 500 and the
    // message counts as full. The min keeps the subtraction from going below zero.
    if (link->message.size + accept > limit) {
        accept = std::uint32_t(limit - std::min<std::uint64_t>(link->message.size, limit));
        full = true;
    }
    // The bytes past what is taken are read and dropped: the client sends them again.
    char *into = link->message.reserve(accept);
    ViStatus st = m_in.read(into, accept);
    if (st == VI_SUCCESS)
        st = m_in.skip(length - accept + visa_xdr_pad(length));
    if (st == VI_SUCCESS)
        st = m_in.end_record();
    if (st == VI_ERROR_IO)
        return m_in.skip_rest() == VI_SUCCESS && reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    if (st != VI_SUCCESS)
        return false;
    // The size grows only after the whole record was read, so a failed chunk leaves the collected
    // message as it was.
    link->message.size += accept;

    const sim_faults_t &faults = m_own->engine->faults();
    // The drop-in-write rule is matched against everything collected so far, even without END; a
    // hit journals the write as lost and ends the connection with no reply.
    if (sim_faults_t::hits(faults.drop_in_write, link->message.view())) {
        m_own->engine->journal().add_write(m_own->resource, link->message.view(), VI_ERROR_CONN_LOST);
        return false;
    }
    if (full) {
        // The instrument's input is full: the message is lost, and with an input limit
        // the client's time-out runs out first.
        const bool timed_out = m_config.input_limit != 0;
        m_own->engine->journal().add_write(m_own->resource, link->message.view(),
                                           timed_out ? VI_ERROR_TMO : VI_ERROR_IO);
        link->message.size = 0;
        // With real time-outs the reply is held for the client's io_timeout, and a stop signal
        // during the wait ends the connection instead. Without an input limit the full message is
        // answered OUT_OF_RESOURCES at once.
        if (timed_out && !m_config.fast_timeouts && !wait_io(io_timeout))
            return false;
        return reply(xid, u32s({timed_out ? VXI11_IO_TIMEOUT : VXI11_OUT_OF_RESOURCES, accept}));
    }
    std::uint32_t error = VXI11_OK;
    // The message is complete only when the chunk carries END and was taken whole; a partly taken
    // END chunk stays collected and the client's resend finishes it.
    if ((flags & VXI11_FLAG_END) && accept == length) {
        // refuse-write discards the whole message and reports IO_ERROR with 0 bytes taken.
        if (sim_faults_t::hits(faults.refuse_write, link->message.view())) {
            m_own->engine->journal().add_write(m_own->resource, link->message.view(), VI_ERROR_IO);
            link->message.size = 0;
            error = VXI11_IO_ERROR;
            accept = 0;
        } else {
            take_message(*link);
        }
    }
    return reply(xid, u32s({error, accept}));
}

void sim_vxi11_conn_t::take_message(link_t &link)
{
    const std::string_view message = link.message.view();
    sim_engine_t &engine = *m_own->engine;
    engine.journal().add_write(m_own->resource, message, VI_SUCCESS);
    // A new message ends whatever was left of the previous reply; the reply's memory
    // is kept for the next one.
    bool pending = false;
    {
        // The engine is shared by the instrument's connections, so handle runs under the
        // instrument mutex; it writes the reply into link.reply and returns whether there is one
        // to read.
        std::lock_guard<std::mutex> lock(m_own->mutex);
        pending = engine.handle(message, link.reply);
    }
    link.reply_at = 0;
    link.pending = pending;
    // drop-in-reply cuts the reply after half its bytes, rounded down: an 11-byte reply drops at
    // byte 5; npos means no drop.
    link.drop_at = pending && sim_faults_t::hits(engine.faults().drop_in_reply, message) ? link.reply.size() / 2
                                                                                         : std::string::npos;
    link.dribble = pending && sim_faults_t::hits(engine.faults().dribble, message);
    link.message.size = 0;
}

bool sim_vxi11_conn_t::device_read(std::uint32_t xid, const std::string &args)
{
    // Device_ReadParms: link, requestSize, io_timeout, lock_timeout, flags, termChar.
    args_reader_t in(args);
    const std::uint32_t id = in.u32(), request = in.u32(), io_timeout = in.u32();
    in.u32();
    const std::uint32_t flags = in.u32(), term_char = in.u32();
    if (!in.complete())
        return reply_error(xid, VISA_RPC_GARBAGE_ARGS);
    link_t *link = find_link(id);
    if (!link)
        return reply(xid, u32s({VXI11_INVALID_LINK, 0, 0}));
    note_timeout(*link, io_timeout);

    sim_journal_entry_t e{sim_journal_entry_t::READ, m_own->resource};
    e.size = request;
    // With no reply pending the read is journaled as a time-out and answered IO_TIMEOUT, after the
    // client's io_timeout unless time-outs are fast.
    if (!link->pending) {
        e.status = VI_ERROR_TMO;
        m_own->engine->journal().add(std::move(e));
        if (!m_config.fast_timeouts && !wait_io(io_timeout))
            return false;
        return reply(xid, u32s({VXI11_IO_TIMEOUT, 0, 0}));
    }

    const char *from = link->reply.data() + link->reply_at;
    // The chunk is the smallest of the request, the bytes left and any --read-chunk; the dribble
    // fault cuts it to one byte and waits k_dribble_ms before each read.
    std::size_t n = std::min<std::size_t>(request, link->reply.size() - link->reply_at);
    if (m_config.read_chunk)
        n = std::min<std::size_t>(n, m_config.read_chunk);
    if (link->dribble) {
        n = std::min<std::size_t>(n, 1);
        if (!wait_io(sim_faults_t::k_dribble_ms))
            return false;
    }
    std::uint32_t reason = 0;
    if (flags & VXI11_FLAG_TERMCHRSET) {
        // With a term character set, the chunk ends just after its first occurrence within those n
        // bytes.
        const void *term = std::memchr(from, int(term_char & 0xFF), n);
        if (term) {
            n = std::size_t(static_cast<const char *>(term) - from) + 1;
            reason |= VXI11_REASON_CHR;
        }
    }
    // Example: a 4-byte reply and a request of 2 give n = 2 with REQCNT and status
    // SUCCESS_MAX_CNT; a following read of 100 gives the last 2 bytes with END.
    const bool end = link->reply_at + n == link->reply.size();
    if (end)
        reason |= VXI11_REASON_END;
    if (n == request)
        reason |= VXI11_REASON_REQCNT;
    // The drop comes on the read that would pass drop_at: with an 11-byte reply dropping at 5, a
    // first read of 100 sends the reply head and 5 data bytes, then the connection ends.
    const bool drop = link->drop_at != std::string::npos && link->reply_at + n > link->drop_at;
    e.status = drop ? VI_ERROR_CONN_LOST : end ? VI_SUCCESS : VI_SUCCESS_MAX_CNT;
    m_own->engine->journal().add(std::move(e));
    if (drop) {
        // Half the reply, then the connection is gone.
        reply(xid, u32s({VXI11_OK, reason, std::uint32_t(n)}), from, n, link->drop_at - link->reply_at);
        return false;
    }
    if (!reply(xid, u32s({VXI11_OK, reason, std::uint32_t(n)}), from, n))
        return false;
    link->reply_at += n;
    if (end) {
        // After the last byte nothing is pending, and the reply string is cleared but keeps its
        // memory.
        link->pending = false;
        link->reply.clear();
        link->reply_at = 0;
    }
    return true;
}

bool sim_vxi11_conn_t::reply(std::uint32_t xid, const std::string &results, const char *data, std::size_t bytes,
                             std::size_t send_bytes)
{
    const std::size_t pad = data ? visa_xdr_pad(bytes) : 0;
    std::string head;
    visa_xdr_begin_record(head);
    visa_xdr_put_reply(head, xid, VISA_RPC_SUCCESS);
    head += results;
    // The record is framed for the whole data and its padding even when send_bytes is smaller, so
    // a cut reply stops inside its own record.
    visa_xdr_end_record(head, 0, (data ? bytes : 0) + pad);
    static const char zeros[4] = {0, 0, 0, 0};
    // Padding goes out only when the data goes out whole; head, data and padding leave in one send
    // limited to k_send_ms.
    const bool whole = send_bytes >= bytes;
    iovec iov[3] = {{&head[0], head.size()},
                    {const_cast<char *>(data), data ? std::min(bytes, send_bytes) : 0},
                    {const_cast<char *>(zeros), whole ? pad : 0}};
    return m_in.send(iov, 3, visa_deadline_t::after_ms(k_send_ms)) == VI_SUCCESS;
}

bool sim_vxi11_conn_t::reply_error(std::uint32_t xid, std::uint32_t accept_stat)
{
    std::string out;
    visa_xdr_begin_record(out);
    visa_xdr_put_reply(out, xid, accept_stat);
    visa_xdr_end_record(out, 0);
    iovec iov{&out[0], out.size()};
    return m_in.send(&iov, 1, visa_deadline_t::after_ms(k_send_ms)) == VI_SUCCESS;
}

bool sim_vxi11_conn_t::reply_denied(std::uint32_t xid)
{
    std::string out;
    visa_xdr_begin_record(out);
    // MSG_DENIED with RPC_MISMATCH, naming the one supported RPC version as both lowest and
    // highest.
    out += u32s({xid, VISA_RPC_REPLY, VISA_RPC_MSG_DENIED, VISA_RPC_MISMATCH, VISA_RPC_VERSION, VISA_RPC_VERSION});
    visa_xdr_end_record(out, 0);
    iovec iov{&out[0], out.size()};
    return m_in.send(&iov, 1, visa_deadline_t::after_ms(k_send_ms)) == VI_SUCCESS;
}
