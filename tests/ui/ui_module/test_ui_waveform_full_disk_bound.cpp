// A change that brings a document a frequency whose rails are narrower than its full
// scale (a file opened at its own frequency, a cut or a paste that keeps the sample rate)
// wants its samples rewritten for the bound: with the room for that it is made whole, in
// one step; without, it is refused whole with one message that names the disk, and
// nothing changes: not the document, its count, frequency and scale, not the copy buffer.
#include "full_disk_fixture.h"

#include "curve_check.h"
#include "text_rows.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "ui_xp_scale_draw.h"

#include <QTemporaryDir>

namespace {

// Model 0's rails narrow from 60 MHz: ±12 V below it, ±6 V from it.
constexpr double k_wide_freq = 59.5e6;

const char *const k_not_written =
    "File read failed, the samples could not be written to the program's working file.\nThe disk may be full.";

std::vector<double> volts_of(const std::vector<short int> &codes, float amp, float offset)
{
    std::vector<double> v;
    v.reserve(codes.size());
    for (short int c : codes)
        v.push_back(double(offset) + c * double(amp) / 65534.0);
    return v;
}

class BoundFullDisk : public SmallDisk
{
protected:
    static constexpr uint32 n = 1000000;
    static constexpr uint64 file = uint64(n) * 2;
    // 10,010 points fewer raise the frequency past 60 MHz at the same rate.
    static constexpr uint32 fewer = 10010;

    // Model 0, a 1 V sine of n points under a fixed range of ±12 V (its full scale 24 V),
    // at 59.5 MHz: all of it with the whole disk free.
    void wide_sine() { model0_wide_sine(n, "59500000"); }

    // The document made by `edit` with `room` bytes free: whole, at the rate kept, its
    // full scale within the rails of its new frequency and its volts kept, as one step
    // that Undo and Redo walk; or refused whole with the disk's message. Which one.
    bool edit_at_room(uint64 room, const std::function<void()> &edit, const std::vector<double> &volts_after)
    {
        const doc_state_t before = state();
        const double rate = *doc->wave_object->get_freq() * double(n);
        const int steps = doc->get_undo_stack()->count();
        prompt_script_t prompts;
        EXPECT_TRUE(test_working_disk().leave_room(room)) << test_working_disk().room();
        edit();
        test_working_disk().free_room();
        const bool made = prompts.texts.isEmpty();
        if (!made) {
            EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString())
                << "one message, naming the disk";
            expect_same(state(), before);
            EXPECT_EQ(*doc->wave_object->get_freq(), k_wide_freq);
            EXPECT_EQ(doc->get_wv_len(), n);
            EXPECT_EQ(doc->get_undo_stack()->count(), steps) << "no step";
            EXPECT_EQ(doc->plot->get_xp_scale_draw()->get_wave_points(), double(n));
            return false;
        }
        const uint32 now = n - fewer;
        EXPECT_EQ(doc->get_wv_len(), now);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), now);
        EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), rate / now) << "the rate kept";
        const lib_wv_data_t<short int> *d = doc->get_wave_data();
        EXPECT_TRUE(cfg_scale_taken({d->amp, d->offset}, doc->wave_object->scale_bounds()))
            << d->amp << " V on " << d->offset << " V";
        const std::vector<double> v = volts_of(doc_samples(doc), d->amp, d->offset);
        EXPECT_EQ(v.size(), volts_after.size());
        double worst = 0.0;
        for (size_t i = 0; i < std::min(v.size(), volts_after.size()); ++i)
            worst = std::max(worst, std::fabs(v[i] - volts_after[i]));
        EXPECT_LE(worst, double(d->amp) / 65534.0 * 0.5 + double(before.amp) / 65534.0 * 0.5) << "the volts kept";
        EXPECT_EQ(curve_values(doc->plot), loaded_afresh(doc)) << "the curve drawn is the samples";
        EXPECT_EQ(doc->get_undo_stack()->count(), steps + 1) << "one step";
        const doc_state_t after = state();
        undo();
        EXPECT_EQ(doc_samples(doc) == before.samples, true) << "undone";
        EXPECT_EQ(doc->get_wave_data()->amp, before.amp);
        EXPECT_EQ(*doc->wave_object->get_freq(), k_wide_freq);
        redo();
        EXPECT_EQ(doc_samples(doc) == after.samples, true) << "redone";
        EXPECT_EQ(doc->get_wave_data()->amp, after.amp);
        EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), rate / now);
        return true;
    }

    // Rooms in sample files: too little for the edit's own rewrite, for it and not for the
    // bound's (the rows that were made past the rails before), and enough for both.
    void at_every_room(const std::function<void()> &prepare, const std::function<void()> &edit,
                       const std::function<std::vector<double>(const std::vector<double> &)> &kept)
    {
        struct room_t
        {
            double files;
            bool made;
        };
        for (const room_t r : {room_t{0.5, false}, room_t{1.3, false}, room_t{1.7, false}, room_t{2.6, true}}) {
            SCOPED_TRACE(testing::Message() << "room for " << r.files << " sample files");
            TearDown();
            SetUp();
            wide_sine();
            prepare();
            if (HasFatalFailure())
                return;
            const lib_wv_data_t<short int> *d = doc->get_wave_data();
            const std::vector<double> want = kept(volts_of(doc_samples(doc), d->amp, d->offset));
            EXPECT_EQ(edit_at_room(uint64(r.files * double(file)), edit, want), r.made);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_F(BoundFullDisk, ACutThatKeepsTheRateIsMadeWholeOrRefusedWhole)
{
    at_every_room([] {},
                  [this] {
                      drag_zone(1000, 1000 + fewer - 1);
                      key(Qt::Key_X);
                  },
                  [](const std::vector<double> &v) {
                      std::vector<double> out(v.begin(), v.begin() + 1000);
                      out.insert(out.end(), v.begin() + 1000 + fewer, v.end());
                      return out;
                  });
}

TEST_F(BoundFullDisk, APasteThatShrinksTheCountIsMadeWholeOrRefusedWhole)
{
    // Ten samples copied, pasted in place of the 10,020 between the X cursors.
    at_every_room(
        [this] {
            drag_zone(0, 9);
            key(Qt::Key_C);
            ASSERT_EQ(copy_buffer().size(), 10u);
            click(window->controls.btn_x_cursors);
            ASSERT_TRUE(doc->cursor->is_x_cursor_visible());
            doc->cursor->set_x1_pos(2000);
            doc->cursor->set_x2_pos(2000 + fewer + 10 - 1);
        },
        [this] { paste("Replace between X Cursors"); },
        [](const std::vector<double> &v) {
            std::vector<double> out(v.begin(), v.begin() + 2000);
            out.insert(out.end(), v.begin(), v.begin() + 10);
            out.insert(out.end(), v.begin() + 2000 + fewer + 10, v.end());
            return out;
        });
}

// A .csv at its own frequency, past the rails the document's model has there: opened
// whole, its values at a scale that model takes there, or not at all with the disk's
// message; never at another frequency, without a word.
TEST_F(SmallDisk, AFileWhoseFrequencyWantsARescaleOpensWholeOrNotAtAll)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    constexpr uint32 points = 16384;
    const QString path = outside.filePath("wide.csv");
    const std::vector<double> values = write_wide_csv(path, points);
    ASSERT_FALSE(HasFatalFailure());
    bool made_any = false, refused_any = false;
    for (uint64 kib = 8; kib <= 104; kib += 16) {
        SCOPED_TRACE(std::to_string(kib) + " KiB free");
        TearDown();
        SetUp();
        open_document(points);
        ui_waveform_t *was = doc;
        ASSERT_EQ(was->wave_object->get_instr_type(), INSTR_ZQW6000X) << "the default model";
        prompt_script_t prompts;
        ASSERT_TRUE(test_working_disk().leave_room(kib << 10)) << test_working_disk().room();
        window->open_file_slot_func(path);
        test_working_disk().free_room();
        doc = window->current_wave();
        // The reader's file, its values coded once at the scale the bound takes: 32 KiB.
        EXPECT_EQ(prompts.texts.isEmpty(), kib >= 40);
        if (!prompts.texts.isEmpty()) {
            refused_any = true;
            EXPECT_EQ(prompts.texts.join("|").toStdString(), k_not_written) << "one message, naming the disk";
            EXPECT_EQ(doc, was) << "no document opened";
            EXPECT_EQ(window->mdi_area()->subWindowList().size(), 1);
            continue;
        }
        made_any = true;
        ASSERT_NE(doc, was);
        EXPECT_EQ(*doc->wave_object->get_freq(), 3e7) << "the file's own frequency";
        EXPECT_EQ(doc->get_wv_len(), points);
        const lib_wv_data_t<short int> *d = doc->get_wave_data();
        EXPECT_TRUE(cfg_scale_taken({d->amp, d->offset}, doc->wave_object->scale_bounds()))
            << d->amp << " V on " << d->offset << " V";
        const std::vector<double> v = volts_of(doc_samples(doc), d->amp, d->offset);
        double worst = 0.0;
        for (uint32 i = 0; i < points; ++i)
            worst = std::max(worst, std::fabs(v[i] - values[i]));
        EXPECT_LE(worst, d->amp / 65534.0 * 0.5) << "the file's values, each on its nearest code";
        EXPECT_EQ(doc->get_undo_stack()->count(), 0);
    }
    EXPECT_TRUE(made_any);
    EXPECT_TRUE(refused_any);
}

} // namespace
