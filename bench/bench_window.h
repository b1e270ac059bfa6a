#pragma once
// The main window as the program shows it, and a step of it timed as a user meets it:
// from the command to the repainted plot.
#include "ui_app_paths.h"
#include "ui_ondrix.h"

#if __has_include("plat_heap.h")
#include "plat_heap.h"
#endif

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <memory>

// A main window with the program's style sheet, 1400 x 800, shown and painted, in a
// process whose heap is set as the program sets it, where the code under test has that
// setting (an older commit built by a compare script may not).
inline std::unique_ptr<ui_ondrix_t> bench_shown_main_window()
{
#if __has_include("plat_heap.h")
    plat_keep_freed_heap();
#endif
    ui_install_style_sheet();
    std::unique_ptr<ui_ondrix_t> window(new ui_ondrix_t);
    window->resize(1400, 800);
    window->show();
    QApplication::processEvents();
    return window;
}

// Counts the paints of a widget.
class bench_paint_counter_t : public QObject
{
public:
    explicit bench_paint_counter_t(QObject *target) : m_target(target) { target->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_target && e->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QObject *m_target;
};

using bench_clock = std::chrono::steady_clock;

inline double bench_ms_since(bench_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(bench_clock::now() - t0).count();
}

// Lets the event loop run until the widget has been painted anew (more than `before`
// paints); false when it was not.
inline bool bench_settle(const bench_paint_counter_t &plot, int before)
{
    for (int i = 0; i < 200 && plot.paints <= before; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    return plot.paints > before;
}
