#pragma once
// The dialogs that fill their fields from a document, opened on it and left as they were:
// what the document was before and after, and the fields as a user reads them.
#include "waveform_values_fixture.h"

#include "ui_spinb.h"

#include <QDoubleSpinBox>

#include <cstdlib>
#include <string>

namespace {

// What a dialog could change in a document: its samples as stored, their scale, its
// timing, the parameters a creation dialog reopens with, the fixed range, the cursors and
// the steps.
struct doc_record_t
{
    std::string bytes;
    float amp = 0, offset = 0, obj_amp = 0, obj_offset = 0;
    double freq = 0, bit_rate = 0;
    bool auto_scale = true;
    double y_min = 0, y_max = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int index = 0, count = 0;
};

class DialogsUntouched : public DocumentSteps
{
protected:
    DialogsUntouched() = default;
    // Other generators than the default ones.
    explicit DialogsUntouched(const sim_process_t::instruments_t &generators) : DocumentSteps(generators) {}

    doc_record_t record() const
    {
        doc_record_t r;
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        r.bytes = file_bytes(data->samples.get_path());
        r.amp = data->amp;
        r.offset = data->offset;
        r.obj_amp = *doc->wave_object->get_amp();
        r.obj_offset = *doc->wave_object->get_offset();
        r.freq = *doc->wave_object->get_freq();
        if (const auto *pattern = dynamic_cast<const cfg_if_digwv_t *>(doc->wave_object))
            r.bit_rate = pattern->get_bit_rate();
        const ui_view_setting_t view = doc->get_view_setting();
        r.auto_scale = view.auto_scale;
        r.y_min = view.y_min;
        r.y_max = view.y_max;
        r.x1 = doc->cursor->get_x1_pos();
        r.x2 = doc->cursor->get_x2_pos();
        r.y1 = doc->cursor->get_y1_value();
        r.y2 = doc->cursor->get_y2_value();
        r.index = doc->get_undo_stack()->index();
        r.count = doc->get_undo_stack()->count();
        return r;
    }
    // The document as a change that changed nothing leaves it: its samples, full scale,
    // amplitude and offset, frequency, no step and the steps ahead kept, still saved.
    void expect_unchanged(const doc_record_t &before, const doc_record_t &after) const
    {
        EXPECT_TRUE(after.bytes == before.bytes) << "the samples changed";
        EXPECT_EQ(after.amp, before.amp) << "the full scale";
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.obj_amp, before.obj_amp) << "the amplitude";
        EXPECT_EQ(after.obj_offset, before.obj_offset) << "the offset";
        EXPECT_EQ(after.freq, before.freq);
        EXPECT_EQ(after.index, before.index) << "a step";
        EXPECT_EQ(after.count, before.count) << "the Redo ahead";
        EXPECT_TRUE(doc->is_saved()) << "marked changed";
    }
    // A field shows `value` to its decimals and hands it back whole (a float's to its
    // precision); then the field is visited as a user tabs through it, in and out without
    // typing.
    static void expect_shows(QWidget *dialog, ui_frame_t *frame, double value, double precision = 1e-12)
    {
        ASSERT_NE(frame, nullptr);
        const int prefix = frame->unit_combx->unit_prefix;
        const double shown = frame->to_base_value(frame->get_spinbox_value(), prefix);
        const int decimals = static_cast<QDoubleSpinBox *>(frame->spinbox)->decimals();
        const double last_digit = frame->to_base_value(std::pow(10.0, -decimals), prefix);
        EXPECT_LE(std::fabs(shown - value), last_digit * 0.5 + std::fabs(value) * precision)
            << frame->spinbox->text().toStdString() << " " << frame->unit_combx->currentText().toStdString();
        EXPECT_NEAR(frame->get_value(), value, std::fabs(value) * precision);
        QApplication::setActiveWindow(dialog);
        frame->spinbox->setFocus();
        frame->spinbox->clearFocus();
    }
    static double typed_milli(const char *text) { return typed_in_base(text, UI_PREFIX_MILLI); }
    static ui_dspinbx_frame_t *range_frame(QWidget *dialog, const char *label)
    {
        for (ui_dspinbx_frame_t *f : dialog->findChildren<ui_dspinbx_frame_t *>())
            if (f->label->text() == label)
                return f;
        return nullptr;
    }
    // Display Properties with the fixed range typed in mV, then OK.
    void fixed_range(const char *min_mv, const char *max_mv)
    {
        display_properties_by(false, [&](ui_view_property_t *f) {
            type_and_leave(f, range_frame(f, "Min:"), UI_PREFIX_MILLI, min_mv);
            type_and_leave(f, range_frame(f, "Max:"), UI_PREFIX_MILLI, max_mv);
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(doc->get_view_setting().auto_scale);
        ASSERT_EQ(doc->get_view_setting().y_min, typed_milli(min_mv));
        ASSERT_EQ(doc->get_view_setting().y_max, typed_milli(max_mv));
    }
    // Each Undo back to the first of the stops 0 .. last, each Redo to the last and, where
    // `undo_again`, one Undo more: at each stop the stack stands at `first` + stop, and
    // `check(stop)` runs.
    void walk_steps(int first, int last, bool undo_again, const std::function<void(int)> &check)
    {
        std::vector<int> walk;
        for (int i = last - 1; i >= 0; --i)
            walk.push_back(i);
        for (int i = 1; i <= last; ++i)
            walk.push_back(i);
        if (undo_again)
            walk.push_back(last - 1);
        int at = last;
        for (int to : walk) {
            SCOPED_TRACE(testing::Message() << (to < at ? "undone" : "redone") << " to stop " << to);
            to < at ? undo() : redo();
            at = to;
            ASSERT_EQ(doc->get_undo_stack()->index(), first + to);
            check(to);
            if (HasFatalFailure())
                return;
        }
    }
    void display_properties_ok()
    {
        const ui_view_setting_t view = doc->get_view_setting();
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        const double half = double(data->amp) * 0.5;
        click(window->controls.btn_view_property);
        ui_view_property_t *f = dialog<ui_view_property_t>();
        ASSERT_NE(f, nullptr);
        // The range under Auto Scale comes of the document's float scale.
        expect_shows(f, range_frame(f, "Min:"), view.auto_scale ? data->offset - half : view.y_min, 1e-9);
        expect_shows(f, range_frame(f, "Max:"), view.auto_scale ? data->offset + half : view.y_max, 1e-9);
        click(button(f, "OK"));
    }
    // The X cursors shown and placed at x1 and x2 (between points where they are not whole).
    void x_cursors_at(float x1, float x2)
    {
        click(window->controls.btn_x_cursors);
        ASSERT_TRUE(doc->cursor->is_x_cursor_visible());
        doc->cursor->set_x1_pos(x1);
        doc->cursor->set_x2_pos(x2);
    }
    // Cursor Settings from the tool bar, its X fields showing the points the cursors lie
    // on, visited without typing, then OK.
    void cursor_settings_ok()
    {
        const float x1 = doc->cursor->get_x1_pos(), x2 = doc->cursor->get_x2_pos();
        click(window->controls.btn_edit_cursors);
        ui_cursor_setting_t *f = dialog<ui_cursor_setting_t>();
        ASSERT_NE(f, nullptr);
        const QList<ui_spinbx_frame_t *> fields = f->findChildren<ui_spinbx_frame_t *>();
        ASSERT_EQ(fields.size(), 2);
        for (ui_spinbx_frame_t *field : fields) {
            EXPECT_EQ(field->spinbox_int->value(), int(field->label->text() == "X1:" ? x1 : x2) + 1);
            QApplication::setActiveWindow(f);
            field->spinbox->setFocus();
            field->spinbox->clearFocus();
        }
        click(button(f, "OK"));
    }
    void waveform_properties_ok()
    {
        const double freq = *doc->wave_object->get_freq();
        click(window->controls.btn_wv_property);
        ui_wv_property_form_t *f = dialog<ui_wv_property_form_t>();
        ASSERT_NE(f, nullptr);
        for (ui_dspinbx_frame_t *frame : f->findChildren<ui_dspinbx_frame_t *>())
            if (frame->get_unit_type() == UI_UNIT_FREQ)
                expect_shows(f, frame, freq);
        click(button(f, "OK"));
    }
    // Standard Waveform (Wave Parameter when `change`) on the document, OK untouched.
    void standard_ok(QAbstractButton *opener)
    {
        cfg_if_wv_t *wave = doc->wave_object;
        const float amp = *wave->get_amp(), offset = *wave->get_offset();
        const double freq = *wave->get_freq();
        click(opener);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_AMP), amp, 1e-7);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_OFFSET), offset, 1e-7);
        expect_shows(f, f->get_frame(ui_stdwvform_t::F_FREQ), freq);
        click(f->get_form()->btn_ok);
    }
    void digital_ok(QAbstractButton *opener)
    {
        const double rate = doc->wave_object->get_play_rate();
        click(opener);
        ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
        ASSERT_NE(f, nullptr);
        expect_shows(f, f->get_bit_rate_frame(), rate);
        click(f->get_form()->btn_ok);
    }
    // A sine from Standard Waveform with the amplitude, offset (mV) and frequency (mHz) typed.
    void typed_sine(const char *amp_mv, const char *offset_mv, const char *freq_mhz)
    {
        new_document(1000, 1000.0f);
        click(window->commands.btn_bswv[0]);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_FREQ), UI_PREFIX_MILLI, freq_mhz);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, amp_mv);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, offset_mv);
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
        ASSERT_EQ(*doc->wave_object->get_amp(), float(typed_milli(amp_mv)));
        ASSERT_EQ(*doc->wave_object->get_offset(), float(typed_milli(offset_mv)));
        ASSERT_EQ(*doc->wave_object->get_freq(), typed_milli(freq_mhz));
    }
    // A pattern of 1,000 words from the Digital Wave editor with the bit rate typed in mbps.
    void typed_pattern(const char *rate_mbps)
    {
        new_document(1000, 1000.0f);
        click(window->commands.btn_digital);
        ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_bit_rate_frame(), UI_PREFIX_MILLI, rate_mbps);
        click(f->get_form()->btn_ok);
        const auto *made = dynamic_cast<const cfg_if_digwv_t *>(doc->wave_object);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->get_bit_rate(), typed_milli(rate_mbps));
    }
};

} // namespace
