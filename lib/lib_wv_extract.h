#pragma once
// Display extraction: reduces N samples to M display points by cutting them into M
// windows and keeping of each window its smallest and its largest sample, in the order
// they occur, so the drawn envelope is exact and edges and single-sample spikes stay
// visible. A display point is thus a pair of values, drawn as a vertical stroke.
#include "lib_types.h"
#include "lib_wv_data.h"

#include <vector>

// Samples a scan holds in memory at once per thread; a wider window is scanned in
// pieces of this size.
constexpr uint32 LIB_SCAN_CHUNK_SAMPLES = 10485760;

// Values an extraction gives per display point: its window's smallest and largest sample.
constexpr uint32 LIB_VALUES_PER_DISPLAY_POINT = 2;

// The window layout. Display point k (0 .. M - 1) stands for sample k (N - 1) / (M - 1)
// of a stretch of N samples, as the plot's x axis labels it, and its window holds the
// samples nearer to that place than to any other point's: first index
// ceil((k - 1/2) (N - 1) / (M - 1)) (0 for k = 0), N for k = M. With N >= M every
// sample lies in exactly one window.
uint64 lib_display_window_first(uint64 k, uint64 N, uint32 M);
// The display point whose window holds sample j (j past the end counts as the last).
uint32 lib_display_point_of(uint64 j, uint64 N, uint32 M);

// Windows over samples start .. start + N - 1 of the sample file (N is the caller's
// count; unread samples count as 0). Writes out[0 .. 2 M - 1], two values per point.
int16 *lib_math_extract_data_algorithm(lib_wv_data_t<short int> *data, uint32 N, int16 *out,
                                       uint32 M, uint32 start);
// The entry the plot loaders use.
int16 *lib_math_extract_data(lib_wv_data_t<short int> *data, uint32 N, int16 *out, uint32 M,
                             uint32 start);

// Over the whole file (N measured from its length). M >= N copies every sample (one
// value per point); else out gets 2 M values. Returns 1, or -2 with out unchanged when
// out cannot be allocated.
int32 lib_math_extract_data_algorithm(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                      uint32 M);
bool lib_math_extract_data_to_vector(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                     uint32 M);
// Writes the samples the pieces make up (each through its map), one after another, to
// the file open as out_fd and extracts at the same time the display points
// lib_math_extract_data_to_vector gives for a file holding them. 1; 0 when a sample could not be read or written; -1
// (nothing written) when the samples are no more than M, with nothing to reduce; -2
// when memory runs out. out changes only with 1.
int32 lib_math_copy_and_extract(const std::vector<lib_wv_piece_t> &pieces, int out_fd, std::vector<short int> &out,
                                 uint32 M);

// Display points an edit extracts while it writes the new samples, for the plot to
// show instead of reading the new file again: M asked for (0 for none), `made` once
// `points` holds them.
struct lib_wv_shown_t
{
    uint32 M = 0;
    std::vector<short int> points;
    bool made = false;
};
// doc rewritten as `pieces` (as doc.rewrite does), with shown.M display points of the
// new samples extracted on the way when there are more samples than that. False, the
// samples unchanged, when the new file could not be written whole. With `aside` the old
// file is kept there (lib_wv_data_t::rewrite_with).
bool lib_wv_rewrite_shown(lib_wv_data_t<short int> &doc, const std::vector<lib_wv_piece_t> &pieces,
                          lib_wv_shown_t &shown, lib_wv_aside_t *aside = nullptr);

// The same over values in memory: M < N appends 2 M values to out, else every value.
// 1, or -2 with out unchanged when memory runs out.
int32 lib_math_decimate_vector(const std::vector<float> &in, std::vector<float> &out, uint32 M);
bool lib_math_extract_vector_data(const std::vector<float> &in, std::vector<float> &out, uint32 M);

// Over the sample file, with the samples at range_start and range_end shown by the
// windows that hold them in place of their extremes. Returns 1, or -2 with out unchanged.
int32 lib_math_extract_range_algorithm(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                       double range_start, double range_end, uint32 M);
bool lib_math_extract_range_data(lib_wv_data_t<short int> *data, std::vector<short int> &out,
                                 double range_start, double range_end, uint32 M);
