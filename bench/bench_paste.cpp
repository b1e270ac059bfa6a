// A paste at the end of a document of range(0) samples (20,971,520 or 100,000,000) of a
// copy of 1,000,000 samples, through the document window's paste_copy_buffer: with
// range(1) = 1 the copy lies at another scale beyond the document's, so the paste widens
// the document's scale and every code of the new content is mapped; with 2 it lies at
// another scale within the document's, so only the copy's codes are mapped; with 0 the
// copy is at the document's scale and its codes are copied as they are. BM_floor: the kernel's
// copy of the document's sample file to a new file, the floor an edit that writes the
// document anew is measured against. Each run times `k_runs` pastes (or copies), the
// document put back between them untimed, and gives their median as the counter "ms".
//
// The source uses only what the window offered before pastes rescaled, so that
// compare_paste.py can build it unchanged at the commits it compares with.
#include "bench_copy_baseline.h"
#include "cfg_if_wv.h"
#include "lib_file_io.h"
#include "ui_waveform.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int k_runs = 3;
constexpr uint32 k_copy = 1000000;

using ms_clock = std::chrono::steady_clock;

double ms_since(ms_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(ms_clock::now() - t0).count();
}

double median_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// Samples over the whole scale, a new value every few samples.
void fill(lib_wv_data_t<short int> &rec, uint32 n, int seed)
{
    std::vector<short int> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<short int>(int((i * 7919u + unsigned(seed)) % 65535u) - 32767);
    rec.samples.truncate(0);
    for (uint32 at = 0; at < n; at += block.size())
        rec.samples.write(at, block.data(), std::min<uint32>(block.size(), n - at));
}

void BM_paste(benchmark::State &state)
{
    const uint32 n = static_cast<uint32>(state.range(0));
    // The copy's amplitude and offset by range(1): -1 V .. 1 V (the document's scale),
    // -1 V .. 3 V (beyond it) and 0 V .. 1 V (within it).
    static const float k_copy_scale[3][2] = {{2.0f, 0.0f}, {4.0f, 1.0f}, {1.0f, 0.5f}};
    const float *copy_scale = k_copy_scale[state.range(1)];
    lib_wv_data_t<short int> original;
    fill(original, n, 1);
    original.amp = 2.0f;
    original.offset = 0.0f;
    std::unique_ptr<ui_waveform_t> win(new ui_waveform_t(nullptr, nullptr, n, 1000.0f, nullptr));
    // A model whose waveforms may be that long, so that the paste is not refused.
    win->wave_object->set_instr_type(INSTR_ZQW8000A);
    std::vector<double> times;
    for (auto _ : state) {
        for (int r = 0; r < k_runs; ++r) {
            if (win->set_wave_data(original) != 0) {
                state.SkipWithError("the document could not be set");
                return;
            }
            lib_wv_data_t<short int> *copy = win->get_data();
            fill(*copy, k_copy, 2);
            copy->amp = copy_scale[0];
            copy->offset = copy_scale[1];
            win->set_paste_mode(1);
            const ms_clock::time_point t0 = ms_clock::now();
            const int32 rc = win->paste_copy_buffer();
            times.push_back(ms_since(t0));
            if (rc != 0 || win->get_wave_data()->samples.size() != n + k_copy) {
                state.SkipWithError("the paste did not write the samples");
                return;
            }
        }
    }
    state.counters["ms"] = median_of(times);
    state.counters["widened"] = win->get_wave_data()->amp != 2.0f ? 1 : 0;
    win->set_saved(true);
}

void BM_floor(benchmark::State &state)
{
    lib_wv_data_t<short int> rec;
    fill(rec, static_cast<uint32>(state.range(0)), 1);
    const std::string to = "bench_floor_copy.bin";
    std::vector<double> times;
    for (auto _ : state) {
        for (int r = 0; r < k_runs; ++r) {
            std::remove(to.c_str());
            const ms_clock::time_point t0 = ms_clock::now();
            const bool ok = bench_copy_file_range(rec.samples.path, to);
            times.push_back(ms_since(t0));
            if (!ok)
                state.SkipWithError("copy failed");
        }
    }
    std::remove(to.c_str());
    state.counters["ms"] = median_of(times);
}

} // namespace

BENCHMARK(BM_paste)
    ->ArgNames({"points", "widen"})
    ->ArgsProduct({{20971520, 100000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_floor)
    ->ArgName("points")
    ->Arg(20971520)
    ->Arg(100000000)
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
