// The display properties and cursor settings dialogs: what they show, what they keep,
// and the codes they send.
#include "ui_color_picker.h"
#include "ui_comb_interpolation.h"
#include "ui_cursor_setting.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_spinb.h"
#include "ui_spinbx_frame.h"
#include "ui_view_property.h"
#include "ui_combx.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include "layout_check.h"
#include "ui_app_paths.h"
#include <gtest/gtest.h>

#include "find_child.h"

namespace {

// Searches every descendant of w, not only direct children, and returns the first frame of this
// type whose label text equals label exactly, colon included; it returns null when none matches,
// so callers assert on the result before using it.
template <typename frame_t>
frame_t *frame(QWidget *w, const char *label)
{
    for (frame_t *f : w->findChildren<frame_t *>())
        if (f->label->text() == label)
            return f;
    return nullptr;
}

// Clicks the indicator: a check box reacts only over its box and its text.
void click_box(QCheckBox *box)
{
    // QTest clicks at the widget's centre by default; eight pixels in from the left at half height
    // lands on the indicator, so the click toggles the box however wide the layout stretches it.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Installs a colour picker that returns c to every caller for as long as the object lives. The
// destructor installs an empty function object in its place, so later tests do not get this
// answer.
class color_answer_t
{
public:
    explicit color_answer_t(QColor c)
    {
        ui_set_color_picker([c](const QColor &, QWidget *, const QString &) { return c; });
    }
    ~color_answer_t() { ui_set_color_picker(ui_color_picker_fn_t()); }
};

// Pairs a button caption with the code that the dialog's button signal must carry when that button
// is clicked.
struct code_case_t
{
    const char *button;
    int code;
};

TEST(UiViewProperty, OkAndCancelSendCodesFrameCloseSendsNothing)
{
    // Each pass builds a new owner and dialog, so the spy counts only this button's signal; the
    // owner is destroyed at the end of the pass and deletes the dialog with it.
    for (const code_case_t &c : {code_case_t{"OK", 3}, code_case_t{"Cancel", 2}}) {
        QWidget owner;
        auto *dlg = new ui_view_property_t(&owner, "Wave1-a", ui_view_setting_t());
        // The SIGNAL string has to match the declared signature exactly; isValid fails the test at
        // once rather than leaving a spy that never records.
        QSignalSpy spy(dlg, SIGNAL(view_property_form_btn_signal(ui_view_property_t *, int32)));
        ASSERT_TRUE(spy.isValid());
        dlg->show();
        QTest::mouseClick(button(dlg, c.button), Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<ui_view_property_t *>(), dlg);
        EXPECT_EQ(spy.at(0).at(1).toInt(), c.code);
    }
    QWidget owner;
    // The QPointer turns null when the dialog is deleted, which lets the test see whether closing
    // it destroys it.
    QPointer<ui_view_property_t> dlg = new ui_view_property_t(&owner, "w", ui_view_setting_t());
    QSignalSpy spy(dlg.data(), SIGNAL(view_property_form_btn_signal(ui_view_property_t *, int32)));
    dlg->show();
    dlg->close();
    // Deferred deletes are flushed so that a deleteLater issued on close takes effect now. A null
    // pointer then shows that the dialog deleted itself, and a count of zero shows that closing by
    // the frame sends no code.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dlg);
    EXPECT_EQ(spy.count(), 0);
}

TEST(UiViewProperty, ShowsTheRecordAndHandsItBack)
{
    ui_view_setting_t s;
    s.line_width = 7;
    s.curve_style = UI_CURVE_STEPS;
    s.auto_scale = false;
    s.grid_show = false;
    s.y_min = -2.5;
    s.y_max = 3.0;
    QWidget owner;
    auto *dlg = new ui_view_property_t(&owner, "Wave1-a", s);
    EXPECT_EQ(dlg->windowTitle(), "Display Properties");
    EXPECT_EQ(dlg->objectName(), "normal_widget");
    QComboBox *width = nullptr;
    // Neither combo in the Waveform group is found by name, so the width combo is taken as the one
    // that is not the interpolation combo.
    for (QComboBox *c : group(dlg, "Waveform")->findChildren<QComboBox *>())
        if (!qobject_cast<ui_comb_interpolation_t *>(c))
            width = c;
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->currentText(), "2");
    auto *interp = dlg->findChild<ui_comb_interpolation_t *>();
    EXPECT_EQ(interp->currentText(), "Linear");
    EXPECT_FALSE(check(dlg, "Grids")->isChecked());
    EXPECT_FALSE(check(dlg, "Auto Scale")->isChecked());
    ui_view_setting_t back = dlg->get_view_setting();
    EXPECT_EQ(back.line_width, 1);
    EXPECT_EQ(back.curve_style, UI_CURVE_STEPS);
    EXPECT_DOUBLE_EQ(back.y_min, -2.5);
    EXPECT_DOUBLE_EQ(back.y_max, 3.0);

    // A chosen entry writes the field; "0-order hold" is the inverted steps.
    QMetaObject::invokeMethod(interp, "activated", Q_ARG(int, 1));
    EXPECT_EQ(dlg->get_view_setting().curve_style, UI_CURVE_INVERTED_STEPS);
    // Invoking activated by name emits it as a user's choice would; setCurrentIndex alone would
    // not emit activated, so the dialog's handler would not run.
    QMetaObject::invokeMethod(width, "activated", Q_ARG(int, 3));
    EXPECT_EQ(dlg->get_view_setting().line_width, 3);
}

TEST(UiViewProperty, ColourButtonsAndDefaults)
{
    QWidget owner;
    auto *dlg = new ui_view_property_t(&owner, "w", ui_view_setting_t());
    // The Cursor group holds both cursors' colour buttons under the same caption, so they are
    // collected by text and their count is checked before indexing.
    QGroupBox *cursor = group(dlg, "Cursor");
    QList<QPushButton *> changes;
    for (QPushButton *b : cursor->findChildren<QPushButton *>())
        if (b->text() == "Change Color...")
            changes << b;
    ASSERT_EQ(changes.size(), 2);
    {
        // An invalid colour is the picker's answer here, and the line colour must keep its
        // starting value of 255, 255, 0.
        color_answer_t cancel{QColor()};
        QTest::mouseClick(button(group(dlg, "Waveform"), "Change Color..."), Qt::LeftButton);
    }
    ui_view_setting_t s = dlg->get_view_setting();
    EXPECT_EQ(std::vector<int>(s.line_rgb, s.line_rgb + 3), (std::vector<int>{255, 255, 0}));
    {
        // One scope covers both clicks because the installed picker answers every call until the
        // destructor runs.
        color_answer_t blue{QColor(1, 2, 250)};
        QTest::mouseClick(button(group(dlg, "Waveform"), "Change Color..."), Qt::LeftButton);
        QTest::mouseClick(changes[1], Qt::LeftButton);
    }
    s = dlg->get_view_setting();
    EXPECT_EQ(std::vector<int>(s.line_rgb, s.line_rgb + 3), (std::vector<int>{1, 2, 250}));
    const int y_rgb_expected[3] = {1, 2, 250};
    // Nothing ties the order from findChildren to the X or Y cursor, so either cursor holding the
    // picked colour passes.
    EXPECT_TRUE(std::equal(s.y_cursor_rgb, s.y_cursor_rgb + 3, y_rgb_expected) ||
                std::equal(s.x_cursor_rgb, s.x_cursor_rgb + 3, y_rgb_expected));

    // Each group's Default button restores only its own fields: yellow line and width 1 for
    // Waveform, red X and green Y for Cursor.
    QTest::mouseClick(button(group(dlg, "Waveform"), "Default"), Qt::LeftButton);
    QTest::mouseClick(button(cursor, "Default"), Qt::LeftButton);
    s = dlg->get_view_setting();
    EXPECT_EQ(std::vector<int>(s.line_rgb, s.line_rgb + 3), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(std::vector<int>(s.x_cursor_rgb, s.x_cursor_rgb + 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(std::vector<int>(s.y_cursor_rgb, s.y_cursor_rgb + 3), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(s.line_width, 1);
}

// Auto Scale starts on in a default record, so the Min and Max frames begin disabled.
TEST(UiViewProperty, AutoScaleDisablesTheRangeButKeepsIt)
{
    QWidget owner;
    auto *dlg = new ui_view_property_t(&owner, "w", ui_view_setting_t());
    dlg->show();
    auto *min = frame<ui_dspinbx_frame_t>(dlg, "Min:");
    auto *max = frame<ui_dspinbx_frame_t>(dlg, "Max:");
    ASSERT_NE(min, nullptr);
    EXPECT_FALSE(min->isEnabled());
    // Turning Auto Scale off enables the range frames, and the range kept meanwhile comes back as
    // -1 to 1.
    click_box(check(dlg, "Auto Scale"));
    EXPECT_FALSE(dlg->get_view_setting().auto_scale);
    EXPECT_TRUE(min->isEnabled());
    EXPECT_DOUBLE_EQ(dlg->get_view_setting().y_min, -1.0);
    min->dspinbox->setValue(2.0); // above Max: handed on as it is
    // Min and Max are not checked against each other: Min 2.0 with Max 1.0 is reported unchanged.
    EXPECT_DOUBLE_EQ(dlg->get_view_setting().y_min, 2.0);
    EXPECT_DOUBLE_EQ(dlg->get_view_setting().y_max, 1.0);
    (void)max;
    // Both boxes are toggled from their defaults, so Grids goes from on to off and Time Scale from
    // off to on.
    click_box(check(dlg, "Grids"));
    click_box(check(dlg, "Time Scale"));
    EXPECT_FALSE(dlg->get_view_setting().grid_show);
    EXPECT_TRUE(dlg->get_view_setting().time_scale_show);
}

TEST(UiCursorSetting, ShowsPointNumbersAndReportsIndices)
{
    QWidget owner;
    // The arguments run X1, X2, Y1, Y2, then what the assertions below treat as the point count of
    // 1 to 1000, the volts range of -1 to 1, and the switches of the X pair and the Y pair.
    auto *dlg = new ui_cursor_setting_t(&owner, 99.7f, 10.2f, 0.25f, -5.0f, 1.0, 1000.0, -1.0, 1.0, true, true);
    EXPECT_EQ(dlg->windowTitle(), "Cursor Settings");
    auto *x1 = frame<ui_spinbx_frame_t>(dlg, "X1:");
    auto *x2 = frame<ui_spinbx_frame_t>(dlg, "X2:");
    ASSERT_NE(x1, nullptr);
    // The shown point number is floor(x) + 1, so 99.7 shows as 100 and 10.2 shows as 11.
    EXPECT_EQ(x1->spinbox_int->value(), 100);
    EXPECT_EQ(x2->spinbox_int->value(), 11);
    EXPECT_EQ(dlg->get_x1(), double(99.7f)) << "as given";
    EXPECT_EQ(dlg->get_x2(), double(10.2f));
    EXPECT_FLOAT_EQ(dlg->get_y1(), 0.25f);
    EXPECT_FLOAT_EQ(dlg->get_y2(), -1.0f) << "a level outside the volts range is clamped";
    // A typed point number becomes an index one lower, capped at the last point: 5000 is capped to
    // 1000 and read as 999, and 700 is read as 699.
    x1->spinbox_int->setValue(5000);
    EXPECT_EQ(dlg->get_x1(), 999.0) << "clamped to the point count";
    x2->spinbox_int->setValue(700);
    EXPECT_EQ(dlg->get_x2(), 699.0);
}

// Levels finer than the volts field's three decimals show in millivolts, where the text fits
// under the program's look, and a dialog left as it was (its fields visited, nothing typed)
// hands back the levels it was given.
TEST(UiCursorSetting, LevelsLeftAsTheyWereComeBackAsGiven)
{
    // The style sheet is part of the case, since the unit the level shows in depends on whether
    // its text fits under it.
    ui_install_style_sheet();
    struct level_case_t
    {
        fp32 y1, y2;
        const char *unit; // of Y1
    };
    const level_case_t cases[] = {{0.0005f, -0.0005f, "mV"}, {-3.0005f, -2.9995f, "mV"}, {1.5f, -2.25f, "V"}};
    for (const level_case_t &c : cases) {
        QWidget owner;
        // Every case uses a volts range of -4 to 4, so all three level pairs lie inside it and
        // none of them is clamped.
        auto *dlg = new ui_cursor_setting_t(&owner, 1, 2, c.y1, c.y2, 1.0, 100.0, -4.0, 4.0, true, true);
        dlg->show();
        // The dialog has to be the active window, or setFocus does nothing and the visit below
        // would not run the fields' focus handling.
        QApplication::setActiveWindow(dlg);
        for (const char *label : {"Y1:", "Y2:"}) {
            ui_dspinbx_frame_t *f = frame<ui_dspinbx_frame_t>(dlg, label);
            ASSERT_NE(f, nullptr);
            // Focusing a field and then leaving it, with nothing typed in between, is the visit
            // whose result must be the level it was given.
            f->spinbox->setFocus();
            f->spinbox->clearFocus();
        }
        // The comparison is exact rather than approximate, because a level left untouched must
        // come back unchanged to the last bit.
        EXPECT_EQ(dlg->get_y1(), c.y1);
        EXPECT_EQ(dlg->get_y2(), c.y2);
        EXPECT_EQ(frame<ui_dspinbx_frame_t>(dlg, "Y1:")->unit_combx->currentText().toStdString(), c.unit);
    }
    // The style sheet is global to the application, so it is cleared to keep later tests from
    // inheriting it.
    qApp->setStyleSheet(QString());
}

// X cursors between points (dragged there) show the point they lie on; left as they were
// (their fields visited, nothing typed) they come back where they were given, and a number
// typed is the point typed. Whole points are the control rows.
TEST(UiCursorSetting, PositionsLeftAsTheyWereComeBackAsGiven)
{
    struct position_case_t
    {
        const char *name;
        fp32 x1, x2;
        int shown1, shown2;
        const char *typed; // into X2, or null
        double x2_after;
    };
    const position_case_t cases[] = {
        {"between points", 942.25f, 2826.75f, 943, 2827, nullptr, 2826.75},
        {"near the ends", 0.5f, 16382.999f, 1, 16383, nullptr, double(16382.999f)},
        {"whole points", 10.0f, 20.0f, 11, 21, nullptr, 20.0},
        {"X2 typed", 942.25f, 2826.75f, 943, 2827, "2000", 1999.0},
        {"X2 typed as the number shown", 942.25f, 2826.75f, 943, 2827, "2827", 2826.75},
    };
    for (const position_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        // With 16384 points the last index is 16383, so the near-the-ends case sits just under the
        // final point.
        auto *dlg = new ui_cursor_setting_t(&owner, c.x1, c.x2, 0.0f, 0.0f, 1.0, 16384.0, -1.0, 1.0, true, true);
        dlg->show();
        QApplication::setActiveWindow(dlg);
        ui_spinbx_frame_t *x1 = frame<ui_spinbx_frame_t>(dlg, "X1:");
        ui_spinbx_frame_t *x2 = frame<ui_spinbx_frame_t>(dlg, "X2:");
        ASSERT_NE(x1, nullptr);
        ASSERT_NE(x2, nullptr);
        // Shown numbers again follow floor(x) + 1: 942.25 shows 943, 0.5 shows 1, and the whole
        // point 10.0 shows 11.
        EXPECT_EQ(x1->spinbox_int->value(), c.shown1);
        EXPECT_EQ(x2->spinbox_int->value(), c.shown2);
        for (ui_spinbx_frame_t *f : {x1, x2}) {
            f->spinbox->setFocus();
            if (f == x2 && c.typed) {
                // Selecting all first makes the typed digits replace the shown number instead of
                // being added to it.
                f->spinbox->selectAll();
                QTest::keyClicks(f->spinbox, c.typed);
            }
            f->spinbox->clearFocus();
        }
        // An untyped X1 must return its original float exactly. X2 typed as 2000 gives index 1999,
        // while typing 2827, the number already shown, keeps 2826.75.
        EXPECT_EQ(dlg->get_x1(), double(c.x1));
        EXPECT_EQ(dlg->get_x2(), c.x2_after);
    }
}

TEST(UiCursorSetting, SwitchedOffPairsAreDisabledAndCodesFollowTheProtocol)
{
    QWidget owner;
    QPointer<ui_cursor_setting_t> dlg =
        new ui_cursor_setting_t(&owner, 5, 6, 0, 0, 1.0, 100.0, -1.0, 1.0, false, true);
    EXPECT_FALSE(frame<ui_spinbx_frame_t>(dlg, "X1:")->isEnabled());
    EXPECT_TRUE(frame<ui_dspinbx_frame_t>(dlg, "Y2:")->isEnabled());
    QSignalSpy spy(dlg.data(), SIGNAL(cursor_setting_form_btn_signal(ui_cursor_setting_t *, int32)));
    ASSERT_TRUE(spy.isValid());
    dlg->show();
    // Clicking every radio button sends no code; only OK and Cancel signal.
    for (QRadioButton *r : dlg->findChildren<QRadioButton *>())
        QTest::mouseClick(r, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    // OK sends 3 and Cancel sends 2. The dialog is still alive after both clicks, as the close
    // below shows.
    QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
    QTest::mouseClick(button(dlg, "Cancel"), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 3);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 2);
    dlg->close();
    // Closing by the frame deletes the dialog and adds no third code.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dlg);
    EXPECT_EQ(spy.count(), 2);
}

} // namespace

namespace {

// Collects the text of every message the handler keeps while it is installed.
QStringList g_warnings;

// Debug messages are dropped; warnings and anything more severe are kept.
void record_warning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        g_warnings << text;
}

// A connect by signature string that names nothing only prints a warning: catch them.
TEST(UiDocumentConnections, WindowAndDialogsConnectEverySignalTheyName)
{
    g_warnings.clear();
    // The handler is installed only around construction, and the inner scope destroys both dialogs
    // before the previous handler comes back.
    QtMessageHandler old = qInstallMessageHandler(record_warning);
    {
        QWidget owner;
        new ui_view_property_t(&owner, "w", ui_view_setting_t());
        new ui_cursor_setting_t(&owner, 1, 2, 0, 0, 1, 10, -1, 1, true, true);
    }
    qInstallMessageHandler(old);
    // The connection warnings Qt prints when a signal or slot named in a signature string does not
    // exist start with "QObject::", so any such text fails the test and is shown in the failure
    // message.
    for (const QString &w : g_warnings)
        EXPECT_FALSE(w.contains("QObject::")) << w.toStdString();
}

// Under the application style sheet every control shows whole: the Y-axis row of Display
// Properties and the X2 and Y2 unit boxes of Cursor Settings used to be cut off.
TEST(UiDialogLook, DisplayPropertiesAndCursorSettingsShowEveryControlWhole)
{
    ui_install_style_sheet();
    {
        QWidget owner;
        ui_view_setting_t setting;
        setting.auto_scale = false;
        QPointer<ui_view_property_t> view = new ui_view_property_t(&owner, "Wave book1-wave1", setting);
        QPointer<ui_cursor_setting_t> cursors =
            new ui_cursor_setting_t(&owner, 10, 20, 0.1f, 0.5f, 1.0, 16384.0, -1.0, 1.0, true, true);
        // Both dialogs are checked in turn under the same style sheet, each shown first so that
        // its layout is real.
        for (QWidget *dialog : {static_cast<QWidget *>(view.data()), static_cast<QWidget *>(cursors.data())}) {
            dialog->show();
            // Processing events lets show and the layout settle before the geometry is checked.
            QApplication::processEvents();
            // An empty joined string means layout_check reported no faults, and the window title
            // tells which of the two dialogs failed.
            EXPECT_EQ(layout_check::faults(dialog).join("\n").toStdString(), "") << dialog->windowTitle().toStdString();
        }
    }
    // The global style sheet is cleared so that the next test starts without it.
    qApp->setStyleSheet(QString());
}

} // namespace
