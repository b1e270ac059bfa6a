/*
 * Implements the file-backed waveform record: reading all samples, taking over another record's
 * samples by copy or by a second name for its file, and edits that rewrite the sample file. A
 * whole-file edit runs in two steps. erase_pieces or replace_pieces describes the new content as
 * ordered stretches of existing files. rewrite then hands those stretches to a sample source,
 * which writes them into a scratch file that takes the store's place only on commit. assign and
 * erase_points build their new file through a scratch writer in the same way, and amplitude and
 * offset are copied only after the samples succeed.
 */
#include "lib_wv_data.h"

#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_scratch_writer.h"
#include "lib_wv_sample_source.h"
#include "lib_wv_scratch.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

template <typename T>
void lib_wv_data_t<T>::read_all(std::vector<T> &out) const
{
    // Swapping with an empty vector gives up out's old capacity as well as its contents before the
    // resize.
    std::vector<T>().swap(out);
    uint32 n = samples.size();
    out.resize(n);
    if (n)
        samples.read(0, out.data(), n);
}

template <typename T>
bool lib_wv_data_t<T>::assign(const lib_wv_data_t &other)
{
    if (this == &other)
        return true;
    if (samples.path != other.samples.path) {
        // Into a scratch copy first: a copy cut short (a full disk) must neither leave a
        // mix of two waveforms nor pass for a complete one.
        const std::int64_t len = lib_file_length(other.samples.path);
        // Rounds the length down to whole elements: a 7-byte file of 2-byte samples copies 6
        // bytes.
        const std::uint64_t bytes = len > 0 ? std::uint64_t(len) / sizeof(T) * sizeof(T) : 0;
        lib_scratch_writer_t w(samples.path);
        w.append_from(other.samples.path, 0, bytes);
        if (!w.commit())
            return false;
    }
    amp = other.amp;
    offset = other.offset;
    return true;
}

template <typename T>
bool lib_wv_data_t<T>::share(const lib_wv_data_t &other)
{
    if (this == &other)
        return true;
    if (samples.path != other.samples.path) {
        const std::int64_t len = lib_file_length(other.samples.path);
        const std::string scratch = lib_wv_scratch_path(samples.path);
        // Whole elements only, as a copy would take them.
        bool linked = len >= 0 && std::uint64_t(len) % sizeof(T) == 0;
        if (linked) {
            ::unlink(scratch.c_str());
            // The link gets the scratch name first and only then replaces this record's file, so
            // the existing path is never linked over directly.
            linked = ::link(other.samples.path.c_str(), scratch.c_str()) == 0;
        }
        if (linked && !lib_replace_own_file(scratch, samples.path)) {
            ::unlink(scratch.c_str());
            linked = false;
        }
        // A length that is not whole elements, a failed link or a failed replacement all fall back
        // to a full copy.
        if (!linked)
            return assign(other);
    }
    amp = other.amp;
    offset = other.offset;
    return true;
}

template <typename T>
void lib_wv_data_t<T>::clear()
{
    lib_diag_line("clear file" + samples.path);
    lib_fd_t fd = lib_open_trunc(samples.path);
    if (!fd.ok())
        lib_diag_err("Error: file failed to load");
}

template <typename T>
bool lib_wv_data_t<T>::erase_points(std::vector<uint32> &indices)
{
    if (indices.empty())
        return true;
    // Once sorted, a duplicate can be spotted by comparing with the last kept index only.
    std::sort(indices.begin(), indices.end());
    const uint32 c = samples.size();
    // Duplicates and indices past the end name nothing to remove.
    std::vector<uint32> keep_out;
    keep_out.reserve(indices.size());
    for (uint32 x : indices)
        if (x < c && (keep_out.empty() || keep_out.back() != x))
            keep_out.push_back(x);
    if (keep_out.empty())
        return true;
    lib_scratch_writer_t w(samples.path);
    std::uint64_t p = 0;
    for (uint32 x : keep_out) {
        // Copies the stretch between removed indices. Example: c = 5 and keep_out {1, 3} copy
        // [0,1) and [2,3), then the tail [4,5) below, leaving 3 samples.
        w.append_from(samples.path, p * sizeof(T), (std::uint64_t(x) - p) * sizeof(T));
        p = std::uint64_t(x) + 1;
    }
    if (p < c)
        w.append_from(samples.path, p * sizeof(T), (std::uint64_t(c) - p) * sizeof(T));
    return w.commit();
}

template <typename T>
std::vector<lib_wv_piece_t> lib_wv_data_t<T>::erase_pieces(uint32 first, uint32 last) const
{
    const uint32 c = samples.size();
    last = std::min(last, c);
    if (first > last)
        return {};
    // Example: c = 10, first = 2, last = 5 keeps samples 0..1 and 5..9, which is 7 samples.
    return {{samples.path, 0, first}, {samples.path, last, uint64(c - last)}};
}

template <typename T>
std::vector<lib_wv_piece_t> lib_wv_data_t<T>::replace_pieces(uint32 first, uint32 last,
                                                              const lib_wv_data_t &source,
                                                              const lib_code_map_t &own_map,
                                                              const lib_code_map_t &source_map) const
{
    const uint32 c = samples.size();
    // A start past the end is refused with a diagnostic instead of being clamped, unlike last.
    if (c < first) {
        lib_diag_line("insert start error, start index is " + std::to_string(first));
        return {};
    }
    last = std::min(last, c);
    if (first > last)
        return {};
    // With first == last the source is inserted at first and nothing is removed.
    return {{samples.path, 0, first, own_map},
            {source.samples.path, 0, source.samples.size(), source_map},
            {samples.path, last, uint64(c - last), own_map}};
}

template <typename T>
bool lib_wv_data_t<T>::rewrite(const std::vector<lib_wv_piece_t> &pieces)
{
    const lib_wv_sample_source_t source(pieces);
    return rewrite_with([&](int fd) { return source.copy_to(fd); });
}

template <typename T>
bool lib_wv_data_t<T>::rewrite_with(const std::function<bool(int fd)> &write, lib_wv_aside_t *aside)
{
    lib_wv_scratch_t scratch(samples.path);
    // Short-circuit order matters: commit runs only after the scratch file opened and write
    // reported every sample written.
    if (!scratch.ok() || !write(scratch.fd()) || !scratch.commit(aside)) {
        lib_diag_err("Error: cannot rewrite sample file " + samples.path + "\n");
        return false;
    }
    return true;
}

template <typename T>
bool lib_wv_data_t<T>::erase_range(uint32 first, uint32 last)
{
    const std::vector<lib_wv_piece_t> pieces = erase_pieces(first, last);
    // Empty pieces mean the edit changes nothing, which counts as success without touching the
    // file.
    return pieces.empty() || rewrite(pieces);
}

template <typename T>
bool lib_wv_data_t<T>::replace_range(uint32 first, uint32 last, const lib_wv_data_t &source)
{
    const std::vector<lib_wv_piece_t> pieces = replace_pieces(first, last, source);
    return pieces.empty() || rewrite(pieces);
}

template <typename T>
bool lib_wv_data_t<T>::resize(uint32 count, T fill)
{
    lib_diag_line("outside resize:" + std::to_string(count));
    return samples.resize(count, fill);
}

// Explicit instantiation that pairs with the extern template declaration in the header.
template class lib_wv_data_t<short int>;
