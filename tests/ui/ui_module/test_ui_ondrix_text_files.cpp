// Text files through the main window's Save As and File > Open: what the program writes
// opens with the same samples, amplitude and offset, cycle after cycle; a file written
// elsewhere opens with every value within half a code; a signal smaller than the
// model's least amplitude opens with its volts; parameter lines open whole whatever line
// end they have.
#include "commands_fixture.h"

#include "cfg_instr_limit.h"
#include "cfg_row_text.h"
#include "create_test_util.h"
#include "test_csv_line_ends.h"
#include "text_rows.h"
#include "ui_dspinbx_frame.h"
#include "ui_equation_form_form.h"
#include "ui_wvmath_form_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int k_points = 16384;

// Full-scale sine codes, each the nearest.
std::vector<short int> sine_codes()
{
    std::vector<short int> v(k_points);
    for (int i = 0; i < k_points; ++i)
        v[i] = static_cast<short int>(std::lround(32767.0 * std::sin(2.0 * M_PI * i / k_points)));
    return v;
}

struct doc_scale_t
{
    float amp, offset, object_amp, object_offset;
};

doc_scale_t scale_of(ui_waveform_t *doc)
{
    return {doc->get_wave_data()->amp, doc->get_wave_data()->offset, *doc->wave_object->get_amp(),
            *doc->wave_object->get_offset()};
}

// The volts of each row after the header line of a text file.
std::vector<double> rows_of(const QString &path)
{
    QFile f(path);
    std::vector<double> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    bool data = false;
    for (const QByteArray &line : lines) {
        if (!data) {
            data = line.contains("xpos,value");
            continue;
        }
        const int comma = line.indexOf(',');
        if (comma >= 0)
            rows.push_back(std::strtod(line.constData() + comma + 1, nullptr));
    }
    return rows;
}

// How far each sample's volts lie from its row, in codes of the document's scale: the
// largest distance.
double worst_codes_off(ui_waveform_t *doc, const std::vector<double> &rows)
{
    const std::vector<short int> codes = doc_samples(doc);
    if (codes.size() != rows.size())
        return INFINITY;
    const double amp = doc->get_wave_data()->amp, offset = doc->get_wave_data()->offset;
    double worst = 0.0;
    for (size_t i = 0; i < codes.size(); ++i)
        worst = std::max(worst, std::fabs(offset + codes[i] * amp / 65534.0 - rows[i]) / (amp / 65534.0));
    return worst;
}

// mid + swing * sin, with a little of every digit a row can hold.
std::vector<double> sine_volts(double mid, double swing, int n)
{
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = mid + swing * std::sin(i * 0.0123 + 0.3) * (1.0 - 1e-9 * (i % 7));
    return v;
}

// The parameter lines of a .csv as the program writes them, the line end `eol`.
std::string program_head(size_t rows, const char *freq, const char *amp, const char *offset, const char *eol)
{
    std::string head = "data length," + std::to_string(rows) + eol + "frequency," + freq + eol + "amp," + amp + eol +
                       "offset," + offset + eol + "phase,0.000000" + eol;
    for (int i = 0; i < 7; ++i)
        head += eol;
    return head;
}

// Rows as the program writes them for codes of the scale (amp, offset): the text of each
// value's nearest code, read back.
std::vector<double> program_rows(float amp, float offset, const std::vector<double> &values)
{
    const cfg_row_text_t text(amp, offset);
    const lib_volt_code_t code(amp, offset);
    std::vector<double> rows;
    for (double v : values)
        rows.push_back(text.read_back(code(v)));
    return rows;
}

class TextFiles : public Commands
{
protected:
    QString here(const QString &name) const { return QDir::currentPath() + "/" + name; }

    void answer_file_dialogs(const QString &path)
    {
        ui_dialog_provider_t p;
        p.get_open_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        p.get_save_file_name = p.get_open_file_name;
        ui_set_dialog_provider(p);
    }
    // Save As of the current document.
    bool save_as(const QString &path)
    {
        answer_file_dialogs(path);
        return window->save_as_file();
    }
    // File > Open: the new document, or null when none opened.
    ui_waveform_t *open(const QString &path)
    {
        ui_waveform_t *before = window->current_wave();
        answer_file_dialogs(path);
        window->open_file_dialog();
        ui_waveform_t *doc = window->current_wave();
        return doc != before ? doc : nullptr;
    }
    // A new document of the sine codes at the scale.
    ui_waveform_t *sine_document(float amp, float offset)
    {
        window->set_new_wave_param(k_points, 1000.0f);
        const int32 made = window->open_new_wave_window("");
        window->reset_new_wave_param();
        if (made != 0)
            return nullptr;
        ui_waveform_t *doc = window->current_wave();
        set_doc_samples(doc, sine_codes());
        doc->get_wave_data()->amp = amp;
        doc->get_wave_data()->offset = offset;
        return doc->wave_object->set_scale(amp, offset) == 0 ? doc : nullptr;
    }
    // Saved as `path` and opened again: the codes and scale `doc` has.
    void expect_reopened_same(ui_waveform_t *doc, const QString &path)
    {
        const std::vector<short int> codes = doc_samples(doc);
        const doc_scale_t s = scale_of(doc);
        ASSERT_TRUE(save_as(path));
        ui_waveform_t *again = open(path);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(doc_samples(again) == codes) << "other codes saved and opened again";
        EXPECT_EQ(scale_of(again).amp, s.amp);
        EXPECT_EQ(scale_of(again).offset, s.offset);
    }
};

} // namespace

// Saved, opened, saved again: each cycle opens with the codes, amplitude and offset the
// document had (rows that drift toward zero a code a cycle, or an amplitude recomputed from
// the levels, would change them). A .bin file gives its codes back at its fixed scale.
TEST_F(TextFiles, SavedTextFilesOpenWithTheirSamplesCycleAfterCycle)
{
    prompt_script_t prompts;
    const struct
    {
        const char *name;
        float amp, offset;
    } cases[] = {
        {"sine_on_0.3V.csv", 2.0f, 0.3f},
        {"10mV_on_5V.csv", 0.01f, 5.0f},
        {"sine.dat", 2.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui_waveform_t *doc = sine_document(c.amp, c.offset);
        ASSERT_NE(doc, nullptr);
        const std::vector<short int> codes = doc_samples(doc);
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            const QString path = here(QString("%1_%2").arg(cycle).arg(c.name));
            ASSERT_TRUE(save_as(path));
            ui_waveform_t *opened = open(path);
            ASSERT_NE(opened, nullptr);
            const std::vector<short int> got = doc_samples(opened);
            ASSERT_EQ(codes.size(), got.size());
            size_t differ = 0;
            for (size_t i = 0; i < got.size(); ++i)
                differ += got[i] != codes[i];
            EXPECT_EQ(0u, differ);
            const doc_scale_t s = scale_of(opened);
            EXPECT_EQ(c.amp, s.amp);
            EXPECT_EQ(c.offset, s.offset);
            EXPECT_EQ(c.amp, s.object_amp);
            EXPECT_EQ(c.offset, s.object_offset);
            EXPECT_FLOAT_EQ(c.offset + c.amp / 2, *opened->wave_object->get_high_level());
            EXPECT_FLOAT_EQ(c.offset - c.amp / 2, *opened->wave_object->get_low_level());
            doc = opened;
        }
    }
    // A .bin file keeps the codes and no scale: it opens at -3 V .. 3 V, as it always has.
    ui_waveform_t *doc = sine_document(0.01f, 5.0f);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(save_as(here("sine.bin")));
    ui_waveform_t *opened = open(here("sine.bin"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(doc_samples(doc), doc_samples(opened));
    const doc_scale_t s = scale_of(opened);
    EXPECT_EQ(6.0f, s.amp);
    EXPECT_EQ(0.0f, s.offset);
    EXPECT_EQ(6.0f, s.object_amp);
    EXPECT_EQ(0.0f, s.object_offset);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// Files written elsewhere, with more digits than the program writes: every sample opens
// within half a code of its row, with a scale from the parameter lines or from the values
// (a .dat file's spans 0 V too).
TEST_F(TextFiles, FileWrittenElsewhereOpensWithinHalfACode)
{
    prompt_script_t prompts;
    const struct
    {
        const char *name;
        std::string head;
        double mid, swing;
        const char *format;
        float amp, offset; // the scale expected, 0 amplitude for one from the values
    } cases[] = {
        {"values_10mV_on_5V.csv", "", 5.0, 0.005, "%.12f", 0.0f, 0.0f},
        {"values_2V.csv", "Some tool\r\n", 0.25, 1.0, "%.9g", 0.0f, 0.0f},
        {"parameters_3V.csv", "frequency,1000\r\namp,3\r\noffset,0.5\r\nphase,0\r\n", 0.5, 1.4999, "%.10f", 3.0f, 0.5f},
        {"values_2V.dat", "", 0.3, 1.0, "%.10f", 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = sine_volts(c.mid, c.swing, 5000);
        write_rows(here(c.name), c.head, values, c.format);
        ui_waveform_t *doc = open(here(QString::fromStdString(c.name)));
        ASSERT_NE(doc, nullptr);
        EXPECT_LE(worst_codes_off(doc, values), 0.5);
        const doc_scale_t s = scale_of(doc);
        if (c.amp != 0.0f) {
            EXPECT_EQ(c.amp, s.amp);
            EXPECT_EQ(c.offset, s.offset);
        }
        EXPECT_EQ(s.amp, s.object_amp);
        EXPECT_EQ(s.offset, s.object_offset);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A .csv whose own full scale the model new documents take (class 2) takes at the file's
// frequency only rescaled to the values' volts: 15 V at 30 MHz, where its rails are
// +-5 V, and 24 V, past its 20 V. Each value, written to six decimals between the codes
// of the file's scale, opens on its nearest code of the scale the document opens at (a
// second rounding, from the file's codes to that scale's, would move some by more than
// half a code), and the .csv saved from what opened holds the values written: each row
// on the code of its value's row, and opening the same again.
TEST_F(TextFiles, FileRescaledToItsVoltsOpensWithEachValueOnItsNearestCode)
{
    prompt_script_t prompts;
    const struct
    {
        const char *name;
        const char *freq;
        float amp;    // the file's full scale
        double swing; // its values' peak
    } cases[] = {
        {"15V_at_30MHz.csv", "30000000", 15.0f, 4.0},
        {"24V.csv", "1000", 24.0f, 9.0},
    };
    // The code nearest each value at a scale, found apart from the program's coding.
    const auto nearest_codes = [](const std::vector<double> &volts, double amp, double offset) {
        std::vector<long> codes(volts.size());
        for (size_t i = 0; i < volts.size(); ++i)
            codes[i] = std::lround((volts[i] - offset) / (amp / 65534.0));
        return codes;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(k_points);
        for (int i = 0; i < k_points; ++i)
            values[i] = std::round(c.swing * std::sin(2.0 * M_PI * i / 1024.0 + 0.1) * 1e6) / 1e6;
        // Most of them lie well off the codes of the file's own scale.
        const double file_code = c.amp / 65534.0;
        size_t off_codes = 0;
        for (double v : values)
            off_codes += std::fabs(v / file_code - std::round(v / file_code)) > 0.25;
        ASSERT_GT(off_codes, values.size() / 4);
        const std::string head = std::string("data length,16384\nfrequency,") + c.freq + "\namp," +
                                 std::to_string(c.amp) + "\noffset,0\nphase,0\n";
        write_rows(here(c.name), head, values, "%.6f", "\n");
        ui_waveform_t *doc = open(here(c.name));
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->wave_object->get_instr_type(), INSTR_ZQW6000X);
        EXPECT_EQ(*doc->wave_object->get_freq(), std::stod(c.freq));
        const doc_scale_t s = scale_of(doc);
        EXPECT_LT(s.amp, c.amp) << "rescaled to the values' volts";
        EXPECT_TRUE(cfg_scale_taken({s.amp, s.offset}, doc->wave_object->scale_bounds())) << s.amp << " V";
        EXPECT_LE(worst_codes_off(doc, values), 0.5);
        const std::vector<long> want = nearest_codes(values, s.amp, s.offset);
        const std::vector<short int> got = doc_samples(doc);
        ASSERT_EQ(got.size(), want.size());
        size_t moved = 0;
        for (size_t i = 0; i < got.size(); ++i)
            moved += got[i] != want[i];
        EXPECT_EQ(moved, 0u) << "values off their nearest code";

        const QString again = here(QString("again_") + c.name);
        ASSERT_TRUE(save_as(again));
        const std::vector<double> rows = rows_of(again);
        ASSERT_EQ(rows.size(), values.size());
        const std::vector<long> saved = nearest_codes(rows, s.amp, s.offset);
        size_t other = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            other += saved[i] != want[i];
        EXPECT_EQ(other, 0u) << "rows saved on another code than the value written";
        ui_waveform_t *reopened = open(again);
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(doc_samples(reopened) == got);
        EXPECT_EQ(scale_of(reopened).amp, s.amp);
        EXPECT_EQ(scale_of(reopened).offset, s.offset);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// Files under parameter lines: values near a large offset whose scale passes a rail (each
// row within 5e-6 of its own volts of a code of that scale, which no longer makes it one
// of the program's rows), values past the header's own full scale, values past a rail by
// less than half a code of the header's scale (where no scale the model takes holds them,
// they open at their own volts, which a send refuses), with 3 to 9 decimals, CR LF and LF.
// Each value opens within half a code of the scale it opens at, and so inside it; saved
// and opened again, the same codes and scale. A control inside a full scale the model
// takes opens at that scale. In a file laid out line for line as the program writes one,
// rows that are each the text the program writes for a code of the header's scale are that
// code: each sample within half a code of that code's volts, one past a rail by less than
// half a code of the header's scale on the code at the edge of a scale at the rail. Under a
// script's lines the same rows are values of their own.
TEST_F(TextFiles, FileWrittenElsewhereUnderParameterLinesOpensWithEachValueWithinHalfACode)
{
    prompt_script_t prompts;
    std::mt19937 random(97);
    std::uniform_real_distribution<double> near_10v(-9.99, -9.5);
    std::vector<double> random_values(3000);
    for (double &v : random_values)
        v = near_10v(random);
    const std::vector<double> four_decimals{9.8003, 9.8001, 9.8007, 9.8010, 9.8000, 9.8005};
    std::uniform_real_distribution<double> near_9_95v(9.91, 9.99);
    std::vector<double> five_decimals(20);
    for (double &v : five_decimals)
        v = std::round(near_9_95v(random) * 1e5) / 1e5;
    // A .csv the program saved at 24 V (a model whose rails are wider) with a sample 0.17
    // of that scale's codes past the -10 V rail, 400 codes of the 10 mV scale at the rail.
    const std::vector<double> saved_at_24v = program_rows(24.0f, 0.0f, {-10.0001, -9.9905, -9.995, -9.998, -9.9999});
    const struct
    {
        const char *name;
        const char *amp, *offset;
        std::vector<double> values;
        const char *format, *eol;
        bool at_header_scale; // opens at the parameter lines' amplitude and offset
        bool taken;           // at a scale the model takes
        bool header_codes;      // laid out as saved, the rows the program's text for codes of the header's scale
        bool script = false;    // under a script's lines: frequency, amp, offset and phase alone
        bool code_texts = false; // the rows the program's text for codes of the header's scale all the same
        const char *lead = "";  // before the first line
    } cases[] = {
        {"four_values_near_-10V.csv", "6.000000", "-8.000000", {-9.99, -9.6, -9.800027467, -9.8}, "%.10g", "\r\n",
         false, true, false},
        {"past_1V_by_0.5V.csv", "2.000000", "0.000000", {-1.5, 0.5, 1.5, 0.25}, "%g", "\r\n", false, true, false},
        {"past_1V_by_9V.csv", "2.000000", "0.000000", {-9.999999999, 9.999999999, 0.3, -0.2}, "%.9f", "\n", false,
         true, false},
        {"near_-10V_3_decimals.csv", "6", "-8", sine_volts(-9.7, 0.25, 3000), "%.3f", "\n", false, true, false},
        {"near_-10V_6_decimals.csv", "6.000000", "-8.000000", sine_volts(-9.7, 0.25, 3000), "%.6f", "\r\n", false,
         true, false},
        {"near_-10V_9_decimals.csv", "6.000000", "-8.000000", sine_volts(-9.7, 0.25, 3000), "%.9f", "\n", false,
         true, false},
        {"random_near_-10V.csv", "6.000000", "-8.000000", random_values, "%.9g", "\r\n", false, true, false},
        {"past_the_header_4_decimals.csv", "2.000000", "0.500000", sine_volts(0.5, 1.3, 3000), "%.4f", "\r\n",
         false, true, false},
        {"past_the_header_and_a_rail.csv", "30.000000", "0.000000", sine_volts(2.0, 16.0, 3000), "%.5f", "\n",
         false, false, false},
        // 1 mV past the rail: 0.33 codes of the header's 200 V, 4.4 of 15 V at the rail.
        {"past_a_rail_under_a_wide_header.csv", "200.000000", "0.000000", {-10.001, 0, 5, 3}, "%.3f", "\r\n", false,
         false, false},
        // Past the header's scale, and 10 uV past the rail: 0.33 codes of the header's 2 V,
        // 6.6 of 0.1 V at the rail.
        {"past_the_header_and_a_rail_by_10uV.csv", "2.000000", "-8.990000", {-10.00001, -9.95, -9.9, -9.92}, "%.5f",
         "\r\n", false, false, false},
        {"control_inside_the_header.csv", "3.000000", "0.500000", sine_volts(0.5, 1.4999, 3000), "%.7f", "\r\n",
         true, true, false},
        {"saved_with_a_sample_past_the_rail.csv", "24.000000", "0.000000", saved_at_24v, "%.17g", "\r\n", false,
         true, true},
        // Rows of four decimals under a fine scale past the rail: each the text the program
        // writes for a code of 0.5 V. Laid out as the program writes (its line ends made LF,
        // a byte order mark put before it), taken as that code, up to half of it (125 codes
        // of the 2 mV scale it opens at) from the code's volts; under a script's lines, or
        // the program's lines with values of its own, each within half a code of its volts.
        {"four_decimals_laid_out_as_saved.csv", "0.500000", "9.900000", four_decimals, "%.4f", "\r\n", false, true,
         true},
        {"four_decimals_laid_out_as_saved_lf.csv", "0.500000", "9.900000", four_decimals, "%.4f", "\n", false, true,
         true},
        {"four_decimals_laid_out_as_saved_bom.csv", "0.500000", "9.900000", four_decimals, "%.4f", "\r\n", false,
         true, true, false, false, "\xEF\xBB\xBF"},
        {"four_decimals_under_the_layout_with_short_values.csv", "0.5", "9.9", four_decimals, "%.4f", "\r\n", false,
         true, false, false, true},
        {"four_decimals_under_a_fine_header.csv", "0.5", "9.9", four_decimals, "%.4f", "\r\n", false, true, false,
         true, true},
        {"four_decimals_near_10V.csv", "0.03356", "10.011743", {9.9977, 9.9975, 9.9976, 9.9977}, "%.4f", "\n", false,
         true, false, true, true},
        {"five_decimals_near_10V.csv", "0.633606", "9.7192", five_decimals, "%.5f", "\r\n", false, true, false,
         true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const float amp = std::stof(c.amp), offset = std::stof(c.offset);
        const std::string eol = c.eol;
        write_rows(here(c.name),
                   c.lead + (c.script ? "frequency,1000" + eol + "amp," + c.amp + eol + "offset," + c.offset + eol +
                                            "phase,0" + eol
                                      : program_head(c.values.size(), "1000.000000", c.amp, c.offset, c.eol)),
                   c.values, c.format, c.eol);
        std::vector<double> volts = rows_of(here(c.name));
        if (c.header_codes || c.code_texts) {
            ASSERT_EQ(program_rows(amp, offset, volts), volts) << "rows the program writes";
        }
        if (c.header_codes) {
            const lib_volt_code_t code(amp, offset);
            for (double &v : volts)
                v = cfg_row_volts(code(v), amp, offset);
        }
        ui_waveform_t *doc = open(here(c.name));
        ASSERT_NE(doc, nullptr);
        const doc_scale_t s = scale_of(doc);
        const bool taken = cfg_scale_taken({s.amp, s.offset}, doc->wave_object->scale_bounds());
        // A code's volts past the scale opened are its edge's.
        if (c.header_codes)
            for (double &v : volts)
                v = std::min(std::max(v, s.offset - 32768.0 * s.amp / 65534.0), s.offset + 32767.0 * s.amp / 65534.0);
        EXPECT_LE(worst_codes_off(doc, volts), 0.5)
            << (c.header_codes ? "a sample off its code's volts" : "a value off the codes of the scale opened")
            << ", at " << s.amp << " V on " << s.offset << " V";
        EXPECT_EQ(c.at_header_scale, s.amp == amp && s.offset == offset) << s.amp << " V on " << s.offset << " V";
        EXPECT_EQ(c.taken, taken) << s.amp << " V on " << s.offset << " V";
        EXPECT_EQ(s.amp, s.object_amp);
        EXPECT_EQ(s.offset, s.object_offset);
        expect_reopened_same(doc, here(QString("again_") + c.name));
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A value past the parameter lines' full scale by less than half a code of it is the
// scale's edge (as a row the program writes for the edge's code may be): the file opens at
// that scale, the value on the edge's code; past by more, the file opens at its values'
// volts. Both edges: codes 32767 and -32768, the lowest a sample holds.
TEST_F(TextFiles, AValuePastTheParameterLinesScaleByLessThanHalfACodeIsItsEdge)
{
    prompt_script_t prompts;
    const double amp = 2.0, offset = 0.25, code = amp / 65534.0;
    const struct
    {
        const char *name;
        double top, bottom; // codes of the full scale
        bool at_header_scale;
    } cases[] = {
        {"0.49 past both edges.csv", 32767.49, -32768.49, true},
        {"0.51 past the top.csv", 32767.51, -32768.0, false},
        {"0.51 past the bottom.csv", 32767.0, -32768.51, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = {offset + c.top * code, 0.1, offset + c.bottom * code, -0.3};
        write_rows(here(c.name), program_head(values.size(), "1000.000000", "2.000000", "0.250000", "\r\n"), values,
                   "%.12g");
        ui_waveform_t *doc = open(here(c.name));
        ASSERT_NE(doc, nullptr);
        const doc_scale_t s = scale_of(doc);
        EXPECT_EQ(c.at_header_scale, s.amp == float(amp) && s.offset == float(offset))
            << s.amp << " V on " << s.offset << " V";
        const std::vector<short int> codes = doc_samples(doc);
        ASSERT_EQ(codes.size(), values.size());
        if (c.at_header_scale) {
            EXPECT_EQ(codes[0], 32767);
            EXPECT_EQ(codes[2], -32768);
        } else {
            EXPECT_LE(worst_codes_off(doc, rows_of(here(c.name))), 0.5);
        }
        expect_reopened_same(doc, here(QString("again_") + c.name));
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// Values past the parameter lines' scale that no amplitude can hold (their span past half
// the float range): nothing opens, the message says why, and the document that was
// current stays so.
TEST_F(TextFiles, ValuesNoAmplitudeHoldsAreRefusedWithTheReason)
{
    const struct
    {
        const char *name;
        std::string head;
        double most; // the values run from -most to most
        bool opens;
    } rows[] = {
        {"3e38.csv", program_head(3, "1000.000000", "2.000000", "0.000000", "\r\n"), 3e38, false},
        {"3e38_no_lines.csv", "", 3e38, false},
        {"3e38.dat", "", 3e38, false},
        // Wide, but an amplitude holds them.
        {"1e37.csv", program_head(3, "1000.000000", "2.000000", "0.000000", "\r\n"), 1e37, true},
        {"1e37_no_lines.csv", "", 1e37, true},
        {"1e37.dat", "", 1e37, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        prompt_script_t prompts;
        ui_waveform_t *before = sine_document(2.0f, 0.0f);
        ASSERT_NE(before, nullptr);
        write_rows(here(r.name), r.head, {-r.most, 0.5, r.most}, "%.9g");
        ui_waveform_t *opened = open(here(r.name));
        if (r.opens) {
            ASSERT_NE(opened, nullptr) << prompts.texts.join("|").toStdString();
            const lib_wv_data_t<short int> *data = opened->get_wave_data();
            EXPECT_TRUE(std::isfinite(data->amp) && data->amp >= float(2 * r.most)) << data->amp << " V";
            EXPECT_EQ(doc_samples(opened).front(), -doc_samples(opened).back());
            EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            continue;
        }
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(window->current_wave(), before);
        ASSERT_EQ(prompts.texts.size(), 1);
        EXPECT_EQ(prompts.texts[0].toStdString(),
                  "File read failed, the values span more volts than a waveform's amplitude can hold.");
    }
}

// Parameter lines open whole whatever ends them: CR LF as the program writes, a bare LF as
// scripts write, or the end of the text (the key's line last, after the rows, where it
// also ends the data, which the user is told). A lost last digit would move the scale and
// clip the rows at both ends of it.
TEST_F(TextFiles, ParameterLinesOpenWholeWhateverEndsThem)
{
    const std::vector<std::string> lines = {"data length,1000", "frequency,1234.5", "amp,19.263", "offset,-0.2685",
                                            "phase,12.5"};
    // From offset + amp/2 down to offset - amp/2.
    std::vector<double> volts(1000);
    std::vector<std::string> rows = {"xpos,value"};
    for (size_t i = 0; i < volts.size(); ++i) {
        volts[i] = 9.363 - 19.263 * double(i) / double(volts.size() - 1);
        char row[64];
        std::snprintf(row, sizeof row, "%zu,%.12g", i + 1, volts[i]);
        rows.push_back(row);
    }
    for (const test_csv_text_t &c : test_csv_line_ends(lines, rows)) {
        SCOPED_TRACE(c.name);
        prompt_script_t prompts;
        QFile f(here(QString::fromStdString(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.text.data(), qint64(c.text.size())), qint64(c.text.size()));
        f.close();
        ui_waveform_t *doc = open(here(QString::fromStdString(c.name)));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(*doc->wave_object->get_freq(), 1234.5);
        EXPECT_EQ(*doc->wave_object->get_phase(), 12.5f);
        const doc_scale_t s = scale_of(doc);
        EXPECT_EQ(s.amp, 19.263f);
        EXPECT_EQ(s.offset, -0.2685f);
        EXPECT_EQ(s.object_amp, 19.263f);
        EXPECT_EQ(s.object_offset, -0.2685f);
        const std::vector<short int> codes = doc_samples(doc);
        ASSERT_EQ(codes.size(), volts.size());
        const double code = double(s.amp) / 65534.0;
        EXPECT_NEAR(s.offset + codes.front() * code, volts.front(), code / 2) << "the first sample's volts";
        EXPECT_NEAR(s.offset + codes.back() * code, volts.back(), code / 2) << "the last sample's volts";
        EXPECT_LE(worst_codes_off(doc, volts), 0.5);
        // A line after the rows ends the data, which the user is told.
        EXPECT_EQ(prompts.texts.size(), c.line_after_rows ? 1 : 0) << prompts.texts.join("|").toStdString();
    }
}

// Values spanning less than the model's least amplitude: the document takes that
// amplitude and every sample keeps its volts, within half a code of that scale (not
// stretched to it). The program's own small file too: a 2 mV sine times 0.1 by Waveform
// Math, saved and opened.
TEST_F(TextFiles, SmallSignalOpensWithItsVolts)
{
    prompt_script_t prompts;
    const float least = *instr_get_min_amp(INSTR_ZQW6000X);
    ASSERT_EQ(0.002f, least);
    struct case_t
    {
        const char *name;
        std::function<QString()> make; // writes the file, gives its path
    };
    const case_t cases[] = {
        {"1 mV", [&] {
             write_rows(here("1mV.csv"), "", sine_volts(0.2, 0.0005, 4000), "%.12g");
             return here("1mV.csv");
         }},
        {"0.1 mV on -3 V", [&] {
             write_rows(here("0.1mV.csv"), "", sine_volts(-3.0, 0.00005, 4000), "%.14g");
             return here("0.1mV.csv");
         }},
        {"0.5 mV in a .dat", [&] {
             write_rows(here("0.5mV.dat"), "", sine_volts(0.0, 0.00025, 4000), "%.12g");
             return here("0.5mV.dat");
         }},
        {"parameter lines of 1 mV", [&] {
             write_rows(here("1mV_parameters.csv"), "frequency,1000\r\namp,0.001\r\noffset,1\r\nphase,0\r\n",
                        sine_volts(1.0, 0.0005, 4000), "%.12g");
             return here("1mV_parameters.csv");
         }},
        {"2 mV sine times 0.1 by Waveform Math", [&] {
             ui_waveform_t *doc = sine_document(0.002f, 0.0f);
             if (!doc)
                 return QString();
             QTest::mouseClick(window->controls.btn_math, Qt::LeftButton);
             QPointer<ui_wvmath_form_t> f = open_dialog<ui_wvmath_form_t>(window.get());
             if (!f)
                 return QString();
             f->get_value_radio()->click();
             f->get_form()->rdbtn_mul->click();
             // Enter commits the value and presses OK, the dialog's default button.
             create_test::type_base(f->get_value_frame(), "0.1");
             if (f)
                 QTest::mouseClick(f->get_form()->btn_ok, Qt::LeftButton);
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_TRUE(f.isNull());
             // The result: a sine of 0.2 mV peak to peak.
             const std::vector<short int> codes = doc_samples(doc);
             const double amp = doc->get_wave_data()->amp, offset = doc->get_wave_data()->offset;
             const short peak = *std::max_element(codes.begin(), codes.end());
             EXPECT_NEAR(offset + peak * amp / 65534.0, 0.0001, amp / 65534.0 / 2);
             return save_as(here("math.csv")) ? here("math.csv") : QString();
         }},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        ASSERT_FALSE(path.isEmpty());
        const std::vector<double> rows = rows_of(path);
        ASSERT_GE(rows.size(), 2u);
        ui_waveform_t *doc = open(path);
        ASSERT_NE(doc, nullptr);
        EXPECT_GE(doc->get_wave_data()->amp, least);
        EXPECT_LE(worst_codes_off(doc, rows), 0.5);
        const doc_scale_t s = scale_of(doc);
        EXPECT_EQ(s.amp, s.object_amp);
        EXPECT_EQ(s.offset, s.object_offset);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A .dat keeps no scale: its reader takes one from the values' extremes and 0 V, raised to
// the model's least amplitude where they span less. The rows are chosen for that scale, so
// a document whose samples span less than the least amplitude (and a control that spans
// its whole scale) opens with each sample within half a code of the volts it was saved
// with; saved and opened again, three times, it keeps the codes and scale it opened with.
TEST_F(TextFiles, DatSavedOpensWithEachSampleWithinHalfACodeOfItsVolts)
{
    prompt_script_t prompts;
    const struct
    {
        const char *name;
        float amp, offset;
        double swing, mid; // the sine's codes: mid + swing * sine
    } cases[] = {
        {"0.6 mV above 0 V.dat", 0.002f, 0.0f, 0.3, 0.15},
        {"0.4 mV about 0 V.dat", 0.002f, 0.0001f, 0.2, -0.05},
        {"1 mV below 0 V.dat", 0.0025f, -0.0006f, 0.4, 0.1},
        {"the whole scale.dat", 0.002f, 0.0f, 1.0, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui_waveform_t *doc = sine_document(c.amp, c.offset);
        ASSERT_NE(doc, nullptr);
        std::vector<short int> codes = sine_codes();
        for (short int &code : codes)
            code = short(std::lround(c.mid * 32767.0 + c.swing * code));
        set_doc_samples(doc, codes);
        std::vector<double> volts(codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            volts[i] = double(c.offset) + codes[i] * double(c.amp) / 65534.0;
        ASSERT_TRUE(save_as(here(c.name)));
        ui_waveform_t *opened = open(here(c.name));
        ASSERT_NE(opened, nullptr);
        EXPECT_GE(opened->get_wave_data()->amp, *instr_get_min_amp(INSTR_ZQW6000X));
        EXPECT_LE(worst_codes_off(opened, volts), 0.5);
        const std::vector<short int> first_codes = doc_samples(opened);
        const doc_scale_t first = scale_of(opened);
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            const QString path = here(QString("%1_%2").arg(cycle).arg(c.name));
            ASSERT_TRUE(save_as(path));
            opened = open(path);
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(doc_samples(opened) == first_codes);
            const doc_scale_t s = scale_of(opened);
            EXPECT_EQ(first.amp, s.amp);
            EXPECT_EQ(first.offset, s.offset);
            EXPECT_EQ(s.amp, s.object_amp);
            EXPECT_EQ(s.offset, s.object_offset);
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// An Equation Editor result spanning less than the model's least amplitude takes that
// amplitude with its volts (not stretched over it), into a new document and into the
// current one. The editor truncates its values to codes of their span, which the least
// amplitude halves: each sample lies within a code of its value.
TEST_F(TextFiles, SmallEquationResultKeepsItsVolts)
{
    prompt_script_t prompts;
    const float least = *instr_get_min_amp(INSTR_ZQW6000X);
    for (bool into_current : {false, true}) {
        SCOPED_TRACE(into_current ? "into the current document" : "into a new document");
        if (into_current) {
            ASSERT_NE(sine_document(2.0f, 0.0f), nullptr);
        }
        QTest::mouseClick(window->commands.btn_equation, Qt::LeftButton);
        ui_equation_form_t *f = open_dialog<ui_equation_form_t>(window.get());
        ASSERT_NE(f, nullptr);
        f->get_form()->ptedit_cmd->setPlainText("0.0005*sin(2*pi*x)");
        QTest::mouseClick(f->get_form()->btn_compile, Qt::LeftButton);
        QTest::mouseClick(f->get_form()->btn_ok, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui_waveform_t *doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        const std::vector<short int> codes = doc_samples(doc);
        ASSERT_EQ(codes.size(), size_t(k_points));
        std::vector<double> volts(codes.size());
        for (size_t i = 0; i < volts.size(); ++i)
            volts[i] = 0.0005 * std::sin(2.0 * M_PI * double(i) / k_points);
        EXPECT_EQ(least, doc->get_wave_data()->amp);
        EXPECT_LE(worst_codes_off(doc, volts), 1.0);
        const doc_scale_t s = scale_of(doc);
        EXPECT_EQ(s.amp, s.object_amp);
        EXPECT_EQ(s.offset, s.object_offset);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}
