// Wave Parameter on a standard waveform whose full scale changed after it was made (a fixed
// range wider than it, Y auto-scale, their Undo and Redo): it opens with the amplitude,
// offset and levels the shape was made with, and OK left as it was changes nothing. After
// an edit of the samples its OK makes the plain shape anew; Send and Save As carry the
// full scale.
#include "dialogs_untouched_fixture.h"

#include "cfg_wv_scale.h"
#include "ui_coustom_comb.h"

#include <algorithm>

namespace {

// A change of the full scale from Display Properties: a fixed range typed in mV, or Auto
// Scale (no range).
struct rescale_t
{
    const char *min_mv, *max_mv;
};
constexpr rescale_t k_auto{nullptr, nullptr};

// What the Standard Waveform dialog makes: the type, the model picked, the points, the
// amplitude and offset typed in mV and the type's own fields typed in their base unit.
struct shape_t
{
    lib_wv_type_t type;
    instr_zqw_t model;
    const char *points, *amp_mv, *offset_mv;
    std::vector<std::pair<ui_stdwvform_t::frame_id_t, const char *>> more;
};

// The values the shape was made with: what Wave Parameter is to show.
struct made_t
{
    float amp, offset, high, low;
    double freq;
};

class ShapeKept : public DialogsUntouched
{
protected:
    QPushButton *opener(lib_wv_type_t type) const
    {
        static const lib_wv_type_t basic[6] = {LIB_WV_SINE, LIB_WV_SQUARE, LIB_WV_PULSE,
                                               LIB_WV_RAMP, LIB_WV_DC,     LIB_WV_NOISE};
        for (int i = 0; i < 6; ++i)
            if (basic[i] == type)
                return window->commands.btn_bswv[i];
        return window->commands.btn_adwv[type - LIB_WV_SINC];
    }

    // A new document holding the shape from the Standard Waveform dialog; what it was made
    // with.
    made_t make(const shape_t &s)
    {
        new_document(1000, 1000.0f);
        click(opener(s.type));
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        // The model frame lists the models in order.
        ui_instr_model_form_t *m = f->get_model_form();
        m->model_comb->setCurrentIndex(static_cast<int>(s.model));
        emit m->model_comb->activated(static_cast<int>(s.model));
        // Each field left for the next (Enter would press OK).
        if (s.type != LIB_WV_MULTI_PULSE)
            type_and_leave(f, f->get_frame(ui_stdwvform_t::F_POINTS), UI_PREFIX_NONE, s.points);
        if (s.type != LIB_WV_DC)
            type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, s.amp_mv);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, s.offset_mv);
        for (const auto &e : s.more)
            type_and_leave(f, f->get_frame(e.first), UI_PREFIX_NONE, e.second);
        const int steps = doc->get_undo_stack()->count();
        click(f->get_form()->btn_ok);
        EXPECT_EQ(doc->get_undo_stack()->count(), steps + 1) << "made by OK, as one step";
        cfg_if_wv_t *w = doc->wave_object;
        EXPECT_EQ(w->get_wv_type(), s.type);
        EXPECT_EQ(w->get_instr_type(), s.model);
        if (s.type != LIB_WV_DC) {
            EXPECT_EQ(*w->get_amp(), float(std::atof(s.amp_mv) / 1000.0)) << "the amplitude typed";
        }
        EXPECT_EQ(*w->get_offset(), float(std::atof(s.offset_mv) / 1000.0)) << "the offset typed";
        EXPECT_EQ(doc->get_wave_data()->amp, *w->get_amp()) << "made at its own scale";
        return {*w->get_amp(), *w->get_offset(), *w->get_high_level(), *w->get_low_level(), *w->get_freq()};
    }

    void auto_scale()
    {
        display_properties(true);
        ASSERT_TRUE(doc->get_view_setting().auto_scale);
    }
    void rescale(const rescale_t &r)
    {
        if (r.min_mv)
            fixed_range(r.min_mv, r.max_mv);
        else
            auto_scale();
    }

    // Wave Parameter opened on the document shows what the shape was made with, levels
    // and all; OK pressed as it was leaves the document as it is, no step and still saved.
    void expect_shape_kept(const made_t &made)
    {
        doc->set_saved(true);
        const doc_record_t before = record();
        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_AMP), made.amp, 1e-7);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_OFFSET), made.offset, 1e-7);
        // A frequency with more digits than the field shows (a multi-pulse's) is kept whole
        // behind the text: the document's own below.
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_FREQ), made.freq, 1e-9);
        if (f->get_form()->rdbtn_max->isEnabled()) {
            QTest::mouseClick(f->get_form()->rdbtn_max, Qt::LeftButton);
            expect_shows(f, f->get_frame(ui_stdwvform_t::F_HIGH), made.high, 1e-7);
            expect_shows(f, f->get_frame(ui_stdwvform_t::F_LOW), made.low, 1e-7);
        }
        click(f->get_form()->btn_ok);
        const doc_record_t after = record();
        EXPECT_TRUE(after.bytes == before.bytes) << "the samples changed";
        EXPECT_EQ(after.amp, before.amp) << "the full scale";
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.freq, before.freq);
        EXPECT_EQ(after.index, before.index) << "a step";
        EXPECT_EQ(after.count, before.count);
        EXPECT_TRUE(doc->is_saved()) << "marked changed";
    }
};

struct shape_case_t
{
    const char *name;
    shape_t shape;
    std::vector<rescale_t> rescales;
};

// Each change of the full scale, then every Undo back to the shape as made, then every
// Redo: at each stop Wave Parameter shows the shape's own values and its untouched OK
// changes nothing.
TEST_F(ShapeKept, WaveParameterOpensWithTheShapeAfterEveryChangeOfScale)
{
    using F = ui_stdwvform_t;
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "0", {}};
    const shape_t fine_sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "2", "-3000", {}};
    const shape_t square{LIB_WV_SQUARE, INSTR_ZQW8000A, "1000", "3000", "1000", {{F::F_DUTY, "30"}}};
    const shape_t ramp{LIB_WV_RAMP, INSTR_ZQW1000X, "1000", "500", "-250", {{F::F_SYMMETRY, "25"}}};
    const shape_t pulse{LIB_WV_PULSE, INSTR_ZQW6000X, "1000", "4000", "0", {{F::F_WIDTH, "200"}}};
    const shape_t dc{LIB_WV_DC, INSTR_ZQW6000X, "1000", "2", "1500", {}};
    const shape_t sinc{LIB_WV_SINC, INSTR_ZQW7000A, "1000", "2000", "500", {}};
    const shape_t stair{LIB_WV_STAIR_UP, INSTR_ZQW1000, "16384", "1000", "0", {{F::F_STEP, "7"}}};
    const shape_t noise{LIB_WV_NOISE, INSTR_ZQW6000X, "1000", "800", "100", {}};
    const shape_t pulses{LIB_WV_MULTI_PULSE, INSTR_ZQW6000X, "", "1500", "200", {{F::F_PULSE_NUM, "3"}}};
    const rescale_t wide{"-2000", "2000"};
    const shape_case_t cases[] = {
        {"sine 1 V on 0 V, fixed -2 .. 2 V", sine, {wide}},
        {"sine 1 V on 0 V, fixed -2 .. 2 V, Y auto-scale, fixed -3 .. 3 V", sine, {wide, k_auto, {"-3000", "3000"}}},
        {"sine 2 mV on -3 V, fixed -3.0015 .. -2.9985 V", fine_sine, {{"-3001.5", "-2998.5"}}},
        {"sine 2 mV on -3 V, fixed -3.0015 .. -2.9985 V, Y auto-scale, fixed -3.002 .. -2.998 V", fine_sine,
         {{"-3001.5", "-2998.5"}, k_auto, {"-3002", "-2998"}}},
        {"square 3 V on 1 V, duty 30 %, model 0, fixed -5 .. 5 V", square, {{"-5000", "5000"}}},
        {"ramp 0.5 V on -0.25 V, symmetry 25 %, model 5, fixed, Y auto-scale, fixed", ramp,
         {wide, k_auto, {"-1000", "500"}}},
        {"pulse 4 V on 0 V, fixed -3 .. 3 V, Y auto-scale", pulse, {{"-3000", "3000"}, k_auto}},
        {"DC 1.5 V, fixed -1 .. 4 V", dc, {{"-1000", "4000"}}},
        {"sinc 2 V on 0.5 V, model 1, Y auto-scale", sinc, {k_auto}},
        {"sinc 2 V on 0.5 V, model 1, Y auto-scale, fixed -1 .. 2 V, Y auto-scale", sinc,
         {k_auto, {"-1000", "2000"}, k_auto}},
        {"stair up 1 V on 0 V, 16,384 points, model 7, fixed -2 .. 2 V", stair, {wide}},
        {"noise 0.8 V on 0.1 V, fixed -2 .. 2 V", noise, {wide}},
        {"multi-pulse 1.5 V on 0.2 V, fixed -2 .. 2 V, Y auto-scale", pulses, {wide, k_auto}},
    };
    prompt_script_t prompts;
    for (const shape_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const made_t made = make(c.shape);
        ASSERT_FALSE(HasFatalFailure());
        const int shape_step = doc->get_undo_stack()->index();
        const cfg_wv_scale_t as_made{doc->get_wave_data()->amp, doc->get_wave_data()->offset};
        for (const rescale_t &r : c.rescales) {
            SCOPED_TRACE(r.min_mv ? std::string("fixed from ") + r.min_mv : std::string("Y auto-scale"));
            rescale(r);
            ASSERT_FALSE(HasFatalFailure());
            expect_shape_kept(made);
        }
        ASSERT_NE((cfg_wv_scale_t{doc->get_wave_data()->amp, doc->get_wave_data()->offset}), as_made)
            << "the full scale changed";
        // Back to the shape as made and forward again, a stop at each step (a row whose
        // check pushed steps of its own stops where the stack no longer goes).
        const int last = doc->get_undo_stack()->index();
        const auto move_to = [this](bool back, int step) {
            back ? undo() : redo();
            EXPECT_EQ(doc->get_undo_stack()->index(), step);
            return doc->get_undo_stack()->index() == step;
        };
        for (int step = last - 1; step >= shape_step && move_to(true, step); --step) {
            SCOPED_TRACE(testing::Message() << "undone to step " << step);
            expect_shape_kept(made);
        }
        for (int step = shape_step + 1; step <= last && move_to(false, step); ++step) {
            SCOPED_TRACE(testing::Message() << "redone to step " << step);
            expect_shape_kept(made);
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A change that leaves every code as it was (Waveform Properties' frequency) on a shape
// given a wider full scale keeps it the plain shape: Wave Parameter then shows the shape
// at the new frequency and its untouched OK changes nothing, before and after the
// change's Undo and Redo.
TEST_F(ShapeKept, AChangeThatLeavesEveryCodeKeepsThePlainShape)
{
    using F = ui_stdwvform_t;
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "0", {}};
    const shape_t square{LIB_WV_SQUARE, INSTR_ZQW8000A, "1000", "3000", "1000", {{F::F_DUTY, "30"}}};
    const shape_t stair{LIB_WV_STAIR_UP, INSTR_ZQW1000, "16384", "1000", "0", {{F::F_STEP, "7"}}};
    struct row_t
    {
        const char *name;
        shape_t shape;
        std::vector<rescale_t> rescales;
        const char *freq_hz; // typed in Waveform Properties
    };
    const row_t rows[] = {
        {"sine 1 V, fixed -2 .. 2 V, 2 kHz", sine, {{"-2000", "2000"}}, "2000"},
        {"sine 1 V, fixed -2 .. 2 V, 1234.5678 Hz", sine, {{"-2000", "2000"}}, "1234.5678"},
        {"sine 1 V, fixed -2 .. 2 V, Y auto-scale, 500 Hz", sine, {{"-2000", "2000"}, k_auto}, "500"},
        {"square 3 V on 1 V, model 0, fixed -5 .. 5 V, 5 kHz", square, {{"-5000", "5000"}}, "5000"},
        {"stair up, 16,384 points, model 7, fixed -2 .. 2 V, 10 Hz", stair, {{"-2000", "2000"}}, "10"},
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        made_t made = make(r.shape);
        ASSERT_FALSE(HasFatalFailure());
        for (const rescale_t &range : r.rescales)
            rescale(range);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(doc->wave_object->is_plain_shape());
        const doc_record_t before = record();
        click(window->controls.btn_wv_property);
        ui_wv_property_form_t *f = dialog<ui_wv_property_form_t>();
        ASSERT_NE(f, nullptr);
        ui_dspinbx_frame_t *freq = nullptr;
        for (ui_dspinbx_frame_t *frame : f->findChildren<ui_dspinbx_frame_t *>())
            if (frame->get_unit_type() == UI_UNIT_FREQ)
                freq = frame;
        ASSERT_NE(freq, nullptr);
        type_and_leave(f, freq, UI_PREFIX_NONE, r.freq_hz);
        click(button(f, "OK"));
        const doc_record_t changed = record();
        ASSERT_EQ(changed.freq, std::atof(r.freq_hz)) << "the frequency typed";
        EXPECT_TRUE(changed.bytes == before.bytes) << "the codes";
        EXPECT_EQ(changed.amp, before.amp);
        EXPECT_EQ(changed.index, before.index + 1) << "the change is a step";
        EXPECT_TRUE(doc->wave_object->is_plain_shape());
        made_t retimed = made;
        retimed.freq = changed.freq;
        {
            SCOPED_TRACE("at the new frequency");
            expect_shape_kept(retimed);
        }
        undo();
        ASSERT_EQ(doc->get_undo_stack()->index(), before.index);
        {
            SCOPED_TRACE("the frequency undone");
            expect_shape_kept(made);
        }
        redo();
        ASSERT_EQ(doc->get_undo_stack()->index(), changed.index);
        {
            SCOPED_TRACE("the frequency redone");
            expect_shape_kept(retimed);
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// What stays as it was: after an edit of the samples Wave Parameter's untouched OK makes
// the plain shape anew as one step, a changed field makes the new shape, and the Standard
// Waveform button makes a new waveform from the dialog's own defaults.
TEST_F(ShapeKept, WaveParameterMakesTheShapeAnewAfterAnEditOrAChangedField)
{
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "0", {}};
    const rescale_t wide{"-2000", "2000"};
    prompt_script_t prompts;
    // The document's full scale, its samples' extremes and its count.
    const auto scale_of = [this] {
        short int hi = 0, lo = 0;
        doc->wave_object->get_wv_max_min(hi, lo);
        return std::make_tuple(doc->get_wave_data()->amp, doc->get_wave_data()->offset, hi, lo, doc->get_wv_len());
    };
    {
        SCOPED_TRACE("a cut after a fixed range, OK untouched");
        TearDown();
        SetUp();
        const made_t made = make(sine);
        rescale(wide);
        drag_zone(100, 199);
        key(Qt::Key_X);
        ASSERT_EQ(doc->get_wv_len(), 900u);
        const int index = doc->get_undo_stack()->index();
        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_AMP), made.amp, 1e-7);
        click(f->get_form()->btn_ok);
        EXPECT_EQ(doc->get_undo_stack()->index(), index + 1) << "one step";
        EXPECT_EQ(scale_of(), std::make_tuple(1.0f, 0.0f, short(32767), short(-32767), 900u))
            << "the plain sine of 900 points at 1 V";
        undo();
        EXPECT_EQ(doc->get_wv_len(), 900u);
        EXPECT_EQ(doc->get_wave_data()->amp, 4.0f) << "the cut document at its fixed range";
    }
    {
        SCOPED_TRACE("a fixed range, then Amplitude typed 0.5 V");
        TearDown();
        SetUp();
        make(sine);
        rescale(wide);
        const int index = doc->get_undo_stack()->index();
        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, "500");
        click(f->get_form()->btn_ok);
        EXPECT_EQ(doc->get_undo_stack()->index(), index + 1) << "one step";
        EXPECT_EQ(scale_of(), std::make_tuple(0.5f, 0.0f, short(32767), short(-32767), 1000u));
        expect_shape_kept({0.5f, 0.0f, 0.25f, -0.25f, 1000.0});
    }
    const std::pair<const char *, std::function<void()>> standard[] = {
        {"the Standard Waveform button", [this] { click(opener(LIB_WV_SINE)); }},
        {"File > Standard Waveform", [this] { window->commands.file_standard->trigger(); }},
    };
    for (const auto &open : standard) {
        SCOPED_TRACE(std::string(open.first) + " on a document given a fixed range");
        TearDown();
        SetUp();
        make(sine);
        rescale(wide);
        open.second();
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_AMP), 2.0);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_OFFSET), 0.0);
        click(f->get_form()->btn_ok);
        EXPECT_EQ(scale_of(), std::make_tuple(2.0f, 0.0f, short(32767), short(-32767), 1000u));
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A document given a wider full scale goes to the generator and into a .csv at that full
// scale, its codes as they are; one whose scale never changed at the scale it was made at.
TEST_F(ShapeKept, SendAndSaveCarryTheFullScale)
{
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "250", {}};
    struct row_t
    {
        const char *name;
        const char *min_mv, *max_mv; // the fixed range, none for the shape as made
        double amp, offset;          // what is sent and saved
    };
    const row_t rows[] = {
        {"as made", nullptr, nullptr, 1.0, 0.25},
        {"fixed -2 .. 2 V", "-2000", "2000", 4.5, 0.25},
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        make(sine);
        if (r.min_mv)
            rescale({r.min_mv, r.max_mv});
        ASSERT_FALSE(HasFatalFailure());
        const sim_wave_t *sent = send(false, class0);
        ASSERT_NE(sent, nullptr);
        EXPECT_DOUBLE_EQ(std::stod(sent->fields.at("AMP")), r.amp);
        EXPECT_DOUBLE_EQ(std::stod(sent->fields.at("OFST")), r.offset);
        EXPECT_EQ(sent->data, file_bytes(doc->get_wave_data()->samples.get_path()));
        std::map<std::string, std::string> saved = saved_parameters("shape.csv");
        EXPECT_DOUBLE_EQ(std::stod(saved["amp"]), r.amp);
        EXPECT_DOUBLE_EQ(std::stod(saved["offset"]), r.offset);
        const std::vector<double> values = csv_values("shape.csv");
        ASSERT_EQ(values.size(), 1000u);
        const auto peak = std::minmax_element(values.begin(), values.end());
        EXPECT_NEAR(*peak.first, -0.25, 1e-4) << "the sine's volts";
        EXPECT_NEAR(*peak.second, 0.75, 1e-4);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
