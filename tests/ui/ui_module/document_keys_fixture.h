#pragma once
// A document of the main window driven as a user drives it: keys on the main window, a
// zone dragged with the mouse, Paste Options answered, and what the selection's read-out
// and the copy buffer then hold.
#include "commands_fixture.h"
#include "create_test_util.h"
#include "waveform_harness.h"

#include "ui_combx.h"
#include "ui_coustom_comb.h"
#include "ui_digtal_wave_form_form.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_equation_form_form.h"
#include "ui_spinbx_frame.h"
#include "ui_wv_property_form.h"

#include "ui_preview_plot.h"
#include "ui_qwt_picker.h"
#include "ui_sbar_parts.h"
#include "ui_waveform_cursor_sel.h"

#include <qwt_plot_zoneitem.h>

#include <cstdlib>
#include <string>

namespace {

class DocumentKeys : public Commands
{
protected:
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), k, m);
    }
    void keys(const QKeySequence &seq)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keySequence(window.get(), seq);
    }
    void undo() { keys(window->undo_action()->shortcut()); }
    void redo() { keys(window->redo_action()->shortcut()); }

    // The pointer as the plot's picker reports it, then the button event on the window.
    void mouse(QEvent::Type type, double x)
    {
        doc->plot->get_picker()->update_pos_slot_func(fp32(x), 0.0f);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(5, 5), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(doc, &e);
    }
    void drag_zone(double a, double b)
    {
        mouse(QEvent::MouseButtonPress, a);
        mouse(QEvent::MouseMove, (a + b) / 2);
        mouse(QEvent::MouseMove, b);
        mouse(QEvent::MouseButtonRelease, b);
    }

    // Ctrl+V, the mode's choice clicked in Paste Options, then Enter.
    void paste(const char *choice)
    {
        key(Qt::Key_V);
        QPointer<ui_paste_option_t> dialog = doc->findChild<ui_paste_option_t *>();
        ASSERT_TRUE(dialog);
        QApplication::setActiveWindow(dialog);
        QTest::mouseClick(radio(dialog, choice), Qt::LeftButton);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog.data(), Qt::Key_Return);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(dialog) << "Enter pressed OK";
    }

    std::vector<short int> copy_buffer() const
    {
        std::vector<short int> v;
        doc->get_data()->read_all(v);
        return v;
    }
    // Start, End and Deta of the selection's Points.
    QStringList points_fields() const
    {
        const ui_sbar_range_fields_t &f = doc->findChild<ui_waveform_cursor_sel_t *>()->sel_fields;
        return {f.start_point->text(), f.end_point->text(), f.delta_point->text()};
    }
    QStringList time_fields() const
    {
        const ui_sbar_range_fields_t &f = doc->findChild<ui_waveform_cursor_sel_t *>()->sel_fields;
        return {f.start_time->text(), f.end_time->text(), f.delta_time->text()};
    }
    // Where the plot draws the zone, in the plot's x coordinates.
    std::pair<double, double> zone_drawn() const
    {
        const QwtPlotItemList zones = doc->plot->itemList(QwtPlotItem::Rtti_PlotZone);
        if (zones.isEmpty())
            return {-1, -1};
        const QwtInterval i = static_cast<const QwtPlotZoneItem *>(zones.first())->interval();
        return {i.minValue(), i.maxValue()};
    }

    // The creation dialogs as a user fills them in.
    template <typename T> T *dialog()
    {
        T *form = open_dialog<T>(window.get());
        EXPECT_NE(form, nullptr);
        return form;
    }
    static void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Display Properties from the tool bar: Auto Scale ticked or cleared as a user clicks
    // it, then `enter_range` on the dialog (a fixed range), then OK.
    void display_properties_by(bool auto_scale, const std::function<void(ui_view_property_t *)> &enter_range)
    {
        click(window->controls.btn_view_property);
        ui_view_property_t *f = dialog<ui_view_property_t>();
        ASSERT_NE(f, nullptr);
        QCheckBox *box = check(f, "Auto Scale");
        ASSERT_NE(box, nullptr);
        if (box->isChecked() != auto_scale)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        ASSERT_EQ(f->get_view_setting().auto_scale, auto_scale);
        if (enter_range)
            enter_range(f);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(button(f, "OK"), nullptr);
        click(button(f, "OK"));
    }
    // The same with Auto Scale, or the fixed range set in volts.
    void display_properties(bool auto_scale, double y_min = 0.0, double y_max = 0.0)
    {
        display_properties_by(auto_scale, [&](ui_view_property_t *f) {
            if (auto_scale)
                return;
            for (ui_dspinbx_frame_t *frame : f->findChildren<ui_dspinbx_frame_t *>()) {
                frame->unit_combx->reset_unit();
                if (frame->label->text() == "Min:")
                    frame->dspinbox->setValue(y_min);
                else if (frame->label->text() == "Max:")
                    frame->dspinbox->setValue(y_max);
            }
            ASSERT_EQ(f->get_view_setting().y_min, y_min);
            ASSERT_EQ(f->get_view_setting().y_max, y_max);
        });
    }

    // A number typed in the unit `prefix`, in the base unit: its text read with the unit's
    // exponent, as a field takes it.
    static double typed_in_base(const char *text, int prefix)
    {
        return std::strtod((std::string(text) + "e" + std::to_string(3 * (prefix - UI_PREFIX_NONE))).c_str(), nullptr);
    }
    // Types `text` in the unit `prefix` and leaves the field, which commits it without
    // pressing OK.
    static void type_and_leave(QWidget *dialog, ui_frame_t *frame, int prefix, const QString &text)
    {
        QApplication::setActiveWindow(dialog);
        frame->unit_combx->set_unit(prefix);
        frame->spinbox->setFocus();
        frame->spinbox->selectAll();
        QTest::keyClicks(frame->spinbox, text);
        frame->spinbox->clearFocus();
    }
    // Waveform Properties' Frequency field.
    static ui_dspinbx_frame_t *frequency_field(ui_wv_property_form_t *f)
    {
        ui_dspinbx_frame_t *freq = nullptr;
        for (ui_dspinbx_frame_t *frame : f->findChildren<ui_dspinbx_frame_t *>())
            if (frame->get_unit_type() == UI_UNIT_FREQ)
                freq = frame;
        return freq;
    }
    // Waveform Properties with the frequency typed in Hz, then OK.
    void properties_frequency(const char *hz)
    {
        click(window->controls.btn_wv_property);
        ui_wv_property_form_t *f = dialog<ui_wv_property_form_t>();
        ASSERT_NE(f, nullptr);
        ui_dspinbx_frame_t *freq = frequency_field(f);
        ASSERT_NE(freq, nullptr);
        type_and_leave(f, freq, UI_PREFIX_NONE, hz);
        click(button(f, "OK"));
    }

    // Every document closed, unsaved or not: the next row meets no earlier window.
    void close_all()
    {
        close_documents();
        window->mdi_area()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc = nullptr;
    }
    // A new document of `points` samples at `freq`, the current one.
    void new_document(uint32 points, float freq)
    {
        window->set_new_wave_param(points, freq);
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        window->reset_new_wave_param();
        doc = window->current_wave();
    }
    // A sine of the model into the current document from the Standard Waveform dialog: the
    // model picked, then the count, the frequency in Hz (when given), and the amplitude and
    // offset typed in mV, OK.
    void model_sine_into(instr_zqw_t model, uint32 points, const char *amp_mv, const char *offset_mv,
                         const char *hz = nullptr)
    {
        click(window->commands.btn_bswv[0]);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        ui_instr_model_form_t *m = f->get_model_form();
        m->model_comb->setCurrentIndex(static_cast<int>(model));
        emit m->model_comb->activated(static_cast<int>(model));
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_POINTS), UI_PREFIX_NONE, QString::number(points));
        if (hz)
            type_and_leave(f, f->get_frame(ui_stdwvform_t::F_FREQ), UI_PREFIX_NONE, hz);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_AMP), UI_PREFIX_MILLI, amp_mv);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_OFFSET), UI_PREFIX_MILLI, offset_mv);
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->wave_object->get_instr_type(), model);
        ASSERT_EQ(doc->get_wv_len(), points);
    }

    // A new document, current: model 0, a 1 V sine of `points` under a fixed range of
    // ±12 V (a full scale of 24 V) at `hz`. The model's rails narrow to ±6 V from 60 MHz.
    void model0_wide_sine(uint32 points, const char *hz)
    {
        new_document(points, 1000.0f);
        ASSERT_NE(doc, nullptr);
        model_sine_into(INSTR_ZQW8000A, points, "1000", "0");
        ASSERT_FALSE(HasFatalFailure());
        display_properties(false, -12.0, 12.0);
        properties_frequency(hz);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(*doc->wave_object->get_freq(), QByteArray(hz).toDouble());
        ASSERT_EQ(doc->get_wave_data()->amp, 24.0f);
    }

    // The Equation Editor from its tool-bar button: `text` compiled over `samples`, then OK.
    void equation(uint32 samples, const QString &text)
    {
        click(window->commands.btn_equation);
        ui_equation_form_t *f = dialog<ui_equation_form_t>();
        ASSERT_NE(f, nullptr);
        create_test::type_base(f->get_samples_frame(), QString::number(samples));
        f->get_form()->ptedit_cmd->setPlainText(text);
        click(f->get_form()->btn_compile);
        ASSERT_TRUE(f->get_form()->btn_ok->isEnabled());
        click(f->get_form()->btn_ok);
    }
    // The Standard Waveform dialog opened by `open`, with `points`, then OK.
    void standard(const std::function<void()> &open, uint32 points)
    {
        open();
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        create_test::type_base(f->get_frame(ui_stdwvform_t::F_POINTS), QString::number(points));
        ASSERT_EQ(*f->get_wave_object()->get_wv_len(), points);
        click(f->get_form()->btn_ok);
    }
    void digital(uint32 points)
    {
        click(window->commands.btn_digital);
        ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
        ASSERT_NE(f, nullptr);
        create_test::type_base(f->get_wave_length_frame(), QString::number(points));
        click(f->get_form()->btn_ok);
    }

    ui_waveform_t *doc = nullptr;
};

} // namespace
