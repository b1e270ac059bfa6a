#pragma once
// Whether anything read the file at `path` (its data, under any of its names) while `run`
// ran: 1 or 0; -1 when the kernel offers no watch on it.
#include <functional>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

inline int test_reads_during(const std::string &path, const std::function<void()> &run)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    const int watch = inotify_add_watch(fd, path.c_str(), IN_ACCESS);
    if (watch < 0) {
        ::close(fd);
        return -1;
    }
    run();
    int reads = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(fd, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(events + at);
            reads += e->wd == watch && (e->mask & IN_ACCESS);
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    ::close(fd);
    return reads > 0;
}
