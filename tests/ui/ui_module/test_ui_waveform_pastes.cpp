// Pastes through the window: pasted samples keep their volts, a paste that writes nothing
// changes nothing and says why, and new parameters of an edited waveform are one step.
#include "waveform_values_fixture.h"

namespace {

struct scale_case_t
{
    const char *name;
    std::function<void()> before_copy; // at the document's first scale
    bool cut;                          // the zone is cut, not copied
    std::function<void()> after_copy;  // what changes the scale between Copy and Paste
};

// Pasted samples keep their volts whatever the scale did between Copy and Paste; where
// they do not fit the document's scale, the scale widens to take them. The paste is one
// undo step, and the send and the saved file carry the volts too.
TEST_F(DocumentValues, PastedSamplesKeepTheirVolts)
{
    const auto math = [this] {
        click(window->controls.btn_math);
        ui_wvmath_form_t *f = dialog<ui_wvmath_form_t>();
        ASSERT_NE(f, nullptr);
        f->get_form()->rdbtn_mul->click();
        click(f->get_form()->btn_ok);
    };
    const auto filter = [this] {
        click(window->controls.btn_filter);
        ui_filter_form_t *f = dialog<ui_filter_form_t>();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->get_form()->btn_design_filter, Qt::LeftButton);
        click(f->get_form()->btn_ok);
    };
    const auto auto_scale = [this] {
        ui_view_setting_t setting = doc->get_view_setting();
        setting.auto_scale = true;
        doc->apply_y_axis_setting(setting);
    };
    const auto nothing = [] {};
    const scale_case_t cases[] = {
        {"after Waveform Math", nothing, false, math},
        {"after Filter", nothing, false, filter},
        {"after Y auto-scale", nothing, false, auto_scale},
        {"after the undo of Waveform Math", math, false, [&] { undo(); }},
        {"after the undo of Filter", filter, false, [&] { undo(); }},
        {"after the undo of Y auto-scale", auto_scale, false, [&] { undo(); undo(); }},
        {"after the redo of Waveform Math", [&] { math(); undo(); }, false, [&] { redo(); }},
        {"after the redo of Filter", [&] { filter(); undo(); }, false, [&] { redo(); }},
        {"a zone cut after a Copy and Waveform Math", [&] {
             key(Qt::Key_A);
             key(Qt::Key_C);
             math();
         }, true, nothing},
        {"at another amplitude and offset, after Waveform Math", [&] { start(16384, 1.0f, 0.5f, 0.5); }, false, math},
    };
    prompt_script_t prompts;
    for (const scale_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Half the scale: Y auto-scale has something to stretch.
        start(16384, 2.0f, 0.0f, 0.5);
        c.before_copy();
        const std::vector<double> copied = zone_volts(1000, 2999);
        drag_zone(1000, 2999);
        key(c.cut ? Qt::Key_X : Qt::Key_C);
        c.after_copy();
        const std::vector<double> target = volts();
        const float target_amp = doc->get_wave_data()->amp, target_offset = doc->get_wave_data()->offset;
        const int steps = doc->get_undo_stack()->index();
        paste("Append to the waveform");

        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        const std::vector<double> expected = concat_volts(target, copied);
        const std::vector<double> got = volts();
        ASSERT_EQ(got.size(), expected.size());
        // Each sample within a code of the scale it is now held at.
        const double code = std::max(data->amp, target_amp) / 65534.0 + 1e-6;
        double worst = 0;
        for (size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::fabs(got[i] - expected[i]));
        EXPECT_LE(worst, code) << "volts of the samples";
        EXPECT_EQ(*doc->wave_object->get_amp(), data->amp);
        EXPECT_EQ(*doc->wave_object->get_offset(), data->offset);

        const sim_wave_t *sent = send(false, class0);
        ASSERT_NE(sent, nullptr);
        EXPECT_NEAR(std::stod(sent->fields.at("AMP")), data->amp, 1e-5);
        EXPECT_NEAR(std::stod(sent->fields.at("OFST")), data->offset, 1e-5);
        EXPECT_EQ(sent->data, file_bytes(data->samples.get_path()));
        saved_parameters("scale.csv");
        const std::vector<double> saved = csv_values("scale.csv");
        ASSERT_EQ(saved.size(), expected.size());
        worst = 0;
        for (size_t i = 0; i < saved.size(); ++i)
            worst = std::max(worst, std::fabs(saved[i] - expected[i]));
        EXPECT_LE(worst, code + 1e-5) << "volts of the saved file";

        // One step takes the paste back, the scale with it.
        undo();
        EXPECT_EQ(doc->get_undo_stack()->index(), steps);
        EXPECT_EQ(volts(), target);
        EXPECT_EQ(doc->get_wave_data()->amp, target_amp);
        EXPECT_EQ(doc->get_wave_data()->offset, target_offset);
        EXPECT_EQ(*doc->wave_object->get_amp(), target_amp);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// New parameters for an edited standard waveform start from its real count and are one
// undo step: Undo brings the edited samples back with their count and frequency, and the
// steps before it stay.
TEST_F(DocumentValues, WaveParameterOnAnEditedWaveformIsOneUndoStep)
{
    prompt_script_t prompts;
    start(16384);
    standard([this] { click(window->commands.btn_bswv[0]); }, 16384);
    key(Qt::Key_A);
    key(Qt::Key_C);
    paste("Append to the waveform");
    const std::vector<short int> edited = doc_samples(doc);
    ASSERT_EQ(edited.size(), 32768u);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 500.0);

    click(window->controls.btn_parameter);
    ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get_frame(ui_stdwvform_t::F_POINTS)->get_value(), 32768.0);
    create_test::type_base(f->get_frame(ui_stdwvform_t::F_FREQ), "2000");
    click(f->get_form()->btn_ok);
    const std::vector<short int> regenerated = doc_samples(doc);
    ASSERT_EQ(regenerated.size(), 32768u);
    EXPECT_NE(regenerated, edited);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 2000.0);

    undo();
    EXPECT_EQ(doc_samples(doc), edited);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 500.0);
    check_uses(16384000.0);
    undo();
    EXPECT_EQ(doc->get_wv_len(), 16384u) << "the paste's step is still there";
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 1000.0);
    redo();
    redo();
    EXPECT_EQ(doc_samples(doc), regenerated);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 2000.0);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

struct refused_paste_case_t
{
    const char *name;
    float copy_amp;                    // the scale the zone is copied at: 4 V widens the 1 V document
    std::function<void()> before;      // after the copy, before Paste Options opens
    const char *choice;                // the paste mode chosen
    std::function<void()> in_dialog;   // while Paste Options is open
    const char *message;               // a part of what the user is told
    bool full_disk;
    bool tool_bar = false;             // Paste Options opened by the tool bar's Paste, not Ctrl+V
};

// A paste that writes no samples changes nothing: not the samples, not their count, not
// the scale the document's volts are read at, not the undo stack; and the user is told why.
TEST_F(DocumentValues, APasteThatWritesNothingChangesNothing)
{
    // A sine of 1 V and `points` from the Standard Waveform dialog: the amplitude typed and
    // committed by a unit choice, then the points with Enter, which presses OK.
    const auto standard_sine = [this](uint32 points) {
        click(window->commands.btn_bswv[0]);
        QPointer<ui_stdwvform_t> f = dialog<ui_stdwvform_t>();
        ASSERT_TRUE(f);
        ui_frame_t *amp = f->get_frame(ui_stdwvform_t::F_AMP);
        amp->unit_combx->reset_unit();
        amp->spinbox->setFocus();
        amp->spinbox->selectAll();
        QTest::keyClicks(amp->spinbox, "1");
        emit amp->unit_combx->activated(amp->unit_combx->currentIndex());
        ASSERT_EQ(amp->get_value(), 1.0);
        create_test::type_base(f->get_frame(ui_stdwvform_t::F_POINTS), QString::number(points));
        if (f && f->isVisible())
            click(f->get_form()->btn_ok);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(f);
        ASSERT_EQ(doc->get_wv_len(), points);
        ASSERT_EQ(doc->get_wave_data()->amp, 1.0f);
    };
    // The document made shorter than the pointer's last position over the plot (990).
    const auto shorter = [=] { standard_sine(500); };
    // X cursors at 849 and 949 of a 1,000-point sine, then Undo to the 500-point sine
    // before it: both lie beyond the end, and the window's refreshes run all along.
    const auto cursors_beyond = [=] {
        shorter();
        standard_sine(1000);
        click(window->controls.btn_x_cursors);
        ASSERT_TRUE(doc->cursor->is_x_cursor_visible());
        doc->cursor->set_x1_pos(849);
        doc->cursor->set_x2_pos(949);
        window->update_control_state();
        undo();
        ASSERT_EQ(doc->get_wv_len(), 500u);
        window->update_control_state();
    };
    const auto refresh = [this] { window->update_control_state(); };
    const auto nothing = [] {};
    const refused_paste_case_t cases[] = {
        {"a position beyond the end", 1.0f, shorter, "Paste to active cursor", nothing, "beyond the end", false},
        {"a position beyond the end, the copy needing a wider scale", 4.0f, shorter, "Paste to active cursor",
         nothing, "beyond the end", false},
        // Cursors left beyond the end by an undo to a shorter waveform, as the dialog is
        // answered.
        {"X cursors beyond the end", 4.0f, [&] {
             shorter();
             doc->switch_cursor(0);
         }, "Replace between X Cursors", [this] {
             doc->cursor->set_x1_pos(900);
             doc->cursor->set_x2_pos(990);
         }, "X cursors lie beyond the end", false},
        {"X cursors beyond the end after an Undo, Ctrl+V", 4.0f, cursors_beyond, "Replace between X Cursors",
         refresh, "X cursors lie beyond the end", false},
        {"X cursors beyond the end after an Undo, the tool bar's Paste", 1.0f, cursors_beyond,
         "Replace between X Cursors", refresh, "X cursors lie beyond the end", false, true},
        {"below the model's least points", 4.0f, [this] { doc->wave_object->set_instr_type(INSTR_ZQW1000); },
         "Append to the waveform", nothing, "below this instrument model's minimum of 16384 points", false},
        {"an empty copy buffer", 4.0f, nothing, "Append to the waveform", [this] { doc->get_data()->clear(); },
         "copy buffer is empty", false},
        {"a full disk", 4.0f, nothing, "Append to the waveform", nothing, "", true},
        {"a full disk, at the document's own scale", 1.0f, nothing, "Append to the waveform", nothing, "", true},
    };
    for (const refused_paste_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A ±(copy_amp / 2) V sine: the zone 900..990 copied at that scale, then the
        // document at ±0.5 V, one step on its stack.
        start(1000, c.copy_amp);
        drag_zone(900, 990);
        key(Qt::Key_C);
        ASSERT_EQ(copy_buffer().size(), 91u);
        if (c.copy_amp != 1.0f) {
            doc->wave_object->set_amp(1.0f);
            doc->wave_object->set_amp_offset(1.0f, 0.0f);
        }
        doc->invert_waveform();
        c.before();
        ASSERT_GE(doc->get_undo_stack()->count(), 0);
        const std::vector<short int> samples = doc_samples(doc);
        const uint32 count = *doc->wave_object->get_wv_len();
        const float amp = doc->get_wave_data()->amp, offset = doc->get_wave_data()->offset;
        const float object_amp = *doc->wave_object->get_amp(), high = *doc->wave_object->get_high_level();
        const int steps = doc->get_undo_stack()->count(), index = doc->get_undo_stack()->index();
        ASSERT_EQ(amp, 1.0f);

        prompt_script_t prompts;
        {
            if (c.tool_bar)
                click(window->controls.btn_paste);
            else
                key(Qt::Key_V);
            QPointer<ui_paste_option_t> options = doc->findChild<ui_paste_option_t *>();
            ASSERT_TRUE(options);
            QApplication::setActiveWindow(options);
            QTest::mouseClick(radio(options, c.choice), Qt::LeftButton);
            c.in_dialog();
            QWidget *focus = QApplication::focusWidget();
            // Room for no more than the samples there are: every write of a new file fails.
            std::unique_ptr<test_fsize_limit_t> full;
            if (c.full_disk)
                full = std::make_unique<test_fsize_limit_t>(1024);
            QTest::keyClick(focus && options->isAncestorOf(focus) ? focus : options.data(), Qt::Key_Return);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(options) << "Enter pressed OK";
        }
        EXPECT_EQ(doc_samples(doc), samples) << "samples";
        EXPECT_EQ(doc->get_wv_len(), count);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), count) << "count";
        EXPECT_EQ(doc->get_wave_data()->amp, amp) << "amplitude";
        EXPECT_EQ(doc->get_wave_data()->offset, offset) << "offset";
        EXPECT_EQ(*doc->wave_object->get_amp(), object_amp);
        EXPECT_EQ(*doc->wave_object->get_high_level(), high) << "levels";
        EXPECT_EQ(doc->get_undo_stack()->count(), steps) << "no step";
        EXPECT_EQ(doc->get_undo_stack()->index(), index);
        EXPECT_EQ(prompts.texts.size(), 1) << "one message: " << prompts.texts.join("|").toStdString();
        EXPECT_TRUE(!prompts.texts.isEmpty() && prompts.texts[0].contains(c.message));
        // What is sent carries the volts as they were.
        const sim_wave_t *sent = send(false, class0);
        ASSERT_NE(sent, nullptr);
        EXPECT_NEAR(std::stod(sent->fields.at("AMP")), 1.0, 1e-6);
    }
}

} // namespace
