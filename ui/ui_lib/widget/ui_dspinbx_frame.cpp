/*
 * Double spin-box frame whose commit points (Enter, leaving the field, a committed value change, a
 * unit change) all end in report, which clamps the value to the limits and emits it in base units.
 * The spin box's commit flag is cleared by its editing keys and decides whether a value change is
 * reported.
 */
#include "ui_dspinbx_frame.h"

#include "lib_sample_conv.h"
#include "ui_combx.h"
#include "ui_dspinb.h"

#include <algorithm>
#include <limits>

ui_dspinbx_frame_t::ui_dspinbx_frame_t(bool, int unit_type, bool with_units,
                                       const QString &label, bool no_clamp, QWidget *parent)
    : ui_frame_t(false, unit_type, with_units, label, no_clamp, parent), last_value(0.0),
      dspinbox(static_cast<ui_dspinb_t *>(spinbox))
{
    // The limits start as wide as the box's own range, so only set_min_value and set_max_value
    // narrow what clamp enforces.
    dspinbox->setRange(-1e13, 1e13);
    dspinbox->setDecimals(6);
    min_value = -1e13;
    max_value = 1e13;
    build_layout();

    connect(dspinbox, SIGNAL(focus_out_info_signal()), this, SLOT(focus_out_info_slot_func()));
    connect(dspinbox, SIGNAL(valueChanged(double)), this,
            SLOT(spinb_pram_change_slot_func(double)));
    connect(dspinbox, SIGNAL(press_enter_info_signal()), this,
            SLOT(enter_press_info_slot_func()));
    connect(unit_combx, SIGNAL(value_changed_info_signal()), this,
            SLOT(comb_value_changed_info_slot_func()));
    connect(unit_combx, SIGNAL(unit_type_changed()), this, SIGNAL(unit_changed()));
    dspinbox->holds_finer = [this](double typed) { return shows_whole_in_its_prefix(typed); };
}

ui_dspinbx_frame_t::~ui_dspinbx_frame_t() = default;

void ui_dspinbx_frame_t::report()
{
    clamp();
    // The value is read after clamp, so the emitted value is the one the field now holds.
    last_value = get_value();
    emit spinbx_value_changed(last_value);
}

void ui_dspinbx_frame_t::spinb_pram_change_slot_func(double)
{
    // A value still being typed keeps its prefix: moving it now would garble the entry.
    if (dspinbox->commit) {
        auto_range();
        report();
    }
    // The flag is reset after every change. An arrow step leaves it set and so reports, and the
    // next editing key clears it again.
    dspinbox->commit = true;
}

void ui_dspinbx_frame_t::focus_out_info_slot_func()
{
    auto_range();
    report();
}

void ui_dspinbx_frame_t::enter_press_info_slot_func()
{
    auto_range();
    report();
}

void ui_dspinbx_frame_t::comb_value_changed_info_slot_func()
{
    report();
}

void ui_dspinbx_frame_t::set_value(float value)
{
    // Zero, negatives, values below 1e-12 and NaN all leave the field as it is.
    if (!(value >= 1e-12f))
        return;
    drop_filled();
    ui_unit_choice_t shown = choose_unit(value, UI_PREFIX_NANO, UI_PREFIX_KILO);
    // The prefix is set before the value, so the valueChanged the spin box emits is read in the
    // new prefix.
    unit_combx->set_unit(shown.prefix);
    dspinbox->setValue(shown.value);
}

void ui_dspinbx_frame_t::set_single_step(float step)
{
    float shown = static_cast<float>(ui_unit_scale(step, UI_PREFIX_NONE - unit_combx->unit_prefix));
    // A step below 0.001 in the prefix in force becomes 1.
    if (shown < 0.001f)
        shown = 1.0f;
    dspinbox->setSingleStep(shown);
}

void ui_dspinbx_frame_t::set_frame_height(float height)
{
    set_parts_height(std::max(0, lib_to_int_sat(height)));
}

void ui_dspinbx_frame_t::set_spinbox_width(float width)
{
    // Non-positive, NaN or oversized widths give a width of 0.
    int w = width > 0.0f && width < 100000.0f ? static_cast<int>(width) : 0;
    dspinbox->setFixedWidth(w);
}
