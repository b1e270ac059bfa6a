#pragma once
// Comparing a curve drawn column by column with the same curve drawn by Qt's stroker.
//
// The tolerance: the two pictures may differ only by single pixels on the outline of what
// both draw, never by a pixel away from it, so no stroke, spike or gap of the waveform is
// added, lost or moved; the topmost and bottommost curve pixel of every three neighbouring
// columns agree within one row, so the envelope and every spike keep their height (a
// short run of a thin step may sit one column over; for a one-pixel pen two rows, as the
// thin-line stroker leaves out the last rise of one or two pixels where Qwt ends a piece
// of a split polyline, which the column drawing draws); and at most one pixel in a
// hundred of the curve's differs (or four, in a picture of a few hundred), far below the
// quarter to half of them that a line drawn a pixel thicker or thinner would change.
// Where the stroker's fixed-point corner cases decide a pixel (a join or an edge through a
// pixel centre, a one-pixel sliver between two wide strokes, the row where a long steep
// line steps sideways, the last pixel of a thin polyline), the column drawing may decide
// it the other way: a pixel on the edge of a line at least one pixel wide, which no eye
// tells from the line.
#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

struct stroke_picture_diff_t
{
    long drawn = 0;    // the reference's curve pixels
    long differ = 0;   // pixels that differ
    long stray = 0;    // differing pixels with no curve pixel of both pictures beside them
    int worst_end = 0; // largest difference of the top or bottom curve row over three columns

    bool invisible(int pen_width) const
    {
        return stray == 0 && worst_end <= (pen_width <= 1 ? 2 : 1) && (differ * 100 <= drawn || differ <= 4);
    }
    std::string text() const
    {
        std::ostringstream s;
        s << differ << " of " << drawn << " pixels differ, " << stray << " away from the curve, ends "
          << worst_end << " rows apart";
        return s.str();
    }
};

inline stroke_picture_diff_t compare_stroke_pictures(const QImage &reference, const QImage &drawn, QRgb curve)
{
    stroke_picture_diff_t d;
    const int w = reference.width(), h = reference.height();
    if (drawn.size() != reference.size()) {
        d.stray = d.differ = long(w) * h;
        return d;
    }
    auto on = [&](const QImage &img, int x, int y) { return (img.pixel(x, y) & 0xffffff) == (curve & 0xffffff); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            d.drawn += on(reference, x, y);
            if (reference.pixel(x, y) == drawn.pixel(x, y))
                continue;
            ++d.differ;
            bool beside = false;
            for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, h - 1) && !beside; ++yy)
                for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1) && !beside; ++xx)
                    beside = on(reference, xx, yy) && on(drawn, xx, yy);
            d.stray += !beside;
        }
    // each picture's topmost and bottommost curve row per column, then over three columns
    std::vector<int> top[2], bottom[2];
    for (int i = 0; i < 2; ++i) {
        top[i].assign(std::size_t(w), INT_MAX);
        bottom[i].assign(std::size_t(w), INT_MIN);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (on(i ? drawn : reference, x, y)) {
                    top[i][x] = std::min(top[i][x], y);
                    bottom[i][x] = std::max(bottom[i][x], y);
                }
    }
    for (int x = 0; x < w; ++x) {
        int t[2] = {INT_MAX, INT_MAX}, b[2] = {INT_MIN, INT_MIN};
        for (int i = 0; i < 2; ++i)
            for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1); ++xx) {
                t[i] = std::min(t[i], top[i][xx]);
                b[i] = std::max(b[i], bottom[i][xx]);
            }
        if ((t[0] == INT_MAX) != (t[1] == INT_MAX))
            d.worst_end = h; // drawn in one picture only
        else if (t[0] != INT_MAX)
            d.worst_end = std::max({d.worst_end, std::abs(t[0] - t[1]), std::abs(b[0] - b[1])});
    }
    return d;
}

// The topmost and bottommost curve row over columns x0 .. x1 (INT_MAX, INT_MIN for none).
inline std::pair<int, int> curve_rows(const QImage &img, int x0, int x1, QRgb curve)
{
    std::pair<int, int> r{INT_MAX, INT_MIN};
    for (int x = std::max(x0, 0); x <= std::min(x1, img.width() - 1); ++x)
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xffffff) == (curve & 0xffffff)) {
                r.first = std::min(r.first, y);
                r.second = std::max(r.second, y);
            }
    return r;
}
