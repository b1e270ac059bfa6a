#include "ui_app_paths.h"
#include "ui_combx.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_prompt.h"
#include "ui_spinb.h"
#include "ui_spinbx_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <memory>

namespace {

// A frame on a shown window, with a second field to move the focus to.
template <typename F>
class frame_host_t
{
public:
    frame_host_t(int unit_type, bool with_units, bool no_clamp = false,
                 const QString &caption = "Value")
        : frame(new F(false, unit_type, with_units, caption, no_clamp, &window)),
          other(new QLineEdit(&window))
    {
        QHBoxLayout *row = new QHBoxLayout(&window);
        row->addWidget(frame);
        row->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QAbstractSpinBox *spin() const { return frame->spinbox; }

    void type(const QString &text)
    {
        spin()->setFocus();
        spin()->selectAll();
        QTest::keyClicks(spin(), text);
    }
    void enter() { QTest::keyClick(spin(), Qt::Key_Enter); }
    void leave() { other->setFocus(); }

    QWidget window;
    F *frame;
    QLineEdit *other;
};

using real_host = frame_host_t<ui_dspinbx_frame_t>;
using int_host = frame_host_t<ui_spinbx_frame_t>;

// The program's style sheet, and with it its font, for as long as it lives: what fits a
// field depends on them.
struct program_look_t
{
    program_look_t() { ui_install_style_sheet(); }
    ~program_look_t() { qApp->setStyleSheet(QString()); }
};

// The spin box's text shows whole in its entry.
bool text_fits(QAbstractSpinBox *box)
{
    const QLineEdit *edit = box->findChild<QLineEdit *>();
    return edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->contentsRect().width() - 4;
}

double last_double(const QSignalSpy &spy)
{
    return spy.isEmpty() ? -12345.0 : spy.last().at(0).toDouble();
}

TEST(UiDspinbxFrame, TypedDigitsReportOnlyWhenCommitted)
{
    real_host h(1, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
    ASSERT_TRUE(spy.isValid());
    h.type("30");
    EXPECT_EQ(spy.count(), 0);
    h.enter();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(last_double(spy), 30.0);
    EXPECT_DOUBLE_EQ(h.frame->last_value, 30.0);
    h.leave();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(last_double(spy), 30.0);
}

struct range_case_t
{
    int unit_type;
    const char *typed;
    double shown;
    const char *unit;
    double reported;
};

TEST(UiDspinbxFrame, CommittedValueMovesToFittingPrefix)
{
    const range_case_t cases[] = {
        {1, "0.5", 500.0, "mHz", 0.5},
        {1, "1500", 1.5, "kHz", 1500.0},
        {3, "1500", 1500.0, "V", 1500.0},
        {3, "0.25", 250.0, "mV", 0.25},
        {2, "0.002", 2.0, "ms", 0.002},
        {5, "0.5", 0.5, "Sa", 0.5},
    };
    for (const range_case_t &c : cases) {
        real_host h(c.unit_type, true);
        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        h.type(c.typed);
        h.enter();
        EXPECT_NEAR(h.frame->get_spinbox_value(), c.shown, 1e-9) << c.typed;
        EXPECT_EQ(h.frame->unit_combx->currentText(), c.unit) << c.typed;
        EXPECT_NEAR(last_double(spy), c.reported, 1e-12) << c.typed;
    }
}

// A value typed in a unit is reported as the number typed, read with the unit's exponent,
// wherever the field moves it to show it: 1001 Hz shown as 1.001 kHz is still 1001 Hz.
TEST(UiDspinbxFrame, ATypedValueIsReportedAsTheNumberTyped)
{
    const struct
    {
        int unit_type;
        int prefix;
        const char *typed;
        const char *base;
    } cases[] = {
        {UI_UNIT_FREQ, UI_PREFIX_NONE, "1001", "1001"},
        {UI_UNIT_FREQ, UI_PREFIX_MILLI, "1.005", "0.001005"},
        {UI_UNIT_TIME, UI_PREFIX_MICRO, "1.001", "1.001e-6"},
        {UI_UNIT_TIME, UI_PREFIX_MILLI, "1.005", "1.005e-3"},
        {UI_UNIT_VOLT, UI_PREFIX_MILLI, "1.005", "0.001005"},
        {UI_UNIT_SRATE, UI_PREFIX_NONE, "32163", "32163"},
        {UI_UNIT_BITRATE, UI_PREFIX_MEGA, "1.001", "1001000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in unit type " + std::to_string(c.unit_type) + ", prefix " +
                     std::to_string(c.prefix));
        real_host h(c.unit_type, true);
        h.frame->unit_combx->set_unit(c.prefix);
        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        h.type(c.typed);
        h.enter();
        const double base = std::strtod(c.base, nullptr);
        EXPECT_EQ(last_double(spy), base) << std::setprecision(17) << last_double(spy);
        EXPECT_EQ(h.frame->get_value(), base);
    }
}

TEST(UiDspinbxFrame, TypingKeepsThePrefixUntilCommitted)
{
    real_host h(3, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
    h.type("0.25");
    EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), 0.25);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "V");
    QTest::keyClick(h.spin(), Qt::Key_Backspace);
    QTest::keyClicks(h.spin(), "75");
    EXPECT_EQ(spy.count(), 0);
    h.enter();
    EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), 275.0);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "mV");
    EXPECT_DOUBLE_EQ(last_double(spy), 0.275);
}

TEST(UiDspinbxFrame, FarValueMovesOnePrefixPerPass)
{
    real_host h(1, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
    h.frame->dspinbox->setValue(2000000.0);
    EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), 2.0);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "MHz");
    EXPECT_DOUBLE_EQ(last_double(spy), 2e6);
}

struct clamp_case_t
{
    const char *name;
    int unit_type;
    bool with_units;
    bool no_clamp;
    double min, max;
    int prefix; // selected before typing; 0 keeps the base item
    const char *typed;
    double shown;
    int shown_prefix;
    const char *unit;
    double reported;
};

// A committed value outside the limits shows the violated limit in the prefix it reads
// best in; the same pair is what save_clamped_value computes without touching the widgets.
TEST(UiDspinbxFrame, CommittedValueIsClampedToTheLimitInItsPrefix)
{
    const double huge = 1e13;
    const clamp_case_t cases[] = {
        {"upper limit in MHz", 1, true, false, 1.0, 25e6, 16, "30", 25.0, 16, "MHz", 25e6},
        {"zero to one nanosecond", 2, true, false, 1e-9, huge, 0, "0", 1.0, 11, "ns", 1e-9},
        {"equal limits force their value", 3, true, false, 0.5, 0.5, 0, "7", 500.0, 13, "mV", 0.5},
        {"equal limits from below", 3, true, false, 0.5, 0.5, 0, "0.1", 500.0, 13, "mV", 0.5},
        {"sample rate sets its prefix first", 4, true, false, -huge, 2.5e9, 17, "9", 2.5, 17, "GSa/s", 2.5e9},
        {"plain upper limit", 6, false, false, -180.0, 180.0, 0, "400", 180.0, 14, "degrees", 180.0},
        {"plain lower limit", 6, false, false, -180.0, 180.0, 0, "-400", -180.0, 14, "degrees", -180.0},
        {"no clamp", 1, true, true, 1.0, 10.0, 0, "20", 20.0, 14, "Hz", 20.0},
        {"inside the limits", 3, true, false, -5.0, 5.0, 0, "2", 2.0, 14, "V", 2.0},
    };
    for (const clamp_case_t &c : cases) {
        real_host h(c.unit_type, c.with_units, c.no_clamp);
        h.frame->set_min_value(c.min);
        h.frame->set_max_value(c.max);
        if (c.prefix)
            h.frame->unit_combx->set_unit(c.prefix);

        h.frame->dspinbox->blockSignals(true);
        h.frame->dspinbox->setValue(QString(c.typed).toDouble());
        h.frame->dspinbox->blockSignals(false);
        const int prefix_before = h.frame->unit_combx->unit_prefix;
        h.frame->save_clamped_value();
        EXPECT_DOUBLE_EQ(h.frame->get_saved_value().value, c.shown) << c.name;
        EXPECT_EQ(h.frame->get_saved_value().prefix, c.with_units ? c.shown_prefix : prefix_before) << c.name;
        EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), QString(c.typed).toDouble()) << c.name;
        EXPECT_EQ(h.frame->unit_combx->unit_prefix, prefix_before) << c.name;

        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        h.type(c.typed);
        h.enter();
        EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), c.shown) << c.name;
        if (c.with_units) {
            EXPECT_EQ(h.frame->unit_combx->currentText(), c.unit) << c.name;
        }
        EXPECT_NEAR(last_double(spy), c.reported, std::fabs(c.reported) * 1e-12) << c.name;
    }
}

struct fine_case_t
{
    const char *name;
    int unit_type;
    int decimals;
    const char *typed; // typed in the base unit and committed with Enter; null: `set` is set
    double set;
    double min;
    bool least_refused;
    const char *text;
    const char *unit;
    double reported;
};

// A value finer than its prefix shows is neither rounded to 0 nor cut: it is shown in the
// prefix that holds it, typed or set; a digit that no prefix of the value's size shows is
// not taken. A least too small for the base unit shows in the prefix that holds it, and a
// frame that refuses its least keeps a value below it.
TEST(UiDspinbxFrame, AValueFinerThanItsPrefixShowsInThePrefixThatHoldsIt)
{
    const double none = -1e13;
    const double least = static_cast<double>(1e-6f); // a model's least frequency
    const fine_case_t cases[] = {
        {"typed below the shown decimals", 1, 3, "0.0001", 0, none, false, "100.000", "\u03bcHz", 1e-4},
        {"typed millivolts", 3, 3, "0.0025", 0, none, false, "2.500", "mV", 0.0025},
        {"typed microseconds", 2, 3, "0.0000015", 0, none, false, "1.500", "\u03bcs", 1.5e-6},
        {"a bit rate with a decimal more", 9, 4, "0.00105", 0, none, false, "1.0500", "mbps", 0.00105},
        {"digits its prefix shows stay in it", 1, 3, "1234.567", 0, none, false, "1234.567", "Hz", 1234.567},
        {"a digit no prefix of its size shows", 1, 3, "1234.5678", 0, none, false, "1234.567", "Hz", 1234.567},
        {"set below the shown decimals", 1, 3, nullptr, 1e-4, none, false, "100.000", "\u03bcHz", 1e-4},
        {"a least too small for the base unit", 1, 3, "0", 0, least, false, "1.000", "\u03bcHz", least},
        {"kept below a refused least", 1, 3, "0.0000005", 0, least, true, "0.500", "\u03bcHz", 5e-7},
    };
    for (const fine_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        real_host h(c.unit_type, true);
        h.frame->dspinbox->setDecimals(c.decimals);
        h.frame->set_min_value(c.min);
        h.frame->set_least_refused(c.least_refused);
        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        if (c.typed) {
            h.type(c.typed);
            h.enter();
        } else {
            h.frame->set_spinbox_value(c.set);
        }
        EXPECT_EQ(h.spin()->text().toStdString(), c.text);
        EXPECT_EQ(h.frame->unit_combx->currentText().toStdString(), c.unit);
        EXPECT_NEAR(last_double(spy), c.reported, c.reported * 1e-12);
    }
}

struct filled_case_t
{
    const char *name;
    int unit_type;
    int decimals;
    double value; // filled in
    double min;
    const char *typed; // then typed in the shown prefix and committed; null: the field is visited only
    const char *text;
    const char *unit;
    double reported;
};

// A value a field is filled with shows, within the field, in the unit that suits its size,
// or in the next smaller one where that shows more of its digits and fits (volts to a
// float's precision); the field reports it exactly while it shows it as filled, whether or
// not it is visited; a value typed over it, or a limit it is clamped to, is what the field
// reports then.
TEST(UiDspinbxFrame, AFilledValueShowsInTheUnitOfItsSizeWithinTheFieldAndStaysExact)
{
    const program_look_t look;
    const double none = -1e13;
    const double odd_rate = 123.45678f * 1000.0; // a float frequency times 1,000 points
    const double cut = 16384000.0 / 16383.0;     // a 1 kHz document of 16,384 points less one
    const filled_case_t cases[] = {
        {"volts finer than V shows", 3, 3, -3.0005, none, nullptr, "-3000.500", "mV", -3.0005},
        {"a float's volts", 3, 3, double(1.0005f), none, nullptr, "1000.500", "mV", double(1.0005f)},
        {"a float's volts whole in V", 3, 3, double(1.1f), none, nullptr, "1.100", "V", double(1.1f)},
        {"volts whole in V", 3, 3, -2.5, none, nullptr, "-2.500", "V", -2.5},
        {"a millivolt", 3, 3, 0.001, none, nullptr, "1.000", "mV", 0.001},
        {"a frequency finer than kHz", 1, 3, 1234.56789, none, nullptr, "1234.568", "Hz", 1234.56789},
        {"the frequency a cut leaves", 1, 3, cut, none, nullptr, "1000.061", "Hz", cut},
        {"a frequency finer than MHz", 1, 3, 16384000.0 / 3.0, none, nullptr, "5461.333", "kHz", 16384000.0 / 3.0},
        {"a frequency whole in kHz", 1, 3, 1000.0, none, nullptr, "1.000", "kHz", 1000.0},
        {"below the smallest unit", 1, 3, 1e-7, none, nullptr, "0.100", "\u03bcHz", 1e-7},
        {"a rate too long for bps", 9, 4, odd_rate, none, nullptr, "123.4568", "kbps", odd_rate},
        {"a bit rate too long for mbps", 9, 4, 123.45678, none, nullptr, "123.4568", "bps", 123.45678},
        {"another value typed", 3, 3, -3.0005, none, "-3000.4", "-3000.400", "mV", -3.0004},
        {"a digit of a rounded value typed", 1, 3, cut, none, "1000.062", "1000.062", "Hz", 1000.062},
        {"clamped to the least", 1, 3, 0.5, 1.0, nullptr, "1.000", "Hz", 1.0},
    };
    for (const filled_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        real_host h(c.unit_type, true);
        h.frame->dspinbox->setDecimals(c.decimals);
        h.frame->set_min_value(c.min);
        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        h.frame->fill_value(c.value);
        EXPECT_TRUE(text_fits(h.spin())) << h.spin()->text().toStdString();
        if (c.typed) {
            h.type(c.typed);
            h.enter();
        } else {
            h.spin()->setFocus();
        }
        h.leave();
        EXPECT_EQ(h.spin()->text().toStdString(), c.text);
        EXPECT_EQ(h.frame->unit_combx->currentText().toStdString(), c.unit);
        EXPECT_TRUE(text_fits(h.spin())) << h.spin()->text().toStdString();
        EXPECT_EQ(last_double(spy), c.reported);
        EXPECT_EQ(h.frame->get_value(), c.reported);
    }
}

struct bound_case_t
{
    const char *name;
    int unit_type;
    int decimals;
    double min, max;
    const char *typed; // in the base unit, committed with Enter
    const char *text;
    const char *unit;
};

// A value clamped to a limit with more digits than the field shows is the limit itself, never
// the limit rounded past it: shown where the field holds it, else with its text rounded
// inward; a value inside the limits stays as typed.
TEST(UiDspinbxFrame, AValueClampedToALimitIsTheLimitNeverPastIt)
{
    const program_look_t look;
    // The offsets a ±10 V generator takes with 0.3747 V and 0.0047 V, as floats.
    const double top = 10.0f - 0.3747f * 0.5f, near_top = 10.0f - 0.0047f * 0.5f;
    const double odd = 9.8126543, rate = 123.45678, mode_rate = 3e8f / 16383.0f;
    const bound_case_t cases[] = {
        {"the top rail's offset", 3, 3, -top, top, "11.8", "9812.650", "mV"},
        {"just under the rail", 3, 3, -top, top, "9.9", "9812.650", "mV"},
        {"a thin wave's offset", 3, 3, -near_top, near_top, "11.99", "9997.650", "mV"},
        {"the bottom rail's offset", 3, 3, -top, top, "-11.8", "-9812.650", "mV"},
        {"finer than mV, down from the largest", 3, 3, -odd, odd, "11", "9812.654", "mV"},
        {"finer than mV, up from the least", 3, 3, -odd, odd, "-11", "-9812.654", "mV"},
        {"a frequency limit finer than Hz", 1, 3, 1.0, mode_rate, "20000", "18311.664", "Hz"},
        {"a least finer than Hz", 1, 3, 1234.56789, 1e6, "1000", "1234.568", "Hz"},
        {"a rate too long for mbps, down", 9, 4, 0.0, rate, "200", "123.4567", "bps"},
        {"a rate too long for mbps, up", 9, 4, rate, 1e9, "100", "123.4568", "bps"},
        {"inside the limits", 3, 3, -top, top, "9.812", "9.812", "V"},
    };
    for (const bound_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        real_host h(c.unit_type, true);
        h.frame->dspinbox->setDecimals(c.decimals);
        h.frame->set_min_value(c.min);
        h.frame->set_max_value(c.max);
        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        h.type(c.typed);
        h.enter();
        h.leave();
        const double typed = QString(c.typed).toDouble();
        const double expected = typed > c.max ? c.max : typed < c.min ? c.min : typed;
        EXPECT_EQ(h.spin()->text().toStdString(), c.text);
        EXPECT_EQ(h.frame->unit_combx->currentText().toStdString(), c.unit);
        EXPECT_TRUE(text_fits(h.spin())) << h.spin()->text().toStdString();
        EXPECT_EQ(last_double(spy), expected);
        EXPECT_EQ(h.frame->get_value(), expected);
        // Shown inward of the limit, never past it, as the generator compares them (floats).
        const float shown = float(h.frame->to_base_value(h.frame->get_spinbox_value(), h.frame->unit_combx->unit_prefix));
        EXPECT_TRUE(shown >= float(c.min) && shown <= float(c.max)) << shown;
    }
}

struct filled_past_case_t
{
    const char *name;
    double min, max;
    double filled;
    double reported; // what leaving the field untouched reports
};

// A value filled from a document and left as it was stays the document's own where it
// passes a limit only by a float's rounding (a high level derived from amplitude and
// offset lies a step of its float below low + the least amplitude); past it by more, it
// is clamped as a typed value is.
TEST(UiDspinbxFrame, AFilledValuePastALimitByItsRoundingIsLeftAsItIs)
{
    const program_look_t look;
    const float low = -3.001f, least = 0.002f;
    const double high_min = double(low + least), high = double((0.002f + 2.0f * -3.0f) * 0.5f);
    const filled_past_case_t cases[] = {
        {"a high level a float step under low + least", high_min, 10.0, high, high},
        {"an offset a float step over its bound", -9.81265, double(9.81265f), double(std::nextafter(9.81265f, 20.0f)),
         double(std::nextafter(9.81265f, 20.0f))},
        {"a level a millivolt under the least", high_min, 10.0, high_min - 0.001, high_min},
        {"a level far past the largest", -1.0, 1.0, 5.0, 1.0},
    };
    for (const filled_past_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        real_host h(UI_UNIT_VOLT, true);
        h.frame->set_min_value(c.min);
        h.frame->set_max_value(c.max);
        h.frame->fill_value(c.filled);
        QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
        h.spin()->setFocus();
        h.leave();
        EXPECT_EQ(h.frame->get_value(), c.reported);
        if (!spy.isEmpty()) {
            EXPECT_EQ(last_double(spy), c.reported);
        }
    }
}

struct least_case_t
{
    int unit_type;
    int decimals;
    double min;
    double value;
    bool enabled;
    const char *refusal; // "" when nothing is said
};

// A form refuses a value below a frame's least with the least in the frame's unit, as the
// field would show it, a bit rate below 1 bps in bps (mbps reads as megabits); a value at
// the least, or in a field the user cannot change, passes.
TEST(UiFrame, ARefusalNamesTheLeastInTheFieldsUnit)
{
    const double least = static_cast<double>(1e-6f);
    const least_case_t cases[] = {
        {1, 3, least, 5e-7, true, "The frequency must be at least 1 \u03bcHz."},
        {9, 4, 0.001, 1e-5, true, "The bit rate must be at least 0.001 bps."},
        {9, 4, 0.016384, 0.0, true, "The bit rate must be at least 0.016384 bps."},
        {9, 4, 1500.0, 0.0, true, "The bit rate must be at least 1.5 kbps."},
        {1, 3, 0.0015, 0.001, true, "The frequency must be at least 1.5 mHz."},
        {3, 3, 0.002, 0.0, true, "The value must be at least 2 mV."},
        {1, 3, least, 1e-6, true, ""},
        {1, 3, least, 0.0, false, ""},
    };
    for (const least_case_t &c : cases) {
        SCOPED_TRACE(c.refusal);
        real_host h(c.unit_type, true);
        h.frame->dspinbox->setDecimals(c.decimals);
        h.frame->set_min_value(c.min);
        h.frame->setEnabled(c.enabled);
        QStringList said;
        ui_prompt_t::set_answer_hook([&said](QMessageBox &box) {
            said << box.text();
            return QMessageBox::Ok;
        });
        EXPECT_EQ(h.frame->refuse_below_least(c.value, &h.window), *c.refusal != '\0');
        ui_prompt_t::set_answer_hook(nullptr);
        EXPECT_EQ(said.join("|").toStdString(), c.refusal);
    }
}

TEST(UiDspinbxFrame, UnitChoiceReportsValueInNewPrefix)
{
    real_host h(1, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
    QSignalSpy unit_spy(h.frame, SIGNAL(unit_changed()));
    h.type("5");
    h.enter();
    h.frame->unit_combx->setFocus();
    QTest::keyClick(h.frame->unit_combx, Qt::Key_Down);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "kHz");
    EXPECT_DOUBLE_EQ(last_double(spy), 5000.0);
    EXPECT_GE(unit_spy.count(), 1);
}

TEST(UiDspinbxFrame, ArrowsAndWheelReportEachStep)
{
    real_host h(3, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
    h.type("5");
    h.enter();
    int before = spy.count();
    QTest::keyClick(h.spin(), Qt::Key_Up);
    EXPECT_EQ(spy.count(), before + 1);
    EXPECT_DOUBLE_EQ(last_double(spy), 6.0);
    QTest::keyClick(h.spin(), Qt::Key_Down);
    QTest::keyClick(h.spin(), Qt::Key_Down);
    EXPECT_EQ(spy.count(), before + 3);
    EXPECT_DOUBLE_EQ(last_double(spy), 4.0);

    QPoint centre = h.spin()->rect().center();
    QWheelEvent wheel(centre, h.spin()->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(h.spin(), &wheel);
    EXPECT_EQ(spy.count(), before + 4);
    EXPECT_DOUBLE_EQ(last_double(spy), 5.0);
}

TEST(UiDspinbxFrame, SetValueShowsTimeInFittingPrefix)
{
    real_host h(2, true);
    h.frame->set_value(0.0f);
    h.frame->set_value(-5.0f);
    EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), 0.0);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "s");
    h.frame->set_value(2e-3f);
    EXPECT_NEAR(h.frame->get_spinbox_value(), 2.0, 1e-6);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "ms");
    EXPECT_NEAR(h.frame->get_value(), 2e-3, 1e-12);
}

TEST(UiDspinbxFrame, SingleStepFollowsPrefix)
{
    real_host h(1, true);
    h.frame->unit_combx->set_unit(15);
    h.frame->set_single_step(1e-6f);
    EXPECT_DOUBLE_EQ(h.frame->dspinbox->singleStep(), 1.0);
    h.frame->set_single_step(500.0f);
    EXPECT_DOUBLE_EQ(h.frame->dspinbox->singleStep(), 0.5);
    h.frame->unit_combx->set_unit(14);
    h.frame->set_single_step(0.25f);
    EXPECT_DOUBLE_EQ(h.frame->dspinbox->singleStep(), 0.25);
}

TEST(UiDspinbxFrame, PartsNamesSizesAndLayout)
{
    real_host h(1, true);
    ui_dspinbx_frame_t *f = h.frame;
    EXPECT_EQ(f->spinbox->objectName(), "normal_spinbx");
    EXPECT_EQ(f->unit_combx->objectName(), "normal_comb");
    EXPECT_EQ(f->label->objectName(), "normal_label");
    EXPECT_EQ(f->label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(f->spinbox->width(), 100);
    EXPECT_EQ(f->unit_combx->width(), 80);
    EXPECT_EQ(f->height(), 20);
    EXPECT_EQ(f->dspinbox->decimals(), 6);
    EXPECT_DOUBLE_EQ(f->dspinbox->minimum(), -1e13);
    EXPECT_DOUBLE_EQ(f->dspinbox->maximum(), 1e13);
    EXPECT_DOUBLE_EQ(f->min_value, -1e13);
    EXPECT_DOUBLE_EQ(f->max_value, 1e13);
    EXPECT_EQ(f->layout()->count(), 3);
    EXPECT_TRUE(f->unit_combx->isVisible());
    EXPECT_FALSE(f->filler->isVisible());

    f->set_frame_height(30.7f);
    EXPECT_EQ(f->height(), 30);
    EXPECT_EQ(f->spinbox->height(), 30);
    f->set_spinbox_width(120.0f);
    EXPECT_EQ(f->spinbox->width(), 120);
}

TEST(UiDspinbxFrame, NoUnitsAndNoCaptionShowOnlySpinBoxAndFiller)
{
    real_host h(1, false, false, QString());
    ui_dspinbx_frame_t *f = h.frame;
    EXPECT_EQ(f->layout()->count(), 2);
    EXPECT_EQ(f->layout()->itemAt(0)->widget(), f->spinbox);
    EXPECT_EQ(f->layout()->itemAt(1)->widget(), f->filler);
    EXPECT_FALSE(f->label->isVisible());
    EXPECT_FALSE(f->unit_combx->isVisible());
    EXPECT_EQ(f->filler->width(), 80);
    // Without units the prefix does not apply.
    f->unit_combx->set_unit(16);
    f->set_spinbox_value(3.0);
    EXPECT_DOUBLE_EQ(f->get_value(), 3.0);
}

TEST(UiValueFrames, SavedPairIsRestoredPrefixFirstAndReported)
{
    real_host h(1, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(double)));
    h.frame->set_saved_value(3.0, 15);
    EXPECT_EQ(h.frame->get_spinbox_value(), 0.0) << "saving touches no widget";
    h.frame->restore_value();
    EXPECT_DOUBLE_EQ(h.frame->get_spinbox_value(), 3.0);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "kHz");
    EXPECT_DOUBLE_EQ(last_double(spy), 3000.0);
    EXPECT_DOUBLE_EQ(h.frame->to_base_value(2.5, 16), 2.5e6);

    real_host plain(1, false);
    EXPECT_DOUBLE_EQ(plain.frame->to_base_value(2.5, 16), 2.5) << "without units no prefix applies";
}

TEST(UiValueFrames, EnablingMovesSpinBoxAndSelectorTogether)
{
    real_host r(1, true);
    int_host i(5, true);
    for (ui_frame_t *f : {static_cast<ui_frame_t *>(r.frame), static_cast<ui_frame_t *>(i.frame)}) {
        f->set_frame_enabled(false);
        EXPECT_FALSE(f->spinbox->isEnabled());
        EXPECT_FALSE(f->unit_combx->isEnabled());
        EXPECT_TRUE(f->label->isEnabled()) << "the caption stays readable";
        f->set_frame_enabled(true);
        EXPECT_TRUE(f->spinbox->isEnabled());
        EXPECT_TRUE(f->unit_combx->isEnabled());
        f->set_unit_width(60.0f);
        EXPECT_EQ(f->unit_combx->width(), 60);
        EXPECT_EQ(f->filler->maximumWidth(), 60);
    }
    // Storing another unit type keeps the selector that was built.
    r.frame->set_unit_type(3);
    EXPECT_EQ(r.frame->get_unit_type(), 3);
    EXPECT_EQ(r.frame->unit_combx->count(), 5);
    EXPECT_TRUE(r.frame->get_with_units());
    EXPECT_FALSE(r.frame->get_is_int());
    EXPECT_TRUE(i.frame->get_is_int());
}

struct key_case_t
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool edits;
};

// Keys that edit the number start an entry that is not yet a value; any other key leaves
// the entry committed, so the next arrow step is reported at once.
TEST(UiValueFrames, OnlyKeysThatEditTheNumberHoldBackTheReport)
{
    const key_case_t cases[] = {
        {"digit", Qt::Key_7, Qt::NoModifier, true},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, true},
        {"minus", Qt::Key_Minus, Qt::NoModifier, true},
        {"plus", Qt::Key_Plus, Qt::NoModifier, true},
        {"point", Qt::Key_Period, Qt::NoModifier, true},
        {"comma", Qt::Key_Comma, Qt::NoModifier, true},
        {"exponent", Qt::Key_E, Qt::NoModifier, true},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, true},
        {"delete", Qt::Key_Delete, Qt::NoModifier, true},
        {"escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"space", Qt::Key_Space, Qt::NoModifier, false},
        {"left", Qt::Key_Left, Qt::NoModifier, false},
        {"home", Qt::Key_Home, Qt::NoModifier, false},
        {"select all", Qt::Key_A, Qt::ControlModifier, false},
        {"copy", Qt::Key_C, Qt::ControlModifier, false},
        {"letter", Qt::Key_Q, Qt::NoModifier, false},
    };
    for (const key_case_t &c : cases) {
        real_host r(3, false);
        int_host i(5, false);
        QSignalSpy real_spy(r.frame, SIGNAL(spinbx_value_changed(double)));
        QSignalSpy int_spy(i.frame, SIGNAL(spinbx_value_changed(int)));
        for (QAbstractSpinBox *spin : {r.spin(), i.spin()}) {
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_Home);
            QTest::keyClick(spin, c.key, c.modifiers);
        }
        // A digit in front of "0" changes the value, which is still not reported.
        EXPECT_EQ(real_spy.count(), 0) << c.name;
        EXPECT_EQ(int_spy.count(), 0) << c.name;
        if (c.edits)
            continue;
        QTest::keyClick(r.spin(), Qt::Key_Up);
        QTest::keyClick(i.spin(), Qt::Key_Up);
        EXPECT_EQ(real_spy.count(), 1) << c.name;
        EXPECT_EQ(int_spy.count(), 1) << c.name;
    }
}

TEST(UiValueFrames, SignalsConnectBySignature)
{
    real_host r(1, true);
    int_host i(5, false);
    QObject sink;
    EXPECT_TRUE(QObject::connect(r.frame, SIGNAL(spinbx_value_changed(double)), &sink,
                                 SLOT(deleteLater())));
    EXPECT_TRUE(QObject::connect(i.frame, SIGNAL(spinbx_value_changed(int)), &sink,
                                 SLOT(deleteLater())));
    EXPECT_TRUE(QObject::connect(r.frame, SIGNAL(unit_changed()), &sink, SLOT(deleteLater())));
    EXPECT_TRUE(QObject::connect(r.frame->unit_combx, SIGNAL(unit_type_changed()), &sink,
                                 SLOT(deleteLater())));
    EXPECT_TRUE(QObject::connect(r.frame->dspinbox, SIGNAL(focus_in_info_signal()), &sink,
                                 SLOT(deleteLater())));
    EXPECT_TRUE(QObject::connect(i.frame->spinbox_int, SIGNAL(clicked_signal()), &sink,
                                 SLOT(deleteLater())));
}

TEST(UiSpinbxFrame, ReportsExactIntegers)
{
    int_host h(5, false);
    h.frame->set_min_value(2.0);
    h.frame->set_max_value(20971520.0);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(int)));
    ASSERT_TRUE(spy.isValid());
    const std::pair<const char *, int> cases[] = {
        {"16777217", 16777217}, // not representable as float
        {"20971519", 20971519},
        {"20971521", 20971520},
        {"1", 2},
        {"-7", 2},
        {"123", 123},
    };
    for (const auto &c : cases) {
        h.type(c.first);
        h.enter();
        ASSERT_FALSE(spy.isEmpty()) << c.first;
        EXPECT_EQ(spy.last().at(0).toInt(), c.second) << c.first;
        EXPECT_EQ(h.frame->last_value, c.second);
        EXPECT_EQ(h.frame->spinbox_int->value(), c.second);
    }
    EXPECT_EQ(h.frame->spinbox_int->minimum(), -2147483647);
    EXPECT_EQ(h.frame->spinbox_int->maximum(), 2147483647);
}

TEST(UiSpinbxFrame, TypingReportsNothingUntilEnterOrLeave)
{
    int_host h(5, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(int)));
    h.type("4096");
    EXPECT_EQ(spy.count(), 0);
    h.enter();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 4096);
    h.leave();
    EXPECT_EQ(spy.count(), 2);
    QTest::keyClick(h.spin(), Qt::Key_Up);
    EXPECT_EQ(spy.last().at(0).toInt(), 4097);
}

TEST(UiSpinbxFrame, NestedSetValueDoesNotRecurse)
{
    int_host h(1, true);
    QSignalSpy spy(h.frame, SIGNAL(spinbx_value_changed(int)));
    h.frame->spinbox_int->setValue(2000000);
    // One prefix step in the one pass; the report is the exact base value.
    EXPECT_EQ(h.frame->spinbox_int->value(), 2000);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "kHz");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 2000000);
}

TEST(UiSpinbxFrame, SetValueConvertsToPrefixInForce)
{
    int_host h(1, true);
    h.frame->unit_combx->set_unit(15);
    h.frame->spinbox_int->blockSignals(true);
    h.frame->spinbox_int->setValue(7);
    h.frame->spinbox_int->blockSignals(false);
    h.frame->set_value(3);
    EXPECT_EQ(h.frame->spinbox_int->value(), 7);
    h.frame->set_value(5000);
    EXPECT_EQ(h.frame->spinbox_int->value(), 5);
    // A shown value of 1000 or more moves on to the next prefix, truncated.
    h.frame->unit_combx->set_unit(14);
    h.frame->set_value(20971520);
    EXPECT_EQ(h.frame->spinbox_int->value(), 20971);
    EXPECT_EQ(h.frame->unit_combx->currentText(), "kHz");
}

TEST(UiSpinbxFrame, SpinBoxValueIsTruncatedAndSaturated)
{
    int_host h(5, false);
    h.frame->set_spinbox_value(12.9);
    EXPECT_EQ(h.frame->spinbox_int->value(), 12);
    h.frame->set_spinbox_value(-12.9);
    EXPECT_EQ(h.frame->spinbox_int->value(), -12);
    h.frame->set_spinbox_value(1e20);
    EXPECT_EQ(h.frame->spinbox_int->value(), 2147483647);
}

} // namespace
