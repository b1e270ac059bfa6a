#include "cfg_csv_main.h"
#include "cfg_dat_main.h"
#include "cfg_file_main.h"
#include "cfg_file_text.h"
#include "cfg_instr_limit.h"
#include "cfg_outside_file.h"
#include "cfg_wv_scale.h"
#include "file_test_util.h"
#include "test_csv_line_ends.h"
#include "lib_parallel.h"
#include "test_team_scope.h"
#include "test_file_modes_hold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using samples_t = std::vector<short int>;

struct open_result_t
{
    int rc;
    samples_t samples;
    float high, low, freq, phase, record_amp, record_offset;
    uint32 points;
};

open_result_t open_file(const std::string &path)
{
    test_wave_t wave;
    cfg_file_main_t file(path);
    open_result_t r;
    r.rc = file.open_outside_file(path, *wave.get_wv_data());
    r.samples = samples_of(*wave.get_wv_data());
    r.high = *file.reader->get_high();
    r.low = *file.reader->get_low();
    r.freq = *file.reader->get_freq();
    r.phase = *file.reader->get_phase();
    r.points = *file.reader->get_points();
    r.record_amp = wave.get_wv_data()->amp;
    r.record_offset = wave.get_wv_data()->offset;
    return r;
}

TEST(CsvReader, AcceptsEachHeaderKeyWord)
{
    // The last one has bare LF lines; "Time,Ampl" stands after two other fields.
    const char *files[] = {"header_second_volt.csv", "header_xpos_value.csv", "header_time_ampl.csv",
                           "header_second_value_lf.csv", "last_row_without_lf.csv"};
    for (const char *name : files) {
        SCOPED_TRACE(name);
        open_result_t r = open_file(fixture(name));
        ASSERT_EQ(1, r.rc);
        EXPECT_EQ((samples_t{-32767, 0, 32767}), r.samples);
        EXPECT_EQ(3u, r.points);
        EXPECT_FLOAT_EQ(1.0f, r.high);
        EXPECT_FLOAT_EQ(-1.0f, r.low);
        EXPECT_FLOAT_EQ(1000.0f, r.freq);
        EXPECT_FLOAT_EQ(0.0f, r.phase);
        EXPECT_FLOAT_EQ(2.0f, r.record_amp);
        EXPECT_FLOAT_EQ(0.0f, r.record_offset);
    }
}

TEST(CsvReader, ValueColumnCountsTheFieldsBeforeTheKeyWord)
{
    cfg_csv_main_t reader;
    const std::string text = read_file(fixture("header_time_ampl.csv"));
    int column = 0;
    size_t pos = 0;
    EXPECT_EQ(3, reader.get_first_xpos_ypos(text, column, pos));
    EXPECT_EQ(3, column);
    EXPECT_EQ(text.find('\n'), pos);
}

TEST(CsvReader, TwoRowsGiveFullScaleBothWays)
{
    open_result_t r = open_file(fixture("two_rows.csv"));
    ASSERT_EQ(1, r.rc);
    EXPECT_EQ((samples_t{-32767, 32767}), r.samples);
}

TEST(CsvReader, ParameterLinesGiveLevelsFrequencyAndPhase)
{
    open_result_t r = open_file(fixture("parameters.csv"));
    ASSERT_EQ(1, r.rc);
    // offset + amp/2 is full scale.
    EXPECT_EQ((samples_t{32767, -32767, 0}), r.samples);
    EXPECT_FLOAT_EQ(3.0f, r.high);
    EXPECT_FLOAT_EQ(-1.0f, r.low);
    EXPECT_FLOAT_EQ(2500.0f, r.freq);
    EXPECT_FLOAT_EQ(90.0f, r.phase);
    EXPECT_FLOAT_EQ(4.0f, r.record_amp);
    EXPECT_FLOAT_EQ(1.0f, r.record_offset);
}

// A parameter line reads whole whether it ends in CR LF, in a bare LF or with the text
// (the last line, after the rows, where it also ends the data). A lost last digit moves
// the scale, so the rows at its ends would no longer be full scale and 0 V no mid code.
TEST(CsvReader, ParameterLineKeepsEveryCharacterWhateverItsLineEnd)
{
    const std::vector<std::string> lines = {"data length,3", "frequency,1234.5", "amp,19.263", "offset,-0.2685",
                                            "phase,12.5"};
    const std::vector<std::string> rows = {"xpos,value", "1,9.363", "2,-9.9", "3,-0.2685"};
    for (const test_csv_text_t &c : test_csv_line_ends(lines, rows)) {
        SCOPED_TRACE(c.name);
        write_file(c.name, c.text);
        testing::internal::CaptureStdout();
        open_result_t r = open_file(c.name);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(1, r.rc);
        EXPECT_EQ(1234.5f, r.freq);
        EXPECT_EQ(19.263f, r.record_amp);
        EXPECT_EQ(-0.2685f, r.record_offset);
        EXPECT_EQ(12.5f, r.phase);
        EXPECT_EQ((samples_t{32767, -32767, 0}), r.samples);
    }
    // The same from a file of bare LF lines as another program wrote it.
    open_result_t r = open_file(fixture("parameters_bare_lf.csv"));
    ASSERT_EQ(1, r.rc);
    EXPECT_FLOAT_EQ(2000.0f, r.freq);
    EXPECT_FLOAT_EQ(90.0f, r.phase);
    EXPECT_FLOAT_EQ(4.0f, r.record_amp);
    EXPECT_FLOAT_EQ(1.0f, r.record_offset);
}

TEST(CsvReader, NonNumericParameterKeepsItsDefaultAndCountsAsMissing)
{
    // "amp,volts": amp stays 2.0, so the levels come from the values (0 to 4).
    test_wave_t wave;
    cfg_file_main_t file(fixture("parameter_not_a_number.csv"));
    ASSERT_EQ(1, file.open_outside_file(fixture("parameter_not_a_number.csv"), *wave.get_wv_data()));
    EXPECT_FLOAT_EQ(2.0f, *file.reader->get_amp());
    EXPECT_FLOAT_EQ(2500.0f, *file.reader->get_freq());
    EXPECT_FLOAT_EQ(4.0f, *file.reader->get_high());
    EXPECT_FLOAT_EQ(0.0f, *file.reader->get_low());
    EXPECT_EQ((samples_t{32767, -32767, 0}), samples_of(*wave.get_wv_data()));
}

TEST(CsvReader, LettersInAValueEndTheData)
{
    testing::internal::CaptureStdout();
    open_result_t r = open_file(fixture("bad_row.csv"));
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(1, r.rc);
    EXPECT_EQ((samples_t{32767, -32767}), r.samples);
    EXPECT_EQ(2u, r.points);
    EXPECT_NE(std::string::npos, out.find("+++cfg_csv_main_t::get_next_point():stof error!!\n"));
}

// A field is a number only when nothing but white space follows it, up to the next
// separator or the line end; a row with any other field before the value is malformed.
TEST(TextReader, FieldsAreWholeNumbersOrTheRowIsMalformed)
{
    struct
    {
        const char *name;
        const char *text;
        int rc;
        samples_t samples;
    } cases[] = {
        {"semicolons.csv", "xpos,value\r\n1;0,0200\r\n2;0,0300\r\n", -13, {}},
        {"semicolons_with_parameters.csv",
         "frequency,1000\r\namp,2\r\noffset,0\r\nphase,0\r\nxpos,value\r\n1;0,0200\r\n2;0,0300\r\n", -13, {}},
        {"unit_after_value.csv", "xpos,value\n1,0.5V\n2,-0.5V\n", -13, {}},
        {"letters_in_xpos.csv", "xpos,value\n1a,0.5\n2a,-0.5\n", -13, {}},
        {"space_and_cr_after.csv", "xpos,value\r\n1 ,1 \r\n2\t,-1\t\r\n", 1, {32767, -32767}},
        {"column_after_value.csv", "xpos,value,note\n1,1,a\n2,-1,b\n", 1, {32767, -32767}},
        {"empty_xpos.csv", "xpos,value\n,1\n,-1\n", 1, {32767, -32767}},
        {"bad_second_row.csv", "xpos,value\n1,1\n2,-1\n3;0,5\n4,0\n", 1, {32767, -32767}},
        {"unit_after_value.dat", "1 0.5V\n2 -0.5V\n", -13, {}},
        // Not a point count the file lacks: a row that cannot be read.
        {"beyond_float.csv", "xpos,value\n1,1e40\n2,1\n", -13, {}},
        {"bad_after_one_row.csv", "xpos,value\n1,1\n2,x\n3,1\n", -13, {}},
        {"beyond_float.dat", "1 1e40\n2 1\n", -13, {}},
        {"spaces.dat", "1  1 \n2  -1\n", 1, {32767, -32767}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.name, c.text);
        testing::internal::CaptureStdout();
        open_result_t r = open_file(c.name);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.rc, r.rc);
        if (r.rc == 1) {
            EXPECT_EQ(c.samples, r.samples);
        }
        if (std::string(c.name).find("bad") != std::string::npos || r.rc != 1) {
            EXPECT_NE(std::string::npos, out.find("+++cfg_csv_main_t::get_next_point():stof error!!\n"));
        }
    }
}

// The data stops at the first row that is no number; the reader tells its line, header
// lines counted, and the values read before it.
TEST(TextReader, RowThatIsNoNumberStopsTheDataAndIsReported)
{
    struct
    {
        const char *name;
        const char *head;
        int head_lines;
        char separator;
    } files[] = {
        {"hundred.csv", "xpos,value\n", 1, ','},
        {"hundred_crlf.csv", "amp,1\r\noffset,0\r\nfrequency,50\r\nphase,0\r\nxpos,value\r\n", 5, ','},
        {"hundred.dat", "", 0, ' '},
        {"hundred_header.dat", "Time,Ampl\n", 1, ','},
    };
    const char *bad_values[] = {"1e+40", "abc", "nan", "-inf", ""};
    for (const auto &f : files) {
        const bool crlf = std::string(f.head).find('\r') != std::string::npos;
        for (const char *bad : bad_values) {
            for (int bad_row : {50, 100}) {
                SCOPED_TRACE(std::string(f.name) + ", row " + std::to_string(bad_row) + " \"" + bad + "\"");
                std::string text = f.head;
                for (int row = 1; row <= 100; ++row) {
                    text += std::to_string(row) + f.separator;
                    text += row == bad_row ? bad : (row % 2 ? "0.5" : "-0.5");
                    text += crlf ? "\r\n" : "\n";
                }
                write_file(f.name, text);
                test_wave_t wave;
                cfg_file_main_t file(f.name);
                testing::internal::CaptureStdout();
                const int rc = file.open_outside_file(f.name, *wave.get_wv_data());
                testing::internal::GetCapturedStdout();
                ASSERT_EQ(1, rc);
                samples_t expected(size_t(bad_row - 1));
                for (size_t i = 0; i < expected.size(); ++i)
                    expected[i] = i % 2 ? -32767 : 32767;
                EXPECT_EQ(expected, samples_of(*wave.get_wv_data()));
                EXPECT_EQ(uint32(bad_row - 1), *file.reader->get_points());
                EXPECT_EQ(uint64(bad_row + f.head_lines), file.reader->get_unreadable_line());
                EXPECT_EQ(uint64(bad_row - 1), file.reader->get_values_before_unreadable());
                EXPECT_EQ(*bad ? cfg_unreadable_t::not_a_number : cfg_unreadable_t::empty_value,
                          file.reader->get_unreadable_kind());
            }
        }
    }
    // A file read to its end, and one cut short for its count, name no line.
    write_file("clean.csv", "xpos,value\n1,1\n2,-1\n");
    write_file("short.csv", "xpos,value\n1,1\n");
    for (const char *name : {"clean.csv", "short.csv"}) {
        test_wave_t wave;
        cfg_file_main_t file(name);
        file.open_outside_file(name, *wave.get_wv_data());
        EXPECT_EQ(0u, file.reader->get_unreadable_line()) << name;
    }
}

// A value column with nothing in it is an empty value whatever fields follow it, as at
// the end of its line; text in it is no number, and a value is read, whatever follows. In a file separated by
// spaces or tabs a run of them stands before the value, which is then what is read.
TEST(TextReader, EmptyValueBeforeFurtherFieldsIsAnEmptyValue)
{
    const cfg_unreadable_t empty = cfg_unreadable_t::empty_value, text = cfg_unreadable_t::not_a_number;
    const struct
    {
        const char *name;
        const char *head;
        const char *other_row; // rows 1, 2 and 4, with the row number as %d
        const char *row;       // row 3
        uint64 line;           // the line reported, 0 for none
        cfg_unreadable_t kind;
    } cases[] = {
        {"comma_then_value.csv", "xpos,value\n", "%d,0.5\n", "3,,-0.5\n", 4, empty},
        {"blank_then_text.csv", "xpos,value\r\n", "%d,0.5\r\n", "3, ,x\r\n", 4, empty},
        {"tab_then_values.csv", "xpos,value\n", "%d,0.5\n", "3,\t,5,6\n", 4, empty},
        {"third_column.csv", "Date,Probe,Time,Ampl\n", "d,p,%d,0.5\n", "d,p,3,,1\n", 4, empty},
        {"comma_then_value.dat", "", "%d,0.5\n", "3,,-0.5\n", 3, empty},
        {"comma_then_value_header.dat", "Time,Ampl\n", "%d,0.5\n", "3,,1\n", 4, empty},
        // As before.
        {"empty.csv", "xpos,value\n", "%d,0.5\n", "3,\n", 4, empty},
        {"blank.csv", "xpos,value\n", "%d,0.5\n", "3,  \n", 4, empty},
        {"letters.csv", "xpos,value\n", "%d,0.5\n", "3,abc\n", 4, text},
        {"letters_then_empty.csv", "xpos,value\n", "%d,0.5\n", "3,abc,,\n", 4, text},
        {"no_value_column.csv", "xpos,value\n", "%d,0.5\n", "3\n", 4, text},
        {"spaces_then_text.dat", "", "%d 0.5\n", "3  x\n", 3, text},
        {"tabs_then_text.dat", "", "%d\t0.5\n", "3\t\tx\n", 3, text},
        {"clean.csv", "xpos,value\n", "%d,0.5\n", "3,-0.5\n", 0, text},
        {"value_then_more.csv", "xpos,value\n", "%d,0.5\n", "3,-0.5,x\n", 0, text},
        {"spaces_then_value.dat", "", "%d 0.5\n", "3  -0.5\n", 0, text},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.row + "\"");
        std::string file_text = c.head;
        for (int row = 1; row <= 4; ++row) {
            char line[64];
            std::snprintf(line, sizeof line, c.other_row, row);
            file_text += row == 3 ? c.row : line;
        }
        write_file(c.name, file_text);
        test_wave_t wave;
        cfg_file_main_t file(c.name);
        testing::internal::CaptureStdout();
        const int rc = file.open_outside_file(c.name, *wave.get_wv_data());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(1, rc);
        EXPECT_EQ(c.line, file.reader->get_unreadable_line());
        EXPECT_EQ(c.line ? 2u : 4u, *file.reader->get_points());
        if (c.line) {
            EXPECT_EQ(c.kind, file.reader->get_unreadable_kind());
            EXPECT_EQ(2u, file.reader->get_values_before_unreadable());
        }
    }
}

// Each failure's code, and for -13 what the reader met; a file that cannot be opened
// with the reason the system gave, for each kind of file alike: no such file, a folder
// (which opens on this system, and would read as an empty file), a file a folder is
// expected in, a file the user may not read.
TEST(TextReader, FailuresReportTheirCodesAndCauses)
{
    write_file("empty.csv", "");
    write_file("empty.dat", "");
    write_file("time_voltage.csv", "time,voltage\r\n0,1\r\n1,2\r\n");
    write_file("bad_second_row.dat", "1 0.5\n2 x\n3 1\n");
    write_file("empty_second_row.dat", "0.5\n\n1\n");
    write_file("not_a_folder", "");
    for (const char *folder : {"folder.csv", "folder.dat", "folder.bin"})
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    for (const char *locked : {"locked.csv", "locked.dat", "locked.bin"}) {
        write_file(locked, "xpos,value\n1,2\n2,3\n");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
    }
    struct
    {
        std::string path;
        int rc;
        cfg_read_fault_t fault;
        int open_error = 0;
    } cases[] = {
        {fixture("one_row.csv"), -11, cfg_read_fault_t::none},
        {fixture("no_key_word.csv"), -13, cfg_read_fault_t::no_header},
        {"time_voltage.csv", -13, cfg_read_fault_t::no_header},
        {fixture("not_there.csv"), -13, cfg_read_fault_t::cannot_open, ENOENT},
        {"empty.csv", -13, cfg_read_fault_t::empty},
        {fixture("letter_first.dat"), -13, cfg_read_fault_t::no_header},
        {fixture("one_line.dat"), -11, cfg_read_fault_t::none},
        {fixture("missing.dat"), -13, cfg_read_fault_t::cannot_open, ENOENT},
        {"empty.dat", -13, cfg_read_fault_t::empty},
        {"bad_second_row.dat", -13, cfg_read_fault_t::unreadable_rows},
        {"empty_second_row.dat", -13, cfg_read_fault_t::unreadable_rows},
        {"missing.bin", -13, cfg_read_fault_t::cannot_open, ENOENT},
        {"folder.csv", -13, cfg_read_fault_t::cannot_open, EISDIR},
        {"folder.dat", -13, cfg_read_fault_t::cannot_open, EISDIR},
        {"folder.bin", -13, cfg_read_fault_t::cannot_open, EISDIR},
        {"not_a_folder/x.csv", -13, cfg_read_fault_t::cannot_open, ENOTDIR},
        {"not_a_folder/x.dat", -13, cfg_read_fault_t::cannot_open, ENOTDIR},
        {"not_a_folder/x.bin", -13, cfg_read_fault_t::cannot_open, ENOTDIR},
        {"locked.csv", -13, cfg_read_fault_t::cannot_open, EACCES},
        {"locked.dat", -13, cfg_read_fault_t::cannot_open, EACCES},
        {"locked.bin", -13, cfg_read_fault_t::cannot_open, EACCES},
        {fixture("two_rows.csv"), 1, cfg_read_fault_t::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        test_wave_t wave;
        cfg_file_main_t file(c.path);
        {
            test_file_modes_hold_t modes;
            ASSERT_TRUE(modes.ok());
            EXPECT_EQ(c.rc, file.open_outside_file(c.path, *wave.get_wv_data()));
        }
        EXPECT_EQ(c.fault, file.reader->get_read_fault());
        EXPECT_EQ(c.open_error, file.reader->get_open_error());
        // The conversion opens as File > Open does.
        if (get_outside_file_type(c.path) != 2 && c.open_error) {
            std::string out_name;
            test_file_modes_hold_t modes;
            EXPECT_EQ(-13, file.load_outside_wave_data(c.path, ".", out_name));
            EXPECT_EQ(c.open_error, file.reader->get_open_error());
        }
    }
    // The next read forgets the reason.
    cfg_file_main_t file("missing.csv");
    test_wave_t wave;
    EXPECT_EQ(-13, file.open_outside_file("missing.csv", *wave.get_wv_data()));
    EXPECT_EQ(1, file.open_outside_file(fixture("two_rows.csv"), *wave.get_wv_data()));
    EXPECT_EQ(0, file.reader->get_open_error());
    EXPECT_EQ(cfg_read_fault_t::none, file.reader->get_read_fault());
}

// Rows of 20 bytes after a 28-byte head put the cut of the first chunk into the
// digits of a value.
TEST(CsvReader, RowAcrossChunkBoundaryIsReadWhole)
{
    const size_t chunk = 20971720;
    const size_t head_bytes = 28;
    const size_t rows = (chunk - head_bytes) / 20 + 40;
    std::string text = "chunk boundary\r\nxpos,value\r\n";
    ASSERT_EQ(head_bytes, text.size());
    text.reserve(head_bytes + rows * 20);
    samples_t expected;
    expected.reserve(rows);
    char row[32];
    for (size_t i = 0; i < rows; ++i) {
        // Values from -1 to 1 in steps of 0.001: the levels are -1 and 1.
        int milli = static_cast<int>(i % 2001) - 1000;
        std::snprintf(row, sizeof row, "%08zu,%+.6f\r\n", i + 1, milli / 1000.0);
        text += row;
        expected.push_back(static_cast<short int>(std::lround(std::strtod(row + 9, nullptr) * 32767.0)));
    }
    const size_t straddler = (chunk - head_bytes) / 20;
    ASSERT_EQ(12u, (chunk - head_bytes) % 20); // the cut falls inside the value
    write_file("straddle.csv", text);

    open_result_t r = open_file("straddle.csv");
    ASSERT_EQ(1, r.rc);
    ASSERT_EQ(rows, r.samples.size());
    EXPECT_EQ(expected[straddler], r.samples[straddler]);
    EXPECT_EQ(expected, r.samples);
}

// The code nearest to each value at the scale: the plain reading of a row.
samples_t nearest_codes(const std::vector<double> &volts, const cfg_wv_scale_t &scale)
{
    samples_t out;
    for (double v : volts) {
        const double q = (v - double(scale.offset)) * (65534.0 / double(scale.amp));
        out.push_back(short(std::lround(std::max(-32768.0, std::min(32767.0, q)))));
    }
    return out;
}

// Texts of some megabytes are read in stretches in parallel, window by window: blank
// lines make a line run into the next, across the cuts too (long lines of spaces draw
// the cuts onto them), and a bad row in the third quarter ends the data there. Each gives
// every value the code nearest to the volts of its row, read in double (a 10 mV signal on
// 5 V needs it), at the sizes of the program and at windows of 1 MiB in chunks of 2, whose
// ends fall into rows while threads read the stretches of each window. A million rows and
// more are coded in blocks on two threads.
TEST(TextReader, StretchesReadInParallelGiveTheNearestCodeOfEachRow)
{
    static const char *const k_spaces = "                                                                                \n";
    // Threads run however many processors the machine has.
    const test_team_scope_t team(4);
    ASSERT_GT(lib_team_size(1u << 20, 256u << 10), 1) << "the stretches of a window would not be read in parallel";
    struct case_t
    {
        const char *name;
        const char *head;
        const char *row; // index, value
        const char *blank;
        double mid, swing; // the values: mid + swing * sin
        bool with_scale;   // the head gives amplitude 2 * swing and offset mid
        size_t rows;
    } cases[] = {
        {"rows.csv", "amp,3\r\noffset,0.5\r\nfrequency,10\r\nphase,0\r\nxpos,value\r\n", "%zu,%.5f\r\n", "", 0.5,
         1.5, true, 200000},
        {"small_on_offset.csv", "amp,0.01\r\nfrequency,10\r\noffset,5\r\nphase,0\r\nxpos,value\n", "%zu,%.10f\n", k_spaces, 5.0,
         0.005, true, 200000},
        {"blank_lines.csv", "amp,3\r\nfrequency,10\r\noffset,0.5\r\nphase,0\r\nxpos,value\n", "%zu,%.4f\n", k_spaces, 0.5, 1.5,
         true, 200000},
        {"no_parameters.csv", "Time,Ampl\n", "%zu,%.4f\n", k_spaces, 0.5, 1.5, false, 200000},
        {"small_on_offset_no_parameters.csv", "xpos,value\n", "%zu,%.10f\n", "", 5.0, 0.005, false, 1100000},
        {"space.dat", "", "%zu %.4f\n", "\n", 0.5, 1.5, false, 200000},
        {"header.dat", "xpos,value\r\n", "%zu,%.3f\r\n", "", 0.5, 1.5, false, 200000},
    };
    const cfg_text_sizes_t sizes[] = {cfg_text_sizes_t(), {(size_t(2) << 20) + 200, size_t(1) << 20}};
    for (const case_t &c : cases) {
        for (bool bad_row : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bad_row ? " with a bad row" : ""));
            std::string text = c.head;
            std::vector<double> volts;
            char row[64];
            for (size_t i = 0; i < c.rows; ++i) {
                const int at = std::snprintf(row, sizeof row, c.row, i + 1, c.mid + std::sin(double(i) * 0.001) * c.swing);
                if (bad_row && i == c.rows * 3 / 4) {
                    text += "x,1.0e\n";
                } else {
                    text.append(row, size_t(at));
                    if (volts.size() == i)
                        volts.push_back(std::strtod(std::strpbrk(row, ", ") + 1, nullptr));
                }
                if (i % 3 == 1)
                    text += c.blank;
            }
            ASSERT_GT(text.size(), size_t(2) << 20);
            ASSERT_EQ(volts.size(), bad_row ? c.rows * 3 / 4 : c.rows);
            const std::string path = std::string(bad_row ? "bad_" : "") + c.name;
            write_file(path, text);
            std::string().swap(text);

            const bool dat = std::string(c.name).find(".dat") != std::string::npos;
            double high = *std::max_element(volts.begin(), volts.end());
            double low = *std::min_element(volts.begin(), volts.end());
            if (dat) {
                high = std::max(high, 0.0);
                low = std::min(low, 0.0);
            }
            const cfg_wv_scale_t scale = c.with_scale ? cfg_wv_scale_t{float(2 * c.swing), float(c.mid)}
                                                      : cfg_scale_of_values(low, high, 0.0f, 0.0f);
            const samples_t expected = nearest_codes(volts, scale);
            for (const cfg_text_sizes_t &size : sizes) {
                SCOPED_TRACE("window " + std::to_string(size.window));
                test_wave_t wave;
                cfg_file_main_t file(path);
                file.reader->set_text_sizes(size);
                testing::internal::CaptureStdout();
                const int rc = file.open_outside_file(path, *wave.get_wv_data());
                testing::internal::GetCapturedStdout();
                ASSERT_EQ(1, rc);
                EXPECT_EQ(volts.size(), *file.reader->get_points());
                EXPECT_EQ(scale.amp, wave.get_wv_data()->amp);
                EXPECT_EQ(scale.offset, wave.get_wv_data()->offset);
                if (!c.with_scale) {
                    EXPECT_EQ(float(high), *file.reader->get_high());
                    EXPECT_EQ(float(low), *file.reader->get_low());
                }
                const samples_t got = samples_of(*wave.get_wv_data());
                ASSERT_EQ(expected.size(), got.size());
                size_t differ = 0;
                for (size_t i = 0; i < got.size(); ++i)
                    differ += got[i] != expected[i];
                EXPECT_EQ(0u, differ);
            }
        }
    }
}

// 20,971,520 values is the most a text file may hold; the count runs over all chunks.
// The text is taken a few megabytes at a time, but the header searches see the first
// chunk of 20,971,720 bytes whole, and nothing beyond it; a line may cross the end of a
// chunk, unless more than a chunk of it has been read there.
TEST(TextReader, FirstChunkIsSearchedWholeAndLinesCrossItsEnd)
{
    const size_t chunk = 20971720;
    const auto rows_to = [](std::string &text, size_t bytes) {
        for (size_t i = 1; text.size() < bytes; ++i)
            text += std::to_string(i) + (i % 2 ? ",0.5\n" : ",-0.5\n");
    };
    struct case_t
    {
        std::string name;
        std::string text;
        uint32 points;
        float high;
    };
    std::vector<case_t> cases;
    // The key word across a cut of the search's reads (of 64 KiB, of a thread's
    // megabyte), behind a first line that ends past the first of them.
    for (size_t cut : {size_t(3) << 16, size_t(1) << 20, size_t(4) << 20}) {
        std::string t(cut - 4, '#');
        t += "\nTime,Ampl\n1,0.25\n2,-0.75\n";
        cases.push_back({"key word across the cut at " + std::to_string(cut), t, 2, 0.25f});
    }
    {
        // A key word of an earlier rank deep in the first chunk wins (its row is no number).
        std::string t = "xpos,value\n";
        rows_to(t, 10u << 20);
        t += "Second,Volt\n1,2\n2,-2\n";
        cases.push_back({"key word deep in the first chunk", t, 2, 2.0f});
    }
    {
        // Parameter lines past the first chunk are not read; the row stops the data.
        std::string t = "xpos,value\n";
        rows_to(t, chunk + 1000);
        const uint32 rows = uint32(std::count(t.begin(), t.end(), '\n') - 1);
        t += "amp,8\nfrequency,5\noffset,1\nphase,2\n1,0.5\n";
        cases.push_back({"parameters past the first chunk", t, rows, 0.5f});
    }
    {
        // A line almost a chunk long, across the end of the first chunk, is read whole.
        std::string t = "xpos,value\n1,0.5\n2," + std::string(chunk - 100, ' ') + "0.25\n3,-0.5\n";
        cases.push_back({"a long line across the chunk's end", t, 3, 0.5f});
    }
    {
        // A line still unfinished at the end of a chunk with more than a chunk of it read
        // ends the data.
        std::string t = "xpos,value\n1,0.5\n2,-0.5\n3," + std::string(2 * chunk, ' ') + "0.25\n4,1\n";
        cases.push_back({"a line longer than two chunks", t, 2, 0.5f});
    }
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        write_file("chunk.csv", c.text);
        testing::internal::CaptureStdout();
        const open_result_t r = open_file("chunk.csv");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(1, r.rc);
        EXPECT_EQ(c.points, r.points);
        EXPECT_EQ(c.high, r.high);
    }
}

TEST(CsvReader, ValueLimitCountsTheWholeFile)
{
    const size_t limit = 20971520;
    std::string text = "xpos,value\n";
    text.reserve(text.size() + (limit + 1) * 3);
    for (size_t i = 0; i < limit; ++i)
        text += (i % 2) ? ",1\n" : ",0\n";
    write_file("at_limit.csv", text);
    text += ",1\n";
    write_file("over_limit.csv", text);
    std::string().swap(text);

    open_result_t at = open_file("at_limit.csv");
    EXPECT_EQ(1, at.rc);
    EXPECT_EQ(limit, at.samples.size());
    EXPECT_EQ(-10, open_file("over_limit.csv").rc);
}

TEST(VoltsToSamples, EachValueTakesTheNearestCodeSaturated)
{
    const std::vector<float> volts = {-1.0f, 1.0f, 0.0f, 0.5f, 0.99999f, -1.00004f, -1.0001f, 2.0f, -40000.0f, NAN};
    std::vector<short int> out = {7};
    EXPECT_EQ(1, convert_float2short(volts, 1.0f, -1.0f, out));
    EXPECT_EQ((samples_t{-32767, 32767, 0, 16384, 32767, -32768, -32768, 32767, -32768, 0}), out);
    EXPECT_EQ(1, convert_float2short({0.5f, 0.5f}, 0.5f, 0.5f, out));
    EXPECT_EQ((samples_t{0, 0}), out);
}

// A file whose values span less than the generator's least amplitude, near one of its
// rails: the scale is raised to that amplitude about the values' middle (or the offset
// the parameter lines give), which would pass the rail and have a send refused for the
// offset. The offset moves inward to what the generator takes at the file's frequency and
// every value keeps its volts within half a code. Controls: the same values away from
// the rail, the rails of a frequency where they lie farther out, a .dat (its scale spans
// 0 V, raised by nothing), and the files read for no generator.
TEST(TextReader, RaisedScaleNearARailIsOneTheGeneratorTakes)
{
    const std::string params_9 = "frequency,1000\r\namp,0.001\r\noffset,9.9995\r\nphase,0\r\n";
    const std::string params_m9 = "frequency,1000\r\namp,0.001\r\noffset,-9.9995\r\nphase,0\r\n";
    const std::string params_5_30m = "frequency,30000000\r\namp,0.001\r\noffset,4.9995\r\nphase,0\r\n";
    const std::string params_5_1k = "frequency,1000\r\namp,0.001\r\noffset,4.9995\r\nphase,0\r\n";
    const struct
    {
        const char *name;
        std::string head;
        std::vector<double> values;
        instr_zqw_t model;
        lib_ch_t ch;
        bool moved; // the scale differs from the one read for no generator
    } cases[] = {
        {"0.5 mV at the top rail.csv", "", {9.9995, 10.0, 9.99975}, INSTR_ZQW6000X, LIB_CH1, true},
        {"0.5 mV at the bottom rail.csv", "", {-9.9995, -10.0, -9.99975}, INSTR_ZQW6000X, LIB_CH1, true},
        {"1 mV parameters at the top rail.csv", params_9, {9.999, 10.0, 9.9995}, INSTR_ZQW6000X, LIB_CH1, true},
        {"1 mV parameters at the bottom rail.csv", params_m9, {-9.999, -10.0, -9.9995}, INSTR_ZQW6000X, LIB_CH1,
         true},
        {"1 mV parameters at the 5 V rail of 30 MHz.csv", params_5_30m, {4.999, 5.0}, INSTR_ZQW6000X, LIB_CH1, true},
        {"0.5 mV at the 3 V rail of a second channel.csv", "", {2.9995, 3.0}, INSTR_ZQW1000, LIB_CH2, true},
        {"control: the same at 1 kHz, rails at 10 V.csv", params_5_1k, {4.999, 5.0}, INSTR_ZQW6000X, LIB_CH1, false},
        {"control: 0.5 mV away from the rails.csv", "", {1.9995, 2.0}, INSTR_ZQW6000X, LIB_CH1, false},
        {"control: 0.5 mV at the top rail.dat", "", {9.9995, 10.0}, INSTR_ZQW6000X, LIB_CH1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.head + "xpos,value\r\n";
        char row[64];
        for (size_t i = 0; i < c.values.size(); ++i) {
            std::snprintf(row, sizeof row, "%zu,%.17g\r\n", i + 1, c.values[i]);
            text += row;
        }
        write_file(c.name, text);
        test_wave_t wave, free;
        cfg_file_main_t file(c.name), free_file(c.name);
        file.reader->set_generator(c.model, c.ch);
        free_file.reader->set_min_amp(*instr_get_min_amp(c.model));
        ASSERT_EQ(1, file.open_outside_file(c.name, *wave.get_wv_data()));
        ASSERT_EQ(1, free_file.open_outside_file(c.name, *free.get_wv_data()));
        const float amp = wave.get_wv_data()->amp, offset = wave.get_wv_data()->offset;
        const float freq = float(*file.reader->get_freq());
        EXPECT_EQ(c.moved, amp != free.get_wv_data()->amp || offset != free.get_wv_data()->offset);
        EXPECT_GE(amp, *instr_get_min_amp(c.model));
        EXPECT_GE(offset, instr_get_min_offset(c.model, freq, amp, c.ch));
        EXPECT_LE(offset, instr_get_max_offset(c.model, freq, amp, c.ch));
        const samples_t codes = samples_of(*wave.get_wv_data());
        ASSERT_EQ(c.values.size(), codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_LE(std::fabs(double(offset) + codes[i] * double(amp) / 65534.0 - c.values[i]),
                      double(amp) / 65534.0 * (0.5 + 1e-6))
                << "row " << i + 1;
    }
}

// Values past the full scale of the parameter lines open at their own volts, each within
// half a code, for a generator and for none; values spanning more volts than a float
// amplitude holds (half the float range, its edge tried from both sides) have no such
// scale, and the open is refused for that reason.
TEST(CsvReader, ValuesPastTheParameterLinesOpenAtTheirVoltsOrAreRefused)
{
    const std::string head = "frequency,1000\r\namp,2\r\noffset,0\r\nphase,0\r\n";
    const double widest = double(FLT_MAX) / 2.0;
    const struct
    {
        const char *name;
        std::vector<double> values;
        bool generator;
        int rc;
    } cases[] = {
        {"past by 1.5 V.csv", {-1.5, 0.5, 1.5, 0.25}, false, 1},
        {"past by 1.5 V for model 2.csv", {-1.5, 0.5, 1.5, 0.25}, true, 1},
        {"spanning just under half the float range.csv", {-0.4999 * widest, 0.5, 0.4999 * widest}, false, 1},
        {"spanning just over half the float range.csv", {-0.5001 * widest, 0.5, 0.5001 * widest}, false, -13},
        {"spanning the float range for model 2.csv", {-3e38, 3e38}, true, -13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = head + "xpos,value\r\n";
        char row[64];
        for (size_t i = 0; i < c.values.size(); ++i) {
            std::snprintf(row, sizeof row, "%zu,%.17g\r\n", i + 1, c.values[i]);
            text += row;
        }
        write_file(c.name, text);
        test_wave_t wave;
        cfg_file_main_t file(c.name);
        if (c.generator)
            file.reader->set_generator(INSTR_ZQW6000X, LIB_CH1);
        testing::internal::CaptureStdout();
        const int rc = file.open_outside_file(c.name, *wave.get_wv_data());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(c.rc, rc);
        if (rc < 0) {
            EXPECT_EQ(cfg_read_fault_t::no_scale, file.reader->get_read_fault());
            continue;
        }
        EXPECT_EQ(cfg_read_fault_t::none, file.reader->get_read_fault());
        const double amp = wave.get_wv_data()->amp, offset = wave.get_wv_data()->offset;
        EXPECT_GT(amp, 2.0) << "the lines' scale would clip the values";
        const samples_t codes = samples_of(*wave.get_wv_data());
        ASSERT_EQ(c.values.size(), codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_LE(std::fabs(offset + codes[i] * amp / 65534.0 - c.values[i]), amp / 65534.0 * 0.5)
                << "row " << i + 1;
    }
}

// Earlier versions wrote every row to six significant digits ("%g"), so that a row of an
// edge code may lie past the full scale of the parameter lines by half a unit of its last
// digit more than half a code. A file laid out as the program writes one opens at the
// scale its lines give, every sample within half a code of what its row stands for (its
// text, give or take half a unit of its sixth digit), at typed scales and at arbitrary
// floats written as the writer writes them, the edge codes 32767, -32767 and -32768 among
// the rows. Controls: the same rows under a script's lines, and a row past by more than
// that, open at their values' volts.
TEST(CsvReader, SixDigitRowsOfAnEarlierVersionOpenAtTheScaleSaved)
{
    const cfg_scale_bounds_t bounds = cfg_scale_bounds_of(INSTR_ZQW6000X, 1000.0, LIB_CH1);
    struct file_t
    {
        std::string name;
        float amp, offset;
        std::vector<std::string> rows;
        bool laid_out = true; // else under a script's lines
        bool at_lines = true; // opens at the lines' amplitude and offset
        samples_t codes = {};  // where known
    };
    // The rows an earlier version wrote for the codes: six significant digits.
    const auto six_digit_rows = [](float amp, float offset, const std::vector<int> &codes) {
        std::vector<std::string> rows;
        char text[32];
        for (int c : codes) {
            std::snprintf(text, sizeof text, "%.6g", cfg_row_volts(short(c), amp, offset));
            rows.push_back(text);
        }
        return rows;
    };
    std::mt19937 random(101);
    std::uniform_int_distribution<int> any_code(-32768, 32767);
    const auto codes_to_edges = [&] {
        std::vector<int> codes = {32767, -32768, -32767, 0, 32766};
        for (int i = 0; i < 11; ++i)
            codes.push_back(any_code(random));
        return codes;
    };
    std::vector<file_t> files = {
        {"the reported file", 0.2f, 1.234568f, {"1.33457", "1.2"}, true, true, {32767, -11327}},
        {"the reported file under a script's lines", 0.2f, 1.234568f, {"1.33457", "1.2"}, false, false},
        {"a row past by more than its last digit", 0.2f, 1.234568f, {"1.33458", "1.2"}, true, false},
    };
    for (float amp : {1.0f, 0.5f, 0.2f, 2.5f, 10.0f})
        for (float offset : {0.0f, 1.234568f, -3.3f, 5.0f})
            files.push_back({"typed " + std::to_string(amp) + " V on " + std::to_string(offset) + " V", amp, offset,
                             six_digit_rows(amp, offset, codes_to_edges())});
    std::uniform_real_distribution<double> log_amp(std::log(0.002), std::log(20.0)), unit(-1.0, 1.0);
    const size_t typed_end = files.size();
    while (files.size() < typed_end + 50) {
        const float amp = float(std::exp(log_amp(random)));
        const float offset = float(unit(random) * (10.0 - amp / 2.0));
        if (!cfg_scale_taken({amp, offset}, bounds))
            continue;
        files.push_back({"arbitrary " + std::to_string(files.size() - typed_end + 1), amp, offset,
                         six_digit_rows(amp, offset, codes_to_edges())});
    }
    int wrong = 0;
    for (const file_t &f : files) {
        char amp[CFG_PARAMETER_TEXT_MAX], offset[CFG_PARAMETER_TEXT_MAX];
        const std::string amp_text(amp, cfg_format_fixed6_exact(amp, f.amp));
        const std::string offset_text(offset, cfg_format_fixed6_exact(offset, f.offset));
        SCOPED_TRACE(f.name + ": amp," + amp_text + " offset," + offset_text);
        ASSERT_TRUE(cfg_scale_taken({f.amp, f.offset}, bounds));
        std::string text = f.laid_out ? "data length," + std::to_string(f.rows.size()) +
                                             "\r\nfrequency,1000.000000\r\namp," + amp_text + "\r\noffset," +
                                             offset_text + "\r\nphase,0.000000\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                       : "frequency,1000\r\namp," + amp_text + "\r\noffset," + offset_text +
                                             "\r\nphase,0\r\n";
        text += "xpos,value\r\n";
        for (size_t i = 0; i < f.rows.size(); ++i)
            text += std::to_string(i + 1) + "," + f.rows[i] + "\r\n";
        write_file("six_digits.csv", text);
        test_wave_t wave;
        cfg_file_main_t file("six_digits.csv");
        file.reader->set_generator(INSTR_ZQW6000X, LIB_CH1);
        ASSERT_EQ(1, file.open_outside_file("six_digits.csv", *wave.get_wv_data()));
        const double a = wave.get_wv_data()->amp, o = wave.get_wv_data()->offset;
        const bool at_lines = a == f.amp && o == f.offset;
        EXPECT_EQ(f.at_lines, at_lines) << "opened at " << a << " V on " << o << " V";
        wrong += f.at_lines != at_lines;
        const samples_t codes = samples_of(*wave.get_wv_data());
        ASSERT_EQ(f.rows.size(), codes.size());
        if (!f.codes.empty()) {
            EXPECT_EQ(f.codes, codes);
        }
        for (size_t i = 0; i < codes.size(); ++i) {
            const double row = std::stod(f.rows[i]);
            // Half a unit of the row's sixth significant digit, in codes of the scale opened.
            char e[32];
            std::snprintf(e, sizeof e, "%.5e", row);
            const double half_digit = 0.5 * std::pow(10.0, std::atoi(std::strchr(e, 'e') + 1) - 5) * 65534.0 / a;
            EXPECT_LE(std::fabs(codes[i] - (row - o) * 65534.0 / a), 0.5 + (f.at_lines ? half_digit : 0.0) + 1e-9)
                << "row " << f.rows[i] << " on code " << codes[i];
        }
    }
    EXPECT_EQ(0, wrong) << "files opened at another scale than expected, of " << files.size();
}

TEST(DatReader, ReadsEachLayout)
{
    struct
    {
        const char *name;
        int separator;
    } cases[] = {
        {"space.dat", 2},
        {"tab.dat", 1},
        {"comma.dat", 3},
        {"one_column.dat", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test_wave_t wave;
        cfg_file_main_t file(fixture(c.name));
        ASSERT_EQ(1, file.open_outside_file(fixture(c.name), *wave.get_wv_data()));
        EXPECT_EQ(c.separator, static_cast<cfg_dat_main_t *>(file.reader.get())->separator);
        EXPECT_EQ((samples_t{-32767, 0, 32767}), samples_of(*wave.get_wv_data()));
        EXPECT_EQ(3u, *file.reader->get_points());
        EXPECT_FLOAT_EQ(1000.0f, *file.reader->get_freq());
        EXPECT_FLOAT_EQ(2.0f, wave.get_wv_data()->amp);
        EXPECT_FLOAT_EQ(0.0f, wave.get_wv_data()->offset);
    }
}

TEST(DatReader, KeyWordHeaderReadsLikeCsvWithLevelsAroundZero)
{
    open_result_t r = open_file(fixture("header.dat"));
    ASSERT_EQ(1, r.rc);
    EXPECT_EQ((samples_t{32767, -32767}), r.samples);
    EXPECT_FLOAT_EQ(0.5f, r.high);
    EXPECT_FLOAT_EQ(-0.5f, r.low);
}

TEST(DatReader, LevelsAlwaysContainZeroVolts)
{
    open_result_t r = open_file(fixture("levels_above_zero.dat"));
    ASSERT_EQ(1, r.rc);
    EXPECT_FLOAT_EQ(2.0f, r.high);
    EXPECT_FLOAT_EQ(0.0f, r.low);
    // 1.5 V lies at code 16383.5: the nearest code, half away from zero.
    EXPECT_EQ((samples_t{0, 16384, 32767}), r.samples);
}

TEST(DatReader, AllZeroValuesHaveNoScaleAndCodeZero)
{
    open_result_t r = open_file(fixture("all_zero.dat"));
    ASSERT_EQ(1, r.rc);
    EXPECT_EQ((samples_t{0, 0, 0}), r.samples);
    EXPECT_FLOAT_EQ(0.0f, r.record_amp);
}

TEST(DatReader, FirstLineCheckNamesTheBadCharacter)
{
    cfg_dat_main_t reader;
    size_t pos = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, reader.check_format_vaild("12x 4\n", pos));
    EXPECT_EQ("check_format_vaild fail:c_num=120,ypos=2\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, reader.check_format_vaild("1.5e-3\t4\r\n", pos));
    EXPECT_EQ(1, reader.separator);
    EXPECT_EQ(0u, pos);
}

TEST(BinReader, OddByteIsIgnoredAndLevelsAreFixed)
{
    write_file("seven.bin", std::string("\x01\x00\xff\x7f\x00\x80\x55", 7));
    write_file("empty.bin", "");
    struct
    {
        const char *name;
        samples_t samples;
    } cases[] = {
        {"seven.bin", {1, 32767, -32768}},
        {"empty.bin", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open_result_t r = open_file(c.name);
        ASSERT_EQ(1, r.rc);
        EXPECT_EQ(c.samples, r.samples);
        EXPECT_EQ(c.samples.size(), r.points);
        EXPECT_FLOAT_EQ(3.0f, r.high);
        EXPECT_FLOAT_EQ(-3.0f, r.low);
        EXPECT_FLOAT_EQ(6.0f, r.record_amp);
        EXPECT_FLOAT_EQ(0.0f, r.record_offset) << "the middle of the levels";
        EXPECT_FLOAT_EQ(1000.0f, r.freq);
    }
}

TEST(BinReader, MissingFileLeavesTheRecordAlone)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {5, 6});
    cfg_file_main_t file("missing.bin");
    EXPECT_EQ(-13, file.open_outside_file("missing.bin", *wave.get_wv_data()));
    EXPECT_EQ((samples_t{5, 6}), samples_of(*wave.get_wv_data()));
}

TEST(FileKind, LastFourCharactersDecide)
{
    struct
    {
        const char *path;
        int kind;
    } cases[] = {
        {"a.csv", 0}, {"a.CSV", 0}, {".csv", 0},  {"a.Csv", 3}, {"x/y.dat", 1}, {"y.DAT", 1},
        {"y.bin", 2}, {"y.BIN", 2}, {"y.txt", 3}, {"csv", 3},   {"", 3},        {"a.csv.bak", 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.kind, get_outside_file_type(c.path)) << c.path;
    }
}

TEST(FileFacade, UnsupportedKindIsRefusedWithAMessage)
{
    test_wave_t wave;
    cfg_file_main_t file("wave.txt");
    testing::internal::CaptureStdout();
    EXPECT_EQ(-12, file.open_outside_file("wave.txt", *wave.get_wv_data()));
    EXPECT_EQ(-12, file.save_outside_file("wave.Csv", &wave));
    EXPECT_EQ(-12, file.open_outside_file("csv", *wave.get_wv_data()));
    EXPECT_EQ("Not support outside file!\nNot support outside file!\nNot support outside file!\n",
              testing::internal::GetCapturedStdout());
}

TEST(FileFacade, ReaderKindFollowsTheConstructionPath)
{
    EXPECT_NE(nullptr, dynamic_cast<cfg_dat_main_t *>(cfg_file_main_t("a.dat").reader.get()));
    EXPECT_NE(nullptr, dynamic_cast<cfg_csv_main_t *>(cfg_file_main_t("a.csv").reader.get()));
    EXPECT_NE(nullptr, dynamic_cast<cfg_csv_main_t *>(cfg_file_main_t("a.bin").reader.get()));
    EXPECT_NE(nullptr, dynamic_cast<cfg_csv_main_t *>(cfg_file_main_t("a.txt").reader.get()));
}

TEST(FileFacade, DestructionLinesComeInOrder)
{
    testing::internal::CaptureStdout();
    {
        cfg_file_main_t file("a.csv");
    }
    EXPECT_EQ("++++++++cfg_file_main_t::~cfg_file_main_t()\n\n++++cfg_bin_main_t::~cfg_bin_main_t()\n",
              testing::internal::GetCapturedStdout());
}

TEST(ConvertToBin, WritesTheValuesAsRawSamples)
{
    cfg_file_main_t file(fixture("space.dat"));
    std::string out_name;
    ASSERT_EQ(1, file.load_outside_wave_data(fixture("space.dat"), ".", out_name));
    EXPECT_EQ("./space.bin", out_name);
    EXPECT_EQ(std::string("\x01\x80\x00\x00\xff\x7f", 6), read_file("space.bin"));
    EXPECT_EQ(-12, file.load_outside_wave_data(0, "wave.bin", "."));
    EXPECT_EQ(-13, file.load_outside_wave_data(0, fixture("letter_first.dat"), "."));
}

} // namespace
