#pragma once
// The samples a display is extracted from: a sample file, or stretches of sample files
// one after another (the content an edit is writing), each stretch's codes through its
// piece's map. Reads give the samples in order and stop at the first that cannot be
// read. Shared by the threads of an extraction (reads are positional).
#include "lib_file_io.h"
#include "lib_sample_conv.h"
#include "lib_types.h"
#include "lib_wv_data.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class lib_wv_sample_source_t
{
public:
    explicit lib_wv_sample_source_t(const std::string &path);
    explicit lib_wv_sample_source_t(const std::vector<lib_wv_piece_t> &pieces);

    // Samples first .. first + len - 1 into buf; how many were read.
    std::size_t read(int16 *buf, uint64 first, std::size_t len) const;

    // The copy of the samples to `fd`, each at its own place, as work items that may run
    // in any order on any threads: the stretches kept as they are, copied by the kernel
    // (the reads stay positional, so the threads reading for a display are not
    // disturbed), then blocks of the mapped stretches, read, mapped and written. An item
    // gives false when its samples could not be copied whole.
    uint64 copy_items() const { return 1 + m_blocks.size(); }
    // `seen` (when given) looks at a mapped block's codes as they are written:
    // seen(first sample, codes, count), on the item's thread.
    using seen_t = std::function<void(uint64, const int16 *, uint64)>;
    bool copy_item(int fd, uint64 item, const seen_t &seen = {}) const;
    // Samples of item 1 .. copy_items() - 1 (a mapped block): the first, and how many.
    uint64 item_first(uint64 item) const { return m_blocks[item - 1].at; }
    uint64 item_count(uint64 item) const { return m_blocks[item - 1].count; }
    // Every sample goes through a map: item 0 copies nothing.
    bool all_mapped() const;
    // Every item, on the thread team; false when one failed.
    bool copy_to(int fd) const;

private:
    struct segment_t
    {
        lib_fd_t fd;
        uint64 at;    // where the stretch starts among the samples
        uint64 first; // and in its file
        uint64 count;
        lib_code_map_t map;
        bool mapped;
    };
    // Samples at .. at + count - 1 of a mapped segment.
    struct block_t
    {
        std::size_t seg;
        uint64 at;
        uint64 count;
    };
    std::vector<segment_t> m_segs;
    std::vector<block_t> m_blocks;
};
