/*
 * Keeps the plot's measurement cursors: two vertical markers X1 and X2 at sample positions, two
 * horizontal markers Y1 and Y2 at yLeft values, and a vertical selection zone. X positions and the
 * zone's ends are held as sample indices and turned into canvas x coordinates by display_position
 * each time they are placed. After the plot's shown range or data changes, update_canvas_marker or
 * update_marker_pos must run to move them. Y markers hold their values in the markers themselves.
 * Mouse events arrive through do_cursor_mouse_event, which maps y onto yLeft and drives press,
 * drag and release, with the grabbed_* flags carrying a grab from press to drag.
 */
#include "ui_plot_cursor.h"

#include "lib_wv_extract.h"
#include "ui_linear_map.h"
#include "ui_plot_utils.h"
#include "ui_xp_scale_draw.h"

#include <QMouseEvent>
#include <cmath>
#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

namespace {

// Square symbol filled and outlined in one colour; its size is the handle's size on the canvas, so
// X handles are 10 by 10 and Y handles 20 by 10.
QwtSymbol *make_symbol(const QColor &color, const QSize &size)
{
    return new QwtSymbol(QwtSymbol::Rect, QBrush(color, Qt::SolidPattern),
                         QPen(QBrush(color), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin), size);
}

// Builds a marker with a 2-pixel line in the given colour, hands it the symbol, sets its label 8
// pixels from the line and attaches it to the plot so it is drawn with the plot's items.
QwtPlotMarker *make_marker(QwtPlot *plot, QwtPlotMarker::LineStyle style, const QColor &color,
                           QwtSymbol *symbol, const char *label, Qt::Alignment align)
{
    QwtPlotMarker *marker = new QwtPlotMarker;
    marker->setLineStyle(style);
    marker->setLinePen(color, 2, Qt::SolidLine);
    marker->setSymbol(symbol); // the marker owns its symbol
    marker->setLabel(QwtText(label));
    marker->setLabelAlignment(align);
    marker->setSpacing(8);
    marker->attach(plot);
    return marker;
}

// Changing the symbol's brush and pen in place does not notify the marker, so itemChanged is
// called to have the plot refresh it in the new colour.
void recolour(QwtPlotMarker *marker, QwtSymbol *symbol, const QColor &color)
{
    marker->setLinePen(color, 2, Qt::SolidLine);
    symbol->setBrush(QBrush(color, Qt::SolidPattern));
    symbol->setPen(color, 2, Qt::SolidLine);
    marker->itemChanged();
}

// Middle of the yLeft scale's interval in axis units, where X markers put their symbols so the
// handles sit halfway up the canvas; a -5 .. 5 axis gives 0.
double mid_height(const QwtPlot *plot)
{
    const QwtScaleMap map = plot->canvasMap(QwtPlot::yLeft);
    return (map.s1() + map.s2()) / 2.0;
}

// Whole-number marker position; a position left of the axis stays left of it.
double whole_position(double pos)
{
    // The test is written so NaN fails it too: NaN gives 0, while a negative position truncates
    // toward zero, -3.7 giving -3.
    if (!(pos > 0))
        return std::isnan(pos) ? 0.0 : std::trunc(pos);
    // Positive positions drop their fraction, 12.9 giving 12, and are capped at the largest 32-bit
    // index.
    return std::min(std::trunc(pos), 4294967295.0);
}

} // namespace

ui_plot_cursor_t::ui_plot_cursor_t(QwtPlot *plot_) : plot(plot_)
{
    create_markers();
    create_selzone();
    // The stored zone ends start at sample 0; the zone itself stays hidden until show_selzone.
    zone_start = zone_end = 0.0;
}

void ui_plot_cursor_t::create_markers()
{
    const QColor red(255, 0, 0), green(0, 255, 0);
    symbol_x1 = make_symbol(red, QSize(10, 10));
    marker_x1 = make_marker(plot, QwtPlotMarker::VLine, red, symbol_x1, "X1", Qt::AlignRight | Qt::AlignVCenter);
    symbol_x2 = make_symbol(red, QSize(10, 10));
    marker_x2 = make_marker(plot, QwtPlotMarker::VLine, red, symbol_x2, "X2", Qt::AlignRight | Qt::AlignVCenter);
    symbol_y1 = make_symbol(green, QSize(20, 10));
    marker_y1 = make_marker(plot, QwtPlotMarker::HLine, green, symbol_y1, "Y1", Qt::AlignLeft | Qt::AlignTop);
    symbol_y2 = make_symbol(green, QSize(20, 10));
    marker_y2 = make_marker(plot, QwtPlotMarker::HLine, green, symbol_y2, "Y2", Qt::AlignLeft | Qt::AlignTop);
    // The resets run while the markers are still visible, since place_x_marker skips hidden X
    // markers; the hide calls follow, so every cursor starts hidden with its positions already at
    // the quarter points.
    reset_x_cursor();
    reset_y_cursor();
    marker_x1->hide();
    marker_x2->hide();
    marker_y1->hide();
    marker_y2->hide();
}

void ui_plot_cursor_t::create_selzone()
{
    zone = new QwtPlotZoneItem;
    // Vertical orientation makes the zone an interval along x spanning the full height; it is
    // filled solid white.
    zone->setOrientation(Qt::Vertical);
    zone->setBrush(QBrush(QColor(255, 255, 255), Qt::SolidPattern));
    zone->attach(plot);
    zone->hide();
}

void ui_plot_cursor_t::set_x_cursor_color(const QColor &color)
{
    recolour(marker_x1, symbol_x1, color);
    recolour(marker_x2, symbol_x2, color);
}

void ui_plot_cursor_t::set_y_cursor_color(const QColor &color)
{
    recolour(marker_y1, symbol_y1, color);
    recolour(marker_y2, symbol_y2, color);
}

void ui_plot_cursor_t::set_x_cursor_visible(bool visible)
{
    marker_x1->setVisible(visible);
    marker_x2->setVisible(visible);
}

void ui_plot_cursor_t::set_y_cursor_visible(bool visible)
{
    marker_y1->setVisible(visible);
    marker_y2->setVisible(visible);
}

bool ui_plot_cursor_t::is_x_cursor_visible() const
{
    return marker_x1->isVisible() || marker_x2->isVisible();
}

bool ui_plot_cursor_t::is_y_cursor_visible() const
{
    return marker_y1->isVisible() || marker_y2->isVisible();
}

bool ui_plot_cursor_t::is_selzone_visible() const
{
    return zone->isVisible();
}

// Stores the sample position, then moves the marker; get_x1_pos returns the stored value, not the
// marker's display coordinate.
void ui_plot_cursor_t::set_x1_pos(fp32 pos)
{
    x1_pos = pos;
    update_x1_marker(pos);
}

void ui_plot_cursor_t::set_x2_pos(fp32 pos)
{
    x2_pos = pos;
    update_x2_marker(pos);
}

fp32 ui_plot_cursor_t::get_x1_pos() const
{
    return static_cast<fp32>(x1_pos);
}

fp32 ui_plot_cursor_t::get_x2_pos() const
{
    return static_cast<fp32>(x2_pos);
}

std::pair<fp32, fp32> ui_plot_cursor_t::get_x_pos() const
{
    return {get_x1_pos(), get_x2_pos()};
}

// Y values live only in the markers, in yLeft units.
void ui_plot_cursor_t::set_y1_value(fp32 volts)
{
    marker_y1->setYValue(volts);
}

void ui_plot_cursor_t::set_y2_value(fp32 volts)
{
    marker_y2->setYValue(volts);
}

fp32 ui_plot_cursor_t::get_y1_value() const
{
    return static_cast<fp32>(marker_y1->yValue());
}

fp32 ui_plot_cursor_t::get_y2_value() const
{
    return static_cast<fp32>(marker_y2->yValue());
}

// Moves the markers without changing x1_pos and x2_pos, so the next update from stored positions
// puts them back.
void ui_plot_cursor_t::set_x_marker_pos(double x1, double x2)
{
    update_x1_marker(x1);
    update_x2_marker(x2);
}

// Turns a sample index into the canvas x coordinate of the point that shows it; without an
// index-labelling scale draw the position is returned as is.
double ui_plot_cursor_t::display_position(double pos) const
{
    const ui_xp_scale_draw_t *draw = plot_xp_scale_draw(plot);
    if (!draw)
        return pos;
    const double start = draw->get_start_index(), end = draw->get_end_index();
    const uint32 points = draw->get_wave_points();
    // Floors and clamps to the 32-bit range, 2.7 giving 2 and -1 giving 0; with start 0, end 5000
    // and 1000 wave points the span 5000 exceeds 999, so the whole-waveform mapping is used.
    auto as_u32 = [](double v) -> uint32 {
        v = std::floor(v);
        return v <= 0 ? 0u : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32>(v);
    };
    // a display of more shown samples than the waveform has stands for the whole
    // waveform reduced in memory
    if (uint32(as_u32(end) - as_u32(start)) > uint32(points - 1))
        return plot_get_display_index(plot, points, pos);
    const QwtScaleMap xmap = plot->canvasMap(QwtPlot::xBottom);
    // a long stretch shown whole is drawn as points over windows: the cursor stands on
    // the point whose window holds its sample, the one a click there names
    const double count = end - start + 1.0;
    // All tests must hold: the stretch is long enough to be drawn as windows, pos lies in it and
    // the x scale runs exactly over the display points; start 1000, end 100999 and pos 1500 ask
    // for the point holding sample 500 of 100000, when 100000 exceeds UI_PLOT_EXTRACT_ABOVE.
    if (count > UI_PLOT_EXTRACT_ABOVE && count <= 4294967296.0 && pos >= start && pos <= end && xmap.s1() == 0.0 &&
        xmap.s2() == UI_PLOT_DISPLAY_POINTS - 1.0)
        return lib_display_point_of(static_cast<uint64>(pos - start), static_cast<uint64>(count),
                                    UI_PLOT_DISPLAY_POINTS);
    // Otherwise a linear map ties the x scale's interval to the shown index range, and unmap
    // carries pos across it.
    ui_linear_map_t map;
    map.init(xmap.s1(), xmap.s2(), start, end);
    return map.unmap(pos);
}

void ui_plot_cursor_t::place_x_marker(QwtPlotMarker *marker, double pos)
{
    // Hidden X cursors are left where they are; the two markers are checked together, so one
    // visible marker lets either move.
    if (!is_x_cursor_visible())
        return;
    marker->setXValue(whole_position(display_position(pos)));
    // The symbol sits at mid height of the current y scale, which moves with every placement.
    marker->setYValue(mid_height(plot));
}

void ui_plot_cursor_t::update_x1_marker(double pos)
{
    place_x_marker(marker_x1, pos);
}

void ui_plot_cursor_t::update_x2_marker(double pos)
{
    place_x_marker(marker_x2, pos);
}

void ui_plot_cursor_t::reset_cursor_pos(int kind)
{
    // kind 0 resets X and kind 1 resets Y, each only while its placed flag is clear; other kinds
    // do nothing.
    if (kind == 0 && !x_placed)
        reset_x_cursor();
    else if (kind == 1 && !y_placed)
        reset_y_cursor();
}

void ui_plot_cursor_t::reset_x_cursor()
{
    const ui_xp_scale_draw_t *draw = plot_xp_scale_draw(plot);
    const double start = draw ? draw->get_start_index() : 0.0;
    const double end = draw ? draw->get_end_index() : 0.0;
    // Cursors go a quarter in from each end of the shown index range: start 0 and end 1000 give X1
    // at 250 and X2 at 750; without a scale draw both go to 0.
    const double q = std::fabs(end - start) / 4.0;
    set_x1_pos(static_cast<fp32>(start + q));
    set_x2_pos(static_cast<fp32>(end - q));
}

void ui_plot_cursor_t::reset_y_cursor()
{
    const QwtScaleDiv &div = plot->axisScaleDiv(QwtPlot::yLeft);
    const double low = div.lowerBound(), high = div.upperBound();
    // The same quarter rule on yLeft: a -5 .. 5 scale puts Y1 at -2.5 and Y2 at 2.5.
    const double q = std::fabs(high - low) / 4.0;
    set_y1_value(static_cast<fp32>(low + q));
    set_y2_value(static_cast<fp32>(high - q));
}

// Only stores the ends; the zone moves on the next show_selzone, update_canvas_marker or
// update_marker_pos.
void ui_plot_cursor_t::set_selzone_range(double start, double end)
{
    zone_start = start;
    zone_end = end;
}

std::pair<double, double> ui_plot_cursor_t::get_selzone_range() const
{
    return {zone_start, zone_end};
}

void ui_plot_cursor_t::show_selzone(double a, double b)
{
    if (a > b)
        std::swap(a, b);
    // Shown before update_selzone because update_selzone leaves a hidden zone untouched; the ends
    // were ordered first, so the interval runs low to high.
    zone->show();
    update_selzone(a, b);
    plot->replot();
}

void ui_plot_cursor_t::hide_selzone()
{
    zone->hide();
    plot->replot();
}

void ui_plot_cursor_t::update_selzone(double start, double end)
{
    if (!zone->isVisible())
        return;
    // Both sample ends go through display_position; callers replot.
    zone->setInterval(display_position(start), display_position(end));
}

void ui_plot_cursor_t::update_canvas_marker()
{
    if (is_x_cursor_visible()) {
        // Rounding the stored positions to fp32 makes them match what get_x1_pos and get_x2_pos
        // return; the zone is redrawn through show_selzone, which also replots.
        x1_pos = static_cast<fp32>(x1_pos);
        update_x1_marker(x1_pos);
        x2_pos = static_cast<fp32>(x2_pos);
        update_x2_marker(x2_pos);
    }
    if (zone->isVisible())
        show_selzone(zone_start, zone_end);
}

void ui_plot_cursor_t::update_marker_pos()
{
    // Like update_canvas_marker but without rounding the stored positions or replotting; the
    // zone's ends are ordered here because update_selzone does not order them.
    if (is_x_cursor_visible()) {
        update_x1_marker(static_cast<fp32>(x1_pos));
        update_x2_marker(static_cast<fp32>(x2_pos));
    }
    if (zone->isVisible())
        update_selzone(std::min(zone_start, zone_end), std::max(zone_start, zone_end));
}

void ui_plot_cursor_t::set_selzone_start_flag(bool flag)
{
    zone_start_flag = flag;
}

bool ui_plot_cursor_t::get_selzone_start_flag() const
{
    return zone_start_flag;
}

bool ui_plot_cursor_t::is_selzone_changed() const
{
    return zone_changed;
}

void ui_plot_cursor_t::set_selzone_changed(bool changed)
{
    zone_changed = changed;
}

void ui_plot_cursor_t::do_cursor_mouse_event(ui_mouse_act_t act, QMouseEvent *event, double x, double y_right)
{
    const QwtScaleDiv &left = plot->axisScaleDiv(QwtPlot::yLeft);
    const QwtScaleDiv &right = plot->axisScaleDiv(QwtPlot::yRight);
    const double rw = right.upperBound() - right.lowerBound();
    // y arrives in yRight units and is mapped proportionally onto yLeft: right 0 .. 100, left -5
    // .. 5 and y_right 25 give -2.5; a zero-width right axis gives the left lower bound.
    const double y = rw == 0.0 ? left.lowerBound()
                               : left.lowerBound() + (left.upperBound() - left.lowerBound()) *
                                                         (y_right - right.lowerBound()) / rw;
    switch (act) {
    case UI_MOUSE_PRESS:
        press_cursor(event, x, y);
        break;
    case UI_MOUSE_MOVE:
        drag_cursor(event, x, y);
        break;
    case UI_MOUSE_RELEASE:
        release_cursor();
        break;
    }
}

void ui_plot_cursor_t::get_grab_tolerance(fp32 &tx, fp32 &ty) const
{
    const ui_xp_scale_draw_t *draw = plot_xp_scale_draw(plot);
    const fp32 span = draw ? static_cast<fp32>(draw->get_end_index() - draw->get_start_index()) : 0.0f;
    // Tolerance is 2% of each span: 1000 shown samples give 20 and a -5 .. 5 axis gives 0.2; with
    // no scale draw tx is 0, and press_cursor's strict tests can then never grab an X cursor.
    tx = span / 10.0f * 0.2f;
    const QwtScaleDiv &div = plot->axisScaleDiv(QwtPlot::yLeft);
    ty = static_cast<fp32>(div.upperBound() - div.lowerBound()) / 10.0f * 0.2f;
}

void ui_plot_cursor_t::press_cursor(QMouseEvent *event, double x, double y)
{
    // A press with only the right button does nothing, leaving the earlier grabs and the zone as
    // they were.
    if (event && event->buttons() == Qt::RightButton)
        return;
    grabbed_x1 = grabbed_x2 = grabbed_y1 = grabbed_y2 = 0;
    fp32 tx, ty;
    get_grab_tolerance(tx, ty);
    if (is_x_cursor_visible()) {
        // X positions are compared at their whole-sample values: X1 at 250.8 is grabbed by an x
        // strictly between 250 - tx and 250 + tx.
        const double i1 = std::trunc(static_cast<fp32>(x1_pos));
        const double i2 = std::trunc(static_cast<fp32>(x2_pos));
        grabbed_x1 = (i1 - tx < x && x < i1 + tx) ? 1 : 0;
        grabbed_x2 = (i2 - tx < x && x < i2 + tx) ? 1 : 0;
    }
    if (is_y_cursor_visible()) {
        const double y1 = marker_y1->yValue(), y2 = marker_y2->yValue();
        grabbed_y1 = (static_cast<fp32>(y1 - ty) < y && y < static_cast<fp32>(y1 + ty)) ? 1 : 0;
        grabbed_y2 = (static_cast<fp32>(y2 - ty) < y && y < static_cast<fp32>(y2 + ty)) ? 1 : 0;
    }
    // More than one handle in reach: grab_cursor keeps only the nearest.
    if (grabbed_x1 + grabbed_x2 + grabbed_y1 + grabbed_y2 > 1)
        grab_cursor(x, y);

    if (grabbed_x1 + grabbed_x2 + grabbed_y1 + grabbed_y2 == 0) {
        // a press away from every cursor starts a new selection
        const double lower = plot->axisScaleDiv(QwtPlot::xBottom).lowerBound();
        // The zone collapses to the x axis's lower bound and hides, and zone_start takes the
        // press's position so a drag grows the selection from there.
        zone->setInterval(lower, lower);
        zone->hide();
        plot->replot();
        zone_start = x;
    } else if (event && event->buttons() == Qt::LeftButton) {
        // Grabbing a cursor with the left button hides the selection.
        zone->hide();
    }
}

void ui_plot_cursor_t::grab_cursor(double x, double y)
{
    struct candidate_t
    {
        int kind;
        fp32 distance;
    };
    // sample and volt distances are compared as plain numbers
    candidate_t c[4] = {
        {0, static_cast<fp32>(std::fabs(x - x1_pos))},
        {1, static_cast<fp32>(std::fabs(x - x2_pos))},
        {2, static_cast<fp32>(std::fabs(y - marker_y1->yValue()))},
        {3, static_cast<fp32>(std::fabs(y - marker_y2->yValue()))},
    };
    // exchange sort that swaps only on a strictly greater distance: ties keep X1, X2, Y1, Y2
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (c[i].distance > c[j].distance)
                std::swap(c[i], c[j]);
    int32 *flags[4] = {&grabbed_x1, &grabbed_x2, &grabbed_y1, &grabbed_y2};
    bool kept = false;
    // Walking nearest first, the first grabbed candidate is kept and each later grabbed one is
    // cleared; ungrabbed candidates are skipped even when nearest. With X1 at 100, X2 at 104 and a
    // press at 103, the distances are 3 and 1, so X2 stays grabbed.
    for (const candidate_t &cand : c) {
        if (!*flags[cand.kind])
            continue;
        if (kept)
            *flags[cand.kind] = 0;
        kept = true;
    }
}

void ui_plot_cursor_t::drag_cursor(QMouseEvent *event, double x, double y)
{
    fp32 tx, ty;
    get_grab_tolerance(tx, ty);
    // A handle is near only when the mouse is strictly within the tolerance on both axes.
    auto near = [&](double hx, double hy) {
        return std::fabs(x - hx) < tx && std::fabs(y - hy) < ty;
    };
    // the mouse cursor shows which handle a press would grab
    const bool on_x = is_x_cursor_visible() &&
                      (near(static_cast<fp32>(x1_pos), marker_x1->yValue()) ||
                       near(static_cast<fp32>(x2_pos), marker_x2->yValue()));
    const bool on_y = is_y_cursor_visible() &&
                      (near(marker_y1->xValue(), marker_y1->yValue()) ||
                       near(marker_y2->xValue(), marker_y2->yValue()));
    // On a Y handle the vertical resize cursor wins over an X handle; away from both the cursor is
    // left as it was until release_cursor sets the arrow.
    if (on_y)
        plot->canvas()->setCursor(Qt::SizeVerCursor);
    else if (on_x)
        plot->canvas()->setCursor(Qt::SizeHorCursor);

    // Only a drag with exactly the left button held moves anything.
    if (!event || event->buttons() != Qt::LeftButton)
        return;
    if (grabbed_x1 || grabbed_x2) {
        // X1 is checked first; after grab_cursor at most one flag is set.
        if (grabbed_x1) {
            x1_pos = static_cast<fp32>(x);
            update_x1_marker(x1_pos);
        } else {
            x2_pos = static_cast<fp32>(x);
            update_x2_marker(x2_pos);
        }
        plot->replot();
        // Moving a cursor marks the selection unchanged, while drawing a selection marks it
        // changed.
        zone_changed = false;
    } else if (grabbed_y1 || grabbed_y2) {
        (grabbed_y1 ? marker_y1 : marker_y2)->setYValue(y);
        plot->replot();
        zone_changed = false;
    } else {
        // With zone_start_flag set the start follows the mouse too, so the zone starts and ends at
        // x.
        if (zone_start_flag)
            zone_start = x;
        zone_end = x;
        show_selzone(zone_start, zone_end);
        zone_changed = true;
    }
}

void ui_plot_cursor_t::release_cursor()
{
    grabbed_x1 = grabbed_x2 = grabbed_y1 = grabbed_y2 = 0;
    // Ends any grab and replaces the resize cursor from drag_cursor's hover feedback with the
    // arrow.
    plot->canvas()->setCursor(Qt::ArrowCursor);
}
