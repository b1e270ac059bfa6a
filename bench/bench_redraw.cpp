// The redraw of an extracted view (a replot of the plot already loaded, painted offscreen
// as the document window paints it, canvas 1280 x 700, axes and grid shown), of a
// waveform of 20,971,520 and of 100,000,000 samples, against the redraw before display
// points were strokes (one sample a window, 3000 points, bench_extraction_before.cpp),
// in one run. Two waveforms: "sine", a full-scale sine of 1000 samples a period (each
// window holds several periods: every stroke spans the whole height, where the point
// before was a sample near zero), and "ramp", the extraction benchmark's slow ramp with
// spikes (its largest jumps, the wraps, made the points before a full-height zigzag too). Three plots: "new" (the 3000 strokes, drawn column by column), "before"
// (the 3000 single points, stroked) and "stroker" (the 3000 strokes stroked as one
// polyline, as they were drawn before the column drawing). Rounds alternate "new" and
// "before" (the slow "stroker" is timed after them), at the pen widths the user can
// choose (1 and 2 pixels, 2 the default); the counters are medians: "w<width>_new_ms", "w<width>_before_ms", "w<width>_stroker_ms", the ratios
// "w<width>_x_before" (new / before) and "w<width>_stroker_x_before", and "load", the
// one-minute load average at the end.
#include "bench_extraction_before.h"
#include "bench_waveforms.h"
#include "lib_wv_extract.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_qwt_plot_curve.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <qwt_plot_canvas.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr uint32 k_points = 3000;
constexpr int k_rounds = 101;
constexpr int k_stroker_rounds = 5;

enum shape_t
{
    SINE,
    RAMP,
};

// n samples of the shape.
std::unique_ptr<lib_wv_data_t<short int>> make_waveform(uint32 n, shape_t shape)
{
    if (shape == RAMP)
        return bench_make_waveform(n, bench_ramp_code);
    std::vector<short int> period(1000);
    for (std::size_t i = 0; i < period.size(); ++i)
        period[i] = static_cast<short int>(std::lround(32767.0 * std::sin(2.0 * M_PI * double(i) / 1000.0)));
    return bench_make_waveform(n, [&period](uint32 s) { return period[s % 1000]; });
}

// A plot as the document window shows one: axes, grid, painted straight into the window.
std::unique_ptr<ui_preview_plot_t> shown_plot()
{
    auto plot = std::make_unique<ui_preview_plot_t>();
    plot->set_axis_show(true);
    plot->set_grid_show(true);
    plot->set_time_scale_show(false);
    if (QwtPlotCanvas *canvas = qobject_cast<QwtPlotCanvas *>(plot->canvas()))
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    plot->resize(1400, 780);
    plot->show();
    QApplication::processEvents();
    // grow the plot by what its axes take, for a 1280 x 700 canvas
    const QSize canvas = plot->canvas()->size();
    plot->resize(plot->width() + 1280 - canvas.width(), plot->height() + 700 - canvas.height());
    QApplication::processEvents();
    return plot;
}

double redraw_seconds(ui_preview_plot_t &plot)
{
    clock_type::time_point t0 = clock_type::now();
    plot.replot();
    QApplication::processEvents();
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double load_average()
{
    double load = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

void BM_redraw(benchmark::State &state)
{
    const uint32 n = static_cast<uint32>(state.range(0));
    auto data = make_waveform(n, static_cast<shape_t>(state.range(1)));
    std::unique_ptr<ui_preview_plot_t> now = shown_plot(), stroked = shown_plot(), before = shown_plot();
    plot_load_waveform(now.get(), data.get(), n, k_points);
    plot_load_waveform(stroked.get(), data.get(), n, k_points);
    std::vector<int16> before_points(k_points);
    bench_extract_before(data.get(), n, before_points.data(), k_points, 0);
    before->set_index_range(0, n - 1);
    before->plot_wv_data(before_points.data(), k_points);
    // the stroker drawing the strokes: the curve as it was before the column drawing
    stroked->get_curve(0)->set_strokes(false);
    if (now->canvas()->size() != QSize(1280, 700)) {
        state.SkipWithError("the canvas is not 1280 x 700");
        return;
    }
    for (auto _ : state) {
        for (int width : {1, 2}) {
            for (ui_preview_plot_t *p : {now.get(), stroked.get(), before.get()}) {
                p->set_curve_pen(QColor(255, 255, 0), width - 1);
                redraw_seconds(*p); // a warm-up draw at this width
            }
            std::vector<double> t_new, t_before, t_stroked;
            for (int round = 0; round < k_rounds; ++round) {
                if (round % 2 == 0) {
                    t_new.push_back(redraw_seconds(*now));
                    t_before.push_back(redraw_seconds(*before));
                } else {
                    t_before.push_back(redraw_seconds(*before));
                    t_new.push_back(redraw_seconds(*now));
                }
            }
            // apart: its draws take up to hundreds of milliseconds
            for (int round = 0; round < k_stroker_rounds; ++round)
                t_stroked.push_back(redraw_seconds(*stroked));
            const std::string w = "w" + std::to_string(width) + "_";
            state.counters[w + "new_ms"] = median(t_new) * 1e3;
            state.counters[w + "before_ms"] = median(t_before) * 1e3;
            state.counters[w + "stroker_ms"] = median(t_stroked) * 1e3;
            state.counters[w + "x_before"] = median(t_new) / median(t_before);
            state.counters[w + "stroker_x_before"] = median(t_stroked) / median(t_before);
        }
    }
    state.counters["load"] = load_average();
}

} // namespace

BENCHMARK(BM_redraw)
    ->ArgNames({"samples", "ramp"})
    ->ArgsProduct({{20971520, 100000000}, {SINE, RAMP}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // sample files are made in the working directory: keep them out of the build tree
    std::string tmpl = (std::filesystem::temp_directory_path() / "ondrix_bench_XXXXXX").string();
    std::vector<char> dir(tmpl.begin(), tmpl.end());
    dir.push_back('\0');
    if (!mkdtemp(dir.data()) || chdir(dir.data()) != 0)
        return 2;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir.data(), ec);
    return 0;
}
