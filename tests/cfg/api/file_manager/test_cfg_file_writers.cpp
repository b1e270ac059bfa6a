#include "cfg_csv_main.h"
#include "cfg_file_main.h"
#include "cfg_instr_limit.h"
#include "cfg_outside_file.h"
#include "cfg_safe_save.h"
#include "file_test_util.h"
#include "lib_file_io.h"
#include "test_comma_locale.h"
#include "test_fsize_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <random>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using samples_t = std::vector<short int>;

const std::string k_three_rows_csv = "data length,3\r\n"
                                     "frequency,1000.000000\r\n"
                                     "amp,2.000000\r\n"
                                     "offset,0.000000\r\n"
                                     "phase,0.000000\r\n"
                                     "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                     "xpos,value\r\n"
                                     "1,-1\r\n"
                                     "2,0\r\n"
                                     "3,1\r\n";

// Saves as the main window does: the reader carries the waveform's parameters, and the
// least amplitude an open raises a scale to.
int save(const std::string &path, test_wave_t &wave, uint32 points, float least = 0.0f)
{
    cfg_file_main_t file(path);
    file.reader->set_min_amp(least);
    file.reader->set_points(points);
    file.reader->set_freq(*wave.get_freq());
    file.reader->set_amp(*wave.get_amp());
    file.reader->set_offset(*wave.get_offset());
    file.reader->set_phase(*wave.get_phase());
    return file.save_outside_file(path, &wave);
}

int save(const std::string &path, test_wave_t &wave)
{
    return save(path, wave, wave.get_wv_data()->samples.size());
}

// Names in a folder that look like a save's temporary file.
std::vector<std::string> temp_leftovers(const std::string &dir)
{
    std::vector<std::string> found;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name).find(".tmp") != std::string::npos)
                found.push_back(e->d_name);
        closedir(d);
    }
    return found;
}

TEST(CsvWriter, ThreeSamplesGiveTheExactText)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {-32767, 0, 32767});
    ASSERT_EQ(0, save("three.csv", wave));
    EXPECT_EQ(k_three_rows_csv, read_file("three.csv"));
}

// Also under a decimal-comma locale: files always carry decimal points.
TEST(CsvWriter, RoundTripIsByteExact)
{
    const auto round_trip = [] {
        test_wave_t wave;
        wave.set_amp(4.0f);
        wave.set_offset(1.0f);
        wave.set_freq(12345.678);
        wave.set_phase(33.3f);
        put_samples(*wave.get_wv_data(), {-32767, 0, 32767, 32767, 0});
        EXPECT_EQ(0, save("first.csv", wave));

        test_wave_t back;
        cfg_file_main_t file("first.csv");
        EXPECT_EQ(1, file.open_outside_file("first.csv", *back.get_wv_data()));
        EXPECT_EQ(samples_of(*wave.get_wv_data()), samples_of(*back.get_wv_data()));
        back.set_amp(back.get_wv_data()->amp);
        back.set_offset(back.get_wv_data()->offset);
        back.set_freq(*file.reader->get_freq());
        back.set_phase(*file.reader->get_phase());
        EXPECT_EQ(0, save("second.csv", back, *file.reader->get_points()));
        EXPECT_EQ(read_file("first.csv"), read_file("second.csv"));
        EXPECT_NE(std::string::npos, read_file("second.csv").find("\r\nfrequency,12345.678000\r\n"));
        return read_file("first.csv");
    };
    const std::string in_c = round_trip();
    test_comma_locale_t comma;
    if (!comma.ok())
        GTEST_SKIP() << test_comma_locale_t::missing;
    EXPECT_EQ(in_c, round_trip());
}

// The frequency, amplitude, offset and phase of a save read back as the values saved, the
// frequency as the document's double, in a decimal-comma locale too. Values that six
// decimals give back keep the lines they always had.
TEST(CsvWriter, ParametersReadBackAsTheValuesSaved)
{
    const struct
    {
        double freq;
        float amp, offset, phase;
        const char *lines; // the parameter lines, or nullptr where only the values are checked
    } cases[] = {
        {1000.0, 2.0f, 0.0f, 0.0f, "frequency,1000.000000\r\namp,2.000000\r\noffset,0.000000\r\nphase,0.000000\r\n"},
        {0.5, 3.3f, -0.25f, 90.0f, "frequency,0.500000\r\namp,3.300000\r\noffset,-0.250000\r\nphase,90.000000\r\n"},
        {123456.789, 4.0f, 1.0f, 33.3f,
         "frequency,123456.789000\r\namp,4.000000\r\noffset,1.000000\r\nphase,33.299999\r\n"},
        {20000000.0 / 16384, 2.0f, 0.0f, 0.0f, "frequency,1220.703125\r\n"},
        {0.0276985931, 1.2345678f, -0.0000004f, 0.0f,
         "frequency,0.0276985931\r\namp,1.2345678\r\noffset,-0.0000004\r\nphase,0.000000\r\n"},
        {1.0 / 3.0, 2.0f, 0.0f, 1.0f / 3.0f, "frequency,0.3333333333333333\r\n"},
        {1e-7, 2.0f, 0.0f, 0.0f, "frequency,0.0000001\r\n"},
        {123456789.123456789, 2.0f, 0.0f, 0.0f, "frequency,123456789.12345679\r\n"},
    };
    const auto round_trips = [&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.lines);
            test_wave_t wave;
            wave.set_freq(c.freq);
            wave.set_amp(c.amp);
            wave.set_offset(c.offset);
            wave.set_phase(c.phase);
            put_samples(*wave.get_wv_data(), {-32767, 0, 32767});
            ASSERT_EQ(0, save("parameters.csv", wave));
            EXPECT_NE(std::string::npos, read_file("parameters.csv").find(std::string("\r\n") + c.lines));

            test_wave_t back;
            cfg_file_main_t file("parameters.csv");
            ASSERT_EQ(1, file.open_outside_file("parameters.csv", *back.get_wv_data()));
            EXPECT_EQ(c.freq, *file.reader->get_freq());
            EXPECT_EQ(c.amp, *file.reader->get_amp());
            EXPECT_EQ(c.offset, *file.reader->get_offset());
            EXPECT_EQ(c.phase, *file.reader->get_phase());
        }
    };
    round_trips();
    test_comma_locale_t comma;
    if (!comma.ok())
        GTEST_SKIP() << test_comma_locale_t::missing;
    round_trips();
}

// The code nearest to volts at a scale, computed plainly.
short int nearest_code(double volts, float amp, float offset)
{
    const double q = (volts - double(offset)) * (65534.0 / double(amp));
    return short(std::lround(std::max(-32768.0, std::min(32767.0, q))));
}

int significant_digits(const std::string &text)
{
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e')
            break;
        if (c < '0' || c > '9')
            continue;
        leading = leading && c == '0';
        digits += !leading;
    }
    return digits;
}

// Every row of a save, long waveforms from a table built once, short ones row by row:
// "%g" (six significant digits) where that lies within half a code of the row's volts
// and reads back as the code nearest them at the scale its reader takes, else the fewest
// more digits that do, never an exponent where "%g" has none (values just below 0.0001
// that six digits round up to it). A .dat file, which keeps no scale, carries its
// extremes' volts exactly, and every other row lies between them.
TEST(TextWriter, EveryRowHasSixDigitsOrTheFewestThatReadBackAsItsCode)
{
    const struct
    {
        const char *path;
        float amp, offset;
        bool all_codes; // every code, else 1,000 of them
        size_t longer;   // rows that need more than six digits, at least
    } cases[] = {
        {"all.csv", 3.3f, -0.25f, true, 0},
        {"all_10mV_on_5V.csv", 0.01f, 5.0f, true, 60000},
        {"some_10mV_on_5V.csv", 0.01f, 5.0f, false, 900},
        {"all_just_below_0.0001.csv", 2e-9f, 9.9999999e-5f, true, 60000},
        {"all.dat", 2.0f, 0.3f, true, 2},
        {"all_small.dat", 0.001f, -7.0f, true, 60000},
        {"some_1V_on_0.75V.dat", 1.0f, 0.75f, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        test_wave_t wave;
        wave.set_amp(c.amp);
        wave.set_offset(c.offset);
        samples_t codes;
        for (int s = -32768; s <= 32767; s += c.all_codes ? 1 : 65)
            codes.push_back(static_cast<short int>(s));
        if (!c.all_codes)
            codes.push_back(32767);
        put_samples(*wave.get_wv_data(), codes);
        ASSERT_EQ(0, save(c.path, wave));
        const std::string text = read_file(c.path);
        const auto volts_of_code = [&](short int code) {
            return code / 32767.0 * double(c.amp) / 2.0 + double(c.offset);
        };
        // The scale the reader takes: the document's for a .csv, for a .dat the one it opens at.
        const bool dat = std::string(c.path).find(".dat") != std::string::npos;
        float read_amp = c.amp, read_offset = c.offset;
        double lo = -INFINITY, hi = INFINITY;
        if (dat) {
            test_wave_t back;
            cfg_file_main_t file(c.path);
            ASSERT_EQ(1, file.open_outside_file(c.path, *back.get_wv_data()));
            read_amp = back.get_wv_data()->amp;
            read_offset = back.get_wv_data()->offset;
            lo = volts_of_code(*std::min_element(codes.begin(), codes.end()));
            hi = volts_of_code(*std::max_element(codes.begin(), codes.end()));
        }
        size_t at = text.find("xpos,value\r\n") + 12, longer = 0;
        char six[400], fewer[400];
        for (size_t i = 0; i < codes.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const std::string index = std::to_string(i + 1) + ",";
            ASSERT_EQ(0, text.compare(at, index.size(), index));
            const size_t end = text.find("\r\n", at);
            ASSERT_NE(std::string::npos, end);
            const std::string row = text.substr(at + index.size(), end - at - index.size());
            at = end + 2;
            const double volts = volts_of_code(codes[i]);
            const bool exact = volts == lo || volts == hi;
            const auto keeps = [&](const char *number) {
                const double v = std::strtod(number, nullptr);
                if (exact)
                    return v == volts;
                return std::fabs(v - volts) <= double(c.amp) / 131068.0 && v >= lo && v <= hi &&
                       nearest_code(v, read_amp, read_offset) == nearest_code(volts, read_amp, read_offset);
            };
            std::snprintf(six, sizeof six, "%g", volts);
            if (keeps(six)) {
                EXPECT_EQ(six, row);
                continue;
            }
            ++longer;
            EXPECT_TRUE(keeps(row.c_str())) << row;
            EXPECT_FALSE(std::strchr(six, 'e') == nullptr && row.find('e') != std::string::npos) << row;
            const int digits = significant_digits(row);
            ASSERT_GT(digits, 6) << row;
            std::snprintf(fewer, sizeof fewer, "%.*g", digits - 1, volts);
            EXPECT_FALSE(keeps(fewer)) << row << " has more digits than " << fewer;
        }
        EXPECT_EQ(text.size(), at);
        EXPECT_GE(longer, c.longer);
        if (c.longer == 0) {
            EXPECT_EQ(0u, longer);
        }
    }
}

// The rows of a saved file, each parsed straight from its text (not through a reader).
std::vector<double> rows_of(const std::string &text)
{
    std::vector<double> rows;
    for (size_t at = text.find("xpos,value\r\n") + 12; at < text.size();) {
        const size_t comma = text.find(',', at), end = text.find("\r\n", at);
        if (comma == std::string::npos || end == std::string::npos)
            break;
        rows.push_back(std::strtod(text.c_str() + comma + 1, nullptr));
        at = end + 2;
    }
    return rows;
}

// Half a code, and the little more that the rounding of volts in double may add.
constexpr double k_half_code = 0.5 + 1e-6;

// A sample's volts: offset + code * amp / 65534, in double.
double volts_of(short int code, float amp, float offset)
{
    return double(offset) + code * double(amp) / 65534.0;
}

// Opens the file (raising its scale to the least amplitude) and gives how far its
// farthest sample opened from the volts of the samples saved, in codes of the scale it
// opened at.
double opened_codes_off(const std::string &path, const samples_t &saved, float amp, float offset,
                        samples_t *opened = nullptr, cfg_wv_scale_t *scale = nullptr, float least = 0.0f)
{
    test_wave_t back;
    cfg_file_main_t file(path);
    file.reader->set_min_amp(least);
    if (file.open_outside_file(path, *back.get_wv_data()) != 1)
        return INFINITY;
    const samples_t got = samples_of(*back.get_wv_data());
    const float back_amp = back.get_wv_data()->amp, back_offset = back.get_wv_data()->offset;
    if (got.size() != saved.size() || back_amp <= 0.0f)
        return INFINITY;
    double worst = 0.0;
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::fabs(volts_of(got[i], back_amp, back_offset) - volts_of(saved[i], amp, offset)) /
                                    (double(back_amp) / 65534.0));
    if (opened)
        *opened = got;
    if (scale)
        *scale = {back_amp, back_offset};
    return worst;
}

// Every row's text lies within half a code of its sample's volts, at the ends of the
// full scale too, where the reader's saturation would take a text far beyond them: a .csv
// opens with every code, a .dat (whose reader takes its own scale) with every sample
// within half a code of its volts.
TEST(TextWriter, EveryRowLiesWithinHalfACodeOfItsVolts)
{
    const struct
    {
        float amp, offset;
    } scales[] = {
        {0.002f, 9.999f}, {0.002f, 1.2345f}, {0.002f, -4.321f}, {0.002f, 0.0f},   {0.01f, 5.0f},
        {1.0f, 0.75f},    {2.0f, 0.3f},      {3.3f, -0.25f},    {0.001f, -7.0f}, {20.0f, -0.001f},
        {2e-9f, 9.9999999e-5f},
    };
    samples_t codes;
    for (int s = -32768; s <= 32767; ++s)
        codes.push_back(static_cast<short int>(s));
    for (const auto &s : scales)
        for (const char *ext : {".csv", ".dat"}) {
            const std::string path = "rows_" + std::to_string(s.amp) + "_on_" + std::to_string(s.offset) + ext;
            SCOPED_TRACE(path);
            test_wave_t wave;
            wave.set_amp(s.amp);
            wave.set_offset(s.offset);
            put_samples(*wave.get_wv_data(), codes);
            ASSERT_EQ(0, save(path, wave));
            const std::vector<double> rows = rows_of(read_file(path));
            ASSERT_EQ(codes.size(), rows.size());
            size_t off = 0;
            double worst = 0.0;
            for (size_t i = 0; i < rows.size(); ++i) {
                const double codes_off = std::fabs(rows[i] - volts_of(codes[i], s.amp, s.offset)) / (s.amp / 65534.0);
                off += codes_off > k_half_code;
                worst = std::max(worst, codes_off);
            }
            EXPECT_EQ(0u, off) << "worst " << worst << " codes";
            samples_t opened;
            EXPECT_LE(opened_codes_off(path, codes, s.amp, s.offset, &opened), k_half_code);
            if (std::string(ext) == ".csv") {
                EXPECT_TRUE(opened == codes);
            }
        }
}

// A .dat reader takes its scale from the values' extremes and 0 V, raised to the model's
// least amplitude where they span less: each row is chosen for that scale, so that every
// sample opens within half a code of its volts, and the file saved from what opened
// opens the same again, raised or not. A 1 V sine on 0.75 V, and seeded random
// documents: any scale, codes over part of the full scale or all of it, on one side of
// 0 V or both, and documents of 2 to 4 mV opened with a least amplitude of 2 mV.
TEST(DatWriter, EverySampleOpensWithinHalfACodeOfItsVolts)
{
    struct doc_t
    {
        float amp, offset;
        samples_t codes;
        float least;
    };
    std::vector<doc_t> docs;
    doc_t sine{1.0f, 0.75f, samples_t(4000), 0.0f};
    for (size_t i = 0; i < sine.codes.size(); ++i)
        sine.codes[i] = short(std::lround(32767.0 * std::sin(2.0 * M_PI * double(i) / 4000.0)));
    docs.push_back(sine);
    std::mt19937 random(71);
    for (int d = 0; d < 120; ++d) {
        doc_t doc;
        doc.least = d % 4 == 3 ? 0.002f : 0.0f;
        const double decades = doc.least > 0.0f ? 0.3 : 4.0;
        doc.amp = float(0.002 * std::pow(10.0, std::uniform_real_distribution<double>(0.0, decades)(random)));
        // Offsets from a hundredth of the amplitude to a thousand times it, either sign, or 0.
        const double offset = doc.amp * std::pow(10.0, std::uniform_real_distribution<double>(-2.0, 3.0)(random));
        doc.offset = d % 5 == 1 ? 0.0f : float(random() % 2 ? offset : -offset);
        int lo = std::uniform_int_distribution<int>(-32768, 32767)(random);
        int hi = std::uniform_int_distribution<int>(-32768, 32767)(random);
        if (d % 3 == 0)
            lo = -32767, hi = 32767;
        std::uniform_int_distribution<int> code(std::min(lo, hi), std::max(lo, hi));
        doc.codes.resize(500);
        for (short int &c : doc.codes)
            c = short(code(random));
        docs.push_back(doc);
    }
    size_t off = 0, unstable = 0;
    for (size_t d = 0; d < docs.size(); ++d) {
        const doc_t &doc = docs[d];
        SCOPED_TRACE("document " + std::to_string(d) + ": " + std::to_string(doc.amp) + " V on " +
                     std::to_string(doc.offset) + " V, least " + std::to_string(doc.least) + " V");
        test_wave_t wave;
        wave.set_amp(doc.amp);
        wave.set_offset(doc.offset);
        put_samples(*wave.get_wv_data(), doc.codes);
        ASSERT_EQ(0, save("random.dat", wave, uint32(doc.codes.size()), doc.least));
        samples_t opened;
        cfg_wv_scale_t scale{};
        const double worst =
            opened_codes_off("random.dat", doc.codes, doc.amp, doc.offset, &opened, &scale, doc.least);
        off += worst > k_half_code;
        EXPECT_LE(worst, k_half_code);

        test_wave_t again;
        again.set_amp(scale.amp);
        again.set_offset(scale.offset);
        put_samples(*again.get_wv_data(), opened);
        ASSERT_EQ(0, save("again.dat", again, uint32(opened.size()), doc.least));
        samples_t reopened;
        cfg_wv_scale_t rescale{};
        opened_codes_off("again.dat", opened, scale.amp, scale.offset, &reopened, &rescale, doc.least);
        const bool same = reopened == opened && rescale == scale;
        unstable += !same;
        EXPECT_TRUE(same);
    }
    EXPECT_EQ(0u, off) << "of " << docs.size();
    EXPECT_EQ(0u, unstable) << "of " << docs.size();
}

// A .dat file opens, is saved as .dat and opens again, three times: after the first open
// the codes and the scale stay as they are. Raised to the least amplitude, a middle
// turned by half a code each time (ends an odd number of codes apart, on half-code ties)
// or a span from 0 V would move every code by one back and forth. Files of a few rows:
// spans just below, at and above the least amplitude, about 0 V, from it and beside it,
// and near the rails, an end past one by less than half a code (on the rail's own code)
// or by more; read for a generator, as the main window reads and writes them.
TEST(DatWriter, FileSavedFromWhatOpenedOpensTheSame)
{
    const struct
    {
        const char *name;
        std::vector<double> values;
    } cases[] = {
        {"just below the least, ends an odd number of codes apart",
         {0.0009994507143007915, -0.0009989929366369082}},
        {"just below the least about 0 V", {0.00099, -0.00099, 0.0002}},
        {"below the least, off the middle", {0.0004, -0.0013, -0.0002}},
        {"a few codes about 0 V", {1e-7, -2e-7, 3e-8}},
        {"a few codes about 0 V, nearly even", {0.0007, -0.00070000000001}},
        {"below the least, above 0 V", {0.0019999, 0.0001, 0.001}},
        {"below the least, below 0 V", {-0.0015, -0.0002}},
        {"below the least, from 0 V", {0.0, 0.0012345}},
        {"at the least about 0 V", {0.001, -0.001, 0.0}},
        {"at the least from 0 V", {0.0, 0.002}},
        {"above the least", {0.0013, -0.0011, 0.00005}},
        {"near the top rail", {9.9995, 10.0, 9.99975}},
        {"near the bottom rail", {-10.0, -9.9995}},
        {"from rail to rail", {-10.0, 10.0, 0.3}},
        {"21 uV past the bottom rail, from 0 V", {-10.000021, -9.3, -9.9}},
        {"21 uV past the top rail, from 0 V", {10.000021, 9.3}},
        {"21 uV past the bottom rail and 0 V", {-10.000021, 0.0, -5.0}},
        {"past the bottom rail by more than half a code, from 0 V", {-10.0002, -9.3}},
        {"past the top rail by more than half a code, from 0 V", {10.0002, 9.3}},
    };
    const auto open = [](const std::string &path, samples_t &codes, cfg_wv_scale_t &scale) {
        test_wave_t back;
        cfg_file_main_t file(path);
        file.reader->set_generator(INSTR_ZQW6000X, LIB_CH1);
        ASSERT_EQ(1, file.open_outside_file(path, *back.get_wv_data()));
        codes = samples_of(*back.get_wv_data());
        scale = {back.get_wv_data()->amp, back.get_wv_data()->offset};
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "xpos,value\r\n";
        char row[64];
        for (size_t i = 0; i < c.values.size(); ++i) {
            std::snprintf(row, sizeof row, "%zu,%.17g\r\n", i + 1, c.values[i]);
            text += row;
        }
        write_file("first.dat", text);
        samples_t codes;
        cfg_wv_scale_t scale{};
        open("first.dat", codes, scale);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GE(scale.amp, *instr_get_min_amp(INSTR_ZQW6000X));
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_LE(std::fabs(volts_of(codes[i], scale.amp, scale.offset) - c.values[i]) / (scale.amp / 65534.0),
                      k_half_code)
                << "row " << i + 1;
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            test_wave_t wave;
            wave.set_amp(scale.amp);
            wave.set_offset(scale.offset);
            put_samples(*wave.get_wv_data(), codes);
            cfg_file_main_t file("again.dat");
            file.reader->set_generator(INSTR_ZQW6000X, LIB_CH1);
            file.reader->set_points(uint32(codes.size()));
            ASSERT_EQ(0, file.save_outside_file("again.dat", &wave));
            samples_t reopened;
            cfg_wv_scale_t rescale{};
            open("again.dat", reopened, rescale);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(codes, reopened);
            EXPECT_EQ(scale.amp, rescale.amp);
            EXPECT_EQ(scale.offset, rescale.offset);
        }
    }
}

TEST(CsvWriter, PointCountLineComesFromTheReader)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), samples_t(100, 0));
    ASSERT_EQ(0, save("hundred.csv", wave, 16384));
    const std::string text = read_file("hundred.csv");
    EXPECT_EQ(0u, text.find("data length,16384\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\n100,0\r\n"));
    EXPECT_EQ(std::string::npos, text.find("\r\n101,"));
}

// A .csv the program saved is known as its own by its head, whatever values its
// parameter lines carry: saved at 24 V, wider than the model takes at its frequency, with
// samples near the -10 V rail, one past it by less than half a code of 24 V, it reopens
// with each sample on its code's volts at a scale at the rail the model takes (values of
// its own there would pass the rail by more than half a code of that scale, and open past
// it). Parameter values that six decimals give back, and values that take more.
TEST(CsvWriter, SavedFileIsKnownAsTheProgramsOwnByItsHead)
{
    const struct
    {
        double freq;
        float phase;
        uint32 points;
    } cases[] = {
        {1000.0, 0.0f, 4},
        {1000.9999999999999, 1.0f / 3.0f, 16384},
    };
    const float amp = 24.0f;
    const samples_t saved = {-27306, -27280, -27290, -27300};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.freq);
        test_wave_t wave;
        wave.set_freq(c.freq);
        wave.set_amp(amp);
        wave.set_phase(c.phase);
        put_samples(*wave.get_wv_data(), saved);
        ASSERT_EQ(0, save("saved_past_a_rail.csv", wave, c.points));
        ASSERT_LT(saved[0] * amp / 65534.0, -10.0) << "past the rail";

        test_wave_t back;
        cfg_file_main_t file("saved_past_a_rail.csv");
        file.reader->set_generator(INSTR_ZQW6000X, LIB_CH1);
        ASSERT_EQ(1, file.open_outside_file("saved_past_a_rail.csv", *back.get_wv_data()));
        const cfg_wv_scale_t s{back.get_wv_data()->amp, back.get_wv_data()->offset};
        EXPECT_TRUE(cfg_scale_taken(s, cfg_scale_bounds_of(INSTR_ZQW6000X, c.freq, LIB_CH1)))
            << s.amp << " V on " << s.offset << " V";
        const samples_t codes = samples_of(*back.get_wv_data());
        ASSERT_EQ(saved.size(), codes.size());
        const double code = double(s.amp) / 65534.0;
        for (size_t i = 0; i < codes.size(); ++i) {
            // A code's volts past the scale opened are its edge's.
            const double volts = std::max(saved[i] * amp / 65534.0, s.offset - 32768.0 * code);
            EXPECT_LE(std::fabs(s.offset + codes[i] * code - volts), code / 2) << "sample " << i + 1;
        }
    }
}

TEST(CsvWriter, EmptyPathIsRefused)
{
    test_wave_t wave;
    cfg_file_main_t file("a.csv");
    EXPECT_EQ(-1, file.reader->write_csv_file("", &wave));
    EXPECT_EQ(-1, file.reader->write_csv_file("a.dat", &wave));
}

// Text files carry 2 to 20,971,520 values: a waveform the text readers would refuse is
// not written as text at all, and the file at the destination stays as it was.
TEST(TextWriter, WaveformTheReadersWouldRefuseIsNotWritten)
{
    const struct
    {
        const char *path;
        uint32 samples;
        int rc;
    } cases[] = {
        {"long.csv", 20971521, -10},
        {"long.dat", 20971521, -10},
        {"one.csv", 1, -11},
        {"none.dat", 0, -11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        test_wave_t wave;
        ASSERT_TRUE(wave.get_wv_data()->resize(c.samples, 0));
        write_file(c.path, "the user's file");
        EXPECT_EQ(c.rc, save(c.path, wave));
        EXPECT_TRUE(read_file(c.path) == "the user's file");
        EXPECT_TRUE(temp_leftovers(".").empty());
    }
}

TEST(DatWriter, WritesRowsTheDatReaderTakes)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {-32767, 0, 32767});
    ASSERT_EQ(0, save("three.dat", wave));
    EXPECT_EQ("xpos,value\r\n1,-1\r\n2,0\r\n3,1\r\n", read_file("three.dat"));

    test_wave_t back;
    cfg_file_main_t file("three.dat");
    ASSERT_EQ(1, file.open_outside_file("three.dat", *back.get_wv_data()));
    EXPECT_EQ((samples_t{-32767, 0, 32767}), samples_of(*back.get_wv_data()));
}

TEST(BinWriter, SavedSamplesOpenWithFixedLevels)
{
    test_wave_t wave;
    wave.set_amp(1.0f);
    put_samples(*wave.get_wv_data(), {-32768, -1, 0, 1, 32767});
    ASSERT_EQ(1, save("wave.bin", wave));
    EXPECT_EQ(std::string("\x00\x80\xff\xff\x00\x00\x01\x00\xff\x7f", 10), read_file("wave.bin"));

    test_wave_t back;
    cfg_file_main_t file("wave.bin");
    ASSERT_EQ(1, file.open_outside_file("wave.bin", *back.get_wv_data()));
    EXPECT_EQ(samples_of(*wave.get_wv_data()), samples_of(*back.get_wv_data()));
    EXPECT_FLOAT_EQ(6.0f, back.get_wv_data()->amp);
    EXPECT_FLOAT_EQ(0.0f, back.get_wv_data()->offset);
    EXPECT_FLOAT_EQ(3.0f, *file.reader->get_high());
    EXPECT_FLOAT_EQ(-3.0f, *file.reader->get_low());
}

TEST(BinWriter, MissingSampleFileIsReported)
{
    test_wave_t wave;
    const std::string source = wave.get_wv_data()->samples.get_path();
    std::remove(source.c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(-13, copy_wave_data_file("out.bin", *wave.get_wv_data()));
    EXPECT_EQ("文件" + source + "打开失败\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(access("out.bin", F_OK) == 0);
}

// Destinations that cannot be written, for every kind of save: nothing is reported
// as saved and whatever stood there before is unchanged.
TEST(FailedSave, DestinationThatCannotBeCreatedIsReported)
{
    write_file("plain_file", "not a folder");
    ASSERT_EQ(0, mkdir("folder.csv", 0755));
    ASSERT_EQ(0, mkdir("folder.dat", 0755));
    ASSERT_EQ(0, mkdir("folder.bin", 0755));
    write_file("folder.csv/inside", "kept");
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {1, 2, 3});
    const char *paths[] = {"plain_file/wave.csv", "plain_file/wave.dat", "plain_file/wave.bin",
                           "folder.csv",          "folder.dat",          "folder.bin"};
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(-13, save(path, wave));
    }
    EXPECT_EQ("not a folder", read_file("plain_file"));
    EXPECT_EQ("kept", read_file("folder.csv/inside"));
    EXPECT_TRUE(temp_leftovers(".").empty());
}

TEST(FailedSave, BinFailureNamesTheDestination)
{
    write_file("plain_file", "x");
    test_wave_t wave;
    testing::internal::CaptureStdout();
    EXPECT_EQ(-13, copy_wave_data_file("plain_file/wave.bin", *wave.get_wv_data()));
    EXPECT_EQ("文件plain_file/wave.bin打开失败\n", testing::internal::GetCapturedStdout());
}

// The save runs out of room halfway and the old file must survive whole.
TEST(FailedSave, WriteThatRunsOutOfRoomKeepsTheOldFile)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), samples_t(20000, 1234));
    const char *paths[] = {"old.csv", "old.dat", "old.bin"};
    for (const char *path : paths)
        write_file(path, "the user's good file");

    int results[3];
    {
        test_fsize_limit_t full(4096);
        ASSERT_TRUE(full.ok());
        for (int i = 0; i < 3; ++i)
            results[i] = save(paths[i], wave);
    }

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(-13, results[i]);
        EXPECT_EQ("the user's good file", read_file(paths[i]));
    }
    EXPECT_TRUE(temp_leftovers(".").empty());
}

TEST(SafeSave, ReplacementKeepsModeAndLink)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {-32767, 0, 32767});
    ASSERT_EQ(0, mkdir("real", 0755));
    write_file("real/target.csv", "old");
    ASSERT_EQ(0, chmod("real/target.csv", 0640));
    ASSERT_EQ(0, symlink("real/target.csv", "link.csv"));

    ASSERT_EQ(0, save("link.csv", wave));
    struct stat st;
    ASSERT_EQ(0, lstat("link.csv", &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(k_three_rows_csv, read_file("real/target.csv"));
    ASSERT_EQ(0, stat("real/target.csv", &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_TRUE(temp_leftovers("real").empty());
}

TEST(SafeSave, LoopOfLinksIsRefusedAndLeftAlone)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {1, 2, 3});
    for (const char *ext : {".csv", ".dat", ".bin"}) {
        SCOPED_TRACE(ext);
        const std::string a = std::string("a") + ext, b = std::string("b") + ext, self = std::string("self") + ext;
        ASSERT_EQ(0, symlink(b.c_str(), a.c_str()));
        ASSERT_EQ(0, symlink(a.c_str(), b.c_str()));
        ASSERT_EQ(0, symlink(self.c_str(), self.c_str()));
        for (const std::string &path : {a, self}) {
            EXPECT_EQ(-13, save(path, wave));
            struct stat st;
            ASSERT_EQ(0, lstat(path.c_str(), &st));
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
        char link[64] = {};
        ASSERT_GT(readlink(a.c_str(), link, sizeof link - 1), 0);
        EXPECT_EQ(b, link);
    }
    EXPECT_TRUE(temp_leftovers(".").empty());
}

// A save killed midway leaves its temporary behind; the next save to the same
// destination removes it, unless a live process still writes it.
TEST(SafeSave, NextSaveRemovesStaleTemporariesOfItsDestination)
{
    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {1, 2, 3});
    write_file("wave.csv.ondrix.tmpAb12Cd", std::string(1000, 'x'));   // stale
    write_file("other.csv.ondrix.tmpAb12Cd", "another destination's"); // not this save's
    write_file("wave.csv.ondrix.tmpAb12C", "not the pattern");
    write_file("wave.csv.ondrix.tmpLive01", "being written");
    lib_fd_t live(open("wave.csv.ondrix.tmpLive01", O_RDONLY));
    ASSERT_TRUE(lib_lock_file(live.get()));
    ASSERT_EQ(0, symlink("elsewhere", "wave.csv.ondrix.tmpLink01"));

    ASSERT_EQ(0, save("wave.csv", wave));
    std::vector<std::string> left = temp_leftovers(".");
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"other.csv.ondrix.tmpAb12Cd", "wave.csv.ondrix.tmpAb12C",
                                        "wave.csv.ondrix.tmpLink01", "wave.csv.ondrix.tmpLive01"}),
              left);
    EXPECT_TRUE(lib_is_save_temp_of("wave.csv.ondrix.tmpAb12Cd", "wave.csv"));
    EXPECT_FALSE(lib_is_save_temp_of("wave.csv.ondrix.tmpAb1-Cd", "wave.csv"));
    EXPECT_FALSE(lib_is_save_temp_of("xwave.csv.ondrix.tmpAb12Cd", "wave.csv"));
}

// Runs `body` on a thread of its own on which the kernel refuses to make a file without
// a name, as a file system without them does (the seccomp filter ends with the thread).
// False when the filter could not be set up.
bool run_without_unnamed_files(const std::function<void()> &body)
{
    bool ready = false;
    std::thread t([&] {
        constexpr unsigned k_tmpfile_bit = 020000000; // O_TMPFILE without O_DIRECTORY
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, k_tmpfile_bit, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog prog{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
        ready = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
        if (ready)
            body();
    });
    t.join();
    return ready;
}

// A save killed halfway (kill -9) leaves nothing beside the user's file where the file
// system makes files without a name; elsewhere its named temporary goes at the next save.
TEST(SafeSave, SaveKilledHalfwayLeavesNoFileBehind)
{
    const auto killed_save = [] {
        write_file("wave.csv", "the user's good file");
        EXPECT_EXIT(
            {
                cfg_safe_save_t save;
                const std::string half(1 << 20, '7');
                if (save.open("wave.csv") == 0 && save.write(half.data(), half.size()))
                    std::raise(SIGKILL);
                std::_Exit(1);
            },
            testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ("the user's good file", read_file("wave.csv"));
    };
    killed_save();
    EXPECT_TRUE(temp_leftovers(".").empty());

    test_wave_t wave;
    put_samples(*wave.get_wv_data(), {-32767, 0, 32767});
    const bool filtered = run_without_unnamed_files([&] {
        killed_save();
        EXPECT_EQ(1u, temp_leftovers(".").size());
        EXPECT_EQ(0, save("wave.csv", wave));
    });
    if (!filtered)
        GTEST_SKIP() << "no seccomp filter here: the named fallback is not tried";
    EXPECT_EQ(k_three_rows_csv, read_file("wave.csv"));
    EXPECT_TRUE(temp_leftovers(".").empty());
}

} // namespace

TEST(InfoFile, ParametersStandBesideTheBinFile)
{
    cfg_csv_main_t reader;
    reader.set_freq(2000.0f);
    reader.set_amp(4.0f);
    reader.set_offset(-0.5f);
    reader.set_phase(45.0f);
    EXPECT_FALSE(reader.write_info_file("wave.csv"));
    ASSERT_TRUE(reader.write_info_file("wave.bin"));
    std::FILE *f = std::fopen("wave.info", "rb");
    ASSERT_NE(f, nullptr);
    char buf[512] = {};
    std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::string text = buf;
    EXPECT_NE(text.find("<bin_info_root>"), std::string::npos);
    EXPECT_NE(text.find("<freq>2000.000000</freq>"), std::string::npos);
    EXPECT_NE(text.find("<offset>-0.500000</offset>"), std::string::npos);
    EXPECT_NE(text.find("<phase>45.000000</phase>"), std::string::npos);
}
