// The transfers' kept buffer goes back when released, under the heap setting the program
// runs with, which keeps freed heap blocks of its size. Under the address sanitizer the
// buffer is a heap block the sanitizer guards, and what it gives back is read from the
// sanitizer's allocator: resident memory there also counts the sanitizer's shadow of the
// buffer's pages (2 MiB for 16 MB), which stays after they go, so it would measure what
// ran before the test rather than the buffer.
#include "instr_transfer_buffer.h"
#include "plat_heap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(PLAT_HEAP_SANITIZED)
#include <sanitizer/asan_interface.h>
// The sanitizer's runtime has it (<sanitizer/allocator_interface.h>), which not every
// compiler's headers declare.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The memory the process holds, in KiB: resident, or the bytes the sanitizer's allocator
// has handed out.
long held_kib()
{
#if defined(PLAT_HEAP_SANITIZED)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    long pages = 0, resident = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
#endif
}

// What else may come meanwhile: pages of the rest of the process, or a block another
// thread holds at the moment of reading.
constexpr long k_allowance_kib = k_plat_heap_sanitized ? 64 : 2048;

// The buffer is a heap block whose end the sanitizer guards: a write one byte past it is
// reported. Nothing to check in a build without it.
void expect_end_guarded(const char *p, std::size_t bytes)
{
#if defined(PLAT_HEAP_SANITIZED)
    EXPECT_FALSE(__asan_address_is_poisoned(p + bytes - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(p + bytes)) << "a write past the end would go unseen";
#else
    (void)p;
    (void)bytes;
#endif
}

} // namespace

TEST(InstrTransferBuffer, ReleasedBufferLeavesNoResidentMemory)
{
    plat_keep_freed_heap();
    instr_transfer_buffer_release();
    const struct {
        const char *name;
        std::size_t bytes;
    } uses[] = {
        {"a 16 MB download", 16000000},
        {"the 28 MiB trace", std::size_t(28) << 20},
    };
    for (const auto &u : uses) {
        SCOPED_TRACE(u.name);
        const long before = held_kib();
        ASSERT_GT(before, 0);
        std::unique_ptr<char[]> fresh;
        char *p = instr_transfer_buffer(u.bytes, fresh);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(fresh, nullptr) << "a buffer this big is the kept one";
        expect_end_guarded(p, u.bytes);
        // A transfer writes every byte of it.
        std::memset(p, 0x5A, u.bytes);
        EXPECT_GE(held_kib(), before + long(u.bytes / 1024) * 9 / 10) << "the pages were not counted";
        instr_transfer_buffer_release();
        EXPECT_LE(held_kib(), before + k_allowance_kib);
    }
    // Grown from one size to the next without a release between, the last is given back.
    const long before = held_kib();
    for (const auto &u : uses) {
        std::unique_ptr<char[]> fresh;
        char *p = instr_transfer_buffer(u.bytes, fresh);
        ASSERT_NE(p, nullptr);
        expect_end_guarded(p, u.bytes);
        std::memset(p, 0x5A, u.bytes);
    }
    instr_transfer_buffer_release();
    EXPECT_LE(held_kib(), before + k_allowance_kib);
}
