#pragma once
#include "usb_tmc.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class QStatusBar;
class QWidget;

// While it lives, a wait on an instrument shows: at the first call that may wait (an
// open, write or read, each of which can last its time-out of 2 s or more) the mouse
// takes the busy cursor and the main window's status bar says what is going on and which
// instrument it waits for; both are put back when it ends, whatever the outcome. The GUI
// thread is blocked during the wait and runs no timer, so this happens at the call itself
// and the status bar is repainted at once. Scopes may nest.
class ui_comm_busy_t
{
public:
    // `activity` names the work in the status bar ("Identifying instruments"); `anchor`
    // is any widget of the main window or of a dialog over it.
    ui_comm_busy_t(QWidget *anchor, const QString &activity);
    ~ui_comm_busy_t();
    ui_comm_busy_t(const ui_comm_busy_t &) = delete;
    ui_comm_busy_t &operator=(const ui_comm_busy_t &) = delete;

    // The activity texts, translated here so that they share one context.
    static QString identifying();
    static QString connecting();
    static QString sending();
    static QString reading();
    static QString reading_list();
    static QString importing();

private:
    void waiting_on(const std::string &resource);

    QPointer<QStatusBar> m_bar;
    QString m_activity;
    QString m_previous_message;
    bool m_shown = false;
    UsbTmc::wait_hook_t m_outer;
};
