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
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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
// How long a start waits for the running instance to take its argument: the instance
// holds the lock from its first moment, and may be that long from listening when the
// machine is busy, or from letting the lock go when it is closing.
constexpr int k_hand_over_ms = 30000;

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

// The socket and its lock can live in this user's private folder: their names are free
// or this user's (not someone else's entry, which only root can put there), and the
// socket's path is short enough to be bound. Every start decides alike, so they meet.
bool names_usable(const QString &folder, const QString &name, QString &why)
{
    const QString socket = folder + "/" + name;
    if (QFile::encodeName(socket).size() > k_max_socket_path) {
        why = "too long a path for a local socket";
        return false;
    }
    for (const QString &entry : {socket, ui_instance_lock_path(socket)}) {
        struct stat st;
        if (::lstat(QFile::encodeName(entry).constData(), &st) == 0 && st.st_uid != ::geteuid()) {
            why = entry + QString(" is owned by user %1").arg(st.st_uid);
            return false;
        }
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

// Connects to this user's running instance: true when it answered.
bool connect_to_instance(QLocalSocket &socket, const QString &name)
{
    if (!ui_is_own_socket(name))
        return false;
    socket.abort();
    socket.connectToServer(name, QIODevice::ReadWrite);
    return socket.waitForConnected(500) && peer_is_this_user(socket);
}

} // namespace

ui_application_t::ui_application_t(int &argc, char **argv, bool single_instance)
    : QApplication(argc, argv), m_local_server(nullptr), m_is_running(false), m_single_instance(single_instance),
      m_lock_fd(-1)
{
    if (!single_instance)
        return;
    setApplicationName("Ondrix");
    // One instance per user: the socket is the user's own, and a socket of someone else
    // is never talked to, so no other user learns the files given at start-up or can
    // make this start quit.
    const QString name = ui_instance_socket_path();
    // Which start is the instance is settled by a lock, not by whether a connection
    // happens to succeed in time: the lock is held for the instance's whole life and let
    // go by the system when it ends, however it ends. A start that finds it held waits
    // for the holder to listen (or to let go, when it is closing) and never takes over
    // the name of a running instance.
    m_lock_fd = ::open(QFile::encodeName(ui_instance_lock_path(name)).constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock_fd < 0)
        qDebug().noquote() << "+++ui_application_t::ui_application_t():no lock beside " + name + ": " + errno_text();
    QLocalSocket socket;
    QElapsedTimer waited;
    waited.start();
    bool held_elsewhere = false;
    while (true) {
        if (m_lock_fd >= 0) {
            if (::flock(m_lock_fd, LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno != EWOULDBLOCK) {
                // Nothing to go by but one connection attempt, as without a lock file.
                qDebug().noquote() << "+++ui_application_t::ui_application_t():cannot lock " +
                                          ui_instance_lock_path(name) + ": " + errno_text();
                close_lock();
            }
        }
        held_elsewhere = m_lock_fd >= 0;
        if (connect_to_instance(socket, name)) {
            QTextStream stream(&socket);
            stream.setCodec("UTF-8");
            QStringList args = arguments();
            stream << (args.size() >= 2 ? args.last() : QString());
            stream.flush();
            qDebug() << "+++ui_application_t::ui_application_t():Connected server,program will quit";
            socket.waitForBytesWritten(30000);
            socket.disconnectFromServer();
            close_lock();
            m_is_running = true;
            return;
        }
        if (!held_elsewhere || waited.hasExpired(k_hand_over_ms))
            break;
        QThread::msleep(20);
    }
    if (held_elsewhere && waited.hasExpired(k_hand_over_ms)) {
        // The instance runs (it holds the lock) but takes no connection: a second one
        // beside it would share its working folder, so this start quits all the same.
        qDebug().noquote() << "+++ui_application_t::ui_application_t():the running instance did not answer on " +
                                  name + "; its argument is not handed over";
        close_lock();
        m_is_running = true;
        return;
    }
    qDebug() << "+++ui_application_t::ui_application_t():Can't connect to server,build a server";
    struct stat st;
    if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && !ui_is_own_socket(name)) {
        // Someone else's file at this user's name is neither replaced nor talked to.
        qDebug().noquote() << "+++ui_application_t::ui_application_t():" + name +
                                  " belongs to someone else, running without the single-instance server";
        return;
    }
    // Holding the lock, any socket of this user at the name was left by an instance that
    // ended without closing it.
    if (m_lock_fd >= 0 && ui_is_own_socket(name))
        QLocalServer::removeServer(name);
    m_local_server = new QLocalServer(this);
    m_local_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_local_server, SIGNAL(newConnection()), this, SLOT(newLocalConnection()));
    if (!m_local_server->listen(name))
        qDebug().noquote() << "+++ui_application_t::ui_application_t():cannot listen on " + name + ": " +
                                  m_local_server->errorString();
}

void ui_application_t::close_lock()
{
    if (m_lock_fd >= 0)
        ::close(m_lock_fd);
    m_lock_fd = -1;
}

ui_application_t::~ui_application_t()
{
    clear_wave_buffer_files();
    // The socket goes before the lock, so that a start that gets the lock finds no
    // socket of this instance.
    delete m_local_server;
    m_local_server = nullptr;
    const bool apart = !own_process_folder().isEmpty();
    if (apart)
        ::unlink(QFile::encodeName(ui_instance_lock_path(ui_instance_socket_path())).constData());
    close_lock();
    if (apart)
        ::rmdir(QFile::encodeName(own_process_folder()).constData());
}

void ui_application_t::newLocalConnection()
{
    QLocalSocket *socket = m_local_server ? m_local_server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    // The start writes its argument and closes. The text is taken once it has closed (or
    // after a while), so that a start slowed by a busy machine still hands it over, and
    // the window is not held up meanwhile.
    auto taken = std::make_shared<bool>(false);
    auto take = [socket, taken] {
        if (*taken)
            return;
        *taken = true;
        QString text = QString::fromUtf8(socket->readAll());
        QTextStream stream(&text, QIODevice::ReadOnly);
        QString word;
        stream >> word;
        qDebug().noquote() << "+++ui_application_t::newLocalConnection():The value is: " + word;
        socket->deleteLater();
    };
    connect(socket, &QLocalSocket::disconnected, socket, take);
    QTimer::singleShot(k_hand_over_ms, socket, take);
    if (socket->state() != QLocalSocket::ConnectedState)
        take();
}
