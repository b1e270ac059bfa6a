/*
 * Drives the plot cursors on a shown preview plot. Each test sets cursor positions and visibility,
 * feeds press, move and release actions through do_cursor_mouse_event, and reads back positions,
 * the selection range, and the markers and zone item the cursors keep on the plot. Cursor
 * positions are sample indices while markers stand on display positions, so several tests change
 * the plot's index range or wave point count and check how one maps to the other. The cursors are
 * made last in SetUp, on a plot that is already laid out and filled.
 */
#include "lib_wv_extract.h"
#include "ui_linear_map.h"
#include "ui_plot_cursor.h"
#include "ui_plot_loader.h"
#include "ui_plot_utils.h"
#include "ui_preview_plot.h"
#include "ui_qwt_picker.h"
#include "ui_xp_scale_draw.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_plot_marker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <cmath>

namespace {

// A shown plot of 1000 display positions labelled 0 .. 999, yLeft -1 .. 1 V, yRight the
// raw range; the cursors on it.
class UiPlotCursor : public testing::Test
{
protected:
    void SetUp() override
    {
        plot.resize(800, 400);
        plot.set_axis_show(true);
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
        std::vector<int16> raw(1000, 0);
        plot.set_index_range(0, 999);
        plot.set_wave_points(1000);
        plot.plot_wv_data(raw.data(), 1000);
        plot.set_yleft_scale_clamped(-1, 1);
        plot.replot();
        QApplication::processEvents();
        // The cursors are built only after the plot has its index range, its 1000 zero samples and
        // its -1 .. 1 V left scale, and after the replot's events have run.
        cursor = std::make_unique<ui_plot_cursor_t>(&plot);
    }

    // Scales volts to the raw unit the cursors' y argument takes, with 1 V as 32767; 0.502 V gives
    // about 16449.
    double raw_of(double volts) const { return volts * 32767.0; }

    // Hands a mouse action to the cursors with x a sample index and y in volts.
    void act(ui_mouse_act_t a, double x, double volts, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QEvent::Type type = a == UI_MOUSE_PRESS  ? QEvent::MouseButtonPress
                                  : a == UI_MOUSE_MOVE ? QEvent::MouseMove
                                                       : QEvent::MouseButtonRelease;
        // A press or release carries the left button unless the held buttons are exactly the right
        // one; a move carries none.
        Qt::MouseButton button = a == UI_MOUSE_MOVE ? Qt::NoButton
                                 : buttons == Qt::RightButton ? Qt::RightButton
                                                              : Qt::LeftButton;
        // The event's own position is a fixed (1,1); the cursors get x and raw y through the
        // separate arguments.
        QMouseEvent ev(type, QPointF(1, 1), button, buttons, Qt::NoModifier);
        cursor->do_cursor_mouse_event(a, &ev, x, raw_of(volts));
    }

    QwtPlotMarker *marker(const char *label) const
    {
        // Returns the first marker whose label text equals the given one, or nullptr; the tests
        // dereference the result directly, so each label they ask for must exist.
        for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotMarker))
            if (static_cast<QwtPlotMarker *>(item)->label().text() == label)
                return static_cast<QwtPlotMarker *>(item);
        return nullptr;
    }

    QwtPlotZoneItem *zone() const
    {
        // value(0) gives nullptr when the plot holds no zone item.
        return static_cast<QwtPlotZoneItem *>(plot.itemList(QwtPlotItem::Rtti_PlotZone).value(0));
    }

    // Declared before cursor, so it is destroyed after the cursors that were given its address.
    ui_preview_plot_t plot;
    std::unique_ptr<ui_plot_cursor_t> cursor;
};

} // namespace

TEST_F(UiPlotCursor, StartsHiddenWithThePairsAQuarterIn)
{
    EXPECT_FALSE(cursor->is_x_cursor_visible());
    EXPECT_FALSE(cursor->is_y_cursor_visible());
    EXPECT_FALSE(cursor->is_selzone_visible());
    // The defaults sit a quarter in from each end: 999 / 4 = 249.75 and 999 * 3 / 4 = 749.25 over
    // labels 0 .. 999, and -0.5 and 0.5 V on -1 .. 1.
    EXPECT_FLOAT_EQ(cursor->get_x1_pos(), 249.75f);
    EXPECT_FLOAT_EQ(cursor->get_x2_pos(), 749.25f);
    EXPECT_FLOAT_EQ(cursor->get_y1_value(), -0.5f);
    EXPECT_FLOAT_EQ(cursor->get_y2_value(), 0.5f);
    EXPECT_EQ(marker("X1")->linePen().color(), QColor(255, 0, 0));
    EXPECT_EQ(marker("Y2")->lineStyle(), QwtPlotMarker::HLine);

    fp32 tx, ty;
    cursor->get_grab_tolerance(tx, ty);
    // 19.98 is 2% of the 999-wide x span, and 0.04 V is 2% of the 2 V y span.
    EXPECT_FLOAT_EQ(tx, 19.98f);
    EXPECT_FLOAT_EQ(ty, 0.04f);

    plot.set_index_range(100, 500);
    // Over 100 .. 500 the quarter points are 100 + 400 / 4 = 200 and 100 + 300 = 400.
    cursor->reset_cursor_pos(0);
    EXPECT_EQ(cursor->get_x1_pos(), 200.0f);
    EXPECT_EQ(cursor->get_x2_pos(), 400.0f);
    // Once x_placed is set, a reset keeps the placed positions: X1 stays at 200 though the range
    // is back to 0 .. 999.
    cursor->x_placed = true;
    plot.set_index_range(0, 999);
    cursor->reset_cursor_pos(0);
    EXPECT_EQ(cursor->get_x1_pos(), 200.0f);

    // One call recolours both the line pen and the symbol brush of each X marker.
    cursor->set_x_cursor_color(Qt::blue);
    EXPECT_EQ(marker("X2")->linePen().color(), QColor(Qt::blue));
    EXPECT_EQ(marker("X2")->symbol()->brush().color(), QColor(Qt::blue));
}

TEST_F(UiPlotCursor, PressGrabsWithinTheToleranceOnly)
{
    cursor->set_x_cursor_visible(true);
    struct
    {
        double press;
        bool grabbed;
    } cases[] = {{269, true}, {270, false}, {230.1, true}, {230, false}};
    for (const auto &c : cases) {
        // Both positions are reset each round, because a grabbing round leaves X1 at 300.
        cursor->set_x1_pos(250);
        cursor->set_x2_pos(900);
        act(UI_MOUSE_PRESS, c.press, 0.9);
        act(UI_MOUSE_MOVE, 300, 0.9);
        act(UI_MOUSE_RELEASE, 300, 0.9);
        EXPECT_EQ(cursor->get_x1_pos(), c.grabbed ? 300.0f : 250.0f) << c.press;
        EXPECT_EQ(cursor->is_selzone_changed(), !c.grabbed);
    }
}

TEST_F(UiPlotCursor, NearestCursorWinsWhateverItsUnit)
{
    cursor->set_x_cursor_visible(true);
    cursor->set_y_cursor_visible(true);
    cursor->set_x1_pos(250);
    cursor->set_x2_pos(260);
    // Y1 at 0.9 V is far outside the 0.04 V tolerance from a press at 0 V, so only the X pair
    // competes here.
    cursor->set_y1_value(0.9f);
    act(UI_MOUSE_PRESS, 256, 0);
    act(UI_MOUSE_MOVE, 400, 0);
    EXPECT_EQ(cursor->get_x1_pos(), 250.0f);
    EXPECT_EQ(cursor->get_x2_pos(), 400.0f); // distance 4 beats 6
    act(UI_MOUSE_RELEASE, 400, 0);

    // 3 samples from X1 against 0.002 V from Y1: the smaller number wins
    cursor->set_y1_value(0.5f);
    // Y2 still stands at its default 0.5 V, as near the press as Y1; the test expects Y1 to be the
    // one that moves.
    act(UI_MOUSE_PRESS, 253, 0.502);
    act(UI_MOUSE_MOVE, 600, -0.25);
    act(UI_MOUSE_RELEASE, 600, -0.25);
    EXPECT_EQ(cursor->get_x1_pos(), 250.0f);
    // Compared within a tolerance, since the volts go through raw values and come back in single
    // precision.
    EXPECT_NEAR(cursor->get_y1_value(), -0.25f, 1e-6);
}

TEST_F(UiPlotCursor, RightButtonPressChangesNothing)
{
    cursor->set_x_cursor_visible(true);
    cursor->set_x1_pos(250);
    act(UI_MOUSE_PRESS, 255, 0);                    // grabs X1
    act(UI_MOUSE_PRESS, 700, 0, Qt::RightButton);   // ignored: X1 stays grabbed
    act(UI_MOUSE_MOVE, 320, 0);
    EXPECT_EQ(cursor->get_x1_pos(), 320.0f);
    EXPECT_FALSE(cursor->is_selzone_visible());
}

TEST_F(UiPlotCursor, DragAwayFromTheCursorsDrawsTheSelection)
{
    act(UI_MOUSE_PRESS, 500, 0);
    // A press alone draws no zone; the moves that follow draw it.
    EXPECT_FALSE(cursor->is_selzone_visible());
    act(UI_MOUSE_MOVE, 400, 0);
    act(UI_MOUSE_MOVE, 300, 0);
    act(UI_MOUSE_RELEASE, 300, 0);
    EXPECT_TRUE(cursor->is_selzone_visible());
    EXPECT_TRUE(cursor->is_selzone_changed());
    // The range keeps the press-then-release order, 500 then 300, while the zone item's interval
    // is sorted.
    EXPECT_EQ(cursor->get_selzone_range(), std::make_pair(500.0, 300.0));
    EXPECT_DOUBLE_EQ(zone()->interval().minValue(), 300);
    EXPECT_DOUBLE_EQ(zone()->interval().maxValue(), 500);

    // With the start flag set, the zone starts over at the first move's position: after a press at
    // 800 and a move to 350, it is empty at 350.
    cursor->set_selzone_start_flag(true);
    act(UI_MOUSE_PRESS, 800, 0);
    act(UI_MOUSE_MOVE, 350, 0);
    EXPECT_DOUBLE_EQ(zone()->interval().minValue(), 350);
    EXPECT_DOUBLE_EQ(zone()->interval().maxValue(), 350);

    // after a zoom the zone follows its samples
    plot.set_index_range(300, 1299);
    plot.replot();
    cursor->set_selzone_range(400, 600);
    cursor->update_canvas_marker();
    // Samples 400 .. 600, less the first shown sample 300, give display positions 100 .. 300, with
    // 1000 samples over 1000 positions.
    EXPECT_DOUBLE_EQ(zone()->interval().minValue(), 100);
    EXPECT_DOUBLE_EQ(zone()->interval().maxValue(), 300);
}

TEST_F(UiPlotCursor, MarkersFollowTheShownWindow)
{
    cursor->set_x1_pos(100); // hidden: not placed
    const double before = marker("X1")->xValue();
    // Setting X1 while the pair is hidden leaves its marker where it was; showing the pair and
    // updating moves it.
    EXPECT_NE(before, 100);
    cursor->set_x_cursor_visible(true);
    cursor->update_canvas_marker();
    EXPECT_EQ(marker("X1")->xValue(), 100);
    EXPECT_EQ(marker("X1")->yValue(), 0); // mid-height of yLeft

    // samples 50 .. 149 over display positions 0 .. 999
    plot.set_index_range(50, 149);
    plot.replot();
    cursor->update_canvas_marker();
    EXPECT_EQ(marker("X1")->xValue(), 504); // 50 / 99 * 999 = 504.5 truncated

    // an index range wider than the waveform: the point whose window holds the sample
    plot.get_xp_scale_draw()->set_wave_points(30001);
    plot.set_index_range(0, 40000);
    // Here the marker follows set_x1_pos at once, with no update_canvas_marker, because the pair
    // is visible.
    cursor->set_x1_pos(30001 - 11);
    EXPECT_EQ(marker("X1")->xValue(), plot_get_display_index(&plot, 30001, 30001 - 11));
    EXPECT_EQ(marker("X1")->xValue(), 2998); // 29990 / (30000 / 2999) = 2998.0003
}

// On a long waveform drawn as 3000 points, a cursor stands on the point whose window
// holds its sample, also when the sample lies in the first half of the window (the
// linear position truncated would fall on the point before).
TEST_F(UiPlotCursor, MarkerOfALongWaveformStandsOnThePointThatDrawsItsSample)
{
    const uint32 n = 1000000;
    lib_wv_data_t<short int> data;
    data.resize(n, 0);
    plot.get_xp_scale_draw()->set_wave_points(n);
    plot_load_waveform_vector(&plot, &data, 3000);
    plot.replot();
    cursor->set_x_cursor_visible(true);
    for (uint32 k : {1u, 2u, 1500u, 2998u, 2999u}) {
        // first and next bound the samples that point k draws; its first, middle and last sample
        // must each put the marker on k.
        const uint64 first = lib_display_window_first(k, n, 3000), next = lib_display_window_first(k + 1, n, 3000);
        for (uint64 j : {first, (first + next) / 2, next - 1}) {
            cursor->set_x1_pos(static_cast<fp32>(j));
            EXPECT_EQ(marker("X1")->xValue(), k) << "sample " << j;
        }
    }
    cursor->set_x1_pos(0);
    EXPECT_EQ(marker("X1")->xValue(), 0);
}

TEST_F(UiPlotCursor, MouseDragsAGrabbedCursorAcrossTheCanvas)
{
    cursor->set_x_cursor_visible(true);
    cursor->set_x1_pos(250);
    QWidget *canvas = plot.canvas();
    ui_qwt_picker_t *picker = plot.get_picker();
    const QwtScaleMap xmap = plot.canvasMap(QwtPlot::xBottom);
    // Every action happens on the pixel row of 0 V on yLeft.
    const int mid_y = qRound(plot.canvasMap(QwtPlot::yLeft).transform(0));
    // as the document window does: the picker's last position goes with each action
    auto drive = [&](ui_mouse_act_t a, double index, Qt::MouseButtons buttons) {
        const QPoint px(qRound(xmap.transform(index)), mid_y);
        QTest::mouseMove(canvas, px);
        QApplication::processEvents();
        const QEvent::Type type = a == UI_MOUSE_PRESS  ? QEvent::MouseButtonPress
                                  : a == UI_MOUSE_MOVE ? QEvent::MouseMove
                                                       : QEvent::MouseButtonRelease;
        QMouseEvent ev(type, px, a == UI_MOUSE_MOVE ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        // The coordinates are read from the picker after the real mouse move, so they carry the
        // rounding of a pixel.
        cursor->do_cursor_mouse_event(a, &ev, picker->get_pos().x(), picker->get_pos().y());
    };
    drive(UI_MOUSE_MOVE, 252, Qt::NoButton);
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeHorCursor); // over the X1 handle
    drive(UI_MOUSE_PRESS, 252, Qt::LeftButton);
    drive(UI_MOUSE_MOVE, 400, Qt::LeftButton);
    drive(UI_MOUSE_MOVE, 600, Qt::LeftButton);
    drive(UI_MOUSE_RELEASE, 600, Qt::NoButton);
    // One pixel measured in samples; the dragged position comes back from a rounded pixel, so it
    // may land up to two of these from 600.
    const double pixel = std::abs(xmap.invTransform(1) - xmap.invTransform(0));
    EXPECT_NEAR(cursor->get_x1_pos(), 600, 2 * pixel);
    // With 1000 samples over labels 0 .. 999, the marker stands on the cursor's sample position
    // truncated.
    EXPECT_EQ(marker("X1")->xValue(), std::trunc(cursor->get_x1_pos()));
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(cursor->is_selzone_visible());
}
