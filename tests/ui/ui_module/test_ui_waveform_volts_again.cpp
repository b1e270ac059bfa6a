// Y auto-scale pressed a second time on what it made changes nothing, on seeded
// documents of every kind of scale: an executable of its own, the heaviest of the
// document volts tests.
#include "waveform_volts_fixture.h"

#include <iomanip>
#include <random>

namespace {

// Y auto-scale pressed again on what it made changes nothing: the sample file byte for
// byte, the scale and the steps; each sample drawn at its volts and a Send taken after
// either press. Seeded documents of four models (least amplitudes of 1, 2 and 4 mV, rails
// of 10 and 12 V), their codes spanning below, at and above the least amplitude an odd
// or an even number of codes apart, about 0 V, at 3 V and -3 V and near either rail, each
// at a wider scale than its span, and two that turned by half a code at each press.
// Controls: a fixed range applied twice, and samples filling the full scale of 2 V.
TEST_F(DocumentVolts, YAutoScalePressedAgainChangesNothing)
{
    struct model_t
    {
        instr_zqw_t model;
        generator_t to;
        uint32 points;
    };
    const model_t models[] = {{INSTR_ZQW6000X, class2, 1000},
                              {INSTR_ZQW8000A, class0, 1000},
                              {INSTR_ZQW5000, class6, 16384},
                              {INSTR_ZQW1000, class2, 1000}};
    const char *places[] = {"about 0 V", "at 3 V", "at -3 V", "near the top rail", "near the bottom rail"};
    const char *spans[] = {"below the least", "at the least", "above the least"};
    struct row_t
    {
        std::string name;
        model_t m;
        cfg_wv_scale_t scale;
        short lo, hi;
        bool fixed = false; // a fixed range of -1 .. 3 V instead of Auto Scale
    };
    std::vector<row_t> rows;
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (const model_t &m : models)
        for (int place = 0; place < 5; ++place)
            for (int doc_of_class = 0; doc_of_class < 4; ++doc_of_class) {
                const bool odd = doc_of_class % 2 != 0;
                const int kind = int(rows.size() % 3);
                const double least = *instr_get_min_amp(m.model);
                const double rail = instr_get_max_amp(m.model, 1000.0f, LIB_CH1) * 0.5;
                const double span = least * (kind == 0 ? 0.2 + 0.75 * u(rng) : kind == 1 ? 1.0 : 1.0 + 2.0 * u(rng));
                const float amp = std::max(float(span * (1.2 + 2.0 * u(rng))), float(least));
                const double code = amp / 65534.0;
                const int width = int(std::lround(span / code / 2.0)) * 2 + (odd ? 1 : 0);
                const short lo = short(-32767 + int(u(rng) * (65534 - width)));
                const short hi = short(lo + width);
                // The middle of the codes' volts; near a rail, the top or bottom within it by
                // up to 0.5 mV and by more than the offset's rounding.
                double middle = place == 0 ? (u(rng) - 0.5) * 1e-3 : place == 1 ? 3.0 + (u(rng) - 0.5) * 1e-3
                                : place == 2 ? -3.0 + (u(rng) - 0.5) * 1e-3
                                             : rail - width * code / 2.0 - 4e-6 - u(rng) * 5e-4;
                if (place == 4)
                    middle = -middle;
                const cfg_wv_scale_t scale{amp, float(middle - (lo + hi) / 2.0 * code)};
                rows.push_back({"#" + std::to_string(rows.size()) + " " + places[place] + ", " + spans[kind] + (odd ? ", odd" : ", even") +
                                    ", model " + std::to_string(int(m.model)),
                                m, scale, lo, hi});
            }
    // Raised to the least about a middle on a half-code tie: the offset turned by half a
    // code at each press, every code by two.
    rows.push_back({"just below the least on 0.5 V, odd", models[0], {0.004f, 0.5f}, -16382, 16383});
    rows.push_back({"below the least on 0.1 mV, even", models[0], {0.003f, 0.0001f}, -1428, 1430});
    rows.push_back({"control: samples filling a full scale of 2 V", models[0], {2.0f, 0.0f}, -32767, 32767});
    rows.push_back({"control: a fixed range of -1 .. 3 V on 2 V", models[0], {2.0f, 0.0f}, -32767, 32767, true});
    rows.push_back({"control: a fixed range of -1 .. 3 V on 1.5 mV at 0.7 V", models[0], {0.002f, 0.7f}, -20000, 29151,
                    true});

    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        new_document(r.m.points, 1000.0f);
        std::vector<short int> codes(r.m.points);
        for (uint32 i = 0; i < r.m.points; ++i) {
            const double share = 0.5 + 0.5 * std::sin(2.0 * M_PI * i / 1000.0);
            codes[i] = short(r.lo + std::lround(share * (r.hi - r.lo)));
        }
        set_doc_samples(doc, codes);
        doc->wave_object->set_instr_type(r.m.model);
        doc->wave_object->set_amp(r.scale.amp);
        doc->wave_object->set_offset(r.scale.offset);
        doc->wave_object->set_amp_offset(r.scale.amp, r.scale.offset);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
        const std::vector<double> was = volts();

        display_properties(!r.fixed, -1.0, 3.0);
        check_drawn("after the first press", was, 0.5);
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        EXPECT_EQ(send_prompts(false, r.m.to), QStringList{"Send waveform to AWG successfully."}) << "first press";
        const std::string bytes = file_bytes(data->samples.get_path());
        const cfg_wv_scale_t scale{data->amp, data->offset};
        const int index = doc->get_undo_stack()->index();
        const std::vector<double> made = volts();

        display_properties(!r.fixed, -1.0, 3.0);
        EXPECT_TRUE(file_bytes(data->samples.get_path()) == bytes) << "the samples rewritten";
        EXPECT_EQ((cfg_wv_scale_t{data->amp, data->offset}), scale)
            << std::setprecision(9) << data->amp << " / " << data->offset << " was " << scale.amp << " / "
            << scale.offset;
        EXPECT_EQ(doc->get_undo_stack()->index(), index);
        EXPECT_EQ(doc->get_undo_stack()->count(), index);
        check_drawn("after the second press", made, 0.0);
        EXPECT_EQ(send_prompts(false, r.m.to), QStringList{"Send waveform to AWG successfully."}) << "second press";
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
