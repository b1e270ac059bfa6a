// The value-entry fields of the dialogs under the program's look: a value filled in from a
// document shows whole within its field and comes back exactly on an untouched OK, a digit
// edited comes back as typed, and an offset clamped at a rail is one the generator takes.
#include "document_send_fixture.h"

#include "cfg_if_digwv.h"
#include "ui_app_paths.h"
#include "ui_coustom_comb.h"
#include "ui_instr_model_form.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>
#include <iomanip>

namespace {

class DialogFields : public StyledDocumentSend
{
protected:
    // The dialog `button` opens, made active.
    template <typename T> T *open_by(QAbstractButton *button)
    {
        click(button);
        T *form = dialog<T>();
        if (form) {
            QApplication::setActiveWindow(form);
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
    // Standard Waveform's sine on a new document, the model chosen as the user chooses it;
    // null where the dialog did not open on that model.
    ui_stdwvform_t *standard_sine_for(instr_zqw_t model)
    {
        new_document(16384, 1000.0f);
        ui_stdwvform_t *f = open_by<ui_stdwvform_t>(window->commands.btn_bswv[0]);
        if (!f)
            return nullptr;
        QComboBox *models = f->get_model_form()->model_comb;
        models->setCurrentIndex(int(model));
        emit models->activated(int(model));
        EXPECT_EQ(f->get_wave_object()->get_instr_type(), model);
        return f->get_wave_object()->get_instr_type() == model ? f : nullptr;
    }
    static ui_frame_t *labelled(QWidget *dialog, const char *label)
    {
        for (ui_frame_t *f : dialog->findChildren<ui_frame_t *>())
            if (f->label->text() == label)
                return f;
        return nullptr;
    }
    static ui_frame_t *frequency_field(QWidget *dialog)
    {
        for (ui_frame_t *f : dialog->findChildren<ui_frame_t *>())
            if (f->get_unit_type() == UI_UNIT_FREQ && f->isVisible())
                return f;
        return nullptr;
    }
    // Types `text` in the field's base unit and leaves the field with Tab, which commits it.
    // Text ending in " mV" is typed in mV.
    static void type_and_tab(ui_frame_t *field, const QString &text)
    {
        const bool milli = text.endsWith(" mV");
        if (milli)
            field->unit_combx->set_unit(UI_PREFIX_MILLI);
        else
            field->unit_combx->reset_unit();
        field->spinbox->setFocus();
        field->spinbox->selectAll();
        QTest::keyClicks(field->spinbox, milli ? text.chopped(3) : text);
        QTest::keyClick(field->spinbox, Qt::Key_Tab);
    }
    // The field's number and unit as shown; "<clipped>" when the number does not fit its box.
    static std::string shown(const ui_frame_t *field)
    {
        const QLineEdit *edit = field->spinbox->findChild<QLineEdit *>();
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > edit->contentsRect().width() - 4)
            return "<clipped> " + edit->text().toStdString();
        return (edit->text() + " " + field->unit_combx->currentText()).toStdString();
    }
    static bool clipped(const ui_frame_t *field) { return shown(field).rfind("<clipped>", 0) == 0; }
};

struct rail_case_t
{
    const char *name;
    // Typed into the Standard Waveform dialog in this order, in V or Hz, each left with Tab.
    std::vector<std::pair<ui_stdwvform_t::frame_id_t, const char *>> typed;
    const char *offset_shown; // the Offset field then
    double offset;            // the document's offset after OK, to a float's precision
};

// An offset typed past a rail of a ±10 V generator (model 2) is taken at the
// bound the amplitude leaves it, however many digits the bound has, and the field shows
// the bound itself: OK makes a waveform the generator takes. So does an offset the rails
// move in on when the amplitude or the frequency rises after it.
TEST_F(DialogFields, AnOffsetClampedAtARailIsTheBoundAndTheGeneratorTakesIt)
{
    using F = ui_stdwvform_t;
    const rail_case_t cases[] = {
        {"0.3747 V on 11.8 V", {{F::F_AMP, "0.3747"}, {F::F_OFFSET, "11.8"}}, "9812.650 mV", 9.81265},
        {"0.3747 V on 9.9 V", {{F::F_AMP, "0.3747"}, {F::F_OFFSET, "9.9"}}, "9812.650 mV", 9.81265},
        {"0.0047 V on 11.99 V", {{F::F_AMP, "0.0047"}, {F::F_OFFSET, "11.99"}}, "9997.650 mV", 9.99765},
        {"1.235 V on 10 V", {{F::F_AMP, "1.235"}, {F::F_OFFSET, "10"}}, "9382.500 mV", 9.3825},
        {"0.3747 V on -11.8 V", {{F::F_AMP, "0.3747"}, {F::F_OFFSET, "-11.8"}}, "-9812.650 mV", -9.81265},
        {"0.0047 V on -11.99 V", {{F::F_AMP, "0.0047"}, {F::F_OFFSET, "-11.99"}}, "-9997.650 mV", -9.99765},
        {"9.9 V on 0.1 V, then 0.3747 V", {{F::F_AMP, "0.1"}, {F::F_OFFSET, "9.9"}, {F::F_AMP, "0.3747"}},
         "9812.650 mV", 9.81265},
        {"-9.9 V on 0.1 V, then 0.0047 V and 1.235 V",
         {{F::F_AMP, "0.1"}, {F::F_OFFSET, "-9.9"}, {F::F_AMP, "0.0047"}, {F::F_AMP, "1.235"}}, "-9382.500 mV",
         -9.3825},
        {"9.8 V on 0.3747 V, then 30 MHz", {{F::F_AMP, "0.3747"}, {F::F_OFFSET, "9.8"}, {F::F_FREQ, "30000000"}},
         "4812.650 mV", 4.81265},
        {"0.3747 V on 9.812 V, inside", {{F::F_AMP, "0.3747"}, {F::F_OFFSET, "9.812"}}, "9.812 V", 9.812},
    };
    for (const rail_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // The model whose rails are ±10 V up to 20 MHz.
        ui_stdwvform_t *f = standard_sine_for(INSTR_ZQW6000X);
        ASSERT_NE(f, nullptr);
        for (const auto &step : c.typed)
            type_and_tab(f->get_frame(step.first), step.second);
        ui_frame_t *offset = f->get_frame(F::F_OFFSET);
        EXPECT_EQ(shown(offset), c.offset_shown);
        click(f->get_form()->btn_ok);
        doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        const float amp = *doc->wave_object->get_amp(), off = *doc->wave_object->get_offset();
        EXPECT_NEAR(off, c.offset, 1e-6);
        EXPECT_LE(std::fabs(off) + amp / 2, 10.0f) << "within the rails";
        // The generator takes it (a refusal fails in send) at the offset shown.
        if (const sim_wave_t *sent = send(false, class2)) {
            const double sent_amp = std::stod(sent->fields.at("AMPL"));
            const double sent_offset = std::stod(sent->fields.at("OFST"));
            EXPECT_NEAR(sent_offset, c.offset, 1e-5);
            EXPECT_LE(std::fabs(sent_offset) + sent_amp / 2, 10.0 + 1e-6);
        }
    }
}

struct level_case_t
{
    const char *name;
    instr_zqw_t model;
    // Typed in the Amplitude/Offset view first, then in the High/Low view, in V, each left
    // with Tab.
    std::vector<std::pair<ui_stdwvform_t::frame_id_t, const char *>> amp_offset, levels;
    double high, low; // the levels the shape then has
};

// High and Low levels with one at a rail (typed there, or clamped to it), where the
// levels' middle rounded to float would leave the offset a float step past the bound the
// amplitude leaves: the shape OK makes has the levels and an offset the generator takes.
TEST_F(DialogFields, LevelsAtARailGiveAShapeTheGeneratorTakes)
{
    using F = ui_stdwvform_t;
    const level_case_t cases[] = {
        {"model 2, High 10 V, Low -9.263 V", INSTR_ZQW6000X, {}, {{F::F_HIGH, "10"}, {F::F_LOW, "-9.263"}}, 10.0,
         -9.263},
        {"model 2, High 12 V (clamped to 10 V), Low -9.263 V", INSTR_ZQW6000X, {},
         {{F::F_HIGH, "12"}, {F::F_LOW, "-9.263"}}, 10.0, -9.263},
        {"model 2, High 10 V, Low -9.999 V", INSTR_ZQW6000X, {}, {{F::F_HIGH, "10"}, {F::F_LOW, "-9.999"}}, 10.0,
         -9.999},
        {"model 2, Low -10 V, High 2.006 V", INSTR_ZQW6000X, {}, {{F::F_LOW, "-10"}, {F::F_HIGH, "2.006"}}, 2.006,
         -10.0},
        {"model 0, 0.3747 V on -12.5 V, then Low -12.5 V, High 10.168021 V", INSTR_ZQW8000A,
         {{F::F_AMP, "0.3747"}, {F::F_OFFSET, "-12.5"}}, {{F::F_LOW, "-12.5"}, {F::F_HIGH, "10168.021 mV"}}, 10.168021,
         -12.0},
        {"model 0, Low -12 V, High 4.003 V", INSTR_ZQW8000A, {}, {{F::F_LOW, "-12"}, {F::F_HIGH, "4.003"}}, 4.003,
         -12.0},
        {"control: model 2, High 5 V, Low -5 V", INSTR_ZQW6000X, {}, {{F::F_HIGH, "5"}, {F::F_LOW, "-5"}}, 5.0, -5.0},
    };
    for (const level_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        ui_stdwvform_t *f = standard_sine_for(c.model);
        ASSERT_NE(f, nullptr);
        for (const auto &step : c.amp_offset)
            type_and_tab(f->get_frame(step.first), step.second);
        click(f->get_form()->rdbtn_max);
        for (const auto &step : c.levels)
            type_and_tab(f->get_frame(step.first), step.second);
        click(f->get_form()->btn_ok);
        doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        const double amp = doc->get_wave_data()->amp, offset = doc->get_wave_data()->offset;
        EXPECT_NEAR(offset + amp / 2, c.high, 1e-5) << "the High level";
        EXPECT_NEAR(offset - amp / 2, c.low, 1e-5) << "the Low level";
        const sim_wave_t *sent = send(false, c.model == INSTR_ZQW8000A ? class0 : class2);
        if (!sent)
            ADD_FAILURE() << std::setprecision(9) << amp << " V on " << offset << " V";
    }
}

// The frequencies a document of 16,384 points at 1 kHz can be left with by a cut: its
// sample rate over each length.
double frequency_after_cut(uint32 length)
{
    return 16384.0 * 1000.0 / length;
}

// A cut of one sample from a 16,384-point 1 kHz sine, at the start, in the middle or at the
// end, leaves 1000.0610388817677 Hz: Wave Parameter and Waveform Properties show it within
// their frequency fields, an untouched OK keeps it exactly, and a digit edited is taken as
// typed.
TEST_F(DialogFields, TheFrequencyACutLeavesShowsWithinItsFieldAndComesBackWhole)
{
    struct cut_case_t
    {
        const char *name;
        double at; // the sample cut
    };
    const cut_case_t cases[] = {{"the first sample", 0}, {"a middle sample", 8191}, {"the last sample", 16383}};
    const double left = frequency_after_cut(16383);
    for (const cut_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        new_document(16384, 1000.0f);
        standard([this] { click(window->commands.btn_bswv[0]); }, 16384);
        doc = window->current_wave();
        drag_zone(c.at, c.at);
        key(Qt::Key_X);
        ASSERT_EQ(doc->get_wv_len(), 16383u);
        ASSERT_EQ(*doc->wave_object->get_freq(), left);

        ui_stdwvform_t *parameter = open_by<ui_stdwvform_t>(window->controls.btn_parameter);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(shown(parameter->get_frame(ui_stdwvform_t::F_FREQ)), "1000.061 Hz");
        click(parameter->get_form()->btn_ok);
        EXPECT_EQ(*window->current_wave()->wave_object->get_freq(), left) << "Wave Parameter, OK untouched";

        ui_wv_property_form_t *properties = open_by<ui_wv_property_form_t>(window->controls.btn_wv_property);
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(shown(frequency_field(properties)), "1000.0610 Hz");
        click(button(properties, "OK"));
        EXPECT_EQ(*window->current_wave()->wave_object->get_freq(), left) << "Waveform Properties, OK untouched";
    }
    // A digit edited is what the document gets.
    ui_wv_property_form_t *properties = open_by<ui_wv_property_form_t>(window->controls.btn_wv_property);
    ASSERT_NE(properties, nullptr);
    type_and_tab(frequency_field(properties), "1000.0611");
    EXPECT_EQ(shown(frequency_field(properties)), "1000.0611 Hz");
    click(button(properties, "OK"));
    EXPECT_EQ(*window->current_wave()->wave_object->get_freq(), 1000.0611);
    ui_stdwvform_t *parameter = open_by<ui_stdwvform_t>(window->controls.btn_parameter);
    ASSERT_NE(parameter, nullptr);
    type_and_tab(parameter->get_frame(ui_stdwvform_t::F_FREQ), "1000.062");
    EXPECT_EQ(shown(parameter->get_frame(ui_stdwvform_t::F_FREQ)), "1000.062 Hz");
    click(parameter->get_form()->btn_ok);
    EXPECT_EQ(*window->current_wave()->wave_object->get_freq(), 1000.062);
}

// Every field a dialog fills from a document, as the dialog sets it up, shows each value a
// document can give it within its width, and hands it back exactly while it is left so:
// the frequency of every length a cut can leave a 16,384-point 1 kHz document, the bit rates
// of patterns of those lengths, and volts at and near the rails.
TEST_F(DialogFields, EveryFilledFieldShowsEveryValueWithinItsWidth)
{
    std::vector<double> frequencies, rates;
    for (uint32 n = 1; n < 16384; ++n) {
        frequencies.push_back(frequency_after_cut(n));
        rates.push_back(frequency_after_cut(n) * 16383.0);
    }
    std::vector<double> volts = {0.001, 1e-4, -3.0005, double(1.0005f), 19.99, -20.0};
    for (float a : {0.002f, 0.0047f, 0.3747f, 1.235f, 7.777f}) {
        volts.push_back(a);
        volts.push_back(10.0f - a * 0.5f);
        volts.push_back(a * 0.5f - 10.0f);
        volts.push_back(12.0f - a * 0.5f);
    }
    const auto check = [](ui_frame_t *field, const std::vector<double> &values, const char *what) {
        ASSERT_NE(field, nullptr) << what;
        int clipped_count = 0, inexact = 0;
        std::string first_clipped, first_inexact;
        for (double v : values) {
            // A value outside the field's limits is clamped as the field takes it.
            const bool inside = v >= field->get_min_value() && v <= field->get_max_value();
            field->fill_value(v);
            if (clipped(field) && clipped_count++ == 0)
                first_clipped = shown(field);
            if (inside && field->get_value() != v && inexact++ == 0)
                first_inexact = std::to_string(v) + " as " + shown(field);
        }
        EXPECT_EQ(clipped_count, 0) << what << ": " << first_clipped;
        EXPECT_EQ(inexact, 0) << what << ": " << first_inexact;
    };

    new_document(16384, 1000.0f);
    standard([this] { click(window->commands.btn_bswv[0]); }, 16384);
    doc = window->current_wave();
    {
        ui_stdwvform_t *f = open_by<ui_stdwvform_t>(window->controls.btn_parameter);
        ASSERT_NE(f, nullptr);
        check(f->get_frame(ui_stdwvform_t::F_FREQ), frequencies, "Wave Parameter's Frequency");
        check(f->get_frame(ui_stdwvform_t::F_AMP), volts, "Wave Parameter's Amplitude");
        check(f->get_frame(ui_stdwvform_t::F_OFFSET), volts, "Wave Parameter's Offset");
        click(f->get_form()->rdbtn_max);
        check(f->get_frame(ui_stdwvform_t::F_HIGH), volts, "Wave Parameter's HighLevel");
        check(f->get_frame(ui_stdwvform_t::F_LOW), volts, "Wave Parameter's LowLevel");
        click(f->get_form()->btn_cancel);
    }
    {
        ui_wv_property_form_t *f = open_by<ui_wv_property_form_t>(window->controls.btn_wv_property);
        ASSERT_NE(f, nullptr);
        check(frequency_field(f), frequencies, "Waveform Properties' frequency");
        click(button(f, "Cancel"));
    }
    {
        ui_view_property_t *f = open_by<ui_view_property_t>(window->controls.btn_view_property);
        ASSERT_NE(f, nullptr);
        check(labelled(f, "Min:"), volts, "Display Properties' Min");
        check(labelled(f, "Max:"), volts, "Display Properties' Max");
        click(button(f, "Cancel"));
    }
    {
        click(window->controls.btn_y_cursors);
        ui_cursor_setting_t *f = open_by<ui_cursor_setting_t>(window->controls.btn_edit_cursors);
        ASSERT_NE(f, nullptr);
        check(labelled(f, "Y1:"), volts, "Cursor Settings' Y1");
        check(labelled(f, "Y2:"), volts, "Cursor Settings' Y2");
        click(button(f, "Cancel"));
    }
    {
        ui_digtal_wave_form_t *f = open_by<ui_digtal_wave_form_t>(window->commands.btn_digital);
        ASSERT_NE(f, nullptr);
        check(f->get_bit_rate_frame(), rates, "Digital Wave's bit rate");
        check(f->get_bit_rate_frame(), frequencies, "Digital Wave's bit rate");
        click(f->get_form()->btn_cancel);
    }
}

} // namespace
