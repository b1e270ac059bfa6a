#include "ui_qwt_plot_curve.h"

#include "ui_column_stroke.h"
#include "ui_qwt_pointer_data.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_point_mapper.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

namespace {

// Points a split polyline takes per QPainter::drawPolyline call, one shared with the
// next piece: QwtPainter splits long polylines so on the raster engine, and each piece
// gets its own caps and joins.
constexpr int k_split_segments = 6;

// A scale map's device coordinate, kept within what qRound can hold (a point that far out
// is clipped away).
inline double device_coordinate(const QwtScaleMap &map, double v)
{
    return std::max(-1e9, std::min(1e9, map.transform(v)));
}

} // namespace

ui_qwt_plot_curve_t::ui_qwt_plot_curve_t(const QString &title) : QwtPlotCurve(title)
{
}

ui_qwt_plot_curve_t::ui_qwt_plot_curve_t(const QwtText &title) : QwtPlotCurve(title)
{
}

void ui_qwt_plot_curve_t::set_short_samples(const int16 *x, const int16 *y, int count)
{
    setData(new QwtShortPointerData(x, y, count)); // the curve owns the series
}

void ui_qwt_plot_curve_t::set_float_samples(const fp32 *x, const fp32 *y, int count)
{
    setData(new QwtFloatPointerData(x, y, count));
}

void ui_qwt_plot_curve_t::set_strokes(bool on)
{
    strokes = on;
}

bool ui_qwt_plot_curve_t::get_strokes() const
{
    return strokes;
}

// Only where the column picture is the stroker's: aliased painting on the raster engine
// at whole-pixel positions, an opaque solid pen of whole-pixel width with the default
// caps and joins, no fill, plain or step lines. Printing, export and anything else keep
// the stroker.
bool ui_qwt_plot_curve_t::draws_columns(const QPainter *painter, int style) const
{
    if (!strokes || !(style == Steps || (style == Lines && !testCurveAttribute(Fitted))))
        return false;
    if (brush().style() != Qt::NoBrush)
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter->testRenderHint(QPainter::Antialiasing))
        return false;
    if (!QwtPainter::roundingAlignment(const_cast<QPainter *>(painter)))
        return false;
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const QPen pen = painter->pen();
    return pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
           pen.capStyle() == Qt::SquareCap && pen.joinStyle() == Qt::BevelJoin &&
           pen.widthF() == std::floor(pen.widthF()) && pen.widthF() <= 64;
}

// The polyline QwtPlotCurve hands the painter for this style, clipped as it clips it, into
// `polyline`.
void ui_qwt_plot_curve_t::device_polyline(const QPainter *painter, int style, const QwtScaleMap &xMap,
                                          const QwtScaleMap &yMap, const QRectF &canvasRect, int from, int to,
                                          QPolygonF &polyline) const
{
    const auto *points = dynamic_cast<const QwtArraySeriesData<QPointF> *>(data());
    if (style == Lines && points && testPaintAttribute(FilterPoints)) {
        // QwtPointMapper's rounded and weeded polyline, read straight from the points
        // (whole numbers compare equal exactly where QPointF's fuzzy comparison does)
        const QPointF *s = points->samples().constData();
        polyline.resize(to - from + 1);
        QPointF *p = polyline.data();
        int n = 0;
        for (int i = from; i <= to; ++i) {
            const double x = qRound(device_coordinate(xMap, s[i].x())), y = qRound(device_coordinate(yMap, s[i].y()));
            if (n == 0 || p[n - 1].x() != x || p[n - 1].y() != y)
                p[n++] = QPointF(x, y);
        }
        polyline.resize(n);
    } else if (style == Lines) {
        QwtPointMapper mapper;
        mapper.setFlag(QwtPointMapper::RoundPoints, true);
        mapper.setFlag(QwtPointMapper::WeedOutPoints, testPaintAttribute(FilterPoints));
        mapper.setBoundingRect(canvasRect);
        polyline = mapper.toPolygonF(xMap, yMap, data(), from, to);
    } else {
        // a step to each point: along x first, or along y first when inverted
        bool inverted = orientation() == Qt::Vertical;
        if (testCurveAttribute(Inverted))
            inverted = !inverted;
        polyline.resize(2 * (to - from) + 1);
        QPointF *p = polyline.data();
        const QPointF *direct = points ? points->samples().constData() : nullptr;
        for (int i = from, ip = 0; i <= to; ++i, ip += 2) {
            const QPointF s = direct ? direct[i] : sample(static_cast<size_t>(i));
            const double xi = qRound(device_coordinate(xMap, s.x())), yi = qRound(device_coordinate(yMap, s.y()));
            if (ip > 0) {
                const QPointF &p0 = p[ip - 2];
                p[ip - 1] = inverted ? QPointF(p0.x(), yi) : QPointF(xi, p0.y());
            }
            p[ip] = QPointF(xi, yi);
        }
    }
    if (testPaintAttribute(ClipPolygons)) {
        const qreal pw = std::max<qreal>(1.0, painter->pen().widthF());
        const QRectF clip = canvasRect.adjusted(-pw, -pw, pw, pw);
        // a polyline inside the clip comes back from the clipper as it went in
        double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
        for (const QPointF &p : qAsConst(polyline)) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        if (!(left > clip.left() && right < clip.right() && top > clip.top() && bottom < clip.bottom()))
            polyline = QwtClipper::clipPolygonF(clip, polyline, false);
    }
}

void ui_qwt_plot_curve_t::drawCurve(QPainter *painter, int style, const QwtScaleMap &xMap,
                                    const QwtScaleMap &yMap, const QRectF &canvasRect, int from, int to) const
{
    if (!draws_columns(painter, style)) {
        QwtPlotCurve::drawCurve(painter, style, xMap, yMap, canvasRect, from, to);
        return;
    }
    if (from > to)
        return;
    // The polyline and the columns keep their memory from paint to paint, shared by every
    // plot the thread paints: blocks of their size made anew at each paint would be
    // fresh pages every time, and a new plot's first paint finds them touched already.
    thread_local QPolygonF polyline;
    thread_local ui_column_stroke_t columns;
    device_polyline(painter, style, xMap, yMap, canvasRect, from, to, polyline);
    const int width = static_cast<int>(painter->pen().widthF());
    const QRect area = canvasRect.toAlignedRect().adjusted(-width - 1, -width - 1, width + 1, width + 1);
    columns.reset(area.left(), area.right() + 1, area.top(), area.bottom() + 1);
    const int n = polyline.size();
    if (QwtPainter::polylineSplitting()) {
        for (int i = 0; i < n; i += k_split_segments)
            columns.add_polyline(polyline.constData() + i, std::min(k_split_segments + 1, n - i), width);
    } else {
        columns.add_polyline(polyline.constData(), n, width);
    }
    columns.fill(painter, painter->pen().color());
}
