/*
 * Tests zooming of a shown preview plot: wheel zoom through a magnifier, which either reloads the
 * sample window or only rescales the axis, and rectangle and band zoom through a plot zoomer, with
 * its cursor images. The fixture must call load first, since every helper reads the canvas maps
 * and the scale draw's labelled index range that load sets up. Mouse actions reach the zoomer in
 * two ways: drive moves the real mouse so the picker supplies plot coordinates, and call hands
 * coordinates straight in. Tests observe results through the labelled indices, the curve's
 * samples, the axis intervals and the marker-update signal.
 */
#include "ui_linear_map.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_qwt_magnifier.h"
#include "ui_qwt_picker.h"
#include "ui_qwt_plot_curve.h"
#include "ui_qwt_plotzoomer.h"
#include "ui_xp_scale_draw.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_scale_map.h>

namespace {

// A shown plot with a waveform of n samples (sample k = k), as a document window sets
// it up.
class UiZoom : public testing::Test
{
protected:
    // Each sample holds k % 30000, so for n up to 30000 the sample at index k has value k, and a
    // curve's first y equals its first index. The plot is shown and exposed before the waveform is
    // loaded. ASSERT_TRUE in this void helper returns from the helper only, not from the test.
    void load(uint32 n)
    {
        total = n;
        std::vector<short int> s(n);
        for (uint32 k = 0; k < n; ++k)
            s[k] = static_cast<short int>(k % 30000);
        data.samples.truncate(0);
        data.samples.write(0, s.data(), n);
        plot.resize(800, 400);
        plot.set_axis_show(true);
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
        plot_load_waveform(&plot, &data, n, 3000);
        plot.set_yleft_scale_clamped(-1, 1);
        plot.replot();
        QApplication::processEvents();
    }

    // The first and last sample index the x scale draw labels, the window the tests compare
    // against.
    std::pair<double, double> shown() const
    {
        return {plot.get_xp_scale_draw()->get_start_index(), plot.get_xp_scale_draw()->get_end_index()};
    }

    // Pixel of a sample index and a raw value on the canvas.
    QPoint pixel(double index, double raw) const
    {
        // Built from the current x scale map, so the result follows any zoom already applied.
        const QwtScaleMap xmap = plot.canvasMap(QwtPlot::xBottom);
        ui_linear_map_t map;
        // Maps the xBottom scale interval s1..s2 onto the labelled index range, so unmap turns a
        // sample index back into the axis value that xmap converts to a pixel.
        map.init(xmap.s1(), xmap.s2(), shown().first, shown().second);
        return QPoint(qRound(xmap.transform(map.unmap(index))),
                      qRound(plot.canvasMap(QwtPlot::yRight).transform(raw)));
    }

    // Moves the mouse over the canvas (the picker reports the position) and hands the
    // action with the picker's position to the zoomer, as the document window does.
    void drive(ui_qwt_plotzoomer_t &zoomer, ui_mouse_act_t act, QPoint px, Qt::MouseButton button)
    {
        // The move comes first so the picker has recorded the position the zoomer is given below.
        QTest::mouseMove(plot.canvas(), px);
        QApplication::processEvents();
        const QEvent::Type type = act == UI_MOUSE_PRESS  ? QEvent::MouseButtonPress
                                  : act == UI_MOUSE_MOVE ? QEvent::MouseMove
                                                         : QEvent::MouseButtonRelease;
        // A move carries no button; a release leaves no buttons held, as a real release does.
        QMouseEvent ev(type, px, act == UI_MOUSE_MOVE ? Qt::NoButton : button,
                       act == UI_MOUSE_RELEASE ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        // The zoomer gets the picker's plot coordinates, not the pixel.
        const QPointF pos = plot.get_picker()->get_pos();
        zoomer.do_zoom_mouse_event(act, &ev, pos.x(), pos.y());
    }

    void call(ui_qwt_plotzoomer_t &zoomer, ui_mouse_act_t act, double x, double y,
              Qt::MouseButton button = Qt::LeftButton)
    {
        // Skips the picker: the event's position is a fixed point, and x, y go in directly as plot
        // coordinates. A release is sent with the MouseMove event type.
        QMouseEvent ev(act == UI_MOUSE_PRESS ? QEvent::MouseButtonPress : QEvent::MouseMove, QPointF(10, 10),
                       button, button, Qt::NoModifier);
        zoomer.do_zoom_mouse_event(act, &ev, x, y);
    }

    void wheel(int delta)
    {
        // One notch is 120; the tests show a positive delta zooms in.
        QWheelEvent ev(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot.canvas(), &ev);
    }

    // The zoomer's two outline curves: attached after the plot's own five.
    QList<QwtPlotItem *> outline() const
    {
        // Relies on the plot having attached its own five curves before the zoomer's.
        QList<QwtPlotItem *> all = plot.itemList(QwtPlotItem::Rtti_PlotCurve);
        return all.mid(5);
    }

    ui_preview_plot_t plot;
    lib_wv_data_t<short int> data;
    uint32 total = 0;
};

} // namespace

TEST_F(UiZoom, WheelNotchReloadsTheWindowAroundTheCentre)
{
    // Worked case: centre 500 and factor 0.5 give w = 500, so 250 .. 750 holds 501 samples and the
    // curve's first y is 250.
    load(1000);
    struct
    {
        double centre;
        int delta;
        double first, last;
    } cases[] = {
        {500, 120, 250, 750},  // w = 500
        {100, 120, 0, 500},    // lo < 0: 0 .. w
        {900, 120, 500, 999},  // hi past the end: N - w .. N - 1
        {500, -120, 0, 999},   // zoomed out past the waveform: all of it
    };
    for (const auto &c : cases) {
        // Reloads the whole waveform so each case starts from the full view.
        plot_load_waveform(&plot, &data, total, 3000);
        plot.replot();
        ui_qwt_magnifier_t *mag = new ui_qwt_magnifier_t(&plot); // owned by the canvas
        mag->setMouseButton(Qt::NoButton);
        mag->setAxisEnabled(QwtPlot::yLeft, false);
        mag->setAxisEnabled(QwtPlot::yRight, false);
        mag->setAxisEnabled(QwtPlot::xTop, false);
        mag->setWheelFactor(0.5);
        // The magnifier emits this signal during the wheel event and uses the slot's total, data
        // and centre for the zoom that follows. The slot has to set them while the event is being
        // handled, or the zoom runs without them.
        QObject::connect(mag, &ui_qwt_magnifier_t::get_axis_max_scale_signal, [&, mag] {
            mag->set_total_points(total);
            mag->set_wave_data(&data);
            mag->set_center(c.centre);
        });
        QSignalSpy spy(mag, SIGNAL(update_canvus_marker_signal()));
        ASSERT_TRUE(spy.isValid());
        wheel(c.delta);
        EXPECT_EQ(spy.count(), 1) << c.centre << " " << c.delta;
        EXPECT_EQ(shown(), std::make_pair(c.first, c.last)) << c.centre << " " << c.delta;
        // Every sample of the window is loaded, with no extraction.
        EXPECT_EQ(plot.get_curve(0)->dataSize(), size_t(c.last - c.first + 1));
        EXPECT_EQ(plot.get_curve(0)->sample(0).y(), c.first);
        // Deleted each round so the next wheel event reaches one magnifier only.
        delete mag;
    }
}

// The variant that only rescales: the window comes from the axis's own interval and
// passing the end gives N - w .. N; the samples on the curve stay.
TEST_F(UiZoom, ScaleOnlyRescaleMovesTheAxisWithoutReloading)
{
    load(1000);
    const struct
    {
        double centre;
        double factor;
        double first, last;
    } cases[] = {
        {500, 2.0, 250, 750},  // w = 1000 / 2
        {100, 2.0, 0, 500},    // lo < 0: 0 .. w
        {900, 2.0, 500, 1000}, // past the end: N - w .. N
        {500, 0.5, 0, 999},    // wider than the waveform: all of it
    };
    for (const auto &c : cases) {
        // The axis is reset to 0 .. 999 each round so every factor applies to the full span.
        plot.set_xbottom_scale(0, 999);
        plot.updateAxes();
        ui_qwt_magnifier_t mag(&plot);
        mag.setAxisEnabled(QwtPlot::yLeft, false);
        mag.setAxisEnabled(QwtPlot::yRight, false);
        mag.setAxisEnabled(QwtPlot::xTop, false);
        mag.set_total_points(total);
        mag.set_center(c.centre);
        // Taken before the rescale, so the checks below can show that only the axis moved.
        const size_t points = plot.get_curve(0)->dataSize();
        const std::pair<double, double> labelled = shown();
        mag.rescale_scale_only(c.factor);
        const QwtScaleDiv &div = plot.axisScaleDiv(QwtPlot::xBottom);
        EXPECT_DOUBLE_EQ(div.lowerBound(), c.first) << c.centre << " " << c.factor;
        EXPECT_DOUBLE_EQ(div.upperBound(), c.last) << c.centre << " " << c.factor;
        EXPECT_EQ(plot.get_curve(0)->dataSize(), points);
        EXPECT_EQ(shown(), labelled) << "no new index range";
    }
    // A magnifier given no total or centre, to show that factor 1 leaves the axis as it was.
    ui_qwt_magnifier_t idle(&plot);
    plot.set_xbottom_scale(0, 999);
    plot.updateAxes();
    idle.rescale_scale_only(1.0);
    EXPECT_DOUBLE_EQ(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), 999.0) << "a factor of 1 changes nothing";
}

TEST_F(UiZoom, WheelDoesNotZoomInPastTenDisplayPositions)
{
    load(1000);
    ui_qwt_magnifier_t mag(&plot);
    mag.setWheelFactor(0.5);
    mag.set_total_points(total);
    mag.set_wave_data(&data);
    mag.set_center(500);
    // A window of 11 samples, 495 .. 505.
    plot_load_waveform_part(&plot, 495, &data, 11, 3000); // xBottom spans 10
    QSignalSpy spy(&mag, SIGNAL(update_canvus_marker_signal()));
    QSignalSpy ask(&mag, SIGNAL(get_axis_max_scale_signal()));
    // Zooming in is refused: the magnifier still asks for the axis limits, but emits no marker
    // update and the window stays.
    wheel(120);
    EXPECT_EQ(ask.count(), 1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(shown(), std::make_pair(495.0, 505.0));
    wheel(-120);
    EXPECT_EQ(spy.count(), 1);
    // Zooming out doubles the span: w = 22 around centre 500 gives 489 .. 511.
    EXPECT_EQ(shown(), std::make_pair(489.0, 511.0)); // w = 22 around 500
}

TEST_F(UiZoom, LongWaveformWheelReloadsThroughTheExtraction)
{
    load(100000);
    ui_qwt_magnifier_t mag(&plot);
    mag.setWheelFactor(0.5);
    mag.set_total_points(total);
    mag.set_wave_data(&data);
    mag.set_center(50000);
    // The full waveform holds more than 30000 samples, so the curve holds an extraction, not every
    // sample.
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 6000u); // 3000 points of two values
    wheel(120);
    // w = 100000 * 0.5 = 50000 around 50000.
    EXPECT_EQ(shown(), std::make_pair(25000.0, 75000.0));
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 6000u);
    wheel(120);
    wheel(120);
    // w = 25000.5 gives 37499 .. 62499, then w = 12500.5 gives 43749 .. 56249
    EXPECT_EQ(shown(), std::make_pair(43749.0, 56249.0));
    EXPECT_EQ(plot.get_curve(0)->dataSize(), 12501u); // not more than 30000: every sample
}

TEST_F(UiZoom, RectangleDraggedWithTheMouseZoomsBothAxes)
{
    load(1000);
    ui_qwt_plotzoomer_t zoomer(&plot);
    zoomer.set_total_points(total);
    zoomer.set_wave_data(&data);
    zoomer.set_zoom_mode(0);
    QSignalSpy spy(&zoomer, SIGNAL(update_canvus_marker_signal()));
    ASSERT_TRUE(spy.isValid());

    // The drag goes from index 200 to 600 and raw value -16000 to 16000 through real mouse moves.
    // The tolerances allow for pixel rounding.
    drive(zoomer, UI_MOUSE_PRESS, pixel(200, -16000), Qt::LeftButton);
    drive(zoomer, UI_MOUSE_MOVE, pixel(600, 16000), Qt::LeftButton);
    // The outline shows only while the drag is in progress.
    for (QwtPlotItem *item : outline())
        EXPECT_TRUE(item->isVisible());
    drive(zoomer, UI_MOUSE_RELEASE, pixel(600, 16000), Qt::LeftButton);
    for (QwtPlotItem *item : outline())
        EXPECT_FALSE(item->isVisible());

    EXPECT_EQ(spy.count(), 1);
    EXPECT_NEAR(shown().first, 200, 2);
    EXPECT_NEAR(shown().second, 600, 2);
    EXPECT_NEAR(double(plot.get_curve(0)->dataSize()), 401, 4);
    EXPECT_NEAR(plot.get_curve(0)->sample(0).y(), 200, 2);
    plot.updateAxes();
    EXPECT_NEAR(plot.get_yright_interval().first, -16000, 150);
    EXPECT_NEAR(plot.get_yright_interval().second, 16000, 150);
    // The left axis is expected at the right axis's raw value divided by 32767.
    EXPECT_NEAR(plot.get_yleft_interval().second, 16000 / 32767.0, 0.01);
}

TEST_F(UiZoom, SmallRectanglesZoomOnlyTheAxisTheyCover)
{
    load(1000);
    ui_qwt_plotzoomer_t zoomer(&plot);
    zoomer.set_total_points(total);
    zoomer.set_wave_data(&data);
    zoomer.set_zoom_mode(0);
    QSignalSpy spy(&zoomer, SIGNAL(update_canvus_marker_signal()));

    // six samples wide: only the y range changes
    call(zoomer, UI_MOUSE_PRESS, 100, -20000);
    call(zoomer, UI_MOUSE_MOVE, 105, 20000);
    call(zoomer, UI_MOUSE_RELEASE, 105, 20000);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(shown(), std::make_pair(0.0, 999.0));
    plot.updateAxes();
    EXPECT_EQ(plot.get_yright_interval(), ui_range_t(-20000, 20000));

    // a raw y span below 10: only the x window changes
    call(zoomer, UI_MOUSE_PRESS, 300, 5);
    call(zoomer, UI_MOUSE_MOVE, 100, 0);
    call(zoomer, UI_MOUSE_RELEASE, 100, 0);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(shown(), std::make_pair(100.0, 300.0));
    plot.updateAxes();
    EXPECT_EQ(plot.get_yright_interval(), ui_range_t(-20000, 20000));
}

TEST_F(UiZoom, BandsZoomOneAxisAndResetShowsEverything)
{
    load(1000);
    ui_qwt_plotzoomer_t zoomer(&plot);
    zoomer.set_total_points(total);
    zoomer.set_wave_data(&data);
    QSignalSpy spy(&zoomer, SIGNAL(update_canvus_marker_signal()));

    // horizontal band over a quarter of full scale each way: 2 V amplitude gives -0.5 .. 0.5 V
    zoomer.set_zoom_mode(2);
    // The band's outline shows from the press onward.
    call(zoomer, UI_MOUSE_PRESS, 100, -65534 / 4.0);
    EXPECT_TRUE(outline()[0]->isVisible());
    call(zoomer, UI_MOUSE_MOVE, 900, 65534 / 4.0);
    call(zoomer, UI_MOUSE_RELEASE, 900, 65534 / 4.0);
    plot.updateAxes();
    EXPECT_NEAR(plot.get_yleft_interval().first, -0.5, 1e-6);
    EXPECT_NEAR(plot.get_yleft_interval().second, 0.5, 1e-6);
    // A y-only zoom changes no index window, so no marker update is emitted.
    EXPECT_EQ(spy.count(), 0);

    // vertical band: the x window only
    zoomer.set_zoom_mode(1);
    call(zoomer, UI_MOUSE_PRESS, 700, 0);
    call(zoomer, UI_MOUSE_MOVE, 720, 30000);
    call(zoomer, UI_MOUSE_RELEASE, 720, 30000);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(shown(), std::make_pair(700.0, 720.0));

    // a right-button press keeps the corners and draws nothing
    call(zoomer, UI_MOUSE_PRESS, 50, 0, Qt::RightButton);
    EXPECT_FALSE(outline()[0]->isVisible());

    // With amplitude 4 and offset 1, the test expects the left axis at 1 - 2 .. 1 + 2 after the
    // reset.
    data.amp = 4.0f;
    data.offset = 1.0f;
    zoomer.reset_zoom();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(shown(), std::make_pair(0.0, 999.0));
    plot.updateAxes();
    EXPECT_EQ(plot.get_yleft_interval(), ui_range_t(-1, 3));
    EXPECT_EQ(plot.get_yright_interval(), ui_range_t(-32767, 32767));
}

TEST_F(UiZoom, ZoomCursorShowsTheModeImage)
{
    load(100);
    ui_qwt_plotzoomer_t zoomer(&plot);
    // A new zoomer starts in mode 4, the mode with the plain arrow cursor.
    EXPECT_EQ(zoomer.get_zoom_mode(), 4);
    for (int mode = 0; mode < 3; ++mode) {
        zoomer.set_zoom_mode(mode);
        zoomer.update_zoom_cursor();
        const QCursor cursor = plot.canvas()->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor.pixmap().isNull()) << mode;
        // Modes 0 to 2 each set a bitmap cursor with its hot spot at 13, 13.
        EXPECT_EQ(cursor.hotSpot(), QPoint(13, 13));
    }
    zoomer.set_zoom_mode(4);
    zoomer.update_zoom_cursor();
    EXPECT_EQ(plot.canvas()->cursor().shape(), Qt::ArrowCursor);
}
