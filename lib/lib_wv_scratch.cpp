#include "lib_wv_scratch.h"

#include "lib_wv_aside.h"
#include "lib_wv_file_buffer.h"

#include <cstdio>

lib_wv_scratch_t::lib_wv_scratch_t(const std::string &store_path)
    : m_store(store_path), m_path(lib_wv_scratch_path(store_path)), m_fd(lib_create_fresh(m_path)),
      m_made(m_fd.ok())
{
}

lib_wv_scratch_t::~lib_wv_scratch_t()
{
    m_fd.reset();
    if (m_made && !m_done)
        std::remove(m_path.c_str());
}

bool lib_wv_scratch_t::commit(lib_wv_aside_t *aside)
{
    if (!m_fd.ok())
        return false;
    // Closed first: a content given up (a rename refused) then frees its room as soon as
    // its name goes, for the old content to come back in.
    m_fd.reset();
    if (aside ? aside->store() != m_store || !aside->take(m_path) : !lib_replace_own_file(m_path, m_store))
        return false;
    m_done = true;
    return true;
}
