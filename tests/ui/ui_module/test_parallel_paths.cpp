// Every path that shares sample work among threads, run by a team of eight and by one
// thread on the same input: the bytes it leaves (samples, scale, status) must be the
// same, at lengths around the blocks the paths work in. A race shows up only now and
// then, so the team runs are repeated. Built twice: the short lengths, and the long ones
// (label "long"), each path only at the long lengths that reach what no short one does.
#include "../../math/math_test_util.h"
#include "commands_fixture.h"
#include "waveform_harness.h"

#include "cfg_file_main.h"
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
#include "lib_equation_compile.h"
#include "lib_file_io.h"
#include "lib_window_func.h"
#include "lib_wv_arith.h"
#include "lib_wv_extract.h"
#include "ui_coustom_comb.h"
#include "ui_draw_point.h"
#include "ui_preview_plot.h"
#include "ui_window_form_form.h"
#include "zqw_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using record_t = lib_wv_data_t<short int>;

#ifdef PARALLEL_PATHS_LONG
constexpr bool k_long_build = true;
#else
constexpr bool k_long_build = false;
#endif
const std::vector<uint32> k_lengths = {1, 2, 65535, 1048575, 1048577, 1572871};
// Long lengths, given to the paths that have something only they reach (see each path).
const std::vector<uint32> k_ten_million = {10000000};
const std::vector<uint32> k_text_limit = {uint32(CFG_TEXT_FILE_MAX_VALUES)};

// Team runs per length: many where a run is cheap.
int repeats_for(uint32 n)
{
    return n <= 65535 ? 6 : n <= 1572871 ? 3 : 1;
}

// The outcome of one run, as bytes: a status, the samples of a file, a scale. The one
// thread's run keeps its bytes; a team's run is compared with them as it goes, so no
// copy of a long file is made for it.
class outcome_t
{
public:
    // expected: the bytes to compare with; null to keep them instead.
    explicit outcome_t(const std::string *expected) : m_expected(expected) {}

    outcome_t &status(int32 s) { return put(&s, sizeof(s)); }
    outcome_t &value(double v) { return put(&v, sizeof(v)); }
    outcome_t &samples(const std::vector<short int> &v) { return put(v.data(), v.size() * sizeof(short int)); }
    // The file's bytes (a missing file gives none).
    outcome_t &file(const std::string &path)
    {
        static std::vector<char> chunk(1u << 20);
        const lib_fd_t in = lib_open_read(path);
        for (uint64 at = 0; in.ok();) {
            const std::size_t got = lib_pread_all(in.get(), chunk.data(), chunk.size(), at);
            if (got == 0)
                break;
            append(chunk.data(), got);
            at += got;
        }
        return put("", 0);
    }
    outcome_t &record(const record_t &r) { return file(r.samples.path).value(r.amp).value(r.offset); }

    const std::string &bytes() const { return m_bytes; }
    testing::AssertionResult matches() const
    {
        if (m_first_difference == std::string::npos && m_at == m_expected->size())
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << m_at << " bytes against " << m_expected->size() << " of one thread, first different at byte "
               << std::min(m_first_difference, m_at);
    }

private:
    // Every part ends in a separator, so parts cannot run into each other.
    outcome_t &put(const void *p, std::size_t n)
    {
        append(p, n);
        append("|", 1);
        return *this;
    }
    void append(const void *p, std::size_t n)
    {
        const char *c = static_cast<const char *>(p);
        if (n == 0)
            return;
        if (!m_expected) {
            m_bytes.append(c, n);
            return;
        }
        if (m_first_difference == std::string::npos) {
            const std::size_t same = m_at < m_expected->size() ? std::min(n, m_expected->size() - m_at) : 0;
            if (same < n || std::memcmp(m_expected->data() + m_at, c, same) != 0) {
                std::size_t i = 0;
                while (i < same && (*m_expected)[m_at + i] == c[i])
                    ++i;
                m_first_difference = m_at + i;
            }
        }
        m_at += n;
    }

    const std::string *m_expected;
    std::string m_bytes;
    std::size_t m_at = 0;
    std::size_t m_first_difference = std::string::npos;
};

// The pieces copied to a file of their own while their display is extracted: the status,
// the display points and the file's samples.
void copy_and_show(const std::vector<lib_wv_piece_t> &pieces, outcome_t &o)
{
    std::vector<short int> shown;
    const std::string copy = "copy_of_pieces.bin";
    int32 rc = 0;
    {
        lib_fd_t out = lib_open_trunc(copy);
        rc = lib_math_copy_and_extract(pieces, out.get(), shown, 3000);
    }
    o.status(rc).samples(shown).file(copy);
    std::remove(copy.c_str());
}

record_t record_of(const std::vector<short int> &codes, float amp, float offset)
{
    record_t r;
    put_samples(r, codes, amp, offset);
    return r;
}

// The inputs of one length, made once for every run of a path.
struct inputs_t
{
    explicit inputs_t(uint32 length) : n(length), codes(scrambled_samples(length, 7)) {}
    uint32 n;
    std::vector<short int> codes;
};

using run_t = std::function<void(const inputs_t &, outcome_t &)>;

struct path_t
{
    std::string name;
    run_t run;
    uint32 min_length = 1;
    // The long build's lengths: none where the short lengths already show every split.
    std::vector<uint32> long_lengths = {};
};

// ---- generators ----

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

// ---- document edits ----

// An edit of the document window over samples n / 5 to n - 1 - n / 7.
run_t document_edit(std::function<void(ui_waveform_t *)> edit)
{
    return [edit](const inputs_t &in, outcome_t &o) {
        waveform_harness_t h(in.n);
        h.set_samples(in.codes);
        h.select_zone(double(in.n / 5), double(in.n - 1 - in.n / 7));
        edit(h.win.data());
        o.samples(h.samples());
    };
}

// Invert and mirror work in blocks of 1,048,576 samples, and the selection of 1,572,871
// samples (1,033,549) is one block: ten million gives them several. A shared file is
// then rewritten by four threads, a block each at a time (one thread below two blocks); in
// place, each block is negated by a team, or the blocks are swapped from both ends. Twenty
// million only adds blocks.
void add_document_edits(std::vector<path_t> &paths)
{
    // Through the edit commands the file is shared with the backup: it is rewritten.
    paths.push_back({"invert, file shared with the backup", document_edit([](ui_waveform_t *w) { w->invert_waveform(); }),
                     1, k_ten_million});
    paths.push_back({"invert in place", document_edit([](ui_waveform_t *w) { w->_do_invert_waveform(); }), 1,
                     k_ten_million});
    paths.push_back({"mirror, file shared with the backup", document_edit([](ui_waveform_t *w) { w->mirror_waveform(); }),
                     1, k_ten_million});
    paths.push_back({"mirror in place", document_edit([](ui_waveform_t *w) { w->_do_mirror_waveform(); }), 1,
                     k_ten_million});
    // A paste at the end of a copy of the first third at another scale that widens the
    // document's: every code mapped while the pieces are written and extracted (the
    // short lengths are below the model's shortest waveform); ten million gives the
    // map's blocks a team.
    paths.push_back({"widening paste", [](const inputs_t &in, outcome_t &o) {
                         waveform_harness_t h(in.n);
                         h.set_samples(in.codes);
                         lib_wv_data_t<short int> *copy = h.win->get_data();
                         put_samples(*copy, std::vector<short int>(in.codes.begin(), in.codes.begin() + (in.n + 2) / 3),
                                     3.0f, 0.75f);
                         h.win->wave_object->set_instr_type(INSTR_ZQW8000A); // takes the longer waveform
                         h.win->set_paste_mode(1);
                         const int32 rc = h.win->paste_copy_buffer();
                         EXPECT_EQ(rc, 0);
                         EXPECT_NE(h.win->get_wave_data()->amp, 2.0f) << "widened";
                         o.status(rc).record(*h.win->get_wave_data());
                     }, 65535, k_ten_million});
    // No long lengths: one pass of the team over the drawn values (full from 1,048,576
    // values on) and one write, at any length.
    paths.push_back({"drawing through editing points", [](const inputs_t &in, outcome_t &o) {
                         record_t rec = record_of(in.codes, 2.0f, 0.0f);
                         ui_preview_plot_t plot(nullptr);
                         ui_draw_point_t draw(&plot, nullptr);
                         draw.set_draw_type(5);
                         draw.add_or_move_point(0.0, -30000.0);
                         draw.add_or_move_point(double(in.n / 3), 25000.5);
                         draw.add_or_move_point(double(in.n - 1), 123.0);
                         draw.write_by_draw_type(rec);
                         o.record(rec);
                     }});
}

// ---- math ----

// The filter's team shares chunks of 16,384 samples (97 of them at 1,572,871); windows,
// arithmetic and equations split blocks of 1,048,576 samples (LIB_MATH_BLOCK_SAMPLES)
// among the full team, and 1,048,577 and 1,572,871 already have a second, shorter block,
// over the whole waveform and over a selection from n / 9 on. Longer lengths only add
// whole blocks: no long lengths, but for the equation's range below.
void add_math(std::vector<path_t> &paths)
{
    paths.push_back({"filter", [](const inputs_t &in, outcome_t &o) {
                         const record_t src = record_of(in.codes, 3.0f, 0.25f);
                         record_t dst;
                         ZqwFilter z;
                         const int32 rc = z.do_filter(&src, in.n, 48000.0f, 4000.0f, 4000.0f, 6000.0f, 6000.0f, -1.0f,
                                                      -1.0f, -40.0f, -40.0f, 0, 2, &dst);
                         o.status(rc).record(dst);
                     }});
    for (int k = 0; k <= int(lib_window_kind_t::force); ++k) {
        const auto kind = lib_window_kind_t(k);
        paths.push_back({"window " + std::to_string(k), [kind](const inputs_t &in, outcome_t &o) {
                             record_t src = record_of(in.codes, 3.5f, -0.25f), dst;
                             const float param = kind == lib_window_kind_t::gauss ? 2.5f : 4.0f;
                             o.status(lib_window_func().apply(kind, &src, &dst, param, 1.0f)).record(dst);
                         }});
    }
    paths.push_back({"window in place", [](const inputs_t &in, outcome_t &o) {
                         record_t rec = record_of(in.codes, 3.5f, -0.25f);
                         o.status(lib_window_func().window_blackman_in_place(&rec, 1.0f)).record(rec);
                     }});

    // The second operand as each source of the math dialog makes it: a library waveform,
    // a constant value (zero codes at an offset), the copy buffer amid its fill value.
    const struct
    {
        const char *name;
        std::function<record_t(const inputs_t &)> make;
    } sources[] = {
        {"library", [](const inputs_t &in) -> record_t {
             cfg_if_bswv_sine_t sine;
             sine.set_wv_len(in.n);
             sine.set_cycle(3);
             sine.create_wv_data();
             record_t r;
             r.assign(*sine.get_wv_data());
             return r;
         }},
        {"value", [](const inputs_t &in) -> record_t { return record_of(std::vector<short int>(in.n, 0), 2.0f, 1.5f); }},
        {"clipboard", [](const inputs_t &in) -> record_t {
             std::vector<short int> v(in.n, -9830);
             const std::vector<short int> copy = scrambled_samples(in.n / 2, 3);
             std::copy(copy.begin(), copy.end(), v.begin() + in.n / 4);
             return record_of(v, 1.5f, 0.375f);
         }},
    };
    const char *const ops[] = {"add", "sub", "mul", "div"};
    for (const auto &s : sources) {
        for (int op = 0; op < 4; ++op) {
            auto make = s.make;
            paths.push_back({std::string(ops[op]) + " " + s.name + " source", [make, op](const inputs_t &in, outcome_t &o) {
                                 const record_t a = record_of(in.codes, 3.0f, 0.25f);
                                 const record_t b = make(in);
                                 record_t out;
                                 o
                                     .status(lib_math_get_data_by(lib_math_op_t(op), &a, &b, &out,
                                                                  {0.0, double(in.n)}))
                                     .record(out);
                             }});
        }
    }
    using in_place_t = int32 (*)(const record_t *, uint32, record_t *, range_data_t);
    const in_place_t in_place[] = {lib_math_get_data_by_add, lib_math_get_data_by_sub, lib_math_get_data_by_mul,
                                   lib_math_get_data_by_div};
    for (int op = 0; op < 4; ++op) {
        const in_place_t fn = in_place[op];
        paths.push_back({std::string(ops[op]) + " in place over a selection", [fn](const inputs_t &in, outcome_t &o) {
                             const record_t a = record_of(in.codes, 3.0f, 0.25f);
                             record_t b = record_of(scrambled_samples(in.n, 5), 5.0f, -1.0f);
                             o.status(fn(&a, in.n, &b, {double(in.n / 9), double(in.n)})).record(b);
                         }});
    }

    // Ten million: the ranged line (x from 1 to n / 3) has a second block only once n / 3
    // passes 1,048,576. Twenty million only adds blocks.
    paths.push_back({"equation", [](const inputs_t &in, outcome_t &o) {
                         const QStringList lines = {"k1=2", "sin(2*pi*x*k1)*exp(0-x)",
                                                    QString("range(1,%1)").arg(std::max<uint32>(1, in.n / 3)),
                                                    "x^2-0.5"};
                         record_t result;
                         int32 line = 0;
                         lib_equation_span_t span;
                         const int32 rc = lib_equation_compile(lines, int32(in.n), &result, &line, &span);
                         o.status(rc).status(line).record(result).value(span.value_min).value(span.value_max);
                     }, 1, k_ten_million});
}

// ---- files ----

// Opens a file written for the length by `write` (once per length and format).
run_t file_open(const std::string &name, std::function<void(const inputs_t &, const std::string &)> write)
{
    return [name, write](const inputs_t &in, outcome_t &o) {
        const std::string path = std::to_string(in.n) + "_" + name;
        if (!lib_file_exists(path))
            write(in, path);
        record_t rec;
        cfg_file_main_t file(path);
        o.status(file.open_outside_file(path, rec)).record(rec);
    };
}

// Saves the samples in the program's own format for the path's extension.
void save_as(const inputs_t &in, const std::string &path)
{
    cfg_if_bswv_sine_t wave; // a carrier of samples and parameters only
    put_samples(*wave.get_wv_data(), in.codes, 3.0f, 0.5f);
    wave.set_amp(3.0f);
    wave.set_offset(0.5f);
    wave.set_wv_len(in.n);
    cfg_file_main_t file(path);
    // .bin saves answer 1, the text formats 0
    ASSERT_GE(file.save_outside_file(path, &wave), 0);
}

// Rows "index,volts" under a bare header, so the reader finds the levels itself. Each of
// the 65,536 value texts is formatted once: a formatted print per row is most of the
// long file's time under the sanitizers.
void write_bare_csv(const inputs_t &in, const std::string &path)
{
    std::vector<std::string> volts(65536);
    for (int code = -32768; code <= 32767; ++code) {
        char v[32];
        volts[std::size_t(code + 32768)].assign(v, std::size_t(std::snprintf(v, sizeof(v), "%.5f", code / 8192.0)));
    }
    std::string text = "xpos,value\n";
    text.reserve(std::size_t(in.n) * 18);
    char index[16];
    for (uint32 i = 0; i < in.n; ++i) {
        text.append(index, std::size_t(std::to_chars(index, index + sizeof(index), i + 1).ptr - index));
        text += ',';
        text += volts[std::size_t(in.codes[i] + 32768)];
        text += '\n';
    }
    write_file(path, text);
}

// The text files of 1,572,871 rows (25 and 27 MB) already span two chunks of 20,971,720
// bytes and four read windows of at most 8 MiB, each collected by the team while the
// next is read: ten million rows only add windows. Twenty million kept: the most values a text
// file may hold (CFG_TEXT_FILE_MAX_VALUES), read whole. A .bin is copied by the kernel,
// without a team or a limit below 2^32 samples: no long lengths.
void add_files(std::vector<path_t> &paths)
{
    paths.push_back({"open .csv with parameters", file_open("with_parameters.csv", save_as), 2, k_text_limit});
    paths.push_back({"open .csv without parameters", file_open("bare.csv", write_bare_csv), 2, k_text_limit});
    paths.push_back({"open .dat", file_open("columns.dat", save_as), 2, k_text_limit});
    paths.push_back({"open .bin", file_open("raw.bin", save_as), 2});
}

std::vector<path_t> all_paths()
{
    std::vector<path_t> paths;
    add_generators(paths);
    add_extraction(paths);
    add_document_edits(paths);
    add_math(paths);
    add_files(paths);
    if (k_long_build)
        paths.erase(std::remove_if(paths.begin(), paths.end(), [](const path_t &p) { return p.long_lengths.empty(); }),
                    paths.end());
    return paths;
}

void PrintTo(const path_t &path, std::ostream *os)
{
    *os << path.name;
}

class ParallelPaths : public testing::TestWithParam<path_t>
{
};

std::string case_name(const testing::TestParamInfo<path_t> &info)
{
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace

TEST_P(ParallelPaths, TeamOfEightGivesTheOneThreadBytes)
{
    const path_t &path = GetParam();
    for (const uint32 n : k_long_build ? path.long_lengths : k_lengths) {
        if (n < path.min_length)
            continue;
        SCOPED_TRACE(path.name + ", " + std::to_string(n) + " samples");
        const inputs_t in(n);
        outcome_t one_thread(nullptr);
        {
            test_team_scope_t one(1);
            path.run(in, one_thread);
        }
        test_team_scope_t team(8);
        for (int r = 0; r < repeats_for(n); ++r) {
            outcome_t run(&one_thread.bytes());
            path.run(in, run);
            ASSERT_TRUE(run.matches()) << "run " << r;
        }
    }
}

#ifdef PARALLEL_PATHS_LONG
INSTANTIATE_TEST_SUITE_P(LongPaths, ParallelPaths, testing::ValuesIn(all_paths()), case_name);
#else
INSTANTIATE_TEST_SUITE_P(Paths, ParallelPaths, testing::ValuesIn(all_paths()), case_name);
#endif

#ifndef PARALLEL_PATHS_LONG
// The window dialog's result reaches the document through the main window's OK exactly
// as the engine makes it with one thread.
TEST_F(Commands, WindowDialogResultIsTheOneThreadResult)
{
    constexpr uint32 n = 1572871;
    prompt_script_t prompts;
    window->set_new_wave_param(n, 1000.0f);
    ASSERT_EQ(0, window->open_new_wave_window(""));
    window->reset_new_wave_param();
    ui_waveform_t *doc = window->current_wave();
    ASSERT_NE(doc, nullptr);
    set_doc_samples(doc, scrambled_samples(n, 11));
    doc->get_wave_data()->amp = 2.5f;
    doc->get_wave_data()->offset = 0.125f;

    record_t expected;
    {
        test_team_scope_t one(1);
        record_t src;
        src.assign(*doc->get_wave_data());
        ASSERT_EQ(0, lib_window_func().window_hanning(&src, &expected, 1.0f));
    }
    test_team_scope_t team(8);
    QTest::mouseClick(window->controls.btn_window, Qt::LeftButton);
    ui_window_form_t *form = open_dialog<ui_window_form_t>(window.get());
    ASSERT_NE(form, nullptr);
    form->get_window_comb()->setCurrentIndex(int(lib_window_kind_t::hanning));
    emit form->get_window_comb()->activated(int(lib_window_kind_t::hanning));
    QTest::mouseClick(form->get_form()->btn_ok, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(same_samples(contents(expected), doc_samples(doc)));
    EXPECT_EQ(expected.amp, doc->get_wave_data()->amp);
    EXPECT_EQ(expected.offset, doc->get_wave_data()->offset);
}
#endif
