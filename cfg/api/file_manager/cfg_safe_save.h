#pragma once
#include "lib_file_io.h"

#include <cstddef>
#include <string>

// Writes a file so that a failed save never harms the file it replaces: the data goes
// to a save temporary in the same folder (a file without a name, or where the file
// system cannot make one "<destination>.ondrix.tmpXXXXXX") and is renamed over the
// destination only when complete; a save killed halfway leaves no file behind. A destination that exists but may
// not be written, or a loop of links, is refused up front; a symbolic link is
// followed, so the link stays and its target is replaced.
// What a save refused for want of room on the disk returns, where -13 stands for every
// other failure.
constexpr int CFG_SAVE_NO_ROOM = -14;

class cfg_safe_save_t
{
public:
    cfg_safe_save_t() = default;
    ~cfg_safe_save_t();
    cfg_safe_save_t(const cfg_safe_save_t &) = delete;
    cfg_safe_save_t &operator=(const cfg_safe_save_t &) = delete;

    // 0, CFG_SAVE_NO_ROOM when the disk has no room for the save temporary, or -13 when
    // the destination cannot be written.
    int open(const std::string &destination);
    // Appends bytes; false (and every later call fails) when the write fell short.
    bool write(const void *data, std::size_t bytes);
    // Copies `bytes` from an open file; false when not all of them arrived.
    bool copy_from(int in_fd, std::uint64_t bytes);
    // Puts the finished file in place: 0, or failure().
    int commit();
    // Why the save failed: CFG_SAVE_NO_ROOM when the disk had no room for it, else -13.
    int failure() const { return no_room ? CFG_SAVE_NO_ROOM : -13; }

    const std::string &target_path() const { return target; }

private:
    std::string target;
    std::string temp;
    lib_fd_t file;
    std::uint64_t written = 0;
    bool failed = false;
    bool no_room = false;

    // Marks the save failed, by the errno of the call that just failed.
    void fail();
};
