#include "lib_wv_aside.h"

#include "lib_file_io.h"
#include "lib_wv_file_buffer.h"
#include "plat_fs.h"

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
        // The old file stranded aside (its rename back failed too), the store without a
        // file: its content comes back by copy now, before the caller tells anyone what
        // the store holds; the new content's room is given up for it first.
        if (m_had) {
            ::unlink(scratch.c_str());
            m_held = true;
            copy_back();
        }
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

bool lib_wv_aside_t::copy_back()
{
    if (!m_held || !m_had)
        return put_back();
    bool whole = false;
    {
        lib_fd_t in = lib_open_read(m_path);
        lib_fd_t out = lib_file_exists(m_store) ? lib_open_rw(m_store) : lib_create_new(m_store);
        const std::int64_t len = lib_file_length(m_path);
        // Written over the new content in place: where the old one is no longer, that
        // takes no room.
        whole = in.ok() && out.ok() && len >= 0 &&
                lib_copy_bytes(in.get(), 0, out.get(), 0, std::uint64_t(len)) == std::uint64_t(len) &&
                plat_chsize(out.get(), std::uint64_t(len)) == 0;
        if (!whole && out.ok())
            plat_chsize(out.get(), 0);
    }
    if (!whole)
        return false;
    ::unlink(m_path.c_str());
    m_held = false;
    return true;
}
