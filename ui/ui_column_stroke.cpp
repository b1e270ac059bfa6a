#include "ui_column_stroke.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The stroker's 26.6 fixed point.
long long to_26_6(double v)
{
    const double t = v * 64.0 + 0.5; // rounded half up, as floor(t) without a library call
    const long long i = static_cast<long long>(t);
    return t < double(i) ? i - 1 : i;
}

// A 16.16 quotient of 26.6 values, truncated as the stroker's. A line from one pixel
// column to the next over k rows (a waveform's every other line) divides a pixel by k
// pixels: those quotients come from a table.
long long fixed_div(long long a, long long b)
{
    static const std::vector<long long> one_pixel_by = [] {
        std::vector<long long> q(4096);
        for (std::size_t k = 1; k < q.size(); ++k)
            q[k] = 64LL * 65536 / (64LL * static_cast<long long>(k));
        return q;
    }();
    if (a == 0)
        return 0;
    if ((a == 64 || a == -64) && b > 0 && b % 64 == 0 && b / 64 < static_cast<long long>(one_pixel_by.size()))
        return a > 0 ? one_pixel_by[std::size_t(b / 64)] : -one_pixel_by[std::size_t(b / 64)];
    return a * 65536 / b;
}

long long floor_div(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

long long ceil_div(long long a, long long b)
{
    return -floor_div(-a, b);
}

// Coordinates whose 26.6 and 16.16 forms cannot overflow (callers clip to the view).
bool within_fixed_range(QPointF p)
{
    return std::fabs(p.x()) < double(1 << 24) && std::fabs(p.y()) < double(1 << 24);
}

// Pixel k of a run starting at 16.16 position `at` and stepping `step` per pixel.
long long pixel_of(long long at, long long step, long long k)
{
    return (at + k * step) >> 16;
}

// Calls out(pixel, k_first, k_last) for each pixel that positions at + k * step,
// k = 0 .. n, fall in (16.16 fixed point, floored), restricted to pixels lo .. hi.
template <typename Out>
void for_each_pixel_run(long long at, long long step, long long n, long long lo, long long hi, Out out)
{
    if (step == 0) {
        out(at >> 16, 0, n);
        return;
    }
    const long long first = pixel_of(at, step, 0), last = pixel_of(at, step, n);
    const long long dir = step > 0 ? 1 : -1;
    // the first k whose pixel lies past pixel c in the direction of the steps
    auto past = [&](long long c) {
        return step > 0 ? ceil_div((c + 1) * 65536 - at, step) : floor_div(at - c * 65536, -step) + 1;
    };
    long long c = first, k = 0;
    if ((dir > 0 && c < lo) || (dir < 0 && c > hi)) {
        c = dir > 0 ? lo : hi;
        k = past(c - dir);
    }
    for (; dir > 0 ? (c <= last && c <= hi) : (c >= last && c >= lo); c += dir) {
        const long long next = c == last ? n + 1 : std::min(past(c), n + 1);
        if (k < next)
            out(c, k, next - 1);
        k = next;
    }
}

} // namespace

ui_column_stroke_t::ui_column_stroke_t(int first_column, int last_column, int top_row, int bottom_row)
{
    reset(first_column, last_column, top_row, bottom_row);
}

ui_column_stroke_t::ui_column_stroke_t() : ui_column_stroke_t(0, 0, 0, 0) {}

void ui_column_stroke_t::reset(int first_column, int last_column, int top_row, int bottom_row)
{
    x0 = first_column;
    y0 = top_row;
    y1 = bottom_row;
    firsts.assign(std::size_t(std::max(last_column - first_column, 0)), INT_MAX);
    lasts.assign(firsts.size(), INT_MIN);
    slanted.clear();
}

void ui_column_stroke_t::add_rows(long long column, long long first, long long last)
{
    const long long i = column - x0;
    if (i < 0 || i >= static_cast<long long>(firsts.size()))
        return;
    first = std::max<long long>(first, y0);
    last = std::min<long long>(last, y1 - 1LL);
    if (first > last)
        return;
    firsts[i] = std::min<int>(firsts[i], static_cast<int>(first));
    lasts[i] = std::max<int>(lasts[i], static_cast<int>(last));
}

// The raster engine's thin-line stroker, without antialiasing or dashes: one pixel a
// step along a line's long axis, the short axis in 16.16 fixed point; the pixel where
// two lines meet is drawn once, a missing corner pixel added, a reversal capped.
namespace {

enum : int
{
    TOP_TO_BOTTOM = 1,
    BOTTOM_TO_TOP = 2,
    LEFT_TO_RIGHT = 4,
    RIGHT_TO_LEFT = 8,
    VERTICAL_MASK = 3,
    HORIZONTAL_MASK = 12,
    CAP_BEGIN = 1,
    CAP_END = 2,
};

struct pixel_t
{
    long long x, y;
    bool operator==(const pixel_t &o) const { return x == o.x && y == o.y; }
};

int swap_caps(int caps)
{
    return ((caps & CAP_BEGIN) ? CAP_END : 0) | ((caps & CAP_END) ? CAP_BEGIN : 0);
}

} // namespace

struct ui_column_stroke_t::thin_state_t
{
    pixel_t last{LLONG_MIN, LLONG_MIN};
    int dir = 0;
    bool axis_aligned = false;
};

// One line of a polyline, stepped along its long axis u (the rows of a steep line, the
// columns of a flat one), `s` carrying what the stroker keeps from line to line.
void ui_column_stroke_t::add_thin_line(thin_state_t &s, const fixed_point_t &a, const fixed_point_t &b, int caps)
{
    if (!a.valid || !b.valid)
        return;
    const long long ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const bool vertical = std::llabs(bx - ax) < std::llabs(by - ay);
    // long axis u (rows when vertical), short axis v
    long long u1 = vertical ? ay : ax, v1 = vertical ? ax : ay, u2 = vertical ? by : bx, v2 = vertical ? bx : by;
    if (u1 == u2)
        return; // nothing to step along: the state stays
    int dir = vertical ? TOP_TO_BOTTOM : LEFT_TO_RIGHT;
    const int mask = vertical ? VERTICAL_MASK : HORIZONTAL_MASK;
    bool swapped = false;
    if (u1 > u2) {
        swapped = true;
        std::swap(u1, u2);
        std::swap(v1, v2);
        caps = swap_caps(caps);
        dir = vertical ? BOTTOM_TO_TOP : RIGHT_TO_LEFT;
    }
    const long long inc = fixed_div(v2 - v1, u2 - u1);
    long long v = v1 * 1024;
    if ((s.dir ^ mask) == dir)
        caps |= swapped ? CAP_END : CAP_BEGIN;
    if (caps & CAP_BEGIN) {
        u1 -= 32;
        v -= inc >> 1;
    }
    if (caps & CAP_END)
        u2 += 32;
    long long u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
    if (u == us)
        return;
    v += (u * 64 + (inc > 0 ? 32 : 0) - u1) * inc >> 6;
    // pixels as (long axis, short axis)
    pixel_t first{u, v >> 16}, last{us - 1, (v + (us - u - 1) * inc) >> 16};
    if (swapped)
        std::swap(first, last);
    auto to_xy = [vertical](pixel_t p) { return vertical ? pixel_t{p.y, p.x} : p; };
    const pixel_t prev = s.last, first_xy = to_xy(first);
    const bool aligned = std::llabs(inc) < (1 << 14);
    if (prev.x != LLONG_MIN) {
        if (first_xy == prev) {
            if (swapped) {
                --us;
            } else {
                ++u;
                v += inc;
            }
        } else if (s.dir != dir && (((aligned && s.axis_aligned) && prev.x != first_xy.x && prev.y != first_xy.y) ||
                                    std::llabs(prev.x - first_xy.x) > 1 || std::llabs(prev.y - first_xy.y) > 1)) {
            if (swapped) {
                ++us;
            } else {
                --u;
                v -= inc;
            }
        } else if (s.dir == dir && std::llabs(prev.x - first_xy.x) <= 1 && std::llabs(prev.y - first_xy.y) > 1) {
            v += inc >> 1;
            last.y = swapped ? v >> 16 : (v + (us - u - 1) * inc) >> 16;
        }
    }
    s.dir = dir;
    s.axis_aligned = aligned;
    s.last = to_xy(last);
    // the stroker's loop draws at least one pixel
    const long long n = std::max(us - u, 1LL) - 1;
    const long long last_column = x0 + static_cast<long long>(firsts.size()) - 1;
    if (vertical) {
        for_each_pixel_run(v, inc, n, x0, last_column,
                           [&](long long c, long long k0, long long k1) { add_rows(c, u + k0, u + k1); });
    } else {
        const long long from = std::max(u, static_cast<long long>(x0)), to = std::min(u + n, last_column);
        for (long long c = from; c <= to; ++c) {
            const long long row = pixel_of(v, inc, c - u);
            add_rows(c, row, row);
        }
    }
}

// Where the stroker starts a closed polyline: the last pixel and direction of its last line.
void ui_column_stroke_t::start_closed(thin_state_t &s, QPointF a, QPointF b)
{
    if (!within_fixed_range(a) || !within_fixed_range(b))
        return;
    const long long ax = to_26_6(a.x()), ay = to_26_6(a.y()), bx = to_26_6(b.x()), by = to_26_6(b.y());
    const bool vertical = std::llabs(bx - ax) < std::llabs(by - ay);
    long long u1 = vertical ? ay : ax, v1 = vertical ? ax : ay, u2 = vertical ? by : bx, v2 = vertical ? bx : by;
    if (u1 == u2)
        return;
    const bool swapped = u1 > u2;
    if (swapped) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const long long inc = fixed_div(v2 - v1, u2 - u1);
    long long v = v1 * 1024;
    const long long u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
    if (u == us)
        return;
    v += (u * 64 + 32 - u1) * inc >> 6;
    const pixel_t last = swapped ? pixel_t{u, v >> 16} : pixel_t{us - 1, (v + (us - u - 1) * inc) >> 16};
    s.last = vertical ? pixel_t{last.y, last.x} : last;
    s.dir = vertical ? (swapped ? BOTTOM_TO_TOP : TOP_TO_BOTTOM) : (swapped ? RIGHT_TO_LEFT : LEFT_TO_RIGHT);
    s.axis_aligned = std::llabs(inc) < (1 << 14);
}

void ui_column_stroke_t::add_thin_polyline(const QPointF *points, int count)
{
    if (count < 2)
        return;
    std::vector<fixed_point_t> &f = fixed_scratch;
    f.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        f[std::size_t(i)] = {to_26_6(points[i].x()), to_26_6(points[i].y()), within_fixed_range(points[i])};
    thin_state_t s;
    // a polyline that ends where it starts is stroked as a closed one: no caps
    const bool closed = points[0] == points[count - 1];
    int caps = closed ? 0 : CAP_BEGIN;
    if (closed)
        start_closed(s, count > 2 ? points[count - 2] : points[count - 1], points[0]);
    for (int i = 0; i + 1 < count; ++i) {
        if (!closed && i + 2 == count)
            caps |= CAP_END;
        add_thin_line(s, f[std::size_t(i)], f[std::size_t(i) + 1], caps);
        caps = 0;
    }
}

namespace {

// Whether the rasterizer sets the pixel centred at (x, y) for a convex polygon: it fills
// each row between the polygon's edges at the row's centre, an edge counted from below
// its top to its bottom, a centre on a right edge counted in.
bool scanline_inside(const QPointF *corners, int count, double x, double y)
{
    double left = HUGE_VAL, right = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        const QPointF &p = corners[i], &q = corners[(i + 1) % count];
        if (std::min(p.y(), q.y()) < y && y <= std::max(p.y(), q.y())) {
            const double at = p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
            left = std::min(left, at);
            right = std::max(right, at);
        }
    }
    return left < x && x <= right;
}

// Whether v is a pixel centre's coordinate (k + 0.5), up to the rounding of the division
// that gave it.
bool on_centre(double v)
{
    return std::fabs(v - 0.5 - std::round(v - 0.5)) < 1e-7;
}

} // namespace

// A convex polygon filled as the raster engine fills without antialiasing: the pixels
// whose centres lie inside; a centre on the outline counts as the rasterizer counts it.
void ui_column_stroke_t::add_convex(const QPointF *given, int count)
{
    // the rasterizer sees the outline in 26.6 fixed point
    QPointF corners[4];
    for (int i = 0; i < count; ++i)
        corners[i] = QPointF(to_26_6(given[i].x()) / 64.0, to_26_6(given[i].y()) / 64.0);
    double xmin = corners[0].x(), xmax = corners[0].x();
    for (int i = 1; i < count; ++i) {
        xmin = std::min(xmin, corners[i].x());
        xmax = std::max(xmax, corners[i].x());
    }
    double ymin = corners[0].y(), ymax = corners[0].y();
    for (int i = 1; i < count; ++i) {
        ymin = std::min(ymin, corners[i].y());
        ymax = std::max(ymax, corners[i].y());
    }
    // rows the polygon can set at most (as below), for columns that already have them all
    const double lo_row = std::max(on_centre(ymin) ? std::round(ymin - 0.5) : std::floor(ymin + 0.5), double(y0) - 1.0);
    const double hi_row = std::min(std::floor(ymax - 0.5), double(y1));
    const double lo_col = std::max(std::floor(xmin + 0.5), double(x0));
    const double hi_col = std::min(std::floor(xmax - 0.5), double(x0) + double(firsts.size()) - 1.0);
    for (double c = lo_col; c <= hi_col; c += 1.0) {
        const std::size_t i_col = static_cast<std::size_t>(c - x0);
        if (firsts[i_col] <= lo_row && lasts[i_col] >= hi_row)
            continue;
        const double X = c + 0.5;
        double top = HUGE_VAL, bottom = -HUGE_VAL;
        for (int i = 0; i < count; ++i) {
            const QPointF &p = corners[i], &q = corners[(i + 1) % count];
            if (p.x() == q.x()) {
                if (p.x() == X) {
                    top = std::min({top, p.y(), q.y()});
                    bottom = std::max({bottom, p.y(), q.y()});
                }
            } else if (X >= std::min(p.x(), q.x()) && X <= std::max(p.x(), q.x())) {
                const double y = p.y() + (X - p.x()) * (q.y() - p.y()) / (q.x() - p.x());
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (top > bottom)
            continue;
        // centres strictly between top and bottom are inside; one on either end is decided
        // row-wise, as the rasterizer decides it; rows beyond the kept ones are cut before
        // the conversion to integers
        double first = std::clamp(std::floor(top + 0.5), double(y0) - 1.0, double(y1));
        double last = std::clamp(std::floor(bottom - 0.5), double(y0) - 1.0, double(y1));
        if (on_centre(top) && scanline_inside(corners, count, X, std::round(top - 0.5) + 0.5))
            first = std::min(first, std::round(top - 0.5));
        if (on_centre(bottom) && !scanline_inside(corners, count, X, std::round(bottom - 0.5) + 0.5))
            last = std::min(last, std::round(bottom - 0.5) - 1.0);
        add_rows(static_cast<long long>(c), static_cast<long long>(first), static_cast<long long>(last));
    }
}

// An upright rectangle filled as add_convex fills it: the pixels whose centres lie inside,
// a centre on its right or bottom edge counted in.
void ui_column_stroke_t::add_box(QPointF lo, QPointF hi)
{
    const long long left = to_26_6(lo.x()), right = to_26_6(hi.x()), top = to_26_6(lo.y()),
                    bottom = to_26_6(hi.y());
    // centre k + 0.5 is 64 k + 32 in 26.6: left < centre <= right
    const long long first_column = floor_div(left - 32, 64) + 1, last_column = floor_div(right - 32, 64);
    const long long first = floor_div(top - 32, 64) + 1, last = floor_div(bottom - 32, 64);
    const long long from = std::max<long long>(first_column, x0);
    const long long to = std::min<long long>(last_column, x0 + static_cast<long long>(firsts.size()) - 1);
    for (long long c = from; c <= to; ++c)
        add_rows(c, first, last);
}

// A wide pen's polyline: each segment a rectangle the pen wide, square caps at the two
// ends, bevel joins between segments.
void ui_column_stroke_t::add_wide_polyline(const QPointF *points, int count, double half_width)
{
    std::vector<QPointF> &p = scratch;
    p.clear();
    for (int i = 0; i < count; ++i)
        if (p.empty() || points[i] != p.back())
            p.push_back(points[i]);
    if (p.size() < 2)
        return;
    const std::size_t segments = p.size() - 1;
    QPointF prev_dir;
    for (std::size_t i = 0; i < segments; ++i) {
        QPointF d = p[i + 1] - p[i];
        if (d.x() == 0 || d.y() == 0)
            d = QPointF(d.x() > 0 ? 1 : d.x() < 0 ? -1 : 0, d.y() > 0 ? 1 : d.y() < 0 ? -1 : 0);
        else
            d /= std::hypot(d.x(), d.y());
        const QPointF n(-d.y() * half_width, d.x() * half_width);
        const QPointF a = i == 0 ? p[i] - d * half_width : p[i];
        const QPointF b = i + 1 == segments ? p[i + 1] + d * half_width : p[i + 1];
        if (d.x() == 0 || d.y() == 0) {
            // a vertical or horizontal segment (most of a waveform's): its outline is a
            // rectangle the rows and columns of which follow directly
            const QPointF c[4] = {a + n, b + n, b - n, a - n};
            const QPointF lo(std::min({c[0].x(), c[1].x(), c[2].x(), c[3].x()}),
                             std::min({c[0].y(), c[1].y(), c[2].y(), c[3].y()}));
            const QPointF hi(std::max({c[0].x(), c[1].x(), c[2].x(), c[3].x()}),
                             std::max({c[0].y(), c[1].y(), c[2].y(), c[3].y()}));
            add_box(lo, hi);
        } else {
            slanted.push_back({{a + n, b + n, b - n, a - n}, 4});
        }
        if (i > 0) {
            const double cross = prev_dir.x() * d.y() - prev_dir.y() * d.x();
            if (std::fabs(cross) > 1e-12) {
                const double side = cross > 0 ? -half_width : half_width;
                slanted.push_back({{p[i], p[i] + QPointF(-prev_dir.y(), prev_dir.x()) * side,
                                    p[i] + QPointF(-d.y(), d.x()) * side, QPointF()},
                                   3});
            }
        }
        prev_dir = d;
    }
}

void ui_column_stroke_t::add_polyline(const QPointF *points, int count, int width)
{
    if (width <= 1) {
        add_thin_polyline(points, count);
    } else {
        add_wide_polyline(points, count, width / 2.0);
    }
}

namespace {

// The bars heights[0 .. n - 1] standing side by side, cut into rectangles along the
// rows where a neighbour ends: out(first bar, bars, lower, upper) for each rectangle,
// which holds the heights lower < h <= upper. At most one rectangle a bar.
template <typename Out>
void histogram_rects(const std::vector<int> &heights, int n, Out out)
{
    struct bar_t
    {
        int start, height;
    };
    std::vector<bar_t> stack; // heights strictly increasing
    for (int c = 0; c <= n; ++c) {
        const int h = c < n ? heights[std::size_t(c)] : 0;
        int start = c;
        while (!stack.empty() && stack.back().height > h) {
            const bar_t top = stack.back();
            stack.pop_back();
            out(top.start, c - top.start, std::max(h, stack.empty() ? 0 : stack.back().height), top.height);
            start = top.start;
        }
        if (h > 0 && (stack.empty() || stack.back().height < h))
            stack.push_back({start, h});
    }
}

} // namespace

void ui_column_stroke_t::add_slanted()
{
    for (const slanted_t &shape : slanted)
        add_convex(shape.corners, shape.count);
    slanted.clear();
}

// The raster engine fills a rectangle row by row, so a band of one-pixel columns would
// cost a call per pixel. Neighbouring columns that share a row are cut into wide
// rectangles instead: the bars above that row and the bars below it, each cut along the
// rows where a neighbour ends.
void ui_column_stroke_t::fill(QPainter *painter, const QColor &color)
{
    add_slanted();
    const int n = static_cast<int>(firsts.size());
    rects.resize(0);
    rects.reserve(2 * n + 16);
    for (int i = 0; i < n;) {
        if (firsts[i] > lasts[i]) {
            ++i;
            continue;
        }
        // the block: the columns from i on that all share a row
        int shared_top = firsts[i], shared_bottom = lasts[i], j = i + 1;
        while (j < n && firsts[j] <= lasts[j] && std::max(shared_top, firsts[j]) <= std::min(shared_bottom, lasts[j])) {
            shared_top = std::max(shared_top, firsts[j]);
            shared_bottom = std::min(shared_bottom, lasts[j]);
            ++j;
        }
        const int row = shared_top, count = j - i;
        up.resize(std::size_t(count));
        down.resize(std::size_t(count));
        for (int c = 0; c < count; ++c) {
            up[std::size_t(c)] = row - firsts[i + c];       // rows above `row`
            down[std::size_t(c)] = lasts[i + c] - row + 1; // `row` and the rows below
        }
        const int x = x0 + i;
        histogram_rects(up, count, [&](int c, int w, int lower, int upper) {
            rects.append(QRect(x + c, row - upper, w, upper - lower));
        });
        histogram_rects(down, count, [&](int c, int w, int lower, int upper) {
            rects.append(QRect(x + c, row + lower, w, upper - lower));
        });
        i = j;
    }
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRects(rects.constData(), rects.size());
    painter->restore();
}
