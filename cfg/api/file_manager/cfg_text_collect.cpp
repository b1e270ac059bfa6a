#include "cfg_text_collect.h"

#include "cfg_file_text.h"
#include "lib_parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Text worth one more thread: a thread reads some hundreds of megabytes a second.
constexpr std::size_t k_grain_bytes = 256u << 10;
constexpr int k_stretches_per_thread = 4;

// The first c in [from, end), or nullptr. Fields and lines are short: the first bytes
// are looked at in place, the library call only goes on from there.
inline const char *find(const char *from, const char *end, char c)
{
    const char *near = end - from > 32 ? from + 32 : end;
    for (; from < near; ++from)
        if (*from == c)
            return from;
    return from < end ? static_cast<const char *>(std::memchr(from, c, std::size_t(end - from))) : nullptr;
}

// White space within a line.
inline bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A value field of nothing but blanks, up to the line's end or, with a value column after
// the first, the next separator: an empty value, whatever fields follow ("3,,-0.5",
// "3, ,x"). Blanks are passed over first, as the number reading passes over them, so a
// run of space or tab separators before a value leaves no empty field.
bool value_is_empty(const char *first, const char *last, std::size_t column, char separator)
{
    const char *p = std::find_if_not(first, last, is_blank);
    return p == last || (column > 0 && *p == separator);
}

struct stretch_t
{
    std::size_t begin = 0; // where the stretch's first step starts
    std::size_t limit = 0; // steps start before this position
    bool last = false;     // the last stretch runs until a step gives no value
    double *values = nullptr;
    std::size_t room = 0; // values the stretch can give at most
    std::size_t count = 0;
    std::size_t end = 0;
    bool ended = false; // a step gave no value
    cfg_line_stop_t stop = cfg_line_stop_t::none;
};

void read_stretch(const char *text, std::size_t size, std::size_t column, char separator, bool file_end,
                  stretch_t &s)
{
    // The loop keeps its state in locals: the stretches of the other threads share
    // cache lines with this one's, and a write per value would bounce them.
    std::size_t pos = s.begin;
    double v = 0.0;
    std::size_t count = 0;
    bool ended = false;
    cfg_line_stop_t stop = cfg_line_stop_t::none;
    double *const values = s.values;
    const std::size_t room = s.room, limit = s.limit;
    const bool last = s.last;
    while (last || pos < limit) {
        if (cfg_next_text_value(text, size, column, separator, file_end, pos, v, stop) < 0) {
            ended = true;
            break;
        }
        if (count == room)
            throw std::bad_alloc(); // cannot happen: every value takes two bytes at least
        values[count++] = v;
    }
    s.count = count;
    s.ended = ended;
    s.stop = stop;
    s.end = pos;
}

} // namespace


long long cfg_next_text_value(const char *text, std::size_t size, std::size_t column, char separator, bool file_end,
                              std::size_t &pos, double &value, cfg_line_stop_t &stop)
{
    stop = cfg_line_stop_t::none;
    const char *end = text + size;
    const std::size_t p0 = pos;
    // A line feed at pos (the one ending the line before) is the usual answer.
    if (pos >= size || (text[pos] != '\n' && !find(text + pos, end, '\n')))
        return -1;
    // The line after the line feed at pos; a text that starts a chunk begins with the
    // line feed of the last line consumed.
    if (pos != 0 || text[0] == '\n')
        pos = pos + 1;
    std::size_t at = pos;
    if (column > 0) {
        // A line of blanks between rows is passed over, as an empty one is by the
        // separator search, also where the blanks are separators (a space or tab .dat).
        for (;;) {
            std::size_t i = at;
            while (i < size && is_blank(text[i]))
                ++i;
            if (i == size) {
                // Blanks up to the end of the text: the rest of a line not read yet, or
                // at the end of the file the end of the data.
                pos = p0;
                if (file_end)
                    stop = cfg_line_stop_t::stopped;
                return -1;
            }
            if (text[i] != '\n')
                break;
            at = i + 1;
        }
    }
    std::size_t x_field = at; // start of the field before the value: the key word's x column
    for (std::size_t k = 0; k < column; ++k) {
        const char *sep = find(text + at, end, separator);
        if (!sep) {
            // The next text must start at the line feed again, or its first line would be
            // taken for a line without one.
            pos = p0;
            if (file_end)
                stop = cfg_line_stop_t::stopped;
            return -1;
        }
        x_field = at;
        at = std::size_t(sep - text) + 1;
    }
    const char *value_end = find(text + at, end, '\n');
    std::size_t stop_at;
    if (value_end) {
        stop_at = std::size_t(value_end - text);
    } else {
        if (!file_end) {
            pos = p0; // the line is not complete yet
            return -1;
        }
        stop_at = size;
    }
    // Each field is a whole number or nothing: "1;0,0200" (a semicolon file with decimal
    // commas) is a malformed row, not the value 200. A value that no sample can hold
    // (NaN, infinity) is no number either; an empty one ends the data as well.
    double v = 0.0;
    const bool x_ok = column == 0 || cfg_is_number_field(text + x_field, text + at - 1, separator);
    if (!x_ok || !cfg_parse_volt_field(text + at, text + stop_at, separator, v) || !std::isfinite(v)) {
        pos = p0;
        stop = x_ok && value_is_empty(text + at, text + stop_at, column, separator) ? cfg_line_stop_t::empty
                                                                                     : cfg_line_stop_t::parse_error;
        return -1;
    }
    value = v;
    pos = stop_at;
    return static_cast<long long>(stop_at);
}

void cfg_collect_text_values(const char *text, std::size_t size, std::size_t column, char separator, bool file_end,
                             std::size_t &pos, cfg_text_values_t &out, const cfg_side_work_t &side)
{
    // Stretches start at line feeds near equal cuts of the text, a few per thread, so
    // that threads which get a processor take over the stretches of those which do not.
    const std::size_t start = std::min(pos, size);
    const int team = lib_team_size(size - start, k_grain_bytes);
    const int cuts = team > 1 ? team * k_stretches_per_thread : 1;
    std::vector<stretch_t> parts(1);
    parts[0].begin = pos;
    for (int k = 1; k < cuts; ++k) {
        const std::size_t cut = start + (size - start) / std::size_t(cuts) * std::size_t(k);
        const char *lf = find(text + cut, text + size, '\n');
        if (!lf)
            break;
        const std::size_t at = std::size_t(lf - text);
        if (at <= parts.back().begin)
            continue;
        parts.back().limit = at;
        parts.emplace_back();
        parts.back().begin = at;
    }
    parts.back().last = true;
    // Each stretch writes into its own part of one block: a value takes a line feed and
    // one character at least, which bounds the values a stretch can give.
    std::size_t total = 0;
    for (stretch_t &s : parts) {
        s.room = ((s.last ? size : s.limit) - std::min(s.begin, size)) / 2 + 2;
        total += s.room;
    }
    if (!out.block.reserve(total * sizeof(double)))
        throw std::bad_alloc();
    double *next = out.block.as<double>();
    for (stretch_t &s : parts) {
        s.values = next;
        next += s.room;
    }
    out.pieces.clear();
    out.count = 0;
    out.stop = cfg_line_stop_t::none;

    bool no_memory = false;
    const int stretches = int(parts.size());
    const int items = stretches + side.count;
    const int threads = side.count > 0
                            ? std::min(items, std::max(team, lib_team_size(size - start + side.bytes, k_grain_bytes)))
                            : std::min(team, stretches);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int k = 0; k < items; ++k) {
        if (k >= stretches) {
            side.item(k - stretches);
            continue;
        }
        try {
            read_stretch(text, size, column, separator, file_end, parts[std::size_t(k)]);
        } catch (const std::bad_alloc &) {
#pragma omp atomic write
            no_memory = true;
        }
    }
    if (no_memory)
        throw std::bad_alloc();

    // In order, as one reader would have gone: a stretch is kept when the one before it
    // ended just where it begins.
    std::size_t at = pos;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        stretch_t &s = parts[k];
        if (at != s.begin) {
            s.begin = at;
            read_stretch(text, size, column, separator, file_end, s);
        }
        out.count += s.count;
        out.pieces.push_back({s.values, s.count});
        at = s.end;
        if (s.ended) {
            out.stop = s.stop;
            break;
        }
    }
    pos = at;
}
