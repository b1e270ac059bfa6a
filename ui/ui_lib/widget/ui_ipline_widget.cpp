/*
 * Four-field IPv4 address entry that yields a TCPIP resource string. Each ui_ip_ledit_t holds one
 * octet and turns keys into signals: field full, dot, cursor past an edge, or a whole address
 * pasted. The parent ui_ipline_widget_t answers these signals by moving focus between fields or by
 * filling several fields at once. Fields keep their raw typed text while edited and show it as a
 * plain number once editing finishes. get_resource normalizes every field again, so the string
 * never carries leading zeros or empty octets.
 */
#include "ui_ipline_widget.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

namespace {
constexpr int k_max_octet = 255;
constexpr int k_octet_digits = 3;

// One octet as it may be typed: one to three digits.
bool is_octet_text(const QString &text)
{
    static const QRegularExpression octet("^[0-9]{1,3}$");
    return octet.match(text).hasMatch();
}

// A field's text as the number it stands for, without leading zeros: "05" is 5, an empty
// field 0 (as a field starts), and anything above 255 is 255. An address is stored and
// shown this way, since "0" then "5" or "192.168.001.007" typed are meant as numbers.
QString octet_number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Non-numeric text, including an empty field, gives 0, and "300" gives 255.
    return QString::number(ok ? qBound(0, value, k_max_octet) : 0);
}

// A lone "0" (what every field starts with) is no beginning of a longer octet: the
// digits pasted, or the first digit typed since the field took the focus, replace it, so
// "127" typed there gives 127, not 012 (and "001" typed still fills the field).
void replace_lone_zero(QLineEdit *field)
{
    if (field->text() == "0" && !field->hasSelectedText())
        field->selectAll();
}
} // namespace

ui_ip_ledit_t::ui_ip_ledit_t(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    // At most three digits, so a field is full at exactly three characters, which
    // btn_text_changed_func treats as an octet finished.
    setMaxLength(k_octet_digits);
    connect_text();
    // editingFinished comes on Enter or on loss of focus, and only then are leading zeros dropped,
    // so typing "001" is not disturbed midway.
    connect(this, SIGNAL(editingFinished()), this, SLOT(show_number()));
}

ui_ip_ledit_t::ui_ip_ledit_t(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(k_octet_digits);
    connect_text();
    connect(this, SIGNAL(editingFinished()), this, SLOT(show_number()));
}

void ui_ip_ledit_t::connect_text()
{
    connect(this, SIGNAL(textChanged(const QString &)), this, SLOT(btn_text_changed_func(QString)));
}

void ui_ip_ledit_t::disconnect_text()
{
    disconnect(this, SIGNAL(textChanged(const QString &)), this, SLOT(btn_text_changed_func(QString)));
}

void ui_ip_ledit_t::btn_text_changed_func(QString text)
{
    bool ok = false;
    int value = text.toInt(&ok, 10);
    if (!ok)
        value = 0;
    // Above 255 the text becomes 255, written with this slot disconnected so it does not run
    // again. It returns before the length test, so an overflow never moves on to the next field.
    if (value > k_max_octet) {
        disconnect_text();
        setText(QString::number(k_max_octet));
        connect_text();
        setCursorPosition(0);
        return;
    }
    // A third character asks the parent to move on. The parent moves focus only away from the
    // field that has it.
    if (text.length() == maxLength()) {
        qDebug() << "++++++ui_ip_ledit_t::btn_text_changed_func():change lineEdit!";
        emit pressed_valid_changed_ledit();
    }
}

void ui_ip_ledit_t::show_number()
{
    const QString number = octet_number(text());
    if (number == text())
        return;
    disconnect_text();
    setText(number);
    connect_text();
}

void ui_ip_ledit_t::paste_clipboard()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    // Text with a dot is taken as several octets and handed to the parent, which fills the fields
    // from this one on. A single octet is inserted at the cursor, and anything else is ignored.
    if (text.contains('.')) {
        emit paste_ledit(text);
    } else if (is_octet_text(text)) {
        replace_lone_zero(this);
        insert(text);
    }
}

void ui_ip_ledit_t::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->matches(QKeySequence::Paste)) {
        m_entered_full = false;
        paste_clipboard();
        return;
    }
    // The keypad's decimal key gives "," under some layouts.
    if (key == Qt::Key_Period || (key == Qt::Key_Comma && (event->modifiers() & Qt::KeypadModifier))) {
        // Right after an automatic move from a full field, the dot the user types next belongs to
        // the octet just finished. It is swallowed once instead of skipping a further field, so
        // typing "192.168" fills two fields, not three.
        if (!m_entered_full)
            emit dot_pressed_ledit();
        m_entered_full = false;
        return;
    }
    // The flag is read before it is set, so only the first digit since focus-in replaces a lone
    // zero.
    const bool typed = m_typed;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        m_entered_full = false;
        m_typed = true;
        if (!typed)
            replace_lone_zero(this);
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
        m_entered_full = false;
        m_typed = true;
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backspace) {
        m_entered_full = false;
        m_typed = true;
        const int at = cursorPosition();
        QLineEdit::keyPressEvent(event);
        // Backspace with the cursor at the start, or one that deletes the field's first character,
        // moves focus to the previous field.
        if (at == 0 || at == 1)
            emit cursor_moved_valid_changed_ledit(0);
        return;
    }
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Up)
        step = -1;
    else if (key == Qt::Key_Right || key == Qt::Key_Down)
        step = 1;
    // Letters, Home, End, Shift and the rest change nothing here, so a "." after them
    // still belongs to the field before.
    if (step == 0)
        return;
    m_entered_full = false;
    // One step past either end of the text moves focus to the neighbouring field: 0 means the
    // previous field, 1 the next.
    const int to = cursorPosition() + step;
    setCursorPosition(to);
    if (to < 0)
        emit cursor_moved_valid_changed_ledit(0);
    else if (to > text().length())
        emit cursor_moved_valid_changed_ledit(1);
}

void ui_ip_ledit_t::focusInEvent(QFocusEvent *event)
{
    // Each focus-in starts a new entry, so the next digit may replace a lone zero again.
    m_typed = false;
    QLineEdit::focusInEvent(event);
}

void ui_ip_ledit_t::focusOutEvent(QFocusEvent *event)
{
    // Leaving the field ends the window in which a dot is swallowed.
    m_entered_full = false;
    QLineEdit::focusOutEvent(event);
}

void ui_ip_ledit_t::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Paste goes the way Ctrl+V goes, not straight into the text.
    QMenu *menu = createStandardContextMenu();
    // disconnect returns true only for the action wired to paste(), so only the Paste entry is
    // rerouted.
    for (QAction *action : menu->actions())
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, SIGNAL(triggered()), this, SLOT(paste_clipboard()));
    // The menu is shown without blocking and deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

ui_ipline_widget_t::ui_ipline_widget_t(QWidget *parent) : QWidget(parent), m_main_widget(nullptr), m_section(4)
{
    // A frame, so that the style sheet's rule for the address box applies to it.
    m_main_widget = new QFrame(this);
    m_main_widget->setObjectName("ip_edit_main_widget");
    m_main_widget->setFixedHeight(30);
    for (int i = 0; i < m_section; ++i) {
        // Every field starts as "0", the same value an empty field reports.
        auto *field = new ui_ip_ledit_t("0", this);
        field->setObjectName("ip_ledit_widget");
        field->setAlignment(Qt::AlignHCenter);
        connect(field, SIGNAL(pressed_valid_changed_ledit()), this, SLOT(pressed_valid_changed_ledit_func()));
        connect(field, SIGNAL(cursor_moved_valid_changed_ledit(int)), this,
                SLOT(cursor_moved_valid_changed_ledit_func(int)));
        connect(field, SIGNAL(dot_pressed_ledit()), this, SLOT(dot_pressed_ledit_func()));
        connect(field, SIGNAL(paste_ledit(const QString &)), this, SLOT(paste_ledit_func(const QString &)));
        m_ledits << field;
    }
    for (int i = 0; i < m_section - 1; ++i) {
        auto *dot = new QLabel(".", this);
        dot->setObjectName("ip_dot_label");
        m_dots << dot;
    }
    auto *inner = new QHBoxLayout(m_main_widget);
    inner->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_section; ++i) {
        inner->addWidget(m_ledits[i], 0);
        // The dots get a stretch factor and the fields get none, so extra width goes between the
        // fields.
        if (i < m_dots.size())
            inner->addWidget(m_dots[i], 4);
    }
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_main_widget, 0, Qt::AlignCenter);
}

// Returns the index of the focused field within first to last, or -1. Callers pass ranges that
// keep i-1 or i+1 inside the list.
int ui_ipline_widget_t::focused_field(int first, int last) const
{
    for (int i = first; i <= last && i < m_ledits.size(); ++i)
        if (m_ledits[i]->hasFocus())
            return i;
    return -1;
}

void ui_ipline_widget_t::focus_next(int i)
{
    m_ledits[i]->clearFocus();
    m_ledits[i + 1]->setFocus(Qt::OtherFocusReason);
    // The whole text is selected, so the next digit typed replaces the octet.
    m_ledits[i + 1]->selectAll();
}

void ui_ipline_widget_t::pressed_valid_changed_ledit_func()
{
    if (sender() == m_ledits.last())
        return;
    // Only fields 0 to 2 qualify, so i+1 is always a field. A field that fills without focus moves
    // nothing.
    const int i = focused_field(0, m_ledits.size() - 2);
    if (i < 0)
        return;
    focus_next(i);
    // Marks the new field so that the dot typed after the third digit is swallowed there.
    m_ledits[i + 1]->set_entered_full(true);
}

void ui_ipline_widget_t::dot_pressed_ledit_func()
{
    const int i = m_ledits.indexOf(qobject_cast<ui_ip_ledit_t *>(sender()));
    if (i >= 0 && i < m_ledits.size() - 1)
        focus_next(i);
}

void ui_ipline_widget_t::paste_ledit_func(const QString &text)
{
    const int i = m_ledits.indexOf(qobject_cast<ui_ip_ledit_t *>(sender()));
    if (i >= 0)
        paste_text(i, text);
}

void ui_ipline_widget_t::paste_text(int index, const QString &text)
{
    const QStringList octets = text.trimmed().split('.');
    if (octets.size() > m_ledits.size() - index)
        return;
    for (const QString &octet : octets)
        if (!is_octet_text(octet) || octet.toInt() > k_max_octet)
            return;
    // Written with signals blocked, so no range check or automatic move runs while several fields
    // change.
    for (int i = 0; i < octets.size(); ++i)
        set_field_text(m_ledits[index + i], octet_number(octets[i]));
    ui_ip_ledit_t *last = m_ledits[index + octets.size() - 1];
    // Focus ends on the last field filled, with the cursor after its text.
    last->setFocus(Qt::OtherFocusReason);
    last->setCursorPosition(last->text().length());
}

void ui_ipline_widget_t::cursor_moved_valid_changed_ledit_func(int dir)
{
    // A dir of 0 moves back to the previous field with the cursor at its end, and 1 moves forward
    // with the cursor at its start. The first and last fields have no neighbour on that side.
    if (dir < 1) {
        if (sender() == m_ledits.first())
            return;
        const int i = focused_field(1, m_ledits.size() - 1);
        if (i < 0)
            return;
        m_ledits[i - 1]->setFocus(Qt::OtherFocusReason);
        m_ledits[i - 1]->setCursorPosition(m_ledits[i - 1]->text().length());
        return;
    }
    if (sender() == m_ledits.last())
        return;
    const int i = focused_field(0, m_ledits.size() - 2);
    if (i < 0)
        return;
    m_ledits[i + 1]->setFocus(Qt::OtherFocusReason);
    m_ledits[i + 1]->setCursorPosition(0);
}

void ui_ipline_widget_t::set_field_text(ui_ip_ledit_t *field, const QString &text)
{
    // The field's earlier blocking state is restored rather than unblocked unconditionally.
    const bool blocked = field->blockSignals(true);
    field->setText(text);
    field->blockSignals(blocked);
}

void ui_ipline_widget_t::set_value(QList<int> &values)
{
    // A list of the wrong length changes no field.
    if (values.size() != m_ledits.size()) {
        qDebug() << "ui_ipline_widget_t::set_value: section error!!!";
        return;
    }
    // Numbers are written as given, with no check against 255 and no focus move.
    for (int i = 0; i < m_ledits.size(); ++i)
        set_field_text(m_ledits[i], QString::number(values[i]));
}

void ui_ipline_widget_t::set_value(QList<QString> &values)
{
    if (values.size() != m_ledits.size()) {
        qDebug() << "ui_ipline_widget_t::set_value: section error!!!";
        return;
    }
    for (int i = 0; i < m_ledits.size(); ++i)
        set_field_text(m_ledits[i], values[i]);
}

QString ui_ipline_widget_t::get_resource() const
{
    QStringList octets;
    for (const ui_ip_ledit_t *field : m_ledits)
        octets << octet_number(field->text());
    return "TCPIP0::" + octets.join(".") + "::INSTR";
}
