/*
 * Builds and runs the program's main window. The constructor sets up the undo group, menus, tool
 * bar, status bar, control panel, instrument dock and MDI area, then refreshes the controls,
 * starts the refresh timer and watches for devices. Each document is a ui_waveform_t inside a
 * QMdiSubWindow. m_cur_wave follows the active sub-window and is cleared once none remain; the
 * active document's undo stack is the active stack of the shared undo group. update_control_state
 * passes one "document is current" flag to helpers that enable or grey the entries and buttons in
 * controls. Closing one window, all windows, the main window or the program goes through the same
 * close-active loop, and a close the user refuses stops it.
 */
#include "ui_ondrix.h"

#include "cfg_file_main.h"
#include "cfg_if_wv.h"
#include "lib_path.h"
#include "plat_device_watch.h"
#include "ui_dialog_provider.h"
#include "ui_draw_point.h"
#include "ui_icon_look.h"
#include "ui_plot_cursor.h"
#include "ui_plot_loader.h"
#include "ui_plot_utils.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"
#include "ui_tbar_btn.h"
#include "ui_timer.h"
#include "ui_waveform.h"
#include "ui_wv_undo_stack.h"
#include "ui_window_counter.h"
#include "ui_application.h"
#include "ui_comm_tree_form.h"

#include <QCoreApplication>

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QDockWidget>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoGroup>
#include <algorithm>
#include <exception>
#include <memory>

#include "ui_custom_dock_widget.h"
#include <qwt_plot_renderer.h>

namespace {

// The enable overloads skip null pointers, since every field of controls stays null until the menu
// bar and tool bar fill it in.
void enable(QAction *action, bool on)
{
    if (action)
        action->setEnabled(on);
}

void enable(QMenu *menu, bool on)
{
    if (menu)
        menu->setEnabled(on);
}

void enable(ui_tbar_btn_t *button, bool on)
{
    if (button)
        button->set_btn_enable(on);
}

} // namespace

// The new-document size and frequency start as 16384 points and 1000.0. reset_new_wave_param sets
// the same values again from the constructor body.
ui_ondrix_t::ui_ondrix_t(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags()), m_status_edit(nullptr), m_scope_edit(nullptr), m_awg_edit(nullptr),
      m_undo_group(nullptr), m_undo_action(nullptr), m_redo_action(nullptr), m_refresh_timer(nullptr),
      m_menu_bar(nullptr), m_main_tool_bar(nullptr), m_status_bar(nullptr), m_comm_tree(nullptr),
      m_panel_form(nullptr), m_instr_model_form(QCoreApplication::translate("ui_instr_model_form_t", "Instrument Model:")),
      m_mdi_area(nullptr), m_new_points(16384), m_new_freq(1000.0f)
{
    // Null until show_waveform or a sub-window activation sets it. As a QPointer it also turns
    // null when its widget is deleted.
    m_cur_wave = nullptr;
    m_book_name = "Wave book";
    m_no_wave_msg = tr("No waveform exit.\nPlease create or open a waveform first.");

    if (objectName().isEmpty())
        setObjectName("ui_ondrix_t");
    resize(1183, 600);
    setWindowIcon(QIcon(":/Image/resources/image_ondrix.png"));
    setStyleSheet(QString());
    auto *central = new QWidget(this);
    central->setObjectName("centralWidget");
    setCentralWidget(central);
    m_menu_bar = new QMenuBar(this);
    m_menu_bar->setObjectName("menuBar");
    m_menu_bar->setGeometry(QRect(0, 0, 1183, 23));
    // Keeps the menu bar inside the window even on platforms that would otherwise move it to a
    // global menu bar.
    m_menu_bar->setNativeMenuBar(false);
    setMenuBar(m_menu_bar);
    m_main_tool_bar = new QToolBar(this);
    m_main_tool_bar->setObjectName("mainToolBar");
    m_main_tool_bar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_main_tool_bar);
    m_status_bar = new QStatusBar(this);
    m_status_bar->setObjectName("statusBar");
    setStatusBar(m_status_bar);
    setWindowTitle(tr("Ondrix"));
    QMetaObject::connectSlotsByName(this);

    setContextMenuPolicy(Qt::NoContextMenu);
    setObjectName("ondr_main_window");
    // The order matters: update_control_state reaches m_mdi_area through has_waveform_window, so
    // init_mdi_area must run before it.
    reset_new_wave_param();
    init_undo_group();
    create_menu_bar();
    create_tool_bar();
    init_status_bar();
    init_panel_form();
    init_mdi_area();
    update_control_state();
    start_refresh_timer();
    // Each arrival or removal reaches the GUI thread as one refreash_dev_conn_signal().
    m_device_watch = std::make_unique<plat_device_watch_t>();
    // The bool the watcher passes is ignored; arrivals and removals trigger the same rescan.
    m_device_watch->start([this](bool) {
        QMetaObject::invokeMethod(this, "refreash_dev_conn_signal", Qt::QueuedConnection);
    });
    // handle_device_message emits this same signal, so both device paths end in
    // refresh_commtree_slot_func.
    connect(this, SIGNAL(refreash_dev_conn_signal()), this, SLOT(refresh_commtree_slot_func()));
}

ui_ondrix_t::~ui_ondrix_t()
{
    // The watcher is stopped first, so its callback cannot queue a call to a window that is being
    // destroyed.
    m_device_watch->stop();
    delete m_refresh_timer;
    delete m_comm_tree;
    m_comm_tree = nullptr;
    // The menus have no parent; they go with the window so that nothing is left behind.
    for (QMenu *menu : {commands.file_menu, commands.edit_menu, commands.view_menu, commands.wave_menu,
                        commands.comm_menu, commands.panel_menu, controls.window_menu, commands.lang_menu,
                        commands.help_menu})
        delete menu;
}

void ui_ondrix_t::init_undo_group()
{
    // One group serves every document. The undo and redo actions it creates always act on
    // whichever stack is active, so one pair of actions can serve every document.
    m_undo_group = new QUndoGroup(this);
    m_undo_action = m_undo_group->createUndoAction(this, QString());
    m_redo_action = m_undo_group->createRedoAction(this, QString());
    // Disabled by the undo group when there is nothing to undo or redo: they must look so.
    m_undo_action->setIcon(ui_icon_with_disabled_look(QIcon(":/Image/resources/image_basic_undo.png")));
    m_redo_action->setIcon(ui_icon_with_disabled_look(QIcon(":/Image/resources/image_basic_redo.png")));
    m_undo_action->setShortcut(QKeySequence::Undo);
    m_redo_action->setShortcut(QKeySequence::Redo);
    // The group's action already performs the undo. This connection also runs tbar_bs_slot_func on
    // each trigger, but only for Undo and not for Redo.
    connect(m_undo_action, SIGNAL(triggered()), this, SLOT(tbar_bs_slot_func()));
}

void ui_ondrix_t::init_mdi_area()
{
    centralWidget()->setObjectName("ondr_center_main");
    m_mdi_area = new QMdiArea(this);
    // subWindowActivated also fires with null when no sub-window is active;
    // show_window_change_slot_func handles that case.
    connect(m_mdi_area, SIGNAL(subWindowActivated(QMdiSubWindow *)), this,
            SLOT(show_window_change_slot_func(QMdiSubWindow *)));
    auto *content = new ui_custom_dock_widget_t();
    // Its constructor makes the program's first instrument scan.
    m_comm_tree = new ui_comm_tree_form_t(nullptr, Qt::WindowFlags());
    connect(m_comm_tree, SIGNAL(instr_interact_request_signal(ui_comm_mode_t, uint16)), this,
            SLOT(instr_interact_handle_slot_func(ui_comm_mode_t, uint16)));
    auto *grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_comm_tree, 0, 0, 1, 1);
    content->setLayout(grid);
    // Shown once it sits in the dock, so that it never appears as a window of its own.
    m_comm_tree->show();
    auto *dock = new QDockWidget(this);
    // An empty title widget hides the dock's title bar. With no features set, the dock cannot be
    // closed, moved or floated.
    dock->setTitleBarWidget(new QWidget());
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    dock->setWidget(content);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // The MDI area replaces the placeholder central widget that the constructor installed.
    setCentralWidget(m_mdi_area);
    // The dock opens wide enough to show the list's heading whole, in either language.
    QTreeWidget *tree = m_comm_tree->tree();
    // Polishing first makes the font metrics reflect the style applied to the header.
    tree->header()->ensurePolished();
    // For example, a heading 100 px wide with 16 px icons needs 100 + 16 + 24 = 140 px. The dock
    // then gets the larger of 140 and the content's size hint.
    const int heading = tree->header()->fontMetrics().horizontalAdvance(tree->headerItem()->text(0)) +
                        tree->iconSize().width() + 24;
    resizeDocks({dock}, {std::max(content->sizeHint().width(), heading)}, Qt::Horizontal);
}

// Any sub-window counts, whatever widget it holds.
bool ui_ondrix_t::has_waveform_window() const { return !m_mdi_area->subWindowList(QMdiArea::CreationOrder).isEmpty(); }

// True only when a sub-window exists and m_cur_wave still points at a live document.
bool ui_ondrix_t::document_is_current() const { return has_waveform_window() && m_cur_wave; }

void ui_ondrix_t::reset_new_wave_param()
{
    m_new_points = 16384;
    m_new_freq = 1000.0f;
}

void ui_ondrix_t::set_new_wave_param(uint32 points, float freq)
{
    m_new_points = points;
    m_new_freq = freq;
}

// The waveform's constructor reports failure through its status field. A nonzero status deletes
// the widget and returns that code before any sub-window exists. This method does not advance
// g_window_counter; the caller does that on success.
int32 ui_ondrix_t::create_wave_window(const QString &title)
{
    auto *wave = new ui_waveform_t(m_undo_action, m_redo_action, m_new_points, m_new_freq, nullptr);
    int32 status = wave->status;
    if (status != 0) {
        delete wave;
        return status;
    }
    auto *sub = new QMdiSubWindow(m_mdi_area, Qt::WindowFlags());
    // A new document starts as unsaved and sendable, numbered with the current window counter.
    wave->set_saved(false);
    wave->set_window_num(g_window_counter);
    wave->set_send_available(true);
    sub->installEventFilter(this);
    // The sub-window's own Close carries Ctrl+W and Ctrl+F4, the keys of Standard Waveform
    // and File > Close: both would turn ambiguous and run nothing.
    if (QMenu *menu = sub->systemMenu())
        for (QAction *a : menu->actions())
            a->setShortcuts(QList<QKeySequence>());
    sub->setWidget(wave);
    sub->setWindowTitle(title);
    // Closing the sub-window deletes it along with its waveform widget, which nulls m_cur_wave if
    // it pointed there.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    sub->show();
    return 0;
}

// Mode 1 uses name itself as the title and returns 2 when name is empty. Mode 0 builds the title
// from the book name and counter: with the counter at 3, name "sine" gives "Wave book3-sine". An
// empty name gives "Wave book3-" followed by g_wave_name_stem and 3. Any other mode takes name
// unchanged. The counter advances only on success, so a failed creation reuses its number.
int32 ui_ondrix_t::create_named_wave_window(int32 mode, const QString &name)
{
    if (mode == 1 && name.isEmpty())
        return 2;
    QString n = QString::number(g_window_counter);
    QString title = mode == 0 ? m_book_name + n + "-" + (name.isEmpty() ? g_wave_name_stem + n : name) : name;
    int32 r = create_wave_window(title);
    if (r == 0) {
        m_cur_wave_name = title;
        ++g_window_counter;
    }
    return r;
}

int32 ui_ondrix_t::open_new_wave_window(const QString &name)
{
    int32 r = create_named_wave_window(0, name);
    if (r == 0) {
        // Relies on the MDI area's current sub-window being the one just created and shown
        // maximized.
        show_waveform(m_mdi_area->currentSubWindow());
        add_wave_undo_stack();
    }
    return r;
}

void ui_ondrix_t::show_waveform(QMdiSubWindow *window)
{
    // A null window, or one whose widget is not a ui_waveform_t, leaves m_cur_wave null and
    // connects nothing.
    m_cur_wave = window ? qobject_cast<ui_waveform_t *>(window->widget()) : nullptr;
    if (!m_cur_wave) {
        qDebug() << "WaveForm obj is NULL!";
        return;
    }
    // The widget gets the sub-window's title because the Window menu lists the widget's title
    // first.
    m_cur_wave->setWindowTitle(window->windowTitle());
    ui_waveform_t *w = m_cur_wave;
    // Qt::UniqueConnection lets show_waveform run again for the same document without making each
    // slot fire twice.
    connect(w, SIGNAL(update_control_state_signal()), this, SLOT(update_control_state_slot_func()),
            Qt::UniqueConnection);
    connect(w, SIGNAL(wvform_info_main_window_signal(wvform_info_t)), this,
            SLOT(wvform_info_main_window_func(wvform_info_t)), Qt::UniqueConnection);
    connect(w, SIGNAL(update_file_oper_signal(update_window_t)), this,
            SLOT(update_file_oper_slot_func(update_window_t)), Qt::UniqueConnection);
    connect(w, SIGNAL(update_file_oper_signal(update_window_t, QCloseEvent *)), this,
            SLOT(update_file_oper_slot_func(update_window_t, QCloseEvent *)), Qt::UniqueConnection);
    connect(w, SIGNAL(info_send_wv_to_arb_signal()), this, SLOT(send_wv_to_arb_slot_func()), Qt::UniqueConnection);
    connect(w, SIGNAL(system_info_signal(int32)), this, SLOT(system_info_slot_func(int32)), Qt::UniqueConnection);
    m_mdi_area->setActiveSubWindow(window);
    window->show();
}

// The stack joins the group (again, harmlessly) before it becomes the active one, so a
// stack that a refused close took out of the group comes back with its document.
void ui_ondrix_t::add_wave_undo_stack()
{
    if (!m_cur_wave)
        return;
    QUndoStack *stack = m_cur_wave->get_undo_stack();
    if (!m_undo_group->stacks().contains(stack))
        m_undo_group->addStack(stack);
    m_undo_group->setActiveStack(stack);
}

void ui_ondrix_t::set_active_undo_stack() { add_wave_undo_stack(); }

QMdiSubWindow *ui_ondrix_t::get_cur_sub_window() const { return m_mdi_area->currentSubWindow(); }

QList<QMdiSubWindow *> ui_ondrix_t::get_sub_window_list() const
{
    return m_mdi_area->subWindowList(QMdiArea::CreationOrder);
}

QMdiSubWindow *ui_ondrix_t::find_sub_window(const QString &title) const
{
    // Searches in creation order and returns the first sub-window whose title matches exactly;
    // returns null when none does.
    for (QMdiSubWindow *sub : get_sub_window_list())
        if (sub->windowTitle() == title)
            return sub;
    return nullptr;
}

QStringList ui_ondrix_t::get_sub_window_titles() const
{
    QStringList titles;
    for (QMdiSubWindow *sub : get_sub_window_list())
        titles << sub->windowTitle();
    return titles;
}

void ui_ondrix_t::reset_wave_book()
{
    m_wave_window_list.clear();
    // The book name is the prefix create_named_wave_window puts in front of mode-0 titles.
    m_book_name = "Wave book";
}

void ui_ondrix_t::show_window_change_slot_func(QMdiSubWindow *window)
{
    // A null activation keeps the previous document, unless no sub-window is left; in that case
    // m_cur_wave is cleared below. The status bar is refreshed in both cases.
    if (window) {
        m_cur_wave = qobject_cast<ui_waveform_t *>(window->widget());
        m_cur_wave_name = window->windowTitle();
        update_control_state();
        set_active_undo_stack();
    }
    _update_status_bar_show();
    if (!has_waveform_window())
        m_cur_wave = nullptr;
}

// The stack leaves the undo group only once its window really closed: a refused close
// keeps the document, and its Undo must keep working.
void ui_ondrix_t::close_cur_sub_window()
{
    if (!document_is_current())
        return;
    QPointer<ui_waveform_t> closing = m_cur_wave;
    // The stack is read before closing, because a successful close deletes the document that owns
    // the pointer.
    QUndoStack *stack = closing->get_undo_stack();
    m_mdi_area->closeActiveSubWindow();
    // The QPointer is null only if the close actually deleted the widget. A refused close leaves
    // it set, and the stack stays in the group.
    if (!closing)
        m_undo_group->removeStack(stack);
    if (!has_waveform_window())
        m_cur_wave = nullptr;
}

void ui_ondrix_t::close_all_sub_windows(QCloseEvent *event)
{
    // Closes the active window up to n times. If the same window is still active after its close,
    // the user refused that close, and the loop stops. With windows A, B and C where B refuses: A
    // closes, B is tried and stays active, and the next pass finds B again and returns.
    const int n = m_mdi_area->subWindowList().size();
    if (n > 0) {
        QMdiSubWindow *previous = m_mdi_area->activeSubWindow();
        m_mdi_area->closeActiveSubWindow();
        for (int i = 1; i < n; ++i) {
            QMdiSubWindow *active = m_mdi_area->activeSubWindow();
            if (active == previous) {
                if (event)
                    event->ignore();
                return;
            }
            m_mdi_area->closeActiveSubWindow();
            previous = active;
        }
    }
    // Also covers a single window, or a last window, whose refusal the loop never checks. A null
    // event (Close All, exit_app) only stops.
    if (has_waveform_window()) {
        if (event)
            event->ignore();
        return;
    }
    if (event)
        event->accept();
    m_cur_wave = nullptr;
}

void ui_ondrix_t::closeEvent(QCloseEvent *event)
{
    // A start made while the save questions are up becomes the next instance.
    ui_application_t::hold_hand_overs(true);
    close_all_sub_windows(event);
    // A document stayed open, so close_all_sub_windows has already ignored the event and the hold
    // is lifted again. On success the hold stays on while the program ends.
    if (has_waveform_window()) {
        ui_application_t::hold_hand_overs(false);
        return;
    }
    m_cur_wave = nullptr;
    qDebug() << "Application Exit\r\n\r\n";
}

void ui_ondrix_t::exit_app()
{
    ui_application_t::hold_hand_overs(true);
    close_all_sub_windows(nullptr);
    if (has_waveform_window()) {
        ui_application_t::hold_hand_overs(false);
        return;
    }
    qDebug() << "Application Exit\r\n\r\n";
    // Exits the event loop only after every document closed, with the same refusal rule as
    // closeEvent.
    QCoreApplication::exit(0);
}

bool ui_ondrix_t::eventFilter(QObject *watched, QEvent *event) { return QMainWindow::eventFilter(watched, event); }

bool ui_ondrix_t::handle_device_message(uint32 message, quintptr wparam)
{
    // Any other message returns false, so the caller's normal handling goes on.
    if (!plat_is_device_change_message(message, wparam))
        return false;
    emit refreash_dev_conn_signal();
    return true;
}

bool ui_ondrix_t::nativeEvent(const QByteArray &event_type, void *message, long *result)
{
    return QMainWindow::nativeEvent(event_type, message, result);
}

void ui_ondrix_t::update_file_oper_slot_func(update_window_t type)
{
    // Code 1 opens a file, 2 saves, 3 closes the current window; any other value does nothing.
    switch (static_cast<int>(type)) {
    case 1:
        open_file_dialog();
        break;
    case 2:
        save_file();
        break;
    case 3:
        close_cur_sub_window();
        break;
    default:
        break;
    }
}

void ui_ondrix_t::update_file_oper_slot_func(update_window_t, QCloseEvent *event)
{
    // A failed or cancelled Save As ignores the close event, so the document stays open.
    if (!save_as_file()) {
        if (event)
            event->ignore();
        return;
    }
    // On success the current sub-window's title becomes the current name, and the controls are
    // refreshed.
    if (QMdiSubWindow *sub = m_mdi_area->currentSubWindow())
        m_cur_wave_name = sub->windowTitle();
    update_control_state();
}

void ui_ondrix_t::update_control_state_slot_func() { update_control_state(); }

void ui_ondrix_t::system_info_slot_func(int32 code)
{
    ui_prompt_t prompt(this);
    if (code == 0)
        prompt.show_info_box(prompt.out_of_memory_text);
    else if (code == 1)
        prompt.show_info_box(tr("File creation failed."));
    else if (code == 3)
        prompt.show_info_box(prompt.disk_full_text);
}

void ui_ondrix_t::mbar_window_slot_func()
{
    // The sender identifies which Window-menu entry fired; a direct call with no sender does
    // nothing.
    QObject *from = sender();
    if (!from)
        return;
    if (from == controls.window_cascade)
        m_mdi_area->cascadeSubWindows();
    else if (from == controls.window_tile)
        m_mdi_area->tileSubWindows();
    else if (from == controls.window_close_all)
        close_all_sub_windows(nullptr);
}

void ui_ondrix_t::update_mbar_window_menu()
{
    QMenu *menu = controls.window_menu;
    if (!menu)
        return;
    // Rebuilt from scratch each time. QMenu::clear deletes the per-window entries the menu owns,
    // together with their connections, and only removes the shared actions from controls.
    menu->clear();
    if (controls.window_cascade)
        menu->addAction(controls.window_cascade);
    if (controls.window_tile)
        menu->addAction(controls.window_tile);
    menu->addSeparator();
    if (controls.window_close_all)
        menu->addAction(controls.window_close_all);
    menu->addSeparator();
    // Adds one checkable entry per sub-window in creation order, checked for the active one. Each
    // entry activates the sub-window its lambda captured.
    for (QMdiSubWindow *sub : m_mdi_area->subWindowList(QMdiArea::CreationOrder)) {
        QWidget *wave = sub->widget();
        QAction *entry = menu->addAction(wave ? wave->windowTitle() : sub->windowTitle());
        entry->setShortcut(QKeySequence());
        entry->setCheckable(true);
        entry->setChecked(sub == m_mdi_area->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub] { m_mdi_area->setActiveSubWindow(sub); });
    }
}

// ---- control-state refresh ----

void ui_ondrix_t::update_control_state()
{
    // The flag is computed once. Every helper dereferences m_cur_wave only when it is true,
    // through short-circuit tests.
    const bool doc = document_is_current();
    update_basic_oper_state(doc);
    update_zoom_state(doc);
    update_parameter_state(doc);
    update_property_state(doc);
    update_cursor_state(doc);
    update_wave_oper_state(doc);
    update_draw_state(doc);
    update_math_state(doc);
    update_send_state(doc);
    update_window_menu_state(doc);
    enable(controls.view_grid, doc);
    enable(controls.view_time_scale, doc);
    enable(controls.view_interpolation, doc);
    if (doc) {
        // The view checkboxes take the grid and time-scale state from the current document's view
        // settings.
        m_cur_wave->update_control_state();
        ui_view_setting_t view = m_cur_wave->get_view_setting();
        if (controls.view_grid)
            controls.view_grid->setChecked(view.grid_show);
        if (controls.view_time_scale)
            controls.view_time_scale->setChecked(view.time_scale_show);
    }
}

void ui_ondrix_t::update_basic_oper_state(bool doc)
{
    enable(controls.file_close, doc);
    enable(controls.file_save, doc);
    enable(controls.file_save_as, doc);
    enable(controls.file_print_preview, doc);
    enable(controls.file_print, doc);
    enable(controls.btn_save, doc);
    // Cut, copy and the selection edits need a valid selection; paste needs a document whose
    // has_data() is true.
    const bool sel = doc && m_cur_wave->is_selection_valid();
    enable(controls.edit_cut, sel);
    enable(controls.edit_copy, sel);
    enable(controls.btn_cut, sel);
    enable(controls.btn_copy, sel);
    const bool paste = doc && m_cur_wave->has_data();
    enable(controls.edit_paste, paste);
    enable(controls.btn_paste, paste);
}

void ui_ondrix_t::update_zoom_state(bool doc)
{
    for (QAction *a : {controls.view_zoom_x, controls.view_zoom_y, controls.view_zoom_area, controls.view_fit})
        enable(a, doc);
    for (ui_tbar_btn_t *b : {controls.btn_zoom_x, controls.btn_zoom_y, controls.btn_zoom_area, controls.btn_zoom_fit})
        enable(b, doc);
}

void ui_ondrix_t::update_parameter_state(bool doc)
{
    // Enabled only when the wave type, read as an unsigned number, is 12 or less.
    enable(controls.btn_parameter, doc && static_cast<uint32>(m_cur_wave->wave_object->get_wv_type()) <= 12u);
}

void ui_ondrix_t::update_property_state(bool doc)
{
    enable(controls.wave_properties, doc);
    enable(controls.view_properties, doc);
    enable(controls.btn_wv_property, doc);
    enable(controls.btn_view_property, doc);
}

void ui_ondrix_t::update_cursor_state(bool doc)
{
    enable(controls.view_x_cursors, doc);
    enable(controls.view_y_cursors, doc);
    enable(controls.btn_x_cursors, doc);
    enable(controls.btn_y_cursors, doc);
    bool shown = false;
    if (doc) {
        ui_plot_cursor_t *cursor = m_cur_wave->cursor;
        // The cursor object may be null. Edit Cursors is enabled only while an X or Y cursor is
        // shown, and then the X cursors are also limited.
        shown = cursor && (cursor->is_x_cursor_visible() || cursor->is_y_cursor_visible());
    }
    enable(controls.btn_edit_cursors, shown);
    if (shown)
        m_cur_wave->limit_xcursors();
}

void ui_ondrix_t::update_wave_oper_state(bool doc)
{
    enable(controls.edit_select_all, doc);
    enable(controls.btn_select_mode, doc);
    enable(controls.btn_select_all, doc);
    ui_plot_cursor_t *cursor = doc ? m_cur_wave->cursor : nullptr;
    const bool xcur = cursor && cursor->is_x_cursor_visible();
    enable(controls.edit_select_xcursors, xcur);
    enable(controls.btn_select_xcursors, xcur);
    const bool sel = doc && m_cur_wave->is_selection_valid();
    enable(controls.edit_invert, sel);
    enable(controls.edit_mirror, sel);
    enable(controls.btn_invert, sel);
    enable(controls.btn_mirror, sel);
}

void ui_ondrix_t::update_draw_state(bool doc)
{
    for (ui_tbar_btn_t *b : {controls.btn_freehand, controls.btn_hline, controls.btn_vline, controls.btn_oline,
                             controls.btn_points})
        enable(b, doc);
    ui_draw_point_t *draw = doc ? m_cur_wave->drawing : nullptr;
    // The point-table buttons apply only to draw type 5 combined with mouse function 4. Delete and
    // Clear also need points; Previous is greyed at the first point and Next at the last.
    const bool editing = draw && draw->get_draw_type() == 5 && m_cur_wave->get_mouse_func() == 4;
    const bool points = editing && !draw->is_points_empty();
    enable(controls.btn_points_table, editing);
    enable(controls.btn_point_delete, points);
    enable(controls.btn_points_clear, points);
    enable(controls.btn_point_prev, points && !draw->is_first_point());
    enable(controls.btn_point_next, points && !draw->is_last_point());
    // The interpolation button stays disabled whatever the state.
    enable(controls.btn_interpolation, false);
}

void ui_ondrix_t::update_math_state(bool doc)
{
    // Math is greyed for multi-pulse waves; filter and window need only a document.
    enable(controls.btn_math, doc && m_cur_wave->wave_object->get_wv_type() != LIB_WV_MULTI_PULSE);
    enable(controls.btn_filter, doc);
    enable(controls.btn_window, doc);
}

void ui_ondrix_t::update_send_state(bool doc)
{
    enable(controls.comm_send, doc);
    enable(controls.btn_send, doc);
}

void ui_ondrix_t::update_window_menu_state(bool doc)
{
    // Cascade, Tile and Close All are greyed whenever no document is current.
    enable(controls.window_cascade, doc);
    enable(controls.window_tile, doc);
    enable(controls.window_close_all, doc);
}

