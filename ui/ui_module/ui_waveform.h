#pragma once
#include "cfg_wv_inputs.h"
#include "cfg_wv_types.h"
#include "lib_types.h"
#include "lib_wv_data.h"
#include "ui_mouse_func.h"
#include "lib_file_io.h"
#include "ui_plot_types.h"
#include "ui_property.h"
#include "ui_view_setting.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QCloseEvent;
class QMenu;
class QMouseEvent;
class cfg_if_wv_t;
class lib_wv_aside_t;
struct lib_wv_shown_t;
class ui_draw_point_t;
class ui_paste_option_t;
class ui_plot_cursor_t;
class ui_point_table_form_t;
class ui_preview_plot_t;
class ui_qwt_magnifier_t;
class ui_qwt_plotzoomer_t;
class ui_waveform_sbar_t;
class ui_wv_undo_stack_t;

// What a new object or new content is to a document's undo history.
enum class ui_change_t
{
    // Another waveform (a file read, a waveform received or made for a new document):
    // the steps of the old one go; no step.
    new_waveform,
    // One edit: one step against the backup, which is taken first when none is held; or,
    // where no step can be kept, no earlier step stays to be undone over it: the steps go
    // and the user is told.
    edit,
    // Undo or Redo: a recorded state comes back; the steps stay.
    restore,
};

// What became of the samples an edit wrote (ui_waveform_t::take_edited_samples).
enum class ui_taken_t
{
    // Taken with every input of the edit: its count, the frequency that keeps the rate
    // and the scale it wrote at.
    whole,
    // Given up: the samples as they were are back, and nothing has changed.
    put_back,
    // Neither could be had: kept with their count and scale at the frequency the document
    // had, the sample rate not kept.
    at_old_frequency,
    // Not even written in place, and the samples as they were could neither take the
    // document's name back nor be copied there (a failing disk): the document has no
    // samples. The backup holds them, and the edit's step (where the disk lets it be kept)
    // brings them back.
    none_left,
};

// 1 open a file, 2 save, 3 close.
typedef int update_window_t;
// 1 open the Waveform Properties form (the only value sent).
typedef int wvform_info_t;

// The document window of one waveform: plot with cursors and selection zone, edits
// with undo, mouse tools, status bar. It answers its owner only by signals.
class ui_waveform_t : public QMainWindow, public ui_property_t
{
    Q_OBJECT
public:
    ui_waveform_t(QAction *undo_action, QAction *redo_action, uint32 points, float frequency,
                  QWidget *parent = nullptr);
    explicit ui_waveform_t(QWidget *parent);
    ~ui_waveform_t() override;

    lib_wv_data_t<short int> *get_wave_data();
    // Every change of the document's object or content goes one way, by what it is to the
    // undo history (ui_change_t): the entries below name the kind. The changes that are
    // part of an edit begin it (a backup when none is held), and the caller's commit_edit
    // ends it as one step.
    //
    // New samples of any count at their own scale (data's amplitude and offset), part of
    // an edit: the object takes them with their count at once (take_scaled_samples, the
    // rate kept; 3, nothing changed, when they could not be written or backed up) and the
    // window shows them, its selection fitted to their count.
    int32 set_wave_data(const lib_wv_data_t<short int> &data);
    // The backup as a file of its own: within the window it shares the document's file
    // until an edit gives the document a new one.
    lib_wv_data_t<short int> *get_backup_data();
    // Another waveform: takes the object over, the steps go; one that replaces another is
    // shown as set_wave_data shows new samples, at the object's own scale.
    void set_wave_object(cfg_if_wv_t *object);
    // A result for the document (new parameters, a creation dialog's waveform): the
    // object replaces the document's as one edit. Takes the object over; false, the
    // object dropped and the document unchanged, when the samples could not be backed up.
    bool replace_wave_object(cfg_if_wv_t *object);
    // A new frequency for the same samples (Waveform Properties), its times shown; part of
    // an edit. Samples wider than the model's bound at it are rescaled to their volts in
    // the same edit. False, nothing changed, when no backup could be had or the samples
    // could not be rescaled (a full disk, reported).
    bool set_wave_freq(double frequency);
    // Another waveform read into the record where it lies (a file opened): the object
    // takes its count, frequency and the record's scale at once, the steps go and the
    // window shows it. False, nothing changed, where the samples could not be rewritten
    // for the bound at that frequency (a full disk; the caller reports it).
    bool show_read_samples(uint32 count, double frequency);
    // The one way the window shows its document after its samples or scale changed: the
    // volts axis over the document's full scale (offset -+ amplitude / 2), or over the
    // fixed range of the view setting when Auto Scale is off; the codes axis over the same
    // stretch at the document's scale, so that every sample is drawn at its volts; the
    // curve loaded from the samples, the stretch the user zoomed to kept while the count
    // stays. `shown`: the points of the whole document an edit extracted as it wrote the
    // samples, taken instead of reading them again.
    void show_document(lib_wv_shown_t *shown = nullptr);
    uint32 get_wv_len();
    ui_wv_undo_stack_t *get_undo_stack() const { return undo_stack; }
    ui_qwt_plotzoomer_t *get_zoomer() const { return zoomer; }
    range_data_t get_select_range() const { return select_range; }
    void set_select_range(const range_data_t &range) { select_range = range; }
    ui_view_setting_t get_view_setting() const { return view_setting; }
    void set_view_setting(ui_view_setting_t setting) { view_setting = setting; }
    void init_view_setting();
    void apply_view_setting(ui_view_setting_t setting);
    // The setting's volts range (Auto Scale, or a fixed range past the full scale), the
    // document rescaled for it as one edit where needed. False where that rescale was
    // refused (a full disk, reported): the view then stays as it was.
    bool apply_y_axis_setting(ui_view_setting_t setting);
    void update_control_state();
    // Whether the owner can send a waveform to a generator: "Send waveform to AWG" of the
    // right-click menu follows it.
    void set_send_available(bool available);
    void update_sbar_cursor_value(double = 0.0, double = 0.0);
    bool is_selection_valid();
    void limit_xcursors();
    void set_canvas_cursor(const QCursor &shape);
    void bind_zoomer_data();
    void hide_menu_bar();
    std::pair<double, double> get_wave_min_max();
    std::pair<double, double> get_selzone_range() const;

    // Edits (every one: back up, change, redraw, signal).
    // A copy of the samples as the backup: 0, or 3 when the disk had no room for it.
    int32 backup_wave_data();
    // The backup and the parameters taken with it emptied: an edit given up, or recorded.
    void drop_backup();
    void commit_edit();
    void select_between_xcursors();
    void select_all();
    void do_copy_selected_wv();
    void update_select_waveform_by_selzone();
    void update_select_waveform_by_all();
    void update_select_waveform_by_xcursor();
    void cut_waveform();
    void do_cut_selected_wv();
    void show_paste_option_form();
    // 0 pasted; refused, nothing changed: -1 more points than the model takes, -6 fewer,
    // -2 X cursors beyond the end, -3 no room on the disk, -4 a position beyond the end,
    // -5 an empty copy buffer.
    int32 paste_copy_buffer();
    void invert_waveform();
    void _do_invert_waveform();
    void mirror_waveform();
    void _do_mirror_waveform();
    // Y auto-scale as one edit: the scale becomes the samples' own span, lowest to
    // highest volts (at least the model's least amplitude), each code the one nearest its
    // volts there. A scale it already gave stays, so pressing it again changes nothing.
    // False, nothing changed, where the new scale was refused (a full disk, reported).
    bool fit_scale_to_samples(lib_wv_shown_t *shown = nullptr);
    // The fixed range of the view setting beyond the full scale: the amplitude grows about
    // the same offset to take it in, as far as the model allows, the codes rewritten to
    // their volts, as one edit. False, nothing changed, where that was refused.
    bool fit_yright_scale(lib_wv_shown_t *shown = nullptr);
    // The document's scale becomes (amplitude, offset) through the object's set_scale, the
    // samples keeping their volts and the shape they were made as; false, nothing changed
    // and the full disk reported, when they could not be rewritten. The caller shows the document (with `shown`, the
    // display points extracted on the way).
    bool rescale_wave_data(float amplitude, float offset, lib_wv_shown_t *shown = nullptr);

    // Mouse tools.
    void do_mouse_event(ui_mouse_act_t act, QMouseEvent *event);
    void update_canvas_cursor();
    void reset_mouse_func();
    void set_draw_type(int type);
    void set_zoom_mode(int mode);
    void switch_cursor(int kind);
    void do_point_menu_action(int op);
    void show_point_table_form();

    void emit_update_control_state();
    void emit_update_plot_wv();
    void emit_info_send_wv_to_arb();
    void emit_wvform_info_main_window(wvform_info_t type);
    void emit_system_info(int32 info);

    // Read directly by the main window.
    ui_preview_plot_t *plot;
    ui_plot_cursor_t *cursor;
    ui_draw_point_t *drawing;
    cfg_if_wv_t *wave_object;
    int32 status;

signals:
    void update_file_oper_signal(update_window_t type);
    void update_file_oper_signal(update_window_t type, QCloseEvent *event);
    void update_control_state_signal();
    void update_plot_wv_signal();
    void info_send_wv_to_arb_signal();
    void wvform_info_main_window_signal(wvform_info_t type);
    // 3: an edit was refused, or its copy not made, for want of room on the disk.
    void system_info_signal(int32 info);

public slots:
    void nor_rmenu_slot_func();
    void drawpoint_rmenu_slot_func();
    void update_plot_wv_slot_func();
    void undo_clicked_slot_func(int index, bool is_undo_clicked);
    void update_sbar_cursor_pos_func();
    void magnifier_get_wv_len_slot_func();
    void update_canvus_marker_slot_func();
    void update_mouse_shape_slot_func(ui_mouse_func_t mouse_shape);
    void paste_option_form_btn_slot_func(ui_paste_option_t *type, int32 btn);
    void point_table_form_btn_slot_func(ui_point_table_form_t *type, int32 btn);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void build(QAction *undo_action, QAction *redo_action, uint32 points, float frequency);
    // The one way an object becomes the document's, the old one released (its file
    // removed): `how` says what happens to the steps, the backup and the saved flag (see
    // ui_change_t). False, the object dropped, when an edit could not be backed up.
    bool take_content(std::unique_ptr<cfg_if_wv_t> object, ui_change_t how);
    // An edit begins with a backup of what it changes, unless one is held already (an
    // opener took it); false, reported, when it could not be had.
    bool begin_edit();
    // Pushes the step of the edit against the backup; why it could not be kept, else empty.
    QString record_step();
    void forget_steps();
    void setup_form();
    void build_central_area();
    void build_normal_menu();
    void build_point_menu();
    void build_plot_tools();
    void create_default_wave();
    void show_initial_wave();
    bool edit_guards();
    // The range of invert and mirror: zone, else X cursors; false without either or when
    // the range lies past the end.
    bool edit_range(uint32 &lo, uint32 &hi);
    void redraw_after_in_place_edit(bool has_range, uint32 lo, uint32 hi);
    lib_fd_t open_in_place_edit(uint32 &hi);
    // The window after the document's samples were replaced, whatever their count: the x
    // scale and the zoomer take the count, the selection is fitted to it, the two y axes
    // are set (show_document), `load` puts the samples on the plot, then the zone and the
    // markers are placed on that plot and the read-out follows. Every path that gives the document samples of another count (new
    // samples or a new object, paste, cut, undo, redo) ends here, and so the waveform
    // object's count and frequency are kept in step with the samples here (a full disk
    // that stops it is reported). `loaded_at`: the scale of the codes `load` shows, where
    // an edit took its count before (take_edited_samples); the samples are read anew
    // where the bound rescaled them since.
    void show_replaced_samples(const std::function<void()> &load, const cfg_wv_scale_t *loaded_at = nullptr);
    // The object's count is the samples' count. A path that changed the count without
    // setting it (an edit) keeps the sample rate, a digital pattern its bit rate, and the
    // frequency becomes rate / count; an empty document keeps the rate for the next edit.
    // The object keeps its scale within the model's bound at the new frequency, the
    // inputs `with` set with them at once. False, nothing changed, where the samples could
    // not be rewritten for that bound (a full disk).
    bool keep_count_in_step(const cfg_wv_inputs_t &with = {});
    // After an edit rewrote the samples, their old file in `replaced`: their count, the
    // frequency that keeps the rate and the scale `with` gives, taken at once
    // (keep_count_in_step), the old file then dropped. Where they cannot be (a full disk)
    // the old file takes the document's name back and the backup is dropped, so the edit
    // has changed nothing and records no step. Should even that fail, the edit stands at
    // the frequency the document had (see ui_taken_t), which the caller tells the user
    // (tell_taken) once it shows the samples.
    ui_taken_t take_edited_samples(lib_wv_aside_t &replaced, const cfg_wv_inputs_t &with = {});
    // After an edit's rewrite failed, its old file in `replaced`: put_back where the
    // samples as they were are in place again (lib_wv_aside_t::take brought them back
    // before this), none_left where they could not be; the old file then goes, not later
    // behind what the user was told.
    ui_taken_t give_up_rewrite(lib_wv_aside_t &replaced);
    // The message of an edit whose samples were taken another way than whole (nothing
    // for whole or put_back), told once the document shows what it holds.
    void tell_taken(ui_taken_t taken);
    // The selection after the record's length changed: clamped to the last sample, or
    // cleared when no sample is left, and a whole-waveform selection becomes the zone it
    // shows.
    void fit_selection_to_length();
    void clear_selection();
    bool guarded_backup();
    // The backup as another name of the document's file (a copy where the file system
    // gives no second names), for the edits that write the document anew (invert, mirror,
    // cut, paste); emits code 3 when it cannot be had.
    bool guarded_share_backup();
    // False when the state could not be brought back (a full disk): the document stays as
    // it was.
    bool restore_after_undo(const cfg_if_wv_t &state);
    // The document at `scale` (rescale_wave_data) as one edit; false, nothing changed and
    // the reason reported, where it could not be backed up or rewritten.
    bool rescale_as_edit(const cfg_wv_scale_t &scale, lib_wv_shown_t *shown);
    // The volts and codes axes of show_document.
    void show_volts_axes();
    // The plot shows a stretch the user zoomed to, within the samples as they are counted.
    bool shows_zoomed_stretch();
    // One drawing stroke, press to release: backed up at its first point that writes.
    void draw_stroke(ui_mouse_act_t act, QMouseEvent *event, lib_wv_data_t<short int> &data, double x, double y);
    void end_stroke();
    QAction *add_action(QMenu *menu, const QString &text, const char *icon);

    std::unique_ptr<ui_plot_cursor_t> cursor_owner;
    std::unique_ptr<cfg_if_wv_t> wave_owner;
    std::unique_ptr<ui_qwt_plotzoomer_t> zoomer_owner;
    range_data_t select_range;
    ui_view_setting_t view_setting;
    // The setting shown before a change of it whose new scale the step under way records.
    std::optional<ui_view_setting_t> view_before_step;
    ui_qwt_plotzoomer_t *zoomer;
    ui_qwt_magnifier_t *magnifier;
    uint32 points;
    float frequency;
    QWidget *central_widget;
    QWidget *menu_bar;
    lib_wv_data_t<short int> backup;
    // The object's parameters when the backup was taken: with its samples, the state the
    // edit's undo step gives back.
    std::unique_ptr<cfg_if_wv_t> backup_params;
    QMenu *normal_menu, *select_menu, *zoom_menu;
    QAction *undo_action, *redo_action;
    QAction *act_open, *act_save, *act_close, *act_cut, *act_copy, *act_paste, *act_select_x,
        *act_select_all, *act_zoom_x, *act_zoom_y, *act_zoom_area, *act_zoom_fit, *act_hand_draw,
        *act_hline, *act_vline, *act_oblique, *act_point, *act_wv_property, *act_send_wv;
    QMenu *point_menu, *interpolation_menu;
    QAction *act_disable_point, *act_prev_point, *act_next_point, *act_del_point, *act_point_table,
        *act_clear_points, *act_linear, *act_smooth, *act_staircase;
    ui_wv_undo_stack_t *undo_stack;
    ui_waveform_sbar_t *status_bar;
    enum stroke_t { stroke_none, stroke_open, stroke_refused } stroke = stroke_none;
    bool send_available = true;
    // The user has been told that the edits since the last step cannot be undone.
    bool unrecorded_told = false;
    // The edit under way only gave the samples a new scale (rescale_wave_data) or gave
    // the document another object: the commit leaves the object's word on whether its
    // samples are a plain shape as it is, where any other edit ends it.
    bool edit_keeps_shape = false;
};
