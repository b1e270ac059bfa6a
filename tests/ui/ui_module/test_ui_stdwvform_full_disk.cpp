// Wave Parameter on a disk with little room left, driven through the main window: the
// dialog opens on a copy of the document as it is, or not at all with the message that
// names the disk; a field whose value the copy cannot take for want of room shows the
// copy's value again, with that message.
#include "full_disk_fixture.h"
#include "test_fs_stand_in.h"

namespace {

class WaveParameterFullDisk : public SmallDisk
{
protected:
    void TearDown() override
    {
        g_links_left = -1;
        SmallDisk::TearDown();
    }

    ui_stdwvform_t *wave_parameter()
    {
        click(window->controls.btn_parameter);
        return open_dialog<ui_stdwvform_t>(window.get());
    }
};

// Model 0, a 1 V sine of a million points at 2.5 MHz. With no room for a copy of its
// samples the dialog would show, and OK make, the generator's defaults (model 2, 1 kHz,
// 16,384 points, 2 V). Alike where the working disk gives no second names of a file,
// where the step then wants copies of its own: without room for them the edit is made and
// says it cannot be undone.
TEST_F(WaveParameterFullDisk, OpensOnTheDocumentAsItIsOrNotAtAll)
{
    constexpr uint32 n = 1000000;
    constexpr uint64 file = uint64(n) * 2;
    struct row_t
    {
        double files; // room left, in sample files
        bool typed;   // an amplitude of 2 V typed before OK
        bool links;   // the disk gives second names of a file
        bool step;    // OK with 2 V typed is kept as a step
    };
    const row_t rows[] = {
        {0.5, false, true, true}, {0.5, true, true, true},   {3, false, true, true},
        {3, true, true, true},    {0.5, false, false, true}, {0.5, true, false, true},
        {3, false, false, true},  {3, true, false, false},   {5, true, false, true},
    };
    const std::string no_step = "This edit cannot be undone: there is no room left on the disk to keep it. "
                                "The edits before it can no longer be undone either.";
    for (const row_t &r : rows) {
        SCOPED_TRACE(testing::Message() << "room for " << r.files << " sample files, "
                                        << (r.typed ? "2 V typed, OK" : "OK untouched")
                                        << (r.links ? "" : ", no second names"));
        TearDown();
        SetUp();
        open_document(n);
        model_sine_into(INSTR_ZQW8000A, n, "1000", "0", "2500000");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(*doc->wave_object->get_freq(), 2.5e6);
        const doc_state_t before = state();
        const doc_marks_t marks_before = marks();
        const bool room = r.files >= 1.0;

        prompt_script_t prompts;
        ASSERT_TRUE(test_working_disk().leave_room(uint64(r.files * double(file)))) << test_working_disk().room();
        g_links_left = r.links ? -1 : 0;
        ui_stdwvform_t *f = wave_parameter();
        if (room) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->get_model_form()->get_instr_type(), INSTR_ZQW8000A);
            EXPECT_EQ(f->get_model_form()->model_comb->currentIndex(), 0);
            EXPECT_EQ(f->get_frame(ui_stdwvform_t::F_FREQ)->get_value(), 2.5e6);
            EXPECT_EQ(f->get_frame(ui_stdwvform_t::F_POINTS)->get_value(), double(n));
            EXPECT_EQ(f->get_frame(ui_stdwvform_t::F_AMP)->get_value(), 1.0);
        } else {
            EXPECT_EQ(f, nullptr) << "no dialog on the defaults";
        }
        if (f) {
            if (r.typed)
                type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, "2000");
            click(f->get_form()->btn_ok);
        }
        test_working_disk().free_room();
        g_links_left = -1;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(open_dialog<ui_stdwvform_t>(window.get()), nullptr) << "nothing left open";

        if (!room || !r.typed) {
            EXPECT_EQ(prompts.texts.join("|").toStdString(), room ? "" : disk_full.toStdString());
            expect_same(state(), before);
            expect_same(marks(), marks_before);
            EXPECT_EQ(doc->wave_object->get_instr_type(), INSTR_ZQW8000A);
            continue;
        }
        // The document's own model, frequency and count at the amplitude typed, as one step.
        EXPECT_EQ(prompts.texts.join("|").toStdString(), r.step ? "" : no_step);
        EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
        EXPECT_EQ(doc->wave_object->get_instr_type(), INSTR_ZQW8000A);
        EXPECT_EQ(*doc->wave_object->get_freq(), 2.5e6);
        EXPECT_EQ(doc->get_wv_len(), n);
        EXPECT_EQ(doc_samples(doc).size(), size_t(n));
        EXPECT_EQ(*doc->wave_object->get_amp(), 2.0f);
        EXPECT_EQ(doc->get_wave_data()->amp, 2.0f);
        if (!r.step) {
            EXPECT_EQ(marks().steps, 0) << "no step, nor any before it";
            continue;
        }
        EXPECT_EQ(marks().steps, marks_before.steps + 1) << "one step";
        undo();
        expect_same(state(), before);
        EXPECT_EQ(*doc->wave_object->get_freq(), 2.5e6);
    }
}

// A ramp of a million points, made again at 2 V by Wave Parameter's Preview and OK. The
// samples they replace are set aside, not copied: with room for the new samples alone both
// are made, where the working disk gives second names of a file and where it gives none
// (where OK's step then wants copies it has no room for, and says so).
TEST_F(WaveParameterFullDisk, PreviewAndOKWantNoRoomForTheSamplesTheyReplace)
{
    constexpr uint32 n = 1000000;
    constexpr uint64 file = uint64(n) * 2;
    const std::string no_step = "This edit cannot be undone: there is no room left on the disk to keep it. "
                                "The edits before it can no longer be undone either.";
    for (const bool links : {true, false})
        for (const double files : {0.5, 1.2, 1.8}) {
            SCOPED_TRACE(testing::Message() << "room for " << files << " sample files"
                                            << (links ? "" : ", no second names"));
            TearDown();
            SetUp();
            open_document(n);
            click(window->commands.btn_bswv[3]);
            ui_stdwvform_t *made = open_dialog<ui_stdwvform_t>(window.get());
            ASSERT_NE(made, nullptr);
            type_and_leave(made, made->get_frame(ui_stdwvform_t::F_POINTS), UI_PREFIX_NONE, QString::number(n));
            type_and_leave(made, made->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, "1000");
            click(made->get_form()->btn_ok);
            ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_RAMP);
            ASSERT_EQ(doc->get_wv_len(), n);
            const doc_state_t before = state();
            const doc_marks_t marks_before = marks();

            ui_stdwvform_t *f = wave_parameter();
            ASSERT_NE(f, nullptr);
            type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, "2000");
            const bool room = files >= 1.0;
            prompt_script_t prompts;
            ASSERT_TRUE(test_working_disk().leave_room(uint64(files * double(file)))) << test_working_disk().room();
            g_links_left = links ? -1 : 0;
            click(f->get_form()->btn_preview);
            EXPECT_EQ(prompts.texts.join("|").toStdString(), room ? "" : disk_full.toStdString()) << "Preview";
            prompts.texts.clear();
            click(f->get_form()->btn_ok);
            test_working_disk().free_room();
            g_links_left = -1;
            const QStringList aside = QDir(QString::fromStdString(test_working_disk().path()))
                                          .entryList({"*_aside.bin"}, QDir::Files | QDir::Hidden);
            EXPECT_TRUE(aside.isEmpty()) << aside.join(" ").toStdString();
            if (!room) {
                EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "OK";
                click(f->get_form()->btn_cancel);
                expect_same(state(), before);
                expect_same(marks(), marks_before);
                continue;
            }
            EXPECT_EQ(prompts.texts.join("|").toStdString(), links ? "" : no_step) << "OK";
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(open_dialog<ui_stdwvform_t>(window.get()), nullptr) << "nothing left open";
            EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_RAMP);
            EXPECT_EQ(doc->get_wv_len(), n);
            EXPECT_EQ(doc_samples(doc).size(), size_t(n));
            EXPECT_EQ(*doc->wave_object->get_amp(), 2.0f);
            EXPECT_EQ(doc->get_wave_data()->amp, 2.0f);
            EXPECT_EQ(marks().steps, links ? marks_before.steps + 1 : 0);
        }
}

// Model 0, a 1 V sine under a fixed range of ±12 V (its full scale 24 V) at 59.5 MHz:
// an offset, a frequency past 60 MHz (±6 V rails) or a model of narrower rails each want
// the copy's samples rewritten. With little room that is refused: the field shows the
// copy's value again, with one message, and OK then leaves the document as it was.
TEST_F(WaveParameterFullDisk, AFieldTheCopyCannotTakeIsPutBack)
{
    constexpr uint32 n = 100000;
    constexpr uint64 little = 64u << 10; // a third of a sample file
    struct row_t
    {
        const char *name;
        std::function<void(ui_stdwvform_t *)> edit;
        // The value the dialog shows, and the one its copy holds.
        std::function<double(ui_stdwvform_t *)> shown, held;
        double was, asked;
    };
    const auto field = [](ui_stdwvform_t::frame_id_t id) {
        return [id](ui_stdwvform_t *f) { return f->get_frame(id)->get_value(); };
    };
    const row_t rows[] = {
        {"Offset 100 mV",
         [](ui_stdwvform_t *f) {
             type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, "100");
         },
         field(ui_stdwvform_t::F_OFFSET), [](ui_stdwvform_t *f) { return double(*f->get_wave_object()->get_offset()); },
         0.0, 0.1},
        {"Frequency 60.1 MHz",
         [](ui_stdwvform_t *f) {
             type_and_leave(f, f->get_frame(ui_stdwvform_t::F_FREQ), UI_PREFIX_NONE, "60100000");
         },
         field(ui_stdwvform_t::F_FREQ), [](ui_stdwvform_t *f) { return *f->get_wave_object()->get_freq(); },
         59.5e6, 60.1e6},
        {"Model 2",
         [](ui_stdwvform_t *f) {
             ui_instr_model_form_t *m = f->get_model_form();
             m->model_comb->setCurrentIndex(2);
             emit m->model_comb->activated(2);
         },
         [](ui_stdwvform_t *f) {
             ui_instr_model_form_t *m = f->get_model_form();
             EXPECT_EQ(m->model_comb->currentIndex(), int(m->get_instr_type())) << "the combo and the frame";
             return double(m->get_instr_type());
         },
         [](ui_stdwvform_t *f) { return double(f->get_wave_object()->get_instr_type()); }, 0.0, 2.0},
    };
    for (const row_t &r : rows)
        for (const bool room : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (room ? ", room enough" : ", little room"));
            TearDown();
            SetUp();
            model0_wide_sine(n, "59500000");
            ASSERT_FALSE(HasFatalFailure());
            const doc_state_t before = state();
            const doc_marks_t marks_before = marks();
            ui_stdwvform_t *f = wave_parameter();
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(float(r.held(f)), float(r.was));

            prompt_script_t prompts;
            if (!room) {
                ASSERT_TRUE(test_working_disk().leave_room(little)) << test_working_disk().room();
            }
            r.edit(f);
            test_working_disk().free_room();
            EXPECT_EQ(prompts.texts.join("|").toStdString(), room ? "" : disk_full.toStdString());
            EXPECT_EQ(float(r.held(f)), float(room ? r.asked : r.was)) << "the copy";
            EXPECT_EQ(float(r.shown(f)), float(r.held(f))) << "the dialog shows the copy";
            if (room) {
                click(f->get_form()->btn_cancel);
                continue;
            }
            click(f->get_form()->btn_ok);
            EXPECT_EQ(open_dialog<ui_stdwvform_t>(window.get()), nullptr);
            EXPECT_EQ(prompts.texts.size(), 1) << prompts.texts.join("|").toStdString();
            expect_same(state(), before);
            expect_same(marks(), marks_before);
        }
}

} // namespace
