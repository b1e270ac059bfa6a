#pragma once
#include <cstddef>

// Counts what the process asks of operator new, in bytes, on every thread, while it lives:
// what a piece of work allocates for itself, which neither the rest of the process, the
// sanitizers' own memory nor the machine's load moves. One at a time. An executable that
// uses it compiles test_alloc_count.cpp in, which replaces the global operator new and
// delete.
class test_alloc_count_t
{
public:
    test_alloc_count_t();
    ~test_alloc_count_t();
    test_alloc_count_t(const test_alloc_count_t &) = delete;
    test_alloc_count_t &operator=(const test_alloc_count_t &) = delete;

    std::size_t bytes() const;
};
