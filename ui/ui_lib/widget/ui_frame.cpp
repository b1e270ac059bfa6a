#include "ui_frame.h"

#include "lib_sample_conv.h"
#include "ui_combx.h"
#include "ui_dspinb.h"
#include "ui_prompt.h"
#include "ui_restyle.h"
#include "ui_spinb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <limits>

ui_frame_t::ui_frame_t(bool int_box, int type, bool units, const QString &caption,
                       bool without_clamp, QWidget *parent)
    : QFrame(parent), spinbox(nullptr), unit_combx(nullptr), label(nullptr), filler(nullptr),
      no_clamp(without_clamp), unit_type(type), with_units(units), max_value(0.0),
      min_value(0.0), is_int(int_box), saved_value(0.0), saved_prefix(UI_PREFIX_NONE), least_refused(false)
{
    if (is_int)
        spinbox = new ui_spinb_t;
    else
        spinbox = new ui_dspinb_t;
    label = new QLabel(caption);
    unit_combx = new ui_combx_t(unit_type);
    filler = new QFrame;
}

ui_unit_choice_t ui_frame_t::choose_unit(double v, int first, int last)
{
    return ui_unit_choose(v, first, last);
}

void ui_frame_t::build_layout()
{
    spinbox->setObjectName("normal_spinbx");
    unit_combx->setObjectName("normal_comb");
    label->setObjectName("normal_label");
    ui_restyle(spinbox);
    ui_restyle(unit_combx);
    ui_restyle(label);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spinbox->setFixedWidth(100);
    unit_combx->setFixedWidth(80);
    filler->setFixedWidth(80);

    QHBoxLayout *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!label->text().isEmpty())
        row->addWidget(label);
    row->addWidget(spinbox);
    if (with_units)
        row->addWidget(unit_combx);
    else
        row->addWidget(filler);
    // The parts left out of the row still belong to the frame, hidden.
    for (QWidget *part : {static_cast<QWidget *>(label), static_cast<QWidget *>(unit_combx),
                          static_cast<QWidget *>(filler)}) {
        if (!part->parent()) {
            part->setParent(this);
            part->hide();
        }
    }
    set_parts_height(20);
}

void ui_frame_t::set_parts_height(int height)
{
    setFixedHeight(height);
    spinbox->setFixedHeight(height);
    unit_combx->setFixedHeight(height);
    filler->setFixedHeight(height);
}

void ui_frame_t::set_max_value(const double &limit)
{
    max_value = limit;
}

void ui_frame_t::set_min_value(const double &limit)
{
    min_value = limit;
}

double ui_frame_t::get_spinbox_value() const
{
    if (is_int)
        return static_cast<ui_spinb_t *>(spinbox)->value();
    return static_cast<ui_dspinb_t *>(spinbox)->value();
}

double ui_frame_t::to_base_value(double shown, int prefix) const
{
    return with_units ? ui_unit_to_base(shown, prefix) : shown;
}

double ui_frame_t::get_value() const
{
    if (filled && unit_combx->unit_prefix == filled_prefix && get_spinbox_value() == filled_shown)
        return filled_base;
    return to_base_value(get_spinbox_value(), unit_combx->unit_prefix);
}

void ui_frame_t::fill_value(double base)
{
    filled = false;
    if (is_int) {
        unit_combx->reset_unit();
        put_shown(base);
        return;
    }
    ui_unit_choice_t shown{base, unit_combx->unit_prefix};
    int first = 0, last = 0;
    // A document keeps its volts (amplitude, offset) as floats: their digits past a
    // float's precision are its rounding, not digits to show.
    const double tolerance = unit_type == UI_UNIT_VOLT ? double(FLT_EPSILON) : 1e-9;
    if (with_units && ui_unit_prefix_range(unit_type, &first, &last))
        shown = ui_unit_choose_shown(base, first, last, shown_decimals(), first, tolerance);
    auto *box = static_cast<ui_dspinb_t *>(spinbox);
    // Known before the spin box reports it, so that what it reports is the value given.
    filled = true;
    filled_base = base;
    filled_prefix = shown.prefix;
    filled_shown = box->valueFromText(box->textFromValue(shown.value));
    unit_combx->set_unit(shown.prefix);
    put_shown(shown.value);
}

void ui_frame_t::set_frame_enabled(bool enabled)
{
    spinbox->setEnabled(enabled);
    unit_combx->setEnabled(enabled);
}

void ui_frame_t::set_unit_width(float width)
{
    int w = width > 0.0f && width < 100000.0f ? static_cast<int>(width) : 0;
    unit_combx->setFixedWidth(w);
    filler->setFixedWidth(w);
}

void ui_frame_t::set_saved_value(double shown, int prefix)
{
    saved_value = shown;
    saved_prefix = prefix;
}

void ui_frame_t::restore_value()
{
    // The prefix first: the spin box reports its new value in the prefix in force.
    unit_combx->set_unit(saved_prefix);
    put_shown(saved_value);
}

void ui_frame_t::save_clamped_value()
{
    ui_unit_choice_t shown{get_spinbox_value(), unit_combx->unit_prefix};
    clamped_choice(shown);
    set_saved_value(shown.value, shown.prefix);
}

int ui_frame_t::shown_decimals() const
{
    return is_int ? 0 : static_cast<ui_dspinb_t *>(spinbox)->decimals();
}

void ui_frame_t::put_shown(double shown)
{
    if (!is_int) {
        static_cast<ui_dspinb_t *>(spinbox)->setValue(shown);
        return;
    }
    static_cast<ui_spinb_t *>(spinbox)->setValue(lib_to_int_sat(shown));
}

void ui_frame_t::set_spinbox_value(double shown)
{
    int first = 0, last = 0;
    const int prefix = unit_combx->unit_prefix;
    if (!is_int && with_units && !ui_unit_shows_whole(shown, shown_decimals()) &&
        ui_unit_prefix_range(unit_type, &first, &last)) {
        // Only a value the prefix in force would round moves first; the others move, if at
        // all, as every set value does (auto_range), reporting it.
        const ui_unit_choice_t whole = ui_unit_choose_shown(to_base_value(shown, prefix), first, last,
                                                            shown_decimals(), prefix);
        if (whole.prefix < prefix) {
            unit_combx->set_unit(whole.prefix);
            shown = whole.value;
        }
    }
    put_shown(shown);
}

bool ui_frame_t::sized_choice(double base, ui_unit_choice_t &choice) const
{
    int first = 0, last = 0;
    if (!with_units || !ui_unit_prefix_range(unit_type, &first, &last))
        return false;
    choice = ui_unit_choose_shown(base, first, last, shown_decimals(), last);
    return true;
}

bool ui_frame_t::shows_whole_in_its_prefix(double shown) const
{
    ui_unit_choice_t sized{};
    return sized_choice(to_base_value(shown, unit_combx->unit_prefix), sized) &&
           ui_unit_shows_whole(sized.value, shown_decimals());
}

void ui_frame_t::auto_range()
{
    int first = 0, last = 0;
    const double shown = get_spinbox_value();
    if (!with_units || shown == 0.0 || !ui_unit_prefix_range(unit_type, &first, &last))
        return;
    if (is_int) {
        // A whole number is never below 1: it only moves up, one prefix per pass, truncated.
        if (std::fabs(shown) >= 1000.0 && unit_combx->unit_prefix < last) {
            unit_combx->set_unit(unit_combx->unit_prefix + 1);
            put_shown(shown / 1000.0);
        }
        return;
    }
    // Digits the prefix in force shows stay shown (1234.567 Hz is no 1.235 kHz); a value
    // typed too small for it goes to the prefix that holds it (0.0001 Hz is no 0.000 Hz).
    const ui_unit_choice_t whole =
        ui_unit_choose_shown(get_value(), first, last, shown_decimals(), unit_combx->unit_prefix);
    if (whole.prefix != unit_combx->unit_prefix)
        unit_combx->set_unit(whole.prefix);
    put_shown(whole.value);
}

bool ui_frame_t::clamped_choice(ui_unit_choice_t &shown) const
{
    if (no_clamp)
        return false;
    double a = get_value();
    if (a >= min_value && a <= max_value)
        return false;
    if (a < min_value && least_refused)
        return false;
    double limit = a < min_value ? min_value : max_value;
    if (!with_units) {
        shown.value = limit;
        return true;
    }
    // A limit too small for every prefix shows in the first, never as 0 in the base unit.
    if (!sized_choice(limit, shown))
        shown = {limit, UI_PREFIX_NONE};
    return true;
}

bool ui_frame_t::refuse_below_least(double value, QWidget *parent) const
{
    if (!(value < min_value) || !isEnabled())
        return false;
    // The least as the field would show it, without trailing zeros.
    QString least = QString::number(min_value);
    ui_unit_choice_t shown{};
    int first = 0, last = 0;
    if (sized_choice(min_value, shown) && ui_unit_prefix_range(unit_type, &first, &last)) {
        least = QString::number(shown.value, 'f', shown_decimals());
        if (least.contains('.'))
            least.remove(QRegularExpression("\\.?0+$"));
        least += " " + unit_combx->itemText(shown.prefix - first);
    }
    QString text;
    switch (unit_type) {
    case UI_UNIT_FREQ: text = tr("The frequency must be at least %1.").arg(least); break;
    case UI_UNIT_BITRATE: text = tr("The bit rate must be at least %1.").arg(least); break;
    default: text = tr("The value must be at least %1.").arg(least); break;
    }
    ui_prompt_t prompt(parent);
    prompt.show_info_box(text);
    return true;
}

void ui_frame_t::clamp()
{
    ui_unit_choice_t shown{get_spinbox_value(), unit_combx->unit_prefix};
    if (!clamped_choice(shown))
        return;
    if (!with_units) {
        put_shown(shown.value);
        return;
    }
    if (unit_type == UI_UNIT_SRATE || unit_type == UI_UNIT_BITRATE) {
        unit_combx->set_unit(shown.prefix);
        put_shown(shown.value);
    } else {
        put_shown(shown.value);
        unit_combx->set_unit(shown.prefix);
    }
}
