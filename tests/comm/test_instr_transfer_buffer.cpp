// The transfers' kept buffer goes back to the system when released, under the heap
// setting the program runs with, which keeps freed heap blocks of its size.
#include "instr_transfer_buffer.h"
#include "plat_heap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

long resident_kib()
{
    long pages = 0, resident = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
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
        const long before = resident_kib();
        ASSERT_GT(before, 0);
        std::unique_ptr<char[]> fresh;
        char *p = instr_transfer_buffer(u.bytes, fresh);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(fresh, nullptr) << "a buffer this big is the kept one";
        // A transfer writes every byte of it.
        std::memset(p, 0x5A, u.bytes);
        EXPECT_GE(resident_kib(), before + long(u.bytes / 1024) * 9 / 10) << "the pages were not counted";
        instr_transfer_buffer_release();
        EXPECT_LE(resident_kib(), before + 2048);
    }
    // Grown from one size to the next without a release between, the last is given back.
    const long before = resident_kib();
    for (const auto &u : uses) {
        std::unique_ptr<char[]> fresh;
        char *p = instr_transfer_buffer(u.bytes, fresh);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x5A, u.bytes);
    }
    instr_transfer_buffer_release();
    EXPECT_LE(resident_kib(), before + 2048);
}
