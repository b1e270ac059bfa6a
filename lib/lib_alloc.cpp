/*
 * Keeps one process-wide allocation gate behind a mutex and asks it before allocations. Also maps
 * anonymous memory of its own and advises huge pages for large buffers. lib_alloc_fail_scope_t
 * installs a counting gate for tests and clears it when destroyed.
 */
#include "lib_alloc.h"

#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <utility>

namespace
{
std::mutex g_gate_mutex;
// Empty until set; while empty, lib_alloc_allowed lets every request through.
lib_alloc_gate_t g_gate;
} // namespace

void lib_alloc_set_gate(lib_alloc_gate_t gate)
{
    std::lock_guard<std::mutex> lock(g_gate_mutex);
    g_gate = std::move(gate);
}

bool lib_alloc_allowed(std::size_t bytes)
{
    lib_alloc_gate_t gate;
    {
        std::lock_guard<std::mutex> lock(g_gate_mutex);
        // The gate is copied under the lock and called outside it. A gate may therefore run long
        // or call lib_alloc_set_gate itself, and a concurrent replacement cannot destroy the
        // function while it runs.
        gate = g_gate;
    }
    return !gate || gate(bytes);
}

void lib_alloc_advise(void *p, std::size_t bytes)
{
    constexpr std::uintptr_t k_page = 4096;
    constexpr std::size_t k_big = 8u << 20;
    if (bytes < k_big)
        return;
    // Only whole pages inside the buffer are advised. For example, p = 0x1000010 with 8 MiB gives
    // first 0x1001000 and end 0x1800000, a range of 0x7FF000 bytes.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + k_page - 1) & ~(k_page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(k_page - 1);
    // Only advice: where huge pages are off the buffer simply keeps small ones.
    ::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

void lib_unmap_t::operator()(char *p) const
{
    if (p)
        ::munmap(p, bytes);
}

lib_mapped_bytes_t lib_alloc_mapped(std::size_t bytes)
{
    if (bytes == 0 || !lib_alloc_allowed(bytes))
        return lib_mapped_bytes_t(nullptr, lib_unmap_t{});
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return lib_mapped_bytes_t(nullptr, lib_unmap_t{});
    lib_alloc_advise(p, bytes);
    // The deleter carries the length because munmap needs it. Null results carry 0, and unique_ptr
    // never passes null to its deleter.
    return lib_mapped_bytes_t(static_cast<char *>(p), lib_unmap_t{bytes});
}

lib_alloc_fail_scope_t::lib_alloc_fail_scope_t(std::size_t nth, std::size_t min_bytes)
    : m_seen(std::make_shared<std::size_t>(0))
{
    auto seen = m_seen;
    // The counter is shared with the lambda, and every gate call raises it, allowed or refused. So
    // nth 3 refuses only the third allocation asked for, counted from this scope's start.
    lib_alloc_set_gate([seen, nth, min_bytes](std::size_t bytes) {
        ++*seen;
        if (nth != 0 && *seen == nth)
            return false;
        if (min_bytes != 0 && bytes >= min_bytes)
            return false;
        return true;
    });
}

// Clears the gate rather than restoring any gate set before the scope.
lib_alloc_fail_scope_t::~lib_alloc_fail_scope_t() { lib_alloc_set_gate(nullptr); }
