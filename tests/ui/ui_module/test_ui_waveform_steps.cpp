// The undo steps of a document: every value an edit changes comes back with Undo and
// Redo, and an edit that cannot be a step leaves no step to be undone over it.
#include "waveform_values_fixture.h"

#include "lib_file_io.h"
#include "plat_mem.h"

namespace {

// The free memory the window reads, for as long as it lives.
struct free_memory_t
{
    explicit free_memory_t(uint64 bytes) { plat_set_avail_phys_mem_override(bytes); }
    ~free_memory_t() { plat_clear_avail_phys_mem_override(); }
    free_memory_t(const free_memory_t &) = delete;
    free_memory_t &operator=(const free_memory_t &) = delete;
};

// Every edit changes the samples and every value beside them as one step: Undo gives back
// exactly the state before, Redo exactly the state after, as the send, Save As and Wave
// Parameter see them. Each edit follows an earlier step, so an Undo that skipped the edit
// would show.
TEST_F(DocumentSteps, EveryValueAnUndoStepGivesBackIsWhatMakesTheStep)
{
    using F = ui_stdwvform_t;
    const auto wp = [this](F::frame_id_t id, const char *text) { return [=] { wave_parameter({{id, text}}); }; };
    const auto sine = [this] { sine_and_a_step(); };
    const step_case_t cases[] = {
        {"Wave Parameter, amplitude only", sine, wp(F::F_AMP, "4"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "AMP"), 4.0); }},
        {"Wave Parameter, offset only", sine, wp(F::F_OFFSET, "0.5"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "OFST"), 0.5); }},
        {"Wave Parameter, frequency only", sine, wp(F::F_FREQ, "2500"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "FRQ"), 2500.0); }},
        {"Wave Parameter, phase only", sine, wp(F::F_PHASE, "90"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "PHSE"), 90.0); }},
        {"Wave Parameter, points", sine, wp(F::F_POINTS, "3000"), false,
         [](const doc_state_t &d) { EXPECT_EQ(d.volts.size(), 3000u); }},
        {"Digital Wave, bit rate only", [this] {
             new_document(4096, 1000.0f);
             digital(4096);
             click(window->controls.btn_parameter);
             ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
             ASSERT_NE(f, nullptr);
             create_test::type_base(f->get_wave_length_frame(), "2048");
             click(f->get_form()->btn_ok);
         }, [this] {
             click(window->controls.btn_parameter);
             ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
             ASSERT_NE(f, nullptr);
             create_test::type_in_unit(f->get_bit_rate_frame(), 16, "2");
             click(f->get_form()->btn_ok);
         }, true, [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "BRATE"), 2e6); }},
        {"Waveform Properties, frequency", sine, [this] {
             click(window->controls.btn_wv_property);
             QPointer<ui_wv_property_form_t> form = open_dialog<ui_wv_property_form_t>(window.get());
             ASSERT_TRUE(form);
             for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                 if (f->get_unit_type() == 1)
                     create_test::type_base(f, "500");
             // Enter in the field may have pressed OK already.
             if (form && form->isVisible())
                 click(button(form, "OK"));
         }, false, [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "FRQ"), 500.0); }},
        {"Y auto-scale", [this] {
             // A sine over a quarter of the scale above its middle, then an invert of a
             // zone: the earlier step.
             start(16384, 2.0f, 0.0f, 0.5);
             std::vector<short int> v = doc_samples(doc);
             for (short int &x : v)
                 x = static_cast<short int>(x / 2 + 8000);
             set_doc_samples(doc, v);
             ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
             drag_zone(0, 99);
             doc->invert_waveform();
         }, [this] {
             ui_view_setting_t setting = doc->get_view_setting();
             setting.auto_scale = true;
             doc->apply_y_axis_setting(setting);
         }, false, [](const doc_state_t &d) {
             EXPECT_LT(field(d, "AMP"), 1.5) << "the scale is the samples' own span";
         }},
        // Steps keep their states in files: little free memory takes no step away.
        {"Wave Parameter, 4 V after a step to 3 V, with no free memory", [&] {
             sine_and_a_step();
             wave_parameter({{F::F_AMP, "3"}});
         }, [&] {
             free_memory_t none(0);
             wave_parameter({{F::F_AMP, "4"}});
         }, false, [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "AMP"), 4.0); }},
        {"Equation OK after a phased sine", [&] {
             sine_and_a_step();
             wave_parameter({{F::F_PHASE, "90"}});
         }, [this] { equation(1000, "sin(2*pi*x)"); }, false,
         [](const doc_state_t &d) {
             EXPECT_DOUBLE_EQ(field(d, "PHSE"), 0.0);
             EXPECT_EQ(d.volts.size(), 1000u);
         }},
    };
    prompt_script_t prompts;
    for (const step_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.start();
        const doc_state_t before = state(c.pattern);
        c.edit();
        const doc_state_t after = state(c.pattern);
        EXPECT_EQ(after.index, before.index + 1) << "one step";
        EXPECT_FALSE(after == before) << after;
        c.edited(after);
        // Saved as it is (by the state's Save As), the document is another one after each
        // move: closing must ask again.
        ASSERT_TRUE(doc->is_saved());
        undo();
        EXPECT_FALSE(doc->is_saved()) << "after Undo";
        EXPECT_EQ(state(c.pattern), before) << "Undo gives back the state before";
        redo();
        EXPECT_FALSE(doc->is_saved()) << "after Redo";
        EXPECT_EQ(state(c.pattern), after) << "Redo gives back the state after";
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

struct unrecorded_case_t
{
    const char *name;
    std::function<void()> edit;      // after a sine with a step
    std::function<void()> edited;    // checks what the edit changed
    const char *why;                 // a part of the message
};

// An edit that cannot be kept as a step leaves no earlier step to be undone over it: it
// stays, the steps go, and the user is told once; Undo and Redo then change nothing.
TEST_F(DocumentSteps, AnEditThatCannotBeAStepTakesTheStepsWithIt)
{
    const unrecorded_case_t cases[] = {
        // A waveform whose steps would each keep a file of 256 MiB.
        {"a Standard Waveform of 134,217,729 points", [this] {
             doc->wave_object->set_instr_type(INSTR_ZQW7000A);
             standard([this] { click(window->commands.btn_bswv[0]); }, 134217729);
         }, [this] { EXPECT_EQ(doc->get_wv_len(), 134217729u); }, "134,217,728 points"},
        // A file that cannot be named twice (a stray odd byte, as where the file system has
        // no second names) must be copied for the step, and the disk is full by then.
        {"Waveform Properties, frequency, on a full disk where the step must copy the samples", [this] {
             {
                 lib_fd_t fd = lib_open_rw(doc->get_wave_data()->samples.get_path());
                 ASSERT_EQ(lib_pwrite_all(fd.get(), "x", 1, 2 * doc->get_wv_len()), 1u);
             }
             click(window->controls.btn_wv_property);
             QPointer<ui_wv_property_form_t> form = open_dialog<ui_wv_property_form_t>(window.get());
             ASSERT_TRUE(form);
             test_fsize_limit_t full(1024);
             ASSERT_TRUE(full.ok());
             for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                 if (f->get_unit_type() == 1)
                     create_test::type_base(f, "500");
             if (form && form->isVisible())
                 click(button(form, "OK"));
         }, [this] { EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 500.0); }, "no room left on the disk"},
    };
    for (const unrecorded_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sine_and_a_step();
        ASSERT_EQ(doc->get_undo_stack()->count(), 2);
        doc->set_saved(true);
        prompt_script_t prompts;
        c.edit();
        c.edited();
        const std::vector<short int> samples = doc_samples(doc);
        const double freq = *doc->wave_object->get_freq();
        EXPECT_FALSE(doc->is_saved());
        EXPECT_EQ(doc->get_undo_stack()->count(), 0) << "no step is left to undo over the edit";
        EXPECT_FALSE(window->undo_action()->isEnabled());
        EXPECT_EQ(prompts.texts.size(), 1) << prompts.texts.join("|").toStdString();
        const QString told = prompts.texts.value(0);
        EXPECT_TRUE(told.startsWith("This edit cannot be undone")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.why)) << told.toStdString();
        undo();
        redo();
        c.edited();
        EXPECT_EQ(doc_samples(doc), samples) << "Undo and Redo change nothing";
        EXPECT_EQ(*doc->wave_object->get_freq(), freq);
        EXPECT_EQ(prompts.texts.size(), 1);
    }
}

} // namespace
