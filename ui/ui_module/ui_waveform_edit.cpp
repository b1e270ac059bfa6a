// Selection, copy, cut, paste and undo of the document window.
#include "ui_waveform.h"

#include "cfg_if_wv.h"
#include "cfg_instr_limit.h"
#include "cfg_wv_data_ops.h"
#include "cfg_wv_scale.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_scratch_writer.h"
#include "lib_sample_conv.h"
#include "lib_wv_aside.h"
#include "lib_wv_extract.h"
#include "ui_draw_point.h"
#include "ui_paste_option.h"
#include "ui_plot_cursor.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"
#include "ui_qwt_picker.h"
#include "ui_wave_command.h"
#include "ui_waveform_cursor_sel.h"
#include "ui_waveform_sbar.h"
#include "ui_wv_undo_stack.h"
#include "ui_xp_scale_draw.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr uint32 k_display_points = 3000;
// Steps of longer waveforms would keep a file of that size on disk for every edit.
constexpr uint64 k_max_undo_points = 134217728ull; // 2^27

const char *const k_out_of_range = "ui_waveform_t::get_select_waveform_by_xcursor: marker out of range!!!!";

// A position as a sample index: truncated toward zero, negatives and NaN as 0.
uint32 index_of(double x)
{
    if (!(x > 0.0))
        return 0;
    return x >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32>(x);
}

// Samples lo .. hi of the document as the copy buffer's new content, built beside the
// buffer's file: the buffer takes it, and the document's scale with it (a paste gives
// the samples their volts back from it), only once it is whole, so that a copy cut short
// by a full disk leaves the buffer as it was.
class copy_aside_t
{
public:
    copy_aside_t(const lib_wv_data_t<short int> &doc, uint32 lo, uint32 hi, lib_wv_data_t<short int> &copy)
        : m_doc(doc), m_copy(copy), m_writer(copy.samples.get_path())
    {
        m_writer.append_from(doc.samples.get_path(), std::uint64_t(lo) * 2, (std::uint64_t(hi) - lo + 1) * 2);
    }
    bool ok() const { return m_writer.ok(); }
    // False, the buffer as it was, when the copy is not whole.
    bool commit()
    {
        if (!m_writer.commit())
            return false;
        m_copy.amp = m_doc.amp;
        m_copy.offset = m_doc.offset;
        return true;
    }

private:
    const lib_wv_data_t<short int> &m_doc;
    lib_wv_data_t<short int> &m_copy;
    lib_scratch_writer_t m_writer;
};

// The display points of the document as it is being rewritten as `pieces`, extracted
// from the pieces while the new file is written (plot_load_waveform_vector would read
// the file again afterwards for the same points).
class rewrite_shown_t
{
public:
    // False when the new file could not be written whole (the samples then unchanged).
    // The old file is kept in `replaced` until the new samples are taken or given up.
    bool rewrite(lib_wv_data_t<short int> &doc, const std::vector<lib_wv_piece_t> &pieces, lib_wv_aside_t &replaced)
    {
        m_shown.made = false;
        if (pieces.empty())
            return true;
        uint64 n = 0;
        for (const lib_wv_piece_t &p : pieces)
            n += p.count;
        m_shown = plot_points_to_extract(n, k_display_points);
        return lib_wv_rewrite_shown(doc, pieces, m_shown, &replaced);
    }

    // The samples written are not the document's after all (put back as they were).
    void forget() { m_shown.made = false; }

    // Shows the document: the points extracted while writing, else read anew.
    void show(ui_preview_plot_t *plot, lib_wv_data_t<short int> *doc)
    {
        plot_show_or_load_vector(plot, doc, m_shown, k_display_points);
    }

private:
    lib_wv_shown_t m_shown;
};

} // namespace

int32 ui_waveform_t::backup_wave_data()
{
    if (!backup.assign(*wave_object->get_wv_data()))
        return 3;
    backup_params = wave_object->clone_params();
    return 0;
}

bool ui_waveform_t::guarded_share_backup()
{
    // A second name of the document's file instead of a copy where the file system gives
    // one: the edits that use it write the document anew, and nothing writes a file with
    // several names in place.
    if (!backup.share(*wave_object->get_wv_data())) {
        emit system_info_signal(3);
        return false;
    }
    backup_params = wave_object->clone_params();
    return true;
}

lib_wv_data_t<short int> *ui_waveform_t::get_backup_data()
{
    // Should this fail (a full disk), writes to it still never reach the document: they
    // try the same first and fail.
    lib_unshare_file(backup.samples.get_path());
    return &backup;
}

bool ui_waveform_t::guarded_backup()
{
    if (backup_wave_data() == 3) {
        emit system_info_signal(3);
        return false;
    }
    return true;
}

bool ui_waveform_t::edit_guards()
{
    if (!drawing->check_cover_points(true))
        return false;
    return guarded_share_backup();
}

void ui_waveform_t::commit_edit()
{
    disconnect(undo_stack, SIGNAL(clicked_undo_redo_signal(int, bool)), this,
               SLOT(undo_clicked_slot_func(int, bool)));
    emit update_plot_wv_signal();
    connect(undo_stack, SIGNAL(clicked_undo_redo_signal(int, bool)), this, SLOT(undo_clicked_slot_func(int, bool)));
}

void ui_waveform_t::select_between_xcursors()
{
    if (!cursor->is_x_cursor_visible())
        return;
    set_select_kind(0);
    cursor->set_selzone_range(cursor->get_x1_pos(), cursor->get_x2_pos());
    cursor->show_selzone(cursor->get_x1_pos(), cursor->get_x2_pos());
}

void ui_waveform_t::select_all()
{
    // No sample, no zone: the copy buffer and the selection stay as they are.
    if (get_wv_len() == 0)
        return;
    set_select_kind(1);
    const double last = static_cast<double>(get_wv_len()) - 1.0;
    cursor->set_selzone_range(0.0, last);
    cursor->show_selzone(0.0, last);
    update_sbar_cursor_value();
}

void ui_waveform_t::do_copy_selected_wv()
{
    if (get_select_kind() == 0)
        update_select_waveform_by_selzone();
    else if (get_select_kind() == 1)
        update_select_waveform_by_all();
    else
        qDebug() << "ui_waveform_t::do_copy_selected_wv:  marker or selzone is not visable!!!!!!!!";
}

void ui_waveform_t::update_select_waveform_by_selzone()
{
    lib_wv_data_t<short int> *copy = get_data();
    // Nothing to copy: the buffer is emptied.
    if (!cursor->is_selzone_visible()) {
        qDebug() << "ui_waveform_t::update_select_waveform_by_selzone:  marker or selzone is not visable!!!!!!!!";
        copy->clear();
        return;
    }
    const std::pair<double, double> z = cursor->get_selzone_range();
    uint32 lo = index_of(z.first), hi = index_of(z.second);
    if (lo > hi)
        std::swap(lo, hi);
    const uint32 n = get_wv_len();
    if (hi >= n) {
        qDebug() << k_out_of_range;
        copy->clear();
        return;
    }
    select_range.start = lo;
    select_range.end = hi;
    if (!copy_aside_t(*wave_object->get_wv_data(), lo, hi, *copy).commit())
        emit system_info_signal(3);
}

void ui_waveform_t::update_select_waveform_by_all()
{
    if (!cursor->is_selzone_visible()) {
        qDebug() << "ui_waveform_t::update_select_waveform_by_all:  X marker or selzone is not visable!!!!!!!!";
        return;
    }
    lib_wv_data_t<short int> *doc = wave_object->get_wv_data();
    select_range.start = 0.0;
    select_range.end = static_cast<double>(get_wv_len()) - 1.0;
    // A copy is whole or not made: the buffer then keeps what it held.
    if (!get_data()->assign(*doc)) {
        emit system_info_signal(3);
        return;
    }
    get_data()->freq = doc->freq;
}

void ui_waveform_t::update_select_waveform_by_xcursor()
{
    lib_wv_data_t<short int> *copy = get_data();
    const uint32 n = get_wv_len();
    if (!cursor->is_x_cursor_visible() || n == 0) {
        qDebug() << "ui_waveform_t::update_select_waveform_by_xcursor:  marker or selzone is not visable!!!!!!!!";
        copy->clear();
        return;
    }
    uint32 lo = index_of(cursor->get_x1_pos()), hi = index_of(cursor->get_x2_pos());
    if (lo > hi)
        std::swap(lo, hi);
    if (hi > n - 1) {
        qDebug() << k_out_of_range;
        hi = n - 1;
    }
    if (lo > hi)
        copy->clear();
    else if (!copy_aside_t(*wave_object->get_wv_data(), lo, hi, *copy).commit())
        emit system_info_signal(3);
}

void ui_waveform_t::cut_waveform()
{
    if (!edit_guards())
        return;
    do_cut_selected_wv();
    commit_edit();
}

void ui_waveform_t::do_cut_selected_wv()
{
    const int32 kind = get_select_kind();
    // Nothing selected: there is nothing to cut (the menu offers Cut only with a zone).
    if (kind != 0 && kind != 1)
        return;
    lib_wv_data_t<short int> *copy = get_data();
    lib_wv_data_t<short int> *doc = wave_object->get_wv_data();
    const uint32 n = get_wv_len();
    uint32 lo = 0, hi = n ? n - 1 : 0;
    if (kind == 0) {
        const std::pair<double, double> z = cursor->get_selzone_range();
        lo = index_of(z.first);
        hi = index_of(z.second);
        if (lo > hi)
            std::swap(lo, hi);
    }
    if (n > 0 && hi > n - 1) {
        qDebug() << k_out_of_range;
        hi = n - 1;
    }
    // The scale the cut's rewrite writes at: the count it brings may rescale the samples
    // after it, and the points it extracts on its way are then no longer theirs.
    const cfg_wv_scale_t written{doc->amp, doc->offset};
    rewrite_shown_t shown;
    ui_taken_t taken = ui_taken_t::put_back;
    if (n == 0 || lo > hi) {
        copy->clear();
    } else {
        // The document is written anew without the cut samples, and only then does the
        // copy buffer take them: a full disk leaves both as they were.
        // The new count goes with them, at once, or the cut is not made at all.
        copy_aside_t cut(*doc, lo, hi, *copy);
        lib_wv_aside_t replaced(doc->samples.get_path());
        if (!cut.ok()) {
            emit system_info_signal(3);
        } else if (!shown.rewrite(*doc, doc->erase_pieces(lo, hi + 1), replaced)) {
            if ((taken = give_up_rewrite(replaced)) == ui_taken_t::put_back)
                emit system_info_signal(3);
        } else if ((taken = take_edited_samples(replaced)) == ui_taken_t::put_back) {
            shown.forget();
            emit system_info_signal(3);
        } else if (!cut.commit()) {
            emit system_info_signal(3);
        }
    }
    const uint32 last = get_wv_len() - 1; // wraps for no sample left so that nothing is clamped
    cursor->set_selzone_range(lo, hi);
    select_range.start = lo;
    select_range.end = hi;
    if (cursor->get_x1_pos() > static_cast<fp32>(last))
        cursor->set_x1_pos(static_cast<fp32>(last));
    if (cursor->get_x2_pos() > static_cast<fp32>(last))
        cursor->set_x2_pos(static_cast<fp32>(last));
    show_replaced_samples([&] { shown.show(plot, doc); }, &written);
    tell_taken(taken);
}

void ui_waveform_t::show_paste_option_form()
{
    if (!drawing->check_cover_points(true) || !has_data())
        return;
    ui_paste_option_t *form = new ui_paste_option_t(this, cursor->is_x_cursor_visible());
    connect(form, SIGNAL(paste_option_form_btn_signal(ui_paste_option_t *, int32)), this,
            SLOT(paste_option_form_btn_slot_func(ui_paste_option_t *, int32)));
    form->show();
}

void ui_waveform_t::paste_option_form_btn_slot_func(ui_paste_option_t *type, int32 btn)
{
    if (btn == 2) {
        type->close();
        return;
    }
    if (btn != 3)
        return;
    if (!guarded_share_backup())
        return;
    set_paste_mode(type->get_paste_type());
    const int32 result = paste_copy_buffer();
    type->close();
    if (result >= 0) {
        commit_edit();
        return;
    }
    // A refused paste changed nothing: no step, and the user is told why.
    drop_backup();
    if (result == -3) {
        emit system_info_signal(3);
        return;
    }
    QString why;
    switch (result) {
    case -1:
        why = tr("Application exceeds the supported data points.");
        break;
    case -2:
        why = tr("The X cursors lie beyond the end of the waveform: nothing was pasted.");
        break;
    case -4:
        why = tr("The paste position lies beyond the end of the waveform: nothing was pasted.");
        break;
    case -6: {
        const int32 *least = instr_get_min_wv_len(wave_object->get_instr_type(), lib_ch_t(0));
        why = tr("The waveform would have %1 points, below this instrument model's minimum of %2 points: "
                 "nothing was pasted.")
                  .arg(uint64(get_wv_len()) + get_data()->samples.size())
                  .arg(least ? *least : 0);
        break;
    }
    default:
        why = tr("The copy buffer is empty: nothing was pasted.");
        break;
    }
    ui_prompt_t prompt(this);
    prompt.show_info_box(why, false);
}

int32 ui_waveform_t::paste_copy_buffer()
{
    lib_wv_data_t<short int> *doc = wave_object->get_wv_data();
    const lib_wv_data_t<short int> *copy = get_data();
    const uint64 k = copy->samples.size();
    const uint64 n = get_wv_len();
    if (k == 0)
        return -5;
    const instr_zqw_t model = wave_object->get_instr_type();
    const int32 *min_len = instr_get_min_wv_len(model, lib_ch_t(0));
    const uint32 *max_len = instr_get_max_wv_len(model, lib_ch_t(0));
    if (min_len && static_cast<int64>(n + k) < *min_len)
        return -6;
    if (max_len && n + k > *max_len)
        return -1;
    // Where the copy goes, as a range of the document it replaces (empty: inserted).
    uint32 lo = 0, hi = 0;
    switch (get_paste_mode()) {
    case 0:
        break;
    case 1:
        lo = hi = static_cast<uint32>(n);
        break;
    case 2: {
        uint32 a = index_of(cursor->get_x1_pos()), b = index_of(cursor->get_x2_pos());
        if (a > b)
            std::swap(a, b);
        // Cursors left beyond the end (an undo to a shorter waveform): replace up to the
        // last sample, and nothing when the range starts past it.
        if (a >= n)
            return -2;
        lo = a;
        hi = static_cast<uint32>(std::min<uint64>(b, n - 1)) + 1;
        break;
    }
    case 3: {
        // The pointer's last position over the plot, which a shorter waveform since may
        // no longer reach.
        const uint32 x = index_of(plot->get_picker()->get_pos().x());
        if (x > n)
            return -4;
        lo = hi = x;
        break;
    }
    default:
        return -4;
    }
    // Pasted samples keep their volts: copied at another scale, their codes are mapped
    // into the document's, which first widens to take them where they do not fit it (its
    // own codes then mapped too). The document changes once, by the rewrite below, and
    // takes the scale only with it. A pattern's words are bits, not volts: the copy's go
    // in as they are, and the pattern's own stay.
    const bool words = wave_object->get_wv_type() == LIB_WV_DIGITAL;
    const cfg_wv_scale_t was{doc->amp, doc->offset}, copied{copy->amp, copy->offset};
    cfg_wv_scale_t scale = was;
    if (copied != was && !words) {
        const std::pair<double, double> codes = lib_math_get_min_max(*copy);
        scale = cfg_paste_scale(was, copied, short(codes.first), short(codes.second), wave_object->scale_bounds());
    }
    const auto map_to = [&scale, words](const cfg_wv_scale_t &from) {
        return from == scale || words ? lib_code_map_t{}
                                      : lib_code_map_t::between(from.amp, from.offset, scale.amp, scale.offset);
    };
    const std::vector<lib_wv_piece_t> pieces = doc->replace_pieces(lo, hi, *copy, map_to(was), map_to(copied));
    if (pieces.empty())
        return -4;
    rewrite_shown_t shown;
    lib_wv_aside_t replaced(doc->samples.get_path());
    ui_taken_t taken = ui_taken_t::put_back;
    // The samples are rewritten into a new file: a full disk leaves them as they were.
    if (!shown.rewrite(*doc, pieces, replaced)) {
        taken = give_up_rewrite(replaced);
    } else {
        // They were written at the widened scale: the object takes it with their count, at
        // once, or the paste is not made at all.
        cfg_wv_inputs_t with;
        if (scale != was)
            with.samples_scale = scale;
        taken = take_edited_samples(replaced, with);
    }
    if (taken == ui_taken_t::put_back)
        return -3;
    show_replaced_samples([&] { shown.show(plot, doc); }, &scale);
    tell_taken(taken);
    return 0;
}

void ui_waveform_t::update_plot_wv_slot_func()
{
    lib_wv_data_t<short int> *doc = wave_object->get_wv_data();
    // Without a backup (one already taken by the step it made) there is no state before
    // the edit to record: every change of the content takes one first (begin_edit).
    if (!backup_params) {
        drop_backup();
        return;
    }
    QString unrecorded;
    // A step is every value it gives back: the parameters, then the samples.
    const bool same_params = wave_object->same_params(*backup_params);
    if (!same_params || !lib_math_is_data_equal(*doc, backup)) {
        // Samples given a new scale are still the shape they were made as, and another
        // object brings its own word on it; so are samples a change of a parameter left
        // code for code as they were (a frequency). After any other change they are no
        // plain shape, which Wave Parameter's OK then makes anew. With the same parameters
        // the codes differ; otherwise they are read only where the scale is the same, and
        // only where the answer decides: on a plain shape the edit does not vouch for.
        if (!edit_keeps_shape && wave_object->is_plain_shape()) {
            const lib_wv_data_t<short int> *was = backup_params->get_wv_data();
            const bool samples_kept = !same_params && doc->amp == was->amp && doc->offset == was->offset &&
                                      lib_math_is_data_equal(*doc, backup);
            if (!samples_kept)
                wave_object->set_plain_shape(false);
        }
        // The edit stays whether or not it is recorded: closing must still ask to save it.
        set_saved(false);
        unrecorded = record_step();
    }
    drop_backup();
    if (unrecorded.isEmpty())
        return;
    // No earlier step may be undone over an edit that has none: it would bring back a
    // state from before the edit, and Redo one without it. The steps go, and the user
    // learns it once for a run of such edits.
    const bool had_steps = undo_stack->count() > 0;
    const bool told = unrecorded_told;
    forget_steps();
    unrecorded_told = true;
    if (told && !had_steps)
        return;
    QString text = tr("This edit cannot be undone: %1").arg(unrecorded);
    if (had_steps)
        text += " " + tr("The edits before it can no longer be undone either.");
    ui_prompt_t prompt(this);
    prompt.show_info_box(text, false);
}

QString ui_waveform_t::record_step()
{
    const bool within = *wave_object->get_wv_len() <= k_max_undo_points;
    lib_diag_line(std::string("stack_push_flag = ") + (within ? "1" : "0"));
    if (!within)
        return tr("waveforms of more than 134,217,728 points keep no undo steps.");
    try {
        std::unique_ptr<ui_wave_command_t> command(new ui_wave_command_t(*wave_object, std::move(backup_params), backup));
        // A state that could not be kept whole (a full disk where it must be copied).
        if (command->get_status() != 0)
            return tr("there is no room left on the disk to keep it.");
        if (view_before_step)
            command->set_ranges(*view_before_step, view_setting);
        undo_stack->push(command.release());
    } catch (const std::exception &) {
        return tr("there is no memory left to keep it.");
    }
    unrecorded_told = false;
    return QString();
}

void ui_waveform_t::drop_backup()
{
    backup.clear();
    backup_params.reset();
    edit_keeps_shape = false;
}

bool ui_waveform_t::restore_after_undo(const cfg_if_wv_t &state)
{
    // The document takes the state's object whole: its samples, count, frequency, scale,
    // levels, phase, kind and the parameters Wave Parameter opens with.
    std::unique_ptr<cfg_if_wv_t> restored = state.clone();
    if (!restored) {
        emit system_info_signal(3);
        return false;
    }
    return take_content(std::move(restored), ui_change_t::restore);
}

void ui_waveform_t::undo_clicked_slot_func(int index, bool is_undo_clicked)
{
    const ui_wave_command_t *command = dynamic_cast<const ui_wave_command_t *>(undo_stack->command(index));
    if (!command)
        return;
    const bool before = is_undo_clicked && !undo_stack->canUndo();
    // The step undone or redone: a range it set goes back or comes again with its scale.
    const int crossed = is_undo_clicked ? undo_stack->index() : undo_stack->index() - 1;
    const auto *moved = dynamic_cast<const ui_wave_command_t *>(undo_stack->command(crossed));
    const ui_view_setting_t shown = view_setting;
    if (moved && moved->has_range())
        view_setting.take_range(moved->get_range(is_undo_clicked));
    if (!restore_after_undo(before ? command->get_before() : command->get_after())) {
        view_setting = shown;
        undo_stack->refuse_move();
    }
    // Every move of the stack passes here, whichever action, key or menu made it: the
    // controls follow the document as the move left it.
    emit update_control_state_signal();
}

bool ui_waveform_t::shows_zoomed_stretch()
{
    const ui_xp_scale_draw_t *draw = plot->get_xp_scale_draw();
    const uint32 n = get_wv_len();
    return n > 0 && draw->get_wave_points() == n && draw->get_end_index() < double(n) &&
           (draw->get_start_index() > 0.0 || draw->get_end_index() < double(n) - 1.0);
}

void ui_waveform_t::show_document(lib_wv_shown_t *shown)
{
    // A stretch zoomed to stays while the samples keep their count (a new scale, a
    // result of the same length): the positions it shows still hold the same samples.
    const bool zoomed = shows_zoomed_stretch();
    show_replaced_samples([this, zoomed, shown] {
        if (zoomed)
            plot_reload_visible(plot, get_wave_data(), k_display_points);
        else if (shown)
            plot_show_or_load_vector(plot, get_wave_data(), *shown, k_display_points);
        else
            plot_load_waveform_vector(plot, get_wave_data(), k_display_points);
    });
}

void ui_waveform_t::show_volts_axes()
{
    const lib_wv_data_t<short int> *doc = get_wave_data();
    const double half = double(doc->amp) * 0.5;
    if (view_setting.auto_scale)
        plot->set_volts_axes(doc->offset - half, doc->offset + half, doc->amp, doc->offset);
    else
        plot->set_volts_axes(view_setting.y_min, view_setting.y_max, doc->amp, doc->offset);
}

void ui_waveform_t::show_replaced_samples(const std::function<void()> &load, const cfg_wv_scale_t *loaded_at)
{
    const lib_wv_data_t<short int> *doc = get_wave_data();
    const cfg_wv_scale_t was = loaded_at ? *loaded_at : cfg_wv_scale_t{doc->amp, doc->offset};
    if (!keep_count_in_step())
        emit system_info_signal(3);
    // A new count moved the frequency, and the model's bound with it, under the scale: the
    // samples were rescaled, and the points an edit extracted on its way are no longer theirs.
    const bool rescaled = cfg_wv_scale_t{doc->amp, doc->offset} != was;
    plot->set_wave_freq(static_cast<fp32>(*wave_object->get_freq()));
    plot->set_wave_points(get_wv_len());
    // A new scale draw: the old one keeps the labels of the old times.
    plot->update_xp_scale_draw();
    bind_zoomer_data();
    fit_selection_to_length();
    show_volts_axes();
    if (rescaled)
        plot_load_waveform_vector(plot, get_wave_data(), k_display_points);
    else
        load();
    // The zone and the markers stand at display positions of the plot as it is now loaded.
    cursor->update_marker_pos();
    update_sbar_cursor_value();
}

bool ui_waveform_t::keep_count_in_step(const cfg_wv_inputs_t &with)
{
    return wave_object->set_wv_len_keep_rate(get_wv_len(), with) == 0;
}

ui_taken_t ui_waveform_t::take_edited_samples(lib_wv_aside_t &replaced, const cfg_wv_inputs_t &with)
{
    if (keep_count_in_step(with)) {
        replaced.drop();
        return ui_taken_t::whole;
    }
    // The samples as they were take the document's name back, which needs no room. The
    // edit is then not made, and no step records it.
    if (replaced.put_back()) {
        drop_backup();
        return ui_taken_t::put_back;
    }
    replaced.drop();
    // Should even that fail, the edited samples stay, whole, with their count and the scale
    // they were written at, together, at the frequency the document had: that needs no
    // rewrite for the bound (the rate-kept one does, which is what failed). A state the
    // step records and Undo leaves.
    cfg_wv_inputs_t kept = with;
    kept.count = get_wv_len();
    if (wave_object->set_inputs(kept) != 0)
        lib_diag_err("Error: the edited samples' count and scale could not be taken\n");
    return ui_taken_t::at_old_frequency;
}

ui_taken_t ui_waveform_t::give_up_rewrite(lib_wv_aside_t &replaced)
{
    if (!replaced.held())
        return ui_taken_t::put_back;
    // Put back later, by the aside's own last try, they would stand behind a document
    // shown and told empty; the backup holds them for the step.
    replaced.drop();
    return ui_taken_t::none_left;
}

void ui_waveform_t::tell_taken(ui_taken_t taken)
{
    QString text;
    if (taken == ui_taken_t::at_old_frequency)
        text = tr("The edit was made at the frequency the waveform had: there is not enough room on the "
                  "disk to keep its sample rate.");
    else if (taken == ui_taken_t::none_left)
        text = tr("The edit could not be written, and the disk did not let the samples as they were take their "
                  "place back: the waveform is now empty.");
    if (text.isEmpty())
        return;
    ui_prompt_t prompt(this);
    prompt.show_info_box(text, false);
}

void ui_waveform_t::fit_selection_to_length()
{
    const uint32 n = get_wv_len();
    if (n == 0) {
        clear_selection();
        return;
    }
    const double last = static_cast<double>(n) - 1.0;
    const auto fit = [last](double x) { return std::max(0.0, std::min(x, last)); };
    const std::pair<double, double> z = cursor->get_selzone_range();
    cursor->set_selzone_range(fit(z.first), fit(z.second));
    // "The whole waveform" meant the samples the zone shows, which an edit does not widen:
    // from now on cut and copy take the zone, as it is shown.
    if (get_select_kind() == 1)
        set_select_kind(0);
    select_range.start = fit(select_range.start);
    select_range.end = fit(select_range.end);
}

void ui_waveform_t::clear_selection()
{
    cursor->hide_selzone();
    cursor->set_selzone_range(0.0, 0.0);
    set_select_kind(2);
    select_range.start = 0.0;
    select_range.end = 0.0;
    status_bar->cursor_sel_widget->clear_sel_value();
}

std::pair<double, double> ui_waveform_t::get_wave_min_max()
{
    const std::pair<double, double> mm = lib_math_get_min_max(*wave_object->get_wv_data());
    return {mm.first, mm.second};
}
