#pragma once
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// One octet of an IPv4 address: at most three digits; a value above 255 turns into 255.
// It asks its address widget to move the focus on when it is full or "." is typed, and
// when the cursor runs past either end; what is pasted goes to the address widget.
// Leading zeros stay while the field is typed into (so "001" fills it and moves on) and
// go when editing ends (Enter, or the focus leaves).
class ui_ip_ledit_t : public QLineEdit
{
    Q_OBJECT
public:
    ui_ip_ledit_t(const QString &text, QWidget *parent);
    explicit ui_ip_ledit_t(QWidget *parent);

    // Entered because the field before it filled up: a "." typed before any key that
    // edits or moves belongs to that field's end and moves nothing.
    void set_entered_full(bool flag) { m_entered_full = flag; }

signals:
    void pressed_valid_changed_ledit();
    // 0: to the previous field, 1: to the next one.
    void cursor_moved_valid_changed_ledit(int dir);
    // "." typed: on to the next field.
    void dot_pressed_ledit();
    void paste_ledit(const QString &text);

public slots:
    void btn_text_changed_func(QString text);
    // Hands the clipboard's text to the address widget.
    void paste_clipboard();
    // Shows the text as the number the address stores.
    void show_number();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void connect_text();
    void disconnect_text();

    bool m_entered_full = false;
    // A digit, Backspace or Delete was typed since the field took the focus.
    bool m_typed = false;
};

// Four octet fields separated by dots; get_resource gives the VISA TCP/IP resource of
// the address with each octet as its number (0 to 255, no leading zeros).
class ui_ipline_widget_t : public QWidget
{
    Q_OBJECT
public:
    explicit ui_ipline_widget_t(QWidget *parent = nullptr);

    void set_value(QList<int> &values);
    void set_value(QList<QString> &values);
    QString get_resource() const;

    const QList<ui_ip_ledit_t *> &fields() const { return m_ledits; }

    // Text pasted into field `index`: a dotted address fills the fields from there on
    // with its octets' numbers, up to three digits go in as typed, anything else changes
    // nothing.
    void paste_text(int index, const QString &text);

public slots:
    void pressed_valid_changed_ledit_func();
    void cursor_moved_valid_changed_ledit_func(int dir);
    void dot_pressed_ledit_func();
    void paste_ledit_func(const QString &text);

private:
    // Gives field i + 1 the focus with its text selected, so that typing replaces it.
    void focus_next(int i);
    // The first of fields first..last (inclusive) that has the keyboard focus, or -1.
    int focused_field(int first, int last) const;
    // Sets a field's text without running its own checks.
    void set_field_text(ui_ip_ledit_t *field, const QString &text);

    QFrame *m_main_widget;
    QList<ui_ip_ledit_t *> m_ledits;
    QList<QLabel *> m_dots;
    int m_section;
};
