/*
 * Tests of ui_preview_plot_t: its defaults, how each axis picks its bounds and step, curve style
 * and pen, the point loaders, replacing the x scale draw, range scans and clamps, and the axis
 * labels of a shown plot. A painting test uses the address sanitizer's allocation hooks to check
 * that repainting a canvas makes no block of its size. The last test covers the curve's pointer
 * series over caller arrays.
 */
#include "large_blocks.h"
#include "lib_wv_extract.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_qwt_plot_curve.h"
#include "ui_qwt_pointer_data.h"
#include "ui_xp_scale_draw.h"

#include <QApplication>
#include <cmath>
#include <QTest>
#include <QImage>
#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>

namespace {

// Scale divisions are recomputed when the plot updates its axes (on replot).
QList<double> ticks(QwtPlot &plot, int axis)
{
    // updateAxes recomputes the scale divisions, so the ticks reflect the latest set_* call
    // without a replot.
    plot.updateAxes();
    return plot.axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
}

void fill(lib_wv_data_t<short int> &data, const std::vector<short int> &s)
{
    // The store is truncated first so that a shorter vector leaves no older samples behind.
    data.samples.truncate(0);
    if (!s.empty())
        data.samples.write(0, s.data(), static_cast<uint32>(s.size()));
}

// The plot's own items other than the five curves.
template <typename T>
T *find_item(QwtPlot &plot, int rtti)
{
    // Returns the first item of that runtime type, or null if the plot has none.
    for (QwtPlotItem *item : plot.itemList(rtti))
        return static_cast<T *>(item);
    return nullptr;
}

} // namespace

TEST(UiPreviewPlot, NewPlotHidesItsAxesAndGrid)
{
    ui_preview_plot_t plot;
    EXPECT_EQ(plot.objectName(), "normal_qwtplot");
    EXPECT_FALSE(plot.axisEnabled(QwtPlot::xBottom));
    EXPECT_FALSE(plot.axisEnabled(QwtPlot::yLeft));
    EXPECT_FALSE(plot.axisEnabled(QwtPlot::yRight));
    QwtPlotGrid *grid = find_item<QwtPlotGrid>(plot, QwtPlotItem::Rtti_PlotGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(plot.get_curve_type(), UI_CURVE_LINES);
    EXPECT_EQ(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 5);
    // The right axis spans the full short range with 11 ticks.
    EXPECT_EQ(plot.get_yright_interval(), ui_range_t(-32767, 32767));
    EXPECT_EQ(ticks(plot, QwtPlot::yRight).size(), 11);
    EXPECT_EQ(plot.axisTitle(QwtPlot::yLeft).text(), "Amplitude[V]");
    EXPECT_NE(dynamic_cast<ui_xp_scale_draw_t *>(plot.axisScaleDraw(QwtPlot::xBottom)), nullptr);
}

TEST(UiPreviewPlot, XBottomStepIsATenthOrOneTickPerWholeUnit)
{
    ui_preview_plot_t plot;
    plot.set_xbottom_scale(0, 99);
    // A minimum above the maximum is ignored, so the interval stays 0..99.
    plot.set_xbottom_scale(5, 3); // ignored
    plot.updateAxes();
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 99));

    // A wide span is cut into tenths: 2999 / 10 = 299.9, which gives 11 ticks.
    plot.set_xbottom_scale(0, 2999);
    QList<double> t = ticks(plot, QwtPlot::xBottom);
    ASSERT_EQ(t.size(), 11);
    EXPECT_NEAR(t[1], 299.9, 1e-9);

    // A span of at most a few whole units gets one tick per unit, eight ticks for 0..7.
    plot.set_xbottom_scale(0, 7);
    EXPECT_EQ(ticks(plot, QwtPlot::xBottom), (QList<double>{0, 1, 2, 3, 4, 5, 6, 7}));

    plot.set_xbottom_scale(0, 9.5);
    t = ticks(plot, QwtPlot::xBottom);
    ASSERT_GE(t.size(), 2);
    EXPECT_NEAR(t[1], 9.5 / 9, 1e-6);

    // a single display point: Qwt chooses the step
    plot.set_xbottom_scale(0, 0);
    plot.updateAxes();
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 0));
}

TEST(UiPreviewPlot, YScalesClampAndStep)
{
    struct
    {
        // Each case gives a setter, the axis it acts on, the requested bounds and the bounds and
        // step expected. For example, ±100 on the plain left setter ends as ±40 with step 8, and
        // set_yleft_scale_free turns ±60 into ±72 with step 24.
        void (ui_preview_plot_t::*set)(fp32, fp32);
        int axis;
        fp32 min, max;
        double lo, hi, step;
    } cases[] = {
        {&ui_preview_plot_t::set_yleft_scale, QwtPlot::yLeft, -100, 100, -40, 40, 8},
        {&ui_preview_plot_t::set_yleft_scale, QwtPlot::yLeft, 2, 2, 2, 2, 1.2},
        {&ui_preview_plot_t::set_yleft_scale_clamped, QwtPlot::yLeft, -1, 3, -1, 3, 0.4},
        {&ui_preview_plot_t::set_yleft_scale_6, QwtPlot::yLeft, -3, 3, -3, 3, 1},
        {&ui_preview_plot_t::set_yleft_scale_margin, QwtPlot::yLeft, -1, 1, -1.2, 1.2, 0.24},
        {&ui_preview_plot_t::set_yleft_scale_free, QwtPlot::yLeft, -1, 1, -1.2, 1.2, 0.4},
        {&ui_preview_plot_t::set_yleft_scale_free, QwtPlot::yLeft, -60, 60, -72, 72, 24},
        {&ui_preview_plot_t::set_yright_scale, QwtPlot::yRight, -1000, 1000, -1000, 1000, 200},
    };
    for (const auto &c : cases) {
        ui_preview_plot_t plot;
        (plot.*c.set)(c.min, c.max);
        plot.updateAxes();
        EXPECT_NEAR(plot.axisStepSize(c.axis), c.step, 1e-5) << c.min << " " << c.max;
        // Qwt makes no division for an empty interval, so a case like 2..2 checks only its step.
        if (c.lo == c.hi)
            continue; // Qwt divides no empty interval
        const QwtScaleDiv &div = plot.axisScaleDiv(c.axis);
        EXPECT_NEAR(div.lowerBound(), c.lo, 1e-5) << c.min << " " << c.max;
        EXPECT_NEAR(div.upperBound(), c.hi, 1e-5);
    }
}

TEST(UiPreviewPlot, CurveTypeChangesOneAttributeAtATime)
{
    ui_preview_plot_t plot;
    QwtPlotCurve *curve = plot.get_curve(4);
    // Curve 4 is checked, so the style reaches every curve, not just the first. Fitted keeps the
    // inverted flag set before it, steps clears it, lines clears fitted, and an unknown value 9 is
    // stored as it is and sets fitted.
    plot.set_curve_type(UI_CURVE_INVERTED_STEPS);
    EXPECT_EQ(curve->style(), QwtPlotCurve::Steps);
    EXPECT_TRUE(curve->testCurveAttribute(QwtPlotCurve::Inverted));
    plot.set_curve_type(UI_CURVE_FITTED);
    EXPECT_EQ(curve->style(), QwtPlotCurve::Lines);
    EXPECT_TRUE(curve->testCurveAttribute(QwtPlotCurve::Inverted));
    EXPECT_TRUE(curve->testCurveAttribute(QwtPlotCurve::Fitted));
    plot.set_curve_type(UI_CURVE_STEPS);
    EXPECT_FALSE(curve->testCurveAttribute(QwtPlotCurve::Inverted));
    plot.set_curve_type(UI_CURVE_LINES);
    EXPECT_FALSE(curve->testCurveAttribute(QwtPlotCurve::Fitted));
    plot.set_curve_type(static_cast<ui_curvv_show_t>(9));
    EXPECT_TRUE(curve->testCurveAttribute(QwtPlotCurve::Fitted));
    EXPECT_EQ(plot.get_curve_type(), 9);

    // Each pair maps a pen kind to a pen width: kinds 0..3 give widths 1..4, and the out-of-range
    // kind 7 gives 2.
    const int widths[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 2}};
    for (const auto &w : widths) {
        plot.set_curve_pen(Qt::cyan, w[0]);
        EXPECT_EQ(plot.get_curve(0)->pen().width(), w[1]);
        EXPECT_EQ(plot.get_curve(3)->pen().color(), QColor(Qt::cyan));
    }
}

TEST(UiPreviewPlot, PointListsUseDisplayPositions)
{
    ui_preview_plot_t plot;
    int16 raw[] = {5, -7, 9};
    // Raw shorts go on the right axis at x = 0..n-1, and the bottom axis is fitted to 0..2.
    plot.plot_wv_data(raw, 3);
    QwtPlotCurve *c0 = plot.get_curve(0);
    ASSERT_EQ(c0->dataSize(), 3u);
    EXPECT_EQ(c0->sample(1), QPointF(1, -7));
    EXPECT_EQ(c0->yAxis(), QwtPlot::yRight);
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 2));

    // flag cleared: the curve changes, the x scale does not
    std::vector<float> volts{0.5f, 1.5f, -2.0f, 0.0f, 1.0f};
    // Volts move the curve to the left axis; the false flag leaves the bottom axis at 0..2 until a
    // call with true refits it to 0..4.
    plot.plot_wv_data(volts, false);
    EXPECT_EQ(c0->dataSize(), 5u);
    EXPECT_EQ(c0->yAxis(), QwtPlot::yLeft);
    plot.updateAxes();
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 2));
    plot.plot_wv_data(volts, true);
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 4));

    std::vector<short int> s{1, 2, 3, 4};
    fp32 hi = 0.5f, lo = -0.5f;
    // Shorts are drawn against the right axis, while hi and lo set the left axis interval.
    plot.plot_wv_data_in_range(&hi, &lo, s);
    EXPECT_EQ(c0->yAxis(), QwtPlot::yRight);
    EXPECT_EQ(plot.get_yleft_interval(), ui_range_t(-0.5, 0.5));
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 3));

    lib_wv_data_t<short int> data;
    fill(data, {10, 20});
    plot.plot_wv_data(data, true);
    ASSERT_EQ(c0->dataSize(), 2u);
    EXPECT_EQ(c0->sample(1), QPointF(1, 20));
}

TEST(UiPreviewPlot, IndexRangeInstallsANewDrawCarryingTheWaveSettings)
{
    ui_preview_plot_t plot;
    plot.set_wave_freq(50.0f);
    plot.set_wave_points(777);
    plot.set_time_scale_show(true);
    ui_xp_scale_draw_t *before = plot.get_xp_scale_draw();
    // Asking for the range the plot already has, 0..16384, keeps the same draw object.
    plot.set_index_range(0, 16384); // the range it already has
    EXPECT_EQ(plot.get_xp_scale_draw(), before);
    // A new range installs a new draw that carries the frequency, the point count and the time
    // flag over from the old one.
    plot.set_index_range(100, 200);
    ui_xp_scale_draw_t *draw = plot.get_xp_scale_draw();
    EXPECT_EQ(plot.axisScaleDraw(QwtPlot::xBottom), draw);
    EXPECT_EQ(draw->get_start_index(), 100);
    EXPECT_EQ(draw->get_end_index(), 200);
    EXPECT_EQ(draw->get_wave_freq(), 50.0f);
    EXPECT_EQ(draw->get_wave_points(), 777u);
    EXPECT_TRUE(plot.get_time_scale_show());
    plot.update_xp_scale_draw();
    EXPECT_EQ(plot.get_xp_scale_draw()->get_start_index(), 100);
    EXPECT_TRUE(plot.get_xp_scale_draw()->time_flag);
}

TEST(UiPreviewPlot, RangeScans)
{
    ui_preview_plot_t plot;
    lib_wv_data_t<short int> data;
    // An empty store gives (0, 0), and a single sample gives a range of just that value.
    EXPECT_EQ(plot.get_wave_range(data), ui_range_t(0, 0));
    fill(data, {-3});
    EXPECT_EQ(plot.get_wave_range(data), ui_range_t(-3, -3));
    std::vector<short int> s(5000, 0);
    s[0] = 100;
    s[4000] = -32768;
    s[4999] = 32767;
    fill(data, s);
    EXPECT_EQ(plot.get_wave_range(data), ui_range_t(-32768, 32767));
    // A count of 4000 covers samples 0..3999, so the extremes at 4000 and 4999 fall outside and
    // the range is 0..100.
    EXPECT_EQ(plot.get_wv_data_range(data.samples, 4000), ui_range_t(0, 100));
    // a count past the stored samples is cut to them
    EXPECT_EQ(plot.get_wv_data_range(data.samples, 900000), ui_range_t(-32768, 32767));
    EXPECT_EQ(plot.get_wave_range_clipped(data), ui_range_t(-10, 10));
    EXPECT_EQ(plot.get_data_limits(), ui_range_t(-10, 10));
    // Each pair is an input and its clamp: values beyond ±40 are pulled to 40 or -40, and values
    // inside are kept unchanged.
    const std::pair<fp32, fp32> clamps[] = {{55.0f, 40.0f}, {-40.5f, -40.0f}, {39.5f, 39.5f}, {-3.0f, -3.0f}};
    for (const auto &c : clamps) {
        EXPECT_EQ(plot.clamp_to_y_limits(c.first), c.second) << c.first;
        fp32 in_place = c.first;
        plot.clamp_in_y_limits(&in_place);
        EXPECT_EQ(in_place, c.second) << c.first;
    }

    std::vector<float> v{0.5f, -2.0f, 3.0f};
    EXPECT_EQ(plot.get_vector_range(v), ui_range_t(-2, 3));
    // An empty vector gives (0, 0).
    v.clear();
    EXPECT_EQ(plot.get_vector_range(v), ui_range_t(0, 0));
}

TEST(UiPreviewPlot, ShownPlotLabelsItsAxes)
{
    ui_preview_plot_t plot;
    plot.resize(800, 400);
    plot.set_axis_show(true);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    std::vector<int16> raw(1000, 0);
    // 1000 zero samples labelled 0..999 on a left axis of -1..1, so every tick is at a known
    // place.
    plot.set_index_range(0, 999);
    plot.plot_wv_data(raw.data(), 1000);
    plot.set_yleft_scale(-1, 1);
    plot.replot();
    QApplication::processEvents();

    const QwtScaleDraw *xd = plot.axisScaleDraw(QwtPlot::xBottom);
    QList<double> xt = ticks(plot, QwtPlot::xBottom);
    ASSERT_EQ(xt.size(), 11);
    // Labels count from 1, so index 0 reads "1" and index 999 reads "1000".
    EXPECT_EQ(xd->label(xt.first()).text(), "1");
    EXPECT_EQ(xd->label(xt[1]).text(), "101"); // index 99.9: not whole, span >= 100 rounds
    EXPECT_EQ(xd->label(xt.last()).text(), "1000");

    const QwtScaleDraw *yd = plot.axisScaleDraw(QwtPlot::yLeft);
    QList<double> yt = ticks(plot, QwtPlot::yLeft);
    ASSERT_EQ(yt.size(), 11);
    // Volt labels are right-aligned to one width and use a milli prefix below 1, so -0.8 reads "
    // -800.00m".
    EXPECT_EQ(yd->label(yt.first()).text(), "    -1.00");
    EXPECT_EQ(yd->label(yt[1]).text(), " -800.00m");
    EXPECT_EQ(yd->label(yt.last()).text(), "     1.00");

    // the time line appears with a new draw only
    plot.get_xp_scale_draw()->set_wave_points(1000);
    plot.set_time_scale_show(true);
    plot.update_xp_scale_draw();
    plot.replot();
    EXPECT_EQ(plot.axisScaleDraw(QwtPlot::xBottom)->label(xt.last()).text().split('\n').size(), 2);
}

// The volts axis of a document's full scale tells its ticks apart however small the
// amplitude is beside the offset, and keeps two decimals where they do that already.
TEST(UiPreviewPlot, VoltsLabelsTellEveryTickApart)
{
    const struct
    {
        const char *name;
        double amp, offset;
        const char *first, *second;
    } cases[] = {
        {"2 V on 0 V", 2.0, 0.0, "    -1.00", " -800.00m"},
        {"2 mV on -3 V", 0.002, -3.0, "  -3.0010", "  -3.0008"},
        {"2 mV on 0.5 V", 0.002, 0.5, "  499.00m", "  499.20m"},
        {"20 uV fixed range on 0 V", 0.00002, 0.0, "  -0.010m", "  -0.008m"},
        {"4 V on 1 V", 4.0, 1.0, " -800.00m", " -400.00m"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui_preview_plot_t plot;
        plot.resize(800, 400);
        plot.set_axis_show(true);
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
        // The left axis spans offset ± amp / 2, and amp and offset are passed on for the labels to
        // use.
        plot.set_volts_axes(c.offset - c.amp / 2, c.offset + c.amp / 2, c.amp, c.offset);
        plot.replot();
        QApplication::processEvents();
        const QwtScaleDraw *yd = plot.axisScaleDraw(QwtPlot::yLeft);
        const QList<double> yt = ticks(plot, QwtPlot::yLeft);
        ASSERT_GE(yt.size(), 6);
        EXPECT_EQ(yd->label(yt[0]).text().toStdString(), c.first);
        EXPECT_EQ(yd->label(yt[1]).text().toStdString(), c.second);
        QStringList texts;
        for (double t : yt)
            texts << yd->label(t).text();
        // removeDuplicates returns how many copies it dropped, so 0 means every tick label is
        // distinct.
        EXPECT_EQ(texts.removeDuplicates(), 0) << texts.join('|').toStdString();
    }
}

// The plots are painted again after every change. Qwt paints an opaque canvas with a
// style sheet's background over an image of its parent's background, made in the
// canvas's size at every paint: fresh pages whenever the heap had given its memory back.
// Where the style sheet covers the canvas with an opaque colour the plot's canvas paints
// without that image, and the picture is Qwt's own; any other background is painted as
// Qwt paints it.
TEST(UiPreviewPlot, CanvasCoveredByItsBackgroundIsPaintedWithoutAnImageOfItsSize)
{
    // large_blocks_t counts allocations only where the address sanitizer's hooks exist; elsewhere
    // the test is skipped.
    if (!large_blocks_t::available())
        GTEST_SKIP() << "counting blocks needs the address sanitizer's allocation hooks";
    lib_wv_data_t<short int> data;
    std::vector<short int> s(40000);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short int>(std::lround(20000.0 * std::sin(i * 0.01)));
    fill(data, s);
    const struct
    {
        const char *sheet; // none: the plot's own
        bool covers;
    } cases[] = {
        {nullptr, true},
        {"background-color: rgb(0, 0, 0)", true},
        {"background-color: rgba(0, 0, 255, 128)", false},
        {"background-color: black; border: 2px solid gray; border-radius: 8px", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet ? c.sheet : "the plot's own style sheet");
        // The reference canvas paints through Qwt's backing store, so the two grabs must match
        // pixel for pixel.
        ui_preview_plot_t plot, reference;
        // the canvas as Qwt paints it, through its own backing pixmap
        if (QwtPlotCanvas *qwt_canvas = qobject_cast<QwtPlotCanvas *>(reference.canvas()))
            qwt_canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, true);
        // Both plots get the same sheet, size, axes, grid and 40000-sample waveform, so only the
        // painting path differs.
        for (ui_preview_plot_t *p : {&plot, &reference}) {
            if (c.sheet)
                p->canvas()->setStyleSheet(c.sheet);
            p->resize(1066, 545);
            p->set_axis_show(true);
            p->set_grid_show(true);
            plot_load_waveform(p, &data, static_cast<uint32>(s.size()), 3000);
            p->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
        }
        QApplication::processEvents();
        EXPECT_EQ(plot.grab().toImage(), reference.grab().toImage());
        if (!c.covers)
            continue;
        // One repaint runs before counting, so work that happens only on a first paint is not
        // counted.
        plot.canvas()->repaint();
        const QSize size = plot.canvas()->size();
        // Blocks are counted from the canvas's pixel count; two more repaints must make none of
        // them.
        large_blocks_t blocks(std::size_t(size.width()) * size.height());
        plot.canvas()->repaint();
        plot.canvas()->repaint();
        EXPECT_EQ(blocks.count(), 0);
    }
}

TEST(UiQwtPlotCurve, PointerSeriesReadTheCallersArrays)
{
    fp32 fx[] = {0, 1, 2}, fy[] = {1.5f, -2.5f, 4};
    int16 sx[] = {3, 4}, sy[] = {-100, 200};
    ui_qwt_plot_curve_t curve;
    // The curve reads the caller's arrays, and the bounding box covers all three points: x 0..2, y
    // -2.5..4.
    curve.set_float_samples(fx, fy, 3);
    ASSERT_EQ(curve.dataSize(), 3u);
    EXPECT_EQ(curve.sample(1), QPointF(1, -2.5));
    EXPECT_EQ(curve.boundingRect(), QRectF(QPointF(0, -2.5), QPointF(2, 4)));
    curve.set_short_samples(sx, sy, 2);
    EXPECT_EQ(curve.sample(0), QPointF(3, -100));
    EXPECT_EQ(curve.boundingRect(), QRectF(QPointF(3, -100), QPointF(4, 200)));
    // A negative count gives an empty series.
    QwtShortPointerData empty(sx, sy, -4);
    EXPECT_EQ(empty.size(), 0u);
}
