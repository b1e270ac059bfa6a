/*
 * Drives the standard-waveform dialog under GoogleTest and Qt's test helpers, acting as a user
 * would. Most tests build the dialog through dialog_t, pick a model or type by emitting the
 * combos' activated signal, and type into parameter frames. They then check what the dialog holds:
 * its generator object, the preview curve, the button signal with its code and flag, and the
 * sample-buffer files left behind. A reference generator built outside the dialog with the
 * dialog's final parameters confirms the handed-over samples. The last two tests run under the
 * application style sheet and check that the controls show their text whole.
 */
#include "ui_stdwvform.h"

#include "cfg_if_adwv_exp.h"
#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_adwv_sinc.h"
#include "cfg_if_adwv_stair_step.h"
#include "cfg_if_bswv_dc.h"
#include "cfg_if_bswv_noise.h"
#include "cfg_if_bswv_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_if_bswv_sine.h"
#include "cfg_if_bswv_square.h"
#include "cfg_instr_limit.h"
#include "create_test_util.h"
#include "ui_coustom_comb.h"
#include "ui_coustom_gpbx.h"
#include "ui_dspinbx_frame.h"
#include "ui_preview_plot.h"
#include "ui_qwt_plot_curve.h"
#include "ui_spinbx_frame.h"
#include "ui_stdwvform_form.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include "layout_check.h"
#include "ui_app_paths.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace create_test;
typedef ui_stdwvform_t F;

namespace {

// Builds a generator for loop index `type` without the dialog. The same int is cast to
// lib_wv_type_t elsewhere, so this order must match the type enumeration. Indexes 7/8 and 9/10
// share one class and differ only in the constructor flag. Index 0 and any unlisted value give a
// sine.
std::unique_ptr<cfg_if_wv_t> reference_generator(int type)
{
    switch (type) {
    case 1: return std::make_unique<cfg_if_bswv_square_t>();
    case 2: return std::make_unique<cfg_if_bswv_pulse_t>();
    case 3: return std::make_unique<cfg_if_bswv_ramp_t>();
    case 4: return std::make_unique<cfg_if_bswv_noise_t>();
    case 5: return std::make_unique<cfg_if_bswv_dc_t>();
    case 6: return std::make_unique<cfg_if_adwv_sinc_t>();
    case 7: return std::make_unique<cfg_if_adwv_stair_step_t>(true);
    case 8: return std::make_unique<cfg_if_adwv_stair_step_t>(false);
    case 9: return std::make_unique<cfg_if_adwv_exp_t>(true);
    case 10: return std::make_unique<cfg_if_adwv_exp_t>(false);
    case 11: return std::make_unique<cfg_if_adwv_multi_pulse_t>();
    default: return std::make_unique<cfg_if_bswv_sine_t>();
    }
}

// The row of the model combo for a model (the default factory.txt lists them in order).
void pick_model(F *dlg, instr_zqw_t model)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so the
    // signal is emitted by hand to reach the dialog's handler.
    ui_instr_model_form_t *m = dlg->get_model_form();
    m->model_comb->setCurrentIndex(static_cast<int>(model));
    emit m->model_comb->activated(static_cast<int>(model));
}

// Reads the value the frame shows, which the tests compare against the value the generator stores.
double frame_value(F *dlg, F::frame_id_t id) { return dlg->get_frame(id)->get_value(); }

// Holds the dialog in a QPointer, so a dialog that is deleted on close or by hand leaves a null
// pointer and the destructor's delete does nothing.
struct dialog_t
{
    QPointer<F> dlg;
    explicit dialog_t(int type, uint32 points = 4096, double freq = 1000.0, int operand = 0,
                      bool change = false, cfg_if_wv_t *existing = nullptr)
    {
        // Defaults give a new waveform of 4096 points at 1 kHz, not in operand mode, not in change
        // mode and with no existing generator.
        dlg = new F(nullptr, static_cast<lib_wv_type_t>(type), points, INSTR_ZQW6000X, freq, operand,
                    change, existing);
        // Shown so that focus, visibility and mouse clicks behave as they do for a user.
        dlg->show();
    }
    ~dialog_t() { delete dlg.data(); }
    F *operator->() { return dlg.data(); }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

} // namespace

TEST(UiStdWvForm, EveryTypePreviewsAndHandsOverTheGeneratorsSamples)
{
    // Covers type indexes 0 to 11, the same range reference_generator maps.
    for (int type = 0; type < 12; ++type) {
        SCOPED_TRACE(type);
        dialog_t d(type);
        pick_model(d.dlg, INSTR_ZQW6000X);
        EXPECT_EQ(d->get_preview_plot()->get_curve(0)->dataSize(), 0u) << "blank until Preview";
        d.click(d->get_form()->btn_preview);
        // The generator's length after Preview, 4096 by default, is the expected number of curve
        // points.
        const uint32 n = *d->get_wave_object()->get_wv_len();
        EXPECT_EQ(d->get_preview_plot()->get_curve(0)->dataSize(), n) << "every sample below 30000 points";

        // The spy is set up before OK so it catches the single emission; argument 1 is the button
        // code and argument 2 the flag.
        QSignalSpy spy(d.dlg, SIGNAL(std_wv_form_btn_signal(ui_stdwvform_t *, int32, bool)));
        d.click(d->get_form()->btn_ok);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(1).toInt(), 3);
        EXPECT_FALSE(spy.at(0).at(2).toBool());
        // take_wave_object passes ownership to `got`, so the generator outlives the dialog.
        std::unique_ptr<cfg_if_wv_t> got(d->take_wave_object());
        EXPECT_EQ(got->get_wv_type(), static_cast<lib_wv_type_t>(type));

        // Parameters the dialog may have corrected are copied from `got`, so any difference can
        // only come from sample generation.
        std::unique_ptr<cfg_if_wv_t> ref = reference_generator(type);
        ref->set_wv_type(static_cast<lib_wv_type_t>(type));
        ref->set_wv_len(n);
        ref->set_freq(*got->get_freq());
        ref->set_instr_type(got->get_instr_type());
        ref->set_amp(*got->get_amp());
        ref->set_offset(*got->get_offset());
        if (type == LIB_WV_MULTI_PULSE) // the model's rate limit applies in the dialog
            static_cast<cfg_if_adwv_multi_pulse_t *>(ref.get())->set_pulse_srate(
                static_cast<cfg_if_adwv_multi_pulse_t *>(got.get())->get_pulse_srate());
        ASSERT_EQ(ref->create_wv_data(), 0);
        std::vector<short int> a = samples_of(got->get_wv_data());
        std::vector<short int> b = samples_of(ref->get_wv_data());
        // Noise draws different samples on each run, so only the count can match.
        if (type == LIB_WV_NOISE)
            EXPECT_EQ(a.size(), b.size()); // seeded by the clock
        else
            EXPECT_EQ(a, b);
        // Deleting early makes the QPointer null, so dialog_t's destructor at the end of the
        // iteration deletes nothing.
        delete d.dlg.data();
        EXPECT_EQ(wave_buffer_files().size(), 2) << "the handed-over file and the reference stay";
        got.reset();
        ref.reset();
        // The buffer files go away only when both generators are destroyed, so each generator owns
        // its own file.
        EXPECT_TRUE(wave_buffer_files().isEmpty());
    }
}

TEST(UiStdWvForm, ClosingWithoutHandOverLeavesNoSampleFile)
{
    // Three type indexes, each tried twice: closed after Preview, then OK followed by Cancel;
    // neither path takes the generator.
    for (int type : {0, 2, 11}) {
        {
            dialog_t d(type);
            d.click(d->get_form()->btn_preview);
            QSignalSpy spy(d.dlg, SIGNAL(std_wv_form_btn_signal(ui_stdwvform_t *, int32, bool)));
            // close() emits the button signal once, with code 8.
            d->close();
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(1).toInt(), 8);
        }
        EXPECT_TRUE(wave_buffer_files().isEmpty()) << type;
        {
            dialog_t d(type);
            d.click(d->get_form()->btn_ok);
            d.click(d->get_form()->btn_cancel);
        }
        EXPECT_TRUE(wave_buffer_files().isEmpty()) << type;
    }
}

// One correction rule. `setup` runs first, then `typed` goes into `field`. `shown` is what that
// frame must show afterwards, and `stored` reads the matching value back from the generator.
struct correction_case_t
{
    const char *name;
    int type;
    instr_zqw_t model;
    std::function<void(F *)> setup;
    F::frame_id_t field;
    const char *typed;
    double shown;
    std::function<double(cfg_if_wv_t *)> stored;
};

TEST(UiStdWvForm, CorrectionRules)
{
    // Extractors cast to the subclass that matches their case's type, so each extractor must only
    // be used with that type.
    auto points = [](cfg_if_wv_t *w) { return double(*w->get_wv_len()); };
    auto cycles = [](cfg_if_wv_t *w) { return double(*w->get_cycle()); };
    auto amp = [](cfg_if_wv_t *w) { return double(*w->get_amp()); };
    auto steps = [](cfg_if_wv_t *w) {
        return double(*static_cast<cfg_if_adwv_stair_step_t *>(w)->get_step_count());
    };
    auto width = [](cfg_if_wv_t *w) { return double(*static_cast<cfg_if_bswv_pulse_t *>(w)->get_pulse_width()); };
    auto pulses = [](cfg_if_wv_t *w) { return double(static_cast<cfg_if_adwv_multi_pulse_t *>(w)->get_pulse_num()); };
    // Returns a setup closure that types `text` into frame `id`.
    auto type_in = [](F::frame_id_t id, const char *text) {
        return [id, text](F *d) { type_base(d->get_frame(id), text); };
    };
    auto none = [](F *) {};
    // Worked numbers: ramp at 100 points caps 90 cycles at 50, half of 100. Stair at 100 points
    // and 4 cycles has 25 points per cycle, so 30 steps become 25. Stair-down at 4 cycles lifts 10
    // points to 32, that is 4 x 8. For model 6, the setup's 20000 snaps up to 524288, so typing
    // 20000 again is a decrease and snaps down to 16384.
    const correction_case_t cases[] = {
        {"cycles cut to half the points for pulse-like types", LIB_WV_RAMP, INSTR_ZQW6000X,
         type_in(F::F_POINTS, "100"), F::F_CYCLE, "90", 50, cycles},
        {"cycles cut to the points for sine", LIB_WV_SINE, INSTR_ZQW6000X, type_in(F::F_POINTS, "60"),
         F::F_CYCLE, "90", 60, cycles},
        {"cycles inside the generator's range", LIB_WV_SINE, INSTR_ZQW6000X, none, F::F_CYCLE, "500", 100, cycles},
        {"cycles below one", LIB_WV_NOISE, INSTR_ZQW6000X, none, F::F_CYCLE, "0", 1, cycles},
        {"steps limited by points per cycle", LIB_WV_STAIR_UP, INSTR_ZQW6000X,
         [](F *d) {
             type_base(d->get_frame(F::F_POINTS), "100");
             type_base(d->get_frame(F::F_CYCLE), "4");
         },
         F::F_STEP, "30", 25, steps},
        {"stair points at least cycles x steps", LIB_WV_STAIR_DN, INSTR_ZQW6000X,
         type_in(F::F_CYCLE, "4"), F::F_POINTS, "10", 32, points},
        {"points per cycle at least the model minimum", LIB_WV_SINE, INSTR_ZQW2000X,
         type_in(F::F_CYCLE, "8"), F::F_POINTS, "12", 64, points},
        {"model 6 snaps up", LIB_WV_SINE, INSTR_ZQW5000, none, F::F_POINTS, "20000", 524288, points},
        {"model 6 snaps down", LIB_WV_SINE, INSTR_ZQW5000, type_in(F::F_POINTS, "20000"), F::F_POINTS,
         "20000", 16384, points},
        {"model 6 below the range", LIB_WV_SINE, INSTR_ZQW5000, none, F::F_POINTS, "100", 16384, points},
        {"amplitude follows a frequency above 20 MHz", LIB_WV_SINE, INSTR_ZQW6000X,
         type_in(F::F_AMP, "15"), F::F_FREQ, "25000000", 25000000, amp},
        {"pulse width above its range", LIB_WV_PULSE, INSTR_ZQW6000X, none, F::F_WIDTH, "999999", 16184, width},
        {"pulse count above 32", LIB_WV_MULTI_PULSE, INSTR_ZQW6000X, none, F::F_PULSE_NUM, "40", 32, pulses},
    };
    // Records prompt texts instead of showing them; this test does not check them.
    prompt_recorder_t prompts;
    for (const correction_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        dialog_t d(c.type);
        pick_model(d.dlg, c.model);
        // Setup runs before the field under test, so that field is corrected against the values it
        // sets.
        c.setup(d.dlg);
        type_base(d->get_frame(c.field), c.typed);
        EXPECT_DOUBLE_EQ(frame_value(d.dlg, c.field), c.shown);
        // Chosen by matching the case name: for the amplitude case the frequency shows as typed,
        // but the stored amplitude is clamped to 10. Renaming that case changes what is expected.
        const double expect_stored = std::string(c.name).find("amplitude") != std::string::npos ? 10.0 : c.shown;
        EXPECT_DOUBLE_EQ(c.stored(d->get_wave_object()), expect_stored);
    }
}

TEST(UiStdWvForm, ClampedAmplitudeMovesTheLevelsAndTheControl)
{
    dialog_t d(LIB_WV_SINE);
    pick_model(d.dlg, INSTR_ZQW6000X);
    type_base(d->get_frame(F::F_AMP), "15");
    type_base(d->get_frame(F::F_FREQ), "25000000");
    cfg_if_wv_t *w = d->get_wave_object();
    // 15 V at 25 MHz clamps to 10 V, and with offset 0 the levels are 0 +- 10/2.
    EXPECT_FLOAT_EQ(*w->get_amp(), 10.0f);
    EXPECT_FLOAT_EQ(*w->get_high_level(), 5.0f);
    EXPECT_FLOAT_EQ(*w->get_low_level(), -5.0f);
    EXPECT_DOUBLE_EQ(frame_value(d.dlg, F::F_AMP), 10.0);
}

// An amplitude typed, or a frequency whose rails clamp the levels, sets amplitude and offset
// at once: the generator and the scale of its samples take the levels asked for, and the
// samples (of a waveform whose full scale is wider than its shape) keep their codes, the
// bound kept on those levels and not on the new amplitude about the old offset.
TEST(UiStdWvForm, ALevelTypedSetsAmplitudeAndOffsetAtOnce)
{
    struct row_t
    {
        const char *name;
        float amp, offset; // the sine edited, at model 2 and 1 kHz (rails at +-10 V)
        float full_scale;  // its samples' amplitude, about the same offset
        F::frame_id_t field;
        const char *typed;
        float want_amp, want_offset;
    };
    // Row 1: 14 V about 4 V would put the high level at 11 V, past the 10 V rail, so the offset
    // drops to 3 V and the levels become 10 and -4. Row 2: 4 V about 4 V has its high level at 6
    // V, past the 5 V rail at 25 MHz, so the offset drops to 3 V and the levels become 5 and 1.
    const row_t rows[] = {
        {"1 V on 4 V, amplitude 14 V: the offset to 3 V", 1.0f, 4.0f, 4.0f, F::F_AMP, "14", 14.0f, 3.0f},
        {"4 V on 4 V, 25 MHz (rails at +-5 V): the offset to 3 V", 4.0f, 4.0f, 12.0f, F::F_FREQ, "25000000",
         4.0f, 3.0f},
    };
    prompt_recorder_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        // The generator is built outside the dialog. set_scale then widens its samples' amplitude
        // to full_scale about the same offset, so the samples' scale differs from the shape's
        // amplitude.
        cfg_if_bswv_sine_t wave;
        wave.set_wv_type(LIB_WV_SINE);
        wave.set_wv_len(1000);
        ASSERT_EQ(wave.set_amp(r.amp), 0);
        ASSERT_EQ(wave.set_offset(r.offset), 0);
        wave.set_amp_offset(r.amp, r.offset);
        ASSERT_EQ(wave.create_wv_data(), 0);
        ASSERT_EQ(wave.set_scale(r.full_scale, r.offset), 0);
        ASSERT_EQ(wave.get_wv_data()->amp, r.full_scale);
        {
            // Change mode on `wave`: zero points and frequency are passed because the values come
            // from the existing generator.
            dialog_t d(LIB_WV_SINE, 0, 0.0, 0, true, &wave);
            cfg_if_wv_t *w = d->get_wave_object();
            // Sample codes captured before the edit, to show that changing the levels rescales the
            // samples without rewriting them.
            const std::vector<short int> codes = samples_of(w->get_wv_data());
            // Left for the next field: Enter would press OK, which makes the samples anew.
            ui_frame_t *field = d->get_frame(r.field);
            // The window must be active for setFocus to take. reset_unit makes the typed number
            // count in the frame's base unit, and selectAll makes the keys replace the old text.
            QApplication::setActiveWindow(d.dlg);
            field->unit_combx->reset_unit();
            field->spinbox->setFocus();
            field->spinbox->selectAll();
            QTest::keyClicks(field->spinbox, r.typed);
            // Losing focus ends the edit instead of pressing Enter.
            field->spinbox->clearFocus();
            EXPECT_EQ(*w->get_amp(), r.want_amp);
            EXPECT_EQ(*w->get_offset(), r.want_offset);
            EXPECT_EQ(*w->get_high_level(), r.want_offset + r.want_amp / 2) << "the high level";
            EXPECT_EQ(*w->get_low_level(), r.want_offset - r.want_amp / 2) << "the low level";
            EXPECT_EQ(w->get_wv_data()->amp, r.want_amp) << "the samples' scale";
            EXPECT_EQ(w->get_wv_data()->offset, r.want_offset);
            EXPECT_TRUE(samples_of(w->get_wv_data()) == codes) << "the samples rewritten";
            EXPECT_DOUBLE_EQ(frame_value(d.dlg, F::F_AMP), r.want_amp);
            EXPECT_DOUBLE_EQ(frame_value(d.dlg, F::F_OFFSET), r.want_offset);
        }
        // Frees the samples the generator made before the next row creates new ones.
        wave.release_wv_data(true);
    }
    // Neither correction raises a prompt.
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

TEST(UiStdWvForm, PanelsPerType)
{
    dialog_t d(LIB_WV_SINE);
    Ui_ui_stdwvform_t *form = d->get_form();
    ui_coustom_comb_t *combo = d->get_type_comb();
    // Emits activated by hand, for the same reason as pick_model.
    auto choose = [&](int t) {
        combo->setCurrentIndex(t);
        emit combo->activated(t);
    };
    choose(LIB_WV_DC);
    EXPECT_FALSE(d->get_frame(F::F_AMP)->isEnabled());
    EXPECT_TRUE(d->get_frame(F::F_OFFSET)->isEnabled());
    EXPECT_FALSE(form->rdbtn_max->isEnabled());
    EXPECT_FALSE(d->get_frame(F::F_FREQ)->isEnabled());
    // Switching to DC through the combo gives an amplitude of 0.002 while keeping the frequency.
    EXPECT_FLOAT_EQ(*d->get_wave_object()->get_amp(), 0.002f);
    EXPECT_DOUBLE_EQ(*d->get_wave_object()->get_freq(), 1000.0);

    choose(LIB_WV_NOISE);
    EXPECT_FALSE(d->get_frame(F::F_CYCLE)->isEnabled());
    EXPECT_FALSE(d->get_frame(F::F_PHASE)->isEnabled());

    // Max/Min then a type change: back to Ampl/Offset with the new generator's values.
    choose(LIB_WV_SQUARE);
    QTest::mouseClick(form->rdbtn_max, Qt::LeftButton);
    ASSERT_TRUE(form->rdbtn_max->isChecked());
    EXPECT_FALSE(d->get_frame(F::F_HIGH)->isHidden());
    EXPECT_TRUE(d->get_frame(F::F_AMP)->isHidden());
    // The high level 1.0 is offset 0 plus half the square's default amplitude of 2.
    EXPECT_DOUBLE_EQ(frame_value(d.dlg, F::F_HIGH), 1.0);
    choose(LIB_WV_RAMP);
    EXPECT_TRUE(form->rdbtn_amp->isChecked());
    EXPECT_FALSE(d->get_frame(F::F_AMP)->isHidden());
    // A type change returns to Ampl/Offset and shows the new generator's amplitude of 2.
    EXPECT_DOUBLE_EQ(frame_value(d.dlg, F::F_AMP), 2.0);
    EXPECT_FALSE(d->get_tran_group(1)->isHidden());
    EXPECT_TRUE(d->get_tran_group(0)->isHidden());

    choose(LIB_WV_MULTI_PULSE);
    EXPECT_TRUE(form->gpbx_hor->isHidden());
    EXPECT_FALSE(form->table_widget->isHidden());
    // Two rows, matching the multi-pulse generator's default pulse count of 2.
    EXPECT_EQ(d->get_pulse_table()->rowCount(), 2) << "the table follows the new generator";
}

TEST(UiStdWvForm, LoadingADefaultGeneratorChangesNoValue)
{
    dialog_t d(LIB_WV_SINE, 16384);
    pick_model(d.dlg, INSTR_ZQW6000X);
    ui_coustom_comb_t *combo = d->get_type_comb();
    for (int t = 0; t < 12; ++t) {
        SCOPED_TRACE(t);
        combo->setCurrentIndex(t);
        emit combo->activated(t);
        cfg_if_wv_t *w = d->get_wave_object();
        // DC's default amplitude is 0.002; every other type loads 2.
        EXPECT_FLOAT_EQ(*w->get_amp(), t == LIB_WV_DC ? 0.002f : 2.0f);
        EXPECT_FLOAT_EQ(*w->get_offset(), 0.0f);
        // A burst's count and frequency are made on OK, not by showing them.
        EXPECT_EQ(*w->get_wv_len(), 16384u);
        EXPECT_EQ(*w->get_cycle(), 1u);
        EXPECT_DOUBLE_EQ(*w->get_freq(), 1000.0);
        if (t == LIB_WV_PULSE) {
            auto *p = static_cast<cfg_if_bswv_pulse_t *>(w);
            EXPECT_FLOAT_EQ(*p->get_pulse_width(), 1000.0f);
            EXPECT_FLOAT_EQ(*p->get_rise_time(), 200.0f);
        }
        if (t == LIB_WV_STAIR_UP) {
            EXPECT_EQ(*static_cast<cfg_if_adwv_stair_step_t *>(w)->get_step_count(), 8);
        }
        if (t == LIB_WV_MULTI_PULSE) {
            EXPECT_EQ(static_cast<cfg_if_adwv_multi_pulse_t *>(w)->get_pulse_num(), 2u);
            // Four spans of 1 us at the model's largest rate, 300 MSa/s.
            EXPECT_EQ(frame_value(d.dlg, F::F_POINTS), 1200.0);
            EXPECT_EQ(frame_value(d.dlg, F::F_FREQ), 250000.0);
        }
    }
}

TEST(UiStdWvForm, OpeningWithDcKeepsAmplitudeAndFrequency)
{
    // Opening directly with DC keeps the amplitude of 2 and the frequency passed in, unlike a
    // switch to DC through the combo.
    dialog_t d(LIB_WV_DC, 4096, 5000.0);
    EXPECT_FLOAT_EQ(*d->get_wave_object()->get_amp(), 2.0f);
    EXPECT_DOUBLE_EQ(*d->get_wave_object()->get_freq(), 5000.0);
}

TEST(UiStdWvForm, NewWaveformTakesTheModelFramesSelection)
{
    dialog_t d(LIB_WV_SINE, 4096, 1000.0);
    // The constructor is given INSTR_ZQW6000X, yet the generator takes the model form's selection;
    // here that is INSTR_ZQW8000A, with a minimum point count of 24.
    EXPECT_EQ(d->get_wave_object()->get_instr_type(), d->get_model_form()->get_instr_type());
    EXPECT_EQ(d->get_model_form()->get_instr_type(), INSTR_ZQW8000A);
    EXPECT_EQ(d->get_form()->label_min_point_value->text(), "24");
}

TEST(UiStdWvForm, ModelChangeResetsParametersOutsideOperandMode)
{
    dialog_t d(LIB_WV_SINE);
    type_base(d->get_frame(F::F_AMP), "3");
    type_base(d->get_frame(F::F_POINTS), "5000");
    // Outside operand mode a model change discards the typed amplitude and point count and loads
    // that model's defaults.
    pick_model(d.dlg, INSTR_ZQW1000);
    cfg_if_wv_t *w = d->get_wave_object();
    EXPECT_EQ(w->get_instr_type(), INSTR_ZQW1000);
    EXPECT_FLOAT_EQ(*w->get_amp(), 2.0f);
    EXPECT_EQ(*w->get_wv_len(), 16384u);
    EXPECT_FALSE(d->get_frame(F::F_POINTS)->isEnabled());
    EXPECT_EQ(d->get_form()->label_max_point_value->text(), "16384");
}

TEST(UiStdWvForm, OperandModeRefusesAModelWithoutThePointCount)
{
    prompt_recorder_t prompts;
    // Operand argument 1: the point count and frequency are locked, and stay locked after
    // set_wave_type.
    dialog_t d(LIB_WV_SINE, 4096, 1000.0, 1);
    EXPECT_FALSE(d->get_frame(F::F_POINTS)->isEnabled());
    EXPECT_FALSE(d->get_frame(F::F_FREQ)->isEnabled());
    d->set_wave_type(LIB_WV_SQUARE);
    EXPECT_FALSE(d->get_frame(F::F_POINTS)->isEnabled());
    const instr_zqw_t before = d->get_wave_object()->get_instr_type();
    // That model cannot take the locked point count, so the change is refused with one prompt, and
    // both the generator and the combo keep the previous model.
    pick_model(d.dlg, INSTR_ZQW1000);
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], "Non-supported waveform points. Switch to another model.");
    EXPECT_EQ(d->get_wave_object()->get_instr_type(), before);
    EXPECT_EQ(d->get_model_form()->model_comb->currentIndex(), static_cast<int>(before));

    type_base(d->get_frame(F::F_AMP), "3");
    pick_model(d.dlg, INSTR_ZQW6000X);
    EXPECT_EQ(d->get_wave_object()->get_instr_type(), INSTR_ZQW6000X);
    // Unlike the previous test, an accepted model change in operand mode keeps the typed amplitude
    // and the point count.
    EXPECT_FLOAT_EQ(*d->get_wave_object()->get_amp(), 3.0f) << "kept in operand mode";
    EXPECT_EQ(*d->get_wave_object()->get_wv_len(), 4096u);
    delete d.dlg.data();
    EXPECT_TRUE(wave_buffer_files().isEmpty());
}

TEST(UiStdWvForm, EditingWorksOnACopy)
{
    cfg_if_bswv_square_t src;
    src.set_wv_type(LIB_WV_SQUARE);
    src.set_duty(30.0f);
    src.set_wv_len(2048);
    src.set_instr_type(INSTR_ZQW2000X);
    ASSERT_EQ(src.create_wv_data(), 0);
    const std::vector<short int> before = samples_of(src.get_wv_data());
    {
        // Change mode on `src`: the type combo is locked, and the model, duty and preview come
        // from the source.
        dialog_t d(LIB_WV_SQUARE, 0, 0.0, 0, true, &src);
        EXPECT_FALSE(d->get_type_comb()->isEnabled());
        EXPECT_EQ(d->get_model_form()->get_instr_type(), INSTR_ZQW2000X);
        EXPECT_DOUBLE_EQ(frame_value(d.dlg, F::F_DUTY), 30.0);
        EXPECT_EQ(d->get_preview_plot()->get_curve(0)->dataSize(), 2048u);
        type_base(d->get_frame(F::F_DUTY), "70");
        QSignalSpy spy(d.dlg, SIGNAL(std_wv_form_btn_signal(ui_stdwvform_t *, int32, bool)));
        d.click(d->get_form()->btn_cancel);
        ASSERT_EQ(spy.count(), 1);
        // Cancel in change mode emits code 2 with the flag true.
        EXPECT_EQ(spy.at(0).at(1).toInt(), 2);
        EXPECT_TRUE(spy.at(0).at(2).toBool());
    }
    // Editing changed only the dialog's copy, so the source keeps its duty, its samples and its
    // one buffer file.
    EXPECT_FLOAT_EQ(*src.get_duty(), 30.0f);
    EXPECT_EQ(samples_of(src.get_wv_data()), before);
    EXPECT_EQ(wave_buffer_files().size(), 1);
}

TEST(UiStdWvForm, MultiPulseTableFollowsTheCountAndRoundsTimes)
{
    prompt_recorder_t prompts;
    dialog_t d(LIB_WV_MULTI_PULSE);
    pick_model(d.dlg, INSTR_ZQW6000X);
    QTableWidget *t = d->get_pulse_table();
    ASSERT_EQ(t->rowCount(), 2);
    type_base(d->get_frame(F::F_PULSE_NUM), "5");
    ASSERT_EQ(t->rowCount(), 5);
    auto *w = static_cast<cfg_if_adwv_multi_pulse_t *>(d->get_wave_object());
    auto *cell = qobject_cast<ui_dspinbx_frame_t *>(t->cellWidget(0, 1));
    ASSERT_NE(cell, nullptr);
    // 1.5 ns typed with the nano prefix; the stored width is rounded to a whole number of sample
    // periods, at least one, and the cell shows the rounded value.
    type_in_unit(cell, UI_PREFIX_NANO, "1.5");
    float stored = 0;
    ASSERT_NE(w->get_pulse_width(0, stored), 0);
    const double periods = stored / w->get_sample_period();
    EXPECT_GE(periods, 0.999) << "at least one period";
    EXPECT_NEAR(periods, std::round(periods), 1e-3) << "a whole number of periods";
    EXPECT_NEAR(cell->get_value(), stored, 1e-12);
    type_base(d->get_frame(F::F_PULSE_NUM), "3");
    ASSERT_EQ(t->rowCount(), 3);
    // Shrinking the count removes only the trailing rows, so row 0 keeps the same cell widget.
    EXPECT_EQ(t->cellWidget(0, 1), cell) << "kept rows keep their widgets";
    EXPECT_FALSE(t->item(0, 0)->flags() & Qt::ItemIsSelectable);
    // The first column numbers the pulses from 1, so row 2 reads "3".
    EXPECT_EQ(t->item(2, 0)->text(), "3");

    // A burst longer than the model allows.
    auto *delay = qobject_cast<ui_dspinbx_frame_t *>(t->cellWidget(1, 2));
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->objectName(), "pulse_table_item");
    // A delay long enough to push the burst past the model's limit; OK then emits nothing and
    // raises one prompt.
    type_base(delay, "0.9");
    QSignalSpy spy(d.dlg, SIGNAL(std_wv_form_btn_signal(ui_stdwvform_t *, int32, bool)));
    d.click(d->get_form()->btn_ok);
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], "Sample rate or pulse time invalid.\nPlease change and retry.");
}

TEST(UiStdWvForm, TakeWaveObjectMarksTheHandOver)
{
    dialog_t d(LIB_WV_SINE);
    d.click(d->get_form()->btn_ok);
    // OK alone does not mark the hand-over; only take_wave_object does.
    EXPECT_FALSE(d->is_handed_over());
    std::unique_ptr<cfg_if_wv_t> w(d->take_wave_object());
    EXPECT_TRUE(d->is_handed_over());
    d->close();
    // The dialog deletes itself later on close; sending the deferred-delete events runs that
    // deletion now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d.dlg.data(), nullptr) << "deleted on close";
    // The taken generator keeps its 4096 samples after the dialog is gone.
    EXPECT_EQ(samples_of(w->get_wv_data()).size(), 4096u);
}

TEST(UiStdWvForm, InvalidParametersKeepTheDialogOpen)
{
    prompt_recorder_t prompts;
    dialog_t d(LIB_WV_SINE);
    // A point count of 0 is invalid: OK refuses it without a word, while Preview explains with a
    // prompt.
    d->set_points(0);
    QSignalSpy spy(d.dlg, SIGNAL(std_wv_form_btn_signal(ui_stdwvform_t *, int32, bool)));
    d.click(d->get_form()->btn_ok);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(prompts.texts.isEmpty()) << "OK says nothing";
    d.click(d->get_form()->btn_preview);
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], "Some parameters are invalid, and will adjust automatically.");
}

// Under the application style sheet every control shows whole, the largest maximum point
// count included.
TEST(UiDialogLook, StandardWaveformShowsEveryControlWhole)
{
    ui_install_style_sheet();
    {
        // `owner` is the parent, so the form is destroyed with it when the block ends.
        QWidget owner;
        QPointer<ui_stdwvform_t> form =
            new ui_stdwvform_t(&owner, LIB_WV_SINE, 16384, instr_zqw_t(2), 1000.0, 0, false, nullptr);
        form->show();
        QApplication::processEvents();
        ASSERT_EQ(form->get_form()->label_max_point_value->text(), "4294967295");
        // An empty join means layout_check found no control clipped or misplaced.
        EXPECT_EQ(layout_check::faults(form).join("\n").toStdString(), "");
    }
    qApp->setStyleSheet(QString());
}

// Under the program's look a transition field shows the values Wave Parameter fills it with
// whole, each at its decimals: a duty cycle, a symmetry, a damp factor, a pulse sample rate.
TEST(UiDialogLook, TransitionFieldsShowTheirValuesWhole)
{
    struct transition_case_t
    {
        int type;
        F::frame_id_t field;
        std::vector<double> values;
    };
    // Shares from 0 to 100, with up to three decimals.
    const std::vector<double> shares = {0.0, 0.001, 12.345, 50.0, 99.999, 100.0};
    const transition_case_t cases[] = {
        {LIB_WV_SQUARE, F::F_DUTY, shares},
        {LIB_WV_RAMP, F::F_SYMMETRY, shares},
        {LIB_WV_EXP_RISE, F::F_DAMP, {1.0, 12.3, 99.9, 100.0}},
        {LIB_WV_MULTI_PULSE, F::F_PULSE_SRATE, {0.01, 1.0, 123.4567, 999.9999, 16384000.0 / 16383.0, 1.2e9}},
    };
    ui_install_style_sheet();
    for (const transition_case_t &c : cases) {
        dialog_t d(c.type);
        QApplication::processEvents();
        ui_frame_t *f = d->get_frame(c.field);
        ASSERT_TRUE(f->isVisible()) << c.type;
        const QLineEdit *edit = f->spinbox->findChild<QLineEdit *>();
        for (double v : c.values) {
            f->fill_value(v);
            // The text must fit the editor's contents with 4 pixels to spare. fill_value may pick
            // a different unit prefix, so that unit is printed alongside the text.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width() - 4)
                << c.type << ": " << edit->text().toStdString() << " " << f->unit_combx->currentText().toStdString();
        }
    }
    qApp->setStyleSheet(QString());
}
