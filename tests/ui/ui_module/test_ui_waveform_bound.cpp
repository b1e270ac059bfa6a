// The document's full scale is one its model's generator takes, whichever way it came:
// the Equation of a constant at a rail, a new frequency across a band edge (Waveform
// Properties, or a Cut that keeps the sample rate), a .csv saved from another model. Each
// made as a user makes it through the main window and sent to a simulated generator of the
// document's model class; the samples keep their volts, and a change is one step.
#include "dialogs_untouched_fixture.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "ui_coustom_comb.h"
#include "ui_xp_scale_draw.h"

#include <iomanip>

namespace {

constexpr uint32 k_points = 16384; // a count every model takes

// The generators the Send dialog lists here, by model class: generator_t(i) is the i-th.
const int k_classes[] = {0, 1, 2, 5, 7, 9};

class DocumentBound : public DialogsUntouched
{
protected:
    DocumentBound() : DialogsUntouched(generators()) {}

    static sim_process_t::instruments_t generators()
    {
        sim_process_t::instruments_t out;
        for (int c : k_classes)
            out.push_back({"", "generator:" + std::to_string(c)});
        return out;
    }
    static generator_t generator_of(instr_zqw_t model)
    {
        const auto at = std::find(std::begin(k_classes), std::end(k_classes), int(model));
        return generator_t(at - std::begin(k_classes));
    }

    std::vector<double> volts() const { return exact_volts(doc); }
    // The largest distance of the document's volts from `want`, in codes of its scale.
    double codes_off(const std::vector<double> &want) const
    {
        const std::vector<double> v = volts();
        if (v.size() != want.size())
            return INFINITY;
        double worst = 0.0;
        for (size_t i = 0; i < v.size(); ++i)
            worst = std::max(worst, std::fabs(v[i] - want[i]));
        return worst / (doc->get_wave_data()->amp / 65534.0);
    }
    std::string scale_text() const
    {
        std::ostringstream s;
        s << std::setprecision(9) << doc->get_wave_data()->amp << " V on " << doc->get_wave_data()->offset << " V";
        return s.str();
    }
    // The document sent on its channel to the generator of its model's class: the prompts.
    QStringList send_to_own_model()
    {
        const cfg_if_wv_t *w = doc->wave_object;
        return send_prompts(false, generator_of(w->get_instr_type()), int(w->get_ch()));
    }
    void expect_sent()
    {
        EXPECT_EQ(send_to_own_model(), QStringList{"Send waveform to AWG successfully."}) << scale_text();
    }

    // A sine of the model from the Standard Waveform dialog: the model picked, then the
    // amplitude and offset typed in mV, OK.
    void model_sine(instr_zqw_t model, const char *amp_mv, const char *offset_mv, uint32 points = k_points)
    {
        new_document(points, 1000.0f);
        model_sine_into(model, points, amp_mv, offset_mv);
    }
    // Waveform Properties with the frequency typed in Hz, then OK: the document takes it.
    void waveform_frequency(const char *hz)
    {
        properties_frequency(hz);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(*doc->wave_object->get_freq(), std::atof(hz));
    }
    // The model, then the channel, picked in an instrument-model frame as a user picks them.
    static void pick(ui_instr_model_form_t *m, instr_zqw_t model, lib_ch_t ch)
    {
        m->model_comb->setCurrentIndex(static_cast<int>(model));
        emit m->model_comb->activated(static_cast<int>(model));
        for (ui_coustom_comb_t *c : {m->four_ch_comb, m->two_ch_comb, m->one_ch_comb})
            if (c->isVisible()) {
                c->setCurrentIndex(static_cast<int>(ch));
                emit c->activated(static_cast<int>(ch));
            }
    }
    // The channel the frame shows: the index of its one channel combo in view, else -1.
    static int shown_channel(ui_instr_model_form_t *m)
    {
        int shown = -1, in_view = 0;
        for (ui_coustom_comb_t *c : {m->four_ch_comb, m->two_ch_comb, m->one_ch_comb})
            if (c->isVisible()) {
                shown = c->currentIndex();
                ++in_view;
            }
        return in_view == 1 ? shown : -1;
    }
    // The Equation Editor from its tool-bar button, `prepare` run on it, then `text`
    // compiled and OK: the document made is current.
    void equation_by(const std::function<void(ui_equation_form_t *)> &prepare, const QString &text)
    {
        click(window->commands.btn_equation);
        ui_equation_form_t *f = dialog<ui_equation_form_t>();
        ASSERT_NE(f, nullptr);
        prepare(f);
        ASSERT_FALSE(HasFatalFailure());
        f->get_form()->ptedit_cmd->setPlainText(text);
        click(f->get_form()->btn_compile);
        ASSERT_TRUE(f->get_form()->btn_ok->isEnabled());
        click(f->get_form()->btn_ok);
        ASSERT_TRUE(window->findChildren<ui_equation_form_t *>().isEmpty());
        doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
    }
    // Two levels over the halves of the points.
    static QString two_levels(const QString &first, const QString &second)
    {
        return QString("range(1,%1)\n%2\nrange(%3,%4)\n%5")
            .arg(k_points / 2)
            .arg(first)
            .arg(k_points / 2 + 1)
            .arg(k_points)
            .arg(second);
    }
};

// A constant at a rail beside another value, from the Equation Editor: the values' span
// and middle rounded to float once put the full scale a step past the rail. Each model's
// rows at both rails, and a control at half the rails.
TEST_F(DocumentBound, TheEquationOfAConstantAtARailIsSent)
{
    struct row_t
    {
        instr_zqw_t model;
        lib_ch_t ch;
        double first, second; // shares of the rail, each over half the samples
    };
    std::vector<row_t> rows;
    for (instr_zqw_t m : {INSTR_ZQW8000A, INSTR_ZQW6000X, INSTR_ZQW1000X, INSTR_ZQW1000, INSTR_MZK1021})
        for (const lib_ch_t ch : {LIB_CH1, LIB_CH2}) {
            if (ch == LIB_CH2 && m != INSTR_ZQW1000)
                continue;
            rows.push_back({m, ch, 1.0, -0.9263});
            rows.push_back({m, ch, 0.73, -1.0});
            rows.push_back({m, ch, -1.0, 0.3023});
            rows.push_back({m, ch, 0.5, -0.5});
        }
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        const double rail = instr_get_max_amp(r.model, 1000.0f, r.ch) * 0.5;
        const QString first = QString::number(r.first * rail, 'g', 17);
        const QString second = QString::number(r.second * rail, 'g', 17);
        SCOPED_TRACE(testing::Message() << "model " << int(r.model) << " channel " << int(r.ch) + 1 << ": "
                                        << first.toStdString() << " then " << second.toStdString());
        new_document(k_points, 1000.0f);
        doc->wave_object->set_instr_type(r.model);
        doc->wave_object->set_ch(r.ch);
        equation(k_points, QString("range(1,%1)\n%2\nrange(%3,%4)\n%5")
                               .arg(k_points / 2)
                               .arg(first)
                               .arg(k_points / 2 + 1)
                               .arg(k_points)
                               .arg(second));
        ASSERT_EQ(doc->get_wv_len(), k_points);
        ASSERT_EQ(doc->wave_object->get_instr_type(), r.model);
        std::vector<double> want(k_points, first.toDouble());
        std::fill(want.begin() + k_points / 2, want.end(), second.toDouble());
        // The editor codes its values by truncation: each within a code of its volts.
        EXPECT_LE(codes_off(want), 1.0 + 1e-3) << scale_text();
        expect_sent();
        close_all();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// The Equation Editor opens on the current document's model and channel, and OK makes a
// document of the model and channel it shows: picked in it with no document current, kept
// from the current one, or picked over another's. Each sent on that channel to its model's
// generator, at the volts the equation gives: values at a rail, which a channel with
// narrower rails than the first refuses.
TEST_F(DocumentBound, TheEquationTakesTheModelAndChannelTheEditorShows)
{
    struct target_t
    {
        instr_zqw_t model;
        lib_ch_t ch;
    };
    const target_t targets[] = {{INSTR_ZQW8000A, LIB_CH3},
                                {INSTR_ZQW6000X, LIB_CH2},
                                {INSTR_ZQW1000, LIB_CH1},
                                {INSTR_ZQW1000, LIB_CH2},
                                {INSTR_MZK1021, LIB_CH1}};
    enum from_t { no_document, its_document, another_document };
    prompt_script_t prompts;
    for (const target_t &t : targets)
        for (const from_t from : {no_document, its_document, another_document}) {
            const target_t other = t.model == INSTR_ZQW1000 && t.ch == LIB_CH2 ? target_t{INSTR_ZQW8000A, LIB_CH4}
                                                                                 : target_t{INSTR_ZQW1000, LIB_CH2};
            const double rail = instr_get_max_amp(t.model, 1000.0f, t.ch) * 0.5;
            const QString first = QString::number(rail, 'g', 17);
            const QString second = QString::number(-0.9263 * rail, 'g', 17);
            SCOPED_TRACE(testing::Message() << "model " << int(t.model) << " channel " << int(t.ch) + 1 << ", "
                                            << (from == no_document    ? "no document"
                                                : from == its_document ? "its document"
                                                                       : "another document"));
            if (from != no_document) {
                const target_t was = from == its_document ? t : other;
                new_document(k_points, 1000.0f);
                ASSERT_EQ(doc->wave_object->set_instr_type(was.model), 0);
                ASSERT_EQ(doc->wave_object->set_ch(was.ch), 0);
            }
            equation_by(
                [&](ui_equation_form_t *f) {
                    ui_instr_model_form_t *m = f->get_model_form();
                    if (from == its_document) {
                        EXPECT_EQ(m->model_comb->currentIndex(), int(t.model)) << "the document's model shown";
                        EXPECT_EQ(shown_channel(m), int(t.ch)) << "the document's channel shown";
                    } else {
                        pick(m, t.model, t.ch);
                        ASSERT_EQ(shown_channel(m), int(t.ch));
                    }
                },
                two_levels(first, second));
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(doc->wave_object->get_instr_type(), t.model);
            EXPECT_EQ(doc->wave_object->get_ch(), t.ch);
            ASSERT_EQ(doc->get_wv_len(), k_points);
            std::vector<double> want(k_points, first.toDouble());
            std::fill(want.begin() + k_points / 2, want.end(), second.toDouble());
            // The editor codes its values by truncation: each within a code of its volts.
            EXPECT_LE(codes_off(want), 1.0 + 1e-3) << scale_text();
            EXPECT_EQ(send_prompts(false, generator_of(t.model), int(t.ch)).join("|").toStdString(),
                      "Send waveform to AWG successfully.")
                << scale_text();
            close_all();
        }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A model picked in the Equation Editor brings the count and frequency the editor opened
// with from the document within its own limits, also where the field shows them as they
// are (a frequency to its Hz digits): the document made is one its generator takes.
TEST_F(DocumentBound, TheEquationOfAModelPickedInTheEditorIsAtACountAndFrequencyItTakes)
{
    struct row_t
    {
        instr_zqw_t from; // the current document's model
        uint32 points;
        const char *hz;   // typed in Waveform Properties
        instr_zqw_t to;   // picked in the editor
    };
    const row_t rows[] = {
        {INSTR_ZQW8000A, k_points, "81976053.5", INSTR_ZQW6000X},
        {INSTR_ZQW8000A, k_points, "81976053", INSTR_ZQW6000X},
        {INSTR_ZQW6000X, k_points, "7000000.25", INSTR_ZQW1000},
        {INSTR_ZQW6000X, k_points, "5000000.5", INSTR_MZK1021},
        {INSTR_ZQW6000X, 1000, "1000", INSTR_ZQW1000},
        // Controls: within the model picked, the frequency stays as it is.
        {INSTR_ZQW8000A, k_points, "1000.5", INSTR_ZQW6000X},
        {INSTR_ZQW8000A, k_points, "49999999.5", INSTR_ZQW6000X},
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(testing::Message() << "model " << int(r.from) << " at " << r.points << " points, " << r.hz
                                        << " Hz, model " << int(r.to) << " picked");
        new_document(r.points, 1000.0f);
        ASSERT_EQ(doc->wave_object->set_instr_type(r.from), 0);
        waveform_frequency(r.hz);
        const uint32 points = std::max(r.points, uint32(*instr_get_min_wv_len(r.to, LIB_CH1)));
        const double hz = std::min(std::atof(r.hz), double(instr_get_max_freq(r.to, 0, points)));
        equation_by(
            [&](ui_equation_form_t *f) {
                pick(f->get_model_form(), r.to, LIB_CH1);
                EXPECT_EQ(f->get_samples(), points) << "Samples";
                EXPECT_EQ(f->get_frequency(), hz) << "Frequency";
            },
            "sin(x)");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(doc->wave_object->get_instr_type(), r.to);
        EXPECT_EQ(doc->get_wv_len(), points);
        EXPECT_EQ(*doc->wave_object->get_freq(), hz);
        EXPECT_EQ(send_to_own_model().join("|").toStdString(), "Send waveform to AWG successfully.");
        close_all();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A sine under a fixed range as wide as the rails, then a frequency in the band whose
// rails are narrower: the full scale comes within them in the same step as the frequency,
// the samples keep their volts and their shape, and Undo and Redo bring each back.
TEST_F(DocumentBound, ANewFrequencyAcrossABandEdgeIsSentInOneStep)
{
    struct row_t
    {
        instr_zqw_t model;
        const char *min_mv, *max_mv; // the fixed range
        const char *hz;              // typed in Waveform Properties
        bool rescaled;
    };
    const row_t rows[] = {
        {INSTR_ZQW8000A, "-12000", "12000", "100000000", true},
        {INSTR_ZQW7000A, "-12000", "12000", "70000000", true},
        {INSTR_ZQW6000X, "-10000", "10000", "30000000", true},
        {INSTR_ZQW6000X, "-3000", "7000", "25000000", true},
        // Controls: a band whose rails still take the scale; the scale already narrow.
        {INSTR_ZQW8000A, "-12000", "12000", "10000000", false},
        {INSTR_ZQW6000X, "-2000", "2000", "30000000", false},
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(testing::Message() << "model " << int(r.model) << ", fixed " << r.min_mv << " .. " << r.max_mv
                                        << " mV, " << r.hz << " Hz");
        model_sine(r.model, "1000", "500");
        fixed_range(r.min_mv, r.max_mv);
        ASSERT_TRUE(doc->wave_object->is_plain_shape());
        const std::vector<double> want = volts();
        const doc_record_t before = record();
        waveform_frequency(r.hz);
        const doc_record_t after = record();
        EXPECT_EQ(after.index, before.index + 1) << "one step";
        EXPECT_EQ(after.bytes != before.bytes, r.rescaled) << "the codes rewritten";
        EXPECT_EQ(after.amp != before.amp, r.rescaled) << "the full scale";
        EXPECT_LE(codes_off(want), 0.5 + 1e-3) << "the volts kept";
        EXPECT_TRUE(doc->wave_object->is_plain_shape()) << "the shape kept";
        EXPECT_EQ(*doc->wave_object->get_amp(), 1.0f) << "the shape's amplitude";
        expect_sent();
        undo();
        const doc_record_t undone = record();
        EXPECT_TRUE(undone.bytes == before.bytes && undone.amp == before.amp && undone.offset == before.offset &&
                    undone.freq == before.freq)
            << "Undo brings back the frequency and scale before";
        redo();
        const doc_record_t redone = record();
        EXPECT_TRUE(redone.bytes == after.bytes && redone.amp == after.amp && redone.offset == after.offset &&
                    redone.freq == after.freq)
            << "Redo brings back the frequency and scale after";
        expect_sent();
        close_all();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A Cut keeps the sample rate: half the points cut raise the frequency into the band whose
// rails are narrower, and the full scale comes within them in the Cut's own step.
TEST_F(DocumentBound, ACutThatKeepsTheRateAcrossABandEdgeIsSentInOneStep)
{
    prompt_script_t prompts;
    model_sine(INSTR_ZQW6000X, "1000", "0");
    fixed_range("-10000", "10000");
    waveform_frequency("15000000");
    ASSERT_EQ(doc->get_wave_data()->amp, 20.0f) << "15 MHz: the rails of 20 V still take it";
    const std::vector<double> all = volts();
    const doc_record_t before = record();
    drag_zone(0, k_points / 2 - 1);
    key(Qt::Key_X);
    ASSERT_EQ(doc->get_wv_len(), k_points / 2);
    EXPECT_EQ(*doc->wave_object->get_freq(), 30e6) << "the rate kept";
    EXPECT_LT(doc->get_wave_data()->amp, 10.0f) << scale_text();
    EXPECT_EQ(record().index, before.index + 1) << "one step";
    EXPECT_LE(codes_off(std::vector<double>(all.begin() + k_points / 2, all.end())), 0.5 + 1e-3);
    EXPECT_EQ(doc->plot->get_xp_scale_draw()->get_wave_points(), double(k_points / 2));
    expect_sent();
    undo();
    const doc_record_t undone = record();
    EXPECT_TRUE(undone.bytes == before.bytes && undone.amp == before.amp && undone.freq == before.freq);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A .csv saved from a model whose rails are wider opens (as the default model) at a scale
// that model takes, the values as they were saved; values past its rails stay as they
// are, and the send refuses them.
TEST_F(DocumentBound, AFileSavedFromAnotherModelOpensAtAScaleItsModelTakes)
{
    struct row_t
    {
        instr_zqw_t model;
        const char *min_mv, *max_mv; // a fixed range, which widens the saved full scale
        const char *amp_mv, *offset_mv;
        bool taken; // by the model the file opens as
    };
    const row_t rows[] = {
        {INSTR_ZQW8000A, "-12000", "12000", "2000", "0", true},
        {INSTR_ZQW8000A, "-3000", "11000", "1000", "9000", true},
        {INSTR_ZQW7000A, "-12000", "12000", "1000", "-4000", true},
        {INSTR_ZQW8000A, "-12000", "12000", "4000", "9000", false},
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(testing::Message() << "model " << int(r.model) << ", a sine of " << r.amp_mv << " mV on "
                                        << r.offset_mv << " mV, fixed " << r.min_mv << " .. " << r.max_mv << " mV");
        model_sine(r.model, r.amp_mv, r.offset_mv, 1000);
        fixed_range(r.min_mv, r.max_mv);
        const std::vector<double> saved = volts();
        ASSERT_FALSE(saved_parameters("wide.csv").empty());
        QTest::qWait(0);
        ui_waveform_t *before = doc;
        window->open_file_dialog();
        doc = window->current_wave();
        ASSERT_NE(doc, before);
        ASSERT_EQ(doc->wave_object->get_instr_type(), INSTR_ZQW6000X) << "opened as the default model";
        // The file opens with the codes it was saved with; a scale its model takes keeps
        // their volts within half a code.
        EXPECT_LE(codes_off(saved), 0.5 + 1e-3) << "the saved volts, " << scale_text();
        if (r.taken) {
            expect_sent();
        } else {
            const QStringList refused = send_to_own_model();
            ASSERT_EQ(refused.size(), 1);
            EXPECT_TRUE(refused[0].contains("out of range")) << refused[0].toStdString();
        }
        close_all();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
