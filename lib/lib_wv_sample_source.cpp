/*
 * Presents a sample file, or pieces of sample files laid end to end, as one numbered series of
 * int16 codes, each piece's codes passed through its map. The constructors record each segment's
 * place in the series and in its file, and cut mapped segments into blocks. read walks the
 * segments in order; copy_to writes the series to another file, unmapped segments by kernel copy
 * in item 0 and each mapped block as its own item.
 */
#include "lib_wv_sample_source.h"

#include "lib_parallel.h"

#include <algorithm>
#include <atomic>

namespace {

// Samples of a mapped stretch copied as one work item: its read, map and write stay in
// the thread's transfer buffer and the core's cache.
constexpr uint64 k_map_block = 1u << 18;
// 2^18 samples of two bytes are 524288 bytes, which copy_item reads at once into the thread's
// transfer buffer.
static_assert(k_map_block * sizeof(int16) <= LIB_TRANSFER_BYTES, "a block fits the transfer buffer");

} // namespace

// A single unmapped segment of 2^62 samples: reads end where the file ends, since a short read
// stops read.
lib_wv_sample_source_t::lib_wv_sample_source_t(const std::string &path)
{
    // one stretch as long as any file can be
    m_segs.push_back({lib_open_read(path), 0, 0, uint64(1) << 62, {}, false});
}

lib_wv_sample_source_t::lib_wv_sample_source_t(const std::vector<lib_wv_piece_t> &pieces)
{
    uint64 at = 0;
    for (const lib_wv_piece_t &p : pieces) {
        // Empty pieces get no segment, so no block and no zero-length read.
        if (p.count == 0)
            continue;
        const bool mapped = !p.map.is_identity();
        // A mapped piece of 600000 samples gives blocks of 262144, 262144 and 75712, each tagged
        // with the index its segment is about to take.
        if (mapped)
            for (uint64 b = 0; b < p.count; b += k_map_block)
                m_blocks.push_back({m_segs.size(), at + b, std::min(k_map_block, p.count - b)});
        m_segs.push_back({lib_open_read(p.path), at, p.first, p.count, p.map, mapped});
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
        // n stops at the segment's end; the rest comes from the following segments.
        const std::size_t n = std::size_t(std::min<uint64>(len - done, s.count - (pos - s.at)));
        std::size_t got = 0;
        if (s.fd.ok())
            got = lib_pread_all(s.fd.get(), buf + done, n * sizeof(int16), (s.first + pos - s.at) * sizeof(int16)) /
                  sizeof(int16);
        // Only the codes actually read are mapped.
        if (s.mapped)
            lib_map_codes(s.map, buf + done, buf + done, got);
        done += got;
        // A short read ends the whole read, so the count returned covers only samples read in
        // order from first.
        if (got < n)
            break;
    }
    return done;
}

bool lib_wv_sample_source_t::all_mapped() const
{
    return std::all_of(m_segs.begin(), m_segs.end(), [](const segment_t &s) { return s.mapped; });
}

bool lib_wv_sample_source_t::copy_item(int fd, uint64 item, const seen_t &seen) const
{
    if (item == 0) {
        // Item 0 kernel-copies every unmapped segment from its file offset to its place in fd;
        // mapped segments are left to their block items.
        for (const segment_t &s : m_segs) {
            const uint64 bytes = s.count * sizeof(int16);
            if (!s.mapped && (!s.fd.ok() || lib_copy_bytes(s.fd.get(), s.first * sizeof(int16), fd,
                                                          s.at * sizeof(int16), bytes) != bytes))
                return false;
        }
        return true;
    }
    const block_t &b = m_blocks[item - 1];
    const segment_t &s = m_segs[b.seg];
    int16 *buf = reinterpret_cast<int16 *>(lib_transfer_buffer());
    const std::size_t bytes = std::size_t(b.count) * sizeof(int16);
    // The file offset is the segment's first sample plus how far the block lies into the segment.
    if (!s.fd.ok() || lib_pread_all(s.fd.get(), buf, bytes, (s.first + b.at - s.at) * sizeof(int16)) != bytes)
        return false;
    lib_map_codes(s.map, buf, buf, std::size_t(b.count));
    if (seen)
        seen(b.at, buf, b.count);
    return lib_pwrite_all(fd, buf, bytes, b.at * sizeof(int16)) == bytes;
}

bool lib_wv_sample_source_t::copy_to(int fd) const
{
    const uint64 items = copy_items();
    std::atomic<bool> ok{true};
    // The team is sized for the mapped samples only; after one failure the remaining items return
    // at once.
    lib_share_items(items, lib_team_size(m_blocks.size() * k_map_block, 1u << 20), [&](uint64 i) {
        if (ok.load(std::memory_order_relaxed) && !copy_item(fd, i))
            ok = false;
    });
    return ok;
}
