/*
 * Exercises a USBTMC client (usbtmc_t) against an emulated device plugged into a USB test bed,
 * checking the bytes and requests the device sees. Each test plugs a reply_device_t through the
 * fixture, then opens a client by vendor and product ID and drives write, query, read, open and
 * close. The device logs bulk-out transfers, parsed message headers, control requests and released
 * interfaces. These logs accumulate until clear_records, so tests clear them right before the step
 * they inspect. The device must be plugged before open, since open fails when none is present.
 */
#include "stdout_capture.h"
#include "umockdev_tmc_module.h"
#include "usb_testbed.h"
#include "usbtmc.h"
#include "usbtmc_module_ids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Answers every message with a fixed reply.
class reply_device_t : public usbtmc_emulated_device_t
{
public:
    reply_device_t(usb_testbed_t &bed, std::vector<uint8> reply)
        : usbtmc_emulated_device_t(bed, umockdev_tmc_module_t::module_config()), _reply(std::move(reply))
    {
    }

protected:
    // The incoming message is ignored; each call copies the stored reply out and returns true, so
    // every message gets the same bytes.
    bool handle_message(const std::vector<uint8> &, std::vector<uint8> *reply) override
    {
        *reply = _reply;
        return true;
    }

private:
    std::vector<uint8> _reply;
};

// Copies each character as one byte, without a terminating zero.
std::vector<uint8> bytes_of(const std::string &text)
{
    return std::vector<uint8>(text.begin(), text.end());
}

class Usbtmc : public testing::Test
{
protected:
    // Assigning the new device destroys any earlier one, so a returned reference stays valid only
    // until the next plug or a reset of device.
    reply_device_t &plug(const std::string &reply)
    {
        device = std::make_unique<reply_device_t>(bed, bytes_of(reply));
        device->plug();
        return *device;
    }

    // Declared before device, so the device is destroyed first when the fixture ends.
    usb_testbed_t bed;
    std::unique_ptr<reply_device_t> device;
};

} // namespace

// Each transfer is the 12-byte header plus the payload, padded with zeros to a multiple of 4: 5
// bytes give 17, rounded up to 20, while 4, 2 and 1 bytes all fit in 16.
TEST_F(Usbtmc, WriteSendsHeaderPayloadAndZeroPaddingInOneTransfer)
{
    reply_device_t &module = plug("");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const struct
    {
        std::vector<uint8> payload;
        int64 transferred;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 20}, {{1, 2, 3, 4}, 16}, {{0x1F, 0x00}, 16}, {{7}, 16},
    };
    // Open sends only a control request, so the first write carries tag 1 and each later write the
    // next tag.
    uint8 tag = 0;
    for (const auto &c : cases) {
        module.clear_records();
        ++tag;
        EXPECT_EQ(client.write(c.payload.data(), c.payload.size()), c.transferred);
        // Header: message ID 1, the tag and its bitwise inverse, a zero byte, the transfer size as
        // four little-endian bytes (every payload here fits in the low byte), a transfer
        // attributes byte of 1, which in USBTMC marks end of message, then three zero bytes.
        std::vector<uint8> expected = {1, tag, static_cast<uint8>(~tag), 0, static_cast<uint8>(c.payload.size()), 0, 0, 0,
                                       1, 0, 0, 0};
        expected.insert(expected.end(), c.payload.begin(), c.payload.end());
        expected.resize(static_cast<std::size_t>(c.transferred), 0);
        std::vector<usb_bulk_record_t> transfers = module.bulk_out_log();
        ASSERT_EQ(transfers.size(), 1u);
        // The whole write goes out as one transfer on bulk-out endpoint 0x02.
        EXPECT_EQ(transfers[0].endpoint, 0x02);
        EXPECT_EQ(transfers[0].data, expected);
    }
}

TEST_F(Usbtmc, EmptyOrClosedWritesSendNothing)
{
    reply_device_t &module = plug("");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    const uint8 byte = 1;
    // Writing before open returns -1.
    EXPECT_EQ(client.write(&byte, 1), -1);
    ASSERT_TRUE(client.open());
    EXPECT_EQ(client.write(&byte, 0), 0);
    // Records are cleared only after the zero-length write, so the empty log checked below covers
    // just the write and read made after close.
    module.clear_records();
    client.close();
    EXPECT_EQ(client.write(&byte, 1), -1);
    EXPECT_TRUE(client.read(-1).empty());
    EXPECT_TRUE(module.bulk_out_log().empty());
}

TEST_F(Usbtmc, TagsWrapFrom255ToOne)
{
    reply_device_t &module = plug("");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 byte = 0;
    // 257 writes run the tag through its full cycle and one step past it.
    for (int i = 0; i < 257; ++i)
        ASSERT_EQ(client.write(&byte, 1), 16);
    std::vector<usbtmc_emulated_header_t> headers = module.headers();
    ASSERT_EQ(headers.size(), 257u);
    EXPECT_EQ(headers[0].header.tag, 1);
    EXPECT_EQ(headers[0].header.tag_inverse, 0xFE);
    // The 255th write carries tag 255 and the 256th starts over at 1, so tag 0 is never used.
    EXPECT_EQ(headers[254].header.tag, 255);
    EXPECT_EQ(headers[255].header.tag, 1);
    EXPECT_EQ(headers[255].header.tag_inverse, 0xFE);
    EXPECT_EQ(headers[256].header.tag, 2);
}

TEST_F(Usbtmc, ReplyInSeveralTransfersIsJoinedUntilEom)
{
    reply_device_t &module = plug("HELLO, WORLD");
    // A 12-byte reply sent four bytes at a time takes three bulk-in transfers, each asked for by
    // its own request.
    module.set_reply_chunk(4);
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 command[] = {'?'};
    EXPECT_EQ(client.query(command, 1), bytes_of("HELLO, WORLD"));
    std::vector<usbtmc_emulated_header_t> headers = module.headers();
    ASSERT_EQ(headers.size(), 4u); // the command, then three requests
    EXPECT_EQ(headers[1].header.msg_id, USBTMC_REQUEST_DEV_DEP_MSG_IN);
    // Each request asks for 1 MiB less what has already arrived: 1048576, then 1048572 after four
    // bytes, then 1048568 after eight.
    EXPECT_EQ(headers[1].header.transfer_size, 1048576u);
    EXPECT_EQ(headers[2].header.transfer_size, 1048576u - 4);
    EXPECT_EQ(headers[3].header.transfer_size, 1048576u - 8);
}

TEST_F(Usbtmc, ReplyPaddingStaysInTheReply)
{
    plug("ABCDE");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 command[] = {'?'};
    std::vector<uint8> expected = bytes_of("ABCDE");
    // Five bytes padded to a multiple of 4 give 8, and the three zero bytes come back as part of
    // the reply.
    expected.resize(8, 0);
    EXPECT_EQ(client.query(command, 1), expected);
}

TEST_F(Usbtmc, ReplyWithoutEomEndsAfterOneMebibyte)
{
    reply_device_t &module = plug(std::string(65536, 'x'));
    module.set_never_eom(true);
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 command[] = {'?'};
    // Without EOM the client keeps asking until 1 MiB has arrived and returns exactly that much.
    EXPECT_EQ(client.query(command, 1).size(), 1048576u);
}

// A device that streams steadily but slowly keeps the read going past the time-out: each
// 64 KiB that arrives earns the read a fresh time-out.
TEST_F(Usbtmc, SlowSteadyReplyIsReadWhole)
{
    reply_device_t &module = plug(std::string(1048576, 'y'));
    // Sixteen chunks of 64 KiB, each after a pause of an eighth of the time-out, take twice the
    // time-out in all.
    module.set_reply_chunk(65536);
    module.set_reply_pause(std::chrono::milliseconds(usbtmc_device_t::TIMEOUT_MS / 8));
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 command[] = {'?'};
    EXPECT_EQ(client.query(command, 1), bytes_of(std::string(1048576, 'y')));
}

TEST_F(Usbtmc, ReplyThatNeverEndsFailsWithinTheTimeOut)
{
    // Empty transfers without EOM bring nothing, so asking again never ends; one-byte
    // transfers trickle on far longer than the time-out before reaching 1 MiB.
    const struct {
        const char *reply;
        // One request at most for the empty reply; up to 2^18 = 262144 for the one-byte reply.
        std::size_t most_requests;
    } cases[] = {{"", 1}, {"x", 1u << 18}};
    for (const auto &c : cases) {
        reply_device_t &module = plug(c.reply);
        module.set_never_eom(true);
        usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
        ASSERT_TRUE(client.open());
        const uint8 command[] = {'?'};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(client.query(command, 1).empty()) << '"' << c.reply << '"';
        // The bound allows two time-outs plus 500 ms.
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(2 * usbtmc_device_t::TIMEOUT_MS + 500));
        // The command, then the requests.
        EXPECT_LE(module.headers().size(), 1 + c.most_requests);
        // Closing and releasing inside the iteration leaves no handle or device from this case
        // when the next case plugs its own.
        client.close();
        device.reset();
    }
}

TEST_F(Usbtmc, ReadFailingPartWayReturnsNothing)
{
    reply_device_t &module = plug("0123456789");
    module.set_reply_chunk(4);
    // With four-byte chunks and one transfer allowed, the first four bytes arrive and the next
    // transfer fails. The query returns nothing rather than those four bytes, and does so within 3
    // s.
    module.set_reply_transfers_left(1);
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 command[] = {'?'};
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(client.query(command, 1).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));

    module.set_reply_transfers_left(-1);
    module.set_short_in_once(11); // shorter than a header
    EXPECT_TRUE(client.query(command, 1).empty());
}

TEST_F(Usbtmc, EmptyQueryStillAsksForTheReply)
{
    reply_device_t &module = plug("R");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    const uint8 command[] = {'?'};
    // A command is written first, and the records are then cleared so only the query's traffic is
    // counted.
    client.write(command, 1);
    module.clear_records();
    std::vector<uint8> expected = {'R', 0, 0, 0};
    // With no command bytes the query writes nothing and sends only the DEV_DEP_MSG_IN request;
    // the one-byte reply comes back padded to four.
    EXPECT_EQ(client.query(nullptr, 0), expected);
    std::vector<usbtmc_emulated_header_t> headers = module.headers();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].header.msg_id, USBTMC_REQUEST_DEV_DEP_MSG_IN);
}

TEST_F(Usbtmc, OpenTwiceSendsNothingAndCloseReleases)
{
    reply_device_t &module = plug("");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    // Open sends one control request, and a second open on an open client sends none.
    EXPECT_EQ(module.control_log().size(), 1u); // GET_CAPABILITIES
    EXPECT_TRUE(client.open());
    EXPECT_EQ(module.control_log().size(), 1u);
    EXPECT_EQ(client.get_usb488(), 1);
    client.close();
    EXPECT_FALSE(client.is_open());
    // Close drops the open handle count to zero and releases interface 0.
    EXPECT_TRUE(module.wait_open_handles(0));
    EXPECT_EQ(module.release_log(), (std::vector<uint8>{0}));
}

TEST_F(Usbtmc, SetClosedKeepsTheHandleUntilTheNextOpen)
{
    reply_device_t &module = plug("");
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    ASSERT_TRUE(client.open());
    // set_closed marks the client closed and blocks writes but keeps the device handle open.
    client.set_closed();
    EXPECT_FALSE(client.is_open());
    EXPECT_TRUE(module.wait_open_handles(1));
    const uint8 byte = 1;
    EXPECT_EQ(client.write(&byte, 1), -1);
    // Reopening keeps the one held handle and claims interface 0 only once. It sends
    // GET_CAPABILITIES again, making two control requests.
    ASSERT_TRUE(client.open());
    EXPECT_TRUE(module.wait_open_handles(1));
    EXPECT_EQ(module.claimed_interfaces(), (std::multiset<uint8>{0}));
    EXPECT_EQ(module.control_log().size(), 2u);
    EXPECT_EQ(client.write(&byte, 1), 16);
}

TEST_F(Usbtmc, OpenWithoutTheDeviceFailsAndCapabilityFailureDoesNot)
{
    usbtmc_t absent(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    // With no device plugged, open fails and the client stays closed.
    EXPECT_FALSE(absent.open());
    EXPECT_FALSE(absent.is_open());

    reply_device_t &module = plug("");
    // A failed GET_CAPABILITIES is reported on stdout, but open still succeeds and the talk-only
    // and listen-only flags stay false.
    module.set_capabilities_fail(true);
    usbtmc_t client(USBTMC_MODULE_VID, USBTMC_MODULE_PID, "");
    stdout_capture_t capture;
    EXPECT_TRUE(client.open());
    EXPECT_EQ(capture.finish(), "Get Capabilities failed.\n");
    EXPECT_FALSE(client.is_talk_only());
    EXPECT_FALSE(client.is_listen_only());
}
