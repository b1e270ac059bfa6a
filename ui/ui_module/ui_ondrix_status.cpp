// The main window's status bar, its refresh timer and the view toggles.
#include "ui_ondrix.h"

#include "ui_comm_tree_form.h"
#include "ui_preview_plot.h"
#include "ui_timer.h"
#include "ui_waveform.h"

#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>

#include <algorithm>

// ---- status bar and refresh ----

void ui_ondrix_t::init_status_bar()
{
    m_status_bar->setObjectName("sbar_main");
    m_status_edit = new QLineEdit();
    m_scope_edit = new QLineEdit();
    m_awg_edit = new QLineEdit();
    // Each edit gets its text before it is styled: the status starts as idle and both instrument
    // counts at 0, shown as unavailable.
    update_cur_status(false);
    update_scope_status(0);
    update_arb_status(0);
    // Disabled and unable to take focus, the edits only display text; the shared object name lets
    // the style sheet style all three.
    for (QLineEdit *e : {m_status_edit, m_scope_edit, m_awg_edit}) {
        e->setEnabled(false);
        e->setFocusPolicy(Qt::NoFocus);
        e->setObjectName("ondrx_sbar_lineedit");
    }
    // Wide enough for either status text under the style sheet's font.
    m_status_edit->ensurePolished();
    const QFontMetrics metrics = m_status_edit->fontMetrics();
    // The width is the wider of the two texts, each with the leading blank that update_cur_status
    // adds, plus 12 pixels of margin.
    const int status_room = std::max(metrics.horizontalAdvance(" " + tr("Current Status: Normal")),
                                     metrics.horizontalAdvance(" " + tr("Current Status: Idle"))) +
                            12;
    m_status_edit->setMinimumWidth(status_room);
    // The maximum is at least 170 pixels even for shorter translations, and the minimum keeps the
    // longer text from being cut off.
    m_status_edit->setMaximumWidth(std::max(170, status_room));
    m_scope_edit->setMaximumWidth(250);
    m_awg_edit->setMaximumWidth(250);
    m_status_bar->addWidget(m_status_edit, 0);
    m_status_bar->addWidget(m_scope_edit, 0);
    m_status_bar->addWidget(m_awg_edit, 0);
}

void ui_ondrix_t::update_cur_status(bool normal)
{
    m_status_edit->setText(tr(" ") + (normal ? tr("Current Status: Normal") : tr("Current Status: Idle")));
}

void ui_ondrix_t::update_scope_status(int num)
{
    // A count of 1 or more is shown in parentheses after the text, so 2 gives "Oscilloscope:
    // available(2)"; 0 or below reads unavailable.
    m_scope_edit->setText(num >= 1 ? tr("Oscilloscope: available") + "(" + QString::number(num) + ")"
                                   : tr("Oscilloscope: unavailable"));
}

void ui_ondrix_t::update_arb_status(int num)
{
    m_awg_edit->setText(num >= 1 ? tr("AWG: available") + "(" + QString::number(num) + ")" : tr("AWG: unavailable"));
}

void ui_ondrix_t::_update_status_bar_show()
{
    // Shows Normal whenever a waveform window exists, and Idle otherwise.
    update_cur_status(has_waveform_window());
    // Only reads the list: the tree rescans on start-up, device changes and Refresh. An
    // instrument whose connection a transfer found lost is not counted until it is
    // opened again, as the communication dialog shows it disconnected.
    ui_instr_list_t *list = m_comm_tree->get_instr_list();
    update_arb_status(list->reachable_awg_count());
    update_scope_status(list->reachable_scope_count());
}

void ui_ondrix_t::start_refresh_timer()
{
    m_refresh_timer = new ui_timer_t();
    connect(m_refresh_timer, SIGNAL(timeout()), this, SLOT(timer_refresh_commtree_slot_func()));
    // The timer ticks once a second, so the counts and control state can lag a device change by up
    // to a second.
    m_refresh_timer->set_interval_s(1.0);
    m_refresh_timer->start_timer();
}

void ui_ondrix_t::timer_refresh_commtree_slot_func()
{
    // Control state is rebuilt on each tick only while no document is current.
    if (!document_is_current())
        update_control_state();
    _update_status_bar_show();
}

void ui_ondrix_t::refresh_commtree_slot_func() { refresh_devices(); }

// The counts in the status bar follow at the next tick.
void ui_ondrix_t::refresh_devices()
{
    m_comm_tree->refresh_commtree(3);
    update_panel_menu();
}

void ui_ondrix_t::update_grid_show()
{
    if (!document_is_current())
        return;
    ui_preview_plot_t *plot = m_cur_wave->plot;
    // The plot's own flag decides the toggle, not the menu action.
    const bool shown = plot->is_grid_show();
    plot->set_grid_show(!shown);
    plot->update_plot();
    ui_view_setting_t view = m_cur_wave->get_view_setting();
    // The saved view setting follows the view_grid action's check state when that action exists,
    // and otherwise the plot's new state.
    view.grid_show = controls.view_grid ? controls.view_grid->isChecked() : !shown;
    m_cur_wave->set_view_setting(view);
}

void ui_ondrix_t::update_time_scale_show()
{
    if (!document_is_current())
        return;
    ui_preview_plot_t *plot = m_cur_wave->plot;
    const bool shown = plot->get_time_scale_show();
    plot->set_time_scale_show(!shown);
    // Only the x scale is redrawn, not the whole plot as the grid toggle does.
    plot->update_xp_scale_draw();
    ui_view_setting_t view = m_cur_wave->get_view_setting();
    view.time_scale_show = controls.view_time_scale ? controls.view_time_scale->isChecked() : !shown;
    m_cur_wave->set_view_setting(view);
}

void ui_ondrix_t::update_curve_type_show(ui_curvv_show_t style)
{
    // Without a current document the style is dropped, and unlike the grid and time scale it is
    // not stored in the view setting.
    if (document_is_current())
        m_cur_wave->plot->set_curve_type(style);
}

