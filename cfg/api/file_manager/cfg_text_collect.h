#pragma once
#include "cfg_big_buffer.h"
#include "lib_types.h"

#include <cstddef>
#include <functional>
#include <vector>

// The collection of values from the text of a waveform file, shared by the .csv and
// .dat readers.

// How a step of the collection ended when it gave no value.
enum class cfg_line_stop_t {
    none,        // no value for now: the text ends before the line does
    stopped,     // the data ends here for good
    parse_error, // the same, at a row that is no number (NaN or infinite included)
    empty,       // the same, at a row whose value is empty or blank (in a one-column file, the line)
};

// One step: the value of the data line after `pos` (the line feed ending the previous
// line, or 0 at the start of the text), its field `column` counted from 0 with
// `separator` between fields; separators are looked for across line ends, and with a
// value column after the first, lines of nothing but blanks are passed over. Returns the
// position of the line feed ending the value (pos moves there), or -1 with `stop` (pos
// then stays where it was).
// `file_end` tells whether the text holds the rest of the file.
long long cfg_next_text_value(const char *text, std::size_t size, std::size_t column, char separator, bool file_end,
                              std::size_t &pos, double &value, cfg_line_stop_t &stop);

// The values of a text from `pos` on, exactly as repeated steps give them until one gives
// none, in double: the volts as the text gives them (a float cannot hold the codes of a
// small signal on a large offset). Stretches of the text between line feeds are read in parallel; a stretch whose
// first line the one before it ran into is read again from where that one ended.
struct cfg_value_span_t
{
    const double *data;
    std::size_t size;
};

struct cfg_text_values_t
{
    cfg_text_values_t() = default;
    cfg_text_values_t(const cfg_text_values_t &) = delete;
    cfg_text_values_t &operator=(const cfg_text_values_t &) = delete;

    // The values in order, piece by piece; they live in `block`.
    std::vector<cfg_value_span_t> pieces;
    uint64 count = 0;
    // How the step that gave no value ended.
    cfg_line_stop_t stop = cfg_line_stop_t::none;
    // The memory of the values, reused by the next collection into this object. Each
    // stretch fills the start of a region that could hold every value its text might
    // give, so only the pages touched are paid for.
    cfg_big_buffer_t block{true};
};
// Work that shares the collection's threads: `count` items, item(i) run once each on
// any thread, in any order, beside the stretches of the text (reading the next window
// of the file while this one is collected). `bytes`, what the items read or write in
// all, weighs them as text is weighed: work too small to pay for waking a thread runs
// on the threads the text takes (for a short text, the calling thread alone).
struct cfg_side_work_t
{
    int count = 0;
    std::function<void(int)> item;
    uint64 bytes = 0;
};

// Replaces the values in `out`. Throws std::bad_alloc when the values do not fit in
// memory; the side work may then be left undone.
void cfg_collect_text_values(const char *text, std::size_t size, std::size_t column, char separator, bool file_end,
                             std::size_t &pos, cfg_text_values_t &out, const cfg_side_work_t &side = {});
