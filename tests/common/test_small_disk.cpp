#include "test_small_disk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const char *const k_filler = ".filler";

std::string failed(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

bool write_text(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// A user namespace in which this process is root, with its own mounts: what serves where
// the process may not mount (not root, or root without CAP_SYS_ADMIN, as in a container).
bool enter_user_namespace(std::string &why)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why = failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        return false;
    }
    // Older kernels have no setgroups file; the maps then work without it.
    write_text("/proc/self/setgroups", "deny");
    if (!write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
        why = failed("writing the user namespace's maps");
        return false;
    }
    return true;
}

} // namespace

bool test_private_mounts(std::string &why)
{
    if (::geteuid() != 0) {
        if (!enter_user_namespace(why))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        // Root without CAP_SYS_ADMIN, as in a container, may not have a mount namespace
        // of its own, but a user namespace serves there too.
        const bool denied = errno == EPERM;
        const std::string refused = failed("unshare(CLONE_NEWNS)");
        if (!denied || !enter_user_namespace(why)) {
            why = denied ? refused + "; " + why : refused;
            return false;
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = failed("making / private");
        return false;
    }
    return true;
}

test_small_disk_t::test_small_disk_t(const std::string &dir, std::uint64_t bytes) : m_path(dir)
{
    char old[4096];
    if (::getcwd(old, sizeof old))
        m_old = old;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        m_error = failed("mkdir " + dir);
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_error = failed("mounting a tmpfs over " + dir);
        return;
    }
    m_mounted = true;
    if (::chdir(dir.c_str()) != 0)
        m_error = failed("chdir " + dir);
}

test_small_disk_t::~test_small_disk_t()
{
    if (!m_mounted)
        return;
    free_room();
    if (!m_old.empty() && ::chdir(m_old.c_str()) != 0)
        (void)::chdir("/");
    ::umount2(m_path.c_str(), MNT_DETACH);
    ::rmdir(m_path.c_str());
}

std::uint64_t test_small_disk_t::room() const
{
    struct statvfs s;
    if (::statvfs(m_path.c_str(), &s) != 0)
        return 0;
    return std::uint64_t(s.f_bavail) * s.f_frsize;
}

bool test_small_disk_t::leave_room(std::uint64_t bytes)
{
    free_room();
    const std::uint64_t now = room();
    if (now < bytes)
        return false;
    if (now == bytes)
        return true;
    const std::string filler = m_path + "/" + k_filler;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool grown = ::posix_fallocate(fd, 0, off_t(now - bytes)) == 0;
    ::close(fd);
    return grown;
}

bool test_small_disk_t::leave_no_files()
{
    free_room();
    struct statvfs s;
    if (::statvfs(m_path.c_str(), &s) != 0 || s.f_files < s.f_ffree)
        return false;
    const std::uint64_t files = s.f_files;
    // A tmpfs may be told again how many files it takes, no fewer than it holds.
    const std::string options = "nr_inodes=" + std::to_string(s.f_files - s.f_ffree);
    if (::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return false;
    m_files = files;
    return true;
}

void test_small_disk_t::free_room()
{
    ::unlink((m_path + "/" + k_filler).c_str());
    if (m_files != 0) {
        const std::string options = "nr_inodes=" + std::to_string(m_files);
        if (::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_files = 0;
    }
}
