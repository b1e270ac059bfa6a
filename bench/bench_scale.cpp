// The document's scale and the main window's commands at range(0) samples (20,971,520 or
// 100,000,000), each step timed from the command to the repainted plot: File > Open of
// a .bin of samples over half the full scale ("open_bin") and, at 20,971,520, of a .csv
// whose parameter lines give 2 V while its values span -0.5 .. 0.5 V ("open_csv", the
// document then shown); Display Properties OK with Auto Scale ("auto_scale": the samples
// rewritten to the full scale of their span) and the same OK once more at once
// ("auto_scale_repeat": the samples fill the scale already, the scan and the redraw);
// OK with Auto Scale off and a range twice as wide as that full scale ("fixed_range":
// the samples rewritten to it); and the reload of the curve alone, the plot loaded anew
// from the document's samples ("reload"). The first paint after a step can land in heap
// memory the process has not touched yet, which depends on what earlier steps happened
// to allocate; Auto Scale after the fixed range ("auto_scale_refit": the second rewrite
// to the span in the process) and the same fixed range once more after it
// ("fixed_range_again") time their steps with the paint's memory in use already; Edit >
// Undo of that fixed range ("undo_range") and Edit > Redo of it ("redo_range").
// Then the commands on that document, a step that changes no sample timed until the
// events it leaves have run out: Save As .bin ("save_as_bin") and, at 20,971,520,
// .csv ("save_as_csv"), each to a name no file has, the written file synced by the
// save; Select All and Edit > Copy ("copy": the whole waveform into the copy buffer);
// Edit > Copy of a selected stretch of 1,000,000 samples ("copy_stretch"), Edit > Cut
// of it ("cut") and the paste dialog's OK with "at the end" ("paste": the stretch back,
// the count as it was); Waveform Math opened ("math_open": its first result, the
// library sine added over the whole document), "Math Data:" chosen and 1 V entered
// ("math_value": two recomputes), and OK ("math_ok": the document 1 V higher); "math"
// is the three together. Then Zoom X dragged with the mouse over the middle tenth of the
// canvas ("zoom_x"), a fixed range twice as wide as the full scale with the plot zoomed
// so ("fixed_range_zoomed": the shown tenth loaded anew), and its Undo ("undo_zoomed")
// and Redo ("redo_zoomed"). Then the scan of the samples' extremes alone ("scan") beside
// one read of the document's sample file by `cat` to /dev/null, the file warm ("cat").
// Last, after the steps above so that they meet the document as before, the whole
// waveform shown again (Fit to Window) and a fixed range that widens the full scale past
// 12 V, Waveform Properties' OK with a new frequency, the form opened (the samples backed
// up) before the step: 1 MHz, in the band whose bound takes the scale ("frequency": the
// times on the axis change, not a sample is read), 80 MHz, past the model's edge at 60
// MHz where its bound narrows to 12 V ("frequency_rescale": the samples rewritten to
// their volts at a scale the bound takes, in the same step), and Edit > Undo of that
// ("undo_frequency"). With BENCH_SCALE_FREQUENCY_UNCHECKED set (code from before the
// bound on a frequency, which rescales nothing), those three are timed, not checked.
// Counters in ms, and beside each step the pages the process touched for the first
// time in it ("<step>_faults") and the megabytes it read by read calls, page cache hits
// included ("<step>_read_mb"). With range(1) = 0 the three Auto Scale steps are left
// out: the commands then meet the heap as the open left it, whatever an Auto Scale of
// the code under test allocates. Each step ends with the deferred deletes it left (the
// dialogs it closed), as the program's event loop runs them. A process runs each step once; the files opened are
// written into the working folder once and kept for the next process.
//
// The source uses only what the main window offered before the curve of a new scale was
// taken from the rewrite, so that compare_scale.py can build it unchanged at an older commit.
#include "bench_window.h"
#include "cfg_if_wv.h"
#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "lib_file_io.h"
#include "sim_visa_env.h"
#include "ui_dspinbx_frame.h"
#include "ui_ondrix.h"
#include "ui_paste_option.h"
#include "ui_plot_cursor.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_view_property.h"
#include "ui_waveform.h"
#include "ui_wv_property_form.h"
#include "ui_wv_undo_stack.h"
#include "ui_wvmath_form.h"
#include "ui_wvmath_form_form.h"
#include "ui_xp_scale_draw.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32 k_csv_points = 20971520;
constexpr uint32 k_period = 1000;
constexpr uint32 k_stretch = 1000000;

bool exists(const std::string &path)
{
    return lib_file_length(path) > 0;
}

// A sine of period k_period over half the full scale, as codes.
short int code_at(uint32 i)
{
    return static_cast<short int>(std::lround(16383.0 * std::sin(2.0 * M_PI * (i % k_period) / k_period)));
}

void write_bin(const std::string &path, uint32 n)
{
    if (exists(path))
        return;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::vector<short int> block(1 << 20);
    for (uint32 at = 0; f && at < n; at += uint32(block.size())) {
        const uint32 k = std::min<uint32>(uint32(block.size()), n - at);
        for (uint32 i = 0; i < k; ++i)
            block[i] = code_at(at + i);
        std::fwrite(block.data(), sizeof(short int), k, f);
    }
    if (f)
        std::fclose(f);
}

// The same sine as volts of 2 V on 0 V, the parameter lines saying so.
void write_csv(const std::string &path, uint32 n)
{
    if (exists(path))
        return;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "data length,%u\r\nfrequency,1000.000000\r\namp,2.000000\r\noffset,0.000000\r\nphase,0.000000\r\n"
                    "\r\n\r\n\r\n\r\n\r\n\r\n\r\nxpos,value\r\n", n);
    std::vector<std::string> values(k_period);
    for (uint32 i = 0; i < k_period; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", code_at(i) * 2.0 / 65534.0);
        values[i] = text;
    }
    std::string out;
    for (uint32 i = 0; i < n; ++i) {
        char index[16];
        out.append(index, std::to_chars(index, index + sizeof index, i + 1).ptr);
        out += ',';
        out += values[i % k_period];
        out += "\r\n";
        if (out.size() > (1u << 22)) {
            std::fwrite(out.data(), 1, out.size(), f);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

// The bytes the process has read by read calls so far, page cache hits included; -1
// where the kernel does not say.
long long bytes_read()
{
    std::FILE *f = std::fopen("/proc/self/io", "r");
    if (!f)
        return -1;
    char key[32];
    long long value = 0, found = -1;
    while (found < 0 && std::fscanf(f, "%31s %lld", key, &value) == 2)
        if (std::strcmp(key, "rchar:") == 0)
            found = value;
    std::fclose(f);
    return found;
}

// The pages the process has touched for the first time so far, its threads included.
long minor_faults()
{
    struct rusage usage;
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : 0;
}

// `cat path > /dev/null`; false when it did not run to a good end.
bool cat_to_null(const std::string &path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>("cat"), const_cast<char *>(path.c_str()), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A mouse event of the left button (or none) at `at` on the plot's canvas, as the
// window system delivers it: to the canvas, passed up to the document when not taken.
void send_mouse(QWidget *canvas, QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(canvas->mapTo(canvas->window(), at)),
                  QPointF(canvas->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

// Zoom X from the toolbar's mode, dragged over the middle tenth of the canvas, the whole
// waveform shown.
void zoom_x_to_tenth(ui_waveform_t &doc)
{
    doc.set_zoom_mode(1);
    QWidget *canvas = doc.plot->canvas();
    const int y = canvas->height() / 2;
    const QPoint from(int(canvas->width() * 0.45), y), to(int(canvas->width() * 0.55), y);
    send_mouse(canvas, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send_mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send_mouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send_mouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Display Properties answered with `setting` and OK, as the main window takes it.
void display_properties(ui_ondrix_t &window, const ui_view_setting_t &setting)
{
    ui_view_property_t *form = new ui_view_property_t(&window, "bench", setting);
    window.view_property_form_btn_slot_func(form, 3);
}

// The events an open leaves (the new window's showing, its paints) run out.
void flush_events()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
}

void BM_scale(benchmark::State &state)
{
    const uint32 n = static_cast<uint32>(state.range(0));
    const std::string folder = QDir::currentPath().toStdString();
    const std::string bin = folder + "/bench_scale_" + std::to_string(n) + ".bin";
    const std::string csv = folder + "/bench_scale_" + std::to_string(n) + ".csv";
    write_bin(bin, n);
    if (n <= k_csv_points)
        write_csv(csv, n);
    for (auto _ : state) {
        sim_visa_env_t no_instruments;
        std::unique_ptr<ui_ondrix_t> window = bench_shown_main_window();
        const auto open = [&](const std::string &path, const char *counter) -> ui_waveform_t * {
            ui_waveform_t *before = window->current_wave();
            const long faults = minor_faults();
            const bench_clock::time_point t0 = bench_clock::now();
            window->open_file_slot_func(QString::fromStdString(path));
            flush_events();
            state.counters[counter] = bench_ms_since(t0);
            state.counters[std::string(counter) + "_faults"] = double(minor_faults() - faults);
            ui_waveform_t *doc = window->current_wave();
            return doc == before || !doc || doc->get_wave_data()->samples.size() != n ? nullptr : doc;
        };
        if (n <= k_csv_points && !open(csv, "open_csv")) {
            state.SkipWithError("the .csv did not open whole");
            return;
        }
        ui_waveform_t *doc = open(bin, "open_bin");
        if (!doc) {
            state.SkipWithError("the .bin did not open whole");
            return;
        }
        // A model that takes waveforms this long.
        doc->wave_object->set_instr_type(INSTR_ZQW8000A);
        bench_paint_counter_t plot(doc->plot->canvas());
        bool painted = true;
        const auto measured = [&](const char *counter, bool repaints, const std::function<void()> &step) {
            const int before = plot.paints;
            const long long read = bytes_read();
            const long faults = minor_faults();
            const bench_clock::time_point t0 = bench_clock::now();
            step();
            // A dialog answered through its slot closes with a deferred delete, which the
            // program's event loop runs and a bench's processEvents does not: left undone,
            // the forms pile up and the figures measure them.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (repaints)
                painted = bench_settle(plot, before) && painted;
            else
                flush_events();
            state.counters[counter] = bench_ms_since(t0);
            state.counters[std::string(counter) + "_faults"] = double(minor_faults() - faults);
            state.counters[std::string(counter) + "_read_mb"] = double(bytes_read() - read) / 1048576.0;
        };
        const auto timed = [&](const char *counter, const std::function<void()> &step) { measured(counter, true, step); };
        const auto settled = [&](const char *counter, const std::function<void()> &step) {
            measured(counter, false, step);
        };
        const bool auto_scales = state.range(1) != 0;
        ui_view_setting_t setting = doc->get_view_setting();
        setting.auto_scale = true;
        if (auto_scales) {
            timed("auto_scale", [&] { display_properties(*window, setting); });
            timed("auto_scale_repeat", [&] { display_properties(*window, setting); });
        }
        const float amp = doc->get_wave_data()->amp, offset = doc->get_wave_data()->offset;
        setting.auto_scale = false;
        setting.y_min = offset - amp;
        setting.y_max = offset + amp;
        timed("fixed_range", [&] { display_properties(*window, setting); });
        if (!(doc->get_wave_data()->amp > amp))
            state.SkipWithError("the fixed range did not widen the scale");
        timed("reload", [&] {
            plot_load_waveform_vector(doc->plot, doc->get_wave_data(), 3000);
            doc->plot->replot();
        });
        ui_view_setting_t fit = setting;
        fit.auto_scale = true;
        if (auto_scales)
            timed("auto_scale_refit", [&] { display_properties(*window, fit); });
        timed("fixed_range_again", [&] { display_properties(*window, setting); });
        const float ranged = doc->get_wave_data()->amp;
        timed("undo_range", [&] { window->undo_action()->trigger(); });
        timed("redo_range", [&] { window->redo_action()->trigger(); });
        if (doc->get_wave_data()->amp != ranged)
            state.SkipWithError("Redo did not give the fixed range back");
        const auto save_as = [&](const char *counter, const char *suffix, std::int64_t least) {
            const std::string path = folder + "/bench_scale_saved" + suffix;
            std::remove(path.c_str());
            settled(counter, [&] { window->save_file_slot_func(QString::fromStdString(path)); });
            if (lib_file_length(path) < least || !doc->is_saved())
                state.SkipWithError("Save As did not write the file");
            doc->set_saved(false);
            std::remove(path.c_str());
        };
        save_as("save_as_bin", ".bin", std::int64_t(n) * 2);
        if (n <= k_csv_points)
            save_as("save_as_csv", ".csv", std::int64_t(n) * 4);
        settled("copy", [&] {
            doc->select_all();
            window->controls.edit_copy->trigger();
        });
        if (doc->get_data()->samples.size() != n)
            state.SkipWithError("Copy did not take the whole waveform");
        const auto select_stretch = [&] {
            doc->cursor->set_selzone_range(100, 100 + k_stretch - 1);
            doc->cursor->show_selzone(100, 100 + k_stretch - 1);
            doc->set_select_kind(0);
        };
        settled("copy_stretch", [&] {
            select_stretch();
            window->controls.edit_copy->trigger();
        });
        if (doc->get_data()->samples.size() != k_stretch)
            state.SkipWithError("Copy did not take the stretch");
        timed("cut", [&] {
            select_stretch();
            window->controls.edit_cut->trigger();
        });
        if (doc->get_wave_data()->samples.size() != n - k_stretch)
            state.SkipWithError("Cut did not take the stretch out");
        timed("paste", [&] {
            // The paste dialog's OK with "at the end".
            ui_paste_option_t *form = new ui_paste_option_t(doc, false);
            form->set_paste_type(1);
            doc->paste_option_form_btn_slot_func(form, 3);
        });
        if (doc->get_wave_data()->samples.size() != n)
            state.SkipWithError("Paste did not put the stretch back");
        const auto volts_at = [&](uint32 i) {
            lib_wv_data_t<short int> &d = *doc->get_wave_data();
            return d.samples[i] / 32767.0 * d.amp / 2.0 + d.offset;
        };
        const double volts_before = volts_at(0);
        ui_wvmath_form_t *math = nullptr;
        settled("math_open", [&] {
            window->open_wvmath_form();
            math = window->findChild<ui_wvmath_form_t *>();
        });
        if (math) {
            settled("math_value", [&] {
                math->get_value_radio()->click();
                math->get_value_frame()->set_spinbox_value(1.0);
                math->get_value_frame()->enter_press_info_slot_func();
            });
            timed("math_ok", [&] { math->get_form()->btn_ok->click(); });
            for (const std::string suffix : {"", "_faults"})
                state.counters["math" + suffix] = state.counters["math_open" + suffix] +
                                                  state.counters["math_value" + suffix] +
                                                  state.counters["math_ok" + suffix];
        }
        if (!math || !(std::fabs(volts_at(0) - volts_before - 1.0) < 0.01))
            state.SkipWithError("Waveform Math did not add 1 V");
        timed("zoom_x", [&] { zoom_x_to_tenth(*doc); });
        const ui_xp_scale_draw_t *draw = doc->plot->get_xp_scale_draw();
        const double shown = draw->get_end_index() - draw->get_start_index() + 1.0;
        if (!(shown > n / 20.0 && shown < n / 5.0))
            state.SkipWithError("Zoom X did not show a tenth");
        const float amp_zoomed = doc->get_wave_data()->amp, offset_zoomed = doc->get_wave_data()->offset;
        ui_view_setting_t zoomed_range = doc->get_view_setting();
        zoomed_range.auto_scale = false;
        zoomed_range.y_min = offset_zoomed - amp_zoomed;
        zoomed_range.y_max = offset_zoomed + amp_zoomed;
        timed("fixed_range_zoomed", [&] { display_properties(*window, zoomed_range); });
        if (!(doc->get_wave_data()->amp > amp_zoomed))
            state.SkipWithError("the fixed range did not widen the zoomed document's scale");
        const float ranged_zoomed = doc->get_wave_data()->amp;
        timed("undo_zoomed", [&] { window->undo_action()->trigger(); });
        timed("redo_zoomed", [&] { window->redo_action()->trigger(); });
        if (doc->get_wave_data()->amp != ranged_zoomed)
            state.SkipWithError("Redo did not give the zoomed document's fixed range back");
        if (!painted)
            state.SkipWithError("a step was not painted");
        short int hi = 0, lo = 0;
        bench_clock::time_point t0 = bench_clock::now();
        const int scanned = doc->wave_object->get_wv_max_min(hi, lo);
        state.counters["scan"] = bench_ms_since(t0);
        if (scanned != 1 || !(hi > lo))
            state.SkipWithError("the scan found no span");
        const std::string samples = doc->get_wave_data()->samples.path;
        bool read = cat_to_null(samples);
        t0 = bench_clock::now();
        read = cat_to_null(samples) && read;
        state.counters["cat"] = bench_ms_since(t0);
        if (!read)
            state.SkipWithError("cat did not read the sample file");
        // Waveform Properties' OK with a new frequency, the whole waveform shown as the
        // fixed range had it, and the form opened (its samples backed up) before the step.
        // An older build of a compare script may predate the bound on a frequency: its
        // steps are then timed, not checked.
        const bool checked = std::getenv("BENCH_SCALE_FREQUENCY_UNCHECKED") == nullptr;
        const auto fail = [&](const char *what) {
            if (checked)
                state.SkipWithError(what);
        };
        window->controls.view_fit->trigger();
        flush_events();
        const instr_zqw_t model = doc->wave_object->get_instr_type();
        const double low_band = 1e6, high_band = 8e7;
        const float high_bound = instr_get_max_amp(model, float(high_band), LIB_CH1);
        if (*doc->wave_object->get_freq() == low_band ||
            instr_get_max_amp(model, float(*doc->wave_object->get_freq()), LIB_CH1) !=
                instr_get_max_amp(model, float(low_band), LIB_CH1) ||
            !(high_bound < instr_get_max_amp(model, float(low_band), LIB_CH1)))
            state.SkipWithError("the frequencies are not one within the document's band and one past its edge");
        // A full scale wider than the high band's bound, which the low one takes.
        const float mid = doc->get_wave_data()->offset;
        ui_view_setting_t wide_range = doc->get_view_setting();
        wide_range.auto_scale = false;
        wide_range.y_min = mid - 0.7 * high_bound;
        wide_range.y_max = mid + 0.7 * high_bound;
        display_properties(*window, wide_range);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        flush_events();
        const cfg_wv_scale_t wide{doc->get_wave_data()->amp, doc->get_wave_data()->offset};
        if (!(wide.amp > high_bound))
            state.SkipWithError("the fixed range did not widen the scale past the high band's bound");
        const std::vector<uint32> probes{0, k_period / 4, 3 * k_period / 4, n / 2 + k_period / 4, n - 1};
        const auto probe_volts = [&] {
            std::vector<double> v;
            for (uint32 i : probes)
                v.push_back(volts_at(i));
            return v;
        };
        const std::vector<double> wide_volts = probe_volts();
        const auto properties_ok = [&](const char *counter, bool repaints, double frequency) {
            window->open_wv_property_form();
            flush_events();
            ui_wv_property_form_t *form = window->findChild<ui_wv_property_form_t *>();
            if (!form) {
                state.SkipWithError("Waveform Properties did not open");
                return;
            }
            form->set_frequency(frequency);
            const int steps = doc->get_undo_stack()->count();
            measured(counter, repaints, [&] { window->wv_property_form_btn_slot_func(form, 3); });
            if (*doc->wave_object->get_freq() != frequency || doc->get_wave_data()->samples.size() != n ||
                doc->get_undo_stack()->count() != steps + 1)
                state.SkipWithError("Waveform Properties did not take the frequency as one step");
        };
        // The times on the axis change, the curve does not.
        properties_ok("frequency", false, low_band);
        // Within the band the scale is taken as it is: not a sample is read.
        if (cfg_wv_scale_t{doc->get_wave_data()->amp, doc->get_wave_data()->offset} != wide ||
            probe_volts() != wide_volts)
            state.SkipWithError("a frequency within the band changed the samples");
        if (!(state.counters["frequency_read_mb"] < n * sizeof(short int) / 1048576.0 / 100.0))
            fail("a frequency within the band read the samples");
        // Code that rescales nothing leaves the curve as it was: its step runs until its
        // events have run out.
        painted = true;
        properties_ok("frequency_rescale", checked, high_band);
        if (!painted)
            state.SkipWithError("the rescale was not painted");
        // Past the edge the samples keep their volts at a full scale the high band takes.
        const lib_wv_data_t<short int> &rescaled = *doc->get_wave_data();
        const double one_code = double(wide.amp) / 65534.0;
        const std::vector<double> rescaled_volts = probe_volts();
        bool volts_kept = true;
        for (std::size_t i = 0; i < probes.size(); ++i)
            volts_kept = volts_kept && std::fabs(rescaled_volts[i] - wide_volts[i]) <= one_code;
        if (!(rescaled.amp <= high_bound) ||
            !(std::fabs(double(rescaled.offset)) + rescaled.amp / 2.0 <= high_bound / 2.0 + one_code) || !volts_kept)
            fail("a frequency past the band's edge did not rescale the samples to their volts");
        painted = true;
        measured("undo_frequency", checked, [&] { window->undo_action()->trigger(); });
        if (*doc->wave_object->get_freq() != low_band ||
            cfg_wv_scale_t{doc->get_wave_data()->amp, doc->get_wave_data()->offset} != wide ||
            probe_volts() != wide_volts || doc->get_wave_data()->samples.size() != n)
            state.SkipWithError("Undo did not give the frequency, the scale and the samples back");
        if (!painted)
            state.SkipWithError("the Undo of the rescale was not painted");
        for (QMdiSubWindow *sub : window->get_sub_window_list())
            if (auto *w = qobject_cast<ui_waveform_t *>(sub->widget()))
                w->set_saved(true);
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

BENCHMARK(BM_scale)
    ->ArgNames({"points", "auto"})
    ->ArgsProduct({{k_csv_points, 100000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
