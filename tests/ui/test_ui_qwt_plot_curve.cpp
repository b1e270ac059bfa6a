#include "large_blocks.h"
#include "lib_wv_extract.h"
#include "stroke_pictures.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_qwt_plot_curve.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

namespace {

const QColor k_pen(255, 255, 0);
constexpr uint32 k_points = 3000;

// The document window's plot: axes, grid, the canvas painted straight into the window.
struct shown_plot_t
{
    ui_preview_plot_t plot;

    shown_plot_t()
    {
        plot.resize(1280, 760);
        plot.set_axis_show(true);
        plot.set_grid_show(true);
        if (QwtPlotCanvas *canvas = qobject_cast<QwtPlotCanvas *>(plot.canvas()))
            canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
        plot.show();
        QApplication::processEvents();
    }

    QImage canvas_picture()
    {
        plot.replot();
        return plot.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Canvas column and row of a display position and a sample value (yRight).
    QPoint at(double position, double value) const
    {
        return QPoint(qRound(plot.canvasMap(QwtPlot::xBottom).transform(position)),
                      qRound(plot.canvasMap(QwtPlot::yRight).transform(value)));
    }
};

struct spike_t
{
    uint32 index;
    short value;
};

// n samples of a sine of the given period and amplitude, with one-sample spikes.
void write_waveform(lib_wv_data_t<short int> &data, uint32 n, double period, double amplitude,
                    const std::vector<spike_t> &spikes)
{
    std::vector<short int> s(n);
    for (uint32 i = 0; i < n; ++i)
        s[i] = static_cast<short int>(std::lround(amplitude * std::sin(2.0 * M_PI * i / period)));
    for (const spike_t &k : spikes)
        s[k.index] = k.value;
    data.samples.truncate(0);
    data.samples.write(0, s.data(), n);
}

void look(const QImage &img, const QString &name)
{
    const QString dir = qEnvironmentVariable("ONDRIX_LOOK_DIR");
    if (!dir.isEmpty())
        img.save(dir + "/" + name + ".png");
}

} // namespace

// An extracted view drawn column by column shows what the stroker drew for its strokes
// (see stroke_pictures.h for the tolerance), at every pen width the display properties
// offer and in every curve style; every one-sample spike keeps its height, and a sine
// denser than the windows fills its whole height.
TEST(UiQwtPlotCurve, ExtractedViewLooksAsTheStrokerDrewIt)
{
    const uint32 n = 600000;
    const std::vector<spike_t> spikes = {{20011, 30000}, {150001, -30000}, {299999, 31000}, {450017, -31500},
                                         {599999, 29000}};
    struct
    {
        const char *name;
        double period, amplitude;
    } shapes[] = {
        {"dense_sine", 37.0, 12000.0}, // many periods a window: a full band
        {"slow_sine", 41000.0, 20000.0},
    };
    const struct
    {
        const char *name;
        ui_curvv_show_t type;
    } styles[] = {{"lines", UI_CURVE_LINES}, {"hold", UI_CURVE_INVERTED_STEPS}, {"steps", UI_CURVE_STEPS}};

    shown_plot_t view;
    ui_qwt_plot_curve_t *curve = view.plot.get_curve(0);
    lib_wv_data_t<short int> data;
    for (const auto &shape : shapes) {
        write_waveform(data, n, shape.period, shape.amplitude, spikes);
        plot_load_waveform(&view.plot, &data, n, k_points);
        ASSERT_TRUE(curve->get_strokes());
        for (const auto &style : styles)
            for (int kind = 0; kind <= 3; ++kind) {
                const int width = kind + 1;
                SCOPED_TRACE(std::string(shape.name) + ", " + style.name + ", pen " + std::to_string(width));
                view.plot.set_curve_type(style.type);
                view.plot.set_curve_pen(k_pen, kind);
                const QImage drawn = view.canvas_picture();
                curve->set_strokes(false);
                const QImage reference = view.canvas_picture();
                curve->set_strokes(true);
                const QString name = QString("%1_%2_pen%3").arg(shape.name, style.name).arg(width);
                look(drawn, name);
                look(reference, name + "_stroker");

                const stroke_picture_diff_t d = compare_stroke_pictures(reference, drawn, k_pen.rgb());
                EXPECT_TRUE(d.invisible(width)) << d.text();
                EXPECT_GT(d.drawn, 10000);
                for (const spike_t &k : spikes) {
                    const QPoint p = view.at(lib_display_point_of(k.index, n, k_points), k.value);
                    const std::pair<int, int> rows = curve_rows(drawn, p.x() - 1, p.x() + 1, k_pen.rgb());
                    if (k.value > 0)
                        EXPECT_LE(rows.first, p.y() + 1) << "spike at sample " << k.index;
                    else
                        EXPECT_GE(rows.second, p.y() - 1) << "spike at sample " << k.index;
                }
                if (shape.period < 100) {
                    const QPoint top = view.at(1000.5, shape.amplitude), bottom = view.at(1000.5, -shape.amplitude);
                    const std::pair<int, int> rows = curve_rows(drawn, top.x(), top.x(), k_pen.rgb());
                    EXPECT_LE(rows.first, top.y() + 1);
                    EXPECT_GE(rows.second, bottom.y() - 1);
                }
            }
    }
}

// A plot paints its curve again at every change: an extracted view drawn column by column
// keeps its polyline and columns from paint to paint (and from plot to plot), at every
// pen width and curve style, instead of blocks of their size made anew that were fresh
// pages at each paint.
TEST(UiQwtPlotCurve, PaintingAgainMakesNoLargeBlock)
{
    if (!large_blocks_t::available())
        GTEST_SKIP() << "counting blocks needs the address sanitizer's allocation hooks";
    lib_wv_data_t<short int> data;
    write_waveform(data, 600000, 37.0, 12000.0, {{20011, 30000}, {450017, -31500}});
    shown_plot_t shown;
    plot_load_waveform(&shown.plot, &data, 600000, k_points);
    ASSERT_TRUE(shown.plot.get_curve(0)->get_strokes());
    const ui_curvv_show_t styles[] = {UI_CURVE_LINES, UI_CURVE_STEPS, UI_CURVE_INVERTED_STEPS};
    for (ui_curvv_show_t style : styles)
        for (int width_kind = 0; width_kind < 4; ++width_kind) {
            SCOPED_TRACE("style " + std::to_string(style) + ", pen kind " + std::to_string(width_kind));
            shown.plot.set_curve_type(style);
            shown.plot.set_curve_pen(k_pen, width_kind);
            const QImage first = shown.canvas_picture();
            large_blocks_t blocks(32 * 1024);
            shown.plot.canvas()->repaint();
            EXPECT_EQ(blocks.count(), 0);
            EXPECT_EQ(shown.plot.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32), first);
        }
}

// Every way a plot is loaded says whether its points are strokes: only an extraction's
// are, so a plain view is drawn by the stroker exactly as before.
TEST(UiQwtPlotCurve, OnlyExtractedViewsAreDrawnAsStrokes)
{
    lib_wv_data_t<short int> data;
    write_waveform(data, 40000, 500.0, 9000.0, {});
    std::vector<float> long_volts(40000, 0.5f), short_volts(2000, 0.5f);
    ui_preview_plot_t plot;
    ui_qwt_plot_curve_t *curve = plot.get_curve(0);
    const struct
    {
        const char *name;
        std::function<void()> load;
        bool strokes;
    } cases[] = {
        {"long waveform", [&] { plot_load_waveform(&plot, &data, 40000, k_points); }, true},
        {"short stretch", [&] { plot_load_waveform_part(&plot, 100, &data, 30000, k_points); }, false},
        {"long stretch", [&] { plot_load_waveform_part(&plot, 100, &data, 30001, k_points); }, true},
        {"whole waveform read", [&] { plot.plot_wv_data(data, true); }, false},
        {"long vector", [&] { plot_load_waveform_vector(&plot, &data, k_points); }, true},
        {"long volts", [&] { plot_load_float_vector(&plot, long_volts, k_points); }, true},
        {"short volts", [&] { plot_load_float_vector(&plot, short_volts, k_points); }, false},
        {"long range", [&] { plot_load_waveform_range(&plot, &data, 0, 39999, k_points); }, true},
        {"short vector", [&] { plot_load_waveform_vector(&plot, &data, 20000); }, false},
    };
    for (const auto &c : cases) {
        c.load();
        EXPECT_EQ(curve->get_strokes(), c.strokes) << c.name;
    }
}

// Painters the column picture is not made for (a scaled or half-pixel-shifted painter,
// antialiasing, a translucent or dashed pen, a fill) get the stroker's own drawing.
TEST(UiQwtPlotCurve, OtherPaintersGetTheStrokersDrawing)
{
    QVector<QPointF> points;
    for (int i = 0; i < 800; ++i)
        points << QPointF(i, 9000 * std::sin(i * 0.9)) << QPointF(i, -7000 * std::cos(i * 1.3));
    const struct
    {
        const char *name;
        std::function<void(QPainter &, ui_qwt_plot_curve_t &)> set;
    } cases[] = {
        {"scaled", [](QPainter &p, ui_qwt_plot_curve_t &) { p.scale(1.5, 1.5); }},
        {"half-pixel shift", [](QPainter &p, ui_qwt_plot_curve_t &) { p.translate(0.5, 0.25); }},
        {"antialiased", [](QPainter &p, ui_qwt_plot_curve_t &) { p.setRenderHint(QPainter::Antialiasing); }},
        {"translucent pen", [](QPainter &, ui_qwt_plot_curve_t &c) { c.setPen(QColor(255, 255, 0, 128), 2); }},
        {"dashed pen", [](QPainter &, ui_qwt_plot_curve_t &c) { c.setPen(QColor(255, 255, 0), 2, Qt::DashLine); }},
        {"round caps", [](QPainter &, ui_qwt_plot_curve_t &c) {
             c.setPen(QPen(QColor(255, 255, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
         }},
        {"filled", [](QPainter &, ui_qwt_plot_curve_t &c) { c.setBrush(QColor(0, 0, 255)); }},
        {"fitted", [](QPainter &, ui_qwt_plot_curve_t &c) { c.setCurveAttribute(QwtPlotCurve::Fitted); }},
    };
    QwtScaleMap x_map, y_map;
    x_map.setPaintInterval(0, 399);
    x_map.setScaleInterval(0, 799);
    y_map.setPaintInterval(199, 0);
    y_map.setScaleInterval(-10000, 10000);
    for (const auto &c : cases) {
        QImage pictures[2];
        for (int strokes = 0; strokes < 2; ++strokes) {
            ui_qwt_plot_curve_t curve;
            curve.setSamples(points);
            curve.setPen(k_pen, 2);
            curve.set_strokes(strokes);
            QImage img(400, 200, QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter p(&img);
            c.set(p, curve);
            curve.draw(&p, x_map, y_map, QRectF(0, 0, 400, 200));
            p.end();
            pictures[strokes] = img;
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << c.name;
    }
}
