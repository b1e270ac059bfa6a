// An edit of a document that changes nothing is no undo step and leaves a saved document
// saved.
#include "dialogs_untouched_fixture.h"

namespace {

struct no_step_case_t
{
    const char *name;
    std::function<void()> start;
    std::function<void()> edit;
    int steps; // the steps the edit pushes
};

// An edit that changes nothing pushes no step and leaves a saved document saved; one
// that is answered twice pushes one step, never one that takes the document back to an
// empty backup.
TEST_F(DocumentSteps, AnEditThatChangesNothingIsNoStep)
{
    const auto properties = [this](const char *freq, bool twice) {
        return [=] {
            click(window->controls.btn_wv_property);
            QPointer<ui_wv_property_form_t> form = open_dialog<ui_wv_property_form_t>(window.get());
            ASSERT_TRUE(form);
            if (freq)
                for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                    if (f->get_unit_type() == 1)
                        create_test::type_base(f, freq);
            if (form && form->isVisible())
                QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
            // The form answers OK as long as it is there: a second press before it is gone.
            if (twice && form)
                QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
    };
    const auto auto_scale = [this] {
        ui_view_setting_t setting = doc->get_view_setting();
        setting.auto_scale = true;
        doc->apply_y_axis_setting(setting);
    };
    const auto sine = [this] { sine_and_a_step(); };
    // A digital pattern of `points` at `mhz` MHz from the digital editor; its frequency is
    // the bit rate / points, which times the points again may round off the bit rate.
    const auto pattern = [this](uint32 points, const char *mhz) {
        return [=] {
            new_document(points, 1000.0f);
            click(window->commands.btn_digital);
            ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
            ASSERT_NE(f, nullptr);
            create_test::type_in_unit(f->get_bit_rate_frame(), 16, mhz);
            // Enter in the field presses OK.
            create_test::type_base(f->get_wave_length_frame(), QString::number(points));
            const auto *made = dynamic_cast<const cfg_if_digwv_t *>(doc->wave_object);
            ASSERT_NE(made, nullptr);
            ASSERT_EQ(made->get_bit_rate(), std::atof(mhz) * 1e6);
            ASSERT_EQ(doc->get_wv_len(), points);
        };
    };
    const no_step_case_t cases[] = {
        {"Waveform Properties, OK untouched", sine, properties(nullptr, false), 0},
        {"Waveform Properties of a new document of 1,000 points, OK untouched",
         [this] { new_document(1000, 1000.0f); }, properties(nullptr, false), 0},
        {"Waveform Properties on a pattern of 7,000 points at 125 MHz, OK untouched", pattern(7000, "125"),
         properties(nullptr, false), 0},
        {"Waveform Properties on a pattern of 28 points at 2 MHz, OK untouched", pattern(28, "2"),
         properties(nullptr, false), 0},
        {"Waveform Properties at an odd frequency, OK untouched", [this] {
             sine_and_a_step();
             doc->set_wave_freq(0.0276985931);
         }, properties(nullptr, false), 0},
        {"Waveform Properties, OK pressed twice", sine, properties("500", true), 1},
        {"Wave Parameter, OK untouched", sine, [this] { wave_parameter({}); }, 0},
        {"Y auto-scale of samples at their own span", [&] {
             start(16384, 2.0f, 0.0f, 0.5);
             auto_scale();
         }, auto_scale, 0},
    };
    prompt_script_t prompts;
    for (const no_step_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.start();
        doc->set_saved(true);
        const std::vector<short int> samples = doc_samples(doc);
        const double freq = *doc->wave_object->get_freq();
        const int index = doc->get_undo_stack()->index();
        c.edit();
        EXPECT_EQ(doc->get_undo_stack()->index(), index + c.steps);
        EXPECT_EQ(doc->get_undo_stack()->count(), index + c.steps);
        EXPECT_EQ(doc->is_saved(), c.steps == 0);
        if (c.steps == 0) {
            EXPECT_EQ(doc_samples(doc), samples);
            EXPECT_EQ(*doc->wave_object->get_freq(), freq);
        }
        // No step holds an empty state: each Undo gives back a whole waveform.
        for (int i = doc->get_undo_stack()->index(); i > 0; --i) {
            undo();
            EXPECT_GT(doc->get_wv_len(), 0u) << "after undo to " << i - 1;
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

struct untouched_case_t
{
    const char *name;
    std::function<void()> start;
    // Opens the dialog on the document, checks the fields it filled, and presses OK.
    std::function<void()> ok_untouched;
    // Left as it was, the document is the same byte for byte with no step; otherwise (a
    // waveform made anew) it gets the same parameters.
    bool whole;
};

// Each dialog that fills its fields from the document shows the document's values, finer
// than the field's first unit shows them; OK pressed on it as it was changes nothing (a
// dialog that makes the waveform anew makes it with the same values). Clean values are
// the control rows.
TEST_F(DialogsUntouched, OkOnADialogLeftAsItWasChangesNothing)
{
    const auto display = [this] { display_properties_ok(); };
    const auto properties = [this] { waveform_properties_ok(); };
    const untouched_case_t cases[] = {
        {"Display Properties, fixed -3.0005 .. -2.9995 V on 2 mV at -3 V", [this] {
             start(16384, 0.002f, -3.0f);
             fixed_range("-3000.5", "-2999.5");
         }, display, true},
        {"Display Properties, fixed -3.0015 .. -2.9985 V, the scale grown to 3 mV", [this] {
             start(16384, 0.002f, -3.0f);
             fixed_range("-3001.5", "-2998.5");
             ASSERT_EQ(doc->get_wave_data()->amp, 0.003f);
         }, display, true},
        {"Display Properties, fixed -3.5 .. -2.5 V", [this] {
             start(16384, 0.002f, -3.0f);
             fixed_range("-3500", "-2500");
         }, display, true},
        {"Display Properties, auto scale on 2 mV at -3 V", [this] { start(16384, 0.002f, -3.0f); }, display, true},
        // The plot shows no more than ±40 V; the range is the document's as typed.
        {"Display Properties, fixed -50 .. 50 V", [this] {
             start(16384);
             fixed_range("-50000", "50000");
         }, display, true},
        {"Display Properties, fixed -3 .. 45 V", [this] {
             start(16384);
             fixed_range("-3000", "45000");
         }, display, true},
        {"Cursor Settings, X cursors between points at 942.25 and 2826.75", [this] {
             start(16384);
             x_cursors_at(942.25f, 2826.75f);
         }, [this] { cursor_settings_ok(); }, true},
        {"Cursor Settings, X cursors at 942 and 2826", [this] {
             start(16384);
             x_cursors_at(942.0f, 2826.0f);
         }, [this] { cursor_settings_ok(); }, true},
        {"Waveform Properties at 1234.56789 Hz", [this] {
             start(16384);
             ASSERT_TRUE(doc->set_wave_freq(1234.56789));
         }, properties, true},
        {"Waveform Properties at 1 kHz", [this] { start(16384); }, properties, true},
        {"Wave Parameter on a sine of 1.0005 V at -1.5 mV, 1234.56789 Hz",
         [this] { typed_sine("1000.5", "-1.5", "1234567.89"); },
         [this] { standard_ok(window->controls.btn_parameter); }, true},
        {"Wave Parameter on a sine of 2 V at 500 mV, 1 kHz", [this] { typed_sine("2000", "500", "1000000"); },
         [this] { standard_ok(window->controls.btn_parameter); }, true},
        {"Wave Parameter on a pattern at 123.45678 bps", [this] { typed_pattern("123456.78"); },
         [this] { digital_ok(window->controls.btn_parameter); }, true},
        {"Wave Parameter on a pattern at 2 kbps", [this] { typed_pattern("2000000"); },
         [this] { digital_ok(window->controls.btn_parameter); }, true},
        {"Standard Waveform on the sine it made at 1234.56789 Hz", [this] { typed_sine("2000", "0", "1234567.89"); },
         [this] { standard_ok(window->commands.btn_bswv[0]); }, false},
        {"Digital Wave on the pattern it made at 123.45678 bps", [this] { typed_pattern("123456.78"); },
         [this] { digital_ok(window->commands.btn_digital); }, false},
    };
    prompt_script_t prompts;
    for (const untouched_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.start();
        ASSERT_FALSE(HasFatalFailure());
        const doc_record_t before = record();
        c.ok_untouched();
        const doc_record_t after = record();
        EXPECT_EQ(after.freq, before.freq);
        EXPECT_EQ(after.obj_amp, before.obj_amp);
        EXPECT_EQ(after.obj_offset, before.obj_offset);
        EXPECT_EQ(after.bit_rate, before.bit_rate);
        if (!c.whole)
            continue;
        EXPECT_TRUE(after.bytes == before.bytes) << "the samples changed";
        EXPECT_EQ(after.amp, before.amp);
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.auto_scale, before.auto_scale);
        // Under Auto Scale the dialog offers the range shown for a fixed one.
        if (!before.auto_scale) {
            EXPECT_EQ(after.y_min, before.y_min);
            EXPECT_EQ(after.y_max, before.y_max);
        }
        EXPECT_EQ(after.x1, before.x1);
        EXPECT_EQ(after.x2, before.x2);
        EXPECT_EQ(after.y1, before.y1);
        EXPECT_EQ(after.y2, before.y2);
        EXPECT_EQ(after.index, before.index) << "a step";
        EXPECT_EQ(after.count, before.count);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A change of the volts range from Display Properties: a fixed range typed in mV, or Auto
// Scale (no range).
struct y_range_t
{
    const char *min_mv, *max_mv;
};

struct range_steps_case_t
{
    const char *name;
    instr_zqw_t model;
    float amp, offset;
    double share; // of the full scale the sine spans
    std::vector<y_range_t> ranges;
};

// Undo and Redo of a step that gave the document a new scale for a range move the plot's
// range with the scale: the plot and Display Properties show the document as that step
// left it, and Display Properties' OK left as it was changes nothing.
TEST_F(DialogsUntouched, UndoAndRedoOfARangeStepShowTheRangeOfTheirState)
{
    const y_range_t k_auto{nullptr, nullptr};
    const range_steps_case_t cases[] = {
        {"a 2 V sine of model 0 under -3 .. 3 V", INSTR_ZQW8000A, 2.0f, 0.0f, 1.0, {{"-3000", "3000"}}},
        {"a 10 mV sine on 1 V under -5 .. 5 V", INSTR_ZQW6000X, 0.01f, 1.0f, 1.0, {{"-5000", "5000"}}},
        {"a 2 V sine on 0.5 V, -3 .. 3 V, then Y auto-scale", INSTR_ZQW6000X, 2.0f, 0.5f, 1.0,
         {{"-3000", "3000"}, k_auto}},
        {"a 1 V sine under -2 .. 2 V, then -4 .. 4 V", INSTR_ZQW6000X, 1.0f, 0.5f, 1.0,
         {{"-2000", "2000"}, {"-4000", "4000"}}},
    };
    // What each stop of the steps shows and holds.
    struct stop_t
    {
        doc_record_t record;
        ui_range_t plot;
    };
    const auto stop_now = [this] { return stop_t{record(), doc->plot->get_yleft_interval()}; };
    const auto expect_at = [this](const stop_t &want) {
        const doc_record_t now = record();
        EXPECT_TRUE(now.bytes == want.record.bytes) << "the samples";
        EXPECT_EQ(now.amp, want.record.amp);
        EXPECT_EQ(now.offset, want.record.offset);
        EXPECT_EQ(now.auto_scale, want.record.auto_scale) << "Auto Scale";
        if (!want.record.auto_scale) {
            EXPECT_EQ(now.y_min, want.record.y_min);
            EXPECT_EQ(now.y_max, want.record.y_max);
        }
        const ui_range_t plot = doc->plot->get_yleft_interval();
        EXPECT_NEAR(plot.first, want.plot.first, 1e-9) << "the plot's range";
        EXPECT_NEAR(plot.second, want.plot.second, 1e-9);
        // Display Properties opens on the range the plot shows, and OK changes nothing.
        click(window->controls.btn_view_property);
        ui_view_property_t *f = dialog<ui_view_property_t>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(check(f, "Auto Scale")->isChecked(), want.record.auto_scale);
        expect_shows(f, range_frame(f, "Min:"), want.plot.first, 1e-9);
        expect_shows(f, range_frame(f, "Max:"), want.plot.second, 1e-9);
        click(button(f, "OK"));
        const doc_record_t after = record();
        EXPECT_TRUE(after.bytes == now.bytes) << "OK untouched changed the samples";
        EXPECT_EQ(after.amp, now.amp);
        EXPECT_EQ(after.offset, now.offset);
        EXPECT_EQ(after.auto_scale, now.auto_scale);
        EXPECT_EQ(after.index, now.index) << "OK untouched made a step";
        EXPECT_EQ(after.count, now.count);
    };
    prompt_script_t prompts;
    for (const range_steps_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start(1000, c.amp, c.offset, c.share);
        doc->wave_object->set_instr_type(c.model);
        ASSERT_FALSE(HasFatalFailure());
        const int first = doc->get_undo_stack()->index();
        std::vector<stop_t> stops{stop_now()};
        for (const y_range_t &r : c.ranges) {
            if (r.min_mv) {
                fixed_range(r.min_mv, r.max_mv);
            } else {
                display_properties(true);
            }
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(doc->get_undo_stack()->index(), first + int(stops.size())) << "a step of its own";
            stops.push_back(stop_now());
            ASSERT_NE(stops.back().record.amp, stops[stops.size() - 2].record.amp) << "the scale changed";
        }
        // Every Undo back to the start, every Redo to the end, and an Undo again.
        walk_steps(first, int(stops.size()) - 1, true, [&](int to) { expect_at(stops[size_t(to)]); });
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// What the document as a stop of a walk through its steps holds, read again there.
void expect_same_document(const doc_record_t &now, const doc_record_t &want)
{
    EXPECT_TRUE(now.bytes == want.bytes) << "the samples";
    EXPECT_EQ(now.amp, want.amp) << "the full scale";
    EXPECT_EQ(now.offset, want.offset);
    EXPECT_EQ(now.obj_amp, want.obj_amp) << "the parameters";
    EXPECT_EQ(now.obj_offset, want.obj_offset);
    EXPECT_EQ(now.freq, want.freq);
    EXPECT_EQ(now.auto_scale, want.auto_scale) << "Auto Scale";
    // Under Auto Scale OK keeps the range the dialog offered, the volts axis shown.
    if (!want.auto_scale) {
        EXPECT_EQ(now.y_min, want.y_min);
        EXPECT_EQ(now.y_max, want.y_max);
    }
    EXPECT_EQ(now.index, want.index) << "a step";
    EXPECT_EQ(now.count, want.count) << "the steps to redo";
}

struct narrowed_case_t
{
    const char *name;
    std::function<void()> start;
    // Each makes one undo step; the last leaves a full scale narrower than the fixed range.
    std::vector<std::function<void()>> steps;
    bool send; // the document sent after the steps carries their full scale and codes
};

// An edit under a fixed range (Math, a paste, a Standard Waveform) gives the document a
// scale narrower than the range. Display Properties' OK left as it was asks for the range
// shown, which is no new range: the document stays as it was, byte for byte, and no step
// is made, after the edits and after each Undo and Redo of them, Redo kept where it was.
TEST_F(DialogsUntouched, OkOnTheFixedRangeShownKeepsTheScaleOfTheEditsSince)
{
    const auto math_times = [this](const char *factor) {
        return [this, factor] {
            key(Qt::Key_A);
            key(Qt::Key_C);
            math_by_value([](ui_wvmath_form_t *f) { return f->get_form()->rdbtn_mul; }, factor);
        };
    };
    const auto range = [this](const char *min_mv, const char *max_mv) {
        return [=] { fixed_range(min_mv, max_mv); };
    };
    // A 1 V sine on 0.5 V of the model.
    const auto sine_of_model = [this](instr_zqw_t model) {
        return [=] {
            start(1000, 1.0f, 0.5f);
            doc->wave_object->set_instr_type(model);
        };
    };
    const auto standard_sine = [this] {
        window->commands.file_standard->trigger();
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, "1000");
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, "0");
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc, window->current_wave()) << "made into the document";
        ASSERT_EQ(doc->get_wave_data()->amp, 1.0f);
    };
    const narrowed_case_t cases[] = {
        {"model 2: -2 .. 3 V, Math x 0.1", sine_of_model(INSTR_ZQW6000X),
         {range("-2000", "3000"), math_times("0.1")}, false},
        {"model 0: -2 .. 3 V, Math x 0.1", sine_of_model(INSTR_ZQW8000A),
         {range("-2000", "3000"), math_times("0.1")}, false},
        {"model 7: -2 .. 3 V, Math x 0.1", sine_of_model(INSTR_ZQW1000),
         {range("-2000", "3000"), math_times("0.1")}, false},
        {"model 9: -2 .. 3 V, Math x 0.1", sine_of_model(INSTR_MZK1021),
         {range("-2000", "3000"), math_times("0.1")}, false},
        // The copy of the sine at the range's full scale, appended after the Math: the
        // paste widens the document to the copy's volts, not to the range.
        {"model 2: -2 .. 3 V, Math x 0.1, the copy appended", sine_of_model(INSTR_ZQW6000X),
         {range("-2000", "3000"), math_times("0.1"), [this] { paste("Append to the waveform"); }}, false},
        {"a 1 V sine from File > Standard Waveform under -3 .. 3 V", [this] { new_document(1000, 1000.0f); },
         {range("-3000", "3000"), standard_sine}, true},
    };
    // A row stopped by a failure leaves the others to run.
    const auto run = [&](const narrowed_case_t &c) {
        c.start();
        const int first = doc->get_undo_stack()->index();
        std::vector<doc_record_t> stops{record()};
        for (const std::function<void()> &step : c.steps) {
            step();
            // A step that failed made none: the row stops here.
            ASSERT_EQ(doc->get_undo_stack()->index(), first + int(stops.size())) << "a step of its own";
            stops.push_back(record());
        }
        const doc_record_t &edited = stops.back();
        ASSERT_FALSE(edited.auto_scale);
        ASSERT_TRUE(edited.offset - edited.amp * 0.5 > edited.y_min || edited.offset + edited.amp * 0.5 < edited.y_max)
            << "the full scale holds the range: " << edited.amp << " V on " << edited.offset << " V";
        // The walk below keeps every step: Redo stays where it was.
        for (doc_record_t &stop : stops)
            stop.count = first + int(stops.size()) - 1;
        const auto ok_at = [&](size_t stop) {
            display_properties_ok();
            expect_same_document(record(), stops[stop]);
        };
        ok_at(stops.size() - 1);
        if (c.send) {
            const sim_wave_t *sent = send(false, class0);
            ASSERT_NE(sent, nullptr);
            EXPECT_EQ(std::stod(sent->fields.at("AMP")), double(edited.amp));
            EXPECT_EQ(std::stod(sent->fields.at("OFST")), double(edited.offset));
            EXPECT_TRUE(sent->data == edited.bytes) << "the codes sent";
        }
        // Every Undo back to the start, then every Redo to the end.
        const int last = int(stops.size()) - 1;
        walk_steps(first, last, false, [&](int to) {
            expect_same_document(record(), stops[size_t(to)]);
            ok_at(size_t(to));
            EXPECT_EQ(doc->get_undo_stack()->canRedo(), to < last);
        });
        // A range typed anew (1 mV less, within what each model takes) still widens the
        // full scale to it, as a step of its own that Undo takes back with the range before.
        const QByteArray max_mv = QByteArray::number(edited.y_max * 1000.0 - 1.0);
        fixed_range(QByteArray::number(edited.y_min * 1000.0).constData(), max_mv.constData());
        EXPECT_EQ(doc->get_undo_stack()->index(), first + last + 1) << "a step";
        // Within the float rounding of the amplitude.
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        const double half = data->amp * 0.5, slack = data->amp * 1e-7;
        EXPECT_LE(data->offset - half, edited.y_min + slack) << data->amp << " V on " << data->offset << " V";
        EXPECT_GE(data->offset + half, edited.y_max - 0.001 - slack) << data->amp << " V on " << data->offset << " V";
        undo();
        doc_record_t back = stops.back();
        back.count = first + last + 1;
        expect_same_document(record(), back);
    };
    prompt_script_t prompts;
    for (const narrowed_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        run(c);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
