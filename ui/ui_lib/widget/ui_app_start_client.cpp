/*
 * Settles one start of the program against the running instance: settle loops, trying the instance
 * lock first and otherwise handing this start's argument and current folder over the socket, then
 * reads the instance's one-byte answer. hand_over makes one connection and maps it to a reply, and
 * wait_for_answer bounds how long that answer is awaited. m_closing and m_heard are shared by all
 * three. Once closing is learned it stays set, and the silence allowed grows from k_unheard_ms to
 * k_closing_silence_ms, measured from the last answer.
 */
#include "ui_app_start_client.h"

#include "ui_app_hand_over.h"
#include "ui_app_socket_dir.h"

#include <QDebug>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The process at the other end of a connected local socket runs as this user.
bool peer_is_this_user(const QLocalSocket &socket)
{
    // A failed getsockopt counts as another user, so the argument is never written to a peer whose
    // owner is unknown.
    struct ucred peer;
    socklen_t len = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 &&
           peer.uid == ::geteuid();
}

int remaining_ms(const QElapsedTimer &since, qint64 limit_ms)
{
    // Clamped to at least 1 ms because Qt's waitForReadyRead treats -1 as no timeout, so an
    // overdue wait must not go negative.
    return static_cast<int>(std::max<qint64>(limit_ms - since.elapsed(), 1));
}

} // namespace

ui_app_start_client_t::ui_app_start_client_t(lib_fd_t &lock, const QString &name, const QString &argument)
    : m_lock(lock), m_name(name), m_text(ui_start_text({argument, QDir::currentPath()}))
{
}

int ui_app_start_client_t::silence_limit_ms() const { return m_closing ? k_closing_silence_ms : k_unheard_ms; }

void ui_app_start_client_t::learn_closing()
{
    // Both the instance's answer and the lock file's mark can report closing on every pass, so
    // this logs only once.
    if (m_closing)
        return;
    m_closing = true;
    qDebug().noquote() << "+++ui_application_t::ui_application_t():the running instance is closing; "
                          "this start waits to become the next instance";
}

// A start that finds the lock held hands its argument to the holder, waiting for it to
// listen or, while it closes, to let the lock go; it never takes over the name of a
// running instance.
ui_start_end_t ui_app_start_client_t::settle()
{
    m_heard.start();
    while (true) {
        if (m_lock.ok()) {
            // Taking the lock makes this start the instance; EWOULDBLOCK means another process
            // holds it, and any other error leaves no lock to go by.
            if (lib_lock_file(m_lock.get()))
                return ui_start_end_t::instance;
            if (errno != EWOULDBLOCK) {
                // Nothing to go by but one connection attempt, as without a lock file.
                qDebug().noquote() << "+++ui_application_t::ui_application_t():cannot lock " +
                                          ui_instance_lock_path(m_name) + ": " + ui_errno_text();
                // Without a lock, the single hand-over below decides: if it goes unheard, the
                // check at the end of the loop makes this start the instance.
                m_lock.reset();
            }
        }
        switch (hand_over()) {
        case reply_t::taken:
            return ui_start_end_t::handed_over;
        case reply_t::closing:
            // After the pause the loop tries the lock again, so this start takes it as soon as the
            // closing instance lets it go.
            QThread::msleep(k_closing_poll_ms);
            continue;
        case reply_t::unanswered:
            if (m_closing) {
                qDebug().noquote() << QString("+++ui_application_t::ui_application_t():the running instance on %1 "
                                              "is closing and answered nothing for %2 s; it takes the argument once "
                                              "it is free, and should it close, starts the program with it")
                                          .arg(m_name)
                                          .arg(k_closing_silence_ms / 1000);
                return ui_start_end_t::left;
            }
            qDebug().noquote() << QString("+++ui_application_t::ui_application_t():the running instance on %1 is busy "
                                          "and did not answer within %2 s; it reads the argument once it is free")
                                      .arg(m_name)
                                      .arg(k_answer_ms / 1000);
            return ui_start_end_t::busy;
        case reply_t::unheard:
            break;
        }
        if (!m_lock.ok())
            return ui_start_end_t::instance;
        if (ui_is_marked_closing(m_lock.get()))
            learn_closing();
        // m_heard restarts at each answer, so an instance that keeps answering "closing" never
        // runs this limit out.
        if (m_heard.hasExpired(silence_limit_ms())) {
            qDebug().noquote() << QString("+++ui_application_t::ui_application_t():no instance answered on %1 within "
                                          "%2 s though one holds the lock; its argument is not handed over")
                                      .arg(m_name)
                                      .arg(silence_limit_ms() / 1000);
            return ui_start_end_t::unheard;
        }
        QThread::msleep(20);
    }
}

ui_app_start_client_t::reply_t ui_app_start_client_t::hand_over()
{
    // Only this user's socket is tried. Any other entry at the name counts as no instance
    // listening.
    if (!ui_is_own_socket(m_name))
        return reply_t::unheard;
    QLocalSocket socket;
    socket.connectToServer(m_name, QIODevice::ReadWrite);
    if (!socket.waitForConnected(k_connect_ms) || !peer_is_this_user(socket))
        return reply_t::unheard;
    socket.write(m_text);
    char answer = 0;
    if (!wait_for_answer(socket) || !socket.getChar(&answer))
        return socket.state() == QLocalSocket::ConnectedState ? reply_t::unanswered : reply_t::unheard;
    m_heard.restart();
    if (answer == k_closing) {
        learn_closing();
        // The k_waits byte tells the server that this start keeps its argument, so the server does
        // not read it or pass it on.
        socket.putChar(k_waits);
        socket.waitForBytesWritten(k_answer_ms);
        socket.disconnectFromServer();
        return reply_t::closing;
    }
    qDebug() << "+++ui_application_t::ui_application_t():Connected server,program will quit";
    socket.disconnectFromServer();
    return reply_t::taken;
}

// Waits for the instance's answer: k_answer_ms, or, while the instance closes (and may be
// held up by a long save), until it has been silent for the longest wait. False when
// nothing came.
bool ui_app_start_client_t::wait_for_answer(QLocalSocket &socket)
{
    QElapsedTimer waited;
    waited.start();
    // Flushes the argument first, so the answer wait is not spent on the write.
    socket.waitForBytesWritten(k_answer_ms);
    const auto waiting = [&socket] {
        return socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState;
    };
    while (waiting() && !waited.hasExpired(k_answer_ms))
        socket.waitForReadyRead(remaining_ms(waited, k_answer_ms));
    // A silent instance whose lock is marked closing may be stuck in a long save. Waiting then
    // continues until it has been silent for k_closing_silence_ms.
    if (waiting() && m_lock.ok() && ui_is_marked_closing(m_lock.get()))
        learn_closing();
    while (m_closing && waiting() && !m_heard.hasExpired(k_closing_silence_ms))
        socket.waitForReadyRead(remaining_ms(m_heard, k_closing_silence_ms));
    return socket.bytesAvailable() > 0;
}
