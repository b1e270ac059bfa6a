#pragma once
#include "lib_file_io.h"

#include <string>

class lib_wv_aside_t;

// The scratch file in which a whole new content for a sample store is written before it
// takes the store's place ("..._temp.bin" beside the store's file). It is made afresh,
// so a leftover or a link planted at that name is removed, never written through.
class lib_wv_scratch_t
{
public:
    explicit lib_wv_scratch_t(const std::string &store_path);
    // Removes the scratch file unless it was committed.
    ~lib_wv_scratch_t();
    lib_wv_scratch_t(const lib_wv_scratch_t &) = delete;
    lib_wv_scratch_t &operator=(const lib_wv_scratch_t &) = delete;

    bool ok() const { return m_fd.ok(); }
    int fd() const { return m_fd.get(); }
    // Closes the scratch file and renames it over the store's file; false when the rename
    // failed. With `aside` (of the same store) the old file is kept there instead of
    // removed. Once, whatever it returns.
    bool commit(lib_wv_aside_t *aside = nullptr);

private:
    std::string m_store;
    std::string m_path;
    lib_fd_t m_fd;
    // Whether the file at m_path is the one made here (never another's removed).
    bool m_made;
    bool m_done = false;
};
