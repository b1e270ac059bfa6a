#pragma once
// A main window whose working folder is a small disk of its own, with little room left,
// its documents driven as a user drives them, and what a user sees of them.
#include "document_keys_fixture.h"
#include "test_small_disk.h"

#include "ui_equation_form_form.h"
#include "ui_filter_form_form.h"
#include "ui_window_form_form.h"
#include "ui_wvmath_form_form.h"
#include "ui_coustom_comb.h"
#include "ui_dialog_provider.h"
#include "ui_wv_property_form.h"
#include "cfg_if_digwv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString disk_full = "There is not enough room on the disk.\nPlease free some space on the disk, and try again.";

// Samples of every code region, none repeating within a short stretch.
inline std::vector<short int> spread(uint32 n)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(int((i * 2654u) % 60000u) - 30000);
    return v;
}

inline std::vector<short int> negated(std::vector<short int> v, size_t a, size_t b) // [a, b)
{
    for (size_t i = a; i < b; ++i)
        v[i] = static_cast<short int>(-v[i]);
    return v;
}

inline std::vector<short int> mirrored(std::vector<short int> v, size_t a, size_t b) // [a, b)
{
    std::reverse(v.begin() + long(a), v.begin() + long(b));
    return v;
}

// The digital editor's pattern on opening: all channels toggling, starting high.
inline std::vector<short int> clock_words(size_t n)
{
    std::vector<short int> v(n, 0);
    for (size_t i = 0; i < n; i += 2)
        v[i] = -1;
    return v;
}

inline QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// What a user can see of a document: its samples and their count, the scale they are
// read at, and what the copy buffer holds.
struct doc_state_t
{
    std::vector<short int> samples;
    uint32 count = 0;
    float amp = 0, offset = 0, object_amp = 0, object_offset = 0;
    std::vector<short int> copy;
    float copy_amp = 0, copy_offset = 0;
    lib_wv_type_t type = LIB_WV_NONE;
};

// What else a refused change must leave as it was: the frequency, the steps and the Redo
// ahead of them, the range the view shows and whether the samples are still the shape
// their parameters make.
struct doc_marks_t
{
    double freq = 0;
    int step = 0, steps = 0;
    bool auto_scale = true;
    double y_min = 0, y_max = 0;
    bool plain_shape = false;
};

// The main window with the whole small disk free, whatever a test left filled.
class SmallDisk : public DocumentKeys
{
protected:
    using DocumentKeys::type_and_leave;
    // Types a value into a field and leaves the field, as Tab does: Enter would also press OK.
    static void type_and_leave(ui_frame_t *frame, const QString &text)
    {
        frame->unit_combx->reset_unit();
        frame->spinbox->selectAll();
        QTest::keyClicks(frame->spinbox, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(frame->spinbox, &out);
    }
    void SetUp() override
    {
        test_working_disk().free_room();
        DocumentKeys::SetUp();
    }
    void TearDown() override
    {
        test_working_disk().free_room();
        DocumentKeys::TearDown();
    }
    // A new document of `points` samples, the current one: its file is grown, not written.
    void open_document(uint32 points)
    {
        new_document(points, 1000.0f);
        ASSERT_NE(doc, nullptr);
    }

    doc_state_t state() const
    {
        doc_state_t s;
        s.samples = doc_samples(doc);
        s.count = *doc->wave_object->get_wv_len();
        s.amp = doc->get_wave_data()->amp;
        s.offset = doc->get_wave_data()->offset;
        s.object_amp = *doc->wave_object->get_amp();
        s.object_offset = *doc->wave_object->get_offset();
        s.copy = copy_buffer();
        s.copy_amp = doc->get_data()->amp;
        s.copy_offset = doc->get_data()->offset;
        s.type = doc->wave_object->get_wv_type();
        return s;
    }

    doc_marks_t marks() const
    {
        doc_marks_t m;
        m.freq = *doc->wave_object->get_freq();
        m.step = doc->get_undo_stack()->index();
        m.steps = doc->get_undo_stack()->count();
        const ui_view_setting_t v = doc->get_view_setting();
        m.auto_scale = v.auto_scale;
        m.y_min = v.y_min;
        m.y_max = v.y_max;
        m.plain_shape = doc->wave_object->is_plain_shape();
        return m;
    }

    static void expect_same(const doc_marks_t &a, const doc_marks_t &b)
    {
        EXPECT_EQ(a.freq, b.freq) << "frequency";
        EXPECT_EQ(a.step, b.step) << "the step undone last";
        EXPECT_EQ(a.steps, b.steps) << "steps, the Redo ahead among them";
        EXPECT_EQ(a.auto_scale, b.auto_scale) << "Auto Scale";
        EXPECT_EQ(a.y_min, b.y_min) << "the view's range";
        EXPECT_EQ(a.y_max, b.y_max) << "the view's range";
        EXPECT_EQ(a.plain_shape, b.plain_shape) << "plain shape";
    }

    static void expect_same(const doc_state_t &a, const doc_state_t &b)
    {
        EXPECT_EQ(a.samples == b.samples, true) << "samples";
        EXPECT_EQ(a.count, b.count) << "count";
        EXPECT_EQ(a.amp, b.amp) << "amplitude";
        EXPECT_EQ(a.offset, b.offset) << "offset";
        EXPECT_EQ(a.object_amp, b.object_amp);
        EXPECT_EQ(a.object_offset, b.object_offset);
        EXPECT_EQ(a.copy == b.copy, true) << "copy buffer: " << a.copy.size() << " samples, was " << b.copy.size();
        EXPECT_EQ(a.copy_amp, b.copy_amp);
        EXPECT_EQ(a.copy_offset, b.copy_offset);
        EXPECT_EQ(a.type, b.type);
    }
};

class FullDisk : public SmallDisk
{
protected:
    static constexpr uint32 n = 200000;
    // Less than any of the edits below writes: a third of the document's file.
    static constexpr uint64 little = 128u << 10;

    void SetUp() override
    {
        SmallDisk::SetUp();
        open_document(n);
        set_doc_samples(doc, spread(n));
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
        doc->commit_edit();
        // What was copied before: a Copy or Cut that is refused keeps it.
        drag_zone(100, 199);
        key(Qt::Key_C);
        ASSERT_EQ(copy_buffer(), slice(spread(n), 100, 200));
    }

    void zone() { drag_zone(20000, 179999); }

    template <typename T> T *tool() { return open_dialog<T>(window.get()); }

    // Digital Wave from the tool bar, then OK on its pattern when the editor opened.
    void digital_ok()
    {
        click(window->commands.btn_digital);
        if (ui_digtal_wave_form_t *e = tool<ui_digtal_wave_form_t>())
            click(e->get_form()->btn_ok);
    }
    template <typename T> void press(T *form, QPushButton *b)
    {
        ASSERT_NE(form, nullptr);
        click(b);
    }

    static QString on_disk(const QString &name)
    {
        return QString::fromStdString(test_working_disk().path()) + "/" + name;
    }
    // File > Save As, its dialog answered with `name` in the working folder.
    void save_as(const QString &name)
    {
        ui_dialog_provider_t p;
        const QString path = on_disk(name);
        p.get_save_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        ui_set_dialog_provider(p);
        window->controls.file_save_as->trigger();
    }
};


} // namespace
