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
// How long a start waits for the running instance to take its argument: the instance
// holds the lock from its first moment, and may be that long from listening when the
// machine is busy, or from letting the lock go when it is closing.
constexpr int k_hand_over_ms = 30000;
// The instance's answer to a start that connected: its argument will be read. A start
// whose connection ends without it was not heard (the instance was closing) and waits on.
constexpr char k_taken = '\x06';
// Marks a connection whose argument the instance has promised to read.
constexpr const char *k_promised = "ondrix_hand_over";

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
    unheard,    // no instance listened, or it closed the connection unread
    unanswered, // connected and written, but no answer within the time given
};

// Hands `argument` to this user's instance listening at `name`, waiting up to `wait_ms`
// for its answer.
hand_over_t hand_over(const QString &name, const QString &argument, qint64 wait_ms)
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
    socket.waitForBytesWritten(static_cast<int>(wait_ms));
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState &&
           !waited.hasExpired(wait_ms))
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(wait_ms - waited.elapsed(), 1)));
    if (socket.bytesAvailable() > 0) {
        qDebug() << "+++ui_application_t::ui_application_t():Connected server,program will quit";
        socket.disconnectFromServer();
        return hand_over_t::taken;
    }
    return socket.state() == QLocalSocket::ConnectedState ? hand_over_t::unanswered : hand_over_t::unheard;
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
    unanswered,  // an instance runs but did not take the argument in time
};

// Which start is the instance is settled by the lock, not by whether a connection happens
// to succeed in time. A start that finds the lock held hands its argument to the holder,
// waiting for it to listen (or, when it is closing, to let the lock go), and never takes
// over the name of a running instance.
start_t settle_start(lib_fd_t &lock, const QString &name, const QString &argument)
{
    QElapsedTimer waited;
    waited.start();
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
        switch (hand_over(name, argument, std::max<qint64>(k_hand_over_ms - waited.elapsed(), 1000))) {
        case hand_over_t::taken:
            return start_t::handed_over;
        case hand_over_t::unanswered:
            return start_t::unanswered;
        case hand_over_t::unheard:
            break;
        }
        if (!lock.ok())
            return start_t::instance;
        if (waited.hasExpired(k_hand_over_ms))
            return start_t::unanswered;
        QThread::msleep(20);
    }
}

// Reads the argument a start handed over on `socket` (once it has closed, or now) and
// logs it.
void take_hand_over(QLocalSocket *socket)
{
    if (!socket->property(k_promised).toBool())
        return;
    socket->setProperty(k_promised, false);
    QString text = QString::fromUtf8(socket->readAll());
    QTextStream stream(&text, QIODevice::ReadOnly);
    QString word;
    stream >> word;
    qDebug().noquote() << "+++ui_application_t::newLocalConnection():The value is: " + word;
    socket->deleteLater();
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
    case start_t::unanswered:
        // The instance runs (it holds the lock) but takes no argument: a second one
        // beside it would share its working folder, so this start quits all the same.
        qDebug().noquote() << "+++ui_application_t::ui_application_t():the running instance did not answer on " +
                                  name + "; its argument is not handed over";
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

void ui_application_t::stop_listening()
{
    if (!m_local_server || !m_local_server->isListening())
        return;
    qDebug() << "+++ui_application_t::stop_listening():the instance stops taking hand-overs";
    // The socket's name goes with the server, and a start that connected but got no
    // answer yet has its connection closed: from now on a start waits for the lock,
    // which goes only once this instance has gone, and then becomes the instance.
    m_local_server->close();
    while (QLocalSocket *unanswered = m_local_server->nextPendingConnection())
        delete unanswered;
    // The arguments this instance promised to read are read before it goes.
    QElapsedTimer waited;
    waited.start();
    for (QLocalSocket *socket : m_local_server->findChildren<QLocalSocket *>()) {
        if (!socket->property(k_promised).toBool())
            continue;
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->waitForDisconnected(static_cast<int>(std::max<qint64>(k_hand_over_ms - waited.elapsed(), 1)));
        take_hand_over(socket);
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
    QLocalSocket *socket = m_local_server ? m_local_server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    // The start learns at once that its argument will be read, and writes it and closes.
    // The text is taken once it has closed (or after a while), so that a start slowed by
    // a busy machine still hands it over, and the window is not held up meanwhile.
    socket->setProperty(k_promised, true);
    // Straight to the connection, past the socket's own buffer: should the start have
    // gone already, a failed write must not make the socket drop what it wrote.
    (void)::send(static_cast<int>(socket->socketDescriptor()), &k_taken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    connect(socket, &QLocalSocket::disconnected, socket, [socket] { take_hand_over(socket); });
    QTimer::singleShot(k_hand_over_ms, socket, [socket] { take_hand_over(socket); });
    if (socket->state() != QLocalSocket::ConnectedState)
        take_hand_over(socket);
}
