#include "plat_heap.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__) && !defined(PLAT_HEAP_SANITIZED)
#include <malloc.h>
#define PLAT_HEAP_GLIBC 1
#endif

#if defined(PLAT_HEAP_GLIBC)
namespace {

bool environment_sets_thresholds()
{
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") || std::getenv("MALLOC_TRIM_THRESHOLD_"))
        return true;
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && (std::strstr(tunables, "glibc.malloc.mmap_threshold") ||
                        std::strstr(tunables, "glibc.malloc.trim_threshold"));
}

} // namespace
#endif

bool plat_keep_freed_heap()
{
#if defined(PLAT_HEAP_GLIBC)
    if (environment_sets_thresholds())
        return false;
    // glibc's own ceiling for a block served from the heap (HEAP_MAX_SIZE / 2 on 64 bits),
    // and twice it kept at the top, as its adaptation would set them.
    constexpr int k_heap_blocks_below = 32 << 20;
    return mallopt(M_MMAP_THRESHOLD, k_heap_blocks_below) == 1 &&
           mallopt(M_TRIM_THRESHOLD, 2 * k_heap_blocks_below) == 1;
#else
    return false;
#endif
}
