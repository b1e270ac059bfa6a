// Every result near a rail is one the document's generator takes: Waveform Math (Value
// + 0 and x 1), the Equation Editor, a widening paste and the oscilloscope import, made
// as a user makes them at the top and bottom rail of every model over spans below, at and
// above its least amplitude, and a fixed range wider than the rails, each sent to a
// simulated generator of the model's class; the samples keep their volts.
#include "waveform_volts_fixture.h"

#include "cfg_instr_limit.h"
#include "sim_profile.h"
#include "ui_comm_mode.h"
#include "ui_coustom_comb.h"

#include <memory>

namespace {

constexpr uint32 k_rail_points = 16384; // a count every model takes
constexpr double k_freq = 1000.0;

enum way_t { by_math_add, by_math_mul, by_equation, by_paste, way_count };
const char *const k_ways[] = {"Math + 0", "Math x 1", "the Equation", "a widening paste"};
const char *const k_spans[] = {"below the least", "at the least", "above the least"};
const double k_span_shares[] = {0.5, 1.0, 3.0};

struct rail_row_t
{
    instr_zqw_t model;
    bool top;
    int span;
    way_t way;
    bool constant = false; // an Equation of a constant at the rail
    lib_ch_t ch = LIB_CH1; // the channel the document is made for
};

std::string row_name(const rail_row_t &r)
{
    return std::string(r.constant ? "the Equation of a constant" : k_ways[r.way]) + " at the " +
           (r.top ? "top" : "bottom") + " rail of model " + std::to_string(int(r.model)) +
           (r.ch == LIB_CH1 ? "" : " channel " + std::to_string(int(r.ch) + 1)) +
           (r.constant ? "" : std::string(", ") + k_spans[r.span]);
}

// The fatal failures of the running test so far: a row's own stop its work without
// ending the rows after it.
int fatal_failures()
{
    const testing::TestResult *r = testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); ++i)
        n += r->GetTestPartResult(i).fatally_failed();
    return n;
}

float least_of(instr_zqw_t model) { return *instr_get_min_amp(model); }
double rail_of(instr_zqw_t model, lib_ch_t ch) { return instr_get_max_amp(model, float(k_freq), ch) * 0.5; }

// The volts i of a sine over `span` from the rail inward, at the rail at its crest.
double from_rail(const rail_row_t &r, double span, uint32 i)
{
    const double inward = span * 0.5 * (1.0 - std::sin(2.0 * M_PI * i / 1000.0));
    return r.top ? rail_of(r.model, r.ch) - inward : inward - rail_of(r.model, r.ch);
}

// The scale a document of these volts has when its generator takes it.
cfg_wv_scale_t taken_scale(instr_zqw_t model, lib_ch_t ch, const std::vector<double> &v)
{
    return cfg_scale_spanning(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                              least_of(model), instr_get_max_amp(model, float(k_freq), ch));
}

// The copy's width, in eighths of the document's span, at which the scale spanning the
// copy and the document rounds its offset past the rail where the generator's bounds are
// not applied (none found for model 9's 3 V rails).
int paste_width(instr_zqw_t model, int span)
{
    static const int widths[][3] = {{14, 9, 2}, {10, 1, 3}, {9, 1, 1}};
    const int group = model == INSTR_ZQW5000 ? 1 : model == INSTR_ZQW1000 || model == INSTR_ZQW800 ? 2 : 0;
    return widths[group][span];
}

// Whole-mV offsets, from 0 V outward or from half a volt inside the rails inward, at
// which the model's largest amplitude less twice the offset, rounded to float, lands a
// step past a rail: where a fixed range's cap is hardest to take.
std::vector<double> offsets_rounded_past_a_rail(instr_zqw_t model, lib_ch_t ch, size_t count, bool from_rail)
{
    const float most = instr_get_max_amp(model, float(k_freq), ch);
    const int last = int(most * 500.0f) - 500;
    std::vector<double> out;
    for (int i = 1; out.size() < count && i < last; ++i)
        for (const int side : {1, -1}) {
            const int mv = from_rail ? last - i : i;
            const float offset = float(side * mv / 1000.0);
            const float amp = float(double(most) - 2.0 * std::fabs(double(offset)));
            if (out.size() < count &&
                (offset > instr_max_offset_within(most, amp) || offset < instr_min_offset_within(most, amp)))
                out.push_back(offset);
        }
    return out;
}

class RailDocuments : public DocumentVolts
{
protected:
    using DocumentVolts::DocumentVolts;
};

class RailResults : public RailDocuments
{
protected:
    explicit RailResults(std::vector<int> classes) : RailDocuments(generators(classes)), classes(std::move(classes)) {}

    static sim_process_t::instruments_t generators(const std::vector<int> &classes)
    {
        sim_process_t::instruments_t out;
        for (int c : classes)
            out.push_back({"", "generator:" + std::to_string(c)});
        return out;
    }

    // For each model every rail and span once, the ways in turning with the model: each
    // model has each way, and over the models each way has each rail and span. Beside
    // them, a constant at the rail from the Equation.
    std::vector<rail_row_t> rows() const
    {
        std::vector<rail_row_t> out;
        for (int m : classes) {
            for (int span = 0; span < 3; ++span)
                for (int top = 0; top < 2; ++top)
                    out.push_back({instr_zqw_t(m), top == 0, span, way_t((2 * span + top + m) % way_count)});
            out.push_back({instr_zqw_t(m), m % 2 == 0, 0, by_equation, true});
            // The model whose second channel has rails of its own.
            if (m == INSTR_ZQW1000) {
                out.push_back({instr_zqw_t(m), true, 0, by_equation, false, LIB_CH2});
                out.push_back({instr_zqw_t(m), false, 1, by_math_add, false, LIB_CH2});
            }
        }
        return out;
    }

    // The row's document made, changed and sent to the generator of its model's class.
    void run(const rail_row_t &r)
    {
        SCOPED_TRACE(row_name(r));
        const int fatal = fatal_failures();
        const double span = least_of(r.model) * k_span_shares[r.span];
        std::vector<double> want(k_rail_points);
        for (uint32 i = 0; i < k_rail_points; ++i)
            want[i] = from_rail(r, span, i);
        double slack = 0.5; // codes of the result's scale
        double float_slack = 0.0;
        prompt_script_t prompts;
        switch (r.way) {
        case by_math_add:
        case by_math_mul: {
            start_at(r.model, r.ch, want);
            if (fatal_failures() != fatal)
                return;
            want = volts();
            if (r.way == by_math_add)
                math_by_value([](ui_wvmath_form_t *f) { return f->get_form()->rdbtn_add; }, "0");
            else
                math_by_value([](ui_wvmath_form_t *f) { return f->get_form()->rdbtn_mul; }, "1");
            break;
        }
        case by_equation: {
            new_document(k_rail_points, float(k_freq));
            doc->wave_object->set_instr_type(r.model);
            doc->wave_object->set_ch(r.ch);
            const double rail = rail_of(r.model, r.ch);
            const double mid = r.constant ? 0.0 : (r.top ? rail - span * 0.5 : span * 0.5 - rail);
            QString text = r.constant ? QString::number(r.top ? rail : -rail, 'g', 17)
                                      : QString("%1+%2*sin(2*pi*x)").arg(mid, 0, 'g', 17).arg(span * 0.5, 0, 'g', 17);
            equation(k_rail_points, text);
            for (uint32 i = 0; i < k_rail_points; ++i) {
                const double wave = span * 0.5 * std::sin(2.0 * M_PI * i / k_rail_points);
                want[i] = r.constant ? (r.top ? rail : -rail) : mid + wave;
            }
            // The editor keeps its values as floats, codes them over their span, and the
            // least amplitude takes them once more.
            slack = 1.5;
            const float at = float(rail);
            float_slack = double(std::nextafter(at, INFINITY) - at);
            break;
        }
        case by_paste: {
            // The document's own samples beside the rail, then below them after a gap of
            // an eighth of their span, a copy as wide as paste_width says: the copy cut,
            // Y auto-scale fits the document to the rest, and the copy is pasted back.
            const double gap = span / 8.0, width = span * paste_width(r.model, r.span) / 8.0;
            for (uint32 i = k_rail_points / 2; i < k_rail_points; ++i) {
                const double inward = span + gap + width * 0.5 * (1.0 - std::sin(2.0 * M_PI * i / 1000.0));
                want[i] = r.top ? rail_of(r.model, r.ch) - inward : inward - rail_of(r.model, r.ch);
            }
            start_at(r.model, r.ch, want);
            if (fatal_failures() != fatal)
                return;
            want = volts();
            drag_zone(k_rail_points / 2, k_rail_points - 1);
            key(Qt::Key_X);
            ASSERT_EQ(doc->get_wv_len(), k_rail_points / 2);
            display_properties(true);
            paste("Append to the waveform");
            // Each piece rounded at the document's scale, at the fitted one, then at the
            // widened one.
            slack = 1.5;
            break;
        }
        case way_count:
            break;
        }
        if (fatal_failures() != fatal)
            return;
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        ASSERT_EQ(doc->get_wv_len(), k_rail_points);
        expect_sent(r.model, r.ch, want, slack, float_slack);
    }

    // A document of the model and channel holding `v` at the scale its generator takes.
    void start_at(instr_zqw_t model, lib_ch_t ch, const std::vector<double> &v)
    {
        const cfg_wv_scale_t s = taken_scale(model, ch, v);
        const int fatal = fatal_failures();
        volts_document(s.amp, s.offset, v);
        if (fatal_failures() != fatal)
            return;
        doc->wave_object->set_instr_type(model);
        doc->wave_object->set_ch(ch);
        ASSERT_EQ(instr_check_wv_param(model, doc->wave_object, ch), 0) << "the document before";
    }

    // The document holds `want` within `slack` codes of its scale (and float_slack volts),
    // at least its least amplitude, and the generator of its model's class takes it.
    void expect_sent(instr_zqw_t model, lib_ch_t ch, const std::vector<double> &want, double slack,
                     double float_slack)
    {
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        EXPECT_GE(data->amp, least_of(model));
        const std::vector<double> now = volts();
        ASSERT_EQ(now.size(), want.size());
        const double code = data->amp / 65534.0;
        double worst = 0.0;
        for (size_t i = 0; i < now.size(); ++i)
            worst = std::max(worst, (std::fabs(now[i] - want[i]) - float_slack) / code);
        EXPECT_LE(worst, slack + 1e-3) << "codes away from the volts";
        const auto at = std::find(classes.begin(), classes.end(), int(model));
        ASSERT_NE(at, classes.end());
        EXPECT_EQ(send_prompts(false, generator_t(at - classes.begin()), int(ch)),
                  QStringList{"Send waveform to AWG successfully."})
            << std::setprecision(9) << data->amp << " V on " << data->offset << " V";
    }

    // A sine on each offset, Display Properties' fixed range far wider than the model's
    // rails: the full scale grows about the offset to the widest the model takes there, and
    // the generator takes it.
    struct range_row_t
    {
        instr_zqw_t model;
        lib_ch_t ch;
        double offset, swing; // the sine's middle and peak, V
        double y_min, y_max;  // the fixed range
    };
    std::vector<range_row_t> range_rows() const
    {
        std::vector<range_row_t> out;
        for (int m : classes) {
            for (const lib_ch_t ch : {LIB_CH1, LIB_CH2}) {
                if (ch == LIB_CH2 && m != INSTR_ZQW1000)
                    continue;
                for (const bool from_rail : {false, true})
                    for (double offset : offsets_rounded_past_a_rail(instr_zqw_t(m), ch, 2, from_rail))
                        out.push_back({instr_zqw_t(m), ch, offset, 0.5, -50.0, 50.0});
            }
            if (m == INSTR_ZQW6000X) {
                for (double offset : {0.73, 3.023, -1.03, 0.5})
                    out.push_back({instr_zqw_t(m), LIB_CH1, offset, 0.5, -20.0, 20.0});
                out.push_back({instr_zqw_t(m), LIB_CH1, -0.772277, 0.259114 / 2, -10.5, 10.25});
            }
        }
        return out;
    }
    void run_range(const range_row_t &r)
    {
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << "a sine of " << 2 * r.swing << " V on " << r.offset
                                        << " V, model " << int(r.model) << " channel " << int(r.ch) + 1
                                        << ", fixed " << r.y_min << " .. " << r.y_max << " V");
        const int fatal = fatal_failures();
        start_at(r.model, r.ch, sine_of(r.offset, r.swing, k_rail_points));
        if (fatal_failures() != fatal)
            return;
        const std::vector<double> want = volts();
        const float was = doc->get_wave_data()->amp;
        display_properties(false, r.y_min, r.y_max);
        if (fatal_failures() != fatal)
            return;
        EXPECT_GT(doc->get_wave_data()->amp, was) << "the full scale grew";
        // Each code rounded at the scale before, then at the grown one.
        expect_sent(r.model, r.ch, want, 1.0, 0.0);
    }

    std::vector<int> classes;
};

// The Send dialog lists six generators: the models in two groups.
class RailResultsFirstModels : public RailResults
{
protected:
    RailResultsFirstModels() : RailResults({0, 1, 2, 3, 4, 5}) {}
};

class RailResultsLastModels : public RailResults
{
protected:
    RailResultsLastModels() : RailResults({6, 7, 8, 9, 10}) {}
};

TEST_F(RailResultsFirstModels, EachIsOneTheGeneratorTakes)
{
    for (const rail_row_t &r : rows()) {
        run(r);
        close_all();
    }
}

TEST_F(RailResultsLastModels, EachIsOneTheGeneratorTakes)
{
    for (const rail_row_t &r : rows()) {
        run(r);
        close_all();
    }
}

TEST_F(RailResultsFirstModels, AFixedRangeWiderThanTheRailsGivesAScaleTheGeneratorTakes)
{
    for (const range_row_t &r : range_rows()) {
        run_range(r);
        close_all();
    }
}

TEST_F(RailResultsLastModels, AFixedRangeWiderThanTheRailsGivesAScaleTheGeneratorTakes)
{
    for (const range_row_t &r : range_rows()) {
        run_range(r);
        close_all();
    }
}

// The oscilloscope import (its waveform is for model 2's generator) of a trace at either
// rail, spanning below, at and above the least amplitude: the document is one the
// generator takes and every point keeps its volts.
class RailImport : public RailDocuments
{
protected:
    void SetUp() override
    {
        scope = std::make_shared<sim_engine_t>(sim_scope_profile(4));
        scope_resource = instruments.backend().add_usb(scope, "RAILS1");
        RailDocuments::SetUp();
    }

    std::shared_ptr<sim_engine_t> scope;
    std::string scope_resource;
};

TEST_F(RailImport, EachTraceIsOneTheGeneratorTakes)
{
    const instr_zqw_t model = INSTR_ZQW6000X;
    // The trace's frequency: ten divisions of 1 ms.
    const double rail = instr_get_max_amp(model, 100.0f, LIB_CH1) * 0.5;
    for (const bool top : {true, false})
        for (int span = 0; span < 3; ++span) {
            SCOPED_TRACE(std::string("a trace at the ") + (top ? "top" : "bottom") + " rail, " + k_spans[span]);
            // Codes -60 .. 0 or 0 .. 60 (two divisions) from the rail inward.
            sim_scope_channel_t &ch = scope->scope_channel(0);
            ch.vdiv = least_of(model) * k_span_shares[span] / 2.0;
            ch.ofst = top ? -rail : rail;
            ch.codes.clear();
            for (int i = 0; i < 1000; ++i)
                ch.codes.push_back(
                    int8_t(std::lround((top ? -30.0 : 30.0) * (1.0 + std::sin(2.0 * M_PI * i / 1000.0)))));
            ui_waveform_t *before = window->current_wave();
            prompt_script_t prompts;
            window->open_comm_form(UI_COMM_IMPORT, 0);
            ui_comm_form_t *f = open_dialog<ui_comm_form_t>(window.get());
            ASSERT_NE(f, nullptr);
            QTableWidget *table = f->form()->instrument_table;
            const QList<QTableWidgetItem *> found =
                table->findItems(QString::fromStdString(scope_resource), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            const QPoint at = table->visualItemRect(found[0]).center();
            QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseClick(f->form()->btn_connect, Qt::LeftButton);
            QTest::mouseClick(f->ch_rdbtns[0], Qt::LeftButton);
            f->points_combo->setCurrentIndex(0);
            QTest::mouseClick(f->import_btn, Qt::LeftButton);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            doc = window->current_wave();
            ASSERT_NE(doc, before);
            ASSERT_EQ(doc->wave_object->get_instr_type(), model);
            // The volts the import reads a code as: the scale's replies carry three digits.
            const float vdiv = std::stof(QString::number(ch.vdiv, 'E', 2).toStdString());
            const float ofst = std::stof(QString::number(ch.ofst, 'E', 2).toStdString());
            std::vector<double> want;
            for (int8_t c : ch.codes)
                want.push_back(static_cast<float>(c * ((long double)vdiv / 30.0L) - (long double)ofst));
            const lib_wv_data_t<short int> *data = doc->get_wave_data();
            EXPECT_GE(data->amp, least_of(model));
            const std::vector<double> now = volts();
            ASSERT_EQ(now.size(), want.size());
            double worst = 0.0;
            for (size_t i = 0; i < now.size(); ++i)
                worst = std::max(worst, std::fabs(now[i] - want[i]) / (data->amp / 65534.0));
            EXPECT_LE(worst, 0.5 + 1e-3) << "codes away from the volts";
            EXPECT_EQ(send_prompts(false, class2), QStringList{"Send waveform to AWG successfully."})
                << std::setprecision(9) << data->amp << " V on " << data->offset << " V";
            close_all();
        }
}

} // namespace
