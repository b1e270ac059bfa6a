#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, file modes hold for the calling thread as they do for a user: the
// capabilities that let root pass them by are taken out of the thread's effective set,
// and put back after. Root ignores file modes, so this is how a test run as root meets
// "permission denied" on a file of mode 000; for a user the mode alone does it.
class test_file_modes_hold_t
{
public:
    test_file_modes_hold_t()
    {
        m_ok = ::syscall(SYS_capget, &m_header, m_old) == 0;
        if (!m_ok)
            return;
        __user_cap_data_struct now[2] = {m_old[0], m_old[1]};
        now[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = ::syscall(SYS_capset, &m_header, now) == 0;
    }
    ~test_file_modes_hold_t()
    {
        if (m_ok)
            ::syscall(SYS_capset, &m_header, m_old);
    }
    test_file_modes_hold_t(const test_file_modes_hold_t &) = delete;
    test_file_modes_hold_t &operator=(const test_file_modes_hold_t &) = delete;

    bool ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_old[2]{};
    bool m_ok = false;
};
