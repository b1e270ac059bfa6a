/*
 * Stores and fetches doubles in the scratch file at byte offset index times sizeof(double), so
 * writers on any thread can each fill their own index range.
 */
#include "cfg_value_spill.h"

cfg_value_spill_t::cfg_value_spill_t() : m_fd(lib_open_rw(m_store.get_path())), m_ok(m_fd.ok()) {}

bool cfg_value_spill_t::write_at(uint64 first, const double *values, std::size_t n)
{
    const std::size_t bytes = n * sizeof(double);
    // A short or failed write clears m_ok for good: every later write skips the file and returns
    // false, and every read fails.
    if (m_ok && lib_pwrite_all(m_fd.get(), values, bytes, first * sizeof(double)) != bytes)
        m_ok = false;
    return m_ok;
}

bool cfg_value_spill_t::read(uint64 first, double *out, std::size_t n) const
{
    const std::size_t bytes = n * sizeof(double);
    return m_ok && lib_pread_all(m_fd.get(), out, bytes, first * sizeof(double)) == bytes;
}
