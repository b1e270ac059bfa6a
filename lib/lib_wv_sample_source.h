#pragma once
// The samples a display is extracted from: a sample file, or stretches of sample files
// one after another (the content an edit is writing). Reads give the samples in order
// and stop at the first that cannot be read. Shared by the threads of an extraction
// (reads are positional).
#include "lib_file_io.h"
#include "lib_types.h"
#include "lib_wv_data.h"

#include <cstddef>
#include <string>
#include <vector>

class lib_wv_sample_source_t
{
public:
    explicit lib_wv_sample_source_t(const std::string &path);
    explicit lib_wv_sample_source_t(const std::vector<lib_wv_piece_t> &pieces);

    // Samples first .. first + len - 1 into buf; how many were read.
    std::size_t read(int16 *buf, uint64 first, std::size_t len) const;

    // Copies the samples to `fd`, each at its own place, by the kernel (the reads stay
    // positional, so the threads reading for a display are not disturbed); false when
    // one could not be copied.
    bool copy_to(int fd) const;

private:
    struct segment_t
    {
        lib_fd_t fd;
        uint64 at;    // where the stretch starts among the samples
        uint64 first; // and in its file
        uint64 count;
    };
    std::vector<segment_t> m_segs;
};
