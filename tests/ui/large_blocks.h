#pragma once
// Counts the blocks of at least a given size the process allocates while a scope runs,
// through the address sanitizer's allocation hooks (the tests are built with it): a
// count that neither the machine's load nor what the rest of the process has touched
// can move.
#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, std::size_t),
                                                         void (*free_hook)(const volatile void *))
    __attribute__((weak));

class large_blocks_t
{
public:
    // Counts from here on the blocks of `least` bytes or more.
    explicit large_blocks_t(std::size_t least)
    {
        s_least.store(least);
        s_count.store(0);
        s_armed.store(true);
    }
    ~large_blocks_t() { s_armed.store(false); }
    large_blocks_t(const large_blocks_t &) = delete;
    large_blocks_t &operator=(const large_blocks_t &) = delete;

    int count() const { return s_count.load(); }

    // False where the hooks are missing: a build without the address sanitizer.
    static bool available()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                      __sanitizer_install_malloc_and_free_hooks(&on_malloc, &on_free) != 0;
        return installed;
    }

private:
    static void on_malloc(const volatile void *, std::size_t size)
    {
        if (s_armed.load(std::memory_order_relaxed) && size >= s_least.load(std::memory_order_relaxed))
            s_count.fetch_add(1);
    }
    static void on_free(const volatile void *) {}

    static inline std::atomic<bool> s_armed{false};
    static inline std::atomic<std::size_t> s_least{0};
    static inline std::atomic<int> s_count{0};
};
