// Escape and Enter in every dialog: Escape does what the dialog's Cancel button does (or
// closes a dialog without one) and Enter what its OK button does; two twins of each
// dialog, one clicked and one keyed, must end alike.
#include "cfg_if_bswv_sine.h"
#include "lib_wv_data.h"
#include "ui_comm_form.h"
#include "ui_cursor_setting.h"
#include "ui_digtal_wave_form.h"
#include "ui_equation_form.h"
#include "ui_equation_form_form.h"
#include "ui_filter_form.h"
#include "ui_instr_list.h"
#include "ui_ip_create_form.h"
#include "ui_meta_types.h"
#include "ui_panel_form.h"
#include "ui_paste_option.h"
#include "ui_point_table_form.h"
#include "ui_sequencer.h"
#include "ui_spinb.h"
#include "ui_spinbx_frame.h"
#include "ui_stdwvform.h"
#include "ui_view_property.h"
#include "ui_window_form.h"
#include "ui_wv_property_form.h"
#include "ui_wv_settings.h"
#include "ui_wvform_repe.h"
#include "ui_wvmath_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "prompt_script.h"
#include "tool_docs.h"

namespace {

// What a press left behind: the codes the dialog sent, the messages it showed, and
// whether it is still open.
struct outcome_t
{
    // One entry per btn_info_signal emission, taken from the emission's second argument, in
    // emission order.
    QList<int> codes;
    QStringList prompts;
    bool open = true;
    // All three parts must match, so a keyed twin that sends the same codes but leaves the dialog
    // open still differs from the clicked one.
    bool operator==(const outcome_t &o) const { return codes == o.codes && prompts == o.prompts && open == o.open; }
};

// Lets gtest print both sides of a failed EXPECT_EQ on outcomes, for example "codes { 3 } prompts
// {} closed".
std::ostream &operator<<(std::ostream &out, const outcome_t &o)
{
    out << "codes {";
    for (int c : o.codes)
        out << ' ' << c;
    return out << " } prompts {" << o.prompts.join("|").toStdString() << "} " << (o.open ? "open" : "closed");
}

// Matches the button text exactly, so a text with an added mnemonic ampersand would not match;
// returns the first match in findChildren order, or nullptr when no descendant button has that
// text.
QAbstractButton *button(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Looks only at methods declared by the dialog's own class, from methodOffset on, so inherited
// signals are skipped; returns an invalid QMetaMethod when the class declares no btn_info_signal,
// and run then records no codes.
QMetaMethod btn_signal(QWidget *dialog)
{
    const QMetaObject *m = dialog->metaObject();
    for (int i = m->methodOffset(); i < m->methodCount(); ++i)
        if (m->method(i).methodType() == QMetaMethod::Signal && m->method(i).name() == "btn_info_signal")
            return m->method(i);
    return QMetaMethod();
}

// Shows the dialog active, runs `press` on it, and records what followed.
outcome_t run(QWidget *made, const std::function<void(QWidget *)> &press)
{
    // A QPointer turns null if the dialog deletes itself during the press, so the checks below
    // never read a freed widget.
    QPointer<QWidget> dialog = made;
    // Created before the press and read after it, so any message shown while the dialog handles
    // the key or click ends up in its texts.
    prompt_script_t prompts;
    const QMetaMethod signal = btn_signal(dialog);
    std::unique_ptr<QSignalSpy> spy;
    // The spy is attached before show, so emissions made while the dialog is shown are counted as
    // well as those from the press.
    if (signal.isValid())
        spy = std::make_unique<QSignalSpy>(dialog.data(), signal);
    dialog->show();
    // Making the dialog the active window gives it the focus widget that key() sends to, as a
    // user's keystroke would go.
    QApplication::setActiveWindow(dialog);
    QApplication::processEvents();
    press(dialog);
    // Posted events are handled first, then deferred deletes are delivered, so a dialog that
    // called deleteLater is gone before it is judged open or closed.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    outcome_t o;
    if (spy)
        for (const QList<QVariant> &args : *spy)
            o.codes << args.at(1).toInt();
    o.prompts = prompts.texts;
    // Counted as closed when it was either deleted or merely hidden.
    o.open = dialog && dialog->isVisible();
    // Deleting a null pointer does nothing; a dialog still alive is destroyed here so the next
    // twin starts from a new dialog.
    delete dialog.data();
    return o;
}

// The key as a user presses it: to the widget with the focus.
void key(QWidget *dialog, Qt::Key k)
{
    // Uses the focus widget only when it is the dialog or lies inside it; otherwise the key goes
    // to the dialog itself.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && (focus == dialog || dialog->isAncestorOf(focus)) ? focus : dialog, k);
}

void click(QWidget *dialog, const char *text)
{
    QAbstractButton *b = button(dialog, text);
    // A failed ASSERT here only returns from click, but the fatal failure is still recorded
    // against the running case.
    ASSERT_NE(b, nullptr) << text;
    b->click();
}

// make builds a new dialog on each call, because run deletes the one it is given; has_ok and
// has_cancel say which of the two buttons the dialog has.
struct dialog_case_t
{
    const char *name;
    std::function<QWidget *(QWidget *owner)> make;
    bool has_ok;
    bool has_cancel;
};

class DialogKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        // Called before any signal spy or dialog in these tests is made.
        ui_register_meta_types();
        // The two documents and the two sample buffers all hold the same eight samples; subs gives
        // the filter and window function dialogs document windows to choose from.
        const std::vector<short int> ramp{-3000, -1000, 0, 1000, 3000, 2000, 500, -500};
        docs.add("Wave book1-a", ramp);
        docs.add("Wave book2-b", ramp);
        subs = docs.list();
        record.samples.write(0, ramp.data(), static_cast<uint32>(ramp.size()));
        clip.samples.write(0, ramp.data(), static_cast<uint32>(ramp.size()));
    }

    // Parent for every dialog except the sequencer, which is built without a parent.
    QWidget owner;
    tool_docs_t docs;
    QList<QMdiSubWindow *> subs;
    lib_wv_data_t<short int> record, clip;
    cfg_if_bswv_sine_t wave;
    ui_instr_list_t list;
};

} // namespace

TEST_F(DialogKeys, EscapeIsCancelAndEnterIsOk)
{
    const dialog_case_t cases[] = {
        {"standard waveform",
         [](QWidget *o) { return new ui_stdwvform_t(o, LIB_WV_SINE, 16384, instr_zqw_t(2), 1000.0, 0, false, nullptr); },
         true, true},
        {"new waveform settings", [](QWidget *o) { return new ui_wv_settings_t(o); }, true, true},
        {"digital waveform",
         [](QWidget *o) { return new ui_digtal_wave_form_t(o, 1024, instr_zqw_t(2), 1000.0, false, nullptr); }, true,
         true},
        {"sequence (a window of its own)", [](QWidget *) { return new ui_sequencer_t(nullptr); }, true, true},
        {"repetitions", [](QWidget *o) { return new ui_wvform_repe_t(o); }, true, true},
        {"waveform properties",
         [this](QWidget *o) { return new ui_wv_property_form_t(o, "Wave book1-a", &record, 1000.0f, instr_zqw_t(2)); },
         true, true},
        {"display properties", [](QWidget *o) { return new ui_view_property_t(o, "Wave book1-a", ui_view_setting_t()); },
         true, true},
        {"cursor settings",
         [](QWidget *o) {
             return new ui_cursor_setting_t(o, 5, 6, 0.1f, -0.1f, 1.0, 100.0, -1.0, 1.0, true, true);
         },
         true, true},
        {"paste options", [](QWidget *o) { return new ui_paste_option_t(o, true); }, true, true},
        {"point table", [](QWidget *o) { return new ui_point_table_form_t(o); }, true, true},
        {"filter", [this](QWidget *o) { return new ui_filter_form_t(o, subs, 0); }, true, true},
        {"window function", [this](QWidget *o) { return new ui_window_form_t(o, subs, 0); }, true, true},
        {"waveform math",
         [this](QWidget *o) {
             // The range 0.0 to 7.0 and the count 8 cover the eight ramp samples written into
             // record and clip.
             return new ui_wvmath_form_t(o, &record, &clip, range_data_t{0.0, 7.0}, 8, instr_zqw_t(2), 1000.0);
         },
         true, true},
        {"equation", [this](QWidget *o) { return new ui_equation_form_t(o, &wave, true); }, true, true},
        {"TCP/IP resource", [](QWidget *o) { return new ui_ip_create_form_t(o); }, true, true},
        {"communication", [this](QWidget *o) { return new ui_comm_form_t(o, 1, &list); }, false, true},
        {"control panel", [](QWidget *o) { return new ui_panel_form_t(o); }, false, false},
    };
    // SCOPED_TRACE adds the case name to every failure inside the loop; each case builds up to
    // four separate dialogs, one per press.
    for (const dialog_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const outcome_t escaped = run(c.make(&owner), [](QWidget *d) { key(d, Qt::Key_Escape); });
        // With a Cancel button, Escape must end exactly as a click on Cancel, and Cancel must send
        // at least one code; without one, Escape only has to close the dialog.
        if (c.has_cancel) {
            const outcome_t cancelled = run(c.make(&owner), [](QWidget *d) { click(d, "Cancel"); });
            EXPECT_EQ(escaped, cancelled);
            EXPECT_FALSE(cancelled.codes.isEmpty());
        } else {
            EXPECT_FALSE(escaped.open) << "closed, as by its frame";
        }
        const outcome_t entered = run(c.make(&owner), [](QWidget *d) { key(d, Qt::Key_Return); });
        // Without an OK button, Enter must neither send a code nor close the dialog.
        if (c.has_ok) {
            const outcome_t accepted = run(c.make(&owner), [](QWidget *d) { click(d, "OK"); });
            EXPECT_EQ(entered, accepted);
        } else {
            EXPECT_TRUE(entered.codes.isEmpty());
            EXPECT_TRUE(entered.open);
        }
    }
}

// Enter commits the value typed into a field before OK takes it; in the equation
// editor's text it starts a new line.
TEST_F(DialogKeys, EnterCommitsTheFieldFirstAndStaysInTheEquationText)
{
    QPointer<ui_cursor_setting_t> cursor =
        new ui_cursor_setting_t(&owner, 5, 6, 0.1f, -0.1f, 1.0, 100.0, -1.0, 1.0, true, true);
    double x1 = 0.0;
    const outcome_t typed = run(cursor, [&x1](QWidget *d) {
        auto *dlg = static_cast<ui_cursor_setting_t *>(d);
        // The value is read inside the slot, when the signal fires, because the dialog may be gone
        // by the time run returns.
        QObject::connect(dlg, &ui_cursor_setting_t::btn_info_signal, [&x1](ui_cursor_setting_t *from, int32) {
            x1 = from->get_x1();
        });
        // The first spin box frame in findChildren order; its line edit is where the typed 42
        // replaces the selected text before Return is pressed.
        ui_spinbx_frame_t *first = dlg->findChildren<ui_spinbx_frame_t *>().value(0);
        ASSERT_NE(first, nullptr);
        QLineEdit *edit = first->spinbox_int->findChild<QLineEdit *>();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "42");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // A single emission, with code 3, shows that Return both committed the field and acted as OK.
    EXPECT_EQ(typed.codes, QList<int>{3});
    EXPECT_EQ(x1, 41.0) << "point 42 is index 41";

    ui_equation_form_t *eq = new ui_equation_form_t(&owner, &wave, true);
    const outcome_t in_text = run(eq, [](QWidget *d) {
        auto *dlg = static_cast<ui_equation_form_t *>(d);
        QPlainTextEdit *text = dlg->get_form()->ptedit_cmd;
        text->setPlainText("x");
        // Compiling the text "x" is what makes OK enabled, so a Return that reached OK would have
        // closed the dialog.
        QTest::mouseClick(dlg->get_form()->btn_compile, Qt::LeftButton);
        ASSERT_TRUE(dlg->get_form()->btn_ok->isEnabled());
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(text->toPlainText(), "x\n");
    });
    // No code and still open: the Return went into the text as a new line and not to OK.
    EXPECT_TRUE(in_text.codes.isEmpty());
    EXPECT_TRUE(in_text.open);
}
