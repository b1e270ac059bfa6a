#pragma once
#include <string>

// An address where a host is switched off, for a test: a listening socket that never
// accepts, whose one-place queue is taken, so connection attempts to address:port get
// no answer at all and time out, as they do to a host that is not there. (A port where
// nothing listens is a refusal instead, which comes at once.)
class sim_absent_host_t
{
public:
    // port 0: one the system picks.
    explicit sim_absent_host_t(const std::string &address = "127.0.0.1", int port = 0);
    ~sim_absent_host_t();
    sim_absent_host_t(const sim_absent_host_t &) = delete;
    sim_absent_host_t &operator=(const sim_absent_host_t &) = delete;

    // 0 when the address and port could not be held.
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_fillers[2] = {-1, -1};
    int m_port = 0;
};
