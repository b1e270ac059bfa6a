// The plot is the document: after every change of a document's samples or scale, made
// through the main window, the canvas as painted shows each sample where its volts lie on
// the volts axis; Undo and Redo too. A scale the change gives keeps the model's least
// amplitude, and a Send is not refused for it.
#include "waveform_values_fixture.h"

#include "cfg_wv_scale.h"
#include "text_rows.h"
#include "ui_dspinb.h"
#include "ui_qwt_plot_curve.h"
#include "ui_xp_scale_draw.h"

#include <QCheckBox>
#include <QImage>

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <cstdio>
#include <iomanip>
#include <random>

namespace {

// Volts i of n: a sine of `swing` peak about `mid`, period 1,000 samples.
std::vector<double> sine_of(double mid, double swing, uint32 n)
{
    std::vector<double> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = mid + swing * std::sin(2.0 * M_PI * i / 1000.0);
    return v;
}

bool is_curve(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 100;
}

class DocumentVolts : public DocumentSteps
{
public:
    // What the table's rows use.
    using DocumentSteps::doc;
    using DocumentSteps::drag_zone;
    using DocumentSteps::equation;
    using DocumentSteps::key;
    using DocumentSteps::mouse;
    using DocumentSteps::paste;
    using DocumentSteps::wave_parameter;

    static constexpr uint32 k_points = 1000;

    // The volts of the document's samples, in double: a float holds 0.1 mV on 3 V to
    // several codes only.
    std::vector<double> volts() const
    {
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        std::vector<double> v;
        for (short int s : doc_samples(doc))
            v.push_back(double(data->offset) + s * double(data->amp) / 65534.0);
        return v;
    }

    // How many samples the painted canvas shows away from their volts: for each sample
    // the plot shows, in the column of its display position, a pixel of the curve within
    // two rows of where its volts lie on the volts axis. The codes axis is not consulted.
    // Documents of up to 30,000 samples: each is a point of the curve.
    int samples_drawn_away(std::string &first)
    {
        QWidget *canvas = doc->plot->canvas();
        const QImage image = canvas->grab().toImage();
        const QwtScaleMap x = doc->plot->canvasMap(QwtPlot::xBottom), y = doc->plot->canvasMap(QwtPlot::yLeft);
        const std::vector<double> v = volts();
        const size_t start = size_t(doc->plot->get_xp_scale_draw()->get_start_index());
        const size_t end = std::min(size_t(doc->plot->get_xp_scale_draw()->get_end_index()), v.size() - 1);
        int away = 0;
        for (size_t i = start; i <= end; ++i) {
            const int col = int(std::lround(x.transform(double(i - start))));
            const double at = y.transform(v[i]);
            const int row = int(std::lround(at));
            bool drawn = false;
            for (int r = row - 2; r <= row + 2 && !drawn; ++r)
                drawn = r >= 0 && r < image.height() && col >= 0 && col < image.width() &&
                        is_curve(image.pixel(col, r));
            if (!drawn && away++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "sample %zu at %.9g V: row %.1f of %d", i, v[i], at, image.height());
                first = text;
            }
        }
        return away;
    }
    // The document as drawn and as held, where `when` names the moment.
    void check_drawn(const char *when, const std::vector<double> &expected, double codes_off)
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(doc->plot->get_xp_scale_draw()->get_start_index(), 0.0);
        ASSERT_EQ(doc->plot->get_xp_scale_draw()->get_end_index(), double(doc->get_wv_len()) - 1.0);
        std::string first;
        EXPECT_EQ(samples_drawn_away(first), 0) << "first: " << first;
        if (expected.empty())
            return;
        const std::vector<double> v = volts();
        ASSERT_EQ(v.size(), expected.size());
        const double code = doc->get_wave_data()->amp / 65534.0;
        double worst = 0.0;
        for (size_t i = 0; i < v.size(); ++i)
            worst = std::max(worst, std::fabs(v[i] - expected[i]) / code);
        EXPECT_LE(worst, codes_off + 1e-3) << "codes away from the volts";
    }

    // A document of k_points samples, each the code nearest its volts at the scale.
    void volts_document(float amp, float offset, const std::vector<double> &v)
    {
        new_document(uint32(v.size()), 1000.0f);
        std::vector<short int> codes(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            codes[i] = lib_volt_to_code(v[i], amp, offset);
        set_doc_samples(doc, codes);
        doc->wave_object->set_amp(amp);
        doc->wave_object->set_offset(offset);
        doc->wave_object->set_amp_offset(amp, offset);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
    }
    // File > Open of rows written with the format.
    void open_rows(const char *name, const std::string &head, const std::vector<double> &v, const char *format)
    {
        const QString path = QDir::currentPath() + "/" + name;
        write_rows(path, head, v, format);
        ASSERT_FALSE(HasFatalFailure());
        ui_dialog_provider_t p;
        p.get_open_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        p.get_save_file_name = p.get_open_file_name;
        ui_set_dialog_provider(p);
        ui_waveform_t *before = window->current_wave();
        window->open_file_dialog();
        doc = window->current_wave();
        ASSERT_NE(doc, before);
    }
    // Display Properties from the tool bar: Auto Scale, or the fixed range, then OK.
    void display_properties(bool auto_scale, double y_min = 0.0, double y_max = 0.0)
    {
        click(window->controls.btn_view_property);
        ui_view_property_t *f = dialog<ui_view_property_t>();
        ASSERT_NE(f, nullptr);
        QCheckBox *box = check(f, "Auto Scale");
        ASSERT_NE(box, nullptr);
        if (box->isChecked() != auto_scale)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        ASSERT_EQ(f->get_view_setting().auto_scale, auto_scale);
        for (ui_dspinbx_frame_t *frame : f->findChildren<ui_dspinbx_frame_t *>()) {
            if (auto_scale)
                break;
            frame->unit_combx->reset_unit();
            if (frame->label->text() == "Min:")
                frame->dspinbox->setValue(y_min);
            else if (frame->label->text() == "Max:")
                frame->dspinbox->setValue(y_max);
        }
        if (!auto_scale) {
            ASSERT_EQ(f->get_view_setting().y_min, y_min);
            ASSERT_EQ(f->get_view_setting().y_max, y_max);
        }
        ASSERT_NE(button(f, "OK"), nullptr);
        click(button(f, "OK"));
    }
    // Waveform Math with a value: `op` (the radio button) and the value, then OK.
    void math_by_value(QRadioButton *(*op)(ui_wvmath_form_t *), const char *value)
    {
        click(window->controls.btn_math);
        QPointer<ui_wvmath_form_t> f = dialog<ui_wvmath_form_t>();
        ASSERT_TRUE(f);
        f->get_value_radio()->click();
        op(f)->click();
        // Enter commits the value and presses OK, the dialog's default button.
        create_test::type_base(f->get_value_frame(), value);
        if (f && f->isVisible())
            click(f->get_form()->btn_ok);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(f);
    }
    // A sine of k_points from the Standard Waveform dialog in a new document.
    void standard_sine()
    {
        new_document(k_points, 1000.0f);
        standard([this] { click(window->commands.btn_bswv[0]); }, k_points);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
    }

    // What the row expects after its change: the volts (none: only the picture), within
    // how many codes.
    std::vector<double> expected;
    double codes_off = 0.5;
};

struct volts_case_t
{
    const char *name;
    // Makes the document (current as `doc`) and the state before the change.
    std::function<void(DocumentVolts &)> before;
    // The change; sets what it expects.
    std::function<void(DocumentVolts &)> change;
    // The change is one undo step: Undo and Redo are drawn at their volts too.
    bool step;
    // The scale must be one the model takes: at least its least amplitude, and a Send is
    // not refused for it.
    bool model_scale;
};

std::ostream &operator<<(std::ostream &out, const volts_case_t &c)
{
    return out << c.name;
}

QRadioButton *mul(ui_wvmath_form_t *f)
{
    return f->get_form()->rdbtn_mul;
}

using T = DocumentVolts;

const volts_case_t k_cases[] = {
    {"open of a 1 mV file", [](T &) {},
     [](T &t) {
         const std::vector<double> v = sine_of(0.2, 0.0005, 1000);
         t.open_rows("small_1mV.csv", "", v, "%.12g");
         t.expected = v;
     },
     false, true},
    {"open of 0.1 mV on -3 V", [](T &) {},
     [](T &t) {
         const std::vector<double> v = sine_of(-3.0, 0.00005, 1000);
         t.open_rows("small_100uV.csv", "", v, "%.14g");
         t.expected = v;
     },
     false, true},
    {"open of a 2 V sine on 0.5 V", [](T &) {},
     [](T &t) {
         const std::vector<double> v = sine_of(0.5, 1.0, 1000);
         t.open_rows("sine_2V.csv", "", v, "%.9g");
         t.expected = v;
     },
     false, true},
    {"an Equation result of 0.2 mV into the document", [](T &t) { t.volts_document(2.0f, 0.0f, sine_of(0, 1, 1000)); },
     [](T &t) {
         t.equation(1000, "0.0001*sin(2*pi*x)");
         t.expected = sine_of(0.0, 0.0001, 1000);
         // The editor codes its values over their span, which the least amplitude halves.
         t.codes_off = 1.0;
     },
     true, true},
    {"Y auto-scale of a 0.3 V + 0.6 V sine in a 4 V document",
     [](T &t) { t.volts_document(4.0f, 0.0f, sine_of(0.3, 0.6, 1000)); },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(true);
     },
     true, true},
    {"Y auto-scale of a 0.2 mV Equation result",
     [](T &t) {
         t.volts_document(2.0f, 0.0f, sine_of(0, 1, 1000));
         t.equation(1000, "0.0001*sin(2*pi*x)");
     },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(true);
     },
     false, true},
    {"Y auto-scale of an opened 1 mV file", [](T &t) { t.open_rows("small_1mV.csv", "", sine_of(0.2, 0.0005, 1000), "%.12g"); },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(true);
     },
     false, true},
    // Samples spanning less than the least amplitude at a rail of the generator: the
    // raised full scale stays within the rail, so that a Send takes the offset.
    {"Y auto-scale of 0.5 mV at the top rail in a 4 mV document",
     [](T &t) { t.volts_document(0.004f, 9.998f, sine_of(9.99975, 0.00025, 1000)); },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(true);
     },
     true, true},
    {"Y auto-scale of 0.5 mV at the bottom rail in a 4 mV document",
     [](T &t) { t.volts_document(0.004f, -9.998f, sine_of(-9.99975, 0.00025, 1000)); },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(true);
     },
     true, true},
    {"open of 0.5 mV at the top rail", [](T &) {},
     [](T &t) {
         const std::vector<double> v = sine_of(9.99975, 0.00025, 1000);
         t.open_rows("rail_500uV.csv", "", v, "%.14g");
         t.expected = v;
     },
     false, true},
    {"open of 1 mV parameter lines on -9.9995 V", [](T &) {},
     [](T &t) {
         const std::vector<double> v = sine_of(-9.9995, 0.0005, 1000);
         t.open_rows("rail_1mV.csv", "frequency,1000\r\namp,0.001\r\noffset,-9.9995\r\nphase,0\r\n", v, "%.14g");
         t.expected = v;
     },
     false, true},
    {"a fixed range of -1 .. 3 V on a 2 V sine", [](T &t) { t.volts_document(2.0f, 0.0f, sine_of(0, 1, 1000)); },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(false, -1.0, 3.0);
     },
     true, true},
    {"a fixed range of -60 .. 60 V, beyond the volts axis's limits, on a 2 V sine",
     [](T &t) { t.volts_document(2.0f, 0.0f, sine_of(0, 1, 1000)); },
     [](T &t) {
         t.expected = t.volts();
         t.display_properties(false, -60.0, 60.0);
     },
     true, true},
    {"Waveform Math that widens: a 2 V sine times 3", [](T &t) { t.volts_document(2.0f, 0.0f, sine_of(0, 1, 1000)); },
     [](T &t) {
         std::vector<double> v = t.volts();
         for (double &x : v)
             x *= 3.0;
         t.math_by_value(mul, "3");
         t.expected = v;
         // The product is rounded to its code once, at the result's scale.
         t.codes_off = 0.5;
     },
     true, false},
    {"a paste that widens: a 2 V copy appended to a 0.5 V document",
     [](T &t) {
         t.volts_document(2.0f, 0.0f, sine_of(0, 1, 1000));
         t.drag_zone(0, 999);
         t.key(Qt::Key_C);
         t.math_by_value(mul, "0.25");
     },
     [](T &t) {
         const std::vector<double> copied = sine_of(0, 1, 1000);
         std::vector<double> v = t.volts();
         v.insert(v.end(), copied.begin(), copied.end());
         t.paste("Append to the waveform");
         t.expected = v;
         // Each piece rounded once more to the widened scale.
         t.codes_off = 1.0;
     },
     true, false},
    {"Wave Parameter amplitude", [](T &t) { t.standard_sine(); },
     [](T &t) { t.wave_parameter({{ui_stdwvform_t::F_AMP, "3"}}); }, true, false},
    {"Wave Parameter offset", [](T &t) { t.standard_sine(); },
     [](T &t) { t.wave_parameter({{ui_stdwvform_t::F_OFFSET, "0.5"}}); }, true, false},
};

class DocumentDrawnVolts : public DocumentVolts, public testing::WithParamInterface<volts_case_t>
{
};

TEST_P(DocumentDrawnVolts, EverySampleIsDrawnAtItsVolts)
{
    const volts_case_t &c = GetParam();
    std::vector<double> was;
    int steps = 0;
    {
        prompt_script_t prompts;
        c.before(*this);
        ASSERT_FALSE(HasFatalFailure());
        if (doc) {
            was = volts();
            steps = doc->get_undo_stack()->index();
        }
        c.change(*this);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
    }
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc, window->current_wave());
    const std::vector<double> now = volts();
    check_drawn("after the change", expected, codes_off);
    if (c.model_scale) {
        const float amp = doc->get_wave_data()->amp;
        EXPECT_GE(amp, *instr_get_min_amp(doc->wave_object->get_instr_type())) << "the amplitude";
        EXPECT_EQ(*doc->wave_object->get_amp(), amp);
        EXPECT_EQ(send_prompts(false, class2), QStringList{"Send waveform to AWG successfully."});
    }
    if (c.step) {
        ASSERT_EQ(doc->get_undo_stack()->index(), steps + 1) << "one step";
        undo();
        check_drawn("after Undo", was, 0.0);
        redo();
        check_drawn("after Redo", now, 0.0);
    }
}

// Y auto-scale and a fixed range keep the stretch the user zoomed to (Zoom X, dragged),
// its samples drawn at their volts.
TEST_F(DocumentVolts, ANewScaleKeepsTheStretchZoomedTo)
{
    prompt_script_t prompts;
    volts_document(4.0f, 0.0f, sine_of(0.3, 0.6, 1000));
    doc->set_zoom_mode(1);
    mouse(QEvent::MouseButtonPress, 200);
    mouse(QEvent::MouseMove, 350);
    mouse(QEvent::MouseMove, 499);
    mouse(QEvent::MouseButtonRelease, 499);
    const ui_xp_scale_draw_t *draw = doc->plot->get_xp_scale_draw();
    ASSERT_EQ(draw->get_start_index(), 200.0);
    ASSERT_EQ(draw->get_end_index(), 499.0);
    for (bool auto_scale : {true, false}) {
        SCOPED_TRACE(auto_scale ? "Auto Scale" : "a fixed range of -1 .. 3 V");
        const std::vector<double> was = volts();
        display_properties(auto_scale, -1.0, 3.0);
        draw = doc->plot->get_xp_scale_draw();
        EXPECT_EQ(draw->get_start_index(), 200.0);
        EXPECT_EQ(draw->get_end_index(), 499.0);
        std::string first;
        EXPECT_EQ(samples_drawn_away(first), 0) << "first: " << first;
        const std::vector<double> now = volts();
        for (size_t i = 0; i < now.size(); ++i)
            ASSERT_NEAR(now[i], was[i], 0.5 * doc->get_wave_data()->amp / 65534.0 + 1e-12) << i;
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// Y auto-scale pressed again on what it made changes nothing: the sample file byte for
// byte, the scale and the steps; each sample drawn at its volts and a Send taken after
// either press. Seeded documents of four models (least amplitudes of 1, 2 and 4 mV, rails
// of 10 and 12 V), their codes spanning below, at and above the least amplitude an odd
// or an even number of codes apart, about 0 V, at 3 V and -3 V and near either rail, each
// at a wider scale than its span, and two that turned by half a code at each press.
// Controls: a fixed range applied twice, and samples filling the full scale of 2 V.
TEST_F(DocumentVolts, YAutoScalePressedAgainChangesNothing)
{
    struct model_t
    {
        instr_zqw_t model;
        generator_t to;
        uint32 points;
    };
    const model_t models[] = {{INSTR_ZQW6000X, class2, 1000},
                              {INSTR_ZQW8000A, class0, 1000},
                              {INSTR_ZQW5000, class6, 16384},
                              {INSTR_ZQW1000, class2, 1000}};
    const char *places[] = {"about 0 V", "at 3 V", "at -3 V", "near the top rail", "near the bottom rail"};
    const char *spans[] = {"below the least", "at the least", "above the least"};
    struct row_t
    {
        std::string name;
        model_t m;
        cfg_wv_scale_t scale;
        short lo, hi;
        bool fixed = false; // a fixed range of -1 .. 3 V instead of Auto Scale
    };
    std::vector<row_t> rows;
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (const model_t &m : models)
        for (int place = 0; place < 5; ++place)
            for (int doc_of_class = 0; doc_of_class < 4; ++doc_of_class) {
                const bool odd = doc_of_class % 2 != 0;
                const int kind = int(rows.size() % 3);
                const double least = *instr_get_min_amp(m.model);
                const double rail = instr_get_max_amp(m.model, 1000.0f, LIB_CH1) * 0.5;
                const double span = least * (kind == 0 ? 0.2 + 0.75 * u(rng) : kind == 1 ? 1.0 : 1.0 + 2.0 * u(rng));
                const float amp = std::max(float(span * (1.2 + 2.0 * u(rng))), float(least));
                const double code = amp / 65534.0;
                const int width = int(std::lround(span / code / 2.0)) * 2 + (odd ? 1 : 0);
                const short lo = short(-32767 + int(u(rng) * (65534 - width)));
                const short hi = short(lo + width);
                // The middle of the codes' volts; near a rail, the top or bottom within it by
                // up to 0.5 mV and by more than the offset's rounding.
                double middle = place == 0 ? (u(rng) - 0.5) * 1e-3 : place == 1 ? 3.0 + (u(rng) - 0.5) * 1e-3
                                : place == 2 ? -3.0 + (u(rng) - 0.5) * 1e-3
                                             : rail - width * code / 2.0 - 4e-6 - u(rng) * 5e-4;
                if (place == 4)
                    middle = -middle;
                const cfg_wv_scale_t scale{amp, float(middle - (lo + hi) / 2.0 * code)};
                rows.push_back({"#" + std::to_string(rows.size()) + " " + places[place] + ", " + spans[kind] + (odd ? ", odd" : ", even") +
                                    ", model " + std::to_string(int(m.model)),
                                m, scale, lo, hi});
            }
    // Raised to the least about a middle on a half-code tie: the offset turned by half a
    // code at each press, every code by two.
    rows.push_back({"just below the least on 0.5 V, odd", models[0], {0.004f, 0.5f}, -16382, 16383});
    rows.push_back({"below the least on 0.1 mV, even", models[0], {0.003f, 0.0001f}, -1428, 1430});
    rows.push_back({"control: samples filling a full scale of 2 V", models[0], {2.0f, 0.0f}, -32767, 32767});
    rows.push_back({"control: a fixed range of -1 .. 3 V on 2 V", models[0], {2.0f, 0.0f}, -32767, 32767, true});
    rows.push_back({"control: a fixed range of -1 .. 3 V on 1.5 mV at 0.7 V", models[0], {0.002f, 0.7f}, -20000, 29151,
                    true});

    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        new_document(r.m.points, 1000.0f);
        std::vector<short int> codes(r.m.points);
        for (uint32 i = 0; i < r.m.points; ++i) {
            const double share = 0.5 + 0.5 * std::sin(2.0 * M_PI * i / 1000.0);
            codes[i] = short(r.lo + std::lround(share * (r.hi - r.lo)));
        }
        set_doc_samples(doc, codes);
        doc->wave_object->set_instr_type(r.m.model);
        doc->wave_object->set_amp(r.scale.amp);
        doc->wave_object->set_offset(r.scale.offset);
        doc->wave_object->set_amp_offset(r.scale.amp, r.scale.offset);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
        const std::vector<double> was = volts();

        display_properties(!r.fixed, -1.0, 3.0);
        check_drawn("after the first press", was, 0.5);
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        EXPECT_EQ(send_prompts(false, r.m.to), QStringList{"Send waveform to AWG successfully."}) << "first press";
        const std::string bytes = file_bytes(data->samples.get_path());
        const cfg_wv_scale_t scale{data->amp, data->offset};
        const int index = doc->get_undo_stack()->index();
        const std::vector<double> made = volts();

        display_properties(!r.fixed, -1.0, 3.0);
        EXPECT_TRUE(file_bytes(data->samples.get_path()) == bytes) << "the samples rewritten";
        EXPECT_EQ((cfg_wv_scale_t{data->amp, data->offset}), scale)
            << std::setprecision(9) << data->amp << " / " << data->offset << " was " << scale.amp << " / "
            << scale.offset;
        EXPECT_EQ(doc->get_undo_stack()->index(), index);
        EXPECT_EQ(doc->get_undo_stack()->count(), index);
        check_drawn("after the second press", made, 0.0);
        EXPECT_EQ(send_prompts(false, r.m.to), QStringList{"Send waveform to AWG successfully."}) << "second press";
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// Display Properties OK that leaves the document's scale as it was moves only the axes:
// the curve the plot holds is the samples' still and is not read from the file again.
// A range the scale must widen for rewrites the samples, and the curve is read anew.
TEST_F(DocumentVolts, ARangeTheScaleHoldsMovesOnlyTheAxes)
{
    struct range_case_t
    {
        const char *name;
        bool auto_scale;
        double y_min, y_max;
        bool rewritten;
    };
    // In turn on a 2 V sine in a 4 V document: each row starts from the scale the rows
    // before left.
    const range_case_t k_ranges[] = {
        {"a fixed range within the full scale", false, -1.5, 1.5, false},
        {"a fixed range beyond it", false, -1.0, 3.0, true},
        {"the same fixed range again", false, -1.0, 3.0, false},
        {"a fixed range within the widened scale", false, -2.0, 2.0, false},
        {"Auto Scale", true, 0.0, 0.0, true},
        {"Auto Scale again", true, 0.0, 0.0, false},
    };
    prompt_script_t prompts;
    volts_document(4.0f, 0.0f, sine_of(0, 1, 1000));
    for (const range_case_t &c : k_ranges) {
        SCOPED_TRACE(c.name);
        const std::vector<double> was = volts();
        const QwtSeriesData<QPointF> *curve = doc->plot->get_curve(0)->data();
        const int steps = doc->get_undo_stack()->index();
        display_properties(c.auto_scale, c.y_min, c.y_max);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(doc->plot->get_curve(0)->data() != curve, c.rewritten) << "the curve read anew";
        EXPECT_EQ(doc->get_undo_stack()->index(), steps + (c.rewritten ? 1 : 0));
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        const ui_range_t shown = doc->plot->get_yleft_interval();
        EXPECT_DOUBLE_EQ(shown.first, c.auto_scale ? data->offset - data->amp * 0.5 : c.y_min);
        EXPECT_DOUBLE_EQ(shown.second, c.auto_scale ? data->offset + data->amp * 0.5 : c.y_max);
        std::string first;
        EXPECT_EQ(samples_drawn_away(first), 0) << "first: " << first;
        const std::vector<double> now = volts();
        for (size_t i = 0; i < now.size(); ++i)
            ASSERT_NEAR(now[i], was[i], 0.5 * data->amp / 65534.0 + 1e-12) << i;
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A pattern's samples are the bits of its 16 channels: Display Properties with Auto
// Scale, and with a fixed range, show them and leave every bit as it was.
TEST_F(DocumentVolts, DisplayPropertiesLeaveAPatternsBitsAsTheyAre)
{
    prompt_script_t prompts;
    new_document(64, 1000.0f);
    digital(64);
    ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
    const std::vector<short int> bits = doc_samples(doc);
    ASSERT_NE(*std::min_element(bits.begin(), bits.end()), *std::max_element(bits.begin(), bits.end()));
    const int steps = doc->get_undo_stack()->index();
    display_properties(true);
    EXPECT_EQ(doc_samples(doc), bits) << "Auto Scale";
    display_properties(false, -2.0, 2.0);
    EXPECT_EQ(doc_samples(doc), bits) << "a fixed range";
    EXPECT_EQ(doc->get_undo_stack()->index(), steps);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, DocumentDrawnVolts, testing::ValuesIn(k_cases),
                         [](const testing::TestParamInfo<volts_case_t> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name + "_" + std::to_string(info.index);
                         });

} // namespace
