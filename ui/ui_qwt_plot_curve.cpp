#include "ui_qwt_plot_curve.h"

#include "ui_column_stroke.h"
#include "ui_qwt_pointer_data.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_point_mapper.h>
#include <qwt_scale_map.h>

namespace {

// Points a split polyline takes per QPainter::drawPolyline call, one shared with the
// next piece: QwtPainter splits long polylines so on the raster engine, and each piece
// gets its own caps and joins.
constexpr int k_split_segments = 6;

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

// The polyline QwtPlotCurve hands the painter for this style, clipped as it clips it.
QPolygonF ui_qwt_plot_curve_t::device_polyline(const QPainter *painter, int style, const QwtScaleMap &xMap,
                                               const QwtScaleMap &yMap, const QRectF &canvasRect, int from,
                                               int to) const
{
    QPolygonF polyline;
    if (style == Lines) {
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
        for (int i = from, ip = 0; i <= to; ++i, ip += 2) {
            const QPointF s = sample(static_cast<size_t>(i));
            const double xi = qRound(xMap.transform(s.x())), yi = qRound(yMap.transform(s.y()));
            if (ip > 0) {
                const QPointF &p0 = p[ip - 2];
                p[ip - 1] = inverted ? QPointF(p0.x(), yi) : QPointF(xi, p0.y());
            }
            p[ip] = QPointF(xi, yi);
        }
    }
    if (testPaintAttribute(ClipPolygons)) {
        const qreal pw = std::max<qreal>(1.0, painter->pen().widthF());
        polyline = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), polyline, false);
    }
    return polyline;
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
    const QPolygonF polyline = device_polyline(painter, style, xMap, yMap, canvasRect, from, to);
    const int width = static_cast<int>(painter->pen().widthF());
    const QRect area = canvasRect.toAlignedRect().adjusted(-width - 1, -width - 1, width + 1, width + 1);
    ui_column_stroke_t columns(area.left(), area.right() + 1, area.top(), area.bottom() + 1);
    const int n = polyline.size();
    if (QwtPainter::polylineSplitting()) {
        for (int i = 0; i < n; i += k_split_segments)
            columns.add_polyline(polyline.constData() + i, std::min(k_split_segments + 1, n - i), width);
    } else {
        columns.add_polyline(polyline.constData(), n, width);
    }
    columns.fill(painter, painter->pen().color());
}
