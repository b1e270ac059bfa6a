// The math tools the main window opens (window functions, filter, waveform math,
// equation editor) and how their results reach the documents.
#include "ui_ondrix.h"

#include "cfg_if_bswv_dc.h"
#include "cfg_if_digwv.h"
#include "cfg_if_wv.h"
#include "cfg_wv_data_ops.h"
#include "cfg_wv_scale.h"
#include "ui_equation_form.h"
#include "ui_filter_form.h"
#include "ui_form_built.h"
#include "ui_preview_plot.h"
#include "ui_waveform.h"
#include "ui_window_form.h"
#include "ui_wv_undo_stack.h"
#include "ui_wvmath_form.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Makes the document at `index` of the creation-order list the current one; null when
// the index names no document.
ui_waveform_t *activate_document(ui_ondrix_t *owner, int index)
{
    const QList<QMdiSubWindow *> subs = owner->get_sub_window_list();
    if (index < 0 || index >= subs.size())
        return nullptr;
    QMdiSubWindow *sub = subs[index];
    auto *doc = qobject_cast<ui_waveform_t *>(sub->widget());
    if (!doc)
        return nullptr;
    owner->mdi_area()->setActiveSubWindow(sub);
    // Activation reports itself only while the main window is active.
    if (owner->current_wave() != doc)
        owner->show_window_change_slot_func(sub);
    return owner->current_wave() == doc ? doc : nullptr;
}

// A tool's result into the document, part of an edit: 0, or 3 when it could not be
// written. One that gives every sample the volts it has (Math × 1 or + 0, a window or a
// filter of a DC of 0 V) leaves the document as it is: taken, it would only recode the
// samples at the result's own scale and end the plain shape.
int32 take_result(ui_waveform_t *doc, const lib_wv_data_t<short int> &result)
{
    return lib_math_keeps_volts(*doc->get_wave_data(), result) ? 0 : doc->set_wave_data(result);
}

// Writes a filter or window result into the document at `index`, made current first; a
// document other than the one the opener backed up is backed up now, so the edit is one
// undo step there too. Null when nothing was written: no samples, no such document, or
// no room on the disk for the copies.
ui_waveform_t *write_tool_result(ui_ondrix_t *owner, const lib_wv_data_t<short int> *result, int index,
                                 ui_waveform_t *opened_on)
{
    if (result->samples.size() == 0)
        return nullptr;
    ui_waveform_t *doc = activate_document(owner, index);
    if (!doc)
        return nullptr;
    if ((doc != opened_on && doc->backup_wave_data() != 0) || take_result(doc, *result) != 0) {
        owner->system_info_slot_func(3);
        return nullptr;
    }
    return doc;
}

// Where `doc` stands in the creation-order list: the source the filter and window
// dialogs offer first. -1 when it is not there.
int position_of(const QList<QMdiSubWindow *> &subs, const ui_waveform_t *doc)
{
    for (int i = 0; i < subs.size(); ++i)
        if (subs[i]->widget() == doc)
            return i;
    return -1;
}

void clear_backup(ui_waveform_t *doc)
{
    if (doc)
        doc->drop_backup();
}

// What the window and filter dialogs' buttons do: OK writes the result, at its own
// scale, into the document the user picked; OK and Cancel close the dialog.
template <typename form_t> void finish_source_tool(ui_ondrix_t *owner, form_t *form, int32 btn)
{
    if (!form)
        return;
    // The document the opener backed up: the current one, as the dialog is modal.
    ui_waveform_t *opened_on = owner->current_wave();
    if (btn == 3) {
        ui_waveform_t *doc = write_tool_result(owner, form->get_result_wv_data(), form->get_wv_src_index(), opened_on);
        if (doc)
            doc->commit_edit();
        clear_backup(doc);
    }
    if (btn == 2 || btn == 3)
        form->close();
    clear_backup(opened_on);
}

} // namespace

// A tool that works on the current document opens only with one whose points are covered
// and whose backup was taken, so Cancel can restore it.
bool ui_ondrix_t::begin_tool_on_current()
{
    if (!document_is_current()) {
        show_no_wave_prompt();
        return false;
    }
    return check_cover_points() && backup_current_wave() == 0;
}

// ---- window functions ----

void ui_ondrix_t::open_window_form()
{
    if (!begin_tool_on_current())
        return;
    QList<QMdiSubWindow *> subs = get_sub_window_list();
    auto *form = new ui_window_form_t(this, subs, position_of(subs, m_cur_wave));
    if (!ui_form_built(this, form)) {
        clear_backup(m_cur_wave);
        return;
    }
    connect(form, SIGNAL(window_form_btn_signal(ui_window_form_t *, int32)), this,
            SLOT(window_form_btn_slot_func(ui_window_form_t *, int32)));
    form->show();
}

void ui_ondrix_t::window_form_btn_slot_func(ui_window_form_t *form, int32 btn)
{
    finish_source_tool(this, form, btn);
}

// ---- filter ----

void ui_ondrix_t::open_filter_form()
{
    if (!begin_tool_on_current())
        return;
    QList<QMdiSubWindow *> subs = get_sub_window_list();
    auto *form = new ui_filter_form_t(this, subs, position_of(subs, m_cur_wave));
    if (!ui_form_built(this, form)) {
        clear_backup(m_cur_wave);
        return;
    }
    connect(form, SIGNAL(filter_form_btn_signal(ui_filter_form_t *, int32)), this,
            SLOT(filter_form_btn_slot_func(ui_filter_form_t *, int32)));
    form->show();
}

void ui_ondrix_t::filter_form_btn_slot_func(ui_filter_form_t *form, int32 btn)
{
    finish_source_tool(this, form, btn);
}

// ---- waveform math ----

void ui_ondrix_t::open_wvmath_form()
{
    if (!begin_tool_on_current())
        return;
    ui_waveform_t *doc = m_cur_wave;
    // The dialog's own operand takes its defaults; the result, what the document's model takes.
    const cfg_scale_bounds_t bounds = doc->wave_object->scale_bounds();
    auto *form = new ui_wvmath_form_t(this, doc->get_wave_data(), doc->get_data(), doc->get_select_range(), 16384,
                                      static_cast<instr_zqw_t>(2), 1000.0, bounds);
    if (!ui_form_built(this, form)) {
        clear_backup(doc);
        return;
    }
    connect(form, SIGNAL(arith_math_form_btn_signal(ui_wvmath_form_t *, int32)), this,
            SLOT(arith_math_form_btn_slot_func(ui_wvmath_form_t *, int32)));
    connect(form, SIGNAL(system_info_signal(int32)), this, SLOT(system_info_slot_func(int32)));
    form->show();
}

void ui_ondrix_t::arith_math_form_btn_slot_func(ui_wvmath_form_t *form, int32 btn)
{
    if (!form)
        return;
    ui_waveform_t *doc = m_cur_wave;
    // OK is offered only while the dialog holds a result.
    if (btn == 3 && doc && form->has_result()) {
        if (take_result(doc, *form->get_result_wv_data()) != 0)
            system_info_slot_func(3);
        else
            doc->commit_edit();
    }
    if (btn == 2 || btn == 3)
        form->close();
    clear_backup(doc);
}

// ---- equation editor ----

void ui_ondrix_t::open_equation_form()
{
    const bool current = document_is_current();
    if (current && !check_cover_points())
        return;
    cfg_if_bswv_dc_t wave;
    if (current) {
        cfg_if_wv_t *object = m_cur_wave->wave_object;
        cfg_wv_inputs_t in;
        in.model = object->get_instr_type();
        in.ch = object->get_ch();
        in.count = *object->get_wv_len();
        in.freq = *object->get_freq();
        // A carrier without samples: nothing to rewrite, nothing to fail.
        wave.set_inputs(in);
    }
    auto *form = new ui_equation_form_t(this, &wave, has_waveform_window());
    if (!ui_form_built(this, form))
        return;
    connect(form, SIGNAL(equation_form_btn_signal(ui_equation_form_t *, int32)), this,
            SLOT(equation_form_btn_slot_func(ui_equation_form_t *, int32)));
    form->show();
}

void ui_ondrix_t::equation_form_btn_slot_func(ui_equation_form_t *form, int32 btn)
{
    if (!form)
        return;
    if (btn == 2) {
        form->close();
        return;
    }
    if (btn != 3)
        return;
    lib_wv_data_t<short int> *result = form->get_result_wv_data();
    const uint32 count = result->samples.size();
    // Parameter lines alone compile to no samples: nothing to put into a document.
    if (count == 0) {
        form->close();
        return;
    }
    // Arbitrary samples: no kind the parameter dialogs know, the editor's count and
    // frequency, phase 0 (the samples no longer start at the replaced waveform's), and
    // the scale of the values' range.
    std::unique_ptr<cfg_if_wv_t> wave(new cfg_if_bswv_dc_t);
    wave->set_wv_type(LIB_WV_NONE);
    const bool into_current = document_is_current();
    if (into_current)
        wave->set_wv_mode(m_cur_wave->wave_object->get_wv_mode());
    // The model and channel the editor shows, its frequency and the samples at once: the
    // scale they are taken at is one the model takes on that channel there.
    const cfg_if_wv_t *shown = form->get_param_wv();
    cfg_wv_inputs_t in;
    in.model = shown->get_instr_type();
    in.ch = shown->get_ch();
    in.count = count;
    in.freq = form->get_frequency();
    in.samples = result;
    // The compile codes the values over their span, and its record carries half of it.
    const float half = result->amp;
    result->amp = 2.0f * half;
    const int taken = wave->set_inputs(in);
    result->amp = half;
    if (taken != 0) {
        system_info_slot_func(3);
        return;
    }
    if (into_current) {
        // One edit of the document, its limit mode kept.
        m_cur_wave->replace_wave_object(wave.release());
        update_control_state();
    } else {
        const int32 r = open_new_wave_window(QString());
        if (r != 0) {
            system_info_slot_func(r == 3 ? 0 : 1);
            return;
        }
        take_over_wave_object(wave.release());
    }
    form->close();
}
