/*
 * Builds the disabled value fields, labels, separators and margin-free grids of the status bar
 * read-outs, and turns plot positions into their point and time texts. Positions pass through
 * ui_sbar_trunc and ui_sbar_index, which saturate before any integer cast. They then go to the
 * point row as numbers, or to the time formatter held in g_time_label, which
 * ui_sbar_set_time_label_fn can swap.
 */
#include "ui_sbar_parts.h"

#include "ui_plot_utils.h"
#include "ui_unit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// The setter never leaves this null: a null function puts format_time_label back.
ui_sbar_time_label_fn_t g_time_label = &format_time_label;

} // namespace

const char *const UI_SBAR_WIDEST_POINT = "4294967295";
const char *const UI_SBAR_WIDEST_TIME = "1000000.00s";
const char *const UI_SBAR_WIDEST_VOLTS = "-40.000000000 V";
const char *const UI_SBAR_WIDEST_LEVEL = "-838.86070 mV";

QLineEdit *ui_sbar_value_field(int width, const QString &widest, const char *name)
{
    QLineEdit *field = new QLineEdit;
    field->setEnabled(false);
    field->setFocusPolicy(Qt::NoFocus);
    field->setObjectName(name);
    // The style sheet's font, which the text is measured in; the frame and the edit's
    // own margins take 8 pixels.
    field->ensurePolished();
    // An empty widest text asks for no room, so the field is then just `width` wide.
    const int room = widest.isEmpty() ? 0 : field->fontMetrics().horizontalAdvance(widest) + 8;
    field->setFixedWidth(std::max(width, room));
    return field;
}

QLabel *ui_sbar_label(const QString &text)
{
    QLabel *label = new QLabel(text);
    label->setObjectName("sbar_label");
    return label;
}

QLabel *ui_sbar_separator()
{
    QLabel *line = new QLabel;
    line->setObjectName("sbar_label_set_line");
    return line;
}

QGridLayout *ui_sbar_grid(QWidget *owner, int h_spacing, int v_spacing)
{
    QGridLayout *grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(h_spacing);
    grid->setVerticalSpacing(v_spacing);
    return grid;
}

void ui_sbar_set_time_label_fn(ui_sbar_time_label_fn_t fn)
{
    g_time_label = fn ? fn : &format_time_label;
}

QString ui_sbar_time_label(uint32 index, const fp32 *freq, const int32 *points)
{
    return g_time_label ? g_time_label(index, freq, points) : QString();
}

qint64 ui_sbar_trunc(double v)
{
    // Only NaN compares unequal to itself, and it gives 0. The 9.2e18 bounds stay below the
    // largest qint64, so the cast below is always in range: 1e20 gives 9200000000000000000, and
    // -3.7 gives -3.
    if (!(v == v))
        return 0;
    if (v >= 9.2e18)
        return static_cast<qint64>(9.2e18);
    if (v <= -9.2e18)
        return -static_cast<qint64>(9.2e18);
    return static_cast<qint64>(v);
}

uint32 ui_sbar_index(double v)
{
    // Negative positions give index 0 and those past the uint32 range give its largest value: -0.5
    // gives 0, and 5e9 gives 4294967295.
    qint64 i = ui_sbar_trunc(v);
    if (i < 0)
        return 0;
    if (i > 4294967295LL)
        return 4294967295U;
    return static_cast<uint32>(i);
}

QString ui_sbar_volts_text(double v, double step)
{
    // Finer than a nanovolt no read-out shows: the fields have room for that.
    const ui_unit_shown_t shown = ui_unit_choose_volts(v, step > 0.0 ? std::max(step, 1e-9) : step);
    // The unit helper picks the value, decimals and prefix; only the milli prefix gives " mV", and
    // any other gives " V".
    return QString::number(shown.value, 'f', shown.decimals) + (shown.prefix == UI_PREFIX_MILLI ? " mV" : " V");
}

void ui_sbar_set_points(const ui_sbar_range_fields_t &f, double x1, double x2)
{
    // Either order of the two positions gives the same row. With x1 10.6 and x2 3.2: start is
    // trunc(4.2) = 4, end is trunc(11.6) = 11, and delta is trunc(7.4) = 7.
    const double lo = x1 > x2 ? x2 : x1;
    const double hi = x1 > x2 ? x1 : x2;
    f.start_point->setText(QString::number(ui_sbar_trunc(lo + 1.0)));
    f.end_point->setText(QString::number(ui_sbar_trunc(hi + 1.0)));
    f.delta_point->setText(QString::number(ui_sbar_trunc(hi - lo)));
}

void ui_sbar_set_times(const ui_sbar_range_fields_t &f, double x1, double x2, const fp32 *freq,
                       const int32 *points)
{
    const double lo = x1 > x2 ? x2 : x1;
    const double hi = x1 > x2 ? x1 : x2;
    // Each position and the span become sample indexes, clamped by ui_sbar_index, before the
    // formatter turns them into times.
    f.start_time->setText(ui_sbar_time_label(ui_sbar_index(lo), freq, points));
    f.end_time->setText(ui_sbar_time_label(ui_sbar_index(hi), freq, points));
    f.delta_time->setText(ui_sbar_time_label(ui_sbar_index(hi - lo), freq, points));
}
