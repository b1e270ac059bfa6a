// The IPv4 address entry driven by keys: octet checks, focus hand-over and the resource
// text it gives.
#include "ui_ipline_widget.h"

#include "test_clipboard_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Failures show texts as text.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Each test gets a fresh fixture, so a new widget; the cases inside one test share it and reset
// its texts and focus themselves.
class IpLine : public testing::Test
{
protected:
    void SetUp() override
    {
        // The window is shown and made active because the fields only take focus and key events in
        // an active window; a fatal failure here skips the test body.
        line.show();
        QApplication::setActiveWindow(&line);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&line));
    }

    // Indexes fields() without a range check; the callers pass 0 to 3, or a focus already asserted
    // to be one of these.
    ui_ip_ledit_t *field(int i) const { return line.fields()[i]; }
    // Gives the first field that has the focus, or -1 when none has it, which the checks compare
    // against before using it as an index.
    int focused() const
    {
        for (int i = 0; i < line.fields().size(); ++i)
            if (field(i)->hasFocus())
                return i;
        return -1;
    }
    // Collects the four texts as the fields show them now, leading zeros included, for one
    // comparison against a case's expected list.
    QStringList texts() const
    {
        QStringList out;
        for (ui_ip_ledit_t *f : line.fields())
            out << f->text();
        return out;
    }

    ui_ipline_widget_t line;
};

// One row of the key table: the start texts and the field and cursor the keys go into, then the
// texts, the focused field, its cursor and its selected text expected after the keys.
struct key_case_t
{
    const char *name;
    QList<QString> start;   // the four texts before the keys
    int field, cursor;      // where the keys go in
    // Gets the field the case starts in; keys meant for a field reached later are sent to
    // QApplication::focusWidget() instead.
    std::function<void(QWidget *)> keys;
    QStringList texts;      // afterwards
    int focus, focus_cursor;
    QString selected;
};

// Returns a callable that types the characters of text one by one into the widget it is given; it
// keeps only the pointer, so text must outlive the call.
std::function<void(QWidget *)> type(const char *text)
{
    return [text](QWidget *w) { QTest::keyClicks(w, text); };
}

// Returns a callable that clicks one key times times into the given widget; with times 0 it sends
// nothing.
std::function<void(QWidget *)> press(Qt::Key key, int times = 1)
{
    return [key, times](QWidget *w) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, key);
    };
}

// The start texts of most cases and of every dotted address typed in.
const QList<QString> zeros = {"0", "0", "0", "0"};

} // namespace

TEST_F(IpLine, KeysEditAndHandTheFocusOver)
{
    // For example {"01","0","0","0"} with "9" typed at cursor 2: the field reaches three
    // characters, hands the focus to field 1 with its "0" selected, and the field left shows its
    // number, 19.
    const key_case_t cases[] = {
        {"digits typed at the lone 0 replace it", zeros, 0, 1, type("19"), {"19", "0", "0", "0"}, 0, 2, ""},
        {"digits typed before the lone 0 replace it too", zeros, 0, 0, type("7"), {"7", "0", "0", "0"}, 0, 1, ""},
        {"a digit behind a leading 0 that is not alone fills the field, moves on and shows its number",
         {"01", "0", "0", "0"}, 0, 2, type("9"), {"19", "0", "0", "0"}, 1, 1, "0"},
        {"the fourth field keeps the focus when full", {"0", "0", "0", "12"}, 3, 2, type("3"),
         {"0", "0", "0", "123"}, 3, 3, ""},
        {"a value above 255 becomes 255, cursor at 0", {"", "0", "0", "0"}, 0, 0, type("256"),
         {"255", "0", "0", "0"}, 0, 0, ""},
        {"999 the same", {"", "0", "0", "0"}, 0, 0, type("999"), {"255", "0", "0", "0"}, 0, 0, ""},
        {"a full field of 255 moves on", {"", "0", "0", "0"}, 0, 0, type("255"), {"255", "0", "0", "0"}, 1, 1, "0"},
        {"letters do nothing", {"1", "0", "0", "0"}, 0, 1, type("ab"), {"1", "0", "0", "0"}, 0, 1, ""},
        {"\".\" moves on with the next field's text selected", {"12", "0", "0", "0"}, 0, 2, type("."),
         {"12", "0", "0", "0"}, 1, 1, "0"},
        {"\".\" inside the digits moves on and changes none", {"123", "45", "0", "0"}, 1, 1, type("."),
         {"123", "45", "0", "0"}, 2, 1, "0"},
        {"the keypad's \".\" the same", {"12", "0", "0", "0"}, 0, 2,
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_Period, Qt::KeypadModifier); }, {"12", "0", "0", "0"}, 1, 1,
         "0"},
        {"\".\" in the fourth field stays", {"1", "2", "3", "4"}, 3, 1, type("."), {"1", "2", "3", "4"}, 3, 1, ""},
        {"\".\" just after a full field handed over moves nothing", {"", "0", "0", "0"}, 0, 0, type("192."),
         {"192", "0", "0", "0"}, 1, 1, "0"},
        {"nor after a Shift press between", {"", "0", "0", "0"}, 0, 0,
         [](QWidget *w) {
             // After "192" the focus is already on field 1, so the Shift press and the dot go to
             // focusWidget, not to w.
             QTest::keyClicks(w, "192");
             // A lone Shift press between must not count as a key that ends the hand-over, so the
             // dot still moves nothing.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift, Qt::ShiftModifier);
             QTest::keyClick(QApplication::focusWidget(), '.');
         },
         {"192", "0", "0", "0"}, 1, 1, "0"},
        {"nor after an ignored letter between", {"", "0", "0", "0"}, 0, 0,
         [](QWidget *w) {
             // The letter "x" is ignored by the field, and the dot after it is still treated as
             // coming right after the hand-over.
             QTest::keyClicks(w, "192");
             QTest::keyClicks(QApplication::focusWidget(), "x.");
         },
         {"192", "0", "0", "0"}, 1, 1, "0"},
        {"a digit typed there first makes the next \".\" move on", {"", "0", "0", "0"}, 0, 0,
         [](QWidget *w) {
             // "5" lands in field 1, so the dot after it is an ordinary one and moves on to field
             // 2 with its "0" selected.
             QTest::keyClicks(w, "192");
             QTest::keyClicks(QApplication::focusWidget(), "5.");
         },
         {"192", "5", "0", "0"}, 2, 1, "0"},
        {"Home and End do nothing", {"12", "0", "0", "0"}, 0, 1,
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_Home);
             QTest::keyClick(w, Qt::Key_End);
         },
         {"12", "0", "0", "0"}, 0, 1, ""},
        {"Backspace at 1 deletes and goes back to the end", {"7", "12", "0", "0"}, 1, 1, press(Qt::Key_Backspace),
         {"7", "2", "0", "0"}, 0, 1, ""},
        {"Backspace at 2 only deletes", {"7", "12", "0", "0"}, 1, 2, press(Qt::Key_Backspace),
         {"7", "1", "0", "0"}, 1, 1, ""},
        {"Backspace at 1 in the first field stays", {"12", "0", "0", "0"}, 0, 1, press(Qt::Key_Backspace),
         {"2", "0", "0", "0"}, 0, 0, ""},
        {"Right at the end goes to the next field at 0", {"1", "12", "34", "0"}, 1, 2, press(Qt::Key_Right),
         {"1", "12", "34", "0"}, 2, 0, ""},
        {"a field left shows its number", {"1", "05", "34", "0"}, 1, 2, press(Qt::Key_Right),
         {"1", "5", "34", "0"}, 2, 0, ""},
        {"a field emptied and left shows 0", {"7", "5", "0", "0"}, 1, 1, press(Qt::Key_Backspace),
         {"7", "0", "0", "0"}, 0, 1, ""},
        {"Enter in a field shows its number there", {"1", "007", "0", "0"}, 1, 3, press(Qt::Key_Return),
         {"1", "7", "0", "0"}, 1, 1, ""},
        {"Down moves as Right", {"1", "12", "34", "0"}, 1, 2, press(Qt::Key_Down), {"1", "12", "34", "0"}, 2, 0, ""},
        {"Right inside the text only moves the cursor", {"1", "12", "34", "0"}, 1, 0, press(Qt::Key_Right),
         {"1", "12", "34", "0"}, 1, 1, ""},
        {"Left at 0 goes to the previous field's end", {"1", "12", "34", "0"}, 2, 0, press(Qt::Key_Left),
         {"1", "12", "34", "0"}, 1, 2, ""},
        {"Up moves as Left", {"1", "12", "34", "0"}, 2, 0, press(Qt::Key_Up), {"1", "12", "34", "0"}, 1, 2, ""},
        {"Left at 0 of the first field stays", {"1", "12", "34", "0"}, 0, 0, press(Qt::Key_Left),
         {"1", "12", "34", "0"}, 0, 0, ""},
        {"Right at the end of the last field stays", {"1", "12", "34", "56"}, 3, 2, press(Qt::Key_Right),
         {"1", "12", "34", "56"}, 3, 2, ""},
        {"an address typed through", {"", "0", "0", "0"}, 0, 0,
         [](QWidget *) {
             // Each full field hands over with its text selected, so typing replaces it.
             QTest::keyClicks(QApplication::focusWidget(), "192");
             // Each group of three goes to whichever field has the focus after the previous
             // hand-over.
             QTest::keyClicks(QApplication::focusWidget(), "168");
             // "001" fills field 2 and moves on; the field left shows its number, "1".
             QTest::keyClicks(QApplication::focusWidget(), "001");
             // A single digit replaces the selected "0" of the last field, which keeps the focus
             // with the cursor at 1.
             QTest::keyClicks(QApplication::focusWidget(), "7");
         },
         {"192", "168", "1", "7"}, 3, 1, ""},
    };
    // SCOPED_TRACE puts the case name on every failure inside this iteration.
    for (const key_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's field takes the focus anew, as it would from the user; the field
        // left shows its number, so the texts are set after.
        if (QWidget *had = QApplication::focusWidget())
            had->clearFocus();
        QList<QString> start = c.start;
        line.set_value(start);
        // Focus is set before the cursor, so the cursor position given is the one in place when
        // the keys arrive.
        field(c.field)->setFocus(Qt::OtherFocusReason);
        field(c.field)->setCursorPosition(c.cursor);
        c.keys(field(c.field));
        EXPECT_EQ(texts(), c.texts);
        // ASSERT rather than EXPECT: a focus of -1 would make the next two lines index outside
        // fields().
        ASSERT_EQ(focused(), c.focus);
        EXPECT_EQ(field(c.focus)->cursorPosition(), c.focus_cursor);
        EXPECT_EQ(field(c.focus)->selectedText(), c.selected);
    }
}

// Addresses typed as people type them, dots and all, from the first field as the dialog
// shows it: every character goes to the field that has the focus at that moment.
TEST_F(IpLine, DottedAddressesTypedIntoTheFirstField)
{
    // Each case types the address character by character, dots included, and compares only the
    // resource text.
    const struct
    {
        const char *typed;
        const char *resource;
    } cases[] = {
        {"127.0.0.2", "TCPIP0::127.0.0.2::INSTR"},
        {"192.168.1.17", "TCPIP0::192.168.1.17::INSTR"},
        {"10.1.255.254", "TCPIP0::10.1.255.254::INSTR"},
        {"1.2.3.4", "TCPIP0::1.2.3.4::INSTR"},
        {"0.0.0.0", "TCPIP0::0.0.0.0::INSTR"},
        {"192.168.001.007", "TCPIP0::192.168.1.7::INSTR"},
        {"10.00.1.2", "TCPIP0::10.0.1.2::INSTR"},
        {"127.0.0.05", "TCPIP0::127.0.0.5::INSTR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from four "0" texts with the focus on field 0, as the dialog shows it.
        QList<QString> start = zeros;
        line.set_value(start);
        field(0)->setFocus(Qt::OtherFocusReason);
        // Each character goes to the widget focused at that moment, so the field hand-overs decide
        // where the digits land.
        for (const char *at = c.typed; *at; ++at)
            QTest::keyClick(QApplication::focusWidget(), *at);
        EXPECT_EQ(line.get_resource(), c.resource);
    }
}

// A whole dotted address pasted into a field fills the fields from there on; up to three
// digits go in as typed; anything else, or more octets than fields are left, changes
// nothing. Ctrl+V and the context menu's Paste do the same.
TEST_F(IpLine, PastedAddressFillsTheFields)
{
    // Each case gives the clipboard text, the field pasted into, the four texts expected after and
    // the field expected to hold the focus.
    const struct
    {
        const char *name;
        const char *clipboard;
        int field;
        QStringList texts;
        int focus;
    } cases[] = {
        {"a whole address into the first field", "127.0.0.2", 0, {"127", "0", "0", "2"}, 3},
        {"leading zeros become numbers", "127.000.000.002", 0, {"127", "0", "0", "2"}, 3},
        {"blanks and a line end around it", " 10.20.30.40\n", 0, {"10", "20", "30", "40"}, 3},
        {"two octets into the third field", "7.8", 2, {"0", "9", "7", "8"}, 3},
        {"digits at a lone 0", "42", 0, {"42", "9", "0", "9"}, 0},
        {"more octets than fields left", "1.2.3", 2, {"0", "9", "0", "9"}, 2},
        {"five octets", "1.2.3.4.5", 0, {"0", "9", "0", "9"}, 0},
        {"an octet above 255", "10.0.0.256", 0, {"0", "9", "0", "9"}, 0},
        {"an empty octet", "10..0.1", 0, {"0", "9", "0", "9"}, 0},
        {"letters", "a.b.c.d", 0, {"0", "9", "0", "9"}, 0},
        {"a resource", "TCPIP0::1.2.3.4::INSTR", 0, {"0", "9", "0", "9"}, 0},
        {"four digits", "1234", 0, {"0", "9", "0", "9"}, 0},
    };
    // The whole table runs twice, first through Ctrl+V and then through the context menu's Paste
    // action.
    for (bool menu : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (menu ? " (menu)" : " (Ctrl+V)"));
            // The marker texts "0","9","0","9" make untouched fields visible: a refused paste
            // leaves them all as they are, and "7.8" into field 2 changes only fields 2 and 3.
            QList<QString> start = {"0", "9", "0", "9"};
            line.set_value(start);
            // The clipboard helper is built from the case text as UTF-8 and lives until the end of
            // this iteration.
            test_clipboard_text_t clip(QString::fromUtf8(c.clipboard));
            field(c.field)->setFocus(Qt::OtherFocusReason);
            if (menu) {
                // A keyboard-reason context menu event at local point (1,1) opens the field's own
                // menu without a mouse.
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                        field(c.field)->mapToGlobal(QPoint(1, 1)));
                QApplication::sendEvent(field(c.field), &event);
                // activePopupWidget() is null when no menu opened, which the ASSERT then reports.
                auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                ASSERT_NE(popup, nullptr);
                QAction *paste = nullptr;
                // startsWith matches the label even with text after it, such as a shortcut; the
                // last matching action is kept.
                for (QAction *a : popup->actions())
                    if (a->text().startsWith("&Paste"))
                        paste = a;
                ASSERT_NE(paste, nullptr);
                // trigger() runs the paste without a click in the menu, so the popup is closed by
                // hand before the checks.
                paste->trigger();
                popup->close();
                // The window system gives the window back its activation.
                QApplication::setActiveWindow(&line);
            } else {
                // Ctrl+V goes straight to the field that was just given the focus.
                QTest::keyClick(field(c.field), Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(texts(), c.texts);
            EXPECT_EQ(focused(), c.focus);
        }
    }
}

// The resource holds each octet as its number, whatever the fields show at that moment:
// the field being typed into keeps its leading zeros until it is left.
TEST_F(IpLine, ResourceHoldsEachOctetAsItsNumber)
{
    // Each case sets the texts directly and reads the resource, so no typing checks or hand-over
    // take part.
    const struct
    {
        QList<QString> texts;
        const char *resource;
    } cases[] = {
        {{"0", "0", "0", "0"}, "TCPIP0::0.0.0.0::INSTR"},
        {{"192", "168", "1", "17"}, "TCPIP0::192.168.1.17::INSTR"},
        {{"010", "001", "000", "255"}, "TCPIP0::10.1.0.255::INSTR"},
        {{"00", "05", "0", "02"}, "TCPIP0::0.5.0.2::INSTR"},
        {{"192", "", "1", "7"}, "TCPIP0::192.0.1.7::INSTR"},
        {{"300", "999", "1", "1"}, "TCPIP0::255.255.1.1::INSTR"},
    };
    for (const auto &c : cases) {
        QList<QString> texts = c.texts;
        line.set_value(texts);
        EXPECT_EQ(line.get_resource(), c.resource);
    }
    // The second part checks the resource while field 3 is still focused and showing its leading
    // zero.
    QList<QString> typing = {"1", "1", "1", "0"};
    line.set_value(typing);
    field(3)->setFocus(Qt::OtherFocusReason);
    field(3)->setCursorPosition(0);
    // The cursor starts at 0 in a field whose text is "0".
    QTest::keyClicks(field(3), "05");
    EXPECT_EQ(field(3)->text(), "05");
    // The resource reads the number 5 although the focused field still shows "05".
    EXPECT_EQ(line.get_resource(), "TCPIP0::1.1.1.5::INSTR");
}

// set_value puts texts in as given, without the 255 limit, and ignores a list of any length but
// four.
TEST_F(IpLine, SetValueSkipsTheChecksAndRefusesAWrongCount)
{
    // The int overload writes 300 as it stands, where typing would have limited it to 255.
    QList<int> numbers = {300, 1, 2, 3};
    line.set_value(numbers);
    EXPECT_EQ(texts(), (QStringList{"300", "1", "2", "3"}));
    QList<int> three = {4, 5, 6};
    // Three numbers and five texts both leave the fields as the first call set them.
    line.set_value(three);
    QList<QString> five = {"9", "9", "9", "9", "9"};
    line.set_value(five);
    EXPECT_EQ(texts(), (QStringList{"300", "1", "2", "3"}));
}
