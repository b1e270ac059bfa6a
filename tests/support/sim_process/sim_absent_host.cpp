/*
 * Holds a port that accepts nothing more: the listening socket is bound but never accepted from,
 * and two non-blocking filler connections occupy its queue, so later connection attempts to it
 * hang until they time out. The destructor closes the fillers first, then the listener.
 */
#include "sim_absent_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

sim_absent_host_t::sim_absent_host_t(const std::string &address, int port)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    socklen_t len = sizeof addr;
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 0) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return;
    for (int &fd : m_fillers) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    }
    // The queue is taken once the kernel has finished the fillers' handshakes.
    ::usleep(100000);
    // Read back from getsockname, so a requested port 0 becomes the one the system picked; it is
    // set only once bind, listen and getsockname all succeeded, so any failure there leaves port()
    // at 0.
    m_port = ntohs(addr.sin_port);
}

sim_absent_host_t::~sim_absent_host_t()
{
    for (int fd : m_fillers)
        if (fd >= 0)
            ::close(fd);
    if (m_listen >= 0)
        ::close(m_listen);
}
