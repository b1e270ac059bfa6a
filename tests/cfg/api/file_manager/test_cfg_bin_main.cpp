// The reading of a text file a step at a time: the next part of the file appended to the
// text, and the values of the text collected, with the counts of the whole file.
#include "cfg_csv_main.h"
#include "cfg_dat_main.h"
#include "cfg_text_file.h"
#include "file_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A source of the reader's chunk read.
struct source_t
{
    explicit source_t(const std::string &path) : file(64, 64) { EXPECT_TRUE(file.open(path)); }
    cfg_text_file_t file;
};

// Each read drops the text before pos and appends the next `size` bytes; a read that
// comes short marks the end, after which reads give -1 and leave the text alone.
TEST(ReadOutsideFile, AppendsTheNextBytesAfterDroppingWhatWasConsumed)
{
    const std::string bytes = "xpos,value\n1,0.5\n2,-0.5\n3,1\n"; // 28 bytes
    write_file("steps.csv", bytes);
    cfg_csv_main_t reader;
    source_t src("steps.csv");
    std::string text;
    size_t pos = 0;

    EXPECT_EQ(10, reader.read_outside_file(src.file, 10, text, pos));
    EXPECT_EQ(bytes.substr(0, 10), text);
    pos = 4;
    EXPECT_EQ(10, reader.read_outside_file(src.file, 10, text, pos));
    EXPECT_EQ(0u, pos);
    EXPECT_EQ(bytes.substr(4, 16), text);
    // A pos past the text drops all of it.
    pos = 100;
    EXPECT_EQ(8, reader.read_outside_file(src.file, 10, text, pos));
    EXPECT_EQ(bytes.substr(20), text);
    EXPECT_EQ(-1, reader.read_outside_file(src.file, 10, text, pos));
    EXPECT_EQ(bytes.substr(20), text);

    // A file that ends with a whole read ends at the next, of 0 bytes.
    cfg_csv_main_t whole;
    source_t again("steps.csv");
    text.clear();
    pos = 0;
    EXPECT_EQ(14, whole.read_outside_file(again.file, 14, text, pos));
    EXPECT_EQ(14, whole.read_outside_file(again.file, 14, text, pos));
    EXPECT_EQ(bytes, text);
    EXPECT_EQ(0, whole.read_outside_file(again.file, 14, text, pos));
    EXPECT_EQ(-1, whole.read_outside_file(again.file, 14, text, pos));
    EXPECT_EQ(bytes, text);
}

// One reader goes through one file after another: each file opened anew starts afresh,
// its end not reached and its values not counted, also after a file that ended (or after
// one that was not read to its end).
TEST(ReadOutsideFile, EachFileOpenedStartsAfresh)
{
    // The first read of 24 bytes holds two rows; the rest comes 8 bytes at a time.
    write_file("first.csv", "xpos,value\n1,0.5\n2,-0.5\n3,1\n");
    write_file("second.csv", "xpos,value\n1,2\n2,-2\n");
    write_file("one_row.csv", "xpos,value\n1,2\n");
    cfg_csv_main_t reader;
    // Reads a file to its end as the step-by-step reading goes; the last status (or
    // the first read's, when that gave nothing to search).
    const auto read_through = [&reader](const char *name, std::vector<float> &values) {
        source_t src(name);
        std::string text;
        size_t pos = 0;
        int column = -1;
        float max = -1e30f, min = 1e30f;
        int bytes = reader.read_outside_file(src.file, 24, text, pos);
        if (bytes <= 0 || reader.get_first_xpos_ypos(text, column, pos) < 0)
            return bytes;
        int32 rc = reader.convert_outfile2bin(text, size_t(column), pos, values, max, min);
        while (rc == 1 && reader.read_outside_file(src.file, 8, text, pos) >= 0)
            rc = reader.convert_outfile2bin(text, size_t(column), pos, values, max, min);
        return rc;
    };
    std::vector<float> values;
    EXPECT_EQ(1, read_through("first.csv", values));
    EXPECT_EQ((std::vector<float>{0.5f, -0.5f, 1.0f}), values);
    values.clear();
    EXPECT_EQ(1, read_through("second.csv", values));
    EXPECT_EQ((std::vector<float>{2.0f, -2.0f}), values);
    // The same file again, opened anew.
    values.clear();
    EXPECT_EQ(1, read_through("second.csv", values));
    EXPECT_EQ((std::vector<float>{2.0f, -2.0f}), values);
    // One value is too few for this file alone, whatever came before.
    values.clear();
    EXPECT_EQ(-11, read_through("one_row.csv", values));
    values.clear();
    EXPECT_EQ(1, read_through("first.csv", values));
    EXPECT_EQ(3u, values.size());

    // A source left halfway, then another: the other is read from its start.
    source_t half("first.csv");
    std::string text;
    size_t pos = 0;
    EXPECT_EQ(8, reader.read_outside_file(half.file, 8, text, pos));
    source_t other("second.csv");
    text.clear();
    EXPECT_EQ(20, reader.read_outside_file(other.file, 64, text, pos));
    EXPECT_EQ(read_file("second.csv"), text);
    EXPECT_EQ(-1, reader.read_outside_file(other.file, 64, text, pos));
}

// Collection goes as far as the text holds whole lines, the last line once the file has
// ended; max and min run on from the caller's.
TEST(ConvertOutfile2bin, CollectsTheValuesOfEachReadAndTheirExtremes)
{
    struct
    {
        const char *name;
        std::string bytes;
        int size;
        std::vector<float> values;
        float max, min;
    } cases[] = {
        {"rows.csv", "xpos,value\r\n1,0.5\r\n2,-0.25\r\n3,1\r\n4,-2", 7, {0.5f, -0.25f, 1.0f, -2.0f}, 1.0f, -2.0f},
        {"rows_at_once.csv", "Time,Ampl\n1,0.5\n2,-0.25\n", 4096, {0.5f, -0.25f}, 0.5f, -0.25f},
        {"one_column.dat", "-1\n0\n1\n", 3, {-1.0f, 0.0f, 1.0f}, 1.0f, -1.0f},
        {"bad_row.dat", "1 3\n2 4\n3 x\n4 5\n", 5, {3.0f, 4.0f}, 4.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.name, c.bytes);
        const bool dat = std::string(c.name).find(".dat") != std::string::npos;
        cfg_csv_main_t csv;
        cfg_dat_main_t dat_reader;
        cfg_bin_main_t &reader = dat ? static_cast<cfg_bin_main_t &>(dat_reader) : csv;
        source_t src(c.name);
        std::string text;
        size_t pos = 0;
        int column = -1;
        std::vector<float> values;
        float max = 0.0f, min = 0.0f;
        // The first read holds the header line.
        ASSERT_GT(reader.read_outside_file(src.file, 32, text, pos), 0);
        ASSERT_GE(reader.get_first_xpos_ypos(text, column, pos), 0);
        int32 rc = reader.convert_outfile2bin(text, size_t(column), pos, values, max, min);
        while (rc == 1 && reader.read_outside_file(src.file, c.size, text, pos) >= 0)
            rc = reader.convert_outfile2bin(text, size_t(column), pos, values, max, min);
        EXPECT_EQ(1, rc);
        EXPECT_EQ(c.values, values);
        EXPECT_EQ(c.max, max);
        EXPECT_EQ(c.min, min);
    }
}

// Fewer than 2 values is -11; more than 20,971,520 in the file, counted over every read
// while the values of each are handed on, is -10.
TEST(ConvertOutfile2bin, CountsTheValuesOfTheWholeFile)
{
    {
        write_file("one_row.csv", "xpos,value\n1,0.5\n");
        cfg_csv_main_t reader;
        source_t src("one_row.csv");
        std::string text;
        size_t pos = 0;
        int column = 0;
        reader.read_outside_file(src.file, 4096, text, pos);
        ASSERT_EQ(1, reader.get_first_xpos_ypos(text, column, pos));
        std::vector<float> values;
        float max = 0.0f, min = 0.0f;
        EXPECT_EQ(-11, reader.convert_outfile2bin(text, 1, pos, values, max, min));
        EXPECT_EQ(std::vector<float>{0.5f}, values);
    }

    const size_t limit = 20971520;
    std::string rows;
    rows.reserve((limit + 1) * 2);
    for (size_t i = 0; i < limit + 1; ++i)
        rows += i % 2 ? "1\n" : "0\n";
    write_file("limit.dat", rows);
    std::string().swap(rows);
    // One value more than the limit, then the limit itself.
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "over the limit" : "at the limit");
        if (!over)
            std::filesystem::resize_file("limit.dat", limit * 2);
        cfg_dat_main_t reader;
        source_t src("limit.dat");
        std::string text;
        size_t pos = 0;
        int column = -1;
        reader.read_outside_file(src.file, 4 << 20, text, pos);
        ASSERT_EQ(0, reader.get_first_xpos_ypos(text, column, pos));
        std::vector<float> values;
        float max = 0.0f, min = 0.0f;
        size_t total = 0;
        int32 rc = 1;
        do {
            values.clear();
            rc = reader.convert_outfile2bin(text, 0, pos, values, max, min);
            total += values.size();
        } while (rc == 1 && reader.read_outside_file(src.file, 4 << 20, text, pos) >= 0);
        EXPECT_EQ(over ? -10 : 1, rc);
        if (!over) {
            EXPECT_EQ(limit, total);
        }
        EXPECT_EQ(1.0f, max);
        EXPECT_EQ(0.0f, min);
    }
}

} // namespace
