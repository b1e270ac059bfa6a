/*
 * Tests the styled widget wrappers under a running QApplication. Each constructor is checked for
 * the object name that the compiled-in style sheet selects on. Behaviour is also checked: the
 * message box's private common style, the tool-bar button's two icon and style states, the dock
 * width, the wave-name edit, the preset combos and the replaceable colour picker. Tests that
 * install the global sheet with ui_install_style_sheet clear it again with
 * qApp->setStyleSheet(QString()), so later tests run without it. Tests that show widgets flush
 * events or wait for exposure before measuring, so polishing and layout have already run.
 */
#include "ui_app_paths.h"
#include "ui_color_picker.h"
#include "messagebox_icon_style.h"
#include "ui_comb_fix_free_form.h"
#include "ui_comb_fixed_points_form.h"
#include "ui_comb_interpolation.h"
#include "ui_coustom_btn.h"
#include "ui_coustom_comb.h"
#include "ui_coustom_gpbx.h"
#include "ui_coustom_label.h"
#include "ui_coustom_rdbtn.h"
#include "ui_custom_dock_widget.h"
#include "ui_qmessagebox.h"
#include "ui_tbar_btn.h"
#include "ui_wv_ledit.h"

#include <QApplication>
#include <QCommonStyle>
#include <QDockWidget>
#include <QMainWindow>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each call builds a fresh QIcon from one solid 16x16 pixmap, so its cacheKey identifies that icon
// alone; the tool-bar tests compare keys to tell which of the two icons a button shows.
QIcon solid_icon(Qt::GlobalColor c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}

// The style sheet's #name selectors match these object names, so a renamed widget loses its
// styling without any error; the icon button must share the plain button's name.
TEST(UiStyledWidgets, ObjectNamesSelectStyleRules)
{
    ui_coustom_gpbx_t gpbx("Group");
    ui_coustom_comb_t comb;
    ui_coustom_label_t label("Text");
    ui_coustom_rdbtn_t rdbtn("Radio");
    ui_coustom_btn_t btn("Push");
    ui_coustom_btn_t icon_btn(solid_icon(Qt::red), "Push");
    ui_qmessagebox_t box(QMessageBox::Information, "t", "x");
    ui_comb_interpolation_t interp;
    ui_comb_fixed_points_form_t fixed_points;
    ui_comb_fix_free_form_t fix_free;
    EXPECT_EQ(gpbx.objectName(), "normal_gpbx");
    EXPECT_EQ(gpbx.title(), "Group");
    EXPECT_EQ(comb.objectName(), "normal_comb");
    // qobject_cast yields null unless the installed delegate is a QStyledItemDelegate or derives
    // from it.
    EXPECT_NE(qobject_cast<QStyledItemDelegate *>(comb.itemDelegate()), nullptr);
    EXPECT_EQ(label.objectName(), "normal_label");
    EXPECT_EQ(rdbtn.objectName(), "normal_rdbtn");
    EXPECT_EQ(btn.objectName(), "normal_button");
    EXPECT_EQ(icon_btn.objectName(), "normal_button");
    EXPECT_FALSE(icon_btn.icon().isNull());
    EXPECT_EQ(box.objectName(), "MessageBoxStyle");
    EXPECT_EQ(interp.objectName(), "normal_comb");
    // Both derived combos are cast to QComboBox* so the braced list has one element type and a
    // single loop can check them.
    for (QComboBox *c : {static_cast<QComboBox *>(&fixed_points), static_cast<QComboBox *>(&fix_free)}) {
        EXPECT_EQ(c->objectName(), "normal_comb");
        EXPECT_NE(qobject_cast<QStyledItemDelegate *>(c->itemDelegate()), nullptr);
    }
}

TEST(UiStyledWidgets, MessageBoxHasItsOwnCommonStyle)
{
    // Taken before any box exists, so the comparison below shows the box got a style of its own
    // instead of sharing the global one.
    QStyle *app_style = QApplication::style();
    {
        ui_qmessagebox_t box(QMessageBox::Critical, "t", "x");
        EXPECT_NE(box.style(), app_style);
        EXPECT_NE(qobject_cast<QCommonStyle *>(box.style()), nullptr);
        box.show();
        QApplication::processEvents();
        // The icon size is kept, but every metric stays the common style's.
        MessageboxIconStyle *style = qobject_cast<MessageboxIconStyle *>(box.style());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->get_icon_size(), 30);
        style->set_icon_size(48);
        EXPECT_EQ(style->get_icon_size(), 48);
        // A fresh QCommonStyle supplies the reference metric, independent of whatever style the
        // application uses.
        QCommonStyle common;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_MessageBoxIconSize), common.pixelMetric(QStyle::PM_MessageBoxIconSize));
    }
    // Several boxes in a row, each owning and releasing its style (ASan checks the rest).
    for (int i = 0; i < 3; ++i) {
        // A Yes/No box adds standard buttons, so style ownership is also exercised on a box with
        // several children.
        ui_qmessagebox_t box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No);
        box.show();
        QApplication::processEvents();
    }
}

// A button built with enabled=false shows the grey icon and grey style name and swallows clicks.
// Qt still reports it as enabled. set_btn_enable(true) switches the icon and the name and lets
// clicks through.
TEST(UiStyledWidgets, GreyToolBarButtonIgnoresClicks)
{
    QIcon normal = solid_icon(Qt::green), grey = solid_icon(Qt::gray);
    ui_tbar_btn_t btn(normal, grey, false);
    EXPECT_EQ(btn.parent(), nullptr);
    EXPECT_EQ(btn.objectName(), "TBarBtnGreyStyle");
    EXPECT_EQ(btn.icon().cacheKey(), grey.cacheKey());
    // Because isEnabled stays true, the ignored click comes from the widget's own handling, not
    // from Qt's disabled state.
    EXPECT_TRUE(btn.isEnabled());
    btn.resize(40, 40);
    btn.show();
    // The spy keeps counting across both halves of the test, so the expected count goes from 0 to
    // exactly 1.
    QSignalSpy clicked(&btn, SIGNAL(clicked()));
    QTest::mouseClick(&btn, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);

    btn.set_btn_enable(true);
    EXPECT_EQ(btn.objectName(), "TBarBtnStyle");
    EXPECT_EQ(btn.icon().cacheKey(), normal.cacheKey());
    QTest::mouseClick(&btn, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// Every refresh of the main window's controls sets every tool-bar button: a button set to
// the state it shows is left alone (styling it anew cost more than the rest of the
// refresh, twice at each Undo and Redo), one set to the other state takes that state's
// style and icon.
TEST(UiStyledWidgets, ToolBarButtonIsRestyledOnlyForANewState)
{
    // Counts Paint events reaching the button; returning false passes every event on, so the
    // filter never changes what is drawn.
    struct paint_count_t : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    };
    const QIcon normal = solid_icon(Qt::green), grey = solid_icon(Qt::gray);
    // All four from/to pairs: grey to grey and normal to normal must cause no repaint, while the
    // two changes must cause one.
    for (const bool from : {false, true})
        for (const bool to : {false, true}) {
            SCOPED_TRACE(std::string(from ? "normal" : "grey") + " set " + (to ? "normal" : "grey"));
            ui_tbar_btn_t btn(normal, grey, from);
            btn.resize(40, 40);
            btn.show();
            // Waiting for exposure and flushing events before installing the filter lets the first
            // paints finish, so only paints caused by set_btn_enable are counted.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&btn));
            QApplication::processEvents();
            paint_count_t count;
            btn.installEventFilter(&count);
            btn.set_btn_enable(to);
            QApplication::processEvents();
            // Any paint after the call counts as a restyle, so equal states must produce zero
            // paints.
            EXPECT_EQ(count.paints > 0, from != to);
            EXPECT_EQ(btn.is_btn_enable(), to);
            EXPECT_EQ(btn.objectName(), to ? "TBarBtnStyle" : "TBarBtnGreyStyle");
            EXPECT_EQ(btn.icon().cacheKey(), (to ? normal : grey).cacheKey());
        }
}

// Docked at the side of a main window, the instrument list opens at its own width,
// whatever room the window has.
TEST(UiStyledWidgets, DockOpensAtItsPreferredWidth)
{
    // Two window sizes show that the dock width does not scale with the room the window has.
    for (const QSize size : {QSize(900, 600), QSize(1600, 1000)}) {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        auto *dock = new QDockWidget(&window);
        dock->setWidget(new ui_custom_dock_widget_t);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The docked widget is 170 wide in both windows; the streamed width names the failing
        // window.
        EXPECT_EQ(dock->widget()->width(), 170) << size.width();
        // The central widget keeps almost all the rest: more than 700 of 900, and more than 1400
        // of 1600.
        EXPECT_GT(window.centralWidget()->width(), size.width() - 200) << size.width();
    }
}

// The wave name is the prefix text followed directly by the postfix text, with nothing between
// them.
TEST(UiStyledWidgets, WaveNameIsPrefixThenPostfix)
{
    ui_wv_ledit_t ledit;
    EXPECT_EQ(ledit.objectName(), "ip_edit_main_widget");
    EXPECT_TRUE(ledit.prefix_edit()->text().isEmpty());
    EXPECT_TRUE(ledit.posfix_edit()->text().isEmpty());
    EXPECT_TRUE(ledit.get_wave_name().isEmpty());
    EXPECT_EQ(ledit.prefix_edit()->objectName(), "wv_ledit_widget");
    EXPECT_EQ(ledit.posfix_edit()->objectName(), "wv_ledit_widget");
    EXPECT_EQ(ledit.prefix_edit()->parent(), &ledit);
    ledit.set_prefix_text("wave");
    ledit.set_posfix_text("1");
    EXPECT_EQ(ledit.get_wave_name(), "wave1");
    EXPECT_EQ(ledit.get_prefix_text(), "wave");
    EXPECT_EQ(ledit.get_posfix_text(), "1");
    // Disabling the prefix edit does not drop its text from the name, as the final "wave123"
    // shows.
    ledit.set_prefix_enabled(false);
    EXPECT_FALSE(ledit.prefix_edit()->isEnabled());

    // The filter passes every event of the postfix edit on.
    ledit.show();
    ledit.posfix_edit()->setFocus();
    // The typed text lands after the "1" set earlier, giving postfix "123".
    QTest::keyClicks(ledit.posfix_edit(), "23");
    EXPECT_EQ(ledit.get_wave_name(), "wave123");
}

// Each item's data equals its index, and the first item is selected.
TEST(UiStyledWidgets, InterpolationComboOffersTwoCurveKinds)
{
    QWidget parent;
    ui_comb_interpolation_t comb(&parent);
    // Although a parent widget is passed, the combo reports no QObject parent.
    EXPECT_EQ(comb.parent(), nullptr);
    ASSERT_EQ(comb.count(), 2);
    EXPECT_EQ(comb.itemText(0), "Linear");
    EXPECT_EQ(comb.itemData(0).toInt(), 0);
    EXPECT_EQ(comb.itemText(1), "0-order hold");
    EXPECT_EQ(comb.itemData(1).toInt(), 1);
    EXPECT_EQ(comb.currentIndex(), 0);
    comb.set_index(1);
    EXPECT_EQ(comb.currentIndex(), 1);
}

TEST(UiStyledWidgets, FixedPointsComboReportsThePointCountOfTheChosenItem)
{
    ui_comb_fixed_points_form_t comb;
    const QStringList items{"16384 (16k)", "32768 (32k)", "524288 (512k)"};
    ASSERT_EQ(comb.count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(comb.itemText(i), items[i]);
    EXPECT_EQ(comb.currentIndex(), 0);

    // The int32 in the signature must match the declared signal exactly for the string-based
    // lookup; isValid confirms the spy connected.
    QSignalSpy spy(&comb, SIGNAL(comb_data_change_info_signal(int32)));
    ASSERT_TRUE(spy.isValid());
    comb.show();
    comb.setFocus();
    // From index 0, the first Down selects index 1 (32768) and the second selects index 2
    // (524288); each activation emits once, so there are two emissions.
    QTest::keyClick(&comb, Qt::Key_Down); // activates "32768 (32k)"
    QTest::keyClick(&comb, Qt::Key_Down);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 32768);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 524288);
    // Called directly, the slot emits 16384 for index 0 and emits 0 both for index 3, one past the
    // three items, and for -1.
    const std::pair<int, int> other[] = {{0, 16384}, {3, 0}, {-1, 0}};
    for (const auto &c : other) {
        comb.comb_data_change_slot_func(c.first);
        EXPECT_EQ(spy.last().at(0).toInt(), c.second) << c.first;
    }

    ui_comb_fix_free_form_t fix_free;
    ASSERT_EQ(fix_free.count(), 2);
    EXPECT_EQ(fix_free.itemText(0), "Fixed");
    EXPECT_EQ(fix_free.itemText(1), "Variable");
    EXPECT_EQ(fix_free.currentIndex(), 0);
}

// Under the style sheet a checked radio button shows a bright dot where an unchecked one
// shows none, so the choice can be seen.
TEST(UiStyledWidgets, CheckedRadioButtonStandsOut)
{
    ui_install_style_sheet();
    {
        QWidget holder;
        // This name lets the sheet's normal_widget rule paint the holder behind the buttons.
        holder.setObjectName("normal_widget");
        ui_coustom_rdbtn_t checked("On", &holder), unchecked("Off", &holder);
        checked.move(0, 0);
        unchecked.move(0, 40);
        checked.setChecked(true);
        holder.resize(120, 80);
        holder.show();
        QApplication::processEvents();
        // Renders the button through the active style sheet and reads the grey level at the centre
        // of the indicator rectangle that the style reports.
        auto centre_grey = [](QRadioButton &b) {
            QStyleOptionButton option;
            option.initFrom(&b);
            const QRect r = b.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &b);
            return qGray(b.grab().toImage().pixel(r.center()));
        };
        // A threshold well above 120 and one well below 200 keep a clear gap, so edge
        // anti-aliasing cannot make both checks pass.
        EXPECT_GT(centre_grey(checked), 200);
        EXPECT_LT(centre_grey(unchecked), 120);
        EXPECT_TRUE(checked.isChecked());
    }
    // Cleared only after the holder and its buttons are destroyed, so no restyle runs on widgets
    // that are being torn down.
    qApp->setStyleSheet(QString());
}

// Collects every non-debug message while record is installed; the test clears it first.
QStringList g_warnings;

// Installed as the Qt message handler; debug messages are dropped so they never count as sheet
// errors.
void record(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        g_warnings << text;
}

// The sheet is parsed only when widgets are polished, so the widgets are shown and events flushed
// before the old handler is restored.
TEST(UiStyledWidgets, StyleSheetAndPicturesAreCompiledIn)
{
    g_warnings.clear();
    QtMessageHandler old = qInstallMessageHandler(record);
    ui_install_style_sheet();
    {
        // Polishing under the sheet parses it; a syntax error shows up as a warning.
        ui_coustom_btn_t btn("Push");
        ui_coustom_comb_t comb;
        btn.show();
        comb.show();
        QApplication::processEvents();
    }
    qInstallMessageHandler(old);
    // Any warning that mentions "parse", in any case, fails the test and is printed in full.
    for (const QString &w : g_warnings)
        EXPECT_FALSE(w.contains("parse", Qt::CaseInsensitive)) << w.toStdString();
    QString qss = qApp->styleSheet();
    // Each name must appear as an ID selector followed by a space, comma or colon. Otherwise a
    // mere prefix would pass, for example "#normal_comb" found inside "#normal_combx".
    for (const char *name : {"normal_label", "normal_spinbx", "normal_comb", "normal_button",
                             "normal_gpbx", "normal_widget", "normal_rdbtn", "normal_qwtplot",
                             "normal_table_widget", "TBarBtnStyle", "TBarBtnGreyStyle",
                             "MessageBoxStyle", "ip_edit_main_widget", "wv_ledit_widget",
                             "wvform_sbar_main", "sbar_label", "wvform_sbar_lineedit", "BtnStyle",
                             "MENUBAR_MENU_SETTINGS", "MENUBAR_SETTINGS", "mbar_main", "mbar_main_menu",
                             "tbar_button", "tbar_button_grey"})
        EXPECT_TRUE(qss.contains(QString("#") + name + " ") || qss.contains(QString("#") + name + ",") ||
                    qss.contains(QString("#") + name + ":"))
            << name;
    // The picture must load from the compiled-in resource path, not from a file on disk.
    QPixmap icon(":/Image/resources/image_ondrix.png");
    EXPECT_FALSE(icon.isNull());
    qApp->setStyleSheet(QString());
}

// ui_pick_color forwards its colour to the installed hook and returns the hook's result unchanged.
TEST(UiStyledWidgets, ColourPickerIsReplaceable)
{
    QColor seen;
    ui_set_color_picker([&](const QColor &initial, QWidget *, const QString &) {
        seen = initial;
        return QColor(1, 2, 3);
    });
    EXPECT_EQ(ui_pick_color(Qt::white, nullptr, QString()), QColor(1, 2, 3));
    EXPECT_EQ(seen, QColor(Qt::white));
    // An invalid colour from the hook is passed through to the caller as is.
    ui_set_color_picker([](const QColor &, QWidget *, const QString &) { return QColor(); });
    EXPECT_FALSE(ui_pick_color(Qt::white, nullptr, QString()).isValid());
    // Resetting the hook matters: the first lambda captures the local `seen` by reference, which
    // dangles once the test returns.
    ui_set_color_picker(nullptr);
}

} // namespace
