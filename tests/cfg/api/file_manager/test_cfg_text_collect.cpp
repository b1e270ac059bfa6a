// Text waveform files read window by window: wherever a read window or a chunk ends (in
// a row before its value column, just after a line feed, inside a CR LF pair, inside the
// header line), File > Open and the conversion to a raw sample file give what a plain
// reading of the file line by line gives.
#include "cfg_bin_main.h"
#include "cfg_file_main.h"
#include "cfg_outside_file.h"
#include "cfg_text_file.h"
#include "file_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- the plain reading ----

struct plain_reading_t
{
    int rc = 1;
    std::vector<float> values;
    uint64 bad_line = 0; // the line (from 1) the data stopped at as no number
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

// A finite float with nothing but white space after it.
bool number_field(const std::string &field, float &value)
{
    char *end = nullptr;
    errno = 0;
    const float v = std::strtof(field.c_str(), &end);
    if (end == field.c_str() || errno == ERANGE || !only_space(end) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The formats as specified: the first key word found in the first chunk names the value
// column, the data starts on the line after the header (a header line not ended within
// the first chunk leaves the first chunk without values); a headerless .dat file takes its
// separator from the first line. Rows are read until the first one that is no number; a
// row counts in the chunk that holds its end, and at the end of the first chunk at least
// 2 values must have been read.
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
    for (size_t i = first_row; i < lines.size(); ++i) {
        if (lines[i].end >= chunk && r.values.size() < 2) {
            r.rc = -11;
            return r;
        }
        const std::vector<std::string> f = fields_of(file.substr(lines[i].begin, lines[i].end - lines[i].begin), separator);
        if (f.size() <= column)
            break; // the files of this test end their data so only after the last row
        float x = 0.0f, v = 0.0f;
        const bool x_ok = column == 0 || only_space(f[column - 1].c_str()) || number_field(f[column - 1], x);
        if (!x_ok || !number_field(f[column], v)) {
            r.bad_line = i + 1;
            break;
        }
        r.values.push_back(v);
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
    const char *last_row; // the text of a last row that is no number, or nullptr
    bool levels_given;    // parameter lines give high 3 and low -1
    int rows;             // the fewest rows, or the only count with fixed_rows
    bool fixed_rows;
    bool pad_header;      // the padding lengthens a line before the header, not a row
    bool convert;         // the conversion to a raw sample file is compared too
    std::vector<int> outcomes;
};

bool is_dat(const layout_t &l)
{
    return std::string(l.name).find(".dat") != std::string::npos;
}

// `rows` rows; `pad` more digits in the x field of the third row from the end (or a line
// of that many "#" before the header).
std::string file_of(const layout_t &l, int rows, size_t pad)
{
    std::string text = l.pad_header ? std::string(pad, '#') + l.eol + l.head : l.head;
    for (int i = 0; i < rows; ++i) {
        const bool padded = !l.pad_header && i == std::max(0, rows - 3);
        char x[160];
        std::snprintf(x, sizeof x, "%s%03d", std::string(padded ? pad : 0, '0').c_str(), i + 1);
        char row[256];
        std::snprintf(row, sizeof row, l.row, x);
        text += row;
        if (i == rows - 1 && l.last_row) {
            text += l.last_row;
        } else {
            char value[16];
            std::snprintf(value, sizeof value, "%+.2f", double((i * 37) % 200 - 100) / 100.0);
            text += value;
        }
        if (i < rows - 1 || l.final_eol)
            text += l.eol;
    }
    return text;
}


// ---- the readers ----

using samples_t = std::vector<short int>;

samples_t scaled(const std::vector<float> &values, float high, float low)
{
    samples_t out(values.size());
    cfg_convert_float2short_block(values.data(), values.size(), high, low, out.data());
    return out;
}

struct reading_t
{
    int rc = 0;
    samples_t samples;
    uint32 points = 0;
    uint64 bad_line = 0;
    uint64 values_before = 0;
};

// File > Open's reading.
reading_t open_with(const std::string &path, const cfg_text_sizes_t &sizes)
{
    test_wave_t wave;
    cfg_file_main_t file(path);
    file.reader->set_text_sizes(sizes);
    reading_t r;
    r.rc = file.open_outside_file(path, *wave.get_wv_data());
    r.samples = samples_of(*wave.get_wv_data());
    r.points = *file.reader->get_points();
    r.bad_line = file.reader->get_unreadable_line();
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
    return r;
}

// File > Open's reading of one file, and when asked the conversion's, against its plain
// reading; the plain reading's status.
int expect_plain_reading(const std::string &path, const std::string &text, bool dat, bool levels_given,
                         const cfg_text_sizes_t &sizes, bool also_convert = true)
{
    const plain_reading_t want = read_plainly(text, dat, sizes.chunk);
    float high = 0.0f, low = 0.0f;
    if (!want.values.empty()) {
        high = *std::max_element(want.values.begin(), want.values.end());
        low = *std::min_element(want.values.begin(), want.values.end());
    }
    const float high0 = std::max(high, 0.0f), low0 = std::min(low, 0.0f);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const reading_t opened = open_with(path, sizes);
    const reading_t converted = also_convert ? convert_with(path, sizes) : reading_t();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(want.rc, opened.rc);
    EXPECT_EQ(want.bad_line, opened.bad_line);
    if (want.rc == 1 && opened.rc == 1) {
        EXPECT_EQ(want.values.size(), opened.points);
        const float h = levels_given ? 3.0f : dat ? high0 : high;
        const float l = levels_given ? -1.0f : dat ? low0 : low;
        EXPECT_EQ(scaled(want.values, h, l), opened.samples);
        EXPECT_EQ(want.bad_line ? want.values.size() : 0u, opened.values_before);
    }

    if (also_convert) {
        EXPECT_EQ(want.rc, converted.rc);
        EXPECT_EQ(want.bad_line, converted.bad_line);
        if (want.rc == 1 && converted.rc == 1) {
            EXPECT_EQ(scaled(want.values, high0, low0), converted.samples);
        }
    }
    return want.rc;
}

// Small chunks and windows put every end of both next to every part of a row: the rows
// and the padding make files of every length from shorter than a window to longer than
// two chunks. The conversion reads as File > Open does; it is compared on some layouts.
TEST(TextCollect, EveryWindowAndChunkEndGivesThePlainReading)
{
    const cfg_text_sizes_t sizes{80, 16};
    const std::string params = "amp,4\r\noffset,1\r\nfrequency,10\r\nphase,0\r\nxpos,value\r\n";
    // name, head, row, line end, final line end, bad last row, levels given, rows,
    // fixed rows, padding before the header, conversion compared, outcomes reached
    const layout_t layouts[] = {
        {"lf.csv", "Second,Volt\n", "%s,", "\n", false, nullptr, false, 1, false, false, true, {1, -11}},
        {"lf_final.csv", "Second,Volt\n", "%s,", "\n", true, nullptr, false, 1, false, false, false, {1, -11}},
        {"crlf.csv", "xpos,value\r\n", "%s,", "\r\n", false, nullptr, false, 1, false, false, false, {1, -11}},
        {"crlf_final.csv", "xpos,value\r\n", "%s,", "\r\n", true, nullptr, false, 1, false, false, false, {1, -11}},
        {"parameters.csv", params, "%s,", "\r\n", false, nullptr, true, 1, false, false, false, {1, -11}},
        {"columns.csv", "Date,Probe,Time,Ampl\n", "d,p,%s,", "\n", false, nullptr, false, 1, false, false, false,
         {1, -11}},
        {"space.dat", "", "%s ", "\n", false, nullptr, false, 1, false, false, true, {1, -13}},
        {"tab_crlf.dat", "", "%s\t", "\r\n", true, nullptr, false, 1, false, false, false, {1, -11}},
        {"header.dat", "xpos,value\r\n", "%s,", "\r\n", false, nullptr, false, 1, false, false, false, {1, -11}},
        // A last row that is no number, after many rows and after one.
        {"bad_last.csv", "xpos,value\n", "%s,", "\n", false, "abc", false, 1, false, false, true, {1, -13}},
        {"bad_last_crlf.dat", "", "%s ", "\r\n", true, "1e+40", false, 1, false, false, false, {1, -13}},
        {"one_row_then_bad.csv", "xpos,value\r\n", "%s,", "\r\n", false, "x", false, 2, true, false, false,
         {-11, -13}},
        {"one_row_then_bad.dat", "", "%s ", "\n", true, "nan", false, 2, true, false, true, {-11, -13}},
        // The header line's end before and after the end of the first chunk.
        {"header_end.csv", "Time,Ampl\n", "%s,", "\n", false, nullptr, false, 4, true, true, true, {1, -11, -13}},
        {"header_end_crlf.dat", "xpos,value\r\n", "%s,", "\r\n", true, nullptr, false, 4, true, true, true,
         {1, -11, -13}},
    };
    for (const layout_t &l : layouts) {
        SCOPED_TRACE(l.name);
        const size_t row_bytes = file_of(l, 2, 0).size() - file_of(l, 1, 0).size();
        std::set<int> seen;
        // Rows of one length and padding shorter than a row make every length; a layout
        // of a fixed row count is padded over two chunks and windows.
        const size_t pad_max = l.fixed_rows ? sizes.chunk + 2 * sizes.window : row_bytes;
        for (int rows = l.rows; l.fixed_rows ? rows == l.rows : file_of(l, rows - 1, 0).size() < 2 * (sizes.chunk + sizes.window);
             ++rows) {
            for (size_t pad = 0; pad < pad_max; ++pad) {
                const std::string text = file_of(l, rows, pad);
                SCOPED_TRACE(std::to_string(rows) + " rows, padding " + std::to_string(pad) + ", " +
                             std::to_string(text.size()) + " bytes");
                write_file(l.name, text);
                seen.insert(expect_plain_reading(l.name, text, is_dat(l), l.levels_given, sizes, l.convert));
                if (HasFailure())
                    return;
            }
        }
        // The table reaches each outcome it is meant to.
        EXPECT_EQ(std::set<int>(l.outcomes.begin(), l.outcomes.end()), seen);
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

} // namespace
