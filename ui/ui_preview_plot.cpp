/*
 * Draws waveform samples on curve 0 and keeps the three axes and the x labels in step with them.
 * The plot_wv_data overloads take raw arrays, vectors or file-backed wave data. plot_values places
 * them at display positions and hands them to set_points; then the x scale is set from the last
 * used position and the plot replots. The vector overloads do this last step only when set_scale
 * is given. The yLeft setters clamp to the y limits and pick a tick step, and set_volts_axes ties
 * yRight codes to yLeft volts through the waveform's amp and offset. xp_scale_draw always tracks
 * the x draw the plot currently owns, and the range scans read stored samples from their file in
 * blocks.
 */
#include "ui_preview_plot.h"

#include "lib_file_io.h"
#include "lib_wv_extract.h"
#include "ui_plot_canvas.h"
#include "ui_qwt_picker.h"
#include "ui_qwt_plot_curve.h"
#include "ui_xp_scale_draw.h"
#include "ui_yv_scale_draw.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <exception>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>

namespace {

// The lower and upper bound of the scale division Qwt currently holds for `axis`, lower first.
ui_range_t interval_of(const QwtPlot *plot, int axis)
{
    const QwtScaleDiv &div = plot->axisScaleDiv(axis);
    return {div.lowerBound(), div.upperBound()};
}

// A step for a span that may be empty: an empty span gets one tenth of its level plus 1.
double step_or_level(double step, fp32 level)
{
    // E.g. a step of 0 at level -5 gives 1.5. The fabs keeps the step positive for negative
    // levels, and the +1 keeps it non-zero at level 0.
    if (std::fabs(step) < 1e-6)
        return std::fabs(level) * 0.1f + 1.0f;
    return step;
}

} // namespace

ui_preview_plot_t::ui_preview_plot_t(QWidget *parent) : QwtPlot(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // setCanvas hands the canvas to the plot, which owns it from here.
    ui_plot_canvas_t *plot_canvas = new ui_plot_canvas_t(this);
    setCanvas(plot_canvas);
    canvas()->setCursor(Qt::ArrowCursor);
    // Every change of what a plot shows replots, which drops the canvas's own backing
    // pixmap: an image of the canvas's size allocated anew and filled at each paint costs
    // more than drawing the 3000 points straight into the window.
    plot_canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);

    // The grid starts hidden and only set_grid_show toggles it; once attached, the plot owns it.
    grid = new QwtPlotGrid;
    grid->setPen(QColor(92, 92, 92, 255), 0, Qt::SolidLine);
    grid->attach(this);
    grid->hide();

    setObjectName("normal_qwtplot");
    canvas()->setStyleSheet("background-color: black;border: 1px;");

    // setAxisScaleDraw hands each draw to the plot. The pointers kept here stay valid only until
    // that axis gets another draw, as in set_index_range.
    xp_scale_draw = new ui_xp_scale_draw_t;
    setAxisScaleDraw(QwtPlot::xBottom, xp_scale_draw);
    yleft_scale_draw = new ui_yv_scale_draw_t(0);
    setAxisScaleDraw(QwtPlot::yLeft, yleft_scale_draw);
    yright_scale_draw = new ui_yv_scale_draw_t(1);
    setAxisScaleDraw(QwtPlot::yRight, yright_scale_draw);

    QwtText title(QCoreApplication::translate("ui_preview_plot_t", "Amplitude[V]"));
    title.setFont(QFont("WenQuanYi Zen Hei", 11));
    title.setColor(Qt::white);

    // yRight starts at the full ±32767 code range, so raw codes have a scale before any volts are
    // known.
    init_yright_scale();
    setAxisTitle(QwtPlot::yLeft, title);
    // All axes start hidden; set_axis_show, set_yaxis_show and set_xbottom_show turn them on.
    enableAxis(QwtPlot::yRight, false);
    enableAxis(QwtPlot::yLeft, false);
    enableAxis(QwtPlot::xBottom, false);
    plotLayout()->setAlignCanvasToScales(true);

    // All five curves get the same yellow pen and are attached, though only curve 0 receives
    // points in this file. set_curve_type and set_curve_pen change all five alike.
    for (ui_qwt_plot_curve_t *&curve : curves) {
        curve = new ui_qwt_plot_curve_t(QString());
        curve->setPen(QColor(Qt::yellow), 2, Qt::SolidLine);
        curve->attach(this);
    }
    set_curve_type(UI_CURVE_LINES);

    picker = new ui_qwt_picker_t(this, QwtPicker::CrossRubberBand, QwtPicker::AlwaysOn, canvas());
    picker->setTrackerPen(QPen(Qt::green));
}

ui_preview_plot_t::~ui_preview_plot_t()
{
    // The curves are deleted here, before QwtPlot's own destructor deletes the items still
    // attached. A deleted curve is no longer among those items, so it is not deleted twice.
    for (ui_qwt_plot_curve_t *curve : curves)
        delete curve; // detaches itself
}

void ui_preview_plot_t::set_points(QVector<QPointF> &points, int axis, bool strokes)
{
    // The curve's y axis decides whether the values are read as raw codes (yRight) or volts
    // (yLeft).
    curves[0]->setYAxis(axis);
    curves[0]->setSamples(points);
    curves[0]->set_strokes(strokes);
}

// Puts `count` values on curve 0, `per_position` of them at each display position;
// false when the points could not be made.
template <typename T>
bool ui_preview_plot_t::plot_values(const T *values, size_t count, uint32 per_position, int axis)
{
    try {
        QVector<QPointF> points;
        // The reserve request is capped at the largest int, QVector's size type.
        points.reserve(static_cast<int>(std::min<size_t>(count, 0x7fffffff)));
        // Integer division groups the values: with per_position 2, values 0 and 1 sit at x 0 and
        // values 2 and 3 at x 1, so 6000 extremes fill positions 0 .. 2999.
        for (size_t i = 0; i < count; ++i)
            points.append(QPointF(double(i / per_position), values[i]));
        // Any per_position above 1 turns strokes on, so each shared position is drawn as a column.
        set_points(points, axis, per_position > 1);
    } catch (const std::exception &e) {
        // When the exception comes before set_points, curve 0 keeps its old points and the callers
        // skip scaling and replotting.
        qDebug() << "ui_preview_plot_t::plot_wv_data:plot wave:" << e.what();
        return false;
    }
    return true;
}

namespace {

// Last display position of `count` values, `per_position` at each (-1 for none).
double last_position(size_t count, uint32 per_position)
{
    // Rounds up: 6000 values at 2 per position end at 2999, and 5 values at 2 end at 2, the odd
    // last value alone at x 2. Zero values give -1, which set_xbottom_scale rejects as min > max,
    // so the axis keeps its old scale.
    return double((count + per_position - 1) / per_position) - 1.0;
}

} // namespace

void ui_preview_plot_t::plot_wv_data(int16 *samples, uint32 count, uint32 per_position)
{
    // A zero would divide by zero in plot_values and last_position, so it counts as 1.
    per_position = std::max<uint32>(per_position, 1);
    if (!plot_values(samples, count, per_position, QwtPlot::yRight))
        return;
    // This overload always rescales x to exactly the used positions and replots.
    set_xbottom_scale(0.0f, static_cast<fp32>(last_position(count, per_position)));
    replot();
}

void ui_preview_plot_t::plot_wv_data(std::vector<short int> &samples, bool set_scale, uint32 per_position)
{
    per_position = std::max<uint32>(per_position, 1);
    if (!plot_values(samples.data(), samples.size(), per_position, QwtPlot::yRight))
        return;
    // Without set_scale, the x axis and the picture stay as they were until the caller rescales or
    // replots.
    if (set_scale) {
        set_xbottom_scale(0.0f, static_cast<fp32>(last_position(samples.size(), per_position)));
        replot();
    }
}

void ui_preview_plot_t::plot_wv_data(std::vector<float> &volts, bool set_scale, uint32 per_position)
{
    per_position = std::max<uint32>(per_position, 1);
    // Volts go against yLeft, unlike the code overloads, which use yRight.
    if (!plot_values(volts.data(), volts.size(), per_position, QwtPlot::yLeft))
        return;
    if (set_scale) {
        set_xbottom_scale(0.0f, static_cast<fp32>(last_position(volts.size(), per_position)));
        replot();
    }
}

void ui_preview_plot_t::plot_wv_data(lib_wv_data_t<short int> &data, bool set_scale)
{
    // Every stored sample is plotted, one per position with no reduction, each fetched through
    // at().
    const uint32 n = data.samples.size();
    try {
        QVector<QPointF> points;
        points.reserve(static_cast<int>(std::min<uint32>(n, 0x7fffffff)));
        for (uint32 i = 0; i < n; ++i) {
            short int v = 0;
            data.samples.at(i, &v);
            points.append(QPointF(i, v));
        }
        set_points(points, QwtPlot::yRight, false);
    } catch (const std::exception &e) {
        qDebug() << "ui_preview_plot_t::plot_wv_data:plot wave:" << e.what();
        return;
    }
    if (set_scale) {
        // With n of 0, max is -1, which set_xbottom_scale ignores.
        set_xbottom_scale(0.0f, static_cast<fp32>(double(n) - 1.0));
        replot();
    }
}

void ui_preview_plot_t::plot_wv_data_in_range(fp32 *max, fp32 *min, std::vector<short int> &samples,
                                               uint32 per_position)
{
    // The bounds arrive as volts and go on yLeft, each clamped to ±40. With either pointer null,
    // yLeft stays as it is, while the samples still go to yRight.
    curves[0]->setYAxis(QwtPlot::yRight);
    if (max && min)
        set_yleft_scale_clamped(*min, *max);
    per_position = std::max<uint32>(per_position, 1);
    set_xbottom_scale(0.0f, static_cast<fp32>(last_position(samples.size(), per_position)));
    plot_wv_data(samples, true, per_position);
}

void ui_preview_plot_t::set_index_range(uint32 start, uint32 end)
{
    // An unchanged range keeps the current draw as it is.
    if (xp_scale_draw->get_start_index() == start && xp_scale_draw->get_end_index() == end)
        return;
    // setAxisScaleDraw deletes the draw it replaces, so its frequency, points and time flag are
    // copied before that call. xp_scale_draw is reassigned right after, so it never points at the
    // freed draw.
    ui_xp_scale_draw_t *draw = new ui_xp_scale_draw_t;
    draw->set_start_index(start);
    draw->set_end_index(end);
    draw->set_wave_freq(xp_scale_draw->get_wave_freq());
    draw->set_wave_points(xp_scale_draw->get_wave_points());
    draw->time_flag = xp_scale_draw->time_flag;
    setAxisScaleDraw(QwtPlot::xBottom, draw); // deletes the previous draw
    xp_scale_draw = draw;
}

void ui_preview_plot_t::update_xp_scale_draw()
{
    // This is the same copy as in set_index_range, without the range check. A fresh draw holds
    // none of the tick labels Qwt caches, so changed settings show at the next replot.
    ui_xp_scale_draw_t *draw = new ui_xp_scale_draw_t;
    draw->set_start_index(xp_scale_draw->get_start_index());
    draw->set_end_index(xp_scale_draw->get_end_index());
    draw->set_wave_freq(xp_scale_draw->get_wave_freq());
    draw->set_wave_points(xp_scale_draw->get_wave_points());
    draw->time_flag = xp_scale_draw->time_flag;
    setAxisScaleDraw(QwtPlot::xBottom, draw);
    xp_scale_draw = draw;
}

void ui_preview_plot_t::set_time_scale_show(bool show)
{
    // The setters here change the current draw in place; update_xp_scale_draw carries their values
    // into a fresh draw.
    xp_scale_draw->time_flag = show;
}

bool ui_preview_plot_t::get_time_scale_show() const
{
    return xp_scale_draw->time_flag;
}

void ui_preview_plot_t::set_wave_freq(fp32 freq)
{
    xp_scale_draw->set_wave_freq(freq);
}

void ui_preview_plot_t::set_wave_points(uint32 points)
{
    xp_scale_draw->set_wave_points(points);
}

ui_xp_scale_draw_t *ui_preview_plot_t::get_xp_scale_draw() const
{
    return xp_scale_draw;
}

ui_qwt_picker_t *ui_preview_plot_t::get_picker() const
{
    return picker;
}

void ui_preview_plot_t::set_xbottom_scale(fp32 min, fp32 max)
{
    // An inverted range keeps the current scale; this is how a max of -1 from an empty waveform is
    // ignored.
    if (min > max)
        return;
    const double span = double(max) - double(min);
    double step;
    // 0 .. 2999 gives a step of 299.9 (ten intervals), and 0 .. 4 gives 1. 0 .. 3.5 gives 3.5 / 3
    // ≈ 1.17 (three intervals). 0 .. 0 gives 0, leaving the step to Qwt's scale engine.
    if (span >= 10.0)
        step = span / 10.0;
    else if (span >= 1.0)
        step = span / std::trunc(span); // one tick per whole unit
    else
        step = 0.0; // a single display point: let Qwt choose
    setAxisScale(QwtPlot::xBottom, min, max, step);
}

fp32 ui_preview_plot_t::clamp_to_y_limits(fp32 value) const
{
    // -55 becomes -40, and a value within -40 .. 40 passes unchanged.
    return std::min(std::max(value, y_lower_limit), y_upper_limit);
}

void ui_preview_plot_t::clamp_in_y_limits(fp32 *value) const
{
    if (value)
        *value = clamp_to_y_limits(*value);
}

void ui_preview_plot_t::set_yleft_scale(fp32 min, fp32 max)
{
    // Both ends are clamped first, so 50 .. 60 becomes the empty span 40 .. 40, whose step is then
    // 40 * 0.1 + 1 = 5.
    const fp32 lo = clamp_to_y_limits(min), hi = clamp_to_y_limits(max);
    setAxisScale(QwtPlot::yLeft, lo, hi, step_or_level((hi - lo) / 10.0, lo));
}

void ui_preview_plot_t::set_yleft_scale_clamped(fp32 min, fp32 max)
{
    const fp32 lo = clamp_to_y_limits(min), hi = clamp_to_y_limits(max);
    // Here an empty span passes a step of 0, which Qwt computes itself.
    setAxisScale(QwtPlot::yLeft, lo, hi, (double(hi) - lo) / 10.0);
}

void ui_preview_plot_t::set_yleft_scale_6(fp32 min, fp32 max)
{
    const fp32 lo = clamp_to_y_limits(min), hi = clamp_to_y_limits(max);
    // Six divisions: -3 .. 3 gives a step of 1.
    setAxisScale(QwtPlot::yLeft, lo, hi, (double(hi) - lo) / 6.0);
}

void ui_preview_plot_t::set_yleft_scale_margin(fp32 min, fp32 max)
{
    const fp32 lo = clamp_to_y_limits(min), hi = clamp_to_y_limits(max);
    // The margin is one tenth of the clamped span on each side and may reach past ±40. 0 .. 10
    // becomes -1 .. 11 with a step of 1.2. An empty 2 .. 2 gets a margin of 1.2, becoming 0.8 ..
    // 3.2 with a step of 0.24.
    const double m = step_or_level((double(hi) - lo) / 10.0, lo);
    setAxisScale(QwtPlot::yLeft, lo - m, hi + m, (double(hi) - lo + 2 * m) / 10.0);
}

void ui_preview_plot_t::set_yleft_scale_free(fp32 min, fp32 max)
{
    // Nothing is clamped here: 0 .. 6 widens to -0.6 .. 6.6 and splits into six steps of 1.2.
    const double m = step_or_level((double(max) - min) / 10.0, min);
    setAxisScale(QwtPlot::yLeft, min - m, max + m, (double(max) - min + 2 * m) / 6.0);
}

void ui_preview_plot_t::set_yright_scale(fp32 min, fp32 max)
{
    // The codes are held neither to the y limits nor to ±32767.
    setAxisScale(QwtPlot::yRight, min, max, step_or_level((double(max) - min) / 10.0, min));
}

void ui_preview_plot_t::init_yright_scale()
{
    // 65534 / 10 gives ten steps of 6553.4 across the full code range.
    setAxisScale(QwtPlot::yRight, -32767.0, 32767.0, static_cast<fp32>(65534 / 10.0f));
}

void ui_preview_plot_t::set_volts_axes(double lo, double hi, double amp, double offset)
{
    // NaN or infinite ends fall back to -1 .. 1 V.
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = -1.0;
        hi = 1.0;
    }
    const auto limit = [this](double v) { return std::min(std::max(v, double(y_lower_limit)), double(y_upper_limit)); };
    lo = limit(lo);
    hi = limit(hi);
    // This is checked after clamping, so 45 .. 50 also lands here as 40 .. 40 and widens by 40 *
    // 0.1 + 1 = 5 to 35 .. 45.
    if (lo == hi) {
        const double m = step_or_level(0.0, fp32(lo));
        lo -= m;
        hi += m;
    }
    setAxisScale(QwtPlot::yLeft, lo, hi, (hi - lo) / 10.0);
    // Without a span the codes have no volts to stand at: the full scale.
    if (!(amp > 0.0) || !std::isfinite(amp) || !std::isfinite(offset)) {
        init_yright_scale();
        return;
    }
    // This inverts volts = offset + amp / 2 * code / 32767. With amp 2 and offset 0, -1 .. 1 V
    // gives codes -32767 .. 32767, so a code on yRight is drawn at its own voltage on yLeft.
    const double lo_code = (lo - offset) * 65534.0 / amp, hi_code = (hi - offset) * 65534.0 / amp;
    setAxisScale(QwtPlot::yRight, lo_code, hi_code, (hi_code - lo_code) / 10.0);
}

ui_range_t ui_preview_plot_t::get_xbottom_interval() const
{
    return interval_of(this, QwtPlot::xBottom);
}

ui_range_t ui_preview_plot_t::get_yleft_interval() const
{
    return interval_of(this, QwtPlot::yLeft);
}

ui_range_t ui_preview_plot_t::get_yright_interval() const
{
    return interval_of(this, QwtPlot::yRight);
}

void ui_preview_plot_t::set_axis_show(bool show)
{
    enableAxis(QwtPlot::yRight, show);
    enableAxis(QwtPlot::yLeft, show);
    enableAxis(QwtPlot::xBottom, show);
}

void ui_preview_plot_t::set_yaxis_show(bool show)
{
    enableAxis(QwtPlot::yLeft, show);
    enableAxis(QwtPlot::yRight, show);
}

void ui_preview_plot_t::set_xbottom_show(bool show)
{
    enableAxis(QwtPlot::xBottom, show);
}

void ui_preview_plot_t::set_yleft_title(const QString &text)
{
    // It starts from the current title, so the font and white colour set in the constructor
    // survive the new text.
    QwtText title = axisTitle(QwtPlot::yLeft);
    title.setText(text);
    setAxisTitle(QwtPlot::yLeft, title);
}

void ui_preview_plot_t::set_curve_type(ui_curvv_show_t type)
{
    // The type is stored even when it is none of the three named values; all curves then draw
    // fitted lines.
    curve_type = type;
    for (ui_qwt_plot_curve_t *curve : curves) {
        // The Lines case clears Fitted, so leaving the fitted type drops it. The step cases leave
        // Fitted alone, since QwtPlotCurve fits only the Lines style.
        switch (type) {
        case UI_CURVE_LINES:
            curve->setStyle(QwtPlotCurve::Lines);
            curve->setCurveAttribute(QwtPlotCurve::Fitted, false);
            break;
        case UI_CURVE_STEPS:
            curve->setStyle(QwtPlotCurve::Steps);
            curve->setCurveAttribute(QwtPlotCurve::Inverted, false);
            break;
        case UI_CURVE_INVERTED_STEPS:
            curve->setStyle(QwtPlotCurve::Steps);
            curve->setCurveAttribute(QwtPlotCurve::Inverted, true);
            break;
        default:
            curve->setStyle(QwtPlotCurve::Lines);
            curve->setCurveAttribute(QwtPlotCurve::Fitted, true);
            break;
        }
    }
    replot();
}

ui_curvv_show_t ui_preview_plot_t::get_curve_type() const
{
    return curve_type;
}

void ui_preview_plot_t::set_curve_pen(const QColor &color, int width_kind)
{
    // width_kind 0 gives 1 px, 2 gives 3 and 3 gives 4; 1 and any other value give 2, the
    // constructor's width.
    int width = 2;
    if (width_kind == 0)
        width = 1;
    else if (width_kind == 2)
        width = 3;
    else if (width_kind == 3)
        width = 4;
    for (ui_qwt_plot_curve_t *curve : curves)
        curve->setPen(color, width, Qt::SolidLine);
}

void ui_preview_plot_t::set_grid_show(bool show)
{
    grid->setVisible(show);
}

bool ui_preview_plot_t::is_grid_show() const
{
    return grid->isVisible();
}

void ui_preview_plot_t::update_plot()
{
    replot();
}

ui_qwt_plot_curve_t *ui_preview_plot_t::get_curve(int i) const
{
    // Any index outside 0 .. 4 gives nullptr.
    return i >= 0 && i < 5 ? curves[i] : nullptr;
}

ui_range_t ui_preview_plot_t::get_vector_range(std::vector<float> &values) const
{
    if (values.empty())
        return {0.0, 0.0};
    auto mm = std::minmax_element(values.begin(), values.end());
    return {*mm.first, *mm.second};
}

ui_range_t ui_preview_plot_t::get_wave_range(lib_wv_data_t<short int> &data) const
{
    return get_wv_data_range(data.samples, data.samples.size());
}

ui_range_t ui_preview_plot_t::get_wv_data_range(lib_wv_file_buffer_t<short int> &samples,
                                                uint32 count) const
{
    // A count past the stored samples is cut to their number; if either is 0, the result is (0,
    // 0).
    const uint32 n = std::min(count, samples.size());
    if (n == 0)
        return {0.0, 0.0};
    short int first = 0;
    // The first sample seeds lo and hi, so the result stays that sample if the file cannot be
    // opened or read.
    samples.at(0, &first);
    int lo = first, hi = first;
    // Read front to back through the thread's transfer buffer, kept from call to call: the
    // waveform never has to fit in memory, and a dialog that asks at every open touches
    // no fresh pages for it.
    short int *const buf = reinterpret_cast<short int *>(lib_transfer_buffer());
    constexpr uint32 block = LIB_TRANSFER_BYTES / sizeof(short int);
    // The samples are read as raw 16-bit values from the start of the file at get_path, not
    // through at().
    lib_fd_t fd = lib_open_read(samples.get_path());
    for (uint32 pos = 0; pos < n && fd.ok();) {
        // The last block is partial: with a block of 4 and n = 10, the reads take 4, 4 and 2
        // samples.
        const uint32 k = std::min<uint32>(block, n - pos);
        const std::size_t got =
            lib_pread_all(fd.get(), buf, std::size_t(k) * 2, std::uint64_t(pos) * 2) / 2;
        // A read that returns nothing ends the scan with what was seen so far. A short read
        // advances by the samples it got, and halving the byte count drops an odd trailing byte.
        if (got == 0)
            break;
        auto mm = std::minmax_element(buf, buf + got);
        lo = std::min<int>(lo, *mm.first);
        hi = std::max<int>(hi, *mm.second);
        pos += static_cast<uint32>(got);
    }
    return {double(lo), double(hi)};
}

ui_range_t ui_preview_plot_t::clip_to_data_limits(ui_range_t range) const
{
    // Each end is clipped on its own to data_min .. data_max: (-12, 3) becomes (-10, 3).
    if (range.first < data_min)
        range.first = data_min;
    if (range.second > data_max)
        range.second = data_max;
    return range;
}

ui_range_t ui_preview_plot_t::get_wave_range_clipped(lib_wv_data_t<short int> &data) const
{
    return clip_to_data_limits(get_wave_range(data));
}

ui_range_t ui_preview_plot_t::get_wv_data_range_clipped(lib_wv_file_buffer_t<short int> &samples,
                                                        uint32 count) const
{
    return clip_to_data_limits(get_wv_data_range(samples, count));
}

ui_range_t ui_preview_plot_t::get_data_limits() const
{
    return {data_min, data_max};
}
