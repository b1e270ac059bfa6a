// Document-window edits on 20,971,520 samples: recording one undo step against `cp` of
// the 40 MB sample file to a new file (spawned directly) and the kernel's copy of it, and
// a horizontal line over 1,000,000 samples against an fwrite of 2 MB (the line's file
// write) and as a whole mouse move. BM_session: a user's session of edits in the main
// window at 1M, 20M and 100M samples, each edit beside the kernel's copy of the file.
#include "bench_copy_baseline.h"
#include "bench_window.h"
#include "bench_peak.h"
#include "cfg_if_wv.h"
#include "sim_visa_env.h"
#include "ui_draw_point.h"
#include "ui_paste_option.h"
#include "ui_plot_cursor.h"
#include "ui_ondrix.h"
#include "ui_preview_plot.h"
#include "ui_waveform.h"
#include "ui_wv_undo_stack.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32 k_points = 20971520;
constexpr uint32 k_line = 1000000;

void fill(lib_wv_data_t<short int> &rec, uint32 n)
{
    std::vector<short int> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<short int>(i * 7);
    rec.samples.truncate(0);
    for (uint32 at = 0; at < n; at += block.size())
        rec.samples.write(at, block.data(), std::min<uint32>(block.size(), n - at));
}

// One document window of k_points samples, shown whole.
std::unique_ptr<ui_waveform_t> make_document()
{
    std::unique_ptr<ui_waveform_t> win(new ui_waveform_t(nullptr, nullptr, k_points, 1000.0f, nullptr));
    fill(*win->get_wave_data(), k_points);
    win->set_saved(true);
    return win;
}

void BM_cp(benchmark::State &state)
{
    lib_wv_data_t<short int> rec;
    fill(rec, k_points);
    bench_copy_loop(state, rec.samples.path, bench_spawn_cp);
}

void BM_copy_file_range(benchmark::State &state)
{
    lib_wv_data_t<short int> rec;
    fill(rec, static_cast<uint32>(state.range(0)));
    bench_copy_loop(state, rec.samples.path, bench_copy_file_range);
}

// The same copy kept, as a session keeps each edit's file for its undo step: every copy
// takes memory the kernel has not just freed.
void BM_copy_file_range_kept(benchmark::State &state)
{
    lib_wv_data_t<short int> rec;
    fill(rec, static_cast<uint32>(state.range(0)));
    int k = 0;
    for (auto _ : state)
        if (!bench_copy_file_range(rec.samples.path, "bench_kept_" + std::to_string(k++) + ".bin"))
            state.SkipWithError("copy failed");
    while (k > 0)
        std::remove(("bench_kept_" + std::to_string(--k) + ".bin").c_str());
}

// Backup, change of the last sample, then the commit: equality test and two snapshots.
void BM_record_undo_step(benchmark::State &state)
{
    std::unique_ptr<ui_waveform_t> win = make_document();
    short int v = 1;
    for (auto _ : state) {
        win->backup_wave_data();
        state.PauseTiming();
        win->get_wave_data()->samples.set(k_points - 1, v++);
        state.ResumeTiming();
        win->commit_edit();
        state.PauseTiming();
        if (win->get_undo_stack()->count() != 1)
            state.SkipWithError("no step recorded");
        win->get_undo_stack()->clear();
        state.ResumeTiming();
    }
}

void BM_fwrite_2MB(benchmark::State &state)
{
    const std::vector<short int> block(k_line, 5);
    for (auto _ : state) {
        std::FILE *f = std::fopen("bench_fwrite.bin", "r+b");
        if (!f)
            f = std::fopen("bench_fwrite.bin", "wb");
        std::fwrite(block.data(), sizeof(short int), block.size(), f);
        std::fclose(f);
    }
    std::remove("bench_fwrite.bin");
}

void BM_hline_file_write(benchmark::State &state)
{
    lib_wv_data_t<short int> rec;
    fill(rec, k_points);
    short int v = 0;
    for (auto _ : state)
        draw_fill_run(rec, 1000, 1000 + k_line - 1, v++);
}

// One mouse move of a horizontal line: preview, file write, reload of the visible part.
void BM_hline_move(benchmark::State &state)
{
    std::unique_ptr<ui_waveform_t> win = make_document();
    win->show(); // the replots draw for real
    ui_draw_point_t *d = win->drawing;
    lib_wv_data_t<short int> &data = *win->get_wave_data();
    d->set_draw_type(2);
    d->set_start_point(1000, 100);
    double y = 0;
    for (auto _ : state)
        d->do_point_operate_by_mouse(UI_MOUSE_MOVE, nullptr, data, 1000 + k_line - 1, y++);
}

// The edits with whole-waveform file work, the display-scale conversions included, for
// the peak memory.
void BM_edit_chain(benchmark::State &state)
{
    std::unique_ptr<ui_waveform_t> win = make_document();
    for (auto _ : state) {
        win->cursor->set_selzone_range(0, k_points - 1);
        win->cursor->show_selzone(0, k_points - 1);
        win->set_select_kind(0);
        win->invert_waveform();
        win->mirror_waveform();
        win->do_copy_selected_wv();
        win->cursor->set_selzone_range(100, 1000099);
        win->set_select_kind(0);
        win->cut_waveform();
        win->set_paste_mode(1);
        win->backup_wave_data();
        win->paste_copy_buffer();
        win->commit_edit();
        win->get_undo_stack()->undo();
        ui_view_setting_t view = win->get_view_setting();
        win->apply_y_axis_setting(view);
        view.auto_scale = false;
        view.y_min = -3.0;
        win->apply_y_axis_setting(view);
        win->get_undo_stack()->clear();
    }
}

void write_bin(const std::string &path, uint32 n)
{
    lib_wv_data_t<short int> rec;
    fill(rec, n);
    lib_fd_t in = lib_open_read(rec.samples.path);
    lib_fd_t out = lib_create_fresh(path);
    if (in.ok() && out.ok())
        lib_copy_bytes(in.get(), 0, out.get(), 0, std::uint64_t(n) * 2);
}

double median_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.empty() ? 0.0 : v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

enum session_edit_t { k_invert, k_mirror, k_cut, k_paste, k_undo, k_redo, k_edits };
const char *const k_edit_names[k_edits] = {"invert", "mirror", "cut", "paste", "undo", "redo"};

void run_edit(ui_ondrix_t &window, ui_waveform_t &doc, int edit, uint32 stretch)
{
    switch (edit) {
    case k_invert:
    case k_mirror:
        doc.select_all();
        (edit == k_invert ? window.controls.edit_invert : window.controls.edit_mirror)->trigger();
        break;
    case k_cut:
        doc.cursor->set_selzone_range(100, 100 + stretch - 1);
        doc.cursor->show_selzone(100, 100 + stretch - 1);
        doc.set_select_kind(0);
        window.controls.edit_cut->trigger();
        break;
    case k_paste: {
        // The paste dialog's OK with "at the end".
        ui_paste_option_t *form = new ui_paste_option_t(&doc, false);
        form->set_paste_type(1);
        doc.paste_option_form_btn_slot_func(form, 3);
        break;
    }
    case k_undo:
        doc.get_undo_stack()->undo();
        break;
    case k_redo:
        doc.get_undo_stack()->redo();
        break;
    }
}

// A user's session in the main window, as the program shows it (its style sheet, the
// document maximised and painted on the offscreen platform): a waveform file of
// range(0) samples opened, then range(1) rounds of invert and mirror of the whole
// waveform, cut and paste (at the end) of a stretch of 1,000,000 samples (a tenth of
// shorter waveforms), undo and redo, each timed from the menu command to the repainted
// plot, the undo steps kept as a user keeps them. Counters per edit: the median and the
// largest time in ms ("<edit>_ms", "<edit>_max_ms"); "peak_mib", the peak resident
// memory of the session. The floor, one copy of the file, is BM_copy_file_range.
void BM_session(benchmark::State &state)
{
    const uint32 n = static_cast<uint32>(state.range(0));
    const uint32 rounds = static_cast<uint32>(state.range(1));
    const uint32 stretch = std::min<uint32>(1000000, n / 10);
    std::vector<double> times[k_edits];
    for (auto _ : state) {
        sim_visa_env_t no_instruments;
        std::unique_ptr<ui_ondrix_t> window = bench_shown_main_window();
        const std::string file = QDir::currentPath().toStdString() + "/session.bin";
        write_bin(file, n);
        window->open_file_slot_func(QString::fromStdString(file));
        ui_waveform_t *doc = window->current_wave();
        if (!doc || doc->get_wave_data()->samples.size() != n) {
            state.SkipWithError("the file did not open whole");
            return;
        }
        // A model whose waveforms may be that long, so that a paste is not refused.
        doc->wave_object->set_instr_type(INSTR_ZQW8000A);
        bench_paint_counter_t plot(doc->plot->canvas());
        bench_settle(plot, -1);
        bool painted = true;
        for (uint32 r = 0; r < rounds; ++r)
            for (int e = 0; e < k_edits; ++e) {
                const int before = plot.paints;
                const bench_clock::time_point t0 = bench_clock::now();
                run_edit(*window, *doc, e, stretch);
                painted = bench_settle(plot, before) && painted;
                times[e].push_back(bench_ms_since(t0));
            }
        if (!painted)
            state.SkipWithError("an edit was not painted");
        if (doc->get_wave_data()->samples.size() != n)
            state.SkipWithError("the session did not keep the length");
        doc->set_saved(true);
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::remove(file.c_str());
    }
    for (int e = 0; e < k_edits; ++e) {
        const std::string name = k_edit_names[e];
        state.counters[name + "_ms"] = median_of(times[e]);
        state.counters[name + "_max_ms"] = *std::max_element(times[e].begin(), times[e].end());
    }
    state.counters["peak_mib"] = bench_peak_kib() / 1024.0;
}

} // namespace

BENCHMARK(BM_cp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_copy_file_range)
    ->ArgName("points")
    ->Arg(1000000)
    ->Arg(k_points)
    ->Arg(100000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_copy_file_range_kept)
    ->ArgName("points")
    ->Arg(1000000)
    ->Arg(k_points)
    ->Arg(100000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);
BENCHMARK(BM_session)
    ->ArgNames({"points", "rounds"})
    ->Args({1000000, 5})
    ->Args({20971520, 5})
    ->Args({100000000, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_record_undo_step)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_fwrite_2MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_hline_file_write)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_hline_move)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_edit_chain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
