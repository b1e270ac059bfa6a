/*
 * Replaces the process's link and rename, passing each call on to the next definition, found with
 * dlsym(RTLD_NEXT), unless a test has asked for a failure. link fails with EPERM once g_links_left
 * has counted down to 0, and any negative value never refuses. rename fails with EIO on renames
 * onto the path a test_put_back_refused_t watches.
 */
#include "test_fs_stand_in.h"

#include <cerrno>
#include <dlfcn.h>
#include <mutex>

std::atomic<int> g_links_left{-1};

namespace {

std::mutex g_mutex;
std::string g_watched;
bool g_every = false;
int g_refused = 0;

// Only renames onto the watched path are refused. Unless every is set, the sources stem plus
// "_temp.bin" and the path plus ".old" pass. For a watched "a.bin", renames from "a_temp.bin" and
// from "a.bin.old" go through.
bool refuse_rename(const char *from, const char *to)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_watched.empty() || g_watched != to)
        return false;
    const std::string stem = g_watched.substr(0, g_watched.rfind('.'));
    const std::string source = from;
    if (!g_every && (source == stem + "_temp.bin" || source == g_watched + ".old"))
        return false;
    ++g_refused;
    return true;
}

} // namespace

test_put_back_refused_t::test_put_back_refused_t(const std::string &path, bool every)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_watched = path;
    g_every = every;
    g_refused = 0;
}

test_put_back_refused_t::~test_put_back_refused_t()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_watched.clear();
}

int test_put_back_refused_t::refused() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_refused;
}

extern "C" int link(const char *from, const char *to)
{
    if (g_links_left.load() == 0) {
        errno = EPERM;
        return -1;
    }
    // A positive count is lowered by each link, so 2 lets two links through and refuses the third.
    if (g_links_left.load() > 0)
        --g_links_left;
    using link_fn = int (*)(const char *, const char *);
    static const link_fn real = reinterpret_cast<link_fn>(dlsym(RTLD_NEXT, "link"));
    return real(from, to);
}

extern "C" int rename(const char *from, const char *to)
{
    if (refuse_rename(from, to)) {
        errno = EIO;
        return -1;
    }
    using rename_fn = int (*)(const char *, const char *);
    static const rename_fn real = reinterpret_cast<rename_fn>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
