#pragma once
#include <cstddef>

// Memory for a file's text, values and samples while it is read or written: from a huge
// page up, a mapping of its own, aligned to huge pages and advised to use them, so the
// few megabytes a read needs cost a handful of page faults (a virtual machine pays
// microseconds for each 4 KiB one). Pages are only paid for as they are touched; the
// mapping goes back to the system with the object, so no large memory stays with the
// process between files. Less comes from the heap, which reuses it: a mapping of a few
// pages costs more to make and unmake than a small file takes to read.
class cfg_big_buffer_t
{
public:
    cfg_big_buffer_t() = default;
    // Small pages only, for memory touched here and there (values written at the start of
    // each of many regions): a huge page would be cleared whole for each.
    explicit cfg_big_buffer_t(bool scattered) : m_scattered(scattered) {}
    ~cfg_big_buffer_t();
    cfg_big_buffer_t(const cfg_big_buffer_t &) = delete;
    cfg_big_buffer_t &operator=(const cfg_big_buffer_t &) = delete;

    // Room for at least `bytes`, the first `keep` bytes kept; false (the buffer as it was)
    // when memory runs out.
    bool reserve(std::size_t bytes, std::size_t keep = 0);
    char *data() const { return m_data; }
    std::size_t capacity() const { return m_cap; }
    template <typename T>
    T *as() const
    {
        return reinterpret_cast<T *>(m_data);
    }
    void release();

private:
    void *m_map = nullptr; // nullptr for memory from the heap
    std::size_t m_map_len = 0;
    char *m_data = nullptr;
    std::size_t m_cap = 0;
    bool m_scattered = false;
};
