// Documents at a bound of their generator (an offset clamped to it, a level at a rail, a
// fixed range at the rails), made as a user makes them, sent to the simulated generator
// of their model's class and read back through Communication > Read: the generator keeps
// the document's codes and gets an amplitude and offset within its rails, and the read
// document is of that generator's model, holds the volts it got and is sent again.
// Beside them, several waves sent to one generator and read back, each at its own scale.
#include "waveform_volts_fixture.h"

#include "cfg_instr_limit.h"
#include "test_decimal_text.h"
#include "ui_comm_mode.h"
#include "ui_coustom_comb.h"

#include <algorithm>
#include <iomanip>
#include <map>

namespace {

constexpr uint32 k_read_points = 16384; // a count every model takes
constexpr float k_freq = 1000.0f;
const char *const k_name = "rail"; // one name: each row's download replaces the last

enum kind_t { offset_clamped, level_at_rail, fixed_range };

struct read_row_t
{
    instr_zqw_t model;
    kind_t kind;
    // offset_clamped: the amplitude and the offset typed past a rail; level_at_rail: the
    // High and Low levels typed (High first unless low_first); fixed_range: the middle of
    // a sine of 0.5 V peak under a fixed range of -50 .. 50 V, and nothing.
    double first, second;
    bool low_first = false;
};

double rail_of(instr_zqw_t model) { return instr_get_max_amp(model, k_freq, LIB_CH1) * 0.5; }

std::string row_name(const read_row_t &r)
{
    std::ostringstream s;
    s << std::setprecision(9) << "model " << int(r.model) << ", ";
    if (r.kind == offset_clamped)
        s << r.first << " V typed on " << r.second << " V";
    else if (r.kind == level_at_rail)
        s << "High " << r.first << " V, Low " << r.second << " V" << (r.low_first ? ", Low typed first" : "");
    else
        s << "a sine on " << r.first << " V under a fixed range of -50 .. 50 V";
    return s.str();
}

// The generators' models and, for each, its bounds: amplitudes whose offset clamps at
// either rail, a rail level of the High/Low view (typed there or past it), and offsets at
// which a fixed range's widest scale lands near a rail.
std::vector<read_row_t> read_rows()
{
    std::vector<read_row_t> out;
    for (const instr_zqw_t m : {INSTR_ZQW8000A, INSTR_ZQW7000A, INSTR_ZQW6000X, INSTR_ZQW5000}) {
        const double rail = rail_of(m);
        for (const double amp : {0.3747, 0.0047, 1.235, 18.539})
            for (const double side : {1.0, -1.0})
                out.push_back({m, offset_clamped, amp, side * (rail + 1.8)});
        out.push_back({m, level_at_rail, rail, 0.737 - rail});
        out.push_back({m, level_at_rail, rail, 0.001 - rail});
        out.push_back({m, level_at_rail, rail + 2.0, -9.263});
        out.push_back({m, level_at_rail, 2.006, -rail, true});
        for (const double middle : {0.73, 3.023, -1.03, -0.772277})
            out.push_back({m, fixed_range, middle, 0.0});
    }
    return out;
}

class ReadBackAtTheRails : public DocumentVolts
{
protected:
    static generator_t generator_of(instr_zqw_t model)
    {
        switch (model) {
        case INSTR_ZQW8000A:
            return class0;
        case INSTR_ZQW7000A:
            return class1;
        case INSTR_ZQW6000X:
            return class2;
        default:
            return class6;
        }
    }
    // The fatal failures of the running test so far: a row's own end its work, not the
    // rows after it.
    static int fatal_failures()
    {
        const testing::TestResult *t = testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int i = 0; i < t->total_part_count(); ++i)
            n += t->GetTestPartResult(i).fatally_failed();
        return n;
    }

    // A new current document titled with the name.
    void named_document(const char *name = k_name, float freq = k_freq)
    {
        window->set_new_wave_param(k_read_points, freq);
        ASSERT_EQ(window->open_new_wave_window(name), 0);
        window->reset_new_wave_param();
        doc = window->current_wave();
    }

    // Standard Waveform's sine for the row's model in a new document: the row's values
    // typed, then OK.
    void standard_sine(const read_row_t &r)
    {
        const int fatal = fatal_failures();
        named_document();
        ASSERT_EQ(fatal_failures(), fatal);
        click(window->commands.btn_bswv[0]);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        QComboBox *models = f->get_model_form()->model_comb;
        models->setCurrentIndex(int(r.model));
        emit models->activated(int(r.model));
        ASSERT_EQ(f->get_wave_object()->get_instr_type(), r.model);
        using F = ui_stdwvform_t;
        const auto type = [f](F::frame_id_t id, double v) {
            create_test::type_base(f->get_frame(id), QString::number(v, 'g', 17));
        };
        if (r.kind == offset_clamped) {
            type(F::F_AMP, r.first);
            type(F::F_OFFSET, r.second);
        } else {
            click(f->get_form()->rdbtn_max);
            if (r.low_first)
                type(F::F_LOW, r.second);
            type(F::F_HIGH, r.first);
            if (!r.low_first)
                type(F::F_LOW, r.second);
        }
        click(f->get_form()->btn_ok);
        doc = window->current_wave();
        ASSERT_EQ(doc->wave_object->get_instr_type(), r.model);
    }

    // A sine of 0.5 V peak about the row's middle at the scale its generator takes, then
    // Display Properties' fixed range of -50 .. 50 V.
    void sine_under_fixed_range(const read_row_t &r)
    {
        const std::vector<double> v = sine_of(r.first, 0.5, k_read_points);
        const cfg_wv_scale_t s =
            cfg_scale_spanning(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                               *instr_get_min_amp(r.model), instr_get_max_amp(r.model, k_freq, LIB_CH1));
        const int fatal = fatal_failures();
        named_document();
        ASSERT_EQ(fatal_failures(), fatal);
        std::vector<short int> codes(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            codes[i] = lib_volt_to_code(v[i], s.amp, s.offset);
        set_doc_samples(doc, codes);
        doc->wave_object->set_amp(s.amp);
        doc->wave_object->set_offset(s.offset);
        doc->wave_object->set_amp_offset(s.amp, s.offset);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
        doc->wave_object->set_instr_type(r.model);
        display_properties(false, -50.0, 50.0);
        EXPECT_GT(doc->get_wave_data()->amp, s.amp) << "the full scale grew";
    }

    // The row's document, checked to be at its bound.
    void make(const read_row_t &r)
    {
        const int fatal = fatal_failures();
        if (r.kind == fixed_range)
            sine_under_fixed_range(r);
        else
            standard_sine(r);
        ASSERT_EQ(fatal_failures(), fatal);
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        const double rail = rail_of(r.model), amp = data->amp, offset = data->offset;
        if (r.kind == offset_clamped) {
            EXPECT_NEAR(std::fabs(offset), rail - amp / 2, 1e-5) << "the offset clamped to the bound";
        } else if (r.kind == level_at_rail) {
            EXPECT_NEAR(r.low_first ? offset - amp / 2 : offset + amp / 2, r.low_first ? -rail : rail, 1e-5)
                << "the level at the rail";
        }
    }

    ui_waveform_t *read_back(generator_t from, QStringList &prompt_texts, const char *name = k_name)
    {
        return DocumentSend::read_back(from, prompt_texts, name);
    }

    void run(const read_row_t &r)
    {
        SCOPED_TRACE(row_name(r));
        const int fatal = fatal_failures();
        make(r);
        if (fatal_failures() != fatal)
            return;
        const float most = instr_get_max_amp(r.model, k_freq, LIB_CH1);
        const generator_t to = generator_of(r.model);
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << "the document at " << data->amp << " V on "
                                        << data->offset << " V");
        ASSERT_EQ(instr_check_wv_param(r.model, doc->wave_object, LIB_CH1), 0) << "the Send check takes it";
        const float sent_amp = data->amp, sent_offset = data->offset;
        std::vector<short int> codes = doc_samples(doc);
        const bool fourteen_bit = r.model == INSTR_ZQW5000;
        const sim_wave_t *sent = send(false, to);
        ASSERT_NE(sent, nullptr);

        // What the generator holds: the document's codes, at a scale within its rails.
        std::vector<short int> kept = codes;
        for (short int &c : kept)
            c = fourteen_bit ? short(c >> 2) : c;
        EXPECT_TRUE(sent->data == std::string(reinterpret_cast<const char *>(kept.data()), kept.size() * 2))
            << "the bytes stored";
        const std::string amp_text = sent->fields.count("AMP") ? sent->fields.at("AMP") : sent->fields.at("AMPL");
        const std::string offset_text = sent->fields.at("OFST");
        EXPECT_TRUE(test_texts_within(amp_text, offset_text, most))
            << "sent as " << amp_text << " V on " << offset_text << " V";

        QStringList prompt_texts;
        ui_waveform_t *back = read_back(to, prompt_texts);
        EXPECT_TRUE(prompt_texts.isEmpty()) << prompt_texts.join("|").toStdString();
        ASSERT_NE(back, nullptr);
        doc = back;
        EXPECT_EQ(back->wave_object->get_instr_type(), r.model);
        const lib_wv_data_t<short int> *got = back->get_wave_data();
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << "sent as " << amp_text << " V on " << offset_text
                                        << " V, read as " << got->amp << " V on " << got->offset << " V");

        // Its volts are those sent (the codes the generator got at the document's scale),
        // within half a code of its own scale.
        const std::vector<double> now = volts();
        ASSERT_EQ(now.size(), kept.size());
        const double code = got->amp / 65534.0;
        double worst = 0.0;
        for (size_t i = 0; i < now.size(); ++i) {
            const int sent_code = fourteen_bit ? kept[i] * 4 : kept[i];
            const double held = double(sent_offset) + sent_code * double(sent_amp) / 65534.0;
            worst = std::max(worst, std::fabs(now[i] - held) / code);
        }
        EXPECT_LE(worst, 0.5 + 1e-3) << "codes away from the volts sent";
        EXPECT_EQ(instr_check_wv_param(r.model, back->wave_object, back->wave_object->get_ch()), 0)
            << "the Send check takes the read document";
        EXPECT_EQ(send_prompts(false, to).join("|").toStdString(), "Send waveform to AWG successfully.")
            << "sent again";
    }
};

TEST_F(ReadBackAtTheRails, EachDocumentComesBackAsSent)
{
    for (const read_row_t &r : read_rows()) {
        run(r);
        close_all();
    }
}

class ReadBackOfStoredWaves : public ReadBackAtTheRails
{
};

// Waves of their own frequency, amplitude, offset and phase sent to one generator, each
// read back in another order: each document holds the volts sent, less the offset where
// it cannot be known, at the frequency and amplitude sent. The generator gives the offset
// and phase of the wave it plays (the one sent last) only: that one comes back with its
// own and no word, every other with 0 and the reason.
TEST_F(ReadBackOfStoredWaves, EachWaveComesBackAtItsOwnFrequencyAndAmplitude)
{
    struct wave_t
    {
        const char *name;
        float freq, amp, offset, phase;
        bool step; // else a sine
    };
    const wave_t waves[] = {
        {"step", 1000.0f, 23.1f, 0.25f, 10.0f, true},
        {"burst", 5e6f, 4.0f, 1.5f, 30.0f, false},
        {"ripple", 2.5e7f, 0.8f, -0.3f, 45.0f, false},
        {"fast", 7.96e7f, 0.505f, -0.248f, 90.0f, false},
    };
    const char *const played = "fast";
    const std::string not_played = "The AWG gives the offset and phase of its current waveform only.\n"
                                   "The waveform read is not the current one: its offset and phase are set to 0.";

    struct sent_t
    {
        double freq;
        float amp, offset, phase;
        std::vector<double> volts; // of the codes the generator holds
    };
    std::map<std::string, sent_t> sent;
    for (const wave_t &w : waves) {
        SCOPED_TRACE(w.name);
        named_document(w.name, w.freq);
        ASSERT_EQ(doc->wave_object->set_instr_type(INSTR_ZQW8000A), 0);
        std::vector<double> v = sine_of(w.offset, w.amp * 0.45, k_read_points);
        for (uint32 i = 0; w.step && i < k_read_points; ++i)
            v[i] = w.offset + (i < k_read_points / 2 ? -0.5 : 0.5) * w.amp;
        std::vector<short int> codes(k_read_points);
        for (uint32 i = 0; i < k_read_points; ++i)
            codes[i] = lib_volt_to_code(v[i], w.amp, w.offset);
        set_doc_samples(doc, codes);
        doc->wave_object->set_amp(w.amp);
        doc->wave_object->set_offset(w.offset);
        doc->wave_object->set_amp_offset(w.amp, w.offset);
        doc->wave_object->set_phase(w.phase);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        ASSERT_EQ(data->amp, w.amp);
        ASSERT_EQ(data->offset, w.offset);
        ASSERT_NE(send(false, class0), nullptr);
        sent[w.name] = {*doc->wave_object->get_freq(), data->amp, data->offset, *doc->wave_object->get_phase(),
                        volts()};
    }
    ASSERT_EQ(sent.size(), 4u);

    for (const char *name : {"ripple", "step", played, "burst"}) {
        SCOPED_TRACE(name);
        const sent_t &s = sent.at(name);
        const bool own = std::string(name) == played;
        QStringList prompt_texts;
        doc = read_back(class0, prompt_texts, name);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(prompt_texts.join("|").toStdString(), own ? "" : not_played);
        cfg_if_wv_t *w = doc->wave_object;
        const lib_wv_data_t<short int> *got = doc->get_wave_data();
        EXPECT_NEAR(*w->get_freq(), s.freq, s.freq * 1e-6);
        EXPECT_FLOAT_EQ(got->amp, s.amp);
        EXPECT_FLOAT_EQ(*w->get_amp(), s.amp);
        EXPECT_FLOAT_EQ(got->offset, own ? s.offset : 0.0f);
        EXPECT_FLOAT_EQ(*w->get_offset(), own ? s.offset : 0.0f);
        EXPECT_FLOAT_EQ(*w->get_phase(), own ? s.phase : 0.0f);
        const std::vector<double> now = volts();
        ASSERT_EQ(now.size(), s.volts.size());
        const double code = got->amp / 65534.0, shift = own ? 0.0 : s.offset;
        double worst = 0.0;
        for (size_t i = 0; i < now.size(); ++i)
            worst = std::max(worst, std::fabs(now[i] - (s.volts[i] - shift)) / code);
        EXPECT_LE(worst, 0.5 + 1e-3) << "codes away from the volts sent";
    }
}

} // namespace
