#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

// The keyboard of a dialog: Escape does what its Cancel button does (closes it when it
// has none) and Enter what its OK button does, after the field with the focus has
// taken the key (a spin box commits the value typed); with the focus on Cancel, Enter
// presses Cancel. Enter stays with a multi-line editor or a table that has the focus.
// Lives as a child of the dialog.
class ui_dialog_keys_t : public QObject
{
    Q_OBJECT
public:
    ui_dialog_keys_t(QWidget *dialog, QAbstractButton *ok, QAbstractButton *cancel);
    ~ui_dialog_keys_t() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_dialog;
    QPointer<QAbstractButton> m_ok;
    QPointer<QAbstractButton> m_cancel;
    bool m_passing_on = false;
};

// The one line each dialog's constructor adds; ok or cancel may be null.
void ui_dialog_keys(QWidget *dialog, QAbstractButton *ok, QAbstractButton *cancel);
