#pragma once
#include "lib_types.h"

#include <qwt_scale_draw.h>

// Labels a y axis of the waveform plot: kind 0 volts (milli below 1 V), kind 1 raw
// sample values; padded to 9 characters so the layout does not jump with the range.
// Volts take two decimals, more where the ticks lie closer than that shows.
class ui_yv_scale_draw_t : public QwtScaleDraw
{
public:
    explicit ui_yv_scale_draw_t(int kind);

    QwtText label(double value) const override;

protected:
    void drawLabel(QPainter *painter, double value) const override;

private:
    // The least distance between the axis's major ticks (0 when it has fewer than two).
    double tick_step() const;

    int32 kind;
};
