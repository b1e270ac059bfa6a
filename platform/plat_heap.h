#pragma once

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
