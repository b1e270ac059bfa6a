#include "instr_transfer_buffer.h"

#include "lib_alloc.h"
#include "plat_heap.h"

namespace {

constexpr std::size_t k_kept_from_bytes = 1u << 20;

// A mapping of its own: released, it goes back to the system, which a heap block of its
// size would not (the program keeps freed heap blocks of up to 32 MiB). Under the address
// sanitizer it is a heap block instead, whose ends the sanitizer guards, as it does not a
// mapping's; its allocator keeps the heap its own way there anyway.
lib_mapped_bytes_t g_kept_mapped;
std::unique_ptr<char[]> g_kept_heap;
std::size_t g_kept_bytes = 0;

char *kept() { return k_plat_heap_sanitized ? g_kept_heap.get() : g_kept_mapped.get(); }

} // namespace

char *instr_transfer_buffer(std::size_t bytes, std::unique_ptr<char[]> &fresh)
{
    if (bytes < k_kept_from_bytes) {
        fresh = lib_alloc_array<char>(bytes);
        return fresh.get();
    }
    if (g_kept_bytes < bytes) {
        instr_transfer_buffer_release();
        if (k_plat_heap_sanitized)
            g_kept_heap = lib_alloc_array<char>(bytes);
        else
            g_kept_mapped = lib_alloc_mapped(bytes);
        if (kept())
            g_kept_bytes = bytes;
    }
    return kept();
}

void instr_transfer_buffer_release()
{
    g_kept_mapped.reset();
    g_kept_heap.reset();
    g_kept_bytes = 0;
}
