// The GUI tests' main with the working folder on a small file system of its own: its
// mounts are made before anything else, while the process has one thread.
#include "test_dir.h"
#include "test_small_disk.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Room for the documents of a test and a filler; what a test needs free it leaves by the
// filler (test_small_disk_t::leave_room).
constexpr std::uint64_t k_disk_bytes = 32u << 20;

test_small_disk_t *g_disk = nullptr;

} // namespace

test_small_disk_t &test_working_disk()
{
    return *g_disk;
}

int main(int argc, char **argv)
{
    std::string why;
    // No mount of its own is no test: the faults need a file system that really fills.
    if (!test_private_mounts(why)) {
        std::fprintf(stderr, "cannot have mounts of this process's own: %s\n", why.c_str());
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    test_dir_t dir;
    test_small_disk_t disk(dir.path() + "/disk", k_disk_bytes);
    if (!disk.ok()) {
        std::fprintf(stderr, "cannot put the working folder on a small disk: %s\n", disk.error().c_str());
        return 2;
    }
    g_disk = &disk;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
