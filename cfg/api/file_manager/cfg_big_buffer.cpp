#include "cfg_big_buffer.h"

#include <cstdint>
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
    m_map = nullptr;
    m_map_len = 0;
    m_data = nullptr;
    m_cap = 0;
}

bool cfg_big_buffer_t::reserve(std::size_t bytes, std::size_t keep)
{
    if (bytes <= m_cap)
        return true;
    // Below a huge page, small pages: a huge one would be cleared whole for a few bytes.
    const bool huge = bytes >= k_huge_page && !m_scattered;
    const std::size_t page = huge ? k_huge_page : k_small_page;
    const std::size_t cap = (bytes + page - 1) / page * page;
    const std::size_t len = huge ? cap + k_huge_page : cap; // room to align the start
    void *map = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return false;
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(map) + page - 1) & ~(page - 1);
    char *data = reinterpret_cast<char *>(at);
    if (huge)
        ::madvise(data, cap, MADV_HUGEPAGE);
    if (keep > 0 && m_data)
        std::memcpy(data, m_data, keep < m_cap ? keep : m_cap);
    release();
    m_map = map;
    m_map_len = len;
    m_data = data;
    m_cap = cap;
    return true;
}
