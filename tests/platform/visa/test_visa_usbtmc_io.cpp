// The USB-TMC message layer against a stand-in for the bus: framing of writes, tags,
// reassembly of replies and the headers it refuses.
#include "visa_usbtmc_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using bytes_t = std::vector<std::uint8_t>;
// The largest payload one message carries. Writes split above it, so MAX + 1 bytes go as two
// messages.
constexpr std::size_t MAX = VISA_USBTMC_MAX_PAYLOAD;

// Deterministic bytes that differ by seed. The i / 251 term breaks the 256-byte period of i * 31 +
// seed, so a shifted or repeated block changes the comparison. For example, with seed 7, i = 0
// gives 7 and i = 251 gives 251 * 31 + 7 + 1 taken mod 256.
bytes_t pattern(std::size_t n, unsigned seed = 7)
{
    bytes_t out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(i * 31 + seed + i / 251);
    return out;
}

// Keeps every OUT transfer and answers each REQUEST_DEV_DEP_MSG_IN with the next
// scripted reply transfer, tagged as the request asked; IN transfers take from it as
// much as they ask for, so a short read marks the end of the transfer.
class fake_port_t : public visa_usbtmc_port_t
{
public:
    // eom sets the EOM attribute in the reply header, and pad appends the alignment zeros that
    // usbtmc_frame_padding asks for.
    struct reply_t
    {
        bytes_t payload;
        bool eom = true;
        bool pad = true;
        std::function<void(bytes_t &)> edit = nullptr; // changes the transfer before it goes out
    };

    // Every OUT transfer as sent, headers included, in order.
    std::vector<bytes_t> out;
    // The size each IN transfer asked for.
    std::vector<std::size_t> in_asked;
    // Scripted replies, taken one for each request that arrives.
    std::deque<reply_t> replies;
    // The IN packet size the port reports; 64 unless a test changes it.
    std::size_t packet = 64;
    // The OUT transfer with this index ends so, after the device took `out_taken` bytes.
    std::optional<std::size_t> fail_out_at;
    // The result the failing OUT transfer reports; it stays TIMEOUT unless a row sets another.
    visa_usb_xfer_t out_result = visa_usb_xfer_t::TIMEOUT;
    std::size_t out_taken = 0;
    // The next IN transfer ends so.
    std::optional<visa_usb_xfer_t> in_result;
    // Every transfer takes this long: a device that is slow to take or give bytes.
    std::chrono::milliseconds transfer_time{0};

    // The transfer is recorded before the failure check, so a failed transfer still counts in out.
    // Its index is out.size() - 1 at that point. A failed request queues no reply.
    visa_usb_xfer_t bulk_out(const std::uint8_t *data, std::size_t size, std::size_t &taken, std::uint32_t) override
    {
        std::this_thread::sleep_for(transfer_time);
        out.emplace_back(data, data + size);
        if (fail_out_at && *fail_out_at == out.size() - 1) {
            taken = out_taken;
            return out_result;
        }
        taken = size;
        // A reply is queued only for a transfer that is exactly one header with MsgID
        // REQUEST_DEV_DEP_MSG_IN, and only while scripted replies remain. Otherwise the following
        // IN transfer times out.
        if (size == USBTMC_HEADER_SIZE && data[0] == USBTMC_REQUEST_DEV_DEP_MSG_IN && !replies.empty()) {
            reply_t r = replies.front();
            replies.pop_front();
            bytes_t transfer(USBTMC_HEADER_SIZE);
            // The reply copies the request's bTag from data[1], so it matches unless edit changes
            // it.
            usbtmc_frame_write_header(transfer.data(), USBTMC_DEV_DEP_MSG_IN, data[1],
                                      static_cast<std::uint32_t>(r.payload.size()), r.eom ? USBTMC_ATTR_EOM : 0, 0);
            transfer.insert(transfer.end(), r.payload.begin(), r.payload.end());
            if (r.pad)
                transfer.insert(transfer.end(), usbtmc_frame_padding(r.payload.size()), 0);
            if (r.edit)
                r.edit(transfer);
            // Appended to whatever is still pending, so bytes left over from an earlier reply come
            // first.
            pending.insert(pending.end(), transfer.begin(), transfer.end());
        }
        return visa_usb_xfer_t::OK;
    }

    // An injected in_result fails this one transfer with got at 0 and is then cleared. It is
    // checked before pending, so the scripted bytes stay for later.
    visa_usb_xfer_t bulk_in(std::uint8_t *data, std::size_t size, std::size_t &got, std::uint32_t) override
    {
        in_asked.push_back(size);
        got = 0;
        if (in_result) {
            visa_usb_xfer_t r = *in_result;
            in_result.reset();
            return r;
        }
        if (pending.empty())
            return visa_usb_xfer_t::TIMEOUT;
        // Gives at most what was asked and keeps the rest. For example, a 5-byte payload makes 12
        // + 5 + 3 = 20 bytes, and an IN transfer of 64 gets 20, a short transfer.
        got = std::min(size, pending.size());
        std::copy(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(got), data);
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(got));
        return visa_usb_xfer_t::OK;
    }

    std::size_t in_packet_size() const override { return packet; }

    // The TransferSize of every request sent.
    std::vector<std::uint32_t> requests() const
    {
        std::vector<std::uint32_t> sizes;
        for (const bytes_t &t : out)
            if (t.size() == USBTMC_HEADER_SIZE && t[0] == USBTMC_REQUEST_DEV_DEP_MSG_IN)
                sizes.push_back(usbtmc_frame_get_u32le(t.data() + 4));
        return sizes;
    }

private:
    // Bytes the device has queued but not yet given to an IN transfer.
    std::deque<std::uint8_t> pending;
};

} // namespace

// Sizes around MAX check the split. For example, 3 * MAX + 5 gives four messages of MAX, MAX, MAX
// and 5. Each message is checked for MsgID, bTag and its inverse, TransferSize, EOM only on the
// last, three zero reserved bytes, zero padding, and a length that is a multiple of 4.
TEST(UsbtmcWrite, SplitsIntoPaddedMessagesWithEomOnlyOnTheLast)
{
    struct case_t
    {
        std::size_t size;
        std::size_t messages;
    };
    const case_t cases[] = {{0, 1},       {1, 1},       {2, 1},   {3, 1},       {4, 1},
                            {5, 1},       {MAX - 1, 1}, {MAX, 1}, {MAX + 1, 2}, {3 * MAX + 5, 4}};
    for (const case_t &c : cases) {
        SCOPED_TRACE("payload of " + std::to_string(c.size) + " bytes");
        fake_port_t port;
        visa_usbtmc_io_t io;
        const bytes_t data = pattern(c.size);
        // Starts at 99 so the check proves write sets the count, zero included.
        std::uint32_t written = 99;
        ASSERT_EQ(io.write(port, data.data(), static_cast<std::uint32_t>(data.size()), written, 1000),
                  visa_usbtmc_end_t::DONE);
        EXPECT_EQ(written, c.size);
        ASSERT_EQ(port.out.size(), c.messages);
        bytes_t joined;
        for (std::size_t i = 0; i < port.out.size(); ++i) {
            const bytes_t &m = port.out[i];
            const bool last = i + 1 == port.out.size();
            // Every message but the last carries MAX bytes. For MAX + 1, the second chunk is 1 + 1
            // * MAX - MAX... that is, c.size - i * MAX = 1.
            const std::size_t chunk = last ? c.size - i * MAX : MAX;
            ASSERT_EQ(m.size(), usbtmc_frame_message_size(chunk)) << i;
            EXPECT_EQ(m.size() % 4, 0u);
            EXPECT_EQ(m[0], USBTMC_DEV_DEP_MSG_OUT);
            EXPECT_EQ(m[1], i + 1);
            EXPECT_EQ(m[2], static_cast<std::uint8_t>(~(i + 1)));
            EXPECT_EQ(usbtmc_frame_get_u32le(m.data() + 4), chunk);
            EXPECT_EQ(m[8], last ? USBTMC_ATTR_EOM : 0) << i;
            EXPECT_EQ(bytes_t(m.begin() + 9, m.begin() + 12), bytes_t(3, 0));
            EXPECT_TRUE(std::all_of(m.begin() + 12 + static_cast<std::ptrdiff_t>(chunk), m.end(),
                                    [](std::uint8_t b) { return b == 0; }));
            joined.insert(joined.end(), m.begin() + 12, m.begin() + 12 + static_cast<std::ptrdiff_t>(chunk));
        }
        EXPECT_TRUE(joined == data);
    }
}

// 600 one-byte writes and the read's request make 601 OUT transfers that share one tag counter.
// Index 254 gets tag 255, index 255 gets tag 1, and 0 never appears. The last transfer, index 600,
// gets 600 % 255 + 1 = 91, the same as 601 % 255.
TEST(UsbtmcWrite, TagsCountFrom1To255AndSkip0AcrossWritesAndReads)
{
    fake_port_t port;
    visa_usbtmc_io_t io;
    const std::uint8_t byte = 'x';
    std::uint32_t written = 0;
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(io.write(port, &byte, 1, written, 1000), visa_usbtmc_end_t::DONE);
    port.replies.push_back({bytes_t{'1', '\n'}});
    std::uint8_t buf[16];
    std::uint32_t got = 0;
    ASSERT_EQ(io.read(port, buf, sizeof buf, got, 1000), visa_usbtmc_end_t::DONE);
    ASSERT_EQ(port.out.size(), 601u);
    for (std::size_t i = 0; i < port.out.size(); ++i) {
        const int expected = static_cast<int>(i % 255) + 1;
        ASSERT_EQ(port.out[i][1], expected) << i;
        ASSERT_EQ(port.out[i][2], static_cast<std::uint8_t>(~expected)) << i;
    }
    EXPECT_EQ(io.last_tag(), 601 % 255);
}

// The first message takes all MAX bytes and the second fails. written counts what the device took
// of the second message minus its 12-byte header, and never below zero. So 7 taken gives MAX, 12 +
// 1000 gives MAX + 1000, 512 gives MAX + 500, and a short OK of 12 + 64 gives MAX + 64 but still
// ends FAILED.
TEST(UsbtmcWrite, AFailedMessageCountsThePayloadTheDeviceTook)
{
    struct case_t
    {
        const char *name;
        visa_usb_xfer_t result;
        std::size_t taken; // of the second message
        visa_usbtmc_end_t end;
        std::uint32_t written;
    };
    const case_t cases[] = {
        {"time-out before any byte", visa_usb_xfer_t::TIMEOUT, 0, visa_usbtmc_end_t::OUT_TIMEOUT, MAX},
        {"time-out inside the header", visa_usb_xfer_t::TIMEOUT, 7, visa_usbtmc_end_t::OUT_TIMEOUT, MAX},
        {"time-out inside the payload", visa_usb_xfer_t::TIMEOUT, 12 + 1000, visa_usbtmc_end_t::OUT_TIMEOUT,
         MAX + 1000},
        {"stall", visa_usb_xfer_t::STALL, 0, visa_usbtmc_end_t::OUT_STALL, MAX},
        {"unplugged", visa_usb_xfer_t::GONE, 512, visa_usbtmc_end_t::GONE, MAX + 500},
        {"other failure", visa_usb_xfer_t::FAILED, 0, visa_usbtmc_end_t::FAILED, MAX},
        {"accepted short without an error", visa_usb_xfer_t::OK, 12 + 64, visa_usbtmc_end_t::FAILED, MAX + 64},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        fake_port_t port;
        port.fail_out_at = 1;
        port.out_result = c.result;
        port.out_taken = c.taken;
        visa_usbtmc_io_t io;
        const bytes_t data = pattern(3 * MAX);
        std::uint32_t written = 0;
        EXPECT_EQ(io.write(port, data.data(), static_cast<std::uint32_t>(data.size()), written, 1000), c.end);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(port.out.size(), 2u) << "nothing follows a failed message";
        // The failed message carried tag 2, the first message tag 1.
        EXPECT_EQ(io.last_tag(), 2) << "the tag an abort names";
    }
}

// Each request asks for the capacity still free. With 256: first 256, then 256 - 5 = 251 after a,
// then 251 - 64 = 187 after b. With 69, a and b fill it exactly (5 + 64), and the result is FULL
// without EOM or DONE with it.
TEST(UsbtmcRead, ReassemblesTransfersAskingForTheCapacityLeft)
{
    struct case_t
    {
        const char *name;
        std::vector<fake_port_t::reply_t> replies;
        std::uint32_t capacity;
        visa_usbtmc_end_t end;
        std::vector<std::uint32_t> requests;
    };
    const bytes_t a = pattern(5, 1), b = pattern(64, 2), c = pattern(3, 3);
    const case_t cases[] = {
        {"one transfer with EOM", {{a}}, 256, visa_usbtmc_end_t::DONE, {256}},
        {"three transfers, EOM on the last", {{a, false}, {b, false}, {c}}, 256, visa_usbtmc_end_t::DONE,
         {256, 251, 187}},
        {"no alignment bytes", {{a, false, false}, {c, true, false}}, 256, visa_usbtmc_end_t::DONE, {256, 251}},
        {"capacity filled without EOM", {{a, false}, {b, false}}, 69, visa_usbtmc_end_t::FULL, {69, 64}},
        {"EOM exactly at the capacity", {{a, false}, {b}}, 69, visa_usbtmc_end_t::DONE, {69, 64}},
        {"transfer ending on a packet boundary", {{pattern(52, 4)}}, 256, visa_usbtmc_end_t::DONE, {256}},
    };
    for (const case_t &k : cases) {
        SCOPED_TRACE(k.name);
        fake_port_t port;
        bytes_t expected;
        for (const auto &r : k.replies) {
            port.replies.push_back(r);
            expected.insert(expected.end(), r.payload.begin(), r.payload.end());
        }
        visa_usbtmc_io_t io;
        // Sixteen 0xAA bytes past the capacity.
        bytes_t buf(k.capacity + 16, 0xAA);
        std::uint32_t got = 0;
        EXPECT_EQ(io.read(port, buf.data(), k.capacity, got, 1000), k.end);
        ASSERT_EQ(got, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.begin()));
        EXPECT_EQ(port.requests(), k.requests);
        for (std::size_t asked : port.in_asked)
            EXPECT_EQ(asked % port.packet, 0u) << "an IN transfer asks for whole packets";
    }
}

// One reply of 2.5 * MAX + 3 bytes, sent with 512-byte packets. It has to be gathered over at
// least three IN transfers, yet it is answered by a single request for the full 3 * MAX capacity.
TEST(UsbtmcRead, ATransferLargerThanTheReceiveBufferArrivesWhole)
{
    fake_port_t port;
    port.packet = 512;
    const bytes_t payload = pattern(MAX * 5 / 2 + 3);
    port.replies.push_back({payload});
    visa_usbtmc_io_t io;
    bytes_t buf(3 * MAX, 0);
    std::uint32_t got = 0;
    ASSERT_EQ(io.read(port, buf.data(), static_cast<std::uint32_t>(buf.size()), got, 1000), visa_usbtmc_end_t::DONE);
    ASSERT_EQ(got, payload.size());
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), buf.begin()));
    EXPECT_GE(port.in_asked.size(), 3u);
    EXPECT_EQ(port.requests(), (std::vector<std::uint32_t>{std::uint32_t(3 * MAX)}));
}

// Each row breaks one thing about a 20-byte reply against a capacity of 40. The read must end
// BAD_REPLY, report at most 40 bytes, and leave every byte past the capacity at 0xAA.
TEST(UsbtmcRead, RefusesBrokenRepliesWithoutWritingPastTheCapacity)
{
    constexpr std::uint32_t capacity = 40;
    struct case_t
    {
        const char *name;
        fake_port_t::reply_t reply;
    };
    const bytes_t text = pattern(20);
    auto edit = [&](std::function<void(bytes_t &)> f) { return fake_port_t::reply_t{text, true, true, f}; };
    const case_t cases[] = {
        {"wrong MsgID", edit([](bytes_t &t) { t[0] = USBTMC_DEV_DEP_MSG_OUT; })},
        {"wrong bTag", edit([](bytes_t &t) { t[1] = static_cast<std::uint8_t>(t[1] + 1); })},
        {"wrong bTagInverse", edit([](bytes_t &t) { t[2] = t[1]; })},
        {"header shorter than 12 bytes", edit([](bytes_t &t) { t.resize(7); })},
        {"more bytes announced than asked for", edit([](bytes_t &t) {
             // Announces 48 bytes, 8 more than the request allowed, and really sends them as 'z'.
             usbtmc_frame_put_u32le(t.data() + 4, capacity + 8);
             t.resize(12 + capacity + 8, 'z');
         })},
        {"more bytes announced than arrived", edit([](bytes_t &t) { usbtmc_frame_put_u32le(t.data() + 4, 30); })},
        {"more bytes arrived than announced", edit([](bytes_t &t) { t.insert(t.end(), 8, 'z'); })},
        {"an empty transfer without EOM", fake_port_t::reply_t{bytes_t(), false}},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        fake_port_t port;
        port.replies.push_back(c.reply);
        // A retry would find a whole reply waiting, so only a reader that never asks again passes
        // the request count check.
        port.replies.push_back(c.reply); // what a second request would get
        visa_usbtmc_io_t io;
        bytes_t buf(capacity + 64, 0xAA);
        std::uint32_t got = 0;
        EXPECT_EQ(io.read(port, buf.data(), capacity, got, 1000), visa_usbtmc_end_t::BAD_REPLY);
        EXPECT_LE(got, capacity);
        EXPECT_TRUE(std::all_of(buf.begin() + capacity, buf.end(), [](std::uint8_t b) { return b == 0xAA; }));
        EXPECT_EQ(port.requests().size(), 1u) << "no second request after a broken reply";
    }
}

TEST(UsbtmcRead, TransferFailuresNameTheEndpointToRecover)
{
    struct case_t
    {
        const char *name;
        std::optional<visa_usb_xfer_t> request; // the request fails so
        std::optional<visa_usb_xfer_t> reply;   // the reply transfer fails so
        visa_usbtmc_end_t end;
    };
    const case_t cases[] = {
        {"request times out", visa_usb_xfer_t::TIMEOUT, {}, visa_usbtmc_end_t::OUT_TIMEOUT},
        {"request stalls", visa_usb_xfer_t::STALL, {}, visa_usbtmc_end_t::OUT_STALL},
        {"request finds the device gone", visa_usb_xfer_t::GONE, {}, visa_usbtmc_end_t::GONE},
        {"reply times out", {}, visa_usb_xfer_t::TIMEOUT, visa_usbtmc_end_t::IN_TIMEOUT},
        {"reply stalls", {}, visa_usb_xfer_t::STALL, visa_usbtmc_end_t::IN_STALL},
        {"reply finds the device gone", {}, visa_usb_xfer_t::GONE, visa_usbtmc_end_t::GONE},
        {"reply fails otherwise", {}, visa_usb_xfer_t::FAILED, visa_usbtmc_end_t::FAILED},
    };
    // Each row fails either the request (fail_out_at = 0 makes the first OUT transfer fail) or the
    // reply transfer through in_result. A reply is scripted anyway, so only the injected failure
    // stops the read. got starts at 99 and must come back 0.
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        fake_port_t port;
        if (c.request) {
            port.fail_out_at = 0;
            port.out_result = *c.request;
        }
        port.in_result = c.reply;
        port.replies.push_back({pattern(8)});
        visa_usbtmc_io_t io;
        std::uint8_t buf[64];
        std::uint32_t got = 99;
        EXPECT_EQ(io.read(port, buf, sizeof buf, got, 1000), c.end);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(io.last_tag(), 1) << "the tag an abort names";
    }
}

// With no capacity, the read ends FULL before any request, and the null buffer is never touched.
TEST(UsbtmcRead, ZeroCapacitySendsNothing)
{
    fake_port_t port;
    visa_usbtmc_io_t io;
    std::uint32_t got = 5;
    EXPECT_EQ(io.read(port, nullptr, 0, got, 1000), visa_usbtmc_end_t::FULL);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(port.out.empty());
}

// Every transfer takes 50 ms against a 120 ms time-out. The write and the dribbling reply must
// give up with EXPIRED. The streaming reply must still fill its whole capacity and end FULL.
TEST(UsbtmcTimeOut, SlowDevicesAreGivenUpWithinTheTimeOut)
{
    using std::chrono::milliseconds;
    const struct {
        const char *name;
        bool write;
        std::size_t bytes;       // written, or the capacity of the read
        std::size_t reply_piece; // each reply transfer's payload, none with EOM
        visa_usbtmc_end_t end;
    } cases[] = {
        // 50 ms per transfer: four messages of 1 MiB cannot go in 120 ms.
        {"a device that takes a long message slowly", true, 4 * MAX, 0, visa_usbtmc_end_t::EXPIRED},
        // One byte per transfer: the 64 bytes would take 3.2 s.
        {"a reply that dribbles in", false, 64, 1, visa_usbtmc_end_t::EXPIRED},
        // A full MiB per 50 ms keeps the read going past the time-out to the capacity.
        {"a long reply that keeps streaming", false, 6 * MAX, MAX, visa_usbtmc_end_t::FULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake_port_t port;
        port.transfer_time = milliseconds(50);
        // The write row has reply_piece 0 and queues no replies. The read rows queue 64 pieces,
        // none with EOM, so only the capacity or the time-out ends them.
        for (std::size_t i = 0; i < 64 && c.reply_piece; ++i)
            port.replies.push_back({pattern(c.reply_piece, unsigned(i)), false});
        visa_usbtmc_io_t io;
        // Zero-filled: its content matters only as the write's payload.
        bytes_t buf(c.bytes);
        std::uint32_t moved = 0;
        const auto start = std::chrono::steady_clock::now();
        const visa_usbtmc_end_t end =
            c.write ? io.write(port, buf.data(), std::uint32_t(buf.size()), moved, 120)
                    : io.read(port, buf.data(), std::uint32_t(buf.size()), moved, 120);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(end, c.end);
        // What the README promises: the time-out plus about a second.
        if (c.end == visa_usbtmc_end_t::EXPIRED)
            EXPECT_LT(took, milliseconds(120 + 1000));
        else
            EXPECT_EQ(moved, c.bytes);
    }
}
