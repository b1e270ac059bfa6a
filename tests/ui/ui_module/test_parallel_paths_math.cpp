// The math engines (filter, windows, arithmetic, equations), with a team and with one
// thread.
#include "parallel_paths_harness.h"

#include "cfg_if_bswv_sine.h"
#include "commands_fixture.h"
#include "lib_equation_compile.h"
#include "lib_window_func.h"
#include "lib_wv_arith.h"
#include "ui_coustom_comb.h"
#include "ui_window_form_form.h"
#include "zqw_filter.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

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

std::vector<path_t> group_paths()
{
    std::vector<path_t> paths;
    add_math(paths);
    return paths;
}

} // namespace

PARALLEL_PATHS_INSTANTIATE(group_paths);

#if !defined(PARALLEL_PATHS_LONG) && (!defined(PARALLEL_PATHS_SLICE) || PARALLEL_PATHS_SLICE == 0)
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
