#include "lib_wv_aside.h"

#include "lib_file_io.h"
#include "lib_wv_file_buffer.h"

#include <unistd.h>

lib_wv_aside_t::lib_wv_aside_t(const std::string &store_path)
    : m_store(store_path), m_path(lib_wv_aside_path(store_path))
{
}

lib_wv_aside_t::~lib_wv_aside_t()
{
    if (m_held)
        put_back();
}

bool lib_wv_aside_t::take(const std::string &scratch)
{
    if (m_held)
        return false;
    if (!lib_swap_in_own_file(scratch, m_store, m_path, m_had)) {
        // The old file stranded aside (its rename back failed too): held, so that it is
        // put back, never dropped, however this ends.
        m_held = m_had;
        return false;
    }
    m_held = true;
    return true;
}

void lib_wv_aside_t::drop()
{
    if (!m_held)
        return;
    if (m_had)
        ::unlink(m_path.c_str());
    m_held = false;
}

bool lib_wv_aside_t::put_back()
{
    if (!m_held)
        return true;
    // A store that had no file has none again.
    if (m_had ? ::rename(m_path.c_str(), m_store.c_str()) != 0 : ::unlink(m_store.c_str()) != 0)
        return false;
    m_held = false;
    return true;
}
