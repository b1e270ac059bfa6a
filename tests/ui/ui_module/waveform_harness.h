/*
 * Drives one document window without the main window. The harness owns a QUndoGroup whose Undo and
 * Redo actions the window is built with, and it makes the window's undo stack the group's active
 * one. It also records every file request the window signals. Tests read and replace samples
 * through the window's wave data, select zones, move the picker and inspect the undo stack. Free
 * helpers build sample vectors, list leftover sample buffer files and deliver pending deferred
 * deletes.
 */
#pragma once
// A stand-in for the main window: one undo group with its Undo and Redo actions, a
// document window in it, and the answers to the window's file requests.
#include "cfg_if_wv.h"
#include "lib_wv_data.h"
#include "ui_plot_cursor.h"
#include "ui_preview_plot.h"
#include "ui_qwt_picker.h"
#include "ui_waveform.h"
#include "ui_wv_undo_stack.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QUndoGroup>

#include <dirent.h>
#include <initializer_list>
#include <string>
#include <vector>

class waveform_harness_t
{
public:
    explicit waveform_harness_t(uint32 points = 1000, float frequency = 1000.0f)
    {
        // The actions come from the group, so they act on whichever stack the group has active.
        undo = group.createUndoAction(nullptr);
        redo = group.createRedoAction(nullptr);
        win = new ui_waveform_t(undo, redo, points, frequency, nullptr);
        win->set_saved(false);
        win->set_window_num(1);
        // Until the window's stack is added and made active, the group's actions have no stack to
        // act on.
        group.addStack(win->get_undo_stack());
        group.setActiveStack(win->get_undo_stack());
        // Both overloads of the signal, with and without a close event, feed answer, so requests
        // holds every request in the order sent.
        QObject::connect(win.data(), QOverload<update_window_t>::of(&ui_waveform_t::update_file_oper_signal),
                         [this](update_window_t type) { answer(type); });
        QObject::connect(win.data(),
                         QOverload<update_window_t, QCloseEvent *>::of(&ui_waveform_t::update_file_oper_signal),
                         [this](update_window_t type, QCloseEvent *) { answer(type); });
    }

    ~waveform_harness_t()
    {
        // win is a QPointer, so if the window is already gone this deletes null; the actions it
        // was given are deleted after it.
        delete win.data();
        delete undo;
        delete redo;
    }

    // Save marks the document saved; close (after a save question) saves it too.
    void answer(update_window_t type)
    {
        requests.push_back(type);
        // win is checked because the QPointer is null once the window has been destroyed.
        if ((type == 2 || type == 3) && win)
            win->set_saved(true);
    }

    std::vector<short int> samples() const
    {
        std::vector<short int> out;
        win->get_wave_data()->read_all(out);
        return out;
    }

    void set_samples(const std::vector<short int> &values)
    {
        lib_wv_data_t<short int> rec;
        rec.amp = win->get_wave_data()->amp;
        rec.offset = win->get_wave_data()->offset;
        // The record keeps the window's current amp and offset so only the samples change.
        rec.samples.write(0, values.data(), static_cast<uint32>(values.size()));
        win->set_wave_data(rec);
        // Truncating to the new count means writing 10 values over 1000 leaves 10 samples, not
        // 1000.
        win->get_wave_data()->samples.truncate(static_cast<uint32>(values.size()));
    }

    void select_zone(double a, double b)
    {
        win->cursor->set_selzone_range(a, b);
        win->cursor->show_selzone(a, b);
        win->set_select_kind(0);
    }

    void picker_at(double x, double y) { win->plot->get_picker()->update_pos_slot_func(fp32(x), fp32(y)); }

    int undo_count() const { return win->get_undo_stack()->count(); }
    int undo_index() const { return win->get_undo_stack()->index(); }

    QUndoGroup group;
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QPointer<ui_waveform_t> win;
    std::vector<int> requests;
};

// Names of the sample files left in the working directory.
inline std::vector<std::string> sample_files_left()
{
    std::vector<std::string> names;
    DIR *d = ::opendir(".");
    if (!d)
        return names;
    while (struct dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        // rfind from position 0 can only match at the start, so this tests for the prefix.
        if (name.rfind(".wave_data_buffer", 0) == 0)
            names.push_back(name);
    }
    ::closedir(d);
    return names;
}

inline std::vector<short int> ramp(uint32 n, int start = 0)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(start + int(i));
    return v;
}

inline std::vector<short int> concat(std::initializer_list<std::vector<short int>> parts)
{
    std::vector<short int> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::vector<short int> slice(const std::vector<short int> &v, size_t a, size_t b) // [a, b)
{
    // a <= b <= v.size() is required, as nothing checks it; slice(v, 2, 5) gives v[2], v[3], v[4].
    return std::vector<short int>(v.begin() + a, v.begin() + b);
}

inline void flush_deletes()
{
    // Objects scheduled with deleteLater are destroyed here without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
