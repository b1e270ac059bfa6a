#include "stroke_pictures.h"
#include "ui_column_stroke.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QRgb k_curve = qRgb(255, 255, 0);

QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// What QPainter sets for the polyline: one drawPolyline call, as the curve makes per piece.
QImage stroked(const QPolygonF &line, int width, QSize size)
{
    QImage img = blank(size.width(), size.height());
    QPainter p(&img);
    p.setPen(QPen(QColor(k_curve), width, Qt::SolidLine));
    p.drawPolyline(line);
    return img;
}

QImage columns(const QPolygonF &line, int width, QRect keep, QSize size)
{
    ui_column_stroke_t c(keep.left(), keep.right() + 1, keep.top(), keep.bottom() + 1);
    c.add_polyline(line.constData(), line.size(), width);
    QImage img = blank(size.width(), size.height());
    QPainter p(&img);
    c.fill(&p, QColor(k_curve));
    return img;
}

// n display positions over x0 .. x1, each a stroke between two values of a band around
// a slow sine, with a one-value spike every 37 positions.
QPolygonF dense_strokes(int n, double x0, double x1)
{
    QPolygonF line;
    for (int i = 0; i < n; ++i) {
        const double x = std::round(x0 + (x1 - x0) * i / (n - 1));
        const double c = 60 + 25 * std::sin(i * 0.05);
        double a = std::round(c + 12 * std::sin(i * 1.7)), b = std::round(c - 12 * std::sin(i * 2.3 + 1));
        if (i % 37 == 0)
            b = 4;
        if (i % 53 == 0)
            a = 116;
        line << QPointF(x, a) << QPointF(x, b);
    }
    return line;
}

// Fewer points than columns: lines of every slope, shallow and steep, up and down.
QPolygonF sparse_zigzag()
{
    QPolygonF line;
    for (int i = 0; i < 25; ++i)
        line << QPointF(std::round(8 + i * 7.6), std::round(60 + 50 * std::sin(i * 1.3) * std::cos(i * 0.4)));
    return line;
}

QPolygonF steps()
{
    QPolygonF line;
    double y = 30;
    for (int i = 0; i < 30; ++i) {
        const double x = 10 + 6 * i;
        line << QPointF(x, y);
        y = std::round(60 + 45 * std::sin(i * 0.9));
        line << QPointF(x, y);
    }
    return line;
}

} // namespace

// The column drawing sets the pixels Qt's stroker sets for the same polyline and pen,
// at every offered width and a cosmetic pen, for dense strokes, sparse lines of every
// slope, steps and the corner cases of a polyline.
TEST(UiColumnStroke, SetsThePixelsTheStrokerSets)
{
    const QSize size(200, 120);
    const QRect all(QPoint(0, 0), size);
    struct
    {
        const char *name;
        QPolygonF line;
    } cases[] = {
        {"dense strokes", dense_strokes(450, 5, 194)},
        {"strokes a column apart", dense_strokes(60, 5, 182)},
        {"sparse zigzag", sparse_zigzag()},
        {"steps", steps()},
        {"back to its start", poly({{50, 10}, {50, 80}, {51, 30}, {50, 10}})},
        {"reversals in one column", poly({{70, 20}, {70, 90}, {70, 40}, {70, 100}, {70, 5}})},
        {"one point", poly({{40, 40}})},
        {"two equal points", poly({{40, 40}, {40, 40}})},
        {"repeated points", poly({{30, 30}, {30, 30}, {60, 90}, {60, 90}, {90, 20}})},
        {"flat", poly({{10, 60}, {190, 60}})},
    };
    for (const auto &c : cases)
        for (int width : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", pen " + std::to_string(width));
            const QImage ref = stroked(c.line, width, size), got = columns(c.line, width, all, size);
            const stroke_picture_diff_t d = compare_stroke_pictures(ref, got, k_curve);
            EXPECT_TRUE(d.invisible(width)) << d.text();
        }
}

// Pixels outside the kept columns and rows are never set, however far the polyline runs
// out of them; inside, the picture is the stroker's.
TEST(UiColumnStroke, SetsNothingOutsideWhatItKeeps)
{
    const QSize size(200, 120);
    const QRect keep(20, 10, 160, 100);
    QPolygonF line;
    for (int i = 0; i < 40; ++i)
        line << QPointF(-30 + 7 * i, i % 2 ? -400 : 500) << QPointF(-30 + 7 * i, 60 + i);
    for (int width : {0, 1, 2, 4}) {
        SCOPED_TRACE("pen " + std::to_string(width));
        // the stroker's picture of the whole polyline (it would clip at its device's edge),
        // cut to the kept area
        QImage whole = blank(size.width() + 100, 1000);
        {
            QPainter p(&whole);
            p.translate(50, 450);
            p.setPen(QPen(QColor(k_curve), width, Qt::SolidLine));
            p.drawPolyline(line);
        }
        QImage ref = blank(size.width(), size.height());
        for (int y = keep.top(); y <= keep.bottom(); ++y)
            for (int x = keep.left(); x <= keep.right(); ++x)
                ref.setPixel(x, y, whole.pixel(x + 50, y + 450));
        const QImage got = columns(line, width, keep, size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (!keep.contains(x, y)) {
                    ASSERT_EQ(got.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
                }
            }
        const stroke_picture_diff_t d = compare_stroke_pictures(ref, got, k_curve);
        EXPECT_TRUE(d.invisible(width)) << d.text();
        EXPECT_GT(d.drawn, 1000);
    }
}

// Coordinates far beyond the kept area (a view zoomed far in) draw no pixel off the lines
// they lie on: nothing wraps around.
TEST(UiColumnStroke, FarCoordinatesDrawNothingStray)
{
    const QSize size(100, 60);
    const QRect all(QPoint(0, 0), size);
    const QPolygonF line({{-1e12, 30}, {-5e9, 10}, {50, 20}, {50, 40}, {8e9, 50}, {1e15, -1e15}});
    for (int width : {1, 3}) {
        SCOPED_TRACE("pen " + std::to_string(width));
        const QImage got = columns(line, width, all, size);
        const std::pair<int, int> rows = curve_rows(got, 50, 50, k_curve);
        EXPECT_LE(rows.first, 20);
        EXPECT_GE(rows.second, 39); // a thin line's last row is its neighbour's
        const std::pair<int, int> all_rows = curve_rows(got, 0, size.width() - 1, k_curve);
        EXPECT_GE(all_rows.first, 17);
        EXPECT_LE(all_rows.second, 42);
    }
}
