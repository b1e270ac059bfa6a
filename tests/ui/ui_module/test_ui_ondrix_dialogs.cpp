// Results of the creation dialogs in a document: the bit rate a digital pattern is given
// is the one its dialog showed, and every use of the document times its samples by it.
#include "document_send_fixture.h"

#include "cfg_if_digwv.h"
#include "create_test_util.h"
#include "ui_dspinbx_frame.h"
#include "ui_spinbx_frame.h"
#include "ui_xp_scale_draw.h"

#include <cmath>

namespace {

class DigitalRate : public DocumentSend
{
protected:
    ui_digtal_wave_form_t *editor() { return open_dialog<ui_digtal_wave_form_t>(window.get()); }
    // The rate the open editor shows, as the user reads it.
    std::string shown_rate()
    {
        ui_dspinbx_frame_t *f = editor()->get_bit_rate_frame();
        return (f->spinbox->text() + " " + f->unit_combx->currentText()).toStdString();
    }
    // Presses OK in the open editor: the rate it showed then.
    double press_ok()
    {
        const double shown = editor()->get_bit_rate_frame()->get_value();
        click(editor()->get_form()->btn_ok);
        return shown;
    }
    cfg_if_digwv_t *pattern() { return dynamic_cast<cfg_if_digwv_t *>(doc->wave_object); }
};

struct rate_case_t
{
    const char *name;
    // From a 16,384-point document at 1 kHz, the user's steps; the rate the last dialog
    // showed when it was left (0 when the last step was no digital editor).
    std::function<double()> steps;
    uint32 points;
    double bit_rate;
    const char *end_time; // the read-out's time of the last sample after Select All
};

TEST_F(DigitalRate, TheRateShownIsTheRateTheDocumentGetsAndEveryUseTimesTheSamplesByIt)
{
    const rate_case_t cases[] = {
        {"a new pattern, OK untouched", [this] {
             click(window->commands.btn_digital);
             EXPECT_EQ(shown_rate(), "16.3840 Mbps");
             return press_ok();
         }, 16384, 16384000.0, "1.00ms"},
        {"a new pattern at 2 Mbps typed", [this] {
             click(window->commands.btn_digital);
             create_test::type_in_unit(editor()->get_bit_rate_frame(), 16, "2");
             return press_ok();
         }, 16384, 2000000.0, "8.19ms"},
        {"a new pattern of 8,192 points typed", [this] {
             click(window->commands.btn_digital);
             create_test::type_base(editor()->get_wave_length_frame(), "8192");
             return press_ok();
         }, 8192, 16384000.0, "500.00us"},
        {"Wave Parameter of a new pattern, OK untouched", [this] {
             click(window->commands.btn_digital);
             press_ok();
             click(window->controls.btn_parameter);
             EXPECT_EQ(shown_rate(), "16.3840 Mbps");
             return press_ok();
         }, 16384, 16384000.0, "1.00ms"},
        {"Wave Parameter of a pattern at 3 Mbps, OK untouched", [this] {
             click(window->commands.btn_digital);
             create_test::type_in_unit(editor()->get_bit_rate_frame(), 16, "3");
             press_ok();
             click(window->controls.btn_parameter);
             EXPECT_EQ(shown_rate(), "3.0000 Mbps");
             return press_ok();
         }, 16384, 3000000.0, "5.46ms"},
        {"Wave Parameter of a new pattern at 4 Mbps typed", [this] {
             click(window->commands.btn_digital);
             press_ok();
             click(window->controls.btn_parameter);
             create_test::type_in_unit(editor()->get_bit_rate_frame(), 16, "4");
             return press_ok();
         }, 16384, 4000000.0, "4.10ms"},
        {"Waveform Properties at 500 Hz on a pattern", [this] {
             click(window->commands.btn_digital);
             press_ok();
             click(window->controls.btn_wv_property);
             auto *form = open_dialog<ui_wv_property_form_t>(window.get());
             EXPECT_NE(form, nullptr);
             if (!form)
                 return 0.0;
             for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                 if (f->get_unit_type() == 1)
                     create_test::type_base(f, "500");
             click(button(form, "OK"));
             return 0.0;
         }, 16384, 8192000.0, "2.00ms"},
    };
    for (const rate_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        new_document(16384, 1000.0f);
        const double shown = c.steps();
        ASSERT_EQ(editor(), nullptr);
        ASSERT_EQ(doc, window->current_wave());
        cfg_if_digwv_t *object = pattern();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(doc->get_wv_len(), c.points);
        EXPECT_DOUBLE_EQ(object->get_bit_rate(), c.bit_rate);
        if (shown != 0.0) {
            EXPECT_DOUBLE_EQ(object->get_bit_rate(), shown) << "the rate the dialog showed";
        }
        EXPECT_NEAR(*object->get_freq() * c.points, c.bit_rate, c.bit_rate * 1e-12);

        // Wave Parameter offers the document's rate again.
        click(window->controls.btn_parameter);
        ASSERT_NE(editor(), nullptr);
        EXPECT_DOUBLE_EQ(editor()->get_bit_rate_frame()->get_value(), c.bit_rate);
        click(editor()->get_form()->btn_cancel);

        // The read-out and the time axis.
        key(Qt::Key_A);
        EXPECT_EQ(time_fields()[1].toStdString(), c.end_time);
        EXPECT_FLOAT_EQ(doc->plot->get_xp_scale_draw()->get_wave_freq(), static_cast<float>(c.bit_rate / c.points));

        // The generator gets a header that agrees with itself: FRQ × LENGTH = BRATE.
        const sim_wave_t *sent = send(true);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->channel, 8);
        EXPECT_EQ(sent->fields.at("LENGTH"), std::to_string(2 * c.points)) << "bytes";
        EXPECT_EQ(sent->data_bytes, 2u * c.points);
        EXPECT_DOUBLE_EQ(std::stod(sent->fields.at("BRATE")), c.bit_rate);
        EXPECT_NEAR(std::stod(sent->fields.at("FRQ")) * c.points, c.bit_rate, c.bit_rate * 1e-12);
    }
}

} // namespace
