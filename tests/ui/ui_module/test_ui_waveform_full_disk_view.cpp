// Changes refused for want of room that must not move anything around the document
// either: the range Display Properties shows, and which document is the active one after
// a file could not be opened.
#include "full_disk_fixture.h"
#include "text_rows.h"

#include "ui_preview_plot.h"

#include <QTemporaryDir>

namespace {

const char *const k_not_written =
    "File read failed, the samples could not be written to the program's working file.\nThe disk may be full.";

// Everything a refused change leaves as it was, with what the plot shows.
class ViewFullDisk : public SmallDisk
{
protected:
    static constexpr uint32 points = 16384;

    struct seen_t
    {
        doc_state_t doc;
        doc_marks_t marks;
        ui_range_t axis;
        QImage picture;
    };
    seen_t seen() const
    {
        QApplication::processEvents();
        return {state(), marks(), doc->plot->get_yleft_interval(), doc->grab().toImage()};
    }
    void expect_same(const seen_t &now, const seen_t &before) const
    {
        SmallDisk::expect_same(now.doc, before.doc);
        SmallDisk::expect_same(now.marks, before.marks);
        EXPECT_EQ(now.axis, before.axis) << "the volts axis";
        EXPECT_TRUE(now.picture == before.picture) << "the document window looks as it did";
    }
};

// Model 2, a 1 V sine of 16,384 points, shown over -10 .. 10 V (past its full scale, so
// the samples are rewritten for it) or with Auto Scale (after such a range, back to the
// sine's own span): with no room or 8 KiB the disk's message, and the samples, the steps,
// the Redo ahead, the range of the view and the axis drawn all as they were, so that the
// same OK with room is a new range again and makes it in one step, which Undo takes back.
TEST_F(ViewFullDisk, ARangeRefusedForRoomLeavesTheViewAsItWas)
{
    struct row_t
    {
        const char *what;
        bool auto_scale;
    };
    for (const row_t row : {row_t{"a fixed range", false}, row_t{"Auto Scale", true}}) {
        for (uint64 room : {uint64(0), uint64(8) << 10}) {
            SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(room >> 10) + " KiB free");
            TearDown();
            SetUp();
            open_document(points);
            model_sine_into(INSTR_ZQW6000X, points, "1000", "0");
            ASSERT_FALSE(HasFatalFailure());
            if (row.auto_scale) {
                display_properties(false, -10.0, 10.0);
                ASSERT_EQ(doc->get_wave_data()->amp, 20.0f);
            }
            // A step undone: its Redo is ahead and stays there.
            drag_zone(100, 199);
            key(Qt::Key_X);
            undo();
            ASSERT_EQ(doc->get_undo_stack()->index(), doc->get_undo_stack()->count() - 1);
            const seen_t before = seen();
            {
                prompt_script_t prompts;
                ASSERT_TRUE(test_working_disk().leave_room(room)) << test_working_disk().room();
                display_properties(row.auto_scale, -10.0, 10.0);
                test_working_disk().free_room();
                EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message";
            }
            expect_same(seen(), before);

            // With room, the same OK: the new range in one step, the Redo ahead gone.
            prompt_script_t prompts;
            display_properties(row.auto_scale, -10.0, 10.0);
            EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            EXPECT_EQ(doc->get_undo_stack()->count(), before.marks.step + 1) << "one step";
            EXPECT_EQ(doc->get_view_setting().auto_scale, row.auto_scale);
            EXPECT_NE(doc->get_wave_data()->amp, before.doc.amp) << "the samples rescaled";
            if (!row.auto_scale) {
                EXPECT_EQ(doc->plot->get_yleft_interval(), ui_range_t(-10.0, 10.0));
            }
            // Undone, all as before the refusal but the Redo ahead, now this step.
            undo();
            seen_t undone = before;
            undone.marks.steps = before.marks.step + 1;
            expect_same(seen(), undone);
        }
    }
}

// A .csv of 16,384 values at a frequency whose rails want them rewritten: refused with
// 8 KiB free.
class OpenFullDisk : public SmallDisk
{
protected:
    void SetUp() override
    {
        SmallDisk::SetUp();
        ASSERT_TRUE(outside.isValid());
        write_wide_csv(wide(), 16384);
    }
    QString wide() const { return outside.filePath("wide.csv"); }

    QTemporaryDir outside;
};

// The program behind another program's window (the system's file dialog in front, as it
// is while File > Open asks for a name) and back.
void application_active(bool active)
{
    QEvent e(active ? QEvent::ApplicationActivate : QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &e);
}

// With many documents open, one of them the current one, a file refused for room opens no
// document and leaves that one current, also while the program is behind another's
// window, where the MDI area names no active sub-window: the main window's document, its
// sub-window and its steps, with one message; the same file with room then opens as the
// current document.
TEST_F(OpenFullDisk, AFileRefusedForRoomKeepsTheActiveDocument)
{
    struct row_t
    {
        int documents;
        int current;
        bool in_front;
    };
    for (const row_t row : {row_t{31, 15, true}, row_t{31, 15, false}, row_t{31, 30, false}, row_t{3, 1, false}}) {
        SCOPED_TRACE(testing::Message() << row.documents << " documents, #" << row.current << " current, the program "
                                        << (row.in_front ? "in front" : "behind another"));
        TearDown();
        SetUp();
        for (int i = 0; i < row.documents; ++i)
            open_document(64);
        const QList<QMdiSubWindow *> subs = window->get_sub_window_list();
        ASSERT_EQ(subs.size(), row.documents);
        window->mdi_area()->setActiveSubWindow(subs[row.current]);
        doc = window->current_wave();
        ASSERT_EQ(doc, qobject_cast<ui_waveform_t *>(subs[row.current]->widget()));
        const doc_state_t before = state();
        const doc_marks_t marks_before = marks();
        application_active(row.in_front);
        {
            prompt_script_t prompts;
            ASSERT_TRUE(test_working_disk().leave_room(8u << 10)) << test_working_disk().room();
            window->open_file_slot_func(wide());
            test_working_disk().free_room();
            EXPECT_EQ(prompts.texts.join("|").toStdString(), k_not_written) << "one message";
        }
        application_active(true);
        QApplication::processEvents();
        EXPECT_EQ(window->get_sub_window_list(), subs) << "no document opened";
        EXPECT_EQ(window->current_wave(), doc) << "the current document";
        EXPECT_EQ(window->mdi_area()->activeSubWindow(), subs[row.current]);
        EXPECT_EQ(window->undo_group()->activeStack(), doc->get_undo_stack());
        expect_same(state(), before);
        expect_same(marks(), marks_before);

        prompt_script_t prompts;
        window->open_file_slot_func(wide());
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        EXPECT_EQ(window->get_sub_window_list().size(), row.documents + 1);
        EXPECT_EQ(window->mdi_area()->activeSubWindow(), window->get_sub_window_list().last());
        EXPECT_EQ(window->current_wave(), window->get_sub_window_list().last()->widget()) << "the file opened";
    }
}

} // namespace
