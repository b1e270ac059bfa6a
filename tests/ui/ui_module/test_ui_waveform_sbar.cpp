/*
 * Tests the waveform status bar's read-outs: X cursor and selection point and time rows, Y cursor
 * and pointer volts, visibility, styling and the instrument parameter fields. A fixture builds a
 * status bar and installs a time-label function that echoes the index, frequency and point count,
 * so each time field shows which index it was given; TearDown removes it again. Most tests call a
 * setter and then compare the QLineEdit texts. One test installs the application style sheet and
 * clears it again at its end. Another drives a harness window through its picker signal and cursor
 * setters, then parses the texts back into volts with a tolerance of half their last digit.
 */
#include "ui_waveform_cursor.h"
#include "ui_waveform_cursor_sel.h"
#include "ui_waveform_instr_param.h"
#include "ui_app_paths.h"
#include "ui_waveform_sbar.h"
#include "waveform_harness.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stands in for the plot utilities' time text; shows which index each field was given.
QString index_label(uint32 index, const fp32 *freq, const int32 *points)
{
    // Dereferences both pointers, so callers must pass valid ones; index 10 at 1000 Hz and 1001
    // points reads "t10@1000/1001".
    return QString("t%1@%2/%3").arg(index).arg(*freq).arg(*points);
}

// Gives each test a fresh status bar with the stub time labels installed.
class sbar_fixture : public ::testing::Test
{
protected:
    // Installed before each test so the time fields show indices rather than formatted times.
    void SetUp() override { ui_sbar_set_time_label_fn(&index_label); }
    // Reset to nullptr so no later test inherits the stub.
    void TearDown() override { ui_sbar_set_time_label_fn(nullptr); }

    // The point texts in start, end, delta order, which the tests compare as one list.
    static QStringList row(const ui_sbar_range_fields_t &f)
    {
        return {f.start_point->text(), f.end_point->text(), f.delta_point->text()};
    }
    static QStringList times(const ui_sbar_range_fields_t &f)
    {
        return {f.start_time->text(), f.end_time->text(), f.delta_time->text()};
    }

    ui_waveform_sbar_t bar;
    // Read from bar, which is declared above, so bar is built before these pointers are taken;
    // moving these fields above bar would read an unbuilt member.
    ui_waveform_cursor_t *cur = bar.cursor_widget;
    ui_waveform_cursor_sel_t *sel = bar.cursor_sel_widget;
    // Passed by pointer to the setters and reached through the stub, which prints 1000 and 1001.
    fp32 freq = 1000.0f;
    int32 points = 1001;
};

TEST_F(sbar_fixture, InitialTexts)
{
    EXPECT_EQ(bar.objectName(), "wvform_sbar_main");
    // Points read one-based, so zero positions show 1, 1 and delta 0; the X times start empty
    // while the selection times start at "0".
    EXPECT_EQ(row(cur->x_fields), QStringList({"1", "1", "0"}));
    EXPECT_EQ(times(cur->x_fields), QStringList({"", "", ""}));
    EXPECT_EQ(cur->y_low->text(), "-20.00 V");
    EXPECT_EQ(cur->y_high->text(), "20.00 V");
    EXPECT_EQ(cur->y_delta->text(), "40.00 V");
    EXPECT_EQ(row(sel->sel_fields), QStringList({"1", "1", "0"}));
    EXPECT_EQ(times(sel->sel_fields), QStringList({"0", "0", "0"}));
    EXPECT_TRUE(sel->pos_x->text().isEmpty());
    EXPECT_EQ(cur->y_spare->objectName(), "wvform_sbar_lineedit2");
}

struct point_row_case_t
{
    fp32 x1, x2;
    QStringList points;
    QStringList times;
};

TEST_F(sbar_fixture, PointAndTimeRowsOrderAndTruncate)
{
    // Reversed positions give the same row. Starts and ends are truncated and then shown
    // one-based. The delta is the truncated difference, not the difference of the truncated
    // values: 9.9 and 12.5 read 10 and 13, but the delta is trunc(2.6) = 2. 20971518 is even, so
    // an fp32 holds it exactly.
    const point_row_case_t cases[] = {
        {10, 20, {"11", "21", "10"}, {"t10@1000/1001", "t20@1000/1001", "t10@1000/1001"}},
        {20, 10, {"11", "21", "10"}, {"t10@1000/1001", "t20@1000/1001", "t10@1000/1001"}},
        {5, 5, {"6", "6", "0"}, {"t5@1000/1001", "t5@1000/1001", "t0@1000/1001"}},
        {9.9f, 12.5f, {"10", "13", "2"}, {"t9@1000/1001", "t12@1000/1001", "t2@1000/1001"}},
        {0, 20971518.0f, {"1", "20971519", "20971518"},
         {"t0@1000/1001", "t20971518@1000/1001", "t20971518@1000/1001"}},
    };
    for (const point_row_case_t &c : cases) {
        cur->set_x_cursor_value(c.x1, c.x2, &freq, &points);
        EXPECT_EQ(row(cur->x_fields), c.points) << c.x1 << " " << c.x2;
        EXPECT_EQ(times(cur->x_fields), c.times) << c.x1 << " " << c.x2;
        sel->set_sel_value(c.x1, c.x2, &freq, &points);
        EXPECT_EQ(row(sel->sel_fields), c.points);
        EXPECT_EQ(times(sel->sel_fields), c.times);
    }
    // The selection takes exact positions past 2^24, where an fp32 would round.
    sel->set_sel_value(0.0, 20971520.0, &freq, &points);
    EXPECT_EQ(row(sel->sel_fields), QStringList({"1", "20971521", "20971520"}));
    EXPECT_EQ(times(sel->sel_fields), QStringList({"t0@1000/1001", "t20971520@1000/1001", "t20971520@1000/1001"}));
    // 16777217 is odd and above 2^24, so only a double holds it; the two positions are sorted
    // first, giving 16777217, 16777218 and delta 1.
    sel->set_sel_points(16777217.0, 16777216.0);
    EXPECT_EQ(row(sel->sel_fields), QStringList({"16777217", "16777218", "1"}));
    // Clearing returns the selection to its initial texts.
    sel->clear_sel_value();
    EXPECT_EQ(row(sel->sel_fields), QStringList({"1", "1", "0"}));
    EXPECT_EQ(times(sel->sel_fields), QStringList({"0", "0", "0"}));
    // The points setters also sort, so 3 and 1 read 2, 4 and delta 2.
    cur->set_x_cursor_points(3, 1);
    EXPECT_EQ(row(cur->x_fields), QStringList({"2", "4", "2"}));
    sel->set_sel_points(7, 7);
    EXPECT_EQ(row(sel->sel_fields), QStringList({"8", "8", "0"}));
}

struct volts_row_case_t
{
    fp32 y1, y2;
    double step; // the document's code step
    QStringList texts;
};

// Volts in milli from 1 uV up to 1 V, in volts otherwise, as the volts axis labels them;
// two decimals, or as many as tell the document's codes apart, never more than the
// cursor's float holds.
TEST_F(sbar_fixture, VoltsRowInMilliOrVolts)
{
    // With step 0 each value has two decimals. Zero reads "0.00 V", not milli. The levels are
    // sorted, so 0.25 and -20 read -20.00 V and 250.00 mV, with a delta of 20.25 V. The decimals
    // depend on the unit: a 30.5 uV step needs five in volts (1.25000 V) but two in millivolts
    // (-500.00 mV).
    const volts_row_case_t cases[] = {
        {-1.0f, 1.0f, 0.0, {"-1.00 V", "1.00 V", "2.00 V"}},
        {0.3f, 0.1f, 0.0, {"100.00 mV", "300.00 mV", "200.00 mV"}},
        {0.0005f, 0.0f, 0.0, {"0.00 V", "0.50 mV", "0.50 mV"}},
        {0.25f, -20.0f, 0.0, {"-20.00 V", "250.00 mV", "20.25 V"}},
        // 2 mV: codes 30.5 nV apart.
        {-0.0005f, 0.0005f, 0.002 / 65534, {"-0.50000 mV", "0.50000 mV", "1.00000 mV"}},
        // 2 V and 20 V: 30.5 uV and 305 uV.
        {-0.5f, 0.75f, 2.0 / 65534, {"-500.00 mV", "750.00 mV", "1.25000 V"}},
        {-7.5f, 2.5f, 20.0 / 65534, {"-7.5000 V", "2.5000 V", "10.0000 V"}},
        // 2 mV on -3 V: the float of a level near 3 V holds 7 decimals, not the code's 8.
        {-3.0005f, -2.9995f, 0.002 / 65534, {"-3.0005000 V", "-2.9995000 V", "0.9999 mV"}},
    };
    for (const volts_row_case_t &c : cases) {
        // The levels are fp32, while the step that sets the decimals is a double.
        cur->set_y_cursor_value(c.y1, c.y2, c.step);
        EXPECT_EQ(QStringList({cur->y_low->text(), cur->y_high->text(), cur->y_delta->text()}), c.texts)
            << c.y1 << " " << c.y2;
    }
}

TEST_F(sbar_fixture, PositionShowsPointTimeAndVolts)
{
    // 9.9 truncates to index 9, which reads one-based as X:10, and the stub gets 9 for the time.
    sel->set_pos_value(9.9f, 0.25, 0.0, &freq, &points);
    EXPECT_EQ(sel->pos_x->text(), "X:10, t9@1000/1001");
    EXPECT_EQ(sel->pos_y->text(), "Y:250.00 mV");
    // Without a frequency and point count, the X text carries only the point.
    sel->set_pos_points(0.0f, -1.5, 0.0);
    EXPECT_EQ(sel->pos_x->text(), "X:1");
    EXPECT_EQ(sel->pos_y->text(), "Y:-1.50 V");
    // The pointer's volts are a double: a code of 2 mV on -3 V is told from the next.
    sel->set_pos_points(0.0f, -3.0 + 0.002 / 65534, 0.002 / 65534);
    EXPECT_EQ(sel->pos_y->text(), "Y:-2.99999997 V");
    // Volts that their decimals round to 1000 mV read in volts.
    sel->set_pos_points(0.0f, -0.9999999999, 1e-12);
    EXPECT_EQ(sel->pos_y->text(), "Y:-1.000000000 V");
}

TEST_F(sbar_fixture, HidingYCursorsHidesItsSeparatorToo)
{
    // Visibility is only true once the top-level widget is shown.
    bar.show();
    EXPECT_TRUE(cur->y_group->isVisible());
    EXPECT_TRUE(cur->separator->isVisible());
    // The separator follows the Y group; the X group is left alone.
    cur->set_y_cursor_show(false);
    EXPECT_FALSE(cur->y_group->isVisible());
    EXPECT_FALSE(cur->separator->isVisible());
    EXPECT_TRUE(cur->x_group->isVisible());
    cur->set_x_cursor_show(false);
    EXPECT_FALSE(cur->x_group->isVisible());
    // A hidden group keeps its texts.
    cur->set_y_cursor_value(0.1f, 0.3f, 0.0);
    cur->set_y_cursor_show(true);
    EXPECT_EQ(cur->y_low->text(), "100.00 mV");
}

TEST_F(sbar_fixture, FieldsAreReadOnlyAndNamedForStyle)
{
    // Every line edit is disabled and takes no focus, and each carries one of two style names.
    for (QLineEdit *e : bar.findChildren<QLineEdit *>()) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(e->objectName() == "wvform_sbar_lineedit" ||
                    e->objectName() == "wvform_sbar_lineedit2");
    }
    QStringList label_texts;
    for (QLabel *l : bar.findChildren<QLabel *>()) {
        EXPECT_TRUE(l->objectName() == "sbar_label" || l->objectName() == "sbar_label_set_line");
        label_texts << l->text();
    }
    // The label texts are matched exactly as spelled here.
    for (const char *t : {"X Cursors", "Y Cursors", "Selection", "Position", "Deta", "Volte",
                          "Points", "Time", "Start", "End"})
        EXPECT_TRUE(label_texts.contains(t)) << t;
    // Lower bounds on the widths of the widest position field and of a point field.
    EXPECT_GE(sel->pos_x->width(), 126);
    EXPECT_GE(cur->x_fields.start_point->width(), 60);
}

struct volts_texts_case_t
{
    fp32 y1, y2;
    double pointer;
    double step; // the document's code step
};

// Under the application's style sheet every read-out shows its widest text whole: the
// longest waveform at the lowest frequency, the largest point numbers, and volts with a
// sign and every decimal a document's code step may ask for.
TEST_F(sbar_fixture, WidestReadOutsShowWholeUnderTheStyleSheet)
{
    // Each case pairs Y levels and a pointer value with a step whose sign and decimal count make
    // long texts.
    const volts_texts_case_t volts[] = {
        {-0.99999f, -24.0f, -0.99999, 0.0},
        {-0.8388607f, -39.99999f, -39.999999999, 1e-12},
        {-0.08388607f, -8.388607f, -0.999999999, 1e-12},
        {-0.9999999f, 39.99999f, -0.008388607, 1e-12},
        {-3.0005f, -2.9995f, -2.99999997, 0.002 / 65534},
    };
    ui_init_resources();
    ui_install_style_sheet();
    // Without the stub, the time fields use the bar's own formatting, whose text is checked below.
    ui_sbar_set_time_label_fn(nullptr);
    {
        // Scoped so this widget is destroyed before the style sheet is cleared.
        ui_waveform_sbar_t shown;
        shown.show();
        ui_waveform_cursor_t *c = shown.cursor_widget;
        ui_waveform_cursor_sel_t *s = shown.cursor_sel_widget;
        fp32 slowest = 1e-6f;
        // INT32_MAX points at 1e-6 Hz give the largest point numbers the test uses.
        int32 most = 2147483647;
        // The last valid index; the X cursor gets it as fp32, the selection as a double.
        const double last = double(most) - 1.0;
        c->set_x_cursor_value(0.0f, fp32(last), &slowest, &most);
        s->set_sel_value(0.0, last, &slowest, &most);
        for (const volts_texts_case_t &v : volts) {
            c->set_y_cursor_value(v.y1, v.y2, v.step);
            s->set_pos_value(fp32(last), v.pointer, v.step, &slowest, &most);
            // Lets pending style and layout events settle before widths are measured.
            QApplication::processEvents();
            // Asserted exactly, so the width loop below measures a known end-time text.
            ASSERT_EQ(c->x_fields.end_time->text(), "1000000.00s");
            for (QLineEdit *e : shown.findChildren<QLineEdit *>()) {
                if (e->text().isEmpty())
                    continue;
                // Each non-empty text must fit inside its field with 8 pixels to spare.
                EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 8, e->width()) << e->text().toStdString();
            }
        }
        EXPECT_EQ(s->pos_y->text(), "Y:-2.99999997 V");
        // Only when this environment variable is set is a screenshot of the widest texts saved
        // there.
        const QString dir = qEnvironmentVariable("ONDRIX_LOOK_DIR");
        if (!dir.isEmpty()) {
            c->set_y_cursor_value(-0.8388607f, -0.08388607f, 1e-12);
            s->set_pos_value(fp32(last), -39.999999999, 1e-12, &slowest, &most);
            shown.grab().save(dir + "/document_status_bar.png");
        }
    }
    // Clears the global style sheet so later tests run unstyled.
    qApp->setStyleSheet(QString());
}

// A read-out's text as volts, and half its last digit: the most the text may be off.
std::pair<double, double> read_volts(QString text)
{
    if (text.startsWith("Y:"))
        text.remove(0, 2);
    const double unit = text.endsWith(" mV") ? 1e-3 : 1.0;
    const QString number = text.section(' ', 0, 0);
    const int dot = number.indexOf('.');
    const int decimals = dot < 0 ? 0 : number.size() - dot - 1;
    return {number.toDouble() * unit, 0.5 * std::pow(10.0, -decimals) * unit};
}

struct readout_doc_case_t
{
    const char *name;
    float amp, offset;
};

// On a document's status bar the pointer's volts tell each code from the next and read
// as the code's volts; the Y cursors read as their levels, and where a float holds their
// difference (no large offset) two levels a code apart read apart.
TEST(UiWaveformReadOuts, TellTheDocumentsCodesApart)
{
    // Three ranges without an offset, and two on a -3 V offset whose float levels lose resolution.
    const readout_doc_case_t cases[] = {
        {"2 mV", 0.002f, 0.0f},     {"2 V", 2.0f, 0.0f},          {"20 V", 20.0f, 0.0f},
        {"2 mV on -3 V", 0.002f, -3.0f}, {"2 V on -3 V", 2.0f, -3.0f},
    };
    // Codes at both ends and around zero; each is also tried with the next code up.
    const float codes[] = {-32767.0f, -16384.0f, -1.0f, 0.0f, 16383.0f, 32766.0f};
    for (const readout_doc_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        waveform_harness_t h(1000);
        ui_waveform_t *win = h.win;
        lib_wv_data_t<short int> data;
        data.amp = c.amp;
        data.offset = c.offset;
        const std::vector<short int> samples = ramp(1000, -500);
        data.samples.write(0, samples.data(), uint32(samples.size()));
        ASSERT_EQ(win->set_wave_data(data), 0);
        // Code to volts: for example, code 16383 at 2 V amplitude gives 16383 * 2 / 65534, about
        // 0.49998 V.
        const auto volts = [&c](double code) { return double(c.offset) + code * double(c.amp) / 65534.0; };
        QLineEdit *pointer = win->findChild<ui_waveform_cursor_sel_t *>()->pos_y;
        for (float code : codes) {
            QStringList texts;
            for (float at : {code, code + 1.0f}) {
                // The picker's y is given in codes; the pointer text must match volts(at) within
                // half its last shown digit.
                emit win->plot->get_picker()->pos_update_signal(10.0f, at);
                texts << pointer->text();
                const std::pair<double, double> read = read_volts(pointer->text());
                // The 1e-15 covers double rounding when the tolerance is exactly zero.
                EXPECT_NEAR(read.first, volts(at), read.second + 1e-15) << pointer->text().toStdString();
            }
            // Adjacent codes must produce different texts, not just texts near their values.
            EXPECT_NE(texts[0].toStdString(), texts[1].toStdString()) << "codes " << code << " and the next";
        }
        win->switch_cursor(1);
        ui_waveform_cursor_t *y = win->findChild<ui_waveform_cursor_t *>();
        for (float code : codes) {
            // The levels are rounded to fp32 as the cursor stores them. High goes to y1 and low to
            // y2, so the read-out must sort them to show low first.
            const fp32 low = fp32(volts(code)), high = fp32(volts(code + 1.0f));
            win->cursor->set_y1_value(high);
            win->cursor->set_y2_value(low);
            // Pushes the cursor's values into the status bar fields.
            win->update_sbar_cursor_value();
            for (const std::pair<QLineEdit *, double> &f : {std::make_pair(y->y_low, double(low)),
                                                             std::make_pair(y->y_high, double(high)),
                                                             std::make_pair(y->y_delta, double(high - low))}) {
                const std::pair<double, double> read = read_volts(f.first->text());
                EXPECT_NEAR(read.first, f.second, read.second + 1e-15) << f.first->text().toStdString();
            }
            // Only without an offset: near 3 V a float cannot keep adjacent levels apart.
            if (c.offset == 0.0f) {
                EXPECT_NE(y->y_low->text().toStdString(), y->y_high->text().toStdString())
                    << "levels of codes " << code << " and the next";
            }
        }
        const QString dir = qEnvironmentVariable("ONDRIX_LOOK_DIR");
        if (!dir.isEmpty()) {
            win->resize(1200, 500);
            win->show();
            QApplication::processEvents();
            win->grab().save(dir + "/read_outs_" + QString(c.name).replace(' ', '_') + ".png");
        }
    }
}

struct instr_param_case_t
{
    // Pointers to a setter and to a field, so one loop checks every pair.
    void (ui_waveform_instr_param_t::*set)(fp32);
    fp32 value;
    QLineEdit *ui_waveform_instr_param_t::*field;
    const char *text;
};

// Each setter writes its prefix and the value with six decimals in the prefixes and unit
// of its quantity; the point count has no unit text, only the blank.
TEST(UiWaveformInstrParam, EachFieldShowsItsPrefixAndValue)
{
    using p = ui_waveform_instr_param_t;
    // As written, the frequency text has no colon after its prefix, and the points text ends in a
    // blank.
    const instr_param_case_t cases[] = {
        {&p::set_amp, 2.0f, &p::amp_field, "Amplitude:2.000000 V"},
        {&p::set_amp, 0.5f, &p::amp_field, "Amplitude:500.000000 mV"},
        {&p::set_offset, -0.25f, &p::offset_field, "Offset:-250.000000 mV"},
        {&p::set_offset, 0.0f, &p::offset_field, "Offset:0.000000 V"},
        {&p::set_freq, 1500.0f, &p::freq_field, "Frequency1.500000 kHz"},
        {&p::set_freq, 25e6f, &p::freq_field, "Frequency25.000000 MHz"},
        {&p::set_freq, 0.001f, &p::freq_field, "Frequency1.000000 mHz"},
        {&p::set_phase, 90.0f, &p::phase_field, "Phase:90.000000 degree"},
        {&p::set_points, 16384.0f, &p::points_field, "Points:16384.000000 "},
    };
    ui_waveform_instr_param_t param;
    for (const instr_param_case_t &c : cases) {
        (param.*c.set)(c.value);
        EXPECT_EQ((param.*c.field)->text(), c.text) << c.text;
    }
    // Amplitude and offset on the left, frequency and phase beside them, points last.
    QGridLayout *grid = qobject_cast<QGridLayout *>(param.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalSpacing(), 0);
    EXPECT_EQ(grid->verticalSpacing(), 0);
    const std::pair<QLineEdit *, std::pair<int, int>> cells[] = {
        {param.amp_field, {0, 0}},  {param.offset_field, {1, 0}}, {param.freq_field, {0, 1}},
        {param.phase_field, {1, 1}}, {param.points_field, {0, 2}},
    };
    for (const auto &c : cells) {
        // getItemPosition fills these out-parameters; -1 stays only if the item isn't found.
        int row = -1, column = -1, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(c.first), &row, &column, &rs, &cs);
        EXPECT_EQ(std::make_pair(row, column), c.second);
        EXPECT_FALSE(c.first->isEnabled());
        EXPECT_EQ(c.first->objectName(), "wvform_sbar_lineedit");
    }
}

} // namespace
