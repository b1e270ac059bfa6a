#pragma once
#include <cstdint>
#include <string>

// A working folder on a small file system of its own, so that writes run out of room as
// on a full disk: the room of every file together, which test_fsize_limit_t (one file's
// size) cannot play.

// Gives the process mounts of its own: a mount namespace (with a user namespace when not
// run as root, or as root without CAP_SYS_ADMIN) whose mounts nobody else sees. Must be the first thing main does, before
// any thread starts. False, with the reason, when it cannot be had.
bool test_private_mounts(std::string &why);

// A tmpfs of `bytes` mounted over `dir` (made when missing), which becomes the working
// folder; unmounted again, and the former folder back, when it goes.
class test_small_disk_t
{
public:
    test_small_disk_t(const std::string &dir, std::uint64_t bytes);
    ~test_small_disk_t();
    test_small_disk_t(const test_small_disk_t &) = delete;
    test_small_disk_t &operator=(const test_small_disk_t &) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string &error() const { return m_error; }
    const std::string &path() const { return m_path; }

    // Bytes a new file can still take.
    std::uint64_t room() const;
    // Fills the file system with a filler file until `bytes` (to its page) are left; false
    // when that much room is not there.
    bool leave_room(std::uint64_t bytes);
    // All the room, but no new file can be made (as on a disk out of inodes or over its
    // quota): false when that cannot be had.
    bool leave_no_files();
    // Removes the filler and lets files be made again: all the room there is again.
    void free_room();

private:
    std::string m_path;
    std::string m_old;
    std::string m_error;
    bool m_mounted = false;
    // The files the file system takes when not limited by leave_no_files (0: not limited).
    std::uint64_t m_files = 0;
};

// The disk the working folder of this test executable lies on (set up by its main).
test_small_disk_t &test_working_disk();
