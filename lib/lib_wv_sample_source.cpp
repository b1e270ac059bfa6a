#include "lib_wv_sample_source.h"

#include <algorithm>

lib_wv_sample_source_t::lib_wv_sample_source_t(const std::string &path)
{
    // one stretch as long as any file can be
    m_segs.push_back({lib_open_read(path), 0, 0, uint64(1) << 62});
}

lib_wv_sample_source_t::lib_wv_sample_source_t(const std::vector<lib_wv_piece_t> &pieces)
{
    uint64 at = 0;
    for (const lib_wv_piece_t &p : pieces) {
        if (p.count == 0)
            continue;
        m_segs.push_back({lib_open_read(p.path), at, p.first, p.count});
        at += p.count;
    }
}

std::size_t lib_wv_sample_source_t::read(int16 *buf, uint64 first, std::size_t len) const
{
    std::size_t done = 0;
    for (const segment_t &s : m_segs) {
        const uint64 pos = first + done;
        if (done == len || pos < s.at)
            break;
        if (pos - s.at >= s.count)
            continue;
        const std::size_t n = std::size_t(std::min<uint64>(len - done, s.count - (pos - s.at)));
        std::size_t got = 0;
        if (s.fd.ok())
            got = lib_pread_all(s.fd.get(), buf + done, n * sizeof(int16), (s.first + pos - s.at) * sizeof(int16)) /
                  sizeof(int16);
        done += got;
        if (got < n)
            break;
    }
    return done;
}

bool lib_wv_sample_source_t::copy_to(int fd) const
{
    for (const segment_t &s : m_segs) {
        const uint64 bytes = s.count * sizeof(int16);
        if (!s.fd.ok() || lib_copy_bytes(s.fd.get(), s.first * sizeof(int16), fd, s.at * sizeof(int16), bytes) != bytes)
            return false;
    }
    return true;
}
