/*
 * Replaces every global operator new and delete so that, while a test_alloc_count_t lives, the
 * bytes asked of operator new on any thread are added to one shared atomic total. Memory comes
 * from malloc, or from posix_memalign for alignment above max_align_t, and is always released with
 * free.
 */
#include "test_alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Shared by the whole process, so two counters alive at once would reset and switch off each
// other's count.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_bytes{0};

// Null when the memory cannot be had and no new-handler makes room.
void *allocate(std::size_t bytes, std::size_t align)
{
    // The requested size is counted before zero is raised to one, so new of 0 bytes adds nothing.
    if (g_counting.load(std::memory_order_relaxed))
        g_bytes.fetch_add(bytes, std::memory_order_relaxed);
    if (bytes == 0)
        bytes = 1;
    // Retries after each new-handler call until memory comes or no handler is set, as the standard
    // operator new does.
    for (;;) {
        void *p = nullptr;
        if (align <= alignof(std::max_align_t))
            p = std::malloc(bytes);
        else if (::posix_memalign(&p, align, bytes) != 0)
            p = nullptr;
        if (p)
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            return nullptr;
        handler();
    }
}

void *allocate_or_throw(std::size_t bytes, std::size_t align)
{
    if (void *p = allocate(bytes, align))
        return p;
    throw std::bad_alloc();
}

// A new-handler may throw, so nothrow forms catch it and return null.
void *allocate_or_null(std::size_t bytes, std::size_t align) noexcept
{
    try {
        return allocate(bytes, align);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

test_alloc_count_t::test_alloc_count_t()
{
    // The total is reset before counting is switched on, so bytes() covers only this counter's
    // lifetime.
    g_bytes.store(0);
    g_counting.store(true);
}

test_alloc_count_t::~test_alloc_count_t()
{
    g_counting.store(false);
}

std::size_t test_alloc_count_t::bytes() const
{
    return g_bytes.load();
}

// Every form of the global operator new and delete, so that none is left to the runtime's
// (or the sanitizer's) own, which would free what these allocate.
void *operator new(std::size_t n) { return allocate_or_throw(n, 0); }
void *operator new[](std::size_t n) { return allocate_or_throw(n, 0); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return allocate_or_null(n, 0); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return allocate_or_null(n, 0); }
void *operator new(std::size_t n, std::align_val_t a) { return allocate_or_throw(n, std::size_t(a)); }
void *operator new[](std::size_t n, std::align_val_t a) { return allocate_or_throw(n, std::size_t(a)); }
void *operator new(std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept
{
    return allocate_or_null(n, std::size_t(a));
}
void *operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept
{
    return allocate_or_null(n, std::size_t(a));
}
// Plain free serves every form, since each allocation above came from malloc or posix_memalign.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
