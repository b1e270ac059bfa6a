// Edits of the document window through an owner harness: copy, cut, paste, invert,
// mirror and undo/redo, each read back from the sample file.
#include "waveform_harness.h"

#include "cfg_if_bswv_dc.h"
#include "cfg_instr_limit.h"
#include "lib_file_io.h"
#include "plat_mem.h"
#include "ui_paste_option.h"
#include "ui_plot_loader.h"
#include "ui_qwt_plot_curve.h"
#include "ui_prompt.h"
#include "ui_wave_command.h"
#include "ui_waveform_cursor_sel.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <qwt_scale_div.h>
#include <gtest/gtest.h>

#include "find_child.h"
#include "test_fsize_limit.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <omp.h>
#include <functional>

namespace {

ui_paste_option_t *open_paste_dialog(ui_waveform_t *win)
{
    win->show_paste_option_form();
    return win->findChild<ui_paste_option_t *>();
}

class prompt_capture_t
{
public:
    explicit prompt_capture_t(QMessageBox::StandardButton press = QMessageBox::Ok)
    {
        ui_prompt_t::set_answer_hook([this, press](QMessageBox &box) {
            texts.push_back(box.text());
            return press;
        });
    }
    ~prompt_capture_t() { ui_prompt_t::set_answer_hook(ui_prompt_answer_hook_t()); }
    std::vector<QString> texts;
};

// A ramp, then an invert and a mirror of parts of it: the three states in order.
std::vector<std::vector<short int>> ramp_invert_mirror(waveform_harness_t &h)
{
    h.set_samples(ramp(1000, -500));
    std::vector<std::vector<short int>> states{h.samples()};
    h.select_zone(100, 199);
    h.win->invert_waveform();
    states.push_back(h.samples());
    h.select_zone(0, 499);
    h.win->mirror_waveform();
    states.push_back(h.samples());
    return states;
}

TEST(UiWvUndoStack, ReportsEachIndexChangeWithTheCommandToRestore)
{
    ui_wv_undo_stack_t stack;
    QSignalSpy spy(&stack, SIGNAL(clicked_undo_redo_signal(int, bool)));
    ASSERT_TRUE(spy.isValid());
    cfg_if_bswv_dc_t a;
    lib_wv_data_t<short int> b;
    for (int i = 0; i < 3; ++i)
        stack.push(new ui_wave_command_t(a, a.clone_params(), b));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 2);
    EXPECT_FALSE(spy.at(2).at(1).toBool());
    spy.clear();
    stack.setIndex(3);
    EXPECT_EQ(spy.count(), 0) << "the same index reports nothing";
    const std::pair<int, bool> expected[] = {{1, true}, {0, true}, {0, true}};
    for (const auto &e : expected) {
        stack.undo();
        ASSERT_FALSE(spy.isEmpty());
        EXPECT_EQ(spy.last().at(0).toInt(), e.first);
        EXPECT_EQ(spy.last().at(1).toBool(), e.second);
    }
    stack.redo();
    EXPECT_EQ(spy.last().at(0).toInt(), 0);
    EXPECT_FALSE(spy.last().at(1).toBool());
}

// A snapshot that cannot be brought back (no scratch file can be made, as on a full disk):
// the samples stay, and so does the stack's index, so that Undo and Redo still name the
// state the document is in.
TEST(UiWaveform, UndoThatCannotRestoreKeepsTheIndexWithTheSamples)
{
    waveform_harness_t h(1000);
    const std::vector<std::vector<short int>> states = ramp_invert_mirror(h);
    ASSERT_EQ(h.undo_index(), 2);

    // The scratch name of every sample file the restore could claim taken by a folder.
    QStringList blockers;
    for (int n = 0; n < 100; ++n) {
        const std::string store = QDir::currentPath().toStdString() + "/.wave_data_buffer" +
                                  (n ? "_" + std::to_string(n) : std::string()) + ".bin";
        blockers << QString::fromStdString(lib_wv_scratch_path(store));
        ASSERT_TRUE(QDir().mkpath(blockers.back() + "/x"));
    }
    QSignalSpy refused(h.win.data(), SIGNAL(system_info_signal(int32)));
    h.undo->trigger();
    EXPECT_EQ(h.undo_index(), 2);
    EXPECT_EQ(h.samples(), states[2]);
    EXPECT_FALSE(h.redo->isEnabled());
    EXPECT_TRUE(h.undo->isEnabled());
    EXPECT_EQ(refused.count(), 1);

    for (const QString &b : blockers)
        ASSERT_TRUE(QDir(b).removeRecursively());
    h.undo->trigger();
    EXPECT_EQ(h.undo_index(), 1);
    EXPECT_EQ(h.samples(), states[1]);
    h.redo->trigger();
    EXPECT_EQ(h.undo_index(), 2);
    EXPECT_EQ(h.samples(), states[2]);
}

TEST(UiWaveform, NewWindowStartsEmptyHandedAndZeroFilled)
{
    waveform_harness_t h(1000, 2000.0f);
    EXPECT_EQ(h.win->status, 0);
    EXPECT_EQ(h.win->get_wv_len(), 1000u);
    EXPECT_EQ(h.samples(), std::vector<short int>(1000, 0));
    EXPECT_EQ(h.win->get_select_kind(), 2);
    EXPECT_EQ(h.win->get_mouse_func(), UI_MOUSE_NORMAL);
    EXPECT_FALSE(h.win->cursor->is_x_cursor_visible());
    EXPECT_FALSE(h.win->cursor->is_selzone_visible());
    EXPECT_EQ(h.win->get_select_range().end, 999.0);
    EXPECT_EQ(h.undo_count(), 0);
    EXPECT_FALSE(h.win->has_data());
    EXPECT_EQ(h.win->get_view_setting().curve_style, UI_CURVE_LINES);
    EXPECT_EQ(*h.win->wave_object->get_freq(), 2000.0);
}

TEST(UiWaveform, ThreeEditsUndoAndRedoRestoreEachState)
{
    waveform_harness_t h(1000);
    std::vector<std::vector<short int>> states = ramp_invert_mirror(h);
    h.select_zone(10, 19);
    h.win->cut_waveform();
    states.push_back(h.samples());
    ASSERT_EQ(states[3].size(), 990u);
    ASSERT_EQ(h.undo_count(), 3);
    EXPECT_NE(states[1], states[0]);
    EXPECT_NE(states[2], states[1]);
    EXPECT_FALSE(h.win->is_saved());

    for (int k = 2; k >= 0; --k) {
        h.undo->trigger();
        EXPECT_EQ(h.undo_index(), k);
        EXPECT_EQ(h.samples(), states[k]) << "after undo to " << k;
    }
    EXPECT_FALSE(h.undo->isEnabled());
    for (int k = 1; k <= 3; ++k) {
        h.redo->trigger();
        EXPECT_EQ(h.samples(), states[k]) << "after redo to " << k;
    }
}

struct undo_axis_case_t
{
    float amp, offset;
    std::vector<short int> samples;
    double low, high;
};

// Undo and Redo show the amplitude axis in volts from the restored amplitude and offset,
// never the raw sample range. Samples given without an amplitude are held at the
// model's least one (2 mV), about their offset.
TEST(UiWaveform, UndoAndRedoScaleTheAmplitudeAxisInVolts)
{
    const undo_axis_case_t cases[] = {
        {2.0f, 0.0f, {-32767, 32767, 0, 100}, -1.0, 1.0},
        {4.0f, 1.0f, {-32767, 32767, 0, 100}, -1.0, 3.0},
        {2.0f, 0.0f, {0, 0, 0, 0}, -1.0, 1.0},
        {0.0f, 0.5f, {-32768, -32768, -32768, -32768}, 0.499, 0.501},
    };
    for (const undo_axis_case_t &c : cases) {
        waveform_harness_t h(4);
        h.win->get_wave_data()->amp = c.amp;
        h.win->get_wave_data()->offset = c.offset;
        h.set_samples(c.samples);
        h.select_zone(3, 3);
        h.win->cut_waveform();
        ASSERT_EQ(h.undo_count(), 1);
        for (QAction *a : {h.undo, h.redo}) {
            a->trigger();
            const ui_range_t left = h.win->plot->get_yleft_interval();
            EXPECT_NEAR(left.first, c.low, 1e-6) << c.amp << " " << c.offset;
            EXPECT_NEAR(left.second, c.high, 1e-6) << c.amp << " " << c.offset;
            h.win->plot->updateAxes();
            EXPECT_FALSE(h.win->plot->axisScaleDiv(QwtPlot::yLeft).ticks(QwtScaleDiv::MajorTick).isEmpty())
                << "the axis keeps its labels";
        }
    }
}

TEST(UiWaveform, NewStepAfterUndosDropsTheStepsAboveAndTheirFiles)
{
    waveform_harness_t h(200);
    h.set_samples(ramp(200));
    for (double a : {0.0, 20.0, 40.0}) {
        h.select_zone(a, a + 9);
        h.win->invert_waveform();
    }
    const size_t files = sample_files_left().size();
    h.undo->trigger();
    h.undo->trigger();
    h.select_zone(100, 120);
    h.win->invert_waveform();
    EXPECT_EQ(h.undo_count(), 2);
    EXPECT_EQ(sample_files_left().size(), files - 2);
}

TEST(UiWaveform, UnchangedEditRecordsNoStepAndKeepsSavedFlag)
{
    waveform_harness_t h(100);
    h.win->set_saved(true);
    h.win->invert_waveform(); // no zone, no cursors: no range
    h.select_zone(10, 20);
    h.win->invert_waveform(); // zeros negate to zeros
    EXPECT_EQ(h.undo_count(), 0);
    EXPECT_TRUE(h.win->is_saved());
}

TEST(UiWaveform, InvertAndMirrorOfASelection)
{
    waveform_harness_t h(10);
    h.set_samples({1, 2, 3, 4, 5, -32768, 7, 8, 9, 10});
    h.select_zone(0, 4);
    h.win->mirror_waveform();
    EXPECT_EQ(h.samples(), (std::vector<short int>{5, 4, 3, 2, 1, -32768, 7, 8, 9, 10}));
    h.select_zone(5.9, 4.2); // truncated and ordered: 4 .. 5
    h.win->invert_waveform();
    EXPECT_EQ(h.samples(), (std::vector<short int>{5, 4, 3, 2, -1, 32767, 7, 8, 9, 10}));
    // The zone wins over visible X cursors; a range past the end is clamped to it.
    h.win->switch_cursor(0);
    h.win->cursor->set_x1_pos(0);
    h.win->cursor->set_x2_pos(1);
    h.select_zone(8, 50);
    h.win->invert_waveform();
    EXPECT_EQ(h.samples(), (std::vector<short int>{5, 4, 3, 2, -1, 32767, 7, 8, -9, -10}));
    EXPECT_EQ(h.undo_count(), 3);
}

TEST(UiWaveform, InvertAcrossTheBlockBoundary)
{
    const uint32 n = 1048578;
    waveform_harness_t h(n);
    h.set_samples(std::vector<short int>(n, 3));
    h.select_zone(0, 1048576);
    h.win->invert_waveform();
    const std::vector<short int> s = h.samples();
    EXPECT_EQ(std::count(s.begin(), s.end(), -3), 1048577);
    EXPECT_EQ(s.back(), 3);
}

// Invert saturates the lowest code, rewriting a file shared with the backup (the edit
// command) and in place alike: a rescale that hit -32768 leaves no full-scale spike.
TEST(UiWaveform, InvertSaturatesTheLowestCodeOnBothPaths)
{
    const std::vector<short int> in{-32768, -32767, -1, 0, 1, 32766, 32767, -32768};
    const std::vector<short int> out{32767, 32767, 1, 0, -1, -32766, -32767, 32767};
    const struct
    {
        const char *path;
        void (ui_waveform_t::*invert)();
    } paths[] = {{"shared file rewritten", &ui_waveform_t::invert_waveform},
                 {"in place", &ui_waveform_t::_do_invert_waveform}};
    for (const auto &p : paths) {
        SCOPED_TRACE(p.path);
        waveform_harness_t h(uint32(in.size()));
        h.set_samples(in);
        h.select_zone(0, double(in.size() - 1));
        (h.win.data()->*p.invert)();
        EXPECT_EQ(h.samples(), out);
    }
}

// An edit of a document whose file its backup shares is written anew in blocks, spread
// over the team: the same samples with one thread and with eight.
TEST(UiWaveform, InvertAndMirrorOverBlocksAreTheSameOnOneThreadAndEight)
{
    const uint32 n = 2500001, lo = 300, hi = 2400000;
    std::vector<short int> start(n);
    for (uint32 i = 0; i < n; ++i)
        start[i] = static_cast<short int>(i * 7919u);
    start[1000] = -32768;
    std::vector<short int> want = start;
    for (uint32 i = lo; i <= hi; ++i)
        want[i] = want[i] == -32768 ? short(32767) : static_cast<short int>(-want[i]);
    std::reverse(want.begin() + lo, want.begin() + hi + 1);
    const int before = omp_get_max_threads();
    for (int team : {1, 8}) {
        SCOPED_TRACE("team of " + std::to_string(team));
        omp_set_num_threads(team);
        waveform_harness_t h(n);
        h.set_samples(start);
        h.select_zone(lo, hi);
        h.win->invert_waveform();
        h.win->mirror_waveform();
        EXPECT_EQ(h.samples(), want);
        EXPECT_EQ(h.undo_count(), 2);
    }
    omp_set_num_threads(before);
}

// What the screen shows after an edit is the edited waveform: the curve of a positive
// level moves below the middle when it is inverted.
TEST(UiWaveform, EditRepaintsTheShownCurve)
{
    const uint32 n = 40000; // long enough to be reduced for display
    waveform_harness_t h(n);
    h.win->resize(900, 500);
    h.win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.win.data()));
    h.set_samples(std::vector<short int>(n, 20000));
    h.win->select_all();
    auto yellow_rows = [&] {
        QCoreApplication::processEvents();
        QWidget *canvas = h.win->plot->canvas();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(h.win->winId()).toImage();
        const QRect r(canvas->mapTo(h.win.data(), QPoint(0, 0)), canvas->size());
        int above = 0, below = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80)
                    (y < r.center().y() ? above : below)++;
            }
        return std::make_pair(above, below);
    };
    plot_load_waveform_vector(h.win->plot, h.win->get_wave_data(), 3000); // as opening a file shows it
    const std::pair<int, int> first = yellow_rows();
    EXPECT_GT(first.first, 100);
    EXPECT_EQ(first.second, 0);
    h.win->invert_waveform();
    const std::pair<int, int> then = yellow_rows();
    EXPECT_EQ(then.first, 0);
    EXPECT_GT(then.second, 100);
}

TEST(UiWaveform, MirrorWithXCursorsOddCountKeepsTheMiddle)
{
    waveform_harness_t h(7);
    h.set_samples(ramp(7));
    h.win->switch_cursor(0);
    h.win->cursor->set_x1_pos(5);
    h.win->cursor->set_x2_pos(1);
    h.win->mirror_waveform();
    EXPECT_EQ(h.samples(), (std::vector<short int>{0, 5, 4, 3, 2, 1, 6}));
}

TEST(UiWaveform, CopyZoneAndSelectAll)
{
    waveform_harness_t h(100);
    h.set_samples(ramp(100));
    h.select_zone(10.7, 3.2);
    h.win->do_copy_selected_wv();
    std::vector<short int> copy;
    h.win->get_data()->read_all(copy);
    EXPECT_EQ(copy, slice(ramp(100), 3, 11));
    EXPECT_EQ(h.win->get_select_range().start, 3.0);
    EXPECT_EQ(h.win->get_select_range().end, 10.0);

    h.win->select_all();
    EXPECT_EQ(h.win->get_select_kind(), 1);
    h.win->do_copy_selected_wv();
    h.win->get_data()->read_all(copy);
    EXPECT_EQ(copy, ramp(100));
    h.select_zone(0, 9);
    h.win->invert_waveform();
    h.win->get_data()->read_all(copy);
    EXPECT_EQ(copy, ramp(100)) << "the copy buffer has a file of its own";
}

// Past 2^24 samples a position is no longer exact in fp32: the read-out of Select All
// must still end at the last sample.
TEST(UiWaveform, SelectAllOnALongWaveformShowsTheExactEnd)
{
    const uint32 n = 20971521;
    waveform_harness_t h(n);
    h.win->select_all();
    const ui_sbar_range_fields_t &f = h.win->findChild<ui_waveform_cursor_sel_t *>()->sel_fields;
    EXPECT_EQ(f.start_point->text(), "1");
    EXPECT_EQ(f.end_point->text(), "20971521");
    EXPECT_EQ(f.delta_point->text(), "20971520");
    EXPECT_TRUE(h.win->is_selection_valid());
}

TEST(UiWaveform, CopyWithHiddenZoneEmptiesTheCopyBuffer)
{
    waveform_harness_t h(100);
    std::vector<short int> old{1, 2, 3};
    h.win->get_data()->samples.write(0, old.data(), 3);
    ASSERT_TRUE(h.win->has_data());
    h.win->set_select_kind(0); // the zone itself is hidden
    h.win->do_copy_selected_wv();
    EXPECT_FALSE(h.win->has_data());
    h.win->update_control_state();
    for (QAction *a : h.win->findChildren<QAction *>()) {
        if (a->text() == "Paste" || a->text() == "Copy" || a->text() == "Cut" || a->text() == "Select |X|") {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    }
    h.win->select_all();
    h.win->update_control_state();
    for (QAction *a : h.win->findChildren<QAction *>()) {
        if (a->text() == "Copy" || a->text() == "Cut") {
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        }
    }
}

TEST(UiWaveform, CutMovesSamplesAndCursors)
{
    waveform_harness_t h(1000);
    h.set_samples(ramp(1000));
    h.win->switch_cursor(0);
    h.win->cursor->set_x1_pos(950);
    h.win->cursor->set_x2_pos(10);
    h.select_zone(100, 199);
    h.win->cut_waveform();
    EXPECT_EQ(h.samples(), concat({slice(ramp(1000), 0, 100), slice(ramp(1000), 200, 1000)}));
    std::vector<short int> copy;
    h.win->get_data()->read_all(copy);
    EXPECT_EQ(copy, slice(ramp(1000), 100, 200));
    EXPECT_EQ(h.win->cursor->get_x1_pos(), 899.0f);
    EXPECT_EQ(h.win->cursor->get_x2_pos(), 10.0f);
    EXPECT_EQ(h.win->cursor->get_selzone_range(), std::make_pair(100.0, 199.0));
    EXPECT_EQ(h.undo_count(), 1);
}

TEST(UiWaveform, CutAfterSelectAllEmptiesTheDocument)
{
    waveform_harness_t h(50);
    h.set_samples(ramp(50));
    h.win->select_all();
    h.win->cut_waveform();
    EXPECT_EQ(h.win->get_wv_len(), 0u);
    std::vector<short int> copy;
    h.win->get_data()->read_all(copy);
    EXPECT_EQ(copy, ramp(50));
    h.undo->trigger();
    EXPECT_EQ(h.samples(), ramp(50));
}

struct length_change_case_t
{
    const char *name;
    uint32 points;
    std::function<void(waveform_harness_t &)> change;
    bool visible;
    std::pair<double, double> zone;
    QStringList readout;
};

// Whenever the record's length changes, a new waveform object's too, the selection is
// clamped to the samples left, or cleared when none is left; the read-out follows.
TEST(UiWaveform, SelectionFollowsEveryLengthChange)
{
    const length_change_case_t cases[] = {
        {"cut of everything", 100, [](waveform_harness_t &h) {
             h.win->select_all();
             h.win->cut_waveform();
         }, false, {0, 0}, {"1", "1", "0"}},
        {"cut of a stretch keeps the zone there", 1000, [](waveform_harness_t &h) {
             h.select_zone(100, 199);
             h.win->cut_waveform();
         }, true, {100, 199}, {"101", "200", "99"}},
        {"undo to a shorter record", 100, [](waveform_harness_t &h) {
             h.select_zone(0, 9);
             h.win->do_copy_selected_wv();
             h.win->set_paste_mode(1);
             ASSERT_EQ(h.win->backup_wave_data(), 0);
             ASSERT_EQ(h.win->paste_copy_buffer(), 0);
             h.win->commit_edit();
             h.win->select_all();
             h.undo->trigger();
         }, true, {0, 99}, {"1", "100", "99"}},
        {"redo of a cut", 100, [](waveform_harness_t &h) {
             h.select_zone(50, 99);
             h.win->cut_waveform();
             h.undo->trigger();
             h.win->select_all();
             h.redo->trigger();
         }, true, {0, 49}, {"1", "50", "49"}},
        {"a shorter new waveform object", 100, [](waveform_harness_t &h) {
             h.select_zone(10, 20);
             cfg_if_wv_t *next = new cfg_if_bswv_dc_t;
             next->get_wv_data()->resize(15, 0);
             h.win->set_wave_object(next);
         }, true, {10, 14}, {"11", "15", "4"}},
    };
    for (const length_change_case_t &c : cases) {
        waveform_harness_t h(c.points);
        h.set_samples(ramp(c.points));
        c.change(h);
        EXPECT_EQ(h.win->cursor->is_selzone_visible(), c.visible) << c.name;
        if (c.visible) {
            EXPECT_EQ(h.win->cursor->get_selzone_range(), c.zone) << c.name;
        } else {
            EXPECT_EQ(h.win->get_select_kind(), 2) << c.name;
        }
        const ui_sbar_range_fields_t &f = h.win->findChild<ui_waveform_cursor_sel_t *>()->sel_fields;
        EXPECT_EQ(QStringList({f.start_point->text(), f.end_point->text(), f.delta_point->text()}), c.readout)
            << c.name;
        EXPECT_TRUE(!c.visible || h.win->is_selection_valid()) << c.name;
    }
}

TEST(UiWaveform, CutWithNothingSelectedDoesNothing)
{
    waveform_harness_t h(50);
    h.set_samples(ramp(50));
    h.select_zone(0, 9);
    h.win->do_copy_selected_wv();
    h.win->set_select_kind(2);
    h.win->cut_waveform();
    EXPECT_EQ(h.samples(), ramp(50));
    EXPECT_TRUE(h.win->has_data()) << "the copy buffer is kept";
    EXPECT_EQ(h.undo_count(), 0);
}

struct paste_case_t
{
    const char *name;
    int mode;
    std::vector<short int> (*expect)(const std::vector<short int> &doc, const std::vector<short int> &copy);
};

TEST(UiWaveform, PasteInEachMode)
{
    const paste_case_t cases[] = {
        {"start", 0, [](const auto &d, const auto &c) { return concat({c, d}); }},
        {"end", 1, [](const auto &d, const auto &c) { return concat({d, c}); }},
        {"between cursors", 2,
         [](const auto &d, const auto &c) { return concat({slice(d, 0, 20), c, slice(d, 61, d.size())}); }},
        {"picker", 3,
         [](const auto &d, const auto &c) { return concat({slice(d, 0, 500), c, slice(d, 500, d.size())}); }},
    };
    for (const paste_case_t &pc : cases) {
        waveform_harness_t h(1000);
        const std::vector<short int> doc = ramp(1000);
        h.set_samples(doc);
        h.select_zone(100, 109);
        h.win->do_copy_selected_wv();
        const std::vector<short int> copy = slice(doc, 100, 110);
        h.win->switch_cursor(0);
        h.win->cursor->set_x1_pos(60);
        h.win->cursor->set_x2_pos(20);
        h.picker_at(500.9, 0); // paste mode 3 truncates the picker's x

        QPointer<ui_paste_option_t> dlg = open_paste_dialog(h.win);
        ASSERT_TRUE(dlg) << pc.name;
        dlg->set_paste_type(pc.mode);
        QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
        flush_deletes();
        EXPECT_FALSE(dlg) << pc.name;
        EXPECT_EQ(h.win->get_paste_mode(), pc.mode);
        EXPECT_EQ(h.samples(), pc.expect(doc, copy)) << pc.name;
        EXPECT_EQ(h.undo_count(), 1) << pc.name;
        h.undo->trigger();
        EXPECT_EQ(h.samples(), doc) << pc.name;
    }
}

// A document too long to show every sample: cut and each paste write the new samples
// and show the display points in one pass; both must be what writing the samples and
// then loading the document gives.
TEST(UiWaveform, LongCutAndPasteShowWhatLoadingTheDocumentShows)
{
    const uint32 n = 200003;
    std::vector<short int> doc(n);
    for (uint32 i = 0; i < n; ++i)
        doc[i] = static_cast<short int>((i * 7919u) % 6007u) - (i % 977 == 0 ? 20000 : 0);
    auto shown = [](waveform_harness_t &h) {
        const QwtSeriesData<QPointF> *d = h.win->plot->get_curve(0)->data();
        std::vector<double> y(d->size());
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = d->sample(i).y();
        return y;
    };
    struct case_t
    {
        const char *name;
        int mode; // -1: cut of the copied zone
        std::function<std::vector<short int>(const std::vector<short int> &, const std::vector<short int> &)> expect;
    } cases[] = {
        {"cut", -1, [](const auto &d, const auto &) { return concat({slice(d, 0, 1001), slice(d, 41002, d.size())}); }},
        {"paste at the start", 0, [](const auto &d, const auto &c) { return concat({c, d}); }},
        {"paste at the end", 1, [](const auto &d, const auto &c) { return concat({d, c}); }},
        {"paste between cursors", 2,
         [](const auto &d, const auto &c) { return concat({slice(d, 0, 20), c, slice(d, 70001, d.size())}); }},
        {"paste at the picker", 3,
         [](const auto &d, const auto &c) { return concat({slice(d, 0, 123457), c, slice(d, 123457, d.size())}); }},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        waveform_harness_t h(n);
        h.set_samples(doc);
        h.select_zone(1001, 41001);
        h.win->do_copy_selected_wv();
        const std::vector<short int> copy = slice(doc, 1001, 41002);
        if (c.mode < 0) {
            h.win->cut_waveform();
        } else {
            h.win->switch_cursor(0);
            h.win->cursor->set_x1_pos(70000);
            h.win->cursor->set_x2_pos(20);
            h.picker_at(123457.5, 0);
            auto *form = new ui_paste_option_t(h.win.data(), false);
            form->set_paste_type(c.mode);
            h.win->paste_option_form_btn_slot_func(form, 3);
            flush_deletes();
        }
        ASSERT_EQ(h.samples(), c.expect(doc, copy));
        const std::vector<double> after_edit = shown(h);
        ASSERT_EQ(after_edit.size(), 6000u); // 3000 points of two values
        plot_load_waveform_vector(h.win->plot, h.win->get_wave_data(), 3000);
        EXPECT_EQ(after_edit, shown(h));
        EXPECT_EQ(h.undo_count(), 1);
        h.undo->trigger();
        EXPECT_EQ(h.samples(), doc);
    }
}

namespace {

// Every `step`-th code from -32768 on, n of them: the codes across the whole scale.
std::vector<short int> spread_codes(uint32 n, int step)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(int((uint64(i) * uint64(step)) % 65536u) - 32768);
    return v;
}

long double volts_of(short int code, float amp, float offset)
{
    return (long double)offset + code * (long double)amp / 65534.0L;
}

} // namespace

// A paste maps each code to the code nearest its volts at the scale the document ends
// with (within half a code, or saturated at an end): the pasted codes where the document
// keeps its scale, every code where the copy widens it, also at 2 mV on a 5 V offset,
// where a detour through float volts moved codes by up to 8. Written on the short path
// and on the long one that extracts the display while writing, whose points are what
// loading the document shows. The paste is one step; its undo brings the codes and the
// scale back.
TEST(UiWaveform, PastedCodesLandWithinHalfACodeOfTheirVolts)
{
    struct case_t
    {
        const char *name;
        uint32 n;             // the document's length
        float amp, offset;    // the document's scale
        float copy_amp, copy_offset;
        std::vector<short int> copy;
        bool widens;
    };
    const case_t cases[] = {
        {"2 mV on 5 V, a copy at twice the amplitude within it", 1000, 0.002f, 5.0f, 0.004f, 5.0f,
         spread_codes(5000, 7) /* halved below */, false},
        {"2 mV on 5 V, a copy 0.5 mV higher", 1000, 0.002f, 5.0f, 0.002f, 5.0005f, spread_codes(5000, 13), true},
        {"a long document widened both ways", 200003, 2.0f, 0.0f, 5.0f, 0.5f, spread_codes(40000, 11), true},
        {"a long document at 2 mV on 5 V, widened", 200003, 0.002f, 5.0f, 0.0031f, 5.0005f, spread_codes(40000, 3),
         true},
        {"a copy of amplitude 0 beyond the document", 1000, 2.0f, 0.0f, 0.0f, 3.0f, std::vector<short int>(50, 9),
         true},
        {"a copy at the document's own scale", 200003, 0.002f, 5.0f, 0.002f, 5.0f, spread_codes(40000, 5), false},
    };
    for (case_t c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.widens && c.copy_amp > c.amp)
            for (short int &v : c.copy)
                v = static_cast<short int>(std::max(v / 2, -16383)); // within the document's full scale
        waveform_harness_t h(c.n);
        lib_wv_data_t<short int> rec;
        rec.amp = c.amp;
        rec.offset = c.offset;
        const std::vector<short int> doc = spread_codes(c.n, 29);
        rec.samples.write(0, doc.data(), c.n);
        ASSERT_EQ(h.win->set_wave_data(rec), 0);
        lib_wv_data_t<short int> *copy = h.win->get_data();
        copy->samples.truncate(0);
        copy->samples.write(0, c.copy.data(), uint32(c.copy.size()));
        copy->amp = c.copy_amp;
        copy->offset = c.copy_offset;

        auto *form = new ui_paste_option_t(h.win.data(), false);
        form->set_paste_type(1);
        h.win->paste_option_form_btn_slot_func(form, 3);
        flush_deletes();

        const lib_wv_data_t<short int> *data = h.win->get_wave_data();
        EXPECT_EQ(data->amp != c.amp || data->offset != c.offset, c.widens) << "the scale";
        EXPECT_EQ(*h.win->wave_object->get_amp(), data->amp);
        EXPECT_EQ(*h.win->wave_object->get_offset(), data->offset);
        const std::vector<short int> got = h.samples();
        ASSERT_EQ(got.size(), doc.size() + c.copy.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const long double volts = i < doc.size() ? volts_of(doc[i], c.amp, c.offset)
                                                     : volts_of(c.copy[i - doc.size()], c.copy_amp, c.copy_offset);
            const long double exact = (volts - data->offset) * 65534.0L / data->amp;
            if (exact >= 32767.0L)
                ASSERT_EQ(got[i], 32767) << i;
            else if (exact <= -32768.0L)
                ASSERT_EQ(got[i], -32768) << i;
            else
                ASSERT_LE(std::fabs((long double)got[i] - exact), 0.5L + 1e-9L) << i << " of " << got.size();
        }
        if (!c.widens) {
            EXPECT_EQ(slice(got, 0, doc.size()), doc) << "the document's own codes stay";
        }
        if (c.n > 30000) {
            const auto shown = [&h] {
                const QwtSeriesData<QPointF> *d = h.win->plot->get_curve(0)->data();
                std::vector<double> y(d->size());
                for (size_t i = 0; i < y.size(); ++i)
                    y[i] = d->sample(i).y();
                return y;
            };
            const std::vector<double> after_paste = shown();
            ASSERT_EQ(after_paste.size(), 6000u);
            plot_load_waveform_vector(h.win->plot, h.win->get_wave_data(), 3000);
            EXPECT_EQ(after_paste, shown()) << "the display points";
        }
        EXPECT_EQ(h.undo_count(), 1);
        h.undo->trigger();
        EXPECT_EQ(h.samples(), doc);
        EXPECT_EQ(h.win->get_wave_data()->amp, c.amp);
        EXPECT_EQ(h.win->get_wave_data()->offset, c.offset);
    }
}

// A widening paste into a document long enough to be written and extracted in one pass,
// with the disk full halfway: the samples, the count and the scale stay as they were.
TEST(UiWaveform, AWideningPasteCutShortByAFullDiskChangesNothing)
{
    const uint32 n = 200003;
    waveform_harness_t h(n);
    const std::vector<short int> doc = spread_codes(n, 29);
    h.set_samples(doc);
    const float amp = h.win->get_wave_data()->amp, offset = h.win->get_wave_data()->offset;
    lib_wv_data_t<short int> *copy = h.win->get_data();
    const std::vector<short int> copied = spread_codes(40000, 3);
    copy->samples.truncate(0);
    copy->samples.write(0, copied.data(), uint32(copied.size()));
    copy->amp = amp * 3;
    copy->offset = offset + amp;
    h.win->set_paste_mode(1);
    const size_t files = sample_files_left().size();
    int32 rc = 0;
    {
        test_fsize_limit_t full(n); // room for half the samples
        ASSERT_TRUE(full.ok());
        rc = h.win->paste_copy_buffer();
    }
    EXPECT_EQ(rc, -3);
    EXPECT_EQ(h.samples(), doc);
    EXPECT_EQ(h.win->get_wv_len(), n);
    EXPECT_EQ(h.win->get_wave_data()->amp, amp);
    EXPECT_EQ(h.win->get_wave_data()->offset, offset);
    EXPECT_EQ(*h.win->wave_object->get_amp(), amp);
    EXPECT_EQ(sample_files_left().size(), files) << "no scratch file left";
}

TEST(UiWaveform, PasteCancelAndRefusals)
{
    waveform_harness_t h(1000);
    h.set_samples(ramp(1000));
    h.select_zone(0, 9);
    h.win->do_copy_selected_wv();

    QPointer<ui_paste_option_t> dlg = open_paste_dialog(h.win);
    QTest::mouseClick(button(dlg, "Cancel"), Qt::LeftButton);
    flush_deletes();
    EXPECT_FALSE(dlg);
    EXPECT_EQ(h.win->get_wv_len(), 1000u);

    // At the picker beyond the last sample: nothing changes, no step, and the user is told.
    h.picker_at(5000, 0);
    dlg = open_paste_dialog(h.win);
    dlg->set_paste_type(3);
    {
        prompt_capture_t prompts;
        QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
        EXPECT_EQ(prompts.texts, std::vector<QString>{
                                     "The paste position lies beyond the end of the waveform: nothing was pasted."});
    }
    EXPECT_EQ(h.samples(), ramp(1000));
    EXPECT_EQ(h.undo_count(), 0);

    // Between cursors that lie past the end (after an undo to a shorter waveform).
    h.win->switch_cursor(0);
    h.win->cursor->set_x1_pos(990);
    h.win->cursor->set_x2_pos(2000);
    h.win->set_paste_mode(2);
    h.win->backup_wave_data();
    EXPECT_EQ(h.win->paste_copy_buffer(), 0);
    EXPECT_EQ(h.samples(), concat({slice(ramp(1000), 0, 990), slice(ramp(1000), 0, 10)}));
    h.win->cursor->set_x1_pos(1500);
    EXPECT_EQ(h.win->paste_copy_buffer(), -2);
    EXPECT_EQ(h.win->get_wv_len(), 1000u);
    h.win->get_backup_data()->clear();
}

// The refresh keeps the X cursors on the samples where they still span some; a pair
// wholly beyond the end stays there, so a replace between them is refused, not moved onto
// the last sample.
TEST(UiWaveform, LimitingTheXCursorsKeepsAPairBeyondTheEnd)
{
    struct case_t
    {
        float x1, x2;         // before
        float want1, want2;   // after, on 500 samples
    } cases[] = {
        {10, 400, 10, 400},   // on the samples
        {449, 949, 449, 499}, // across the end: onto the last sample
        {-5, 20, 0, 20},      // before the first
        {849, 949, 849, 949}, // both beyond
        {949, 500, 949, 500}, // both beyond, the first on the count itself
        {499.5f, 949, 499, 499}, // the first within the last sample
    };
    waveform_harness_t h(500);
    h.win->switch_cursor(0);
    for (const case_t &c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + ", " + std::to_string(c.x2));
        h.win->cursor->set_x1_pos(c.x1);
        h.win->cursor->set_x2_pos(c.x2);
        h.win->limit_xcursors();
        EXPECT_EQ(h.win->cursor->get_x1_pos(), c.want1);
        EXPECT_EQ(h.win->cursor->get_x2_pos(), c.want2);
    }
}

// A paste whose result the model cannot take is refused with the limit it would break.
TEST(UiWaveform, PasteBeyondTheModelLimitsShowsWhichLimit)
{
    struct case_t
    {
        const char *name;
        uint32 points;                // of the document
        instr_zqw_t model;
        std::vector<short int> copy;
        const char *message;
    } cases[] = {
        {"above the most points", 16384, instr_zqw_t(7), ramp(10), "Application exceeds the supported data points."},
        {"below the least points: one sample into an empty document", 0, instr_zqw_t(2), {5},
         "The waveform would have 1 points, below this instrument model's minimum of 2 points: nothing was pasted."},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        waveform_harness_t h(c.points);
        h.win->wave_object->set_instr_type(c.model);
        lib_wv_data_t<short int> *copy = h.win->get_data();
        copy->samples.write(0, c.copy.data(), uint32(c.copy.size()));
        prompt_capture_t prompts;
        QPointer<ui_paste_option_t> dlg = open_paste_dialog(h.win);
        QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
        ASSERT_EQ(prompts.texts.size(), 1u);
        EXPECT_EQ(prompts.texts[0].toStdString(), c.message);
        EXPECT_EQ(h.win->get_wv_len(), c.points);
        EXPECT_EQ(h.win->get_backup_data()->samples.size(), 0u);
        EXPECT_EQ(h.undo_count(), 0);
    }
}

TEST(UiWaveform, PasteNeedsACopy)
{
    waveform_harness_t h(100);
    h.win->show_paste_option_form();
    EXPECT_EQ(h.win->findChild<ui_paste_option_t *>(), nullptr);
}

// Steps keep their states in files, not in memory: little free memory still records
// the step.
TEST(UiWaveform, LittleFreeMemoryStillRecordsTheStep)
{
    waveform_harness_t h(100);
    h.set_samples(ramp(100, 1));
    prompt_capture_t prompts;
    plat_set_avail_phys_mem_override(0);
    h.select_zone(0, 9);
    h.win->invert_waveform();
    plat_clear_avail_phys_mem_override();
    EXPECT_EQ(h.undo_count(), 1);
    EXPECT_EQ(h.samples()[0], -1);
    EXPECT_FALSE(h.win->is_saved());
    EXPECT_EQ(h.win->get_backup_data()->samples.size(), 0u);
    EXPECT_TRUE(prompts.texts.empty());
}

// A full disk while the backup is taken: the edit does not happen, no step is recorded
// and the window reports the failure (code 3).
TEST(UiWaveform, BackupCutShortStopsTheEdit)
{
    waveform_harness_t h(20000);
    h.set_samples(ramp(20000, 1));
    h.win->set_saved(true);
    QSignalSpy info(h.win.data(), SIGNAL(system_info_signal(int32)));
    {
        test_fsize_limit_t full(4096);
        ASSERT_TRUE(full.ok());
        EXPECT_EQ(h.win->backup_wave_data(), 3);
        h.select_zone(0, 9);
        h.win->invert_waveform();
    }
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).value<int32>(), 3);
    EXPECT_EQ(h.samples(), ramp(20000, 1));
    EXPECT_EQ(h.undo_count(), 0);
    EXPECT_TRUE(h.win->is_saved());
}

// Snapshots are further names of the files they are taken from: they need no room, so a
// full disk still gives a whole step. A file that cannot be named twice (here one with a
// stray odd byte) is copied instead, and a copy cut short is status 3.
TEST(UiWaveCommand, SnapshotsNeedNoRoomAndACopyCutShortGivesStatusThree)
{
    cfg_if_bswv_dc_t current, odd;
    lib_wv_data_t<short int> backup;
    const std::vector<short int> big = ramp(20000);
    current.get_wv_data()->samples.write(0, big.data(), 20000);
    backup.samples.write(0, big.data(), 10);
    odd.get_wv_data()->samples.write(0, big.data(), 20000);
    {
        lib_fd_t fd = lib_open_rw(odd.get_wv_data()->samples.path);
        ASSERT_EQ(lib_pwrite_all(fd.get(), "x", 1, 40000), 1u);
    }
    {
        test_fsize_limit_t full(4096);
        ASSERT_TRUE(full.ok());
        ui_wave_command_t step(current, current.clone_params(), backup);
        EXPECT_EQ(step.get_status(), 0);
        std::vector<short int> after, before;
        step.get_after().get_wv_data()->read_all(after);
        step.get_before().get_wv_data()->read_all(before);
        EXPECT_EQ(after, big);
        EXPECT_EQ(before, ramp(10));
        EXPECT_EQ(ui_wave_command_t(odd, odd.clone_params(), backup).get_status(), 3);
    }
    EXPECT_EQ(ui_wave_command_t(odd, odd.clone_params(), backup).get_status(), 0);
}

// Undo and redo put a snapshot's file in place under the document's name: a full disk
// does not stop them.
TEST(UiWaveform, UndoAndRedoNeedNoRoom)
{
    waveform_harness_t h(20000);
    h.set_samples(ramp(20000, 1));
    h.select_zone(0, 9);
    h.win->invert_waveform();
    ASSERT_EQ(h.undo_count(), 1);
    const std::vector<short int> inverted = h.samples();
    QSignalSpy info(h.win.data(), SIGNAL(system_info_signal(int32)));
    {
        test_fsize_limit_t full(4096);
        ASSERT_TRUE(full.ok());
        h.undo->trigger();
        EXPECT_EQ(h.samples(), ramp(20000, 1));
        h.redo->trigger();
        EXPECT_EQ(h.samples(), inverted);
    }
    EXPECT_EQ(info.count(), 0);
}

// The whole-waveform edits write the document anew: a full disk leaves its samples,
// records no step and says why (code 3).
TEST(UiWaveform, FullDiskDuringAnEditKeepsTheSamplesAndSaysWhy)
{
    struct case_t
    {
        const char *name;
        std::function<void(waveform_harness_t &)> edit;
    } cases[] = {
        {"invert", [](waveform_harness_t &h) { h.win->invert_waveform(); }},
        {"mirror", [](waveform_harness_t &h) { h.win->mirror_waveform(); }},
        {"cut", [](waveform_harness_t &h) {
             h.select_zone(10, 19);
             h.win->cut_waveform();
         }},
        {"paste", [](waveform_harness_t &h) {
             auto *form = new ui_paste_option_t(h.win.data(), false);
             form->set_paste_type(1);
             h.win->paste_option_form_btn_slot_func(form, 3);
         }},
    };
    // Long documents have their display points extracted while the new file is written.
    for (const uint32 n : {20000u, 60000u})
        for (const case_t &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " samples");
            waveform_harness_t h(n);
            h.set_samples(ramp(n, 1));
            h.select_zone(0, 9);
            h.win->do_copy_selected_wv();
            h.select_zone(10, n - 1);
            h.win->set_saved(true);
            QSignalSpy info(h.win.data(), SIGNAL(system_info_signal(int32)));
            {
                test_fsize_limit_t full(4096);
                ASSERT_TRUE(full.ok());
                c.edit(h);
            }
            flush_deletes();
            ASSERT_EQ(info.count(), 1);
            EXPECT_EQ(info.at(0).at(0).value<int32>(), 3);
            EXPECT_EQ(h.samples(), ramp(n, 1));
            EXPECT_EQ(h.undo_count(), 0);
            EXPECT_TRUE(h.win->is_saved());
        }
}

// Snapshots share files with the document and with each other. Edits that write the
// document anew, edits that write it in place and direct writes follow each other over
// more than one block of the edits; every snapshot must stay as it was taken, and undo
// and redo must give every state back exactly.
TEST(UiWaveform, SlowUndoAndRedoStayExactWhileSnapshotsShareFiles)
{
    const uint32 n = 2100000;
    waveform_harness_t h(n);
    std::vector<short int> start(n);
    for (uint32 i = 0; i < n; ++i)
        start[i] = static_cast<short int>(i * 7919u);
    h.set_samples(start);
    std::vector<std::vector<short int>> states{h.samples()};
    auto record = [&] { states.push_back(h.samples()); };

    h.select_zone(0, n - 1);
    h.win->invert_waveform();
    record();
    h.select_zone(1000, 1500000);
    h.win->mirror_waveform();
    record();
    // As the property form does it: a backup, writes in place, the commit.
    ASSERT_EQ(h.win->backup_wave_data(), 0);
    h.win->get_wave_data()->samples.set(5, 1234);
    h.win->get_wave_data()->samples.set(n - 1, -4321);
    h.win->commit_edit();
    record();
    h.select_zone(100, 1000099);
    h.win->cut_waveform();
    record();
    {
        auto *form = new ui_paste_option_t(h.win.data(), false);
        form->set_paste_type(0);
        h.win->paste_option_form_btn_slot_func(form, 3);
        flush_deletes();
    }
    record();
    // An edit that writes in place without a backup of its own.
    h.select_zone(0, 9);
    h.win->_do_invert_waveform();
    const std::vector<short int> unrecorded = h.samples();
    ASSERT_EQ(h.undo_count(), 5);
    for (std::size_t k = 1; k < states.size(); ++k)
        ASSERT_NE(states[k], states[k - 1]) << k;

    ui_wv_undo_stack_t *stack = h.win->get_undo_stack();
    for (int k = 0; k < stack->count(); ++k) {
        const auto *step = dynamic_cast<const ui_wave_command_t *>(stack->command(k));
        ASSERT_NE(step, nullptr);
        std::vector<short int> after, before;
        step->get_after().get_wv_data()->read_all(after);
        step->get_before().get_wv_data()->read_all(before);
        EXPECT_EQ(after, states[std::size_t(k) + 1]) << "after of step " << k;
        EXPECT_EQ(before, states[std::size_t(k)]) << "before of step " << k;
    }
    EXPECT_NE(unrecorded, states.back());
    for (int k = 4; k >= 0; --k) {
        h.undo->trigger();
        EXPECT_EQ(h.samples(), states[std::size_t(k)]) << "after undo to " << k;
    }
    for (int k = 1; k <= 5; ++k) {
        h.redo->trigger();
        EXPECT_EQ(h.samples(), states[std::size_t(k)]) << "after redo to " << k;
    }
}

// No sample file can be made in a working folder that cannot be read: no document.
TEST(UiWaveform, UnreadableWorkingFolderGivesNoDocument)
{
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QDir().mkdir("gone"));
    ASSERT_TRUE(QDir::setCurrent("gone"));
    ASSERT_TRUE(QDir(home).rmdir("gone"));
    ui_waveform_t win(nullptr);
    EXPECT_EQ(win.status, 1);
    ASSERT_TRUE(QDir::setCurrent(home));
}

// An edit that cannot be kept as a step leaves no earlier step to be undone over it: the
// steps go and the user is told, once for a run of such edits; the next step is kept
// again. A waveform of 2^27 points still has its steps.
TEST(UiWaveform, AnEditThatCannotBeAStepTakesTheStepsWithIt)
{
    struct case_t
    {
        const char *name;
        std::function<void(waveform_harness_t &)> make_unrecordable; // undone by make_recordable
        std::function<void(waveform_harness_t &)> edit;
        std::function<void(waveform_harness_t &)> make_recordable;
        const char *why; // a part of the message; null where the edit is a step
    };
    const auto invert = [](waveform_harness_t &h) {
        h.select_zone(0, 9);
        h.win->invert_waveform();
    };
    // The frequency changed with the samples backed up before (as Waveform Properties
    // does), the disk full when the step is made.
    const auto frequency = [](waveform_harness_t &h) {
        ASSERT_EQ(h.win->backup_wave_data(), 0);
        test_fsize_limit_t full(1024);
        ASSERT_TRUE(full.ok());
        h.win->set_wave_freq(*h.win->wave_object->get_freq() * 2);
        h.win->commit_edit();
    };
    const auto points = [](uint32 n) {
        return [n](waveform_harness_t &h) { h.win->wave_object->set_wv_len(n); };
    };
    // A stray odd byte: the file cannot be named twice, so a step must copy it.
    const auto odd_file = [](waveform_harness_t &h) {
        lib_fd_t fd = lib_open_rw(h.win->get_wave_data()->samples.get_path());
        ASSERT_EQ(lib_pwrite_all(fd.get(), "x", 1, 2 * h.win->get_wv_len()), 1u);
    };
    const auto even_file = [](waveform_harness_t &h) { h.win->get_wave_data()->samples.truncate(h.win->get_wv_len()); };
    const case_t cases[] = {
        {"134,217,729 points", points(134217729), invert, points(2000), "134,217,728 points"},
        {"134,217,728 points", points(134217728), invert, points(2000), nullptr},
        {"a full disk where a step must copy the samples", odd_file, frequency, even_file, "no room left on the disk"},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        waveform_harness_t h(2000);
        h.set_samples(ramp(2000, 1));
        h.select_zone(100, 199);
        h.win->invert_waveform();
        ASSERT_EQ(h.undo_count(), 1);
        h.win->set_saved(true);
        c.make_unrecordable(h);
        prompt_capture_t prompts;
        c.edit(h);
        const std::vector<short int> edited = h.samples();
        const double freq = *h.win->wave_object->get_freq();
        EXPECT_FALSE(h.win->is_saved());
        if (!c.why) {
            EXPECT_EQ(h.undo_count(), 2);
            EXPECT_TRUE(prompts.texts.empty());
            continue;
        }
        EXPECT_EQ(h.undo_count(), 0) << "no step is left to undo over the edit";
        EXPECT_FALSE(h.undo->isEnabled());
        EXPECT_EQ(prompts.texts.size(), 1u);
        const QString told = prompts.texts.empty() ? QString() : prompts.texts[0];
        EXPECT_TRUE(told.startsWith("This edit cannot be undone")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.why)) << told.toStdString();
        EXPECT_TRUE(told.contains("The edits before it can no longer be undone either."));
        h.undo->trigger();
        h.redo->trigger();
        EXPECT_EQ(h.samples(), edited);
        EXPECT_EQ(*h.win->wave_object->get_freq(), freq);
        EXPECT_EQ(h.win->get_backup_data()->samples.size(), 0u);

        // Told once: the next such edit says nothing more.
        c.edit(h);
        EXPECT_EQ(prompts.texts.size(), 1u);
        EXPECT_EQ(h.undo_count(), 0);
        // Where steps can be kept again, the next edit is one, silently.
        c.make_recordable(h);
        const std::vector<short int> before = h.samples();
        invert(h);
        EXPECT_EQ(h.undo_count(), 1);
        EXPECT_EQ(prompts.texts.size(), 1u);
        h.undo->trigger();
        EXPECT_EQ(h.samples(), before);
    }
}

TEST(UiWaveform, EmptyDocumentEditsDoNothing)
{
    waveform_harness_t h(0);
    EXPECT_EQ(h.win->get_wv_len(), 0u);
    h.select_zone(0, 5);
    h.win->invert_waveform();
    h.win->mirror_waveform();
    h.win->cut_waveform();
    h.win->select_all();
    h.win->cut_waveform();
    EXPECT_EQ(h.win->get_wv_len(), 0u);
    EXPECT_EQ(h.undo_count(), 0);
    h.win->switch_cursor(0);
    h.win->set_paste_mode(2);
    std::vector<short int> five{7, 7, 7, 7, 7};
    h.win->get_data()->samples.write(0, five.data(), 5);
    EXPECT_EQ(h.win->paste_copy_buffer(), -2);
}

TEST(UiWaveform, AutoScaleOnFlatDataChangesNothing)
{
    waveform_harness_t h(16384);
    ui_view_setting_t s = h.win->get_view_setting();
    s.auto_scale = true;
    h.win->apply_y_axis_setting(s);
    h.win->apply_view_setting(s);
    EXPECT_EQ(h.samples(), std::vector<short int>(16384, 0));
    EXPECT_EQ(*h.win->wave_object->get_amp(), 2.0f);
    EXPECT_EQ(*h.win->wave_object->get_offset(), 0.0f);
    EXPECT_EQ(h.undo_count(), 0);
    h.set_samples(std::vector<short int>(100, 500));
    h.win->apply_y_axis_setting(s);
    EXPECT_EQ(h.samples(), std::vector<short int>(100, 500));
    EXPECT_EQ(h.undo_count(), 0);
}

// Y auto-scale takes the samples' own span as the scale, every code the one nearest its
// volts there, as one step: one Undo gives back the samples and the scale together.
TEST(UiWaveform, AutoScaleStretchesToFullScaleAsOneStep)
{
    waveform_harness_t h(3);
    h.set_samples({200, -100, 50});
    ui_view_setting_t s = h.win->get_view_setting();
    s.auto_scale = true;
    h.win->apply_y_axis_setting(s);
    const std::vector<short int> v = h.samples();
    EXPECT_EQ(v, (std::vector<short int>{32767, -32767, 0}));
    EXPECT_NEAR(*h.win->wave_object->get_amp(), 300.0 / 32767.0, 1e-7);
    EXPECT_NEAR(*h.win->wave_object->get_offset(), 50.0 / 32767.0, 1e-7);
    EXPECT_NEAR(*h.win->wave_object->get_amp(),
                *h.win->wave_object->get_high_level() - *h.win->wave_object->get_low_level(), 1e-6);
    EXPECT_EQ(h.undo_count(), 1);
    const ui_range_t left = h.win->plot->get_yleft_interval();
    EXPECT_NEAR(left.first, *h.win->wave_object->get_low_level(), 1e-4);
    EXPECT_NEAR(left.second, *h.win->wave_object->get_high_level(), 1e-4);
    const ui_range_t right = h.win->plot->get_yright_interval();
    EXPECT_EQ(right.second, *std::max_element(v.begin(), v.end()));
    EXPECT_EQ(right.first, *std::min_element(v.begin(), v.end()));
    h.undo->trigger();
    EXPECT_EQ(h.samples(), (std::vector<short int>{200, -100, 50}));
    EXPECT_EQ(*h.win->wave_object->get_amp(), 2.0f);
    EXPECT_EQ(*h.win->wave_object->get_offset(), 0.0f);
    EXPECT_FALSE(h.undo->isEnabled());
}

struct rescale_case_t
{
    float amp, offset;
    bool auto_scale;   // else a fixed range of -1.2 .. 1.0 times the full scale
};

// Y auto-scale and a fixed range beyond the full scale rewrite every code to the one
// nearest its volts at the new scale, also where float volts would move it by several
// (2 mV on 5 V), and where the samples' span lies below the model's least amplitude.
TEST(UiWaveform, RescaledCodesLandWithinHalfACodeOfTheirVolts)
{
    const rescale_case_t cases[] = {
        {2.0f, 0.0f, true}, {0.002f, 5.0f, true}, {3.3f, -1.7f, true}, {0.002f, 5.0f, false}, {2.0f, 0.0f, false},
    };
    std::vector<short int> codes;
    for (int i = 0; i < 20000; ++i)
        codes.push_back(static_cast<short int>(std::lround(20000.0 * std::sin(i * 0.001)) + (i % 7) - 3000));
    for (const rescale_case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amp << " V on " << c.offset << " V, " << (c.auto_scale ? "auto" : "fixed"));
        waveform_harness_t h(uint32(codes.size()));
        h.win->wave_object->set_amp(c.amp);
        h.win->wave_object->set_offset(c.offset);
        h.set_samples(codes);
        ui_view_setting_t s = h.win->get_view_setting();
        s.auto_scale = c.auto_scale;
        s.y_min = c.offset - 1.2 * c.amp;
        s.y_max = c.offset + 0.5 * c.amp;
        h.win->apply_y_axis_setting(s);
        ASSERT_EQ(h.undo_count(), 1);
        const lib_wv_data_t<short int> *data = h.win->get_wave_data();
        const double amp = data->amp, offset = data->offset;
        ASSERT_TRUE(amp != double(c.amp) || offset != double(c.offset)) << "a new scale";
        EXPECT_GE(data->amp, *instr_get_min_amp(h.win->wave_object->get_instr_type()));
        const std::vector<short int> got = h.samples();
        ASSERT_EQ(got.size(), codes.size());
        double worst = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            const double volts = double(c.offset) + codes[i] * double(c.amp) / 65534.0;
            const double exact = (volts - offset) * 65534.0 / amp;
            worst = std::max(worst, std::fabs(got[i] - exact));
        }
        EXPECT_LE(worst, 0.5 + 1e-6);
    }
}

TEST(UiWaveform, FixedRangeWiderThanFullScaleShrinksTheSamples)
{
    waveform_harness_t h(2);
    h.set_samples({32767, -32767});
    ui_view_setting_t s = h.win->get_view_setting();
    s.auto_scale = false;
    s.y_min = -1.2; // amplitude 2, offset 0: -1.2 V is -39320.4 raw
    s.y_max = 1.0;
    h.win->apply_y_axis_setting(s);
    const double factor = -32767.0 / (-1.2 * 32767.0);
    const std::vector<short int> v = h.samples();
    EXPECT_EQ(v[0], 27306) << "32767 / 1.2 = 27305.8: the nearest code";
    EXPECT_NEAR(*h.win->wave_object->get_amp(), 2.0 / factor, 1e-4);
    EXPECT_EQ(h.undo_count(), 1);
}

TEST(UiWaveform, NoSampleFileLeftAfterClose)
{
    {
        waveform_harness_t h(500);
        h.set_samples(ramp(500));
        h.select_zone(0, 99);
        h.win->invert_waveform();
        h.win->do_copy_selected_wv();
        h.win->cut_waveform();
        EXPECT_FALSE(sample_files_left().empty());
        h.win->set_saved(true);
        h.win->close();
        flush_deletes();
        EXPECT_FALSE(h.win);
    }
    EXPECT_TRUE(sample_files_left().empty());
}

TEST(UiWaveform, CloseAsksToSaveAnUnsavedDocument)
{
    struct answer_case_t
    {
        QMessageBox::StandardButton press;
        bool closed;
        bool requested;
    };
    for (const answer_case_t &c : {answer_case_t{QMessageBox::No, true, false},
                                   answer_case_t{QMessageBox::Cancel, false, false},
                                   answer_case_t{QMessageBox::Yes, true, true}}) {
        waveform_harness_t h(10);
        h.win->setWindowTitle("Wave1-a");
        h.win->show();
        prompt_capture_t prompts(c.press);
        h.win->close();
        flush_deletes();
        ASSERT_EQ(prompts.texts.size(), 1u);
        EXPECT_EQ(prompts.texts[0], "Save changes to the file Wave1-a ?");
        EXPECT_EQ(!h.win, c.closed);
        EXPECT_EQ(h.requests == std::vector<int>{3}, c.requested);
    }
    waveform_harness_t saved(10);
    saved.win->set_saved(true);
    prompt_capture_t none;
    saved.win->close();
    flush_deletes();
    EXPECT_TRUE(none.texts.empty());
    EXPECT_FALSE(saved.win);
}

TEST(UiWaveform, StatusBarShowsPointerAndCursorsWithTimes)
{
    waveform_harness_t h(1001, 1000.0f);
    emit h.win->plot->get_picker()->pos_update_signal(500.0f, 16383.5f);
    ui_waveform_cursor_sel_t *sel = h.win->findChild<ui_waveform_cursor_sel_t *>();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->pos_x->text(), "X:501, 500.00us");
    EXPECT_EQ(sel->pos_y->text(), "Y:500.00 mV");
    h.win->select_all();
    EXPECT_EQ(sel->sel_fields.end_point->text(), "1001");
    EXPECT_EQ(sel->sel_fields.end_time->text(), "1.00ms");
}

TEST(UiWaveform, ReplacingTheWaveObjectRemovesTheOldFile)
{
    waveform_harness_t h(10);
    const std::string old_path = h.win->get_wave_data()->samples.get_path();
    cfg_if_wv_t *next = new cfg_if_bswv_dc_t;
    next->get_wv_data()->resize(5, 1);
    h.win->set_wave_object(next);
    EXPECT_EQ(h.win->wave_object, next);
    EXPECT_FALSE(lib_file_exists(old_path));
    EXPECT_EQ(h.win->get_wv_len(), 5u);
}

} // namespace
