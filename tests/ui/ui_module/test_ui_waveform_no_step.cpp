// An edit of a document that changes nothing is no undo step and leaves a saved document
// saved.
#include "waveform_values_fixture.h"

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

} // namespace
