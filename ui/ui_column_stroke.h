#pragma once
#include <QPointF>
#include <QRect>
#include <QVector>

#include <vector>

class QColor;
class QPainter;

// The pixels Qt's raster engine sets when it strokes polylines whose x never decreases
// (a waveform's), without antialiasing, with a solid pen a whole number of pixels wide,
// gathered as one run of rows per pixel column and filled as rectangles. A long
// waveform's display points are vertical strokes packed a few to a column: stroking
// them as a polyline costs the stroker and the rasterizer every edge of every stroke,
// while the picture is one run per column.
class ui_column_stroke_t
{
public:
    // Keeps columns first_column .. last_column - 1 and rows top_row .. bottom_row - 1.
    ui_column_stroke_t(int first_column, int last_column, int top_row, int bottom_row);
    // No columns yet.
    ui_column_stroke_t();
    // Starts anew over another area, as the constructor does, keeping the memory of the
    // last picture: a plot paints its curve again at every change.
    void reset(int first_column, int last_column, int top_row, int bottom_row);

    // One QPainter::drawPolyline call: `width` is the pen width in pixels (0 for a
    // cosmetic pen), the points are device coordinates.
    void add_polyline(const QPointF *points, int count, int width);
    void fill(QPainter *painter, const QColor &color);

private:
    struct thin_state_t;
    // A point in the stroker's 26.6 fixed point; not valid when too far out to convert.
    struct fixed_point_t
    {
        long long x, y;
        bool valid;
    };
    // A slanted piece of a wide pen's outline (a segment's rectangle, a join's triangle).
    struct slanted_t
    {
        QPointF corners[4];
        int count;
    };

    void add_rows(long long column, long long first, long long last);
    void add_thin_line(thin_state_t &s, const fixed_point_t &a, const fixed_point_t &b, int caps);
    void start_closed(thin_state_t &s, QPointF a, QPointF b);
    void add_thin_polyline(const QPointF *points, int count);
    void add_convex(const QPointF *given, int count); // at most 4 corners
    void add_box(QPointF lo, QPointF hi);
    void add_wide_polyline(const QPointF *points, int count, double half_width);
    void add_slanted();

    int x0, y0, y1;
    std::vector<int> firsts, lasts;
    // Slanted pieces wait until every upright one is in: most then fall inside the rows
    // their columns already have, which a comparison tells.
    std::vector<slanted_t> slanted;
    std::vector<QPointF> scratch;
    std::vector<fixed_point_t> fixed_scratch;
    // fill's rectangles and bar heights
    QVector<QRect> rects;
    std::vector<int> up, down;
};
