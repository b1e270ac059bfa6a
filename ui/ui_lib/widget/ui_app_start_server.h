#pragma once
#include "lib_file_io.h"
#include "ui_app_hand_over.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The answering side of the hand-over (its protocol: ui_app_hand_over.h): the running
// instance's server, which holds the instance's lock, answers each start, reads the
// arguments handed over and passes on those it reads as it closes.
class ui_app_start_server_t : public QObject
{
    Q_OBJECT
public:
    // Takes `lock`, locked by this process (or not open when there is none).
    ui_app_start_server_t(lib_fd_t lock, QObject *parent);
    ~ui_app_start_server_t() override;

    // Listens at `name`; false (logged) when it cannot: the lock is then
    // let go, so that a later start does not wait for an answer that never comes.
    bool listen(const QString &name);
    bool is_listening() const;
    // Held while the main window closes: a start is answered that the instance closes.
    void hold(bool hold);
    // For good, as the instance quits: the starts still queued are answered, the socket
    // goes, and the starts answered are waited for.
    void stop_listening();
    // Lets the lock go, after the socket, and then starts the program with each argument
    // read while the instance closed. The server takes no more hand-overs.
    void let_go();

private slots:
    void take_connections();

private:
    // What the instance answered a start that connected.
    enum class answer_t
    {
        taken,   // its argument will be read
        closing, // the instance closes: the start waits to become the next instance
    };

    void answer(QLocalSocket *socket);
    void settle(QLocalSocket *socket);

    QLocalServer *m_server;
    // The lock file beside the socket, locked while this process is the instance.
    lib_fd_t m_lock;
    bool m_held = false;
    // The starts answered whose connection is not settled yet, with their answer.
    QHash<QLocalSocket *, answer_t> m_answered;
    // The texts read since the close began, passed on unless it is cancelled.
    std::vector<ui_start_text_t> m_to_pass_on;
};
