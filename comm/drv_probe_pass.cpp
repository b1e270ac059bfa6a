#include "drv_probe_pass.h"

namespace {

// No answer at all, as opposed to an answer the probe cannot use.
bool unanswered(ViStatus status) { return status == VI_ERROR_TMO || status == VI_ERROR_CONN_LOST; }

} // namespace

bool drv_probe_pass_t::went_unanswered(const std::string &resource, ViStatus status)
{
    if (m_depth == 0 || !unanswered(status) || m_answered.count(resource))
        return false;
    m_dead.insert(resource);
    return true;
}

void drv_probe_pass_t::end()
{
    if (--m_depth > 0)
        return;
    m_depth = 0;
    m_dead.clear();
    m_answered.clear();
}
