// Cut and Copy after every edit that changes a document's length, driven through the main
// window's keys as a user drives it: they take the samples the zone and its Points fields
// show. The edits of a short document say nothing besides what they do.
#include "document_keys_fixture.h"

namespace {

class EditKeys : public DocumentKeys
{
protected:
    void SetUp() override
    {
        DocumentKeys::SetUp();
        doc = open_short_document();
        ASSERT_NE(doc, nullptr);
        set_doc_samples(doc, old);
        doc->set_wave_data(*doc->get_wave_data());
    }

    const std::vector<short int> old = ramp_of(100);
    const std::vector<short int> copied = slice(ramp_of(100), 10, 20); // by the cases that copy first
};

struct length_edit_case_t
{
    const char *name;
    std::function<void()> edit;
    uint32 length;                  // after the edit
    bool shown;                     // whether a zone is shown
    std::pair<double, double> zone; // the zone shown
    QStringList fields;             // Start, End and Deta of the selection's Points
    std::vector<short int> taken;   // what Copy, then Cut, take (nothing when no zone is shown)
    std::vector<short int> left;    // the document after the Cut
};

// A whole-waveform selection becomes the zone it shows when the length changes: an edit
// never widens what the user selected, so after it Cut and Copy take the zone as shown.
TEST_F(EditKeys, CutAndCopyTakeWhatTheZoneShowsAfterEveryLengthChange)
{
    const std::vector<short int> &o = old;
    const std::vector<short int> &c = copied;
    auto copy_then_select_all = [this] {
        drag_zone(10, 19);
        key(Qt::Key_C);
        key(Qt::Key_A);
    };
    const length_edit_case_t cases[] = {
        {"select all, copy, paste at the end", [this] {
             key(Qt::Key_A);
             key(Qt::Key_C);
             paste("Append to the waveform");
         }, 200, true, {0, 99}, {"1", "100", "99"}, o, o},
        {"paste at the start", [&] {
             copy_then_select_all();
             paste("Prepend to the waveform");
         }, 110, true, {0, 99}, {"1", "100", "99"}, concat({c, slice(o, 0, 90)}), slice(o, 90, 100)},
        {"paste at the end", [&] {
             copy_then_select_all();
             paste("Append to the waveform");
         }, 110, true, {0, 99}, {"1", "100", "99"}, o, c},
        {"paste between the X cursors", [&] {
             QTest::mouseClick(window->controls.btn_x_cursors, Qt::LeftButton);
             doc->cursor->set_x1_pos(30);
             doc->cursor->set_x2_pos(60);
             copy_then_select_all();
             paste("Replace between X Cursors");
         }, 79, true, {0, 78}, {"1", "79", "78"}, concat({slice(o, 0, 30), c, slice(o, 61, 100)}), {}},
        {"paste at the active cursor", [&] {
             copy_then_select_all();
             doc->plot->get_picker()->update_pos_slot_func(50.0f, 0.0f);
             paste("Paste to active cursor");
         }, 110, true, {0, 99}, {"1", "100", "99"}, concat({slice(o, 0, 50), c, slice(o, 50, 90)}), slice(o, 90, 100)},
        {"cut of a zone", [this] {
             drag_zone(10, 19);
             key(Qt::Key_X);
         }, 90, true, {10, 19}, {"11", "20", "9"}, slice(o, 20, 30), concat({slice(o, 0, 10), slice(o, 30, 100)})},
        {"cut of everything", [this] {
             key(Qt::Key_A);
             key(Qt::Key_X);
         }, 0, false, {0, 0}, {"1", "1", "0"}, {}, {}},
        {"undo of a cut", [this] {
             drag_zone(10, 19);
             key(Qt::Key_X);
             key(Qt::Key_A);
             undo();
         }, 100, true, {0, 89}, {"1", "90", "89"}, slice(o, 0, 90), slice(o, 90, 100)},
        {"undo of a paste", [&] {
             copy_then_select_all();
             paste("Append to the waveform");
             key(Qt::Key_A);
             undo();
         }, 100, true, {0, 99}, {"1", "100", "99"}, o, {}},
        {"redo of a paste", [&] {
             copy_then_select_all();
             paste("Append to the waveform");
             undo();
             key(Qt::Key_A);
             redo();
         }, 110, true, {0, 99}, {"1", "100", "99"}, o, c},
        {"redo of a cut", [this] {
             drag_zone(10, 19);
             key(Qt::Key_X);
             undo();
             key(Qt::Key_A);
             redo();
         }, 90, true, {0, 89}, {"1", "90", "89"}, concat({slice(o, 0, 10), slice(o, 20, 100)}), {}},
    };
    for (const length_edit_case_t &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        k.edit();
        ASSERT_EQ(doc->get_wv_len(), k.length);
        EXPECT_EQ(doc->cursor->is_selzone_visible(), k.shown);
        if (k.shown) {
            EXPECT_EQ(doc->cursor->get_selzone_range(), k.zone);
        }
        EXPECT_EQ(points_fields(), k.fields);

        // Copy, then Cut: both take the samples shown selected; with none shown the copy
        // buffer keeps what it held.
        const std::vector<short int> taken = k.shown ? k.taken : copy_buffer();
        key(Qt::Key_C);
        EXPECT_EQ(copy_buffer(), taken) << "copy";
        key(Qt::Key_X);
        EXPECT_EQ(copy_buffer(), taken) << "cut";
        EXPECT_EQ(doc_samples(doc), k.left) << "left after the cut";
    }
}

// Every edit that writes a short document's samples anew (no display points to make on
// the way) says nothing on standard error, where it used to report a failed rewrite before
// it succeeded, and leaves no scratch file in the working folder.
TEST_F(EditKeys, EditsOfAShortDocumentSayNothingAndLeaveNoScratchFile)
{
    const struct
    {
        const char *name;
        std::function<void()> edit;
        uint32 length; // after the edit
    } cases[] = {
        {"cut of a zone", [this] {
             drag_zone(10, 19);
             key(Qt::Key_X);
         }, 90},
        {"paste at the end", [this] {
             drag_zone(10, 19);
             key(Qt::Key_C);
             paste("Append to the waveform");
         }, 110},
        {"a fixed range wider than the samples", [this] {
             display_properties(false, -5.0, 5.0);
         }, 100},
        {"Y auto-scale after a fixed range", [this] {
             display_properties(false, -5.0, 5.0);
             display_properties(true);
         }, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int steps = doc->get_undo_stack()->count();
        testing::internal::CaptureStderr();
        c.edit();
        // What the offscreen platform says of a dialog shown is not the program's.
        QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        err.remove("This plugin does not support propagateSizeHints()\n");
        EXPECT_EQ(err.toStdString(), "");
        EXPECT_EQ(doc->get_wv_len(), c.length);
        EXPECT_GT(doc->get_undo_stack()->count(), steps) << "the edit was made";
        EXPECT_EQ(QDir::current().entryList({"*_temp.bin"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

} // namespace
