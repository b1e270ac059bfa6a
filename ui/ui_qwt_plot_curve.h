#pragma once
#include "lib_types.h"

#include <qwt_plot_curve.h>

// The waveform plot's curve; the two setters show caller-owned arrays without a copy.
// With strokes on (a long waveform's display points, each a vertical stroke over its
// window's extremes) plain and step lines are drawn column by column in the pixels
// the pen would set, instead of through the stroker: a wide pen stroking thousands of
// full-height strokes doubled every redraw.
class ui_qwt_plot_curve_t : public QwtPlotCurve
{
public:
    explicit ui_qwt_plot_curve_t(const QString &title = QString());
    explicit ui_qwt_plot_curve_t(const QwtText &title);

    void set_short_samples(const int16 *x, const int16 *y, int count);
    void set_float_samples(const fp32 *x, const fp32 *y, int count);

    void set_strokes(bool on);
    bool get_strokes() const;

protected:
    void drawCurve(QPainter *painter, int style, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, int from, int to) const override;

private:
    bool draws_columns(const QPainter *painter, int style) const;
    void device_polyline(const QPainter *painter, int style, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                         const QRectF &canvasRect, int from, int to, QPolygonF &polyline) const;

    bool strokes = false;
};
