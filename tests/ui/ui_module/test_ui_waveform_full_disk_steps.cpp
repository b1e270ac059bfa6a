// An edit refused on a small disk leaves the document as it was, and with it everything a
// user can reach: its frequency, the steps and the Redo ahead of them, the range the view
// shows and whether the samples are still the shape their parameters make. So does a
// result that gives every sample the volts it has. Each made as a user makes it through
// the main window, each beside the same edit with room enough.
#include "full_disk_fixture.h"
#include "test_fs_stand_in.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "lib_wv_file_buffer.h"
#include "ui_instr_model_form.h"
#include "ui_wv_settings_form.h"
#include "ui_xp_scale_draw.h"

namespace {

// Half the points of a document of model 0 at 30 MHz, cut or pasted over, at the same
// rate: 60 MHz, where the model's rails narrow from ±12 V to ±6 V.
constexpr uint32 k_points = 200000, k_half = k_points / 2;
constexpr uint64 k_half_file = uint64(k_half) * 2;

class RefusedWhole : public SmallDisk
{
protected:
    // Cut the first half.
    void cut_half()
    {
        drag_zone(0, k_half - 1);
        key(Qt::Key_X);
    }

    // The copy buffer in place of the first half and ten samples more.
    void paste_over_half()
    {
        click(window->controls.btn_x_cursors);
        ASSERT_TRUE(doc->cursor->is_x_cursor_visible());
        doc->cursor->set_x1_pos(0);
        doc->cursor->set_x2_pos(k_half + 9);
        paste("Replace between X Cursors");
    }

    struct edit_t
    {
        const char *name;
        // The document and what is copied, with all the room there is.
        std::function<void()> prepare;
        std::function<void()> edit;
    };

    // A window and document of its own for the edit, with all the room there is.
    void start_anew(const edit_t &e)
    {
        TearDown();
        SetUp();
        e.prepare();
    }

    // A 1 V sine under a fixed range of ±12 V, whose full scale of 24 V is past the rails
    // at 60 MHz: the first half cut, or ten samples copied and pasted over it.
    edit_t wide_cut()
    {
        return {"Cut", [this] { model0_wide_sine(k_points, "30000000"); }, [this] { cut_half(); }};
    }
    edit_t wide_paste()
    {
        return {"Paste",
                [this] {
                    model0_wide_sine(k_points, "30000000");
                    ASSERT_FALSE(HasFatalFailure());
                    drag_zone(0, 9);
                    key(Qt::Key_C);
                    ASSERT_EQ(copy_buffer().size(), 10u);
                },
                [this] { paste_over_half(); }};
    }
    // The copy buffer widens the scale: it holds 3 V to 5 V, past the document's full scale
    // of -11 V to 1 V (a sine of 12 V on -5 V, its lower lobe first); at 60 MHz that wider
    // scale is past a rail, which the samples left with the copy are not.
    edit_t widening_paste()
    {
        return {"Paste widening the scale",
                [this] {
                    new_document(k_points, 1000.0f);
                    ASSERT_NE(doc, nullptr);
                    click(window->commands.btn_bswv[0]);
                    ui_stdwvform_t *f = open_dialog<ui_stdwvform_t>(window.get());
                    ASSERT_NE(f, nullptr);
                    ui_instr_model_form_t *m = f->get_model_form();
                    m->model_comb->setCurrentIndex(int(INSTR_ZQW8000A));
                    emit m->model_comb->activated(int(INSTR_ZQW8000A));
                    const QString points = QString::number(k_points);
                    type_and_leave(f, f->get_frame(ui_stdwvform_t::F_POINTS), UI_PREFIX_NONE, points);
                    type_and_leave(f, f->get_frame(ui_stdwvform_t::F_FREQ), UI_PREFIX_NONE, "30000000");
                    type_and_leave(f, f->get_frame(ui_stdwvform_t::F_PHASE), UI_PREFIX_NONE, "180");
                    type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, "12000");
                    type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, "-5000");
                    click(f->get_form()->btn_ok);
                    ASSERT_EQ(doc->get_wv_len(), k_points);
                    ASSERT_EQ(*doc->wave_object->get_freq(), 30e6);
                    ASSERT_EQ(doc->get_wave_data()->amp, 12.0f);
                    ASSERT_EQ(doc->get_wave_data()->offset, -5.0f);
                    lib_wv_data_t<short int> *copy = doc->get_data();
                    std::vector<short int> ten(10);
                    for (size_t i = 0; i < ten.size(); ++i)
                        ten[i] = short(i % 2 ? -32767 : 32767);
                    ASSERT_TRUE(copy->samples.resize(0, 0));
                    ASSERT_TRUE(copy->samples.write(0, ten.data(), 10));
                    copy->amp = 2.0f;
                    copy->offset = 4.0f;
                },
                [this] { paste_over_half(); }};
    }

    void TearDown() override
    {
        g_links_left = -1;
        SmallDisk::TearDown();
    }

    // `edit` with `room` bytes free: made as one step with no message, or refused with the
    // disk's one message and nothing changed. Which one.
    bool edit_at_room(uint64 room, const std::function<void()> &edit)
    {
        const doc_state_t before = state();
        const doc_marks_t marks_before = marks();
        prompt_script_t prompts;
        EXPECT_TRUE(test_working_disk().leave_room(room)) << test_working_disk().room();
        edit();
        test_working_disk().free_room();
        g_links_left = -1;
        if (!prompts.texts.isEmpty()) {
            EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message, naming the disk";
            expect_same(state(), before);
            expect_same(marks(), marks_before);
            EXPECT_EQ(doc->plot->get_xp_scale_draw()->get_wave_points(), double(before.count));
            return false;
        }
        EXPECT_EQ(doc->get_undo_stack()->index(), marks_before.step + 1) << "one step";
        EXPECT_EQ(doc->get_undo_stack()->count(), doc->get_undo_stack()->index()) << "no Redo ahead";
        return true;
    }
};

// New Waveform, model 1 at 59,999,999 Hz with 1,232 points: the sample rate it stores is
// not frequency × count to the last bit. A Cut refused for room records no step for it.
TEST_F(RefusedWhole, ACutRefusedOnANewWaveformRecordsNoStep)
{
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "room enough" : "the disk full");
        TearDown();
        SetUp();
        window->commands.file_blank->trigger();
        ui_wv_settings_t *form = open_dialog<ui_wv_settings_t>(window.get());
        ASSERT_NE(form, nullptr);
        ui_coustom_comb_t *models = form->get_model_form()->model_comb;
        models->setCurrentIndex(int(INSTR_ZQW7000A));
        emit models->activated(int(INSTR_ZQW7000A));
        create_test::type_base(form->get_points_frame(), "1232");
        create_test::type_base(form->get_freq_frame(), "59999999");
        click(form->get_form()->btn_ok);
        doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->get_wv_len(), 1232u);
        ASSERT_EQ(*doc->wave_object->get_freq(), 59999999.0);
        ASSERT_EQ(doc->get_undo_stack()->count(), 0);
        EXPECT_EQ(edit_at_room(room ? 1u << 20 : 0,
                               [this] {
                                   drag_zone(100, 470);
                                   key(Qt::Key_X);
                               }),
                  room);
        if (room) {
            EXPECT_EQ(doc->get_wv_len(), 1232u - 371u);
        }
    }
}

// A Cut or Paste that keeps the rate past a band edge of its model wants the samples
// rewritten for the bound. Where even that is refused, the samples as they were come
// back, set aside by a rename: also where the disk gives no second names (the backup then
// a copy of its own), or none any more by then.
TEST_F(RefusedWhole, AnEditRefusedForTheBoundGetsItsSamplesBackWithoutASecondName)
{
    const edit_t cut = wide_cut(), paste = wide_paste(), widening = widening_paste();
    struct row_t
    {
        const edit_t &edit;
        const char *name;
        int links; // second names the disk gives from the edit on (-1: any)
        uint64 room;
        bool made;
    };
    const row_t rows[] = {
        // The copy buffer and the Cut's own rewrite, not the bound's.
        {cut, "second names given", -1, 5 * k_half_file / 2, false},
        {cut, "second names refused after the backup's", 1, 5 * k_half_file / 2, false},
        {cut, "second names refused after the backup's, room for the bound", 1, 8 * k_half_file, true},
        // The backup's copy too.
        {cut, "no second names", 0, 9 * k_half_file / 2, false},
        {cut, "no second names, room for the bound and the step", 0, 12 * k_half_file, true},
        // The Paste's own rewrite, not the bound's.
        {paste, "second names given", -1, 3 * k_half_file / 2, false},
        {paste, "second names given, room for the bound", -1, 8 * k_half_file, true},
        {paste, "no second names", 0, 7 * k_half_file / 2, false},
        {paste, "no second names, room for the bound and the step", 0, 12 * k_half_file, true},
        {widening, "second names given", -1, 3 * k_half_file / 2, false},
        {widening, "second names given, room for the bound", -1, 8 * k_half_file, true},
        {widening, "no second names", 0, 7 * k_half_file / 2, false},
        {widening, "no second names, room for the bound and the step", 0, 12 * k_half_file, true},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(std::string(r.edit.name) + ", " + r.name);
        start_anew(r.edit);
        ASSERT_FALSE(HasFatalFailure());
        g_links_left = r.links;
        EXPECT_EQ(edit_at_room(r.room, r.edit.edit), r.made);
        if (r.made) {
            EXPECT_EQ(doc->get_wv_len(), k_half);
            EXPECT_EQ(*doc->wave_object->get_wv_len(), k_half);
            EXPECT_EQ(*doc->wave_object->get_freq(), 60e6);
            EXPECT_TRUE(cfg_scale_taken({doc->get_wave_data()->amp, doc->get_wave_data()->offset},
                                        doc->wave_object->scale_bounds()));
        }
    }
}

// Where the samples as they were cannot take the document's name back either, the edit
// stands: its samples with their count and the scale they were written at, together, at
// the frequency the document had (the one that keeps the rate wants the bound's rewrite
// that had no room). The user is told so, and the step takes it back; where the disk
// gives no second names there is no room for the step's copies, and the user is told that
// too. The Paste here widens the scale (widening_paste).
TEST_F(RefusedWhole, AnEditWhoseSamplesCannotComeBackKeepsItsCountAndScaleTogether)
{
    const std::string rate_not_kept = "The edit was made at the frequency the waveform had: there is not enough "
                                      "room on the disk to keep its sample rate.";
    const std::string no_step = "This edit cannot be undone: there is no room left on the disk to keep it. "
                                "The edits before it can no longer be undone either.";
    const edit_t cut = wide_cut(), widening = widening_paste();
    struct row_t
    {
        const edit_t &edit;
        bool pasted; // ten samples of the copy buffer in front, else the first half cut
        bool links;
        uint64 room; // for the edit's own rewrite, not the bound's
    };
    const row_t rows[] = {
        {cut, false, true, 5 * k_half_file / 2},
        {cut, false, false, 9 * k_half_file / 2},
        {widening, true, true, 3 * k_half_file / 2},
        {widening, true, false, 7 * k_half_file / 2},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(std::string(r.edit.name) + (r.links ? "" : ", no second names"));
        start_anew(r.edit);
        ASSERT_FALSE(HasFatalFailure());
        const doc_state_t before = state();
        const doc_marks_t marks_before = marks();
        const std::string path = doc->get_wave_data()->samples.get_path();
        const std::vector<short int> copied = copy_buffer();
        const float copied_amp = doc->get_data()->amp, copied_offset = doc->get_data()->offset;

        prompt_script_t prompts;
        {
            test_put_back_refused_t refused(path);
            ASSERT_TRUE(test_working_disk().leave_room(r.room)) << test_working_disk().room();
            g_links_left = r.links ? -1 : 0;
            r.edit.edit();
            g_links_left = -1;
            test_working_disk().free_room();
            EXPECT_GT(refused.refused(), 0) << "the samples as they were were refused their name back";
        }
        EXPECT_EQ(prompts.texts.join("|").toStdString(), r.links ? rate_not_kept : rate_not_kept + "|" + no_step);
        EXPECT_FALSE(lib_file_exists(lib_wv_aside_path(path))) << "nothing left aside";

        // The count and the scale the samples were written at, together, at 30 MHz.
        const lib_wv_data_t<short int> *d = doc->get_wave_data();
        EXPECT_EQ(doc->get_wv_len(), k_half);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), k_half);
        EXPECT_EQ(doc->plot->get_xp_scale_draw()->get_wave_points(), double(k_half));
        EXPECT_EQ(*doc->wave_object->get_freq(), 30e6);
        EXPECT_TRUE(cfg_scale_taken({d->amp, d->offset}, doc->wave_object->scale_bounds()))
            << d->amp << " V on " << d->offset << " V";
        // Every sample at its volts: the copy's where pasted, the document's elsewhere.
        const std::vector<short int> now = doc_samples(doc);
        ASSERT_EQ(now.size(), size_t(k_half));
        const size_t first = r.pasted ? 10 : 0, kept_from = r.pasted ? k_half + 10 : k_half;
        const auto volts = [](short int c, float amp, float offset) { return offset + c * double(amp) / 65534.0; };
        double worst = 0.0;
        for (size_t i = 0; i < now.size(); ++i) {
            const double want = i < first ? volts(copied[i], copied_amp, copied_offset)
                                          : volts(before.samples[kept_from + i - first], before.amp, before.offset);
            worst = std::max(worst, std::fabs(volts(now[i], d->amp, d->offset) - want));
        }
        EXPECT_LE(worst, double(d->amp) / 65534.0) << "volts kept, at " << d->amp << " V on " << d->offset << " V";
        if (r.pasted) {
            EXPECT_GE(double(d->offset) + d->amp * 0.5, 5.0 - 1e-5) << "the scale widened to 5 V";
        } else {
            EXPECT_EQ(d->amp, before.amp);
            EXPECT_TRUE(copy_buffer() == slice(before.samples, 0, k_half)) << "the copy buffer holds what was cut";
        }

        if (!r.links) {
            EXPECT_EQ(marks().steps, 0) << "no step, nor any before it";
            continue;
        }
        EXPECT_EQ(marks().steps, marks_before.steps + 1) << "one step";
        const doc_state_t after = state();
        undo();
        EXPECT_TRUE(doc_samples(doc) == before.samples) << "undone";
        EXPECT_EQ(doc->get_wave_data()->amp, before.amp);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), k_points);
        EXPECT_EQ(*doc->wave_object->get_freq(), 30e6);
        redo();
        EXPECT_TRUE(doc_samples(doc) == after.samples) << "redone";
        EXPECT_EQ(doc->get_wave_data()->amp, after.amp);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), k_half);
    }
}

// Where not even the Cut's or Paste's own samples can take the document's name (every
// rename onto it refused, as a failing disk may), the samples as they were come back by
// copy, before the user is told: the edit refused with the disk's message, nothing
// changed. Where that copy finds no room either, the document is empty, which is what the
// user is told, and the step brings the samples back. Nothing is left aside either way.
TEST_F(RefusedWhole, AnEditWhoseSamplesCannotTakeTheirPlaceTellsWhatTheDocumentHolds)
{
    const std::string empty_now = "The edit could not be written, and the disk did not let the samples as they were "
                                  "take their place back: the waveform is now empty.";
    const edit_t cut = wide_cut(), paste = wide_paste();
    struct row_t
    {
        const edit_t &edit;
        uint64 room; // the edit's own writes fit; the copy back of the document's file fits or not
        bool copied_back;
    };
    const row_t rows[] = {
        // The cut samples' copy and the document without them, then the whole file back.
        {cut, 4 * k_half_file, true},
        {cut, 5 * k_half_file / 2, false},
        // The document with ten samples in place of its first half, then the whole file back.
        {paste, 3 * k_half_file, true},
        {paste, 3 * k_half_file / 2, false},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(std::string(r.edit.name) + (r.copied_back ? ", room to copy back" : ", no room to copy back"));
        start_anew(r.edit);
        ASSERT_FALSE(HasFatalFailure());
        const doc_state_t before = state();
        const doc_marks_t marks_before = marks();
        const std::string path = doc->get_wave_data()->samples.get_path();

        prompt_script_t prompts;
        {
            test_put_back_refused_t refused(path, true);
            ASSERT_TRUE(test_working_disk().leave_room(r.room)) << test_working_disk().room();
            r.edit.edit();
            test_working_disk().free_room();
            EXPECT_GT(refused.refused(), 0) << "the edit's samples were refused the document's name";
        }
        EXPECT_FALSE(lib_file_exists(lib_wv_aside_path(path))) << "nothing left aside";
        if (r.copied_back) {
            EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message, naming the disk";
            expect_same(state(), before);
            expect_same(marks(), marks_before);
            EXPECT_EQ(doc->plot->get_xp_scale_draw()->get_wave_points(), double(k_points));
            continue;
        }
        EXPECT_EQ(prompts.texts.join("|").toStdString(), empty_now);
        EXPECT_EQ(doc->get_wv_len(), 0u);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), 0u);
        EXPECT_EQ(doc->plot->get_xp_scale_draw()->get_wave_points(), 0.0);
        EXPECT_TRUE(copy_buffer() == before.copy) << "nothing was cut";
        EXPECT_EQ(marks().steps, marks_before.steps + 1) << "one step";
        undo();
        EXPECT_TRUE(doc_samples(doc) == before.samples) << "undone";
        EXPECT_EQ(*doc->wave_object->get_wv_len(), k_points);
        EXPECT_EQ(*doc->wave_object->get_freq(), 30e6);
    }
}

// New samples of another count for the document (a tool's result) come with their count
// at once: the frequency that keeps the rate, and the bound there, are kept on them in the
// same write, or nothing is taken.
TEST_F(RefusedWhole, NewSamplesOfAnotherCountComeWithTheirCountOrNotAtAll)
{
    constexpr uint32 n = 200000, m = 100000;
    for (const double files : {0.5, 1.3}) {
        SCOPED_TRACE(testing::Message() << "room for " << files << " files of the new samples");
        TearDown();
        SetUp();
        model0_wide_sine(n, "30000000");
        ASSERT_FALSE(HasFatalFailure());
        // The document's own first half, at its own scale.
        lib_wv_data_t<short int> result;
        ASSERT_TRUE(result.samples.resize(m, 0));
        const std::vector<short int> all = doc_samples(doc);
        ASSERT_TRUE(result.samples.write(0, all.data(), m));
        result.amp = doc->get_wave_data()->amp;
        result.offset = doc->get_wave_data()->offset;
        const bool made = edit_at_room(uint64(files * m * 2), [&] {
            if (doc->set_wave_data(result) != 0)
                doc->emit_system_info(3);
            doc->commit_edit();
        });
        result.clear();
        EXPECT_EQ(made, files > 1.0);
        if (made) {
            EXPECT_EQ(*doc->wave_object->get_wv_len(), m);
            EXPECT_EQ(doc->get_wv_len(), m);
            EXPECT_EQ(*doc->wave_object->get_freq(), 60e6) << "the rate kept";
            EXPECT_TRUE(cfg_scale_taken({doc->get_wave_data()->amp, doc->get_wave_data()->offset},
                                        doc->wave_object->scale_bounds()));
        }
    }
}

// A Window Function or Filter whose result gives every sample of a DC of 0 V its volts
// changes nothing: no step, the shape still the one its parameters make, and Wave
// Parameter left as it was after it changes nothing either.
TEST_F(RefusedWhole, AToolResultEqualToTheDocumentChangesNothing)
{
    struct tool_t
    {
        const char *name;
        std::function<void()> ok;
    };
    const auto window_ok = [this](int kind) {
        return [this, kind] {
            click(window->controls.btn_window);
            ui_window_form_t *f = open_dialog<ui_window_form_t>(window.get());
            ASSERT_NE(f, nullptr);
            f->get_window_comb()->setCurrentIndex(kind);
            emit f->get_window_comb()->activated(kind);
            click(f->get_form()->btn_ok);
        };
    };
    const tool_t tools[] = {
        {"Window Function, Rectangle", window_ok(0)},
        {"Window Function, Hanning", window_ok(2)},
        {"Window Function, Blackman", window_ok(4)},
        {"Window Function, Force", window_ok(11)},
        {"Filter, OK",
         [this] {
             click(window->controls.btn_filter);
             ui_filter_form_t *f = open_dialog<ui_filter_form_t>(window.get());
             ASSERT_NE(f, nullptr);
             click(f->get_form()->btn_design_filter);
             click(f->get_form()->btn_ok);
         }},
    };
    prompt_script_t prompts;
    for (const instr_zqw_t model : {INSTR_ZQW8000A, INSTR_ZQW6000X, INSTR_ZQW6000X_E}) {
        TearDown();
        SetUp();
        open_document(16384);
        // A DC of 0 V from the Standard dialog, of the model.
        click(window->commands.btn_bswv[4]);
        ui_stdwvform_t *f = open_dialog<ui_stdwvform_t>(window.get());
        ASSERT_NE(f, nullptr);
        ui_instr_model_form_t *m = f->get_model_form();
        m->model_comb->setCurrentIndex(int(model));
        emit m->model_comb->activated(int(model));
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, "0");
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DC);
        ASSERT_TRUE(doc->wave_object->is_plain_shape());
        // A step to undo before the tools: an undo after one must reach it, not the DC.
        undo();
        const doc_marks_t undone = marks();
        redo();
        for (const tool_t &t : tools) {
            SCOPED_TRACE(testing::Message() << "model " << int(model) << ", " << t.name);
            const doc_state_t before = state();
            const doc_marks_t marks_before = marks();
            t.ok();
            ASSERT_FALSE(HasFatalFailure());
            expect_same(state(), before);
            expect_same(marks(), marks_before);
            undo();
            expect_same(marks(), undone);
            redo();
            expect_same(marks(), marks_before);
            click(window->controls.btn_parameter);
            ui_stdwvform_t *p = open_dialog<ui_stdwvform_t>(window.get());
            ASSERT_NE(p, nullptr);
            click(p->get_form()->btn_ok);
            expect_same(state(), before);
            expect_same(marks(), marks_before);
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
