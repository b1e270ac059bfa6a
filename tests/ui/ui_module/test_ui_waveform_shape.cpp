// Wave Parameter on a standard waveform whose full scale changed after it was made (a fixed
// range wider than it, Y auto-scale, their Undo and Redo): it opens with the amplitude,
// offset and levels the shape was made with, and OK left as it was changes nothing. After
// an edit of the samples its OK makes the plain shape anew; Send and Save As carry the
// full scale. A new frequency plays the shape at another rate, which Wave Parameter shows
// and keeps.
#include "dialogs_untouched_fixture.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "test_reads_during.h"
#include "ui_coustom_comb.h"

#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace {

// A change of the full scale from Display Properties: a fixed range typed in mV, or Auto
// Scale (no range).
struct rescale_t
{
    const char *min_mv, *max_mv;
};
constexpr rescale_t k_auto{nullptr, nullptr};

// What the Standard Waveform dialog makes: the type, the model picked, the points, the
// amplitude and offset typed in mV, the type's own fields typed in their base unit and
// those typed in ns.
struct shape_t
{
    lib_wv_type_t type;
    instr_zqw_t model;
    const char *points, *amp_mv, *offset_mv;
    std::vector<std::pair<ui_stdwvform_t::frame_id_t, const char *>> more;
    std::vector<std::pair<ui_stdwvform_t::frame_id_t, const char *>> more_ns = {};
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
        for (const auto &e : s.more_ns)
            type_and_leave(f, f->get_frame(e.first), UI_PREFIX_NANO, e.second);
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
    // and all (and what `more` checks of the rest); OK pressed as it was leaves the
    // document as it is, no step and still saved.
    void expect_shape_kept(const made_t &made, const std::function<void(ui_stdwvform_t *)> &more = {})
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
        if (more)
            more(f);
        click(f->get_form()->btn_ok);
        expect_unchanged(before, record());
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
        properties_frequency(r.freq_hz);
        ASSERT_FALSE(HasFatalFailure());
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

// A frequency set in Waveform Properties plays the shape's samples at another rate: Wave
// Parameter then shows the shape at that frequency (a multi-pulse its sample rate and
// every time with it, each the same number of samples), its untouched OK changes nothing,
// and its OK after one field edited keeps that frequency: in the document, in the .csv
// saved and in the file opened again. Undo and Redo of both steps bring back each state's
// frequency. The sine is the control row.
TEST_F(ShapeKept, AFrequencySetInWaveformPropertiesStaysThroughWaveParameter)
{
    using F = ui_stdwvform_t;
    struct row_t
    {
        const char *name;
        shape_t shape;
        const char *freq_hz; // typed in Waveform Properties
        uint32 points;       // of the shape as made
        int pulses;          // none for a shape of no burst
    };
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "0", {}};
    // At 1 GSa/s, a rate the ZQW8000A takes: edges of 20 and 30 samples, pulses and gaps
    // of 1,000.
    const shape_t burst{LIB_WV_MULTI_PULSE, INSTR_ZQW8000A, "", "1500", "200", {},
                        {{F::F_MP_RISE, "20"}, {F::F_MP_FALL, "30"}}};
    shape_t three = burst;
    three.more = {{F::F_PULSE_NUM, "3"}};
    const row_t rows[] = {
        {"sine of 1,000 points, 1 kHz to 2 kHz", sine, "2000", 1000, 0},
        {"multi-pulse of 2 pulses, 4,100 points at 1 GSa/s, to 2 kHz", burst, "2000", 4100, 2},
        {"multi-pulse of 3 pulses, 6,150 points at 1 GSa/s, to 1234.5678 Hz", three, "1234.5678", 6150, 3},
    };
    // The multi-pulse page at `rate`: the rate, the edges of 20 and 30 samples and every
    // width and delay of 1,000, each in its time unit.
    const auto burst_at = [](double rate, int pulses) {
        return [=](ui_stdwvform_t *f) {
            expect_shows(f, f->get_frame(F::F_PULSE_SRATE), rate);
            expect_shows(f, f->get_frame(F::F_MP_RISE), 20 / rate, 1e-3);
            expect_shows(f, f->get_frame(F::F_MP_FALL), 30 / rate, 1e-3);
            QTableWidget *table = f->get_pulse_table();
            ASSERT_EQ(table->rowCount(), pulses);
            for (int row = 0; row < pulses; ++row)
                for (int col = 1; col <= 2; ++col)
                    expect_shows(f, qobject_cast<ui_dspinbx_frame_t *>(table->cellWidget(row, col)), 1000 / rate,
                                 1e-3);
        };
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        const made_t made = make(r.shape);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->get_wv_len(), r.points);
        const auto shown_at = [&](double freq) {
            return r.pulses ? burst_at(freq * r.points, r.pulses) : std::function<void(ui_stdwvform_t *)>();
        };
        {
            SCOPED_TRACE("as made");
            expect_shape_kept(made, shown_at(made.freq));
        }

        const doc_record_t before = record();
        properties_frequency(r.freq_hz);
        ASSERT_FALSE(HasFatalFailure());
        const double freq = std::atof(r.freq_hz);
        const doc_record_t changed = record();
        ASSERT_EQ(changed.freq, freq) << "the frequency typed";
        EXPECT_TRUE(changed.bytes == before.bytes) << "the codes";
        EXPECT_EQ(changed.index, before.index + 1) << "the change is a step";
        made_t retimed = made;
        retimed.freq = freq;
        {
            SCOPED_TRACE("at the new frequency");
            expect_shape_kept(retimed, shown_at(freq));
        }

        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_frame(F::F_AMP), UI_PREFIX_MILLI, "800");
        click(f->get_form()->btn_ok);
        cfg_if_wv_t *w = doc->wave_object;
        EXPECT_EQ(doc->get_undo_stack()->index(), changed.index + 1) << "the edit is one step";
        ASSERT_EQ(*w->get_amp(), 0.8f) << "the amplitude typed";
        EXPECT_EQ(*w->get_freq(), freq) << "the frequency set";
        EXPECT_EQ(doc->get_wv_len(), r.points);
        const made_t edited{0.8f, made.offset, *w->get_high_level(), *w->get_low_level(), freq};
        {
            SCOPED_TRACE("after the amplitude edit");
            expect_shape_kept(edited, shown_at(freq));
        }
        std::map<std::string, std::string> saved = saved_parameters("retimed.csv");
        EXPECT_EQ(std::stod(saved["frequency"]), freq) << "the frequency saved";
        EXPECT_EQ(saved["data length"], std::to_string(r.points));

        struct stop_t
        {
            const char *name;
            bool undo;
            made_t state;
            int index;
        };
        const stop_t stops[] = {
            {"the edit undone", true, retimed, changed.index},
            {"the frequency undone", true, made, before.index},
            {"the frequency redone", false, retimed, changed.index},
            {"the edit redone", false, edited, changed.index + 1},
        };
        for (const stop_t &s : stops) {
            SCOPED_TRACE(s.name);
            s.undo ? undo() : redo();
            ASSERT_EQ(doc->get_undo_stack()->index(), s.index);
            EXPECT_EQ(*doc->wave_object->get_freq(), s.state.freq);
            expect_shape_kept(s.state, shown_at(s.state.freq));
        }

        // The file saved opens again at the frequency set.
        ui_waveform_t *edited_doc = doc;
        window->open_file_dialog();
        ui_waveform_t *opened = window->current_wave();
        ASSERT_NE(opened, edited_doc);
        EXPECT_EQ(*opened->wave_object->get_freq(), freq) << "the frequency opened";
        EXPECT_EQ(opened->get_wv_len(), r.points);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A frequency set in Waveform Properties past a band edge keeps a shape whose volts pass
// the new rails as it is (a send refuses it by its volts). Wave Parameter shows its levels
// within the rails, and OK left as it was changes nothing, no step and the Redo ahead kept:
// at that frequency and at every Undo and Redo stop over it (those at 1 kHz are shapes
// within the rails). A value typed there is clamped and made, as one step.
TEST_F(ShapeKept, WaveParameterLeftAsItWasKeepsAShapePastTheRailsOfItsFrequency)
{
    using F = ui_stdwvform_t;
    struct row_t
    {
        const char *name;
        shape_t shape;
        const char *freq_hz; // typed in Waveform Properties
    };
    const row_t rows[] = {
        {"ramp 3.777 mV on -11.998094 V, model 0, to 100 MHz",
         {LIB_WV_RAMP, INSTR_ZQW8000A, "1000", "3.777", "-11998.094", {}}, "100000000"},
        {"sine 41.41 mV on 9.588 V, model 2, to 20,000,002 Hz",
         {LIB_WV_SINE, INSTR_ZQW6000X, "1000", "41.41", "9588", {}}, "20000002"},
        {"sine 20 V on 0 V, model 3, to 30 MHz", {LIB_WV_SINE, INSTR_ZQW6000X_E, "1000", "20000", "0", {}},
         "30000000"},
        {"square 6.07 V on -8.916 V, model 0, to 60 MHz",
         {LIB_WV_SQUARE, INSTR_ZQW8000A, "1000", "6070", "-8916", {}}, "60000000"},
    };
    // Wave Parameter on the document, every level field and the frequency visited without
    // typing, then OK: the document as it was, levels and all, no step and still saved.
    const auto left_as_it_was = [this] {
        cfg_if_wv_t *w = doc->wave_object;
        const float high = *w->get_high_level(), low = *w->get_low_level();
        doc->set_saved(true);
        const doc_record_t before = record();
        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        const auto visit = [f](F::frame_id_t id) {
            QApplication::setActiveWindow(f);
            f->get_frame(id)->spinbox->setFocus();
            f->get_frame(id)->spinbox->clearFocus();
        };
        visit(F::F_AMP);
        visit(F::F_OFFSET);
        visit(F::F_FREQ);
        QTest::mouseClick(f->get_form()->rdbtn_max, Qt::LeftButton);
        visit(F::F_HIGH);
        visit(F::F_LOW);
        QTest::mouseClick(f->get_form()->rdbtn_amp, Qt::LeftButton);
        click(f->get_form()->btn_ok);
        expect_unchanged(before, record());
        w = doc->wave_object;
        EXPECT_EQ(*w->get_high_level(), high) << "the high level";
        EXPECT_EQ(*w->get_low_level(), low) << "the low level";
        EXPECT_TRUE(w->is_plain_shape());
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        make(r.shape);
        ASSERT_FALSE(HasFatalFailure());
        // Stops: 0 as made, 1 past the band edge, 2 back at 1 kHz, 3 past the edge again.
        const int first = doc->get_undo_stack()->index();
        for (const char *hz : {r.freq_hz, "1000", r.freq_hz})
            properties_frequency(hz);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->get_undo_stack()->index(), first + 3);
        cfg_if_wv_t *w = doc->wave_object;
        ASSERT_EQ(*w->get_freq(), std::atof(r.freq_hz));
        ASSERT_TRUE(w->is_plain_shape());
        ASSERT_FALSE(cfg_scale_taken({*w->get_amp(), *w->get_offset()}, w->scale_bounds()))
            << "the shape's volts pass the rails";
        {
            SCOPED_TRACE("past the band edge");
            left_as_it_was();
        }
        walk_steps(first, 3, true, [&](int) { left_as_it_was(); });
        ASSERT_FALSE(HasFatalFailure());

        // Past the edge once more, an offset typed below the rail: clamped, and made.
        redo();
        ASSERT_EQ(doc->get_undo_stack()->index(), first + 3);
        w = doc->wave_object;
        const float f_hz = static_cast<float>(*w->get_freq());
        float amp = *w->get_amp();
        instr_check_value_limit(&amp, f_hz, w->get_instr_type());
        const float offset = instr_get_min_offset(w->get_instr_type(), f_hz, amp, w->get_ch());
        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_frame(F::F_OFFSET), UI_PREFIX_MILLI, "-20000");
        click(f->get_form()->btn_ok);
        w = doc->wave_object;
        EXPECT_EQ(doc->get_undo_stack()->index(), first + 4) << "one step";
        EXPECT_EQ(*w->get_amp(), amp) << "the amplitude within the rails";
        EXPECT_EQ(*w->get_offset(), offset) << "the offset clamped to the rail";
        EXPECT_TRUE(cfg_scale_taken({doc->get_wave_data()->amp, doc->get_wave_data()->offset}, w->scale_bounds()));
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

// A Math with a constant that gives every sample the volts it had (times 1, plus 0) on a
// plain shape, as made or given a wider full scale, leaves the document as it was: its
// samples, full scale and plain shape, no step; Wave Parameter's untouched OK then
// changes nothing either. Times 2 changes the volts: one step, and no plain shape.
TEST_F(ShapeKept, AMathThatKeepsEveryVoltChangesNothing)
{
    using F = ui_stdwvform_t;
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "0", {}};
    const shape_t square{LIB_WV_SQUARE, INSTR_ZQW6000X, "1000", "1000", "250", {{F::F_DUTY, "30"}}};
    const shape_t stair{LIB_WV_STAIR_UP, INSTR_ZQW1000, "16384", "1000", "0", {{F::F_STEP, "7"}}};
    const shape_t exp_rise{LIB_WV_EXP_RISE, INSTR_ZQW6000X, "1000", "1000", "-100", {}};
    struct shape_row_t
    {
        const char *name;
        shape_t shape;
    };
    const shape_row_t shapes[] = {{"sine", sine}, {"square", square}, {"stair up", stair}, {"exponential rise", exp_rise}};
    const rescale_t widths[] = {{nullptr, nullptr}, {"-2000", "2000"}}; // as made; a fixed range wider
    struct math_t
    {
        const char *name;
        QRadioButton *(*op)(ui_wvmath_form_t *);
        const char *value;
        double times; // what it does to the volts
    };
    const math_t maths[] = {
        {"times 1", [](ui_wvmath_form_t *f) { return f->get_form()->rdbtn_mul; }, "1", 1},
        {"plus 0", [](ui_wvmath_form_t *f) { return f->get_form()->rdbtn_add; }, "0", 1},
        {"times 2", [](ui_wvmath_form_t *f) { return f->get_form()->rdbtn_mul; }, "2", 2},
    };
    const auto volts_of = [](const doc_record_t &r) {
        std::vector<double> v(r.bytes.size() / 2);
        for (size_t i = 0; i < v.size(); ++i) {
            short int code;
            std::memcpy(&code, r.bytes.data() + 2 * i, 2);
            v[i] = double(r.offset) + code * double(r.amp) / 65534.0;
        }
        return v;
    };
    prompt_script_t prompts;
    for (const shape_row_t &shape : shapes)
        for (const rescale_t &width : widths) {
            SCOPED_TRACE(std::string(shape.name) + (width.min_mv ? ", fixed -2 .. 2 V" : ", as made"));
            TearDown();
            SetUp();
            const made_t made = make(shape.shape);
            ASSERT_FALSE(HasFatalFailure());
            if (width.min_mv)
                fixed_range(width.min_mv, width.max_mv);
            ASSERT_FALSE(HasFatalFailure());
            // One Math after the other on the document: those that keep every volt leave
            // it as the next one finds it; the control, which changes it, comes last.
            for (const math_t &math : maths) {
                SCOPED_TRACE(math.name);
                EXPECT_TRUE(doc->wave_object->is_plain_shape()) << "before the Math";
                doc->set_saved(true);
                const doc_record_t before = record();

                click(window->controls.btn_math);
                QPointer<ui_wvmath_form_t> f = dialog<ui_wvmath_form_t>();
                ASSERT_TRUE(f);
                f->get_value_radio()->click();
                math.op(f)->click();
                type_and_leave(f, f->get_value_frame(), UI_PREFIX_NONE, math.value);
                ASSERT_TRUE(f->has_result());
                click(f->get_form()->btn_ok);
                ASSERT_FALSE(f) << "OK closed the dialog";
                const doc_record_t after = record();

                if (math.times == 1) {
                    expect_unchanged(before, after);
                    EXPECT_TRUE(doc->wave_object->is_plain_shape());
                    expect_shape_kept(made);
                    continue;
                }
                // The control: every sample at its new volts, within a code of each scale.
                const std::vector<double> was = volts_of(before), now = volts_of(after);
                ASSERT_EQ(now.size(), was.size());
                const double within = (double(before.amp) * math.times + after.amp) / 65534.0;
                size_t away = 0;
                for (size_t i = 0; i < was.size(); ++i)
                    away += std::fabs(now[i] - was[i] * math.times) > within;
                EXPECT_EQ(away, 0u) << "samples away from their new volts";
                EXPECT_EQ(after.index, before.index + 1) << "one step";
                EXPECT_FALSE(doc->wave_object->is_plain_shape());
                EXPECT_FALSE(doc->is_saved());
            }
        }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// An edit that brings its own word on the shape (Wave Parameter with another phase: a new
// object of the same count at the same scale) leaves the samples as they were before it
// unread: whether they were kept decides nothing there.
TEST_F(ShapeKept, AnEditThatVouchesForTheShapeReadsNoSamplesBeforeIt)
{
    const shape_t sine{LIB_WV_SINE, INSTR_ZQW6000X, "1000", "1000", "0", {}};
    prompt_script_t prompts;
    make(sine);
    ASSERT_FALSE(HasFatalFailure());
    const std::string path = doc->get_wave_data()->samples.get_path();
    const int seen = test_reads_during(path, [&] { file_bytes(path); });
    if (seen < 0)
        GTEST_SKIP() << "no file watch here";
    ASSERT_EQ(seen, 1) << "the watch sees a read";
    const doc_record_t before = record();
    click(window->controls.btn_parameter);
    ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
    ASSERT_NE(f, nullptr);
    type_and_leave(f, f->get_frame(ui_stdwvform_t::F_PHASE), UI_PREFIX_NONE, "90");
    EXPECT_EQ(test_reads_during(path, [&] { click(f->get_form()->btn_ok); }), 0) << "the samples before the edit read";
    const doc_record_t after = record();
    EXPECT_EQ(after.index, before.index + 1) << "one step";
    EXPECT_FALSE(after.bytes == before.bytes) << "the sine at 90 degrees";
    EXPECT_EQ(after.amp, before.amp) << "at the same scale";
    EXPECT_EQ(after.offset, before.offset);
    EXPECT_TRUE(doc->wave_object->is_plain_shape());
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
