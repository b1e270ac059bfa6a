// The plot is the document: after every change of a document's samples or scale, made
// through the main window, the canvas as painted shows each sample where its volts lie on
// the volts axis; Undo and Redo too. A scale the change gives keeps the model's least
// amplitude, and a Send is not refused for it.
#include "waveform_volts_fixture.h"

#include "curve_check.h"

#include <functional>

namespace {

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


// Display Properties OK that leaves the document's scale as it was moves only the axes:
// the curve the plot holds is the samples' still and is not read from the file again.
// A range the scale must widen for rewrites the samples, and the curve is read anew; on
// a document long enough to be shown by display points, the points taken while the
// samples were rewritten are those loading the document gives.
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
    for (const uint32 n : {1000u, 300001u}) {
        std::vector<double> v = sine_of(0, 1, n);
        // ties for the windows' extremes once the scale widens
        for (uint32 i = 0; i < n; i += 7)
            v[i] = -v[i];
        volts_document(4.0f, 0.0f, v);
        for (const range_case_t &c : k_ranges) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " samples");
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
            if (n <= 30000) {
                std::string first;
                EXPECT_EQ(samples_drawn_away(first), 0) << "first: " << first;
            } else {
                EXPECT_EQ(curve_values(doc->plot), loaded_afresh(doc));
            }
            const std::vector<double> now = volts();
            for (size_t i = 0; i < now.size(); ++i)
                ASSERT_NEAR(now[i], was[i], 0.5 * data->amp / 65534.0 + 1e-12) << i;
        }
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
