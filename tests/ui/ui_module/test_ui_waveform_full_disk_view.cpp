// Changes refused for want of room that must not move anything around the document
// either: the range Display Properties shows.
#include "full_disk_fixture.h"

#include "ui_preview_plot.h"

namespace {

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

} // namespace
