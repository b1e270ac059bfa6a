/*
 * Runs the document window of one waveform: a plot with cursors, zoomer and magnifier, two
 * right-click menus and a status bar read-out, all built in a fixed order by build, which then
 * loads a default waveform object and shows it only when that succeeded. Every change of the
 * document's object passes through take_content, whose ui_change_t decides whether undo steps are
 * kept, an edit is begun against a backup, the saved flag drops and the plot is redrawn. Both
 * menus route all their actions into one slot each that tells them apart by sender(). The
 * destructor deletes the plot tools before the plot they point at, then releases the object's
 * samples and deletes the backup's sample file.
 */
#include "ui_waveform.h"

#include "cfg_if_bswv_dc.h"
#include "cfg_if_digwv.h"
#include "cfg_if_wv.h"
#include "cfg_wv_scale.h"
#include "lib_file_io.h"
#include "ui_draw_point.h"
#include "ui_meta_types.h"
#include "ui_plot_cursor.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"
#include "ui_qwt_magnifier.h"
#include "ui_qwt_picker.h"
#include "ui_qwt_plotzoomer.h"
#include "ui_waveform_cursor.h"
#include "ui_waveform_cursor_sel.h"
#include "ui_waveform_sbar.h"
#include "ui_wv_undo_stack.h"
#include "ui_xp_scale_draw.h"
#include "ui_app_paths.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDebug>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>

#include <algorithm>

namespace {

// The point budget handed to plot_load_waveform_vector when the first curve is drawn.
constexpr uint32 k_display_points = 3000;

// Registers the names that appear in this window's signal and slot signatures, including the int
// typedefs, with Qt's meta-type system.
void register_window_types()
{
    // A function-local static is initialised once, so however many windows are built the
    // registrations run a single time.
    static const bool done = [] {
        ui_register_meta_types();
        qRegisterMetaType<int>("update_window_t");
        qRegisterMetaType<int>("wvform_info_t");
        qRegisterMetaType<ui_mouse_func_t>("ui_mouse_func_t");
        qRegisterMetaType<QCloseEvent *>("QCloseEvent*");
        return true;
    }();
    (void)done;
}

// The volts between adjacent codes of a document: the least difference its read-outs show.
double code_step(const lib_wv_data_t<short int> *data)
{
    // Codes run from -32767 to 32767, which is 65534 steps across the full amplitude: amp 10 V
    // gives 10 / 65534, about 0.000153 V a code. Expects a document's data, never null.
    return double(data->amp) / 65534.0;
}

} // namespace

ui_waveform_t::ui_waveform_t(QAction *undo_action_, QAction *redo_action_, uint32 points_, float frequency_,
                             QWidget *parent)
    : QMainWindow(parent), ui_property_t(), status(0)
{
    // Both constructors do their work in build, so each field is set in one place.
    build(undo_action_, redo_action_, points_, frequency_);
}

ui_waveform_t::ui_waveform_t(QWidget *parent) : QMainWindow(parent), ui_property_t(), status(0)
{
    // Without caller input: no shared Undo/Redo actions, 16384 points at 1000 Hz.
    build(nullptr, nullptr, 16384, 1000.0f);
}

void ui_waveform_t::build(QAction *undo_action_, QAction *redo_action_, uint32 points_, float frequency_)
{
    register_window_types();
    ui_init_resources();
    // Nulled first so the destructor finds null, not garbage, in any tool the build never reached.
    plot = nullptr;
    drawing = nullptr;
    wave_object = nullptr;
    zoomer = nullptr;
    magnifier = nullptr;
    setup_form();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // Made before create_default_wave: set_wave_object reaches forget_steps, which clears this
    // stack.
    undo_stack = new ui_wv_undo_stack_t(this);
    undo_action = undo_action_;
    redo_action = redo_action_;
    points = points_;
    frequency = frequency_;
    // The window works through its right-click menus only.
    hide_menu_bar();

    // Made before build_central_area, which places it in the grid below the plot; that layout
    // reparents it, and the destructor deletes it itself.
    status_bar = new ui_waveform_sbar_t(nullptr);
    build_central_area();
    build_normal_menu();
    build_point_menu();
    build_plot_tools();
    init_view_setting();
    create_default_wave();
    // status 1 (no sample file or refused inputs) leaves the plot unloaded and the plot and
    // undo-stack connections unmade.
    if (status == 0)
        show_initial_wave();
}

void ui_waveform_t::setup_form()
{
    if (objectName().isEmpty())
        setObjectName("ui_waveform_t");
    // The menu bar set here is hidden right after by hide_menu_bar.
    resize(800, 600);
    central_widget = new QWidget(this);
    central_widget->setObjectName("centralwidget");
    setCentralWidget(central_widget);
    QMenuBar *bar = new QMenuBar(this);
    bar->setObjectName("menubar");
    setMenuBar(bar);
    menu_bar = bar;
    setWindowTitle("MainWindow");
    QMetaObject::connectSlotsByName(this);
}

void ui_waveform_t::hide_menu_bar()
{
    menu_bar->hide();
}

void ui_waveform_t::build_central_area()
{
    central_widget->setObjectName("wvform_center_main");
    // Made without a parent; adding it to the grid puts it under the central widget.
    plot = new ui_preview_plot_t(nullptr);
    QGridLayout *grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(0, 0, 0, 4);
    grid->addWidget(plot, 0, 0);
    grid->addWidget(status_bar, 1, 0);
    central_widget->setLayout(grid);
    plot->canvas()->setCursor(Qt::ArrowCursor);
    // Provisional scales until show_initial_wave loads the real samples.
    plot->set_xbottom_scale(0.0f, 32767.0f);
    plot->set_yleft_scale_clamped(-1.0f, 1.0f);
    plot->set_axis_show(true);
    plot->set_grid_show(true);
    plot->set_time_scale_show(false);
    // Each picker move refreshes the status bar's position and volts read-out.
    connect(plot->get_picker(), SIGNAL(pos_update_signal(fp32, fp32)), this, SLOT(update_sbar_cursor_pos_func()));
}

QAction *ui_waveform_t::add_action(QMenu *menu, const QString &text, const char *icon)
{
    // A null icon path gives an action with text only.
    QAction *a = icon ? menu->addAction(QIcon(icon), text) : menu->addAction(text);
    return a;
}

void ui_waveform_t::build_normal_menu()
{
    normal_menu = new QMenu(this);
    normal_menu->setObjectName("mouse_r_menu");
    // Undo and Redo are the owner's shared actions, added only when the owner gave them.
    if (undo_action)
        normal_menu->addAction(undo_action);
    if (redo_action)
        normal_menu->addAction(redo_action);
    normal_menu->addSeparator();
    act_open = add_action(normal_menu, tr("Open"), ":/Image/resources/image_basic_open.png");
    act_save = add_action(normal_menu, tr("Save"), ":/Image/resources/image_basic_save.png");
    act_close = add_action(normal_menu, tr("Close"), nullptr);
    normal_menu->addSeparator();
    act_cut = add_action(normal_menu, tr("Cut"), ":/Image/resources/image_basic_cut.png");
    act_copy = add_action(normal_menu, tr("Copy"), ":/Image/resources/image_basic_copy.png");
    act_paste = add_action(normal_menu, tr("Paste"), ":/Image/resources/image_basic_paste.png");
    normal_menu->addSeparator();
    select_menu = normal_menu->addMenu(tr("Select"));
    select_menu->setObjectName("mouse_r_menu");
    act_select_x = add_action(select_menu, tr("Select |X|"), ":/Image/resources/image_wv_oper_sel_x.png");
    act_select_all = add_action(select_menu, tr("Select All"), ":/Image/resources/image_wv_oper_sel_all.png");
    normal_menu->addSeparator();
    zoom_menu = normal_menu->addMenu(tr("Zoom"));
    zoom_menu->setObjectName("mouse_r_menu");
    act_zoom_x = add_action(zoom_menu, tr("Zoom X"), ":/Image/resources/image_zoom_x.png");
    act_zoom_y = add_action(zoom_menu, tr("Zoom Y"), ":/Image/resources/image_zoom_y.png");
    act_zoom_area = add_action(zoom_menu, tr("Zoom Area"), ":/Image/resources/image_zoom_area.png");
    act_zoom_fit = add_action(zoom_menu, tr("Fit to Window"), ":/Image/resources/image_zoom_fit.png");
    normal_menu->addSeparator();
    act_hand_draw = add_action(normal_menu, tr("Hand draw"), ":/Image/resources/image_draw_hand.png");
    act_hline = add_action(normal_menu, tr("Horizontal Line"), ":/Image/resources/image_draw_hline.png");
    act_vline = add_action(normal_menu, tr("Vertical Line"), ":/Image/resources/image_draw_vline.png");
    act_oblique = add_action(normal_menu, tr("Oblique Line"), ":/Image/resources/image_draw_oblique.png");
    act_point = add_action(normal_menu, tr("Point"), ":/Image/resources/image_draw_point.png");
    normal_menu->addSeparator();
    act_wv_property = add_action(normal_menu, tr("Waveform Properties"), ":/Image/resources/image_property_wave.png");
    normal_menu->addSeparator();
    act_send_wv = add_action(normal_menu, tr("Send waveform to AWG"), ":/Image/resources/image_comm_wv_send.png");

    // Every action made above goes to nor_rmenu_slot_func; a new action needs an entry here and a
    // branch there, or it does nothing.
    const QList<QAction *> actions{act_open,     act_save,      act_close,  act_cut,        act_copy,
                                   act_paste,    act_select_x,  act_select_all, act_zoom_x, act_zoom_y,
                                   act_zoom_area, act_zoom_fit, act_hand_draw, act_hline,   act_vline,
                                   act_oblique,  act_point,     act_wv_property, act_send_wv};
    for (QAction *a : actions)
        connect(a, SIGNAL(triggered()), this, SLOT(nor_rmenu_slot_func()));
}

void ui_waveform_t::build_point_menu()
{
    point_menu = new QMenu(this);
    point_menu->setObjectName("mouse_r_menu");
    act_disable_point = add_action(point_menu, tr("Disable Point Draw"), nullptr);
    act_prev_point = add_action(point_menu, tr("Select Previous Point"), ":/Image/resources/image_point_pre.png");
    act_next_point = add_action(point_menu, tr("Select Next Point"), ":/Image/resources/image_point_next.png");
    act_del_point = add_action(point_menu, tr("Delete Selected Point"), ":/Image/resources/image_point_del.png");
    act_point_table = add_action(point_menu, tr("Edit Points by Table"), ":/Image/resources/image_point_table.png");
    act_clear_points = add_action(point_menu, tr("Clear All Points"), ":/Image/resources/image_point_clr.png");
    interpolation_menu = point_menu->addMenu(QIcon(":/Image/resources/image_interpol_mode.png"), tr("Interpolation"));
    interpolation_menu->setObjectName("mouse_r_menu");
    act_linear = add_action(interpolation_menu, tr("Linear"), nullptr);
    act_smooth = add_action(interpolation_menu, tr("Smooth"), nullptr);
    act_staircase = add_action(interpolation_menu, tr("Staircase"), nullptr);
    // All point-menu actions share drawpoint_rmenu_slot_func, which tells them apart by sender().
    const QList<QAction *> actions{act_disable_point, act_prev_point,   act_next_point, act_del_point, act_point_table,
                                   act_clear_points,  act_linear,       act_smooth,     act_staircase};
    for (QAction *a : actions)
        connect(a, SIGNAL(triggered()), this, SLOT(drawpoint_rmenu_slot_func()));
}

void ui_waveform_t::build_plot_tools()
{
    // Cursor and zoomer are owned here; `cursor` and `zoomer` are plain aliases read elsewhere and
    // reset with them in the destructor.
    cursor_owner.reset(new ui_plot_cursor_t(plot));
    cursor = cursor_owner.get();
    drawing = new ui_draw_point_t(plot, this);
    zoomer_owner.reset(new ui_qwt_plotzoomer_t(plot));
    zoomer = zoomer_owner.get();
    magnifier = new ui_qwt_magnifier_t(plot);
    // NoButton turns off drag-magnifying; the wheel alone zooms, and only along the x axis.
    magnifier->setMouseButton(Qt::NoButton);
    magnifier->setAxisEnabled(QwtPlot::xBottom, true);
    magnifier->setAxisEnabled(QwtPlot::yLeft, false);
    magnifier->setAxisEnabled(QwtPlot::yRight, false);
    magnifier->setAxisEnabled(QwtPlot::xTop, false);
    magnifier->setWheelFactor(0.5);
    // On each wheel zoom the magnifier asks this window for the sample count, the picker's x as
    // centre and the data (magnifier_get_wv_len_slot_func).
    connect(magnifier, SIGNAL(get_axis_max_scale_signal()), this, SLOT(magnifier_get_wv_len_slot_func()));
    connect(magnifier, SIGNAL(update_canvus_marker_signal()), this, SLOT(update_canvus_marker_slot_func()));
    connect(zoomer, SIGNAL(update_canvus_marker_signal()), this, SLOT(update_canvus_marker_slot_func()));
    connect(drawing, SIGNAL(update_mouse_shape_signal(ui_mouse_func_t)), this,
            SLOT(update_mouse_shape_slot_func(ui_mouse_func_t)));
}

void ui_waveform_t::init_view_setting()
{
    view_setting = ui_view_setting_t();
}

void ui_waveform_t::create_default_wave()
{
    // The first object: take_content finds no owner yet, so it skips the scale check and backup,
    // clears the steps and returns before any drawing.
    set_wave_object(new cfg_if_bswv_dc_t);
    const uint32 n = points;
    // Before the samples: nothing to rewrite for these. The sample rate of these points
    // comes with them, not the default object's: OK in a dialog left as it was would
    // otherwise change it.
    cfg_wv_inputs_t in;
    in.count = n;
    in.freq = static_cast<double>(frequency);
    // Count and frequency are given together, so the object's sample rate follows these points and
    // not the default object's.
    const bool taken = wave_object->set_inputs(in) == 0;
    wave_object->get_wv_data()->resize(n, 0);
    // No sample file (the working folder cannot be read or written): no document.
    if (!taken || !lib_file_exists(wave_object->get_wv_data()->samples.get_path()))
        status = 1;
    select_range.start = 0.0;
    // The selection spans every point: 16384 points give 0 to 16383; zero points give 0 to -1, an
    // empty range.
    select_range.end = static_cast<double>(n) - 1.0;
}

void ui_waveform_t::show_initial_wave()
{
    update_sbar_cursor_value();
    bind_zoomer_data();
    plot->set_wave_freq(static_cast<fp32>(*wave_object->get_freq()));
    plot->set_wave_points(*wave_object->get_wv_len());
    // Only after the zoomer and plot have the count and frequency, so the curve is drawn on the
    // right x scale.
    plot_load_waveform_vector(plot, wave_object->get_wv_data(), k_display_points);
    const double end = plot->get_xp_scale_draw()->get_end_index();
    // Cursors start at a quarter and three quarters of the x scale: an end index of 16383 puts
    // them at 4095.75 and 12287.25.
    cursor->set_x1_pos(static_cast<fp32>(0.25 * end));
    cursor->set_x2_pos(static_cast<fp32>(0.75 * end));
    const double top = plot->axisScaleDiv(QwtPlot::yLeft).upperBound();
    // Y cursors likewise at a quarter and three quarters of the y axis' upper bound.
    cursor->set_y1_value(static_cast<fp32>(0.25 * top));
    cursor->set_y2_value(static_cast<fp32>(0.75 * top));
    cursor->set_x_cursor_visible(false);
    cursor->set_y_cursor_visible(false);
    // Made only here, so a window whose default wave failed never reacts to plot-update or
    // undo/redo clicks.
    connect(this, SIGNAL(update_plot_wv_signal()), this, SLOT(update_plot_wv_slot_func()));
    connect(undo_stack, SIGNAL(clicked_undo_redo_signal(int, bool)), this, SLOT(undo_clicked_slot_func(int, bool)));
}

ui_waveform_t::~ui_waveform_t()
{
    // Cursor, drawing tool, magnifier and zoomer go before the plot they were built on.
    cursor_owner.reset();
    cursor = nullptr;
    delete drawing;
    drawing = nullptr;
    delete magnifier;
    magnifier = nullptr;
    zoomer_owner.reset();
    zoomer = nullptr;
    delete plot;
    plot = nullptr;
    delete status_bar;
    status_bar = nullptr;
    // The object releases its samples before it is destroyed; wave_object is a raw alias and is
    // nulled with it.
    if (wave_owner)
        wave_owner->release_wv_data(true);
    wave_owner.reset();
    wave_object = nullptr;
    backup.clear();
    // The backup's sample file is deleted by its path.
    std::remove(backup.samples.get_path().c_str());
    remove_data_file();
}

lib_wv_data_t<short int> *ui_waveform_t::get_wave_data()
{
    return wave_object->get_wv_data();
}

int32 ui_waveform_t::set_wave_data(const lib_wv_data_t<short int> &data)
{
    // 3 when no backup could be had; the edit has then changed nothing.
    if (!begin_edit())
        return 3;
    // The samples with their own count, at once: the frequency that keeps the rate for it
    // may move the bound, which is then kept on the new samples in the same write.
    cfg_wv_inputs_t with;
    with.samples = &data;
    // Count and samples go to the object in one call that keeps the sample rate; a failure leaves
    // the object as it was and nothing is shown. No step is recorded here: the caller's
    // commit_edit ends the edit.
    if (wave_object->set_wv_len_keep_rate(data.samples.size(), with) != 0)
        return 3;
    show_document();
    return 0;
}

void ui_waveform_t::set_wave_object(cfg_if_wv_t *object)
{
    // The raw pointer is taken over at once; a new waveform clears the steps.
    take_content(std::unique_ptr<cfg_if_wv_t>(object), ui_change_t::new_waveform);
}

bool ui_waveform_t::replace_wave_object(cfg_if_wv_t *object)
{
    // Same take-over, but as one recorded edit; on false the object has already been destroyed.
    return take_content(std::unique_ptr<cfg_if_wv_t>(object), ui_change_t::edit);
}

bool ui_waveform_t::take_content(std::unique_ptr<cfg_if_wv_t> object, ui_change_t how)
{
    // The document's own object again: nothing changes.
    if (object.get() == wave_owner.get()) {
        // Already owned by wave_owner: release() stops this second unique_ptr from deleting it
        // when it goes out of scope.
        object.release();
        return true;
    }
    if (!object)
        return false;
    // False only for the window's first object, which is never scaled, backed up or shown here.
    const bool replaces = wave_owner != nullptr;
    // A new waveform or a result keeps its volts at a scale the model takes, its levels
    // in step; a state undone or redone comes back exactly as it was recorded.
    if (replaces && how != ui_change_t::restore) {
        lib_wv_data_t<short int> *data = object->get_wv_data();
        // The object is asked to take its own amplitude and offset, so its samples sit within the
        // model's bound. Checked before begin_edit: a refused scale leaves no backup behind, and
        // returning drops the object.
        if (object->set_scale(data->amp, data->offset) != 0) {
            emit system_info_signal(3);
            return false;
        }
    }
    // A failed backup drops the new object and keeps the document; begin_edit reports it.
    if (how == ui_change_t::edit && !begin_edit())
        return false;
    // The old object lets go of its samples before it is replaced.
    if (replaces)
        wave_owner->release_wv_data(true);
    wave_owner = std::move(object);
    wave_object = wave_owner.get();
    if (how == ui_change_t::edit)
        edit_keeps_shape = true;
    if (how == ui_change_t::new_waveform)
        forget_steps();
    // The window's first object is shown once the window is built.
    if (!replaces)
        return true;
    // Only replacements reach here: restore shows and returns without a commit so Undo/Redo never
    // push a step; edit shows, then commit_edit records it.
    switch (how) {
    case ui_change_t::new_waveform:
        set_saved(false);
        break;
    case ui_change_t::restore:
        // What was saved may be the state undone.
        set_saved(false);
        show_document();
        return true;
    case ui_change_t::edit:
        break;
    }
    show_document();
    // The step (or the steps' end) marks the document changed.
    if (how == ui_change_t::edit)
        commit_edit();
    return true;
}

bool ui_waveform_t::begin_edit()
{
    // A held backup_params means an opener already took the backup; a second one would record the
    // wrong before-state.
    return backup_params || guarded_share_backup();
}

void ui_waveform_t::forget_steps()
{
    undo_stack->clear();
    // After the steps go, the next unrecordable edit may tell the user again.
    unrecorded_told = false;
}

bool ui_waveform_t::set_wave_freq(double frequency)
{
    if (!begin_edit())
        return false;
    const lib_wv_data_t<short int> *data = get_wave_data();
    // The scale before the change: set_freq may rescale the samples when the model's bound moves.
    const cfg_wv_scale_t was{data->amp, data->offset};
    // The model's bound moves with the frequency: samples wider than it are rescaled to
    // their volts in the same step, and a full disk leaves the frequency as it was.
    if (wave_object->set_freq(frequency) != 0) {
        emit system_info_signal(3);
        return false;
    }
    // Read again through the same data pointer after set_freq. A changed scale needs the full
    // redraw, since codes now stand for other volts; otherwise only x-side things (zoomer, times,
    // read-out) change. No commit here: the caller ends the edit.
    if (cfg_wv_scale_t{data->amp, data->offset} != was) {
        // Only rescaled: the volts, and so the shape the samples were made as, stay.
        edit_keeps_shape = true;
        show_document();
        return true;
    }
    bind_zoomer_data();
    plot->set_wave_freq(static_cast<fp32>(*wave_object->get_freq()));
    plot->update_xp_scale_draw();
    update_sbar_cursor_value();
    return true;
}

bool ui_waveform_t::show_read_samples(uint32 count, double frequency)
{
    // The reader coded each value once, at the scale the model takes at the file's own
    // frequency: count, frequency and that scale are taken at once, the way every scale
    // is, and find nothing to rewrite.
    const lib_wv_data_t<short int> *data = get_wave_data();
    cfg_wv_inputs_t in;
    in.count = count;
    in.freq = frequency;
    // The reader coded the samples at the current scale; passing it back makes set_inputs find
    // nothing to rewrite.
    in.samples_scale = cfg_wv_scale_t{data->amp, data->offset};
    // Refused inputs leave the steps, the saved flag and the plot untouched.
    if (wave_object->set_inputs(in) != 0)
        return false;
    // Another waveform in the same record: no step of the old one applies to it.
    forget_steps();
    set_saved(false);
    show_document();
    return true;
}

uint32 ui_waveform_t::get_wv_len()
{
    // The count of the samples held, not the object's stored count, which keep_count_in_step
    // brings into step.
    return wave_object->get_wv_data()->samples.size();
}

std::pair<double, double> ui_waveform_t::get_selzone_range() const
{
    return cursor->get_selzone_range();
}

bool ui_waveform_t::is_selection_valid()
{
    if (!cursor->is_selzone_visible())
        return false;
    const std::pair<double, double> z = cursor->get_selzone_range();
    // The end may equal the count: with 1000 samples the zone (0, 1000) is valid, (-1, 10) is not.
    return z.first >= 0.0 && z.second <= static_cast<double>(get_wv_len());
}

void ui_waveform_t::limit_xcursors()
{
    const double n = plot->get_xp_scale_draw()->get_wave_points();
    // Negative positions are first raised to 0.
    const double x1 = std::max<double>(cursor->get_x1_pos(), 0.0), x2 = std::max<double>(cursor->get_x2_pos(), 0.0);
    // A pair that still spans samples is kept on them. Both beyond the end (an undo to a
    // shorter waveform) they stay there: moved onto the last sample they would name a
    // range the user never chose, and a replace between them would write it.
    const double top = x1 >= n && x2 >= n ? std::max(x1, x2) : std::max(n - 1.0, 0.0);
    // With 100 samples, x1 30 and x2 150 become 30 and 99; x1 120 and x2 150 both stay. With no
    // samples both are always at or past the end, so neither moves.
    cursor->set_x1_pos(static_cast<fp32>(std::min(x1, top)));
    cursor->set_x2_pos(static_cast<fp32>(std::min(x2, top)));
    plot->replot();
}

void ui_waveform_t::set_canvas_cursor(const QCursor &shape)
{
    plot->canvas()->setCursor(shape);
}

void ui_waveform_t::bind_zoomer_data()
{
    // To be redone whenever the data or count change, or zoom works on stale samples.
    zoomer->set_wave_data(wave_object->get_wv_data());
    zoomer->set_total_points(get_wv_len());
}

void ui_waveform_t::nor_rmenu_slot_func()
{
    // Unknown senders fall through; the control state is still refreshed afterwards.
    QObject *s = sender();
    if (s == act_open)
        emit update_file_oper_signal(update_window_t(1));
    else if (s == act_save)
        emit update_file_oper_signal(update_window_t(2));
    else if (s == act_close)
        emit update_file_oper_signal(update_window_t(3));
    else if (s == act_cut)
        cut_waveform();
    else if (s == act_copy)
        do_copy_selected_wv();
    else if (s == act_paste)
        show_paste_option_form();
    else if (s == act_select_x)
        select_between_xcursors();
    else if (s == act_select_all)
        select_all();
    else if (s == act_zoom_x)
        set_zoom_mode(1);
    else if (s == act_zoom_y)
        set_zoom_mode(2);
    else if (s == act_zoom_area)
        set_zoom_mode(0);
    else if (s == act_zoom_fit)
        set_zoom_mode(3);
    else if (s == act_hand_draw)
        set_draw_type(1);
    else if (s == act_hline)
        set_draw_type(2);
    else if (s == act_vline)
        set_draw_type(3);
    else if (s == act_oblique)
        set_draw_type(4);
    else if (s == act_point)
        set_draw_type(5);
    else if (s == act_wv_property)
        emit wvform_info_main_window_signal(wvform_info_t(1));
    else if (s == act_send_wv && send_available)
        emit info_send_wv_to_arb_signal();
    emit update_control_state_signal();
}

void ui_waveform_t::drawpoint_rmenu_slot_func()
{
    QObject *s = sender();
    if (s == act_disable_point) {
        // Op 3 clears all points; disabling point draw does that, then returns the mouse to normal
        // use and updates its cursor shape.
        do_point_menu_action(3);
        set_mouse_func(UI_MOUSE_NORMAL);
        update_canvas_cursor();
    } else if (s == act_prev_point) {
        do_point_menu_action(0);
    } else if (s == act_next_point) {
        do_point_menu_action(1);
    } else if (s == act_del_point) {
        do_point_menu_action(2);
    } else if (s == act_clear_points) {
        do_point_menu_action(3);
    } else if (s == act_point_table) {
        show_point_table_form();
    } else if (s == act_linear) {
        // The interpolation entries only log; update_control_state keeps Smooth and Staircase
        // disabled.
        qDebug() << "draw right menu7";
    } else if (s == act_smooth) {
        qDebug() << "draw right menu8";
    } else if (s == act_staircase) {
        qDebug() << "draw right menu9";
    }
}

void ui_waveform_t::contextMenuEvent(QContextMenuEvent *event)
{
    // Type 5 is the Point drawing tool (act_point); only while it is the active mouse function
    // does the point menu replace the normal one.
    if (drawing->get_draw_type() == 5 && get_mouse_func() == UI_MOUSE_DRAW_POINT)
        point_menu->exec(event->globalPos());
    else
        normal_menu->exec(event->globalPos());
}

void ui_waveform_t::update_control_state()
{
    const bool valid = is_selection_valid();
    act_copy->setEnabled(valid);
    act_cut->setEnabled(valid);
    act_paste->setEnabled(has_data());
    act_select_x->setEnabled(cursor->is_x_cursor_visible());
    act_send_wv->setEnabled(send_available);
    if (drawing->get_draw_type() == 5 && get_mouse_func() == UI_MOUSE_DRAW_POINT) {
        point_menu->setEnabled(true);
        interpolation_menu->setEnabled(true);
        // Enabled together first, then narrowed: Previous off at the first point, Next off at the
        // last, all four off when there are no points.
        for (QAction *a : {act_prev_point, act_next_point, act_del_point, act_clear_points, act_linear})
            a->setEnabled(true);
        act_smooth->setEnabled(false);
        act_staircase->setEnabled(false);
        if (drawing->is_first_point())
            act_prev_point->setEnabled(false);
        if (drawing->is_last_point())
            act_next_point->setEnabled(false);
        if (drawing->is_points_empty())
            for (QAction *a : {act_prev_point, act_next_point, act_del_point, act_clear_points})
                a->setEnabled(false);
    } else {
        point_menu->setEnabled(false);
        interpolation_menu->setEnabled(false);
    }
    // The status bar shows each cursor pair's values only while that pair is visible on the plot.
    ui_waveform_cursor_t *cw = status_bar->cursor_widget;
    if (cursor->is_x_cursor_visible()) {
        cw->set_x_cursor_show(true);
        update_sbar_cursor_value();
    } else {
        cw->set_x_cursor_show(false);
    }
    if (cursor->is_y_cursor_visible()) {
        cw->set_y_cursor_show(true);
        update_sbar_cursor_value();
    } else {
        cw->set_y_cursor_show(false);
    }
}

void ui_waveform_t::set_send_available(bool available)
{
    send_available = available;
    // Kept so update_control_state sets the Send action the same way later.
    act_send_wv->setEnabled(available);
}

void ui_waveform_t::apply_view_setting(ui_view_setting_t setting)
{
    // Stored first, so get_view_setting returns what is drawn; the volts range is not applied here
    // (apply_y_axis_setting does that).
    view_setting = setting;
    plot->set_grid_show(setting.grid_show);
    plot->set_time_scale_show(setting.time_scale_show);
    const int32 *c = setting.line_rgb;
    plot->set_curve_pen(QColor(c[0], c[1], c[2], 255), setting.line_width);
    const int32 *x = setting.x_cursor_rgb;
    const int32 *y = setting.y_cursor_rgb;
    cursor->set_x_cursor_color(QColor(x[0], x[1], x[2], 255));
    cursor->set_y_cursor_color(QColor(y[0], y[1], y[2], 255));
    plot->update_xp_scale_draw();
    plot->update_plot();
}

void ui_waveform_t::update_sbar_cursor_value(double, double)
{
    fp32 freq = static_cast<fp32>(*wave_object->get_freq());
    // The status bar takes an int32 count: above 2147483647 the value is capped there, e.g.
    // 3000000000 shows as 2147483647.
    int32 count = static_cast<int32>(std::min<uint32>(*wave_object->get_wv_len(), 2147483647u));
    if (cursor->is_x_cursor_visible())
        status_bar->cursor_widget->set_x_cursor_value(cursor->get_x1_pos(), cursor->get_x2_pos(), &freq, &count);
    if (cursor->is_y_cursor_visible())
        status_bar->cursor_widget->set_y_cursor_value(cursor->get_y1_value(), cursor->get_y2_value(),
                                                      code_step(wave_object->get_wv_data()));
    if (cursor->is_selzone_visible()) {
        const std::pair<double, double> z = cursor->get_selzone_range();
        status_bar->cursor_sel_widget->set_sel_value(z.first, z.second, &freq, &count);
    }
}

void ui_waveform_t::update_sbar_cursor_pos_func()
{
    const QPointF pos = plot->get_picker()->get_pos();
    const lib_wv_data_t<short int> *data = wave_object->get_wv_data();
    // The picker's y is a code: y 16383.5 with amplitude 2 V and offset 0.5 V gives 0.5 × 1 + 0.5
    // = 1.0 V.
    const double volts = pos.y() / 32767.0 * (data->amp * 0.5) + data->offset;
    fp32 freq = static_cast<fp32>(*wave_object->get_freq());
    int32 count = static_cast<int32>(std::min<uint32>(*wave_object->get_wv_len(), 2147483647u));
    status_bar->cursor_sel_widget->set_pos_value(static_cast<fp32>(pos.x()), volts, code_step(data), &freq, &count);
}

void ui_waveform_t::magnifier_get_wv_len_slot_func()
{
    // Answers the magnifier's request: count, zoom centre at the picker's x, and the samples.
    magnifier->set_total_points(get_wv_len());
    magnifier->set_center(plot->get_picker()->get_pos().x());
    magnifier->set_wave_data(wave_object->get_wv_data());
}

void ui_waveform_t::update_canvus_marker_slot_func()
{
    // After a zoom or wheel step the point markers and cursor markers are placed again on the new
    // scale.
    drawing->update_markers();
    cursor->update_canvas_marker();
}

void ui_waveform_t::closeEvent(QCloseEvent *event)
{
    // A saved document closes without a prompt, the event left as delivered.
    if (is_saved())
        return;
    ui_prompt_t prompt(this);
    const int32 answer = prompt.show_save_changes_box(windowTitle());
    if (answer == 0) {
        // The owner gets close (3) together with the event and decides whether it is accepted.
        emit update_file_oper_signal(update_window_t(3), event);
    } else if (answer == 1) {
        event->accept();
    } else {
        // Any other answer keeps the window open; accepting instead lets WA_DeleteOnClose delete
        // it, and the destructor removes the sample files.
        event->ignore();
    }
}

void ui_waveform_t::emit_update_control_state()
{
    // These wrappers let code outside the class raise the window's signals, which are not public.
    emit update_control_state_signal();
}

void ui_waveform_t::emit_update_plot_wv()
{
    emit update_plot_wv_signal();
}

void ui_waveform_t::emit_info_send_wv_to_arb()
{
    emit info_send_wv_to_arb_signal();
}

void ui_waveform_t::emit_wvform_info_main_window(wvform_info_t type)
{
    emit wvform_info_main_window_signal(type);
}

void ui_waveform_t::emit_system_info(int32 info)
{
    emit system_info_signal(info);
}
