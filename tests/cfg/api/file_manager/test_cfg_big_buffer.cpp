// The memory of a file's reading grows, keeping its first bytes, from a few bytes (taken
// from the heap) to megabytes (a mapping of its own) and back after a release.
#include "cfg_big_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t k_mib = std::size_t(1) << 20;

TEST(BigBuffer, GrowsKeepingItsFirstBytesAcrossEverySize)
{
    struct
    {
        const char *name;
        bool scattered;
        std::size_t from, to, keep;
    } cases[] = {
        {"small to small", false, 100, 70000, 100},
        {"small to large", false, 70000, 3 * k_mib, 70000},
        {"large to larger", false, 3 * k_mib, 9 * k_mib, 3 * k_mib},
        {"small to large, a part kept", false, 1000, 5 * k_mib, 10},
        {"scattered, small to large", true, 4096, 3 * k_mib, 4096},
        {"scattered, large to larger", true, 3 * k_mib, 4 * k_mib, 3 * k_mib},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cfg_big_buffer_t buffer(c.scattered);
        ASSERT_TRUE(buffer.reserve(c.from));
        ASSERT_GE(buffer.capacity(), c.from);
        std::string pattern(c.from, '\0');
        for (std::size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = char(i * 7 + 3);
        std::memcpy(buffer.data(), pattern.data(), c.from);
        // Room already there is the same memory.
        const char *before = buffer.data();
        ASSERT_TRUE(buffer.reserve(c.from / 2));
        EXPECT_EQ(before, buffer.data());

        ASSERT_TRUE(buffer.reserve(c.to, c.keep));
        ASSERT_GE(buffer.capacity(), c.to);
        EXPECT_EQ(0, std::memcmp(buffer.data(), pattern.data(), c.keep));
        // All of it is there to write.
        std::memset(buffer.data(), 1, buffer.capacity());

        buffer.release();
        EXPECT_EQ(nullptr, buffer.data());
        EXPECT_EQ(0u, buffer.capacity());
        ASSERT_TRUE(buffer.reserve(c.from));
        std::memset(buffer.data(), 2, buffer.capacity());
    }
}

} // namespace
