#pragma once
// USB searches and opens go to the backend that was in force (the in-process instruments);
// TCP/IP opens reach the simulator program through the real VXI-11 transport.
#include "visa_registry.h"
#include "visa_vxi11_backend.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class tcp_backend_t : public visa_backend_t
{
public:
    explicit tcp_backend_t(std::shared_ptr<visa_backend_t> usb) : m_usb(std::move(usb)) {}
    void list_resources(std::vector<std::string> &out) override { m_usb->list_resources(out); }
    bool claims(const visa_rsrc_name_t &name) override
    {
        return name.kind == visa_rsrc_name_t::KIND_TCPIP ? m_tcp.claims(name) : m_usb->claims(name);
    }
    ViStatus open(const visa_rsrc_name_t &name, ViUInt32 ms, std::unique_ptr<visa_session_t> &session) override
    {
        return name.kind == visa_rsrc_name_t::KIND_TCPIP ? m_tcp.open(name, ms, session)
                                                         : m_usb->open(name, ms, session);
    }

private:
    std::shared_ptr<visa_backend_t> m_usb;
    visa_vxi11_backend_t m_tcp;
};

// Puts a tcp_backend_t over the backend in force for its lifetime.
class tcp_backend_scope_t
{
public:
    tcp_backend_scope_t()
    {
        visa_registry_t &r = visa_registry_t::instance();
        m_previous = r.set_override(nullptr);
        r.set_override(std::make_shared<tcp_backend_t>(m_previous));
    }
    ~tcp_backend_scope_t() { visa_registry_t::instance().set_override(m_previous); }
    tcp_backend_scope_t(const tcp_backend_scope_t &) = delete;
    tcp_backend_scope_t &operator=(const tcp_backend_scope_t &) = delete;

private:
    std::shared_ptr<visa_backend_t> m_previous;
};
