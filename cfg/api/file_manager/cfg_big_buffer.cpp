/*
 * Backs cfg_big_buffer_t: requests under 2 MiB come from malloc, larger ones from an anonymous
 * mapping rounded up to whole pages, and release frees whichever kind m_map says is held.
 */
#include "cfg_big_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

constexpr std::size_t k_huge_page = std::size_t(2) << 20;
constexpr std::size_t k_small_page = 4096;

} // namespace

cfg_big_buffer_t::~cfg_big_buffer_t() { release(); }

void cfg_big_buffer_t::release()
{
    if (m_map)
        ::munmap(m_map, m_map_len);
    else
        std::free(m_data);
    m_map = nullptr;
    m_map_len = 0;
    m_data = nullptr;
    m_cap = 0;
}

bool cfg_big_buffer_t::reserve(std::size_t bytes, std::size_t keep)
{
    // Never shrinks; a request that fits keeps the memory and its contents.
    if (bytes <= m_cap)
        return true;
    void *map = nullptr;
    std::size_t len = 0;
    char *data = nullptr;
    std::size_t cap = bytes;
    if (bytes < k_huge_page) {
        data = static_cast<char *>(std::malloc(cap));
        if (!data)
            return false;
    } else {
        const bool huge = !m_scattered;
        const std::size_t page = huge ? k_huge_page : k_small_page;
        cap = (bytes + page - 1) / page * page;
        // The extra huge page lets the start round up to a 2 MiB boundary with cap bytes still
        // inside: 3 MiB asked gives cap 4 MiB, len 6 MiB.
        len = huge ? cap + k_huge_page : cap; // room to align the start
        map = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            return false;
        // Rounds up to a page multiple by masking, which needs page to be a power of two.
        const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(map) + page - 1) & ~(page - 1);
        data = reinterpret_cast<char *>(at);
        if (huge)
            ::madvise(data, cap, MADV_HUGEPAGE);
    }
    // Copies before release frees the old memory, never more than the old capacity.
    if (keep > 0 && m_data)
        std::memcpy(data, m_data, keep < m_cap ? keep : m_cap);
    release();
    m_map = map;
    m_map_len = len;
    m_data = data;
    m_cap = cap;
    return true;
}
