/*
 * Acts as a scoped busy indicator for device communication. Construction swaps this object's
 * callback into the device-communication singleton's wait hook, and destruction puts the previous
 * hook back, so nested instances restore in reverse order. The first wait reported sets the wait
 * cursor and saves the status bar's message; later waits only update the text. The destructor
 * undoes the cursor and the message only if a wait was reported. Static functions give the
 * translated activity names.
 */
#include "ui_comm_busy.h"

#include "drv_device_comm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

namespace {

// The status bar of the main window the anchor belongs to, or is a dialog over; none is
// made where there is none.
QStatusBar *status_bar_of(QWidget *anchor)
{
    // Each step moves to the window that owns the current window. A dialog over a dialog over a
    // main window therefore reaches that main window's bar. The walk stops at a top-level window
    // with no parent.
    for (QWidget *w = anchor; w; w = w->window()->parentWidget())
        if (auto *main = qobject_cast<QMainWindow *>(w->window()))
            return main->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

} // namespace

ui_comm_busy_t::ui_comm_busy_t(QWidget *anchor, const QString &activity)
    : m_bar(status_bar_of(anchor)), m_activity(activity)
{
    // m_outer keeps the hook installed before, and the destructor puts it back. The lambda
    // captures this, which stays valid until that swap.
    m_outer = drv_device_comm_t::get_instance()->swap_wait_hook(
        [this](const std::string &resource) { waiting_on(resource); });
}

ui_comm_busy_t::~ui_comm_busy_t()
{
    drv_device_comm_t::get_instance()->swap_wait_hook(m_outer);
    if (!m_shown)
        return;
    // This pairs with the single setOverrideCursor call, made on the first wait only.
    QApplication::restoreOverrideCursor();
    if (m_bar) {
        if (m_previous_message.isEmpty())
            m_bar->clearMessage();
        else
            m_bar->showMessage(m_previous_message);
        // repaint paints at once rather than waiting for the event loop to process an update.
        m_bar->repaint();
    }
}

void ui_comm_busy_t::waiting_on(const std::string &resource)
{
    if (!m_shown) {
        m_shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_bar)
            m_previous_message = m_bar->currentMessage();
    }
    if (!m_bar)
        return;
    // With no resource name, the text is the activity alone. Otherwise it reads "<activity>:
    // waiting for <resource>".
    const QString text = resource.empty() ? m_activity
                                          : QCoreApplication::translate("ui_comm_busy_t", "%1: waiting for %2")
                                                .arg(m_activity, QString::fromStdString(resource));
    // The text is set only when it changed, so repeated waits on one resource cause no extra
    // repaint.
    if (m_bar->currentMessage() != text) {
        m_bar->showMessage(text);
        m_bar->repaint();
    }
}

QString ui_comm_busy_t::identifying()
{
    return QCoreApplication::translate("ui_comm_busy_t", "Identifying instruments");
}
QString ui_comm_busy_t::connecting()
{
    return QCoreApplication::translate("ui_comm_busy_t", "Connecting");
}
QString ui_comm_busy_t::sending()
{
    return QCoreApplication::translate("ui_comm_busy_t", "Sending the waveform");
}
QString ui_comm_busy_t::reading()
{
    return QCoreApplication::translate("ui_comm_busy_t", "Reading the waveform");
}
QString ui_comm_busy_t::reading_list()
{
    return QCoreApplication::translate("ui_comm_busy_t", "Reading the wave list");
}
QString ui_comm_busy_t::importing()
{
    return QCoreApplication::translate("ui_comm_busy_t", "Importing the trace");
}
