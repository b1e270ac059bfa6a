#include "ui_dialog_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Widgets in which Enter means a new line or an edit of their own.
bool keeps_enter(QWidget *w, QWidget *dialog)
{
    for (; w && w != dialog; w = w->parentWidget())
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w))
            return true;
    return false;
}

bool usable(const QAbstractButton *b) { return b && b->isVisible() && b->isEnabled(); }

} // namespace

ui_dialog_keys_t::ui_dialog_keys_t(QWidget *dialog, QAbstractButton *ok, QAbstractButton *cancel)
    : QObject(dialog), m_dialog(dialog), m_ok(ok), m_cancel(cancel)
{
    // Key presses reach the focused field first; the application's filter sees them
    // before any widget of the dialog does.
    qApp->installEventFilter(this);
    // A QDialog would press its default button on an Enter the field passes on: the
    // OK below is the only one.
    if (qobject_cast<QDialog *>(dialog))
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
}

ui_dialog_keys_t::~ui_dialog_keys_t() { qApp->removeEventFilter(this); }

bool ui_dialog_keys_t::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_passing_on || !watched->isWidgetType())
        return false;
    QWidget *w = static_cast<QWidget *>(watched);
    // Only keys for this dialog's own window: a message box or a combo box's list over
    // it keeps its keys.
    if (w != m_dialog && !m_dialog->isAncestorOf(w))
        return false;
    if (!m_dialog->isVisible() || !m_dialog->isEnabled())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Escape) {
        if (!m_cancel)
            m_dialog->close();
        else if (usable(m_cancel))
            m_cancel->click();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (!m_ok || keeps_enter(w, m_dialog))
        return false;
    if (w == m_cancel) {
        m_cancel->click(); // tabbed to Cancel: Enter means it
        return true;
    }
    // The field takes the key first, as it would without OK: a value typed is committed.
    QPointer<ui_dialog_keys_t> alive(this);
    QKeyEvent copy(*key);
    m_passing_on = true;
    QCoreApplication::sendEvent(w, &copy);
    if (!alive)
        return true;
    m_passing_on = false;
    if (usable(m_ok))
        m_ok->click();
    return true;
}

void ui_dialog_keys(QWidget *dialog, QAbstractButton *ok, QAbstractButton *cancel)
{
    new ui_dialog_keys_t(dialog, ok, cancel);
}
