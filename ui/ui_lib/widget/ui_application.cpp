#include "ui_application.h"

#include "lib_wv_file_buffer.h"
#include "plat_fs.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

QTranslator g_app_translator;
QTranslator g_qt_translator;
QString g_wave_name_stem = "wave";

namespace {
int32 g_language_flag = 0;
}

int32 get_language_flag() { return g_language_flag; }

void set_language_flag(int32 flag) { g_language_flag = flag; }

void clear_wave_buffer_files()
{
    bool readable = false;
    const std::string dir = plat_getcwd(&readable);
    if (readable)
        lib_remove_wave_buffer_files(dir + "/");
}

namespace {

// Names tried for the socket's folder in the temporary folder, the same for every start
// of this user, so that starts still find each other when another user holds the first.
constexpr int k_folder_names = 8;
// The longest path a local socket can be bound at (the address's text less its zero).
constexpr int k_max_socket_path = static_cast<int>(sizeof(sockaddr_un::sun_path)) - 1;
// The server binds its socket in a new folder of its own beside the name ("/.XXXXXX/s")
// and then moves it to the name, so the folder's path leaves room for that much more.
constexpr int k_bind_path_suffix = 10;
// How long a start waits for the lock's holder to listen (it holds the lock from its
// first moment, and may be that long from listening when the machine is busy) or, once
// the holder has stopped listening as it quits, to let the lock go.
constexpr int k_unheard_ms = 30000;
// How long a start waits for the instance's answer once it has written its argument. An
// instance held up by a long operation answers later; the start leaves its argument in
// the connection, where the instance reads it once it is free.
constexpr int k_answer_ms = 3000;
// How often a start asks again while the instance says it is closing.
constexpr int k_closing_poll_ms = 200;
// How long the instance waits for a promised argument to be complete before it reads
// what has come.
constexpr int k_read_ms = 30000;
// How long the instance waits for a start told that it closes to say so, and, as it
// quits, for all the starts it answered to finish.
constexpr int k_settle_ms = 5000;
// The instance's answers to a start that connected: its argument will be read, or the
// instance is closing. A start told so ends its text with k_waits and waits for the lock;
// text without it comes from a start that left before the answer, and is read.
constexpr char k_taken = '\x06';
constexpr char k_closing = '\x15';
constexpr char k_waits = '\0';

QString errno_text() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A folder only this user may use: made 0700 when missing; one that is there must be a
// folder (not a link) of this user that nobody else may enter.
bool own_private_folder(const QString &path, QString &why)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST) {
        why = errno_text();
        return false;
    }
    struct stat st;
    if (::lstat(bytes.constData(), &st) != 0) {
        why = errno_text();
        return false;
    }
    if (S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) {
        // This user's socket of an earlier version, which stood right at this name.
        if (::unlink(bytes.constData()) != 0 || ::mkdir(bytes.constData(), 0700) != 0 ||
            ::lstat(bytes.constData(), &st) != 0) {
            why = errno_text();
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode))
        why = "not a folder";
    else if (st.st_uid != ::geteuid())
        why = QString("owned by user %1").arg(st.st_uid);
    else if ((st.st_mode & 077) != 0)
        why = QString("open to others (mode %1)").arg(st.st_mode & 07777, 4, 8, QChar('0'));
    else
        return true;
    return false;
}

// The socket and its lock can live in this user's private folder: nothing but this
// user's socket at the socket's name and nothing but this user's file at the lock's
// (someone else's entry, which only root can put there, is never used or replaced, and a
// file of this user's is not taken for a socket), and the path is short enough to be
// bound. Every start decides alike, so they meet.
bool names_usable(const QString &folder, const QString &name, QString &why)
{
    const QString socket = folder + "/" + name;
    if (std::max(QFile::encodeName(folder).size() + k_bind_path_suffix, QFile::encodeName(socket).size()) >
        k_max_socket_path) {
        why = "too long a path for a local socket";
        return false;
    }
    const struct
    {
        QString path;
        mode_t type;
        const char *kind;
    } entries[] = {{socket, S_IFSOCK, "a socket"}, {ui_instance_lock_path(socket), S_IFREG, "a file"}};
    for (const auto &entry : entries) {
        struct stat st;
        if (::lstat(QFile::encodeName(entry.path).constData(), &st) != 0)
            continue;
        if (st.st_uid != ::geteuid())
            why = entry.path + QString(" is owned by user %1").arg(st.st_uid);
        else if ((st.st_mode & S_IFMT) != entry.type)
            why = entry.path + " is not " + entry.kind;
        else
            continue;
        return false;
    }
    return true;
}

// The folder of this process alone, once every shared name was refused; removed at exit.
QString &own_process_folder()
{
    static QString folder;
    return folder;
}

bool usable(const QString &folder, const QString &name, bool make)
{
    QString why;
    if ((!make || own_private_folder(folder, why)) && names_usable(folder, name, why))
        return true;
    qDebug().noquote() << "+++ui_instance_socket_path():" + folder + " is passed over: " + why;
    return false;
}

} // namespace

QString ui_instance_lock_path(const QString &socket_path) { return socket_path + ".lock"; }

QString ui_instance_socket_path()
{
    const QString name = QStringLiteral("Ondrix");
    if (!own_process_folder().isEmpty())
        return own_process_folder() + "/" + name;
    // The user's runtime folder, when it is one: an absolute folder of this user that
    // nobody else may enter.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 && usable(QFile::decodeName(runtime), name, false))
        return QFile::decodeName(runtime) + "/" + name;
    // Else a folder of this user's own in the temporary folder: an entry there of someone
    // else's could otherwise stand in for the socket, or keep every start from finding
    // the running one.
    const QString base = QDir::tempPath() + "/" + name + "-" + QString::number(::geteuid());
    for (int n = 0; n < k_folder_names; ++n) {
        const QString folder = n == 0 ? base : base + "." + QString::number(n);
        if (usable(folder, name, true))
            return folder + "/" + name;
    }
    // Else one in the user's own data folder, where no other user can put anything.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString in_data = data + "/Brantex/" + name + "-instance";
    if (data.startsWith('/') && QDir().mkpath(data + "/Brantex") && usable(in_data, name, true))
        return in_data + "/" + name;
    QByteArray pattern = QFile::encodeName(base + "-XXXXXX");
    if (::mkdtemp(pattern.data())) {
        own_process_folder() = QFile::decodeName(pattern);
        qDebug().noquote() << "+++ui_instance_socket_path():no folder of this user's own for the "
                              "single-instance check; this instance runs apart in " + own_process_folder();
        return own_process_folder() + "/" + name;
    }
    return base + "/" + name;
}

bool ui_is_own_socket(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::geteuid();
}

namespace {

// The process at the other end of a connected local socket runs as this user.
bool peer_is_this_user(const QLocalSocket &socket)
{
    struct ucred peer;
    socklen_t len = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 &&
           peer.uid == ::geteuid();
}

enum class hand_over_t
{
    taken,      // the instance promised to read the argument
    closing,    // the instance closes: the argument is not taken
    unheard,    // no instance listened, or it closed the connection unanswered
    unanswered, // connected and written, but no answer in time: the instance is busy
};

int remaining_ms(const QElapsedTimer &waited, qint64 limit_ms)
{
    return static_cast<int>(std::max<qint64>(limit_ms - waited.elapsed(), 1));
}

// Hands `argument` to this user's instance listening at `name`.
hand_over_t hand_over(const QString &name, const QString &argument)
{
    if (!ui_is_own_socket(name))
        return hand_over_t::unheard;
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    if (!socket.waitForConnected(500) || !peer_is_this_user(socket))
        return hand_over_t::unheard;
    {
        QTextStream stream(&socket);
        stream.setCodec("UTF-8");
        stream << argument;
        stream.flush();
    }
    QElapsedTimer waited;
    waited.start();
    socket.waitForBytesWritten(k_answer_ms);
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState &&
           !waited.hasExpired(k_answer_ms))
        socket.waitForReadyRead(remaining_ms(waited, k_answer_ms));
    char answer = 0;
    if (!socket.getChar(&answer))
        return socket.state() == QLocalSocket::ConnectedState ? hand_over_t::unanswered : hand_over_t::unheard;
    if (answer == k_closing) {
        socket.putChar(k_waits);
        socket.waitForBytesWritten(k_answer_ms);
        socket.disconnectFromServer();
        return hand_over_t::closing;
    }
    qDebug() << "+++ui_application_t::ui_application_t():Connected server,program will quit";
    socket.disconnectFromServer();
    return hand_over_t::taken;
}

// The lock file beside the socket, open but not locked; not open when it can't be.
lib_fd_t open_lock(const QString &name)
{
    lib_fd_t lock(::open(QFile::encodeName(ui_instance_lock_path(name)).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.ok())
        qDebug().noquote() << "+++ui_application_t::ui_application_t():no lock beside " + name + ": " + errno_text();
    return lock;
}

enum class start_t
{
    instance,    // this start holds the lock (or has none to go by) and no instance took the argument
    handed_over, // the running instance took the argument
    busy,        // the running instance did not answer in time; the argument waits in the connection
    unheard,     // the lock's holder neither listened nor went in time
};

// Which start is the instance is settled by the lock, not by whether a connection happens
// to succeed in time. A start that finds the lock held hands its argument to the holder,
// waiting for it to listen or, when it is closing, to let the lock go; it never takes
// over the name of a running instance.
start_t settle_start(lib_fd_t &lock, const QString &name, const QString &argument)
{
    // Since the lock's holder last answered.
    QElapsedTimer unheard;
    unheard.start();
    bool told = false;
    while (true) {
        if (lock.ok()) {
            if (lib_lock_file(lock.get()))
                return start_t::instance;
            if (errno != EWOULDBLOCK) {
                // Nothing to go by but one connection attempt, as without a lock file.
                qDebug().noquote() << "+++ui_application_t::ui_application_t():cannot lock " +
                                          ui_instance_lock_path(name) + ": " + errno_text();
                lock.reset();
            }
        }
        switch (hand_over(name, argument)) {
        case hand_over_t::taken:
            return start_t::handed_over;
        case hand_over_t::unanswered:
            return start_t::busy;
        case hand_over_t::closing:
            // However long its save questions take, the instance answers: wait for it.
            if (!told)
                qDebug().noquote() << "+++ui_application_t::ui_application_t():the running instance is closing; "
                                      "this start waits to become the next instance";
            told = true;
            unheard.restart();
            QThread::msleep(k_closing_poll_ms);
            continue;
        case hand_over_t::unheard:
            break;
        }
        if (!lock.ok())
            return start_t::instance;
        if (unheard.hasExpired(k_unheard_ms))
            return start_t::unheard;
        QThread::msleep(20);
    }
}

} // namespace

ui_application_t::ui_application_t(int &argc, char **argv, bool single_instance)
    : QApplication(argc, argv), m_local_server(nullptr), m_is_running(false), m_single_instance(single_instance)
{
    if (!single_instance)
        return;
    setApplicationName("Ondrix");
    // One instance per user: the socket is the user's own, and a socket of someone else
    // is never talked to, so no other user learns the files given at start-up or can
    // make this start quit.
    const QString name = ui_instance_socket_path();
    m_lock = open_lock(name);
    const QStringList args = arguments();
    switch (settle_start(m_lock, name, args.size() >= 2 ? args.last() : QString())) {
    case start_t::instance:
        become_instance(name);
        return;
    case start_t::busy:
        // The instance runs (it holds the lock) but is held up: a second one beside it
        // would share its working folder, so this start quits all the same.
        qDebug().noquote() << QString("+++ui_application_t::ui_application_t():the running instance on %1 is busy "
                                      "and did not answer within %2 s; it reads the argument once it is free")
                                  .arg(name)
                                  .arg(k_answer_ms / 1000);
        break;
    case start_t::unheard:
        qDebug().noquote() << QString("+++ui_application_t::ui_application_t():no instance answered on %1 within "
                                      "%2 s though one holds the lock; its argument is not handed over")
                                  .arg(name)
                                  .arg(k_unheard_ms / 1000);
        break;
    case start_t::handed_over:
        break;
    }
    m_lock.reset();
    m_is_running = true;
}

void ui_application_t::become_instance(const QString &name)
{
    qDebug() << "+++ui_application_t::ui_application_t():Can't connect to server,build a server";
    struct stat st;
    if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && !ui_is_own_socket(name)) {
        // An entry put there since the name was chosen is neither replaced nor talked to.
        qDebug().noquote() << "+++ui_application_t::ui_application_t():" + name +
                                  " is not this user's socket, running without the single-instance server";
        run_without_server();
        return;
    }
    // Holding the lock, any socket of this user at the name was left by an instance that
    // ended without closing it.
    if (m_lock.ok() && ui_is_own_socket(name))
        QLocalServer::removeServer(name);
    m_local_server = new QLocalServer(this);
    m_local_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_local_server, SIGNAL(newConnection()), this, SLOT(newLocalConnection()));
    if (!m_local_server->listen(name)) {
        qDebug().noquote() << "+++ui_application_t::ui_application_t():cannot listen on " + name + ": " +
                                  m_local_server->errorString();
        run_without_server();
        return;
    }
    // The earliest moment the instance is sure to close: its window teardown comes later.
    connect(this, &QCoreApplication::aboutToQuit, this, &ui_application_t::stop_listening);
}

void ui_application_t::run_without_server()
{
    // Holding the lock without taking hand-overs would keep every later start waiting
    // for an answer that never comes; let go, so a later start can become the instance.
    m_lock.reset();
}

void ui_application_t::hold_hand_overs(bool hold)
{
    auto *app = qobject_cast<ui_application_t *>(QCoreApplication::instance());
    if (!app || !app->m_local_server || !app->m_local_server->isListening() || app->m_held == hold)
        return;
    app->m_held = hold;
    qDebug() << (hold ? "+++ui_application_t::hold_hand_overs():the instance closes; a start now waits to become "
                        "the next instance"
                      : "+++ui_application_t::hold_hand_overs():the close was cancelled; hand-overs are taken again");
}

void ui_application_t::stop_listening()
{
    if (!m_local_server || !m_local_server->isListening())
        return;
    qDebug() << "+++ui_application_t::stop_listening():the instance stops taking hand-overs";
    m_held = true;
    // Starts that connected while the event loop was held up are answered now: one that
    // already left has its argument read, the others wait for the lock.
    for (bool timed_out = false; !timed_out;) {
        timed_out = true;
        m_local_server->waitForNewConnection(0, &timed_out);
    }
    // The socket's name goes with the server: from now on a start waits for the lock,
    // which goes only once this instance has gone, and then becomes the instance.
    m_local_server->close();
    // The starts answered finish at once: one promised writes its argument and closes,
    // one told the instance closes says that it waits.
    QElapsedTimer waited;
    waited.start();
    for (QLocalSocket *socket : m_answered.keys()) {
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->waitForDisconnected(remaining_ms(waited, k_settle_ms));
        settle(socket);
    }
}

ui_application_t::~ui_application_t()
{
    clear_wave_buffer_files();
    // The socket goes before the lock, so that a start that gets the lock finds no
    // socket of this instance.
    stop_listening();
    delete m_local_server;
    m_local_server = nullptr;
    const bool apart = !own_process_folder().isEmpty();
    if (apart)
        ::unlink(QFile::encodeName(ui_instance_lock_path(ui_instance_socket_path())).constData());
    m_lock.reset();
    if (apart)
        ::rmdir(QFile::encodeName(own_process_folder()).constData());
}

void ui_application_t::newLocalConnection()
{
    while (QLocalSocket *socket = m_local_server ? m_local_server->nextPendingConnection() : nullptr)
        answer(socket);
}

void ui_application_t::answer(QLocalSocket *socket)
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
void ui_application_t::settle(QLocalSocket *socket)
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
    QString text = QString::fromUtf8(bytes);
    QTextStream stream(&text, QIODevice::ReadOnly);
    QString word;
    stream >> word;
    qDebug().noquote() << "+++ui_application_t::newLocalConnection():The value is: " + word;
}
