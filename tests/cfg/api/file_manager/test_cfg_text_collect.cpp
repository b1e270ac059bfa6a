// Text waveform files read window by window: wherever a read window or a chunk ends (in
// a row before its value column, just after a line feed, inside a CR LF pair, inside the
// header line, among blank lines after the data or between rows), File > Open and the
// conversion to a raw sample file give what a plain reading of the file line by line
// gives, and name the line the data stopped at, and what it holds, exactly when a line
// that is not blank was left unread.
#include "cfg_bin_main.h"
#include "cfg_file_main.h"
#include "cfg_outside_file.h"
#include "cfg_wv_scale.h"
#include "cfg_text_collect.h"
#include "cfg_text_file.h"
#include "file_test_util.h"
#include "test_team_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <omp.h>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- the plain reading ----

struct plain_reading_t
{
    int rc = 1;
    std::vector<double> values;
    uint64 bad_line = 0; // the line (from 1) the data stopped at, with lines not blank after it
    cfg_unreadable_t kind = cfg_unreadable_t::not_a_number; // what that line holds
};

struct line_t
{
    size_t begin;
    size_t end; // its line feed, or the end of the file
};

std::vector<line_t> lines_of(const std::string &file)
{
    std::vector<line_t> lines;
    for (size_t begin = 0; begin < file.size();) {
        const size_t lf = file.find('\n', begin);
        const size_t end = lf == std::string::npos ? file.size() : lf;
        lines.push_back({begin, end});
        begin = end + 1;
    }
    return lines;
}

std::vector<std::string> fields_of(const std::string &line, char separator)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool only_space(const char *p)
{
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// A finite float with nothing but white space after it; its value read in double.
bool number_field(const std::string &field, double &value)
{
    char *end = nullptr;
    errno = 0;
    const float v = std::strtof(field.c_str(), &end);
    if (end == field.c_str() || errno == ERANGE || !only_space(end) || !std::isfinite(v))
        return false;
    value = std::strtod(field.c_str(), nullptr);
    return true;
}

// How the readers take a file: the first key word found in the first chunk names the
// value column, the data starts on the line after the header (a header line not ended
// within the first chunk leaves the first chunk without values); a headerless .dat file
// takes its separator from the first line. Rows are read until the first one that is no
// number, is empty or lacks its value column; with a value column after the first, lines
// of nothing but blanks between rows are passed over. A row counts in the chunk that
// holds its end, and at the end of the first chunk at least 2 values must have been
// read. Where the data stops, blank lines to the end of the file are the end of the
// data; any other line left is reported: the one the data stopped at (an empty line in
// a one-column file, an empty value in a file of more columns), or with a value column
// after the first the first line that is not blank.
plain_reading_t read_plainly(const std::string &file, bool dat, size_t chunk)
{
    plain_reading_t r;
    const std::string first = file.substr(0, chunk);
    const std::vector<line_t> lines = lines_of(file);
    size_t column = 1;
    char separator = ',';
    size_t first_row = 0;
    size_t key_at = std::string::npos;
    for (const char *key : {"Second,Volt", "xpos,value", "Time,Ampl", "Second,Value"})
        if ((key_at = first.find(key)) != std::string::npos)
            break;
    if (key_at != std::string::npos) {
        size_t i = 0;
        while (lines[i].end < key_at)
            ++i;
        column = 1 + size_t(std::count(file.begin() + long(lines[i].begin), file.begin() + long(key_at), ','));
        if (lines[i].end >= first.size()) {
            r.rc = -11;
            return r;
        }
        first_row = i + 1;
    } else if (dat && !lines.empty() && lines[0].end < first.size()) {
        std::string line = file.substr(lines[0].begin, lines[0].end - lines[0].begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        separator = line.find(',') != std::string::npos    ? ','
                    : line.find('\t') != std::string::npos ? '\t'
                    : line.find(' ') != std::string::npos  ? ' '
                                                           : '\0';
        column = separator ? 1 : 0;
        const std::string head_field = line.substr(0, line.find(separator));
        if (head_field.find_first_not_of("0123456789+-.e") != std::string::npos) {
            r.rc = -13;
            return r;
        }
    } else {
        r.rc = -13;
        return r;
    }
    size_t stop = lines.size();
    bool empty = false;
    for (size_t i = first_row; i < lines.size(); ++i) {
        if (lines[i].end >= chunk && r.values.size() < 2) {
            r.rc = -11;
            return r;
        }
        const std::string line = file.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (column > 0 && only_space(line.c_str()))
            continue;
        const std::vector<std::string> f = fields_of(line, separator);
        double x = 0.0, v = 0.0;
        const bool x_ok =
            f.size() > column && (column == 0 || only_space(f[column - 1].c_str()) || number_field(f[column - 1], x));
        if (!x_ok || !number_field(f[column], v)) {
            stop = i;
            empty = x_ok && only_space(f[column].c_str());
            break;
        }
        r.values.push_back(v);
    }
    for (size_t i = stop; i < lines.size(); ++i) {
        if (!only_space(file.substr(lines[i].begin, lines[i].end - lines[i].begin).c_str())) {
            r.bad_line = (column == 0 ? stop : i) + 1;
            r.kind = !empty ? cfg_unreadable_t::not_a_number
                     : column == 0 ? cfg_unreadable_t::empty_line
                                   : cfg_unreadable_t::empty_value;
            break;
        }
    }
    if (r.values.size() < 2)
        r.rc = r.bad_line ? -13 : -11;
    return r;
}

// ---- the files ----

struct layout_t
{
    const char *name;
    std::string head;
    const char *row;      // printf format of the fields before the value, with the x field (%s)
    const char *eol;
    bool final_eol;
    const char *last_row; // the text of the last row's value when it is no number, or nullptr
    const char *tail;     // what a second file of each size has after its last row
    bool levels_given;    // parameter lines give high 3 and low -1
    int rows;             // the fewest rows, or the only count with fixed_rows
    bool fixed_rows;
    bool pad_header;      // the padding lengthens a line before the header, not a row
    bool convert;         // the conversion to a raw sample file is compared too
    // The statuses reached over both files, each with whether a line was reported.
    std::set<std::pair<int, bool>> outcomes;
    const char *between = ""; // lines put before every third row after the first
    // The parameter lines give a full scale the model opens it as (model 2) takes at the
    // file's frequency only rescaled to the values' volts: a first pass finds them.
    bool rescaled = false;
    // The last row lies past the full scale the parameter lines give (levels_given): where
    // it is read, the file opens at its values' volts, found as the rows before it were
    // coded.
    bool past = false;
};

// The model a rescaled layout opens as, and the full scale its parameter lines give.
constexpr instr_zqw_t k_rescaled_model = INSTR_ZQW6000X;
constexpr float k_rescaled_amp = 40.0f;

bool is_dat(const layout_t &l)
{
    return std::string(l.name).find(".dat") != std::string::npos;
}

// `rows` rows; `pad` more digits in the x field of the third row from the end (in its
// value when rows have no x field, or a line of that many "#" before the header), and
// the layout's tail when asked.
std::string file_of(const layout_t &l, int rows, size_t pad, bool tail = false)
{
    std::string text = l.pad_header ? std::string(pad, '#') + l.eol + l.head : l.head;
    const bool one_column = std::strstr(l.row, "%s") == nullptr;
    for (int i = 0; i < rows; ++i) {
        if (i % 3 == 2)
            text += l.between;
        const bool padded = !l.pad_header && i == std::max(0, rows - 3);
        const std::string zeros(padded ? pad : 0, '0');
        char x[160];
        std::snprintf(x, sizeof x, "%s%03d", one_column ? "" : zeros.c_str(), i + 1);
        char row[256];
        std::snprintf(row, sizeof row, l.row, x);
        text += row;
        if (i == rows - 1 && l.last_row) {
            text += l.last_row;
        } else {
            char value[16];
            std::snprintf(value, sizeof value, "%+.2f", double((i * 37) % 200 - 100) / 100.0);
            text += one_column ? std::string(value).insert(1, zeros) : std::string(value);
        }
        if (i < rows - 1 || l.final_eol)
            text += l.eol;
    }
    if (tail)
        text += l.tail;
    return text;
}


// ---- the readers ----

using samples_t = std::vector<short int>;

// Each value the code nearest to it, in double, at the scale of the levels high and low:
// the scale the readers keep in floats, both ends within half a code.
samples_t scaled(const std::vector<double> &values, double high, double low)
{
    const cfg_wv_scale_t scale = cfg_scale_of_values(low, high, 0.0f, 0.0f);
    const double per_volt = scale.amp == 0.0f ? 0.0 : 65534.0 / double(scale.amp);
    samples_t out;
    for (double v : values)
        out.push_back(short(std::lround(std::max(-32768.0, std::min(32767.0, (v - double(scale.offset)) * per_volt)))));
    return out;
}

struct reading_t
{
    int rc = 0;
    samples_t samples;
    uint32 points = 0;
    uint64 bad_line = 0;
    cfg_unreadable_t kind = cfg_unreadable_t::not_a_number;
    uint64 values_before = 0;
    cfg_wv_scale_t scale;
};

// File > Open's reading, as the model `rescaled` names one when asked.
reading_t open_with(const std::string &path, const cfg_text_sizes_t &sizes, bool rescaled = false)
{
    test_wave_t wave;
    cfg_file_main_t file(path);
    file.reader->set_text_sizes(sizes);
    if (rescaled)
        file.reader->set_generator(k_rescaled_model, LIB_CH1);
    reading_t r;
    r.rc = file.open_outside_file(path, *wave.get_wv_data());
    r.samples = samples_of(*wave.get_wv_data());
    r.scale = {wave.get_wv_data()->amp, wave.get_wv_data()->offset};
    r.points = *file.reader->get_points();
    r.bad_line = file.reader->get_unreadable_line();
    r.kind = file.reader->get_unreadable_kind();
    r.values_before = file.reader->get_values_before_unreadable();
    return r;
}

// The conversion of a text file to a raw sample file.
reading_t convert_with(const std::string &path, const cfg_text_sizes_t &sizes)
{
    cfg_file_main_t file(path);
    file.reader->set_text_sizes(sizes);
    std::string out_name;
    reading_t r;
    r.rc = file.load_outside_wave_data(path, ".", out_name);
    if (r.rc == 1) {
        const std::string bytes = read_file(out_name);
        r.samples.resize(bytes.size() / 2);
        std::copy(bytes.begin(), bytes.begin() + long(r.samples.size() * 2), reinterpret_cast<char *>(r.samples.data()));
    }
    r.bad_line = file.reader->get_unreadable_line();
    r.kind = file.reader->get_unreadable_kind();
    return r;
}

// The code nearest each value at the scale, the value within it.
samples_t nearest_codes(const std::vector<double> &values, const cfg_wv_scale_t &scale)
{
    samples_t codes;
    for (double v : values)
        codes.push_back(short(std::lround((v - double(scale.offset)) * 65534.0 / double(scale.amp))));
    return codes;
}

// File > Open's reading of one file, and when asked the conversion's, against its plain
// reading; the plain reading's status and whether it reports a line.
std::pair<int, bool> expect_plain_reading(const std::string &path, const std::string &text, bool dat, bool levels_given,
                         const cfg_text_sizes_t &sizes, bool also_convert = true, bool rescaled = false,
                         bool past = false)
{
    const plain_reading_t want = read_plainly(text, dat, sizes.chunk);
    double high = 0.0, low = 0.0;
    if (!want.values.empty()) {
        high = *std::max_element(want.values.begin(), want.values.end());
        low = *std::min_element(want.values.begin(), want.values.end());
    }
    const double high0 = std::max(high, 0.0), low0 = std::min(low, 0.0);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const reading_t opened = open_with(path, sizes, rescaled);
    const reading_t converted = also_convert ? convert_with(path, sizes) : reading_t();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(want.rc, opened.rc);
    EXPECT_EQ(want.bad_line, opened.bad_line);
    if (want.bad_line) {
        EXPECT_EQ(want.kind, opened.kind);
    }
    if (want.rc == 1 && opened.rc == 1 && rescaled) {
        // The scale the model takes for the values' own volts, each value on its nearest
        // code there.
        EXPECT_EQ(want.values.size(), opened.points);
        const cfg_scale_bounds_t bounds = cfg_scale_bounds_of(k_rescaled_model, 10.0, LIB_CH1);
        const cfg_wv_scale_t scale = cfg_scale_bounded({k_rescaled_amp, 0.0f}, bounds, [&](cfg_volts_span_t &v) {
            v.lo = low;
            v.hi = high;
            v.half_code = k_rescaled_amp / 65534.0 * 0.5;
            return true;
        });
        EXPECT_LT(scale.amp, k_rescaled_amp) << "the file's own scale is not the one opened";
        EXPECT_TRUE(opened.scale == scale) << opened.scale.amp << " V on " << opened.scale.offset << " V";
        EXPECT_EQ(nearest_codes(want.values, scale), opened.samples);
    } else if (want.rc == 1 && opened.rc == 1 && past && high > 3.0) {
        // The scale of the values' own volts, each value on its nearest code there.
        EXPECT_EQ(want.values.size(), opened.points);
        const cfg_wv_scale_t scale = cfg_scale_spanning(low, high);
        EXPECT_TRUE(opened.scale == scale) << opened.scale.amp << " V on " << opened.scale.offset << " V";
        EXPECT_EQ(nearest_codes(want.values, scale), opened.samples);
    } else if (want.rc == 1 && opened.rc == 1) {
        EXPECT_EQ(want.values.size(), opened.points);
        const double h = levels_given ? 3.0 : dat ? high0 : high;
        const double l = levels_given ? -1.0 : dat ? low0 : low;
        EXPECT_EQ(scaled(want.values, h, l), opened.samples);
        EXPECT_EQ(want.bad_line ? want.values.size() : 0u, opened.values_before);
    }

    if (also_convert) {
        EXPECT_EQ(want.rc, converted.rc);
        EXPECT_EQ(want.bad_line, converted.bad_line);
        if (want.bad_line) {
            EXPECT_EQ(want.kind, converted.kind);
        }
        if (want.rc == 1 && converted.rc == 1) {
            EXPECT_EQ(scaled(want.values, high0, low0), converted.samples);
        }
    }
    return {want.rc, want.bad_line != 0};
}

// Small chunks and windows put every end of both next to every part of a row: the rows
// and the padding make files of every length from shorter than a window to longer than
// two chunks, each once as it is and once with its layout's tail (blank lines and blanks
// after the data, which end it, or lines that are not blank, which are reported). The
// conversion reads as File > Open does; it is compared on some layouts.
TEST(TextCollect, EveryWindowAndChunkEndGivesThePlainReading)
{
    const cfg_text_sizes_t sizes{80, 16};
    const std::string params = "amp,4\r\noffset,1\r\nfrequency,10\r\nphase,0\r\nxpos,value\r\n";
    const std::pair<int, bool> read{1, false}, warned{1, true}, few{-11, false}, unreadable{-13, true},
        no_header{-13, false};
    // name, head, row, line end, final line end, bad last value, tail, levels given, rows,
    // fixed rows, padding before the header, conversion compared, outcomes reached
    const layout_t layouts[] = {
        {"lf.csv", "Second,Volt\n", "%s,", "\n", false, nullptr, "\n\n", false, 1, false, false, true, {read, few}},
        {"lf_final.csv", "Second,Volt\n", "%s,", "\n", true, nullptr, " \n\t\n ", false, 1, false, false, false,
         {read, few}},
        {"crlf.csv", "xpos,value\r\n", "%s,", "\r\n", false, nullptr, " \r\n", false, 1, false, false, false,
         {read, few}},
        {"crlf_final.csv", "xpos,value\r\n", "%s,", "\r\n", true, nullptr, "\r\n\r\n", false, 1, false, false, false,
         {read, few}},
        {"parameters.csv", params, "%s,", "\r\n", false, nullptr, "\r\n  \r\n", true, 1, false, false, false,
         {read, few}},
        {"parameters_past.csv", params, "%s,", "\r\n", false, "3.5", "\r\n  \r\n", true, 1, false, false, false,
         {read, few}, "", false, true},
        {"parameters_rescaled.csv", "amp,40\nfrequency,10\noffset,0\nphase,0\nxpos,value\n", "%s,", "\n", false,
         nullptr, "\n \n", false, 1, false, false, false, {read, few}, "", true},
        {"columns.csv", "Date,Probe,Time,Ampl\n", "d,p,%s,", "\n", false, nullptr, "\n,\n", false, 1, false, false,
         false, {read, warned, few, unreadable}},
        {"space.dat", "", "%s ", "\n", false, nullptr, "\n \n", false, 1, false, false, true, {read, few, no_header}},
        {"tab_crlf.dat", "", "%s\t", "\r\n", true, nullptr, "\t\r\n", false, 1, false, false, false, {read, few}},
        {"header.dat", "xpos,value\r\n", "%s,", "\r\n", false, nullptr, "\r\n", false, 1, false, false, false,
         {read, few}},
        // One column: the rows are the values.
        {"one_column.dat", "", "", "\n", false, nullptr, "\n\n", false, 1, false, false, false, {read, few, no_header}},
        {"one_column_final.dat", "", "", "\n", true, nullptr, " \n\t\n", false, 1, false, false, true, {read, few}},
        {"one_column_crlf.dat", "", "", "\r\n", false, nullptr, "  ", false, 1, false, false, false, {read, no_header}},
        {"one_column_crlf_final.dat", "", "", "\r\n", true, nullptr, "\r\n \r\n", false, 1, false, false, false,
         {read, few}},
        // An empty value with a row after it, and a row without its value column.
        {"empty_value.dat", "", "", "\n", true, "", "7\n", false, 2, false, false, true, {read, warned, few, unreadable}},
        {"empty_value_crlf.dat", "", "", "\r\n", true, "", "\r\n-7\r\n", false, 2, false, false, false,
         {read, warned, few, unreadable}},
        {"empty_value.csv", "xpos,value\n", "%s,", "\n", true, "", "\n", false, 1, false, false, false,
         {warned, unreadable}},
        // An empty value with more fields after it.
        {"empty_value_then_more.csv", "xpos,value\n", "%s,", "\n", true, ",-0.5", "\n", false, 1, false, false,
         false, {warned, unreadable}},
        {"blank_value_then_more_crlf.csv", "xpos,value\r\n", "%s,", "\r\n", false, " ,x", "\r\n", false, 1, false,
         false, true, {warned, unreadable}},
        {"no_value_column.csv", "xpos,value\n", "%s,", "\n", true, nullptr, "\n8\n", false, 1, false, false, false,
         {read, warned, few, unreadable}},
        // A last row that is no number, after many rows and after one.
        {"bad_last.csv", "xpos,value\n", "%s,", "\n", false, "abc", "\n\n", false, 1, false, false, true,
         {warned, unreadable}},
        {"bad_last_crlf.dat", "", "%s ", "\r\n", true, "1e+40", "\r\n", false, 1, false, false, false,
         {warned, unreadable}},
        {"one_row_then_bad.csv", "xpos,value\r\n", "%s,", "\r\n", false, "x", "\r\n", false, 2, true, false, false,
         {few, unreadable}},
        {"one_row_then_bad.dat", "", "%s ", "\n", true, "nan", " ", false, 2, true, false, true,
         {few, unreadable, no_header}},
        // The header line's end before and after the end of the first chunk.
        {"header_end.csv", "Time,Ampl\n", "%s,", "\n", false, nullptr, "\n", false, 4, true, true, true,
         {read, few, no_header}},
        {"header_end_crlf.dat", "xpos,value\r\n", "%s,", "\r\n", true, nullptr, "\r\n\r\n", false, 4, true, true,
         true, {read, few, no_header}},
        // Lines of blanks, or empty ones, between rows: passed over where the value has
        // a column before it, the end of the data in a one-column file.
        {"blanks_between.dat", "", "%s ", "\n", false, nullptr, "\n", false, 1, false, false, true,
         {read, few, no_header}, "  \n"},
        {"blanks_between_tab_crlf.dat", "", "%s\t", "\r\n", true, nullptr, "\t\r\n", false, 1, false, false, false,
         {read, few}, "\t \r\n\r\n"},
        {"blanks_between_header.dat", "Time,Ampl\n", "%s,", "\n", true, nullptr, "\n", false, 1, false, false, false,
         {read, few}, " \n"},
        {"blanks_between.csv", "xpos,value\r\n", "%s,", "\r\n", false, "", "\r\n", false, 1, false, false, false,
         {warned, unreadable}, "\r\n \t\r\n"},
        {"blank_between_one_column.dat", "", "", "\n", true, nullptr, "\n", false, 1, false, false, true,
         {read, warned, few}, " \n"},
    };
    for (const layout_t &l : layouts) {
        SCOPED_TRACE(l.name);
        const size_t row_bytes = file_of(l, 2, 0).size() - file_of(l, 1, 0).size();
        std::set<std::pair<int, bool>> seen;
        // Rows of one length and padding shorter than a row make every length; a layout
        // of a fixed row count is padded over two chunks and windows.
        const size_t pad_max = l.fixed_rows ? sizes.chunk + 2 * sizes.window : row_bytes;
        for (int rows = l.rows; l.fixed_rows ? rows == l.rows : file_of(l, rows - 1, 0).size() < 2 * (sizes.chunk + sizes.window);
             ++rows) {
            for (size_t pad = 0; pad < pad_max; ++pad) {
                for (bool tail : {false, true}) {
                    const std::string text = file_of(l, rows, pad, tail);
                    SCOPED_TRACE(std::to_string(rows) + " rows, padding " + std::to_string(pad) + ", " +
                                 std::to_string(text.size()) + " bytes" + (tail ? ", with the tail" : ""));
                    write_file(l.name, text);
                    seen.insert(
                        expect_plain_reading(l.name, text, is_dat(l), l.levels_given, sizes, l.convert, l.rescaled,
                                             l.past));
                    if (HasFailure())
                        return;
                }
            }
        }
        // The table reaches each outcome it is meant to.
        EXPECT_EQ(l.outcomes, seen);
    }
}

// The file of the report at the real sizes: 7 MB, its last row without a line feed
// starting 2 bytes before the end of the first read window.
TEST(TextCollect, LastRowAtTheRealWindowEndIsRead)
{
    const cfg_text_sizes_t sizes;
    const std::string head = "Second,Volt\n";
    const size_t window_end = head.size() - 1 + cfg_text_file_t(sizes.chunk, sizes.window).window();
    const std::string last = "626048,0.5";
    std::string text = head;
    text.reserve(window_end + last.size());
    size_t rows = 0;
    for (int i = 100000; text.size() + 32 < window_end - 2; ++i, ++rows)
        text += std::to_string(i) + (i % 2 ? ",0.5\n" : ",-0.25\n");
    // One row padded with zeros to put the last row in place.
    const std::string tail = ",0.125\n";
    text += std::string(window_end - 2 - text.size() - tail.size() - 6, '0') + "626047" + tail;
    ASSERT_EQ(window_end - 2, text.size());
    text += last;
    rows += 2;
    write_file("report.csv", text);
    ASSERT_EQ(rows, read_plainly(text, false, sizes.chunk).values.size());
    expect_plain_reading("report.csv", text, false, false, sizes);
}

// At the real sizes, where the stretches of a window are read in parallel: 400,000 rows
// end without a report after a line end, blank lines or blanks, also when the blank
// lines run on over more than a read window, and read whole with lines of blanks between
// them where they have an x column; an empty line with rows after it, however far after,
// is reported.
TEST(TextCollect, ManyRowsEndWithoutAReportUnlessRowsFollowAnEmptyLine)
{
    const uint32 rows = 400000;
    const std::string window_of_blank_lines(size_t(9) << 20, '\n');
    struct
    {
        const char *name;
        const char *head;
        const char *eol;
        std::string tail;
        size_t empty_line_before; // the row an empty line comes before, 0 for none
        uint32 points;
        uint64 reported; // the line reported, 0 for none
        const char *between = ""; // a line before every seventh row
    } cases[] = {
        {"lf.dat", "", "\n", "", 0, rows, 0},
        {"crlf.dat", "", "\r\n", "", 0, rows, 0},
        {"blank_lines.dat", "", "\n", "\n \n\t\n", 0, rows, 0},
        {"blanks.dat", "", "\r\n", "\r\n  \t", 0, rows, 0},
        {"many_blank_lines.dat", "", "\n", window_of_blank_lines, 0, rows, 0},
        {"blank_lines.csv", "xpos,value\r\n", "\r\n", "\r\n\r\n", 0, rows, 0},
        {"many_blank_lines.csv", "xpos,value\n", "\n", window_of_blank_lines, 0, rows, 0},
        {"empty_line.dat", "", "\n", "", 300001, 300000, 300001},
        {"rows_after_blank_lines.dat", "", "\n", window_of_blank_lines + "5\n", 0, rows, rows + 1},
        {"blanks_between_space.dat", "", "\n", "\n", 0, rows, 0, "  \n"},
        {"blanks_between_tab.dat", "", "\r\n", "", 0, rows, 0, "\t\r\n \r\n"},
        {"blanks_between.csv", "xpos,value\n", "\n", "", 0, rows, 0, " \n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const char *x_sep = name.find(".csv") != std::string::npos ? ","
                            : name.find("space") != std::string::npos ? " "
                            : name.find("tab") != std::string::npos   ? "\t"
                                                                       : nullptr;
        std::string text = c.head;
        for (uint32 i = 1; i <= rows; ++i) {
            if (i == c.empty_line_before)
                text += c.eol;
            if (i % 7 == 0)
                text += c.between;
            if (x_sep)
                text += std::to_string(i) + x_sep;
            text += i % 2 ? "0.5" : "-0.5";
            text += c.eol;
        }
        text += c.tail;
        write_file(c.name, text);
        testing::internal::CaptureStdout();
        const reading_t r = open_with(c.name, cfg_text_sizes_t());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(1, r.rc);
        EXPECT_EQ(c.points, r.points);
        EXPECT_EQ(c.reported, r.bad_line);
    }
}

// The work beside a window's collection (reading the next window, writing the last one's
// values) wakes more threads only when it is worth a thread: the few bytes of a small
// file's window stay on the calling thread, megabytes get the team.
TEST(TextCollect, SideWorkTakesThreadsByItsBytes)
{
    const test_team_scope_t team(4);
    const std::string text = "1\n2\n3\n";
    struct
    {
        const char *name;
        int count;
        uint64 bytes;
        int threads;
    } cases[] = {
        {"the next window of a small file", 1, 16, 1},
        {"its pieces and a write of a few values", 2, 40, 1},
        {"the next window of megabytes, in pieces", 8, uint64(8) << 20, 4},
        {"a write of megabytes of values", 1, uint64(6) << 20, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> runs{0}, widest{0};
        const cfg_side_work_t side{c.count,
                                   [&](int) {
                                       ++runs;
                                       for (int w = widest; w < omp_get_num_threads() &&
                                                            !widest.compare_exchange_weak(w, omp_get_num_threads());) {
                                       }
                                   },
                                   c.bytes};
        std::size_t pos = 0;
        cfg_text_values_t values;
        cfg_collect_text_values(text.data(), text.size(), 0, ',', true, pos, values, side);
        EXPECT_EQ(3u, values.count);
        EXPECT_EQ(c.count, runs.load());
        EXPECT_EQ(c.threads, widest.load());
    }
}

} // namespace
