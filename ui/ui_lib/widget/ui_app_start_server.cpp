#include "ui_app_start_server.h"

#include "ui_app_socket_dir.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>

ui_app_start_server_t::ui_app_start_server_t(lib_fd_t lock, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_lock(std::move(lock))
{
}

ui_app_start_server_t::~ui_app_start_server_t() { let_go(); }

bool ui_app_start_server_t::listen(const QString &name)
{
    struct stat st;
    if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && !ui_is_own_socket(name)) {
        // An entry put there since the name was chosen is neither replaced nor talked to.
        qDebug().noquote() << "+++ui_application_t::ui_application_t():" + name +
                                  " is not this user's socket, running without the single-instance server";
        m_lock.reset();
        return false;
    }
    // Holding the lock, any socket of this user at the name was left by an instance that
    // ended without closing it, and a closing mark by one killed as it closed.
    if (m_lock.ok() && ui_is_own_socket(name))
        QLocalServer::removeServer(name);
    ui_mark_closing(m_lock.get(), false);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ui_app_start_server_t::take_connections);
    if (!m_server->listen(name)) {
        qDebug().noquote() << "+++ui_application_t::ui_application_t():cannot listen on " + name + ": " +
                                  m_server->errorString();
        // Holding the lock without taking hand-overs would keep every later start waiting
        // for an answer that never comes.
        m_lock.reset();
        return false;
    }
    return true;
}

bool ui_app_start_server_t::is_listening() const { return m_server->isListening(); }

void ui_app_start_server_t::hold(bool hold)
{
    if (!is_listening() || m_held == hold)
        return;
    m_held = hold;
    ui_mark_closing(m_lock.get(), hold);
    if (!hold) {
        // Read while the window was closing, they were handed to an instance that goes on.
        m_to_pass_on.clear();
    }
    qDebug() << (hold ? "+++ui_application_t::hold_hand_overs():the instance closes; a start now waits to become "
                        "the next instance"
                      : "+++ui_application_t::hold_hand_overs():the close was cancelled; hand-overs are taken again");
}

void ui_app_start_server_t::stop_listening()
{
    if (!is_listening())
        return;
    qDebug() << "+++ui_application_t::stop_listening():the instance stops taking hand-overs";
    m_held = true;
    ui_mark_closing(m_lock.get(), true);
    // Starts that connected while the event loop was held up are answered now: one that
    // already left has its argument read (and passed on), the others wait for the lock.
    for (bool timed_out = false; !timed_out;) {
        timed_out = true;
        m_server->waitForNewConnection(0, &timed_out);
    }
    // The socket's name goes with the server: from now on a start waits for the lock,
    // which goes only once this instance has gone, and then becomes the instance.
    m_server->close();
    // The starts answered finish at once: one promised writes its argument and closes,
    // one told the instance closes says that it waits.
    QElapsedTimer waited;
    waited.start();
    for (QLocalSocket *socket : m_answered.keys()) {
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->waitForDisconnected(static_cast<int>(std::max<qint64>(k_settle_ms - waited.elapsed(), 1)));
        settle(socket);
    }
}

void ui_app_start_server_t::let_go()
{
    stop_listening();
    if (!m_lock.ok() && m_to_pass_on.empty())
        return;
    m_lock.reset();
    // Only now: a start of the program is either the next instance or hands the argument
    // to the one that took this one's place.
    for (const ui_start_text_t &text : m_to_pass_on) {
        // Named in the start's folder, which the program started again may not run in.
        const QString file = ui_start_file_path(text);
        const QStringList arguments = file.isEmpty() ? QStringList() : QStringList{file};
        const QString folder = QDir(text.folder).exists() ? text.folder : QDir::currentPath();
        if (QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments, folder))
            qDebug().noquote() << "+++ui_application_t::~ui_application_t():the instance closed after it took \"" +
                                      text.argument + "\"; the program starts again with it";
        else
            qDebug().noquote() << "+++ui_application_t::~ui_application_t():the program cannot be started again "
                                  "with \"" + text.argument + "\", which the instance took as it closed";
    }
    m_to_pass_on.clear();
}

void ui_app_start_server_t::take_connections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection())
        answer(socket);
}

void ui_app_start_server_t::answer(QLocalSocket *socket)
{
    // The start learns at once whether its argument will be read. The text is taken once
    // it has closed (or after a while), so that a start slowed by a busy machine still
    // hands it over, and the window is not held up meanwhile.
    const answer_t given = m_held ? answer_t::closing : answer_t::taken;
    m_answered.insert(socket, given);
    const char byte = given == answer_t::taken ? k_taken : k_closing;
    // Straight to the connection, past the socket's own buffer: should the start have
    // gone already, a failed write must not make the socket drop what it wrote.
    (void)::send(static_cast<int>(socket->socketDescriptor()), &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    connect(socket, &QLocalSocket::disconnected, socket, [this, socket] { settle(socket); });
    QTimer::singleShot(given == answer_t::taken ? k_read_ms : k_settle_ms, socket,
                       [this, socket] { settle(socket); });
    if (socket->state() != QLocalSocket::ConnectedState)
        settle(socket);
}

// Reads the argument a start handed over on `socket` (once it has closed, or now) and
// logs it. Told the instance closes, a start that says it waits keeps its argument; one
// that left without a word before the answer reached it has handed it over.
void ui_app_start_server_t::settle(QLocalSocket *socket)
{
    const auto it = m_answered.find(socket);
    if (it == m_answered.end())
        return;
    const answer_t given = it.value();
    m_answered.erase(it);
    socket->deleteLater();
    const QByteArray bytes = socket->readAll();
    if (given == answer_t::closing && (socket->state() == QLocalSocket::ConnectedState || bytes.endsWith(k_waits)))
        return;
    const ui_start_text_t text = ui_read_start_text(bytes);
    QString argument = text.argument;
    QTextStream stream(&argument, QIODevice::ReadOnly);
    QString word;
    stream >> word;
    qDebug().noquote() << "+++ui_application_t::newLocalConnection():The value is: " + word;
    if (m_held)
        m_to_pass_on.push_back(text);
}
