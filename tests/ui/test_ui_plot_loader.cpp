/*
 * Tests that the plot loaders turn a sample store or a vector of volts into the points of a
 * preview plot's first curve. Up to 30000 samples, every sample becomes a point. Beyond that, the
 * curve holds 3000 display positions with two values at each, so 6000 curve samples. The x scale
 * draw keeps labelling the real sample indices, and the bottom axis spans the display positions.
 * The last test moves the picker across every canvas column and checks that plot_get_display_index
 * sends each sample back to a stroke that contains its value.
 */
#include "ui_plot_loader.h"
#include "ui_plot_utils.h"
#include "ui_preview_plot.h"
#include "ui_qwt_picker.h"
#include "ui_qwt_plot_curve.h"
#include "ui_xp_scale_draw.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <qwt_scale_map.h>

namespace {

// Builds n values from f and replaces the store's contents. Truncating first means a shorter fill
// leaves nothing of an earlier, longer one, and n of 0 leaves the store empty.
void fill(lib_wv_data_t<short int> &data, uint32 n, short int (*f)(uint32))
{
    std::vector<short int> s(n);
    for (uint32 k = 0; k < n; ++k)
        s[k] = f(k);
    data.samples.truncate(0);
    if (n)
        data.samples.write(0, s.data(), n);
}

// The value a sample holds is its own index modulo 30000, so a plotted value tells which sample
// was read. For example, sample 5000 reads 5000 and sample 35000 also reads 5000.
short int index_pattern(uint32 k)
{
    return static_cast<short int>(k % 30000);
}

// The first and last sample index that the bottom axis labels, read from its scale draw.
std::pair<double, double> index_range(ui_preview_plot_t &plot)
{
    return {plot.get_xp_scale_draw()->get_start_index(), plot.get_xp_scale_draw()->get_end_index()};
}

} // namespace

TEST(UiPlotLoader, LongWaveformsAreReducedToDisplayPoints)
{
    lib_wv_data_t<short int> data;
    fill(data, 40000, index_pattern);
    // Each case gives the first sample, the sample count, the display positions expected and the
    // curve samples expected. For example, 30001 samples is one over the limit, so 3000 positions
    // with two values each give 6000.
    struct
    {
        uint32 start, count;
        size_t shown; // display positions
        size_t values;
    } cases[] = {
        {0, 30000, 30000, 30000}, // up to 10 M: every sample
        {0, 30001, 3000, 6000},   // beyond: the extraction, two values a point
        {5000, 1000, 1000, 1000},
        {100, 35000, 3000, 6000},
    };
    for (const auto &c : cases) {
        ui_preview_plot_t plot;
        // A start of 0 goes through the whole-waveform loader; any other start goes through the
        // part loader with that offset.
        if (c.start == 0)
            plot_load_waveform(&plot, &data, c.count, 3000);
        else
            plot_load_waveform_part(&plot, c.start, &data, c.count, 3000);
        QwtPlotCurve *curve = plot.get_curve(0);
        ASSERT_EQ(curve->dataSize(), c.values) << c.start << "+" << c.count;
        // Both values of a display position share its x, so the last curve sample sits at shown -
        // 1, which is 2999 for a reduced view.
        EXPECT_EQ(curve->sample(c.values - 1).x(), double(c.shown) - 1);
        // The labels cover the caller's stretch whatever the reduction. For example, 100 + 35000 -
        // 1 gives 35099.
        EXPECT_EQ(index_range(plot), std::make_pair(double(c.start), double(c.start + c.count - 1)));
        EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, double(c.shown) - 1));
        // Only an unreduced view maps curve samples one to one onto file samples, so only there
        // can values be compared by index.
        if (c.shown == c.count) {
            EXPECT_EQ(curve->sample(0).y(), index_pattern(c.start));
            EXPECT_EQ(curve->sample(c.count - 1).y(), index_pattern(c.start + c.count - 1));
        }
    }
}

TEST(UiPlotLoader, SamplesTheFileLacksShowAsZero)
{
    lib_wv_data_t<short int> data;
    fill(data, 100, [](uint32) -> short int { return 77; });
    ui_preview_plot_t plot;
    // the caller's count is kept (labels depend on it) and the missing part is 0
    plot_load_waveform_part(&plot, 90, &data, 20, 3000);
    QwtPlotCurve *curve = plot.get_curve(0);
    ASSERT_EQ(curve->dataSize(), 20u);
    EXPECT_EQ(curve->sample(9).y(), 77);
    EXPECT_EQ(curve->sample(10).y(), 0);
    EXPECT_EQ(curve->sample(19).y(), 0);
    EXPECT_EQ(index_range(plot), std::make_pair(90.0, 109.0));

    // With the backing file gone nothing can be read, yet 50000 samples still give a reduced curve
    // of 6000 values, all of them 0.
    std::remove(data.samples.get_path().c_str());
    plot_load_waveform(&plot, &data, 50000, 3000);
    ASSERT_EQ(curve->dataSize(), 6000u);
    EXPECT_EQ(curve->maxYValue(), 0);
    EXPECT_EQ(curve->minYValue(), 0);
}

TEST(UiPlotLoader, ReloadVisibleShowsTheLabelledStretch)
{
    lib_wv_data_t<short int> data;
    fill(data, 50000, index_pattern);
    ui_preview_plot_t plot;
    // The labelled stretch 1000..1999 is what a reload shows: 1000 samples, the first reading
    // index_pattern(1000) = 1000.
    plot.set_index_range(1000, 1999);
    plot_reload_visible(&plot, &data, 3000);
    ASSERT_EQ(plot.get_curve(0)->dataSize(), 1000u);
    EXPECT_EQ(plot.get_curve(0)->sample(0).y(), 1000);

    fp32 hi = 2.0f, lo = -3.0f;
    // The limits are passed by pointer and become the left axis interval, while the reload keeps
    // the same 1000 samples.
    plot_set_yrange_and_reload(&plot, &hi, &lo, &data, 3000);
    EXPECT_EQ(plot.get_yleft_interval(), ui_range_t(-3, 2));
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 1000u);
}

TEST(UiPlotLoader, VectorLoadersShowTheWholeWaveform)
{
    lib_wv_data_t<short int> data;
    fill(data, 30001, index_pattern);
    ui_preview_plot_t plot;
    // 30001 samples are reduced: the axis spans positions 0..2999 and the labels span samples
    // 0..30000.
    plot_load_waveform_vector(&plot, &data, 3000);
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 6000u);
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 2999));
    EXPECT_EQ(index_range(plot), std::make_pair(0.0, 30000.0));

    // Refilling with 2000 samples, below the limit, gives one point per sample.
    fill(data, 2000, index_pattern);
    fp32 hi = 1.0f, lo = -1.0f;
    plot_load_waveform_yrange(&plot, &hi, &lo, &data, 3000);
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 2000u);
    EXPECT_EQ(plot.get_yleft_interval(), ui_range_t(-1, 1));
    EXPECT_EQ(index_range(plot), std::make_pair(0.0, 1999.0));

    fill(data, 40000, index_pattern);
    // 40000 samples through the range loader still give the reduced 6000 values over 3000
    // positions.
    plot_load_waveform_range(&plot, &data, 10.0, 20.0, 3000);
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 6000u);
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 2999));
}

TEST(UiPlotLoader, FloatValuesArePlottedInVolts)
{
    std::vector<float> v(30001, 0.25f);
    // A single low value near the end has to survive the reduction as the curve's minimum.
    v[29995] = -1.5f;
    ui_preview_plot_t plot;
    plot_load_float_vector(&plot, v, 3000);
    QwtPlotCurve *curve = plot.get_curve(0);
    EXPECT_EQ(curve->dataSize(), 6000u);
    EXPECT_EQ(plot.get_xbottom_interval(), ui_range_t(0, 2999));
    EXPECT_EQ(curve->yAxis(), QwtPlot::yLeft);
    EXPECT_EQ(curve->minYValue(), -1.5);
    EXPECT_EQ(v.size(), 30001u); // the caller's values stay

    // Ten values are below the limit, so each one is plotted and the labels run 0..9.
    v.resize(10);
    plot_load_float_vector(&plot, v, 3000);
    EXPECT_EQ(curve->dataSize(), 10u);
    EXPECT_EQ(index_range(plot), std::make_pair(0.0, 9.0));
}

namespace {

// n samples with spikes and steps anywhere, and a full-scale sine of period 1000 beneath.
std::vector<short int> busy_samples(uint32 n)
{
    // A linear congruential seed picks the rare spikes, where (seed >> 16) is divisible by 1009,
    // and the small 0..99 offset added to the sine elsewhere. The same seed gives the same
    // waveform on every run.
    std::vector<short int> v(n);
    unsigned seed = 11;
    for (uint32 i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double sine = 20000.0 * std::sin(2.0 * M_PI * (i % 1000) / 1000.0);
        v[i] = static_cast<short int>((seed >> 16) % 1009 == 0 ? int((seed >> 8) % 65535) - 32767
                                                                : int(std::lround(sine)) + int((seed >> 16) % 100));
    }
    return v;
}

// The two values drawn at display position k (a stroke), smallest first.
std::pair<double, double> stroke_at(QwtPlotCurve *curve, uint32 k)
{
    // Display position k owns curve samples 2k and 2k+1, and both must sit at x = k.
    const QPointF a = curve->sample(2 * k), b = curve->sample(2 * k + 1);
    EXPECT_EQ(a.x(), double(k));
    EXPECT_EQ(b.x(), double(k));
    return {std::min(a.y(), b.y()), std::max(a.y(), b.y())};
}

} // namespace

// On a long waveform the pointer names, at every pixel of the canvas, a sample that a
// stroke under the pointer draws: the picker's index, rounded as a click rounds it, lies
// in the window of a point within a pixel of the pointer, and its value within that
// point's stroke. The values in memory (volts) are drawn the same way.
TEST(UiPlotLoader, PointerOverALongWaveformNamesASampleItsStrokeShows)
{
    // A million samples, far beyond the limit, so each display position stands for about 333
    // samples.
    const uint32 n = 1000000;
    const std::vector<short int> s = busy_samples(n);
    lib_wv_data_t<short int> data;
    data.samples.write(0, s.data(), n);
    ui_preview_plot_t plot;
    // The widget is shown, exposed and replotted so that canvasMap uses the real canvas width when
    // it maps positions to pixels.
    plot.resize(900, 400);
    plot.set_axis_show(true);
    plot_load_waveform_vector(&plot, &data, 3000);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
    QApplication::processEvents();
    QwtPlotCurve *curve = plot.get_curve(0);
    ASSERT_EQ(curve->dataSize(), 6000u);

    const QwtScaleMap xmap = plot.canvasMap(QwtPlot::xBottom);
    ui_qwt_picker_t *picker = plot.get_picker();
    // Pixel columns of the first and last display position; more than 500 of them are needed for
    // the sweep to mean anything.
    const int left = qRound(xmap.transform(0)), right = qRound(xmap.transform(2999));
    ASSERT_GT(right - left, 500);
    for (int px = left; px <= right; ++px) {
        // trackerText is called for its effect: afterwards get_pos holds the plot coordinate under
        // that pointer.
        picker->trackerText(QPoint(px, 100));
        // Adding 0.5 and truncating rounds a non-negative index half up, so 41.5 becomes 42.
        const double index = std::trunc(picker->get_pos().x() + 0.5); // as a click rounds it
        ASSERT_GE(index, 0);
        ASSERT_LT(index, n);
        // The position named for the sample must be drawn within one pixel of the pointer, and its
        // stroke must reach the sample's value.
        const uint32 k = static_cast<uint32>(plot_get_display_index(&plot, n, index));
        ASSERT_LE(std::fabs(xmap.transform(k) - px), 1.0) << "pixel " << px << ", sample " << index;
        const std::pair<double, double> st = stroke_at(curve, k);
        ASSERT_LE(st.first, s[uint32(index)]) << "pixel " << px << ", sample " << index;
        ASSERT_GE(st.second, s[uint32(index)]) << "pixel " << px << ", sample " << index;
    }
    // the strokes together span the waveform's whole height
    EXPECT_EQ(curve->minYValue(), *std::min_element(s.begin(), s.end()));
    EXPECT_EQ(curve->maxYValue(), *std::max_element(s.begin(), s.end()));

    // The same samples as volts: each short divided by 32767.
    std::vector<float> volts(s.begin(), s.end());
    for (float &v : volts)
        v /= 32767.0f;
    plot_load_float_vector(&plot, volts, 3000);
    ASSERT_EQ(curve->dataSize(), 6000u);
    for (uint32 k = 0; k < 3000; ++k) {
        // the sample the axis labels at k
        const uint32 index = static_cast<uint32>(std::lround(k * double(n - 1) / 2999.0));
        ASSERT_EQ(plot_get_display_index(&plot, n, index), k);
        const std::pair<double, double> st = stroke_at(curve, k);
        ASSERT_LE(st.first, volts[index]) << k;
        ASSERT_GE(st.second, volts[index]) << k;
    }
    EXPECT_EQ(curve->minYValue(), *std::min_element(volts.begin(), volts.end()));
    EXPECT_EQ(curve->maxYValue(), *std::max_element(volts.begin(), volts.end()));
}
