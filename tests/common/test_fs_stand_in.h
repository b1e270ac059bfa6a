#pragma once
// Stand-ins for the file system's link() and rename() in the test executables that build
// test_fs_stand_in.cpp: the system's own calls until a test has them refuse, as a file
// system without hard links or one failing a rename would.
#include <atomic>
#include <string>

// How many more second names of a file the working disk gives before it gives none (as a
// file system without hard links): negative, as many as asked for.
extern std::atomic<int> g_links_left;

// While it lives, renames onto `path` are refused (EIO), except those of its own scratch
// files ("..._temp.bin" and the ".old" a replacement sets aside and puts back): the
// samples as they were can no longer take that name back. With `every`, those too: no
// new content takes the name either.
class test_put_back_refused_t
{
public:
    explicit test_put_back_refused_t(const std::string &path, bool every = false);
    ~test_put_back_refused_t();
    test_put_back_refused_t(const test_put_back_refused_t &) = delete;
    test_put_back_refused_t &operator=(const test_put_back_refused_t &) = delete;
    // Renames refused so far.
    int refused() const;
};
