/*
 * Wraps the VISA calls for USB instruments in one object that holds the default resource manager
 * session, the open search list of USB instruments and a map from each session opened through it
 * to its resource string. Every read and write first passes the session's resource to an optional
 * wait hook, then marks a lost connection against both the session and its resource. A successful
 * open clears those marks. reopen_rm and close_all drop the session bookkeeping along with the
 * manager.
 */
#include "usb_tmc.h"

#include "plat_sleep.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {
// Slept after every write, whether or not the write succeeded.
constexpr uint32 k_write_pause_ms = 100;
} // namespace

UsbTmc::UsbTmc() : rm_session(0), last_status(0), find_count(0), find_list(0)
{
    std::memset(rsrc_desc, 0, sizeof rsrc_desc);
}

UsbTmc::~UsbTmc() = default;

int32 UsbTmc::open_default_rm()
{
    last_status = 0;
    last_status = viOpenDefaultRM(&rm_session);
    // 1 for any non-negative status, warnings included, else 100; the status itself stays in
    // last_status, where reopen_rm checks it.
    return last_status >= 0 ? 1 : 100;
}

ViStatus UsbTmc::open_rm() { return viOpenDefaultRM(&rm_session); }

ViStatus UsbTmc::find_first_usb()
{
    // The previous search's list is done with; left open it would live as long as the
    // resource manager.
    if (find_list != 0) {
        viClose(find_list);
        find_list = 0;
    }
    return viFindRsrc(rm_session, "USB?*INSTR", &find_list, &find_count, rsrc_desc);
}

ViStatus UsbTmc::find_next() { return viFindNext(find_list, rsrc_desc); }

ViStatus UsbTmc::open(const std::string &resource, ViSession &session)
{
    // The hook is told the resource before the open call waits on it.
    if (wait_hook)
        wait_hook(resource);
    const ViStatus status = viOpen(rm_session, resource.c_str(), 0, 0, &session);
    if (status >= VI_SUCCESS) {
        // A reused session number takes the new resource, and a reopened resource is no longer
        // counted as lost.
        session_resources[session] = resource;
        lost_sessions.erase(session);
        lost_resources.erase(resource);
    }
    return status;
}

ViStatus UsbTmc::close(ViSession session)
{
    session_resources.erase(session);
    lost_sessions.erase(session);
    return viClose(session);
}

UsbTmc::wait_hook_t UsbTmc::swap_wait_hook(wait_hook_t hook)
{
    std::swap(hook, wait_hook);
    return hook;
}

void UsbTmc::waiting_on(ViSession session)
{
    if (!wait_hook)
        return;
    auto it = session_resources.find(session);
    // A session not opened through open reports an empty resource.
    wait_hook(it == session_resources.end() ? std::string() : it->second);
}

void UsbTmc::note_status(ViSession session, ViStatus status)
{
    // Only a lost connection is recorded; a time-out or any other error leaves the marks as they
    // are.
    if (status != VI_ERROR_CONN_LOST)
        return;
    lost_sessions.insert(session);
    auto it = session_resources.find(session);
    if (it != session_resources.end())
        lost_resources.insert(it->second);
}

int32 UsbTmc::write(ViSession session, const char *data, uint32 length)
{
    return write_status(session, data, length) == VI_SUCCESS ? 1 : 0;
}

ViStatus UsbTmc::write_status(ViSession session, const char *data, uint32 length)
{
    ViUInt32 written = 0;
    waiting_on(session);
    ViStatus status = viWrite(session, reinterpret_cast<ViConstBuf>(data), length, &written);
    note_status(session, status);
    plat_sleep_ms(k_write_pause_ms);
    return status;
}

int32 UsbTmc::read(ViSession session, char *buffer, uint32 capacity, uint32 &count)
{
    // Only VI_SUCCESS yields 1: a read that filled the buffer returns another success code and
    // yields 0, with count still set.
    return read_status(session, buffer, capacity, count) == VI_SUCCESS ? 1 : 0;
}

ViStatus UsbTmc::read_status(ViSession session, char *buffer, uint32 capacity, uint32 &count)
{
    ViUInt32 got = 0;
    waiting_on(session);
    ViStatus status = viRead(session, reinterpret_cast<ViPBuf>(buffer), capacity, &got);
    note_status(session, status);
    count = got;
    return status;
}

ViStatus UsbTmc::set_timeout(ViSession session, uint32 ms)
{
    return viSetAttribute(session, VI_ATTR_TMO_VALUE, ms);
}

uint32 UsbTmc::get_timeout(ViSession session)
{
    ViUInt32 value = 0;
    // A failed query leaves 0.
    viGetAttribute(session, VI_ATTR_TMO_VALUE, &value);
    return value;
}

ViStatus UsbTmc::clear(ViSession session) { return viClear(session); }

int32 UsbTmc::reopen_rm()
{
    // While the last open failed, its status is returned and nothing is closed or reopened.
    if (last_status != 0)
        return last_status;
    viClose(rm_session);
    // The search list went with the manager; zeroing it keeps find_first_usb from closing it
    // again.
    find_list = 0;
    // Closing the resource manager closed every session opened through it.
    session_resources.clear();
    lost_sessions.clear();
    return open_default_rm();
}

int32 UsbTmc::close_all(ViSession session)
{
    // The sum of two error codes leaves the 32-bit range; it saturates instead.
    int64 sum = int64(viClose(session)) + int64(viClose(rm_session));
    session_resources.clear();
    lost_sessions.clear();
    last_status = static_cast<ViStatus>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
    return sum == 0 ? 1 : 0;
}
