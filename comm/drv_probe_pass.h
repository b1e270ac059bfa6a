#pragma once
#include "plat_visa.h"

#include <set>
#include <string>

// What one identification pass (a refresh of the instrument list: start-up, Refresh, a
// resource added or deleted) has learnt of its resources. A resource that could not be
// opened, or did not answer the first query it was sent, is dead for the rest of the
// pass: the later probes leave it alone, so it costs one time-out and not one per
// query, and it stays unidentified as it would have anyway. A resource that answered
// once is probed as ever.
class drv_probe_pass_t
{
public:
    // Marks a pass for as long as it lives; passes inside another join it.
    class scope_t
    {
    public:
        explicit scope_t(drv_probe_pass_t &pass) : m_pass(pass) { m_pass.begin(); }
        ~scope_t() { m_pass.end(); }
        scope_t(const scope_t &) = delete;
        scope_t &operator=(const scope_t &) = delete;

    private:
        drv_probe_pass_t &m_pass;
    };

    // Outside a pass nothing is learnt and nothing is dead.
    bool is_dead(const std::string &resource) const { return m_dead.count(resource) != 0; }
    void open_failed(const std::string &resource)
    {
        if (m_depth > 0)
            m_dead.insert(resource);
    }
    // The status of a write or read of a query: true when the resource has answered
    // nothing yet in this pass and this went unanswered too (time-out, connection lost),
    // so that it is dead now; any other outcome of a read is an answer.
    bool went_unanswered(const std::string &resource, ViStatus status);
    void answered(const std::string &resource)
    {
        if (m_depth > 0)
            m_answered.insert(resource);
    }

private:
    void begin() { ++m_depth; }
    void end();

    int m_depth = 0;
    std::set<std::string> m_dead;
    std::set<std::string> m_answered;
};
