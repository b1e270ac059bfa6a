#include "ui_plot_canvas.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qwt_null_paintdevice.h>
#include <qwt_plot.h>

namespace {

// What a style draws as a widget's background: whether an opaque rectangle covers the
// whole of it, and whether anything was drawn that Qwt paints in its own way (a rounded
// border's path, an image) or that could let what lies beneath show through a cover.
class background_recorder_t : public QwtNullPaintDevice
{
public:
    explicit background_recorder_t(const QSize &size) : size(size) {}

    bool covered = false;
    bool other = false;

    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(QRectF(rects[i]));
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(rects[i]);
    }
    void drawLines(const QLine *, int) override { other = true; }
    void drawLines(const QLineF *, int) override { other = true; }
    void drawEllipse(const QRectF &) override { other = true; }
    void drawEllipse(const QRect &) override { other = true; }
    void drawPath(const QPainterPath &) override { other = true; }
    void drawPoints(const QPointF *, int) override { other = true; }
    void drawPoints(const QPoint *, int) override { other = true; }
    void drawPolygon(const QPointF *, int, QPaintEngine::PolygonDrawMode) override { other = true; }
    void drawPolygon(const QPoint *, int, QPaintEngine::PolygonDrawMode) override { other = true; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { other = true; }
    void drawTextItem(const QPointF &, const QTextItem &) override { other = true; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { other = true; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        other = true;
    }

    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyBrush)
            brush = state.brush();
        if (dirty & QPaintEngine::DirtyTransform)
            transform = state.transform();
        if (dirty & QPaintEngine::DirtyCompositionMode)
            source_over = state.compositionMode() == QPainter::CompositionMode_SourceOver;
        if (dirty & QPaintEngine::DirtyOpacity)
            opacity = state.opacity();
        if (dirty & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath | QPaintEngine::DirtyClipEnabled))
            clipped = state.isClipEnabled();
    }

protected:
    QSize sizeMetrics() const override { return size; }

private:
    // A rectangle drawn over an opaque cover leaves every pixel opaque, whatever lay
    // beneath the cover; one drawn before it is painted over.
    void add(const QRectF &rect)
    {
        if (!source_over) {
            other = true;
            return;
        }
        if (brush.isOpaque() && opacity >= 1.0 && !clipped && transform.type() <= QTransform::TxTranslate &&
            transform.mapRect(rect).contains(QRectF(QPointF(0, 0), QSizeF(size))))
            covered = true;
    }

    QSize size;
    QBrush brush;
    QTransform transform;
    bool source_over = true;
    qreal opacity = 1.0;
    bool clipped = false;
};

} // namespace

ui_plot_canvas_t::ui_plot_canvas_t(QwtPlot *plot) : QwtPlotCanvas(plot) {}

void ui_plot_canvas_t::draw_styled_background(QPainter *painter) const
{
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, painter, this);
}

bool ui_plot_canvas_t::background_covers_canvas() const
{
    background_recorder_t recorder(size());
    QPainter painter(&recorder);
    draw_styled_background(&painter);
    painter.end();
    return recorder.covered && !recorder.other;
}

void ui_plot_canvas_t::paintEvent(QPaintEvent *event)
{
    if (testPaintAttribute(BackingStore) || !testAttribute(Qt::WA_StyledBackground) ||
        !testAttribute(Qt::WA_OpaquePaintEvent) || borderRadius() > 0.0 || !background_covers_canvas()) {
        QwtPlotCanvas::paintEvent(event);
        return;
    }
    // Qwt's order less the parent's image: the background, the items within the contents
    // (a background of rectangles has no rounded border to clip them to), the focus.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.save();
    draw_styled_background(&painter);
    painter.restore();
    painter.save();
    painter.setClipRect(contentsRect(), Qt::IntersectClip);
    plot()->drawCanvas(&painter);
    painter.restore();
    if (hasFocus() && focusIndicator() == CanvasFocusIndicator)
        drawFocusIndicator(&painter);
}
