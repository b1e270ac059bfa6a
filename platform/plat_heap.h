#pragma once

// Whether this is a build under the address sanitizer (PLAT_HEAP_SANITIZED defined, and
// k_plat_heap_sanitized): its allocator is its own, and it guards heap blocks only, so
// code that would map memory of its own keeps its buffers on the heap there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAT_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PLAT_HEAP_SANITIZED)
#define PLAT_HEAP_SANITIZED 1
#endif
#if defined(PLAT_HEAP_SANITIZED)
constexpr bool k_plat_heap_sanitized = true;
#else
constexpr bool k_plat_heap_sanitized = false;
#endif

// The C library's heap as the program runs it: a freed block of up to 32 MiB stays with
// the process for the next block of its size, and up to 64 MiB freed at the top of a heap
// is kept, instead of going back to the system and coming again as fresh pages (a page
// fault each). glibc moves its thresholds to at most these values by itself, but only once
// the program frees a block that was mapped on its own; set from the start, what a command
// costs does not depend on whether an earlier one happened to free such a block.
//
// Leaves the heap as it is where the environment sets these thresholds (MALLOC_*_ or
// GLIBC_TUNABLES), and under the address sanitizer, whose allocator is its own. True when
// it set them.
bool plat_keep_freed_heap();
