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

bool ui_frame_t::shows_filled() const
{
    return filled && unit_combx->unit_prefix == filled_prefix && get_spinbox_value() == filled_shown;
}

double ui_frame_t::get_value() const
{
    if (shows_filled())
        return filled_base;
    return to_base_value(get_spinbox_value(), unit_combx->unit_prefix);
}

double ui_frame_t::digits_tolerance() const
{
    return unit_type == UI_UNIT_VOLT ? double(FLT_EPSILON) : 1e-9;
}

double ui_frame_t::rounded(double shown, round_t how) const
{
    if (how == round_t::nearest)
        return shown;
    const double scale = std::pow(10.0, shown_decimals());
    if (ui_unit_shows_whole(shown, shown_decimals(), digits_tolerance()))
        return std::round(shown * scale) / scale;
    return (how == round_t::down ? std::floor(shown * scale) : std::ceil(shown * scale)) / scale;
}

bool ui_frame_t::text_fits(double shown) const
{
    if (is_int)
        return false;
    const auto *box = static_cast<const ui_dspinb_t *>(spinbox);
    return box->text_fits(box->textFromValue(shown));
}

ui_unit_choice_t ui_frame_t::readable_choice(double base, round_t how) const
{
    ui_unit_choice_t size{};
    if (!sized_choice(base, size))
        return {rounded(base, how), unit_combx->unit_prefix};
    int first = 0, last = 0;
    ui_unit_prefix_range(unit_type, &first, &last);
    // A value the unit of its size would round shows in the next smaller unit, where more of
    // its digits show, as long as that text fits: no further, where only the unit changes.
    if (size.prefix > first && !ui_unit_shows_whole(size.value, shown_decimals(), digits_tolerance())) {
        const double finer = rounded(ui_unit_scale(base, UI_PREFIX_NONE - (size.prefix - 1)), how);
        if (text_fits(finer))
            return {finer, size.prefix - 1};
    }
    return {rounded(size.value, how), size.prefix};
}

void ui_frame_t::show_kept(double base, const ui_unit_choice_t &shown)
{
    auto *box = static_cast<ui_dspinb_t *>(spinbox);
    // Known before the spin box reports it, so that what it reports is the value given.
    filled = true;
    filled_base = base;
    filled_prefix = with_units ? shown.prefix : unit_combx->unit_prefix;
    filled_shown = box->valueFromText(box->textFromValue(shown.value));
    // The prefix first: the spin box reports its new value in the prefix in force.
    if (with_units)
        unit_combx->set_unit(shown.prefix);
    put_shown(shown.value);
}

void ui_frame_t::fill_value(double base)
{
    filled = false;
    if (is_int) {
        unit_combx->reset_unit();
        put_shown(base);
        return;
    }
    show_kept(base, readable_choice(base, round_t::nearest));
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
    filled = false;
    // The prefix first: the spin box reports its new value in the prefix in force.
    unit_combx->set_unit(saved_prefix);
    put_shown(saved_value);
}

void ui_frame_t::save_clamped_value()
{
    ui_unit_choice_t shown{get_spinbox_value(), unit_combx->unit_prefix};
    double limit = 0.0;
    clamped_choice(shown, limit);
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
    filled = false;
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
    // A filled value already shows in the unit chosen for it.
    if (!with_units || shown == 0.0 || shows_filled() || !ui_unit_prefix_range(unit_type, &first, &last))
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

bool ui_frame_t::clamped_choice(ui_unit_choice_t &shown, double &limit) const
{
    if (no_clamp)
        return false;
    double a = get_value();
    if (a >= min_value && a <= max_value)
        return false;
    if (a < min_value && least_refused)
        return false;
    const bool below = a < min_value;
    limit = below ? min_value : max_value;
    // A value filled from the document and left as it was, past a limit by no more than a
    // float's rounding (levels derived from amplitude and offset), lies on it already:
    // moved onto it, a dialog left as it was would change the document.
    if (shows_filled() && std::fabs(a - limit) <= 4.0 * double(FLT_EPSILON) * std::fabs(limit))
        return false;
    // A limit the field cannot show at its decimals shows inward of it, never past it.
    shown = readable_choice(limit, below ? round_t::up : round_t::down);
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
        int decimals = shown_decimals();
        // "mbps" beside a field in Mbps reads as megabits: a bit rate below 1 bps is named in
        // bps, with the digits the field shows.
        if (unit_type == UI_UNIT_BITRATE && shown.prefix < UI_PREFIX_NONE) {
            decimals += 3 * (UI_PREFIX_NONE - shown.prefix);
            shown = {min_value, UI_PREFIX_NONE};
        }
        least = QString::number(shown.value, 'f', decimals);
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
    ui_unit_choice_t shown{};
    double limit = 0.0;
    if (!clamped_choice(shown, limit))
        return;
    // The limit itself is the value: a bound the decimals round past would be one the
    // generator refuses.
    if (!is_int) {
        show_kept(limit, shown);
        return;
    }
    if (with_units)
        unit_combx->set_unit(shown.prefix);
    put_shown(shown.value);
}
