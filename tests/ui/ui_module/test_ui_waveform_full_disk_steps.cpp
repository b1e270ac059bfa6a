// An edit refused on a small disk leaves the document as it was, and with it everything a
// user can reach: its frequency, the steps and the Redo ahead of them, the range the view
// shows and whether the samples are still the shape their parameters make. So does a
// result that gives every sample the volts it has. Each made as a user makes it through
// the main window, each beside the same edit with room enough.
#include "full_disk_fixture.h"
#include "test_fs_stand_in.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "ui_instr_model_form.h"
#include "ui_wv_settings_form.h"
#include "ui_xp_scale_draw.h"

namespace {

class RefusedWhole : public SmallDisk
{
protected:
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

// A Cut that keeps the rate past a band edge of its model wants the samples rewritten for
// the bound. Where even that is refused, the samples as they were come back from the
// backup: also where the disk, short of room, gives their file no second name by then.
TEST_F(RefusedWhole, ACutRefusedForTheBoundGetsItsSamplesBackWithoutASecondName)
{
    constexpr uint32 n = 200000, half = n / 2;
    constexpr uint64 half_file = uint64(half) * 2;
    struct row_t
    {
        const char *name;
        int links; // second names the disk gives from the Cut on (-1: any)
        uint64 room;
        bool made;
    };
    const row_t rows[] = {
        // The copy buffer and the Cut's own rewrite, not the bound's: the backup, a second
        // name, keeps the old file, and a copy of it back would want a whole file.
        {"second names refused after the backup's", 1, 5 * half_file / 2, false},
        {"second names given", -1, 5 * half_file / 2, false},
        {"second names refused after the backup's, room for the bound", 1, 8 * half_file, true},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        // Half the points cut at the same rate give 60 MHz, where the rails are ±6 V.
        model0_wide_sine(n, "30000000");
        ASSERT_FALSE(HasFatalFailure());
        g_links_left = r.links;
        EXPECT_EQ(edit_at_room(r.room,
                               [this] {
                                   drag_zone(0, half - 1);
                                   key(Qt::Key_X);
                               }),
                  r.made);
        if (r.made) {
            EXPECT_EQ(doc->get_wv_len(), half);
            EXPECT_EQ(*doc->wave_object->get_freq(), 60e6);
            EXPECT_TRUE(cfg_scale_taken({doc->get_wave_data()->amp, doc->get_wave_data()->offset},
                                        doc->wave_object->scale_bounds()));
        }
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
