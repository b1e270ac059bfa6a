// The generators and the display extraction, with a team and with one thread.
#include "parallel_paths_harness.h"

#include "cfg_if_adwv_exp.h"
#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_adwv_sinc.h"
#include "cfg_if_adwv_stair_step.h"
#include "cfg_if_bswv_dc.h"
#include "cfg_if_bswv_noise.h"
#include "cfg_if_bswv_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_if_bswv_sine.h"
#include "cfg_if_bswv_square.h"
#include "cfg_if_digwv.h"
#include "cfg_wv_data_ops.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

template <typename W> run_t generator(std::function<void(W &)> setup)
{
    return [setup](const inputs_t &in, outcome_t &o) {
        W wv;
        wv.set_wv_len(in.n);
        setup(wv);
        o.status(wv.create_wv_data()).record(*wv.get_wv_data());
    };
}

template <typename W> run_t generator_of(std::function<W *()> make, std::function<void(W &)> setup)
{
    return [make, setup](const inputs_t &in, outcome_t &o) {
        std::unique_ptr<W> wv(make());
        wv->set_wv_len(in.n);
        setup(*wv);
        o.status(wv->create_wv_data()).record(*wv->get_wv_data());
    };
}

// Two pulses whose widths and delays add up to n samples at 1 GSa/s.
run_t multi_pulse()
{
    return [](const inputs_t &in, outcome_t &o) {
        cfg_if_adwv_multi_pulse_t mp;
        mp.set_instr_type(instr_zqw_t(0));
        const uint64 w1 = in.n / 3, d1 = in.n / 5, w2 = in.n / 7, d2 = in.n - w1 - d1 - w2;
        mp.set_pulse_list({{double(w1) * 1e-9, double(d1) * 1e-9}, {double(w2) * 1e-9, double(d2) * 1e-9}});
        o.status(mp.create_wv_data()).record(*mp.get_wv_data());
    };
}

// Up to 50,000,000 samples (CFG_GEN_CHUNK) a generator computes one chunk, in slabs of
// 65,536 that the full team shares from 1,048,577 samples on; at 1,572,871 eight threads
// already share 25 slabs, so ten or twenty million only add slabs: no long lengths, but
// for the sine's first period below.
void add_generators(std::vector<path_t> &paths)
{
    paths.push_back({"sine one cycle", generator<cfg_if_bswv_sine_t>([](auto &) {})});
    // Ten million: the first period (n / 7) is computed with a thread per 131,072 samples,
    // one thread for the 224,695 of 1,572,871 and the full team for the 1,428,571 of ten
    // million. Twenty million gives the same team, its period still kept in memory.
    paths.push_back({"sine seven cycles at 10 degrees", generator<cfg_if_bswv_sine_t>([](auto &w) {
                         w.set_cycle(7);
                         w.set_phase(10.0f);
                     }), 1, k_ten_million});
    paths.push_back({"square", generator<cfg_if_bswv_square_t>([](auto &w) {
                         w.set_cycle(3);
                         w.set_duty(30.0f);
                     })});
    paths.push_back({"pulse", generator<cfg_if_bswv_pulse_t>([](auto &w) { w.set_cycle(2); })});
    paths.push_back({"ramp", generator<cfg_if_bswv_ramp_t>([](auto &w) {
                         w.set_cycle(5);
                         w.set_symmetry(30.0f);
                         w.set_phase(-40.0f);
                     })});
    paths.push_back({"noise, fixed seed", generator<cfg_if_bswv_noise_t>([](auto &w) { w.use_fixed_seed(1234); })});
    paths.push_back({"dc", generator<cfg_if_bswv_dc_t>([](auto &w) { w.set_offset(0.75f); })});
    paths.push_back({"sinc", generator<cfg_if_adwv_sinc_t>([](auto &w) { w.set_zero_crossing(12); })});
    for (const bool up : {true, false})
        paths.push_back({up ? "stair step up" : "stair step down",
                         generator_of<cfg_if_adwv_stair_step_t>([up] { return new cfg_if_adwv_stair_step_t(up); },
                                                                [](auto &w) { w.set_step_count(2); })});
    for (const bool rise : {true, false})
        paths.push_back({rise ? "exponential rise" : "exponential fall",
                         generator_of<cfg_if_adwv_exp_t>([rise] { return new cfg_if_adwv_exp_t(rise); },
                                                         [](auto &w) { w.set_cycle(2); })});
    paths.push_back({"multi pulse", multi_pulse(), 4});
    paths.push_back({"digital pattern", [](const inputs_t &in, outcome_t &o) {
                         cfg_if_digwv_t wv;
                         wv.set_wv_len(in.n);
                         wv.init_wv_data();
                         o.record(*wv.get_wv_data());
                     }});
}

// ---- display extraction ----

// Ten million: the extraction takes a thread per 1,048,576 samples, so no short length
// gets a team at all and ten million gets one (the full one over the whole file), four
// stretches a thread. Twenty million adds nothing: the same teams and stretches, and its
// windows of 6,991 samples stay far below the 10,485,760 a scan holds at once
// (LIB_SCAN_CHUNK_SAMPLES).
void add_extraction(std::vector<path_t> &paths)
{
    paths.push_back({"display extraction of the whole file", [](const inputs_t &in, outcome_t &o) {
                         record_t src = record_of(in.codes, 2.0f, 0.0f);
                         std::vector<short int> shown;
                         o.status(lib_math_extract_data_to_vector(&src, shown, 3000)).samples(shown);
                     }, 1, k_ten_million});
    paths.push_back({"display extraction of a stretch", [](const inputs_t &in, outcome_t &o) {
                         record_t src = record_of(in.codes, 2.0f, 0.0f);
                         std::vector<short int> shown(2 * 3000);
                         const uint32 start = in.n / 3;
                         lib_math_extract_data(&src, in.n - start, shown.data(), 3000, start);
                         o.samples(shown);
                     }, 1, k_ten_million});
    paths.push_back({"copy of pieces with their display", [](const inputs_t &in, outcome_t &o) {
                         record_t src = record_of(in.codes, 2.0f, 0.0f);
                         const uint64 half = in.n / 2;
                         const std::vector<lib_wv_piece_t> pieces = {{src.samples.path, half, in.n - half},
                                                                     {src.samples.path, 0, half}};
                         copy_and_show(pieces, o);
                     }, 1, k_ten_million});
    // The same with codes mapped to another scale: the map's blocks of 262,144 samples
    // shared out among the scan's stretches, a thread per 1,048,576 mapped samples.
    paths.push_back({"copy of mapped pieces with their display", [](const inputs_t &in, outcome_t &o) {
                         record_t src = record_of(in.codes, 2.0f, 0.0f);
                         const uint64 third = in.n / 3;
                         const lib_code_map_t widen = lib_code_map_t::between(2.0, 0.0, 3.0, 0.75);
                         const std::vector<lib_wv_piece_t> pieces = {{src.samples.path, third, in.n - third, widen},
                                                                     {src.samples.path, 0, third},
                                                                     {src.samples.path, 0, third, widen}};
                         copy_and_show(pieces, o);
                     }, 1, k_ten_million});
    paths.push_back({"rescale of a record", [](const inputs_t &in, outcome_t &o) {
                         const record_t src = record_of(in.codes, 0.002f, 5.0f);
                         record_t dst;
                         o.status(lib_math_rescale_data(src, dst, 0.0031f, 5.0005f)).record(dst);
                     }, 1, k_ten_million});
}

std::vector<path_t> group_paths()
{
    std::vector<path_t> paths;
    add_generators(paths);
    add_extraction(paths);
    return paths;
}

} // namespace

PARALLEL_PATHS_INSTANTIATE(group_paths);
