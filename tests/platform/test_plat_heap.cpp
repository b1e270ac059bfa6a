#include "plat_heap.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TEST_HEAP_SANITIZED 1
#endif

namespace {

#if defined(TEST_HEAP_SANITIZED)
constexpr bool k_sanitized = true;
#else
constexpr bool k_sanitized = false;
#endif

// The share of the pages of [p, p + bytes) that are in memory: pages the process has used
// already, not fresh ones that fault in at their first touch.
double resident_share(const void *p, std::size_t bytes)
{
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    std::string in((end - first) / page, '\0');
    if (::mincore(reinterpret_cast<void *>(first), end - first, reinterpret_cast<unsigned char *>(&in[0])) != 0)
        return -1.0;
    std::size_t resident = 0;
    for (char c : in)
        resident += (c & 1) != 0;
    return double(resident) / double(in.size());
}

// Sets a variable of the environment (or takes it out, for a null value) while it lives,
// then puts back what it was.
class env_scope_t
{
public:
    env_scope_t(const char *name, const char *value) : m_name(name)
    {
        const char *was = std::getenv(name);
        m_had = was != nullptr;
        if (was)
            m_was = was;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~env_scope_t()
    {
        if (m_had)
            ::setenv(m_name, m_was.c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    env_scope_t(const env_scope_t &) = delete;
    env_scope_t &operator=(const env_scope_t &) = delete;

private:
    const char *m_name;
    bool m_had = false;
    std::string m_was;
};

} // namespace

// A block freed and asked for again comes back on the pages it had: 24 MiB (above the
// size glibc maps on its own from the start, below its ceiling) freed, then the same
// again, is in memory before it is touched. Without the setting the first block is mapped
// and unmapped, and the second comes as fresh pages.
TEST(PlatHeap, AFreedBlockComesBackOnPagesInMemory)
{
    if (k_sanitized) {
        EXPECT_FALSE(plat_keep_freed_heap()) << "the address sanitizer's allocator is left as it is";
        GTEST_SKIP() << "the address sanitizer's allocator keeps its own heap";
    }
    const env_scope_t no_mmap("MALLOC_MMAP_THRESHOLD_", nullptr), no_trim("MALLOC_TRIM_THRESHOLD_", nullptr),
        no_tunables("GLIBC_TUNABLES", nullptr);
    ASSERT_TRUE(plat_keep_freed_heap());
    constexpr std::size_t bytes = 24u << 20;
    char *first = static_cast<char *>(std::malloc(bytes));
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, bytes);
    // The block is used, as far as the compiler knows: the allocation stays.
    asm volatile("" : : "r"(first) : "memory");
    std::free(first);
    char *again = static_cast<char *>(std::malloc(bytes));
    ASSERT_NE(again, nullptr);
    EXPECT_GT(resident_share(again, bytes), 0.9);
    std::free(again);
}

// Thresholds the environment sets are the user's: the setting leaves them. Tunables of the
// heap that are not thresholds do not stand in its way.
TEST(PlatHeap, LeavesThresholdsTheEnvironmentSets)
{
    struct row_t
    {
        const char *name, *value;
        bool sets;
    };
    const row_t rows[] = {
        {"MALLOC_MMAP_THRESHOLD_", "1048576", false},
        {"MALLOC_TRIM_THRESHOLD_", "1048576", false},
        {"GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=1048576", false},
        {"GLIBC_TUNABLES", "glibc.malloc.hugetlb=1:glibc.malloc.trim_threshold=1048576", false},
        {"GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", true},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(std::string(r.name) + "=" + r.value);
        env_scope_t env(r.name, r.value);
        EXPECT_EQ(plat_keep_freed_heap(), r.sets && !k_sanitized);
    }
}
