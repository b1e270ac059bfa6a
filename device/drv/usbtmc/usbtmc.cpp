/*
 * Drives one USB-TMC device through the usbtmc_device_t it owns. open and close keep the device's
 * open flag in step with its handle. write wraps bytes into one out-message built in the reused
 * _message. read repeatedly requests in-transfers and gathers their payloads into _reply until the
 * end-of-message bit arrives, MAX_PAYLOAD bytes are held, or the device stalls. query chains the
 * two and shares read's result buffer.
 */
#include "usbtmc.h"

#include <chrono>

usbtmc_t::usbtmc_t() : usbtmc_t(0, 0, std::string()) {}

usbtmc_t::usbtmc_t(uint16 vendor_id, uint16 product_id, const std::string &serial)
    : _device(std::make_unique<usbtmc_device_t>(vendor_id, product_id, serial))
{
}

usbtmc_t::~usbtmc_t()
{
    if (_device->is_open()) {
        _device->close_device();
        _device->set_open(false);
    }
}

bool usbtmc_t::open()
{
    if (_device->is_open())
        return true;
    // A failed open leaves the flag cleared, so the next open tries the device again.
    if (!_device->open_device()) {
        _device->set_open(false);
        return false;
    }
    // Capabilities are read before the client counts as open. Their result is not checked, so a
    // device that opened always reports true.
    _device->get_capabilities();
    _device->set_open(true);
    return true;
}

void usbtmc_t::close()
{
    if (_device->is_open())
        _device->close_device();
    // The flag is cleared unconditionally, whether or not a close was needed.
    _device->set_open(false);
}

bool usbtmc_t::detect()
{
    return _device->find_device();
}

void usbtmc_t::set_closed()
{
    _device->set_open(false);
}

bool usbtmc_t::is_open() const
{
    return _device->is_open();
}

int64 usbtmc_t::write(const uint8 *message, std::size_t size)
{
    if (!_device->is_open())
        return -1;
    if (size == 0)
        return 0;
    // The return value is the count from that single bulk transfer, header and alignment included.
    _device->build_msg_out(message, size, USBTMC_ATTR_EOM, &_message);
    return _device->bulk_write(_message.data(), static_cast<int64>(_message.size()));
}

const std::vector<uint8> &usbtmc_t::read(int64)
{
    _reply.clear();
    if (!_device->is_open())
        return _reply;
    // Each request asks for no more than the room left under MAX_PAYLOAD. It starts at the full
    // size and shrinks as the reply grows.
    std::size_t remaining = usbtmc_rx_buffer_t::MAX_PAYLOAD;
    bool eom = false;
    // A reply that keeps coming in pieces without its end is given up when the time-out
    // passes before its next 64 KiB arrive (the transfer under way still has its own): a
    // slow but steady device is read whole, a dribbling one is let go.
    constexpr std::size_t earn_bytes = 64 * 1024;
    const auto time_out = std::chrono::milliseconds(usbtmc_device_t::TIMEOUT_MS);
    auto deadline = std::chrono::steady_clock::now() + time_out;
    std::size_t earned = 0;
    do {
        // The deadline only applies once some payload has arrived, so the first transfer is
        // bounded by the device's own time-out alone.
        if (!_reply.empty() && std::chrono::steady_clock::now() >= deadline) {
            _reply.clear();
            return _reply;
        }
        uint8 request[USBTMC_HEADER_SIZE];
        _device->build_msg_in_request(static_cast<uint32>(remaining), -1, request);
        if (_device->bulk_write(request, sizeof request) <= 0) {
            _reply.clear();
            return _reply;
        }
        uint8 *received = _rx.prepare();
        int64 moved = 0;
        // The buffer must hold the payload asked for plus the header. The bytes actually moved are
        // reported to _rx even when the read then counts as failed.
        int64 got = _device->bulk_read(received, static_cast<int64>(remaining + USBTMC_HEADER_SIZE), &moved);
        _rx.reached(static_cast<std::size_t>(moved));
        if (got < static_cast<int64>(USBTMC_HEADER_SIZE)) {
            _reply.clear();
            return _reply;
        }
        usbtmc_header_t header;
        // Only the payload length the header gives is appended, taken from just after the header.
        std::size_t payload = _device->parse_msg_in(received, static_cast<std::size_t>(got), &header);
        _reply.insert(_reply.end(), received + USBTMC_HEADER_SIZE, received + USBTMC_HEADER_SIZE + payload);
        // With earn_bytes at 65536, a reply reaching 70000 bytes sets earned to 65536 and restarts
        // the deadline. The next restart needs 131072 bytes.
        if (_reply.size() >= earned + earn_bytes) {
            earned = _reply.size() / earn_bytes * earn_bytes;
            deadline = std::chrono::steady_clock::now() + time_out;
        }
        eom = header.attributes & USBTMC_ATTR_EOM;
        // An empty transfer that does not end the reply is broken: asking again would
        // bring the same for ever.
        if (!eom && payload == 0) {
            _reply.clear();
            return _reply;
        }
        // The loop ends on EOM or once MAX_PAYLOAD bytes are held; a reply cut off at that size is
        // returned as it stands.
        remaining = usbtmc_rx_buffer_t::MAX_PAYLOAD - _reply.size();
    } while (!eom && remaining > 0);
    return _reply;
}

const std::vector<uint8> &usbtmc_t::query(const uint8 *command, std::size_t size)
{
    if (write(command, size) < 0) {
        _reply.clear();
        return _reply;
    }
    // read ignores its length, so -1 here only fills the parameter.
    return read(-1);
}

int32 usbtmc_t::get_usb488() const
{
    return _device->get_usb488();
}

bool usbtmc_t::is_talk_only() const
{
    return _device->get_capability_flags().talk_only;
}

bool usbtmc_t::is_listen_only() const
{
    return _device->get_capability_flags().listen_only;
}
