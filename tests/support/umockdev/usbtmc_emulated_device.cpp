/*
 * Emulates the USB-TMC side of an instrument on top of usb_emulated_device_t. device_config lays
 * out the descriptors, on_control answers GET_CAPABILITIES and the abort and clear requests, and
 * on_bulk_out gathers DEV_DEP_MSG_OUT payloads into whole messages for handle_message. A reply
 * from handle_message is kept in _reply and handed out by answer_request, one bulk IN transfer per
 * REQUEST_DEV_DEP_MSG_IN, with _reply_sent marking how far it got. The set_ methods and the record
 * getters take _lock, while the handlers read and write the same fields directly, which relies on
 * their being called with that lock held. Aborts and clears reset _partial and _reply_waiting so
 * the next message starts fresh.
 */
#include "usbtmc_emulated_device.h"

#include <thread>

#include <algorithm>

namespace {

// These are the USB bmRequestType values for class requests answered device-to-host: 0xA1 is
// addressed to an interface and 0xA2 to an endpoint. abort_or_clear uses them to tell which
// USB-TMC requests are aimed where.
constexpr std::uint8_t USB_REQUEST_TYPE_CLASS_INTERFACE_IN = 0xA1;
constexpr std::uint8_t USB_REQUEST_TYPE_CLASS_ENDPOINT_IN = 0xA2;

// USB-TMC control requests and status values.
constexpr std::uint8_t TMC_INITIATE_ABORT_BULK_OUT = 1;
constexpr std::uint8_t TMC_CHECK_ABORT_BULK_OUT_STATUS = 2;
constexpr std::uint8_t TMC_INITIATE_ABORT_BULK_IN = 3;
constexpr std::uint8_t TMC_CHECK_ABORT_BULK_IN_STATUS = 4;
constexpr std::uint8_t TMC_INITIATE_CLEAR = 5;
constexpr std::uint8_t TMC_CHECK_CLEAR_STATUS = 6;
// Only the first byte of each abort, clear or check reply is a status. PENDING is given only while
// the set_status_pending count lasts.
constexpr std::uint8_t TMC_STATUS_SUCCESS = 0x01;
constexpr std::uint8_t TMC_STATUS_PENDING = 0x02;

} // namespace

usb_device_config_t usbtmc_emulated_device_t::device_config(const usbtmc_emulated_config_t &config)
{
    usb_device_config_t device;
    device.vendor_id = config.vendor_id;
    device.product_id = config.product_id;
    device.serial = config.serial;
    device.bus = config.bus;
    device.address = config.address;
    // number carries on after the loop, so the USB-TMC interface takes the next number. With
    // interfaces_before = 2, interfaces 0 and 1 are vendor-specific (class 0xFF) with bulk
    // endpoints 0x84 and 0x85, and the USB-TMC interface is number 2, the value the constructor
    // stores in _tmc_interface.
    std::uint8_t number = 0;
    for (; number < config.interfaces_before; ++number) {
        usb_interface_config_t other;
        other.number = number;
        other.interface_class = 0xFF;
        // Each endpoint is {address, transfer type, max packet size}. In USB descriptors, type 2
        // is bulk and type 3 is interrupt.
        other.endpoints = {{static_cast<std::uint8_t>(0x84 + number), 2, 512}};
        device.interfaces.push_back(other);
    }
    usb_interface_config_t tmc;
    tmc.number = number;
    tmc.interface_class = USBTMC_INTERFACE_CLASS;
    tmc.interface_subclass = USBTMC_INTERFACE_SUBCLASS;
    tmc.interface_protocol = config.protocol;
    tmc.endpoints = {{config.bulk_out_endpoint, 2, 512}, {config.bulk_in_endpoint, 2, 512}};
    // A zero interrupt_endpoint leaves the interface with only its two bulk endpoints.
    if (config.interrupt_endpoint)
        tmc.endpoints.push_back({config.interrupt_endpoint, 3, 8});
    device.interfaces.push_back(tmc);
    return device;
}

usbtmc_emulated_device_t::usbtmc_emulated_device_t(usb_testbed_t &testbed, const usbtmc_emulated_config_t &config)
    : usb_emulated_device_t(testbed, device_config(config)),
      _tmc_interface(static_cast<std::uint8_t>(config.interfaces_before)), _bulk_in_endpoint(config.bulk_in_endpoint)
{
    // The block is always USBTMC_CAPABILITIES_SIZE bytes. By default only the status byte and
    // bytes 14 and 15 are set.
    _capabilities.assign(USBTMC_CAPABILITIES_SIZE, 0);
    _capabilities[0] = 1;  // STATUS_SUCCESS
    _capabilities[14] = 0x07;
    _capabilities[15] = 0x0F;
}

void usbtmc_emulated_device_t::set_capabilities(const std::vector<std::uint8_t> &block)
{
    std::lock_guard<std::mutex> guard(_lock);
    _capabilities = block;
    // Shorter blocks are zero-padded and longer ones truncated, so GET_CAPABILITIES always answers
    // the full size.
    _capabilities.resize(USBTMC_CAPABILITIES_SIZE, 0);
}

void usbtmc_emulated_device_t::set_capabilities_fail(bool on)
{
    locked_set(_capabilities_fail, on);
}

void usbtmc_emulated_device_t::set_reply_chunk(std::size_t bytes)
{
    locked_set(_reply_chunk, bytes);
}

void usbtmc_emulated_device_t::set_never_eom(bool on)
{
    locked_set(_never_eom, on);
}

void usbtmc_emulated_device_t::set_reply_pause(std::chrono::milliseconds pause)
{
    locked_set(_reply_pause, pause);
}

void usbtmc_emulated_device_t::set_reply_transfers_left(int count)
{
    locked_set(_reply_transfers_left, count);
}

void usbtmc_emulated_device_t::set_reply_edit_once(std::function<void(std::vector<std::uint8_t> &)> edit)
{
    locked_set(_reply_edit, std::move(edit));
}

void usbtmc_emulated_device_t::set_status_pending(int count)
{
    locked_set(_status_pending, count);
}

std::vector<usbtmc_emulated_header_t> usbtmc_emulated_device_t::headers() const
{
    return locked_get(_headers);
}

std::vector<std::vector<std::uint8_t>> usbtmc_emulated_device_t::messages() const
{
    return locked_get(_messages);
}

void usbtmc_emulated_device_t::clear_records()
{
    usb_emulated_device_t::clear_records();
    std::lock_guard<std::mutex> guard(_lock);
    _headers.clear();
    _messages.clear();
}

bool usbtmc_emulated_device_t::on_control(const usb_setup_t &setup, const std::vector<std::uint8_t> &,
                                          std::vector<std::uint8_t> *in)
{
    // Every other request goes to abort_or_clear. GET_CAPABILITIES is answered only when it is
    // aimed at the USB-TMC interface and set_capabilities_fail is off; otherwise it is refused
    // with false.
    if (setup.request != USBTMC_REQ_GET_CAPABILITIES)
        return abort_or_clear(setup, in);
    if (setup.request_type != USB_REQUEST_TYPE_CLASS_INTERFACE_IN || setup.index != _tmc_interface ||
        _capabilities_fail)
        return false;
    *in = _capabilities;
    return true;
}

std::uint8_t usbtmc_emulated_device_t::check_status()
{
    // This counts down the set_status_pending budget. After set_status_pending(2), two
    // CHECK_..._STATUS requests answer PENDING and the third answers SUCCESS.
    if (_status_pending == 0)
        return TMC_STATUS_SUCCESS;
    --_status_pending;
    return TMC_STATUS_PENDING;
}

bool usbtmc_emulated_device_t::abort_or_clear(const usb_setup_t &setup, std::vector<std::uint8_t> *in)
{
    const bool to_endpoint = setup.request_type == USB_REQUEST_TYPE_CLASS_ENDPOINT_IN;
    const bool to_interface = setup.request_type == USB_REQUEST_TYPE_CLASS_INTERFACE_IN && setup.index == _tmc_interface;
    // The tag being aborted travels in the low byte of wValue and is echoed in the initiate
    // replies.
    const std::uint8_t tag = static_cast<std::uint8_t>(setup.value);
    switch (setup.request) {
    case TMC_INITIATE_ABORT_BULK_OUT:
        if (!to_endpoint)
            return false;
        // Aborting the OUT direction only throws away the half-received message; a reply already
        // waiting stays.
        _partial.clear();
        *in = {TMC_STATUS_SUCCESS, tag};
        return true;
    case TMC_INITIATE_ABORT_BULK_IN:
        if (!to_endpoint)
            return false;
        // Aborting IN forgets the reply and drops transfers already queued on the bulk IN
        // endpoint, so the host reads nothing left over from it.
        _reply_waiting = false;
        drop_bulk_in(_bulk_in_endpoint);
        *in = {TMC_STATUS_SUCCESS, tag};
        return true;
    case TMC_CHECK_ABORT_BULK_OUT_STATUS:
    case TMC_CHECK_ABORT_BULK_IN_STATUS:
        // Both check requests share one countdown. The reply is 8 bytes: the status first, then
        // zeros.
        if (!to_endpoint)
            return false;
        *in = {check_status(), 0, 0, 0, 0, 0, 0, 0};
        return true;
    case TMC_INITIATE_CLEAR:
        if (!to_interface)
            return false;
        // A clear does both aborts at once: the partial message, the waiting reply and the queued
        // IN transfers all go.
        _partial.clear();
        _reply_waiting = false;
        drop_bulk_in(_bulk_in_endpoint);
        *in = {TMC_STATUS_SUCCESS};
        return true;
    case TMC_CHECK_CLEAR_STATUS:
        if (!to_interface)
            return false;
        *in = {check_status(), 0};
        return true;
    default:
        return false;
    }
}

void usbtmc_emulated_device_t::on_bulk_out(std::uint8_t, const std::vector<std::uint8_t> &data)
{
    usbtmc_emulated_header_t record;
    // A transfer whose header does not parse is ignored and leaves no record.
    if (!usbtmc_frame_parse_header(data.data(), data.size(), &record.header))
        return;
    const usbtmc_header_t &header = record.header;
    if (header.msg_id == USBTMC_DEV_DEP_MSG_OUT) {
        // Only transfer_size bytes after the header are payload; the rest is alignment padding. A
        // transfer of a header plus 8 bytes announcing 5 keeps 5, and one cut short keeps only
        // what arrived.
        std::size_t available = data.size() - USBTMC_HEADER_SIZE;
        std::size_t size = std::min<std::size_t>(header.transfer_size, available);
        record.payload.assign(data.begin() + USBTMC_HEADER_SIZE, data.begin() + USBTMC_HEADER_SIZE + size);
        _partial.insert(_partial.end(), record.payload.begin(), record.payload.end());
        _headers.push_back(record);
        // Without EOM the payload waits in _partial for later transfers, but each transfer is
        // still recorded in _headers.
        if (!(header.attributes & USBTMC_ATTR_EOM))
            return;
        std::vector<std::uint8_t> message;
        // The swap hands over the whole message and leaves _partial empty for the next one.
        message.swap(_partial);
        _messages.push_back(message);
        std::vector<std::uint8_t> reply;
        // A new reply replaces any waiting one and starts from its first byte. When handle_message
        // returns false, an earlier reply still waiting is left as it was.
        if (handle_message(message, &reply)) {
            _reply = std::move(reply);
            _reply_waiting = true;
            _reply_sent = 0;
        }
    } else if (header.msg_id == USBTMC_REQUEST_DEV_DEP_MSG_IN) {
        _headers.push_back(record);
        // The request is recorded before it is answered, so headers() shows it even when no reply
        // goes out.
        answer_request(header);
    }
}

void usbtmc_emulated_device_t::answer_request(const usbtmc_header_t &request)
{
    // No transfer is pushed when nothing waits or the budget is spent, so the host's read times
    // out. A negative budget, such as the default -1, never runs out because it is only
    // decremented while above zero.
    if (!_reply_waiting || _reply_transfers_left == 0)
        return;
    if (_reply_transfers_left > 0)
        --_reply_transfers_left;
    // The pause runs on the calling thread while the device's lock is held.
    if (_reply_pause.count() > 0)
        std::this_thread::sleep_for(_reply_pause);
    std::size_t left = _reply.size() - _reply_sent;
    // The payload is bounded by what is left, the host's transfer_size and any chunk limit. A
    // 10-byte reply with chunk 4 and large requests goes out as 4, 4 and 2 bytes, with EOM only on
    // the last.
    std::size_t count = std::min<std::size_t>(left, request.transfer_size);
    if (_reply_chunk)
        count = std::min(count, _reply_chunk);
    bool last = _reply_sent + count == _reply.size();
    std::vector<std::uint8_t> transfer(USBTMC_HEADER_SIZE);
    // The header is written from the true count before any edit, so an edit can make the header
    // disagree with the payload.
    usbtmc_frame_write_header(transfer.data(), USBTMC_DEV_DEP_MSG_IN, request.tag, static_cast<std::uint32_t>(count),
                              last && !_never_eom ? USBTMC_ATTR_EOM : 0, 0);
    transfer.insert(transfer.end(), _reply.begin() + static_cast<std::ptrdiff_t>(_reply_sent),
                    _reply.begin() + static_cast<std::ptrdiff_t>(_reply_sent + count));
    transfer.insert(transfer.end(), usbtmc_frame_padding(count), 0);
    // _reply_sent advances before the edit, so an edit alters only what goes on the wire, not what
    // is sent next.
    _reply_sent += count;
    if (_reply_edit) {
        _reply_edit(transfer);
        _reply_edit = nullptr;
    }
    // Only a transfer carrying EOM finishes the reply; until then _reply_waiting stays set for the
    // next request.
    if (last && !_never_eom)
        _reply_waiting = false;
    else if (last)
        _reply_sent = 0; // a device that never ends its message keeps sending it
    push_bulk_in(_bulk_in_endpoint, std::move(transfer));
}
