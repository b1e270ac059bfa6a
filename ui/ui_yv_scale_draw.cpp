/*
 * Draws only the labels of a Qwt y axis, since the backbone and ticks are switched off. Each label
 * is formatted by kind; volts get decimals and a milli prefix chosen from the smallest gap between
 * major ticks, found by tick_step. The text is then left-padded and colored white.
 */
#include "ui_yv_scale_draw.h"

#include "ui_unit.h"

#include <qwt_scale_div.h>

#include <cmath>

ui_yv_scale_draw_t::ui_yv_scale_draw_t(int kind_) : kind(kind_)
{
    enableComponent(QwtAbstractScaleDraw::Backbone, false);
    enableComponent(QwtAbstractScaleDraw::Ticks, false);
    setSpacing(0);
}

double ui_yv_scale_draw_t::tick_step() const
{
    const QList<double> ticks = scaleDiv().ticks(QwtScaleDiv::MajorTick);
    double step = 0.0;
    // Zero gaps from duplicate ticks are skipped, so the step stays 0 unless two ticks differ;
    // ticks 0, 0.5, 1.5 give 0.5.
    for (int i = 1; i < ticks.size(); ++i) {
        const double d = std::fabs(ticks[i] - ticks[i - 1]);
        if (d > 0.0 && (step == 0.0 || d < step))
            step = d;
    }
    return step;
}

QwtText ui_yv_scale_draw_t::label(double value) const
{
    QString text;
    if (kind == 0) {
        // As many decimals as tell the ticks apart: a small signal on a large offset (0.1 mV
        // on -3 V) would otherwise label every tick alike.
        const ui_unit_shown_t shown = ui_unit_choose_volts(value, tick_step());
        text = QString::number(shown.value, 'f', shown.decimals);
        if (shown.prefix == UI_PREFIX_MILLI)
            text += "m";
    } else if (kind == 1) {
        text = QString::number(value, 'f', 0);
    }
    // Width is counted in local 8-bit bytes, not characters. Text of 9 or more bytes is left
    // unpadded, and a kind other than 0 or 1 yields nine spaces.
    const int len = text.toLocal8Bit().size();
    if (len < 9)
        text = QString(9 - len, QLatin1Char(' ')) + text;
    QwtText label(text, QwtText::AutoText);
    label.setColor(QColor(255, 255, 255, 255));
    return label;
}

void ui_yv_scale_draw_t::drawLabel(QPainter *painter, double value) const
{
    QwtScaleDraw::drawLabel(painter, value);
}
