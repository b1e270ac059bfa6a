#include "ui_application.h"

#include "lib_wv_file_buffer.h"
#include "plat_fs.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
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

// A folder only this user may use: made 0700 when missing; one that is there must be a
// folder (not a link) of this user that nobody else may enter.
bool own_private_folder(const QString &path, QString &why)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st;
    if (::lstat(bytes.constData(), &st) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) {
        // This user's socket of an earlier version, which stood right at this name.
        if (::unlink(bytes.constData()) != 0 || ::mkdir(bytes.constData(), 0700) != 0 ||
            ::lstat(bytes.constData(), &st) != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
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

// The folder of this process alone, once every shared name was refused; removed at exit.
QString &own_process_folder()
{
    static QString folder;
    return folder;
}

} // namespace

QString ui_instance_socket_path()
{
    const QString name = QStringLiteral("Ondrix");
    // The user's runtime folder, when it is one: an absolute folder of this user that
    // nobody else may enter.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
        return QFile::decodeName(runtime) + "/" + name;
    if (!own_process_folder().isEmpty())
        return own_process_folder() + "/" + name;
    // Else a folder of this user's own in the temporary folder: an entry there of someone
    // else's could otherwise stand in for the socket, or keep every start from finding
    // the running one.
    const QString base = QDir::tempPath() + "/" + name + "-" + QString::number(::geteuid());
    for (int n = 0; n < k_folder_names; ++n) {
        const QString folder = n == 0 ? base : base + "." + QString::number(n);
        QString why;
        if (own_private_folder(folder, why))
            return folder + "/" + name;
        qDebug().noquote() << "+++ui_instance_socket_path():" + folder + " is passed over: " + why;
    }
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
    if (ui_is_own_socket(name)) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(name, QIODevice::ReadWrite);
        if (socket->waitForConnected(500) && peer_is_this_user(*socket)) {
            QTextStream stream(socket.get());
            stream.setCodec("UTF-8");
            QStringList args = arguments();
            stream << (args.size() >= 2 ? args.last() : QString());
            stream.flush();
            qDebug() << "+++ui_application_t::ui_application_t():Connected server,program will quit";
            socket->waitForBytesWritten(30000);
            m_is_running = true;
            return;
        }
    }
    qDebug() << "+++ui_application_t::ui_application_t():Can't connect to server,build a server";
    struct stat st;
    if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && !ui_is_own_socket(name)) {
        // Someone else's file at this user's name is neither replaced nor talked to.
        qDebug().noquote() << "+++ui_application_t::ui_application_t():" + name +
                                  " belongs to someone else, running without the single-instance server";
        return;
    }
    m_local_server = new QLocalServer(this);
    m_local_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_local_server, SIGNAL(newConnection()), this, SLOT(newLocalConnection()));
    if (!m_local_server->listen(name) && m_local_server->serverError() == QAbstractSocket::AddressInUseError &&
        ui_is_own_socket(name)) {
        // Left behind by an instance that crashed: nobody answered on it above.
        QLocalServer::removeServer(name);
        m_local_server->listen(name);
    }
}

ui_application_t::~ui_application_t()
{
    clear_wave_buffer_files();
    if (!own_process_folder().isEmpty()) {
        delete m_local_server; // removes its socket
        m_local_server = nullptr;
        ::rmdir(QFile::encodeName(own_process_folder()).constData());
    }
}

void ui_application_t::newLocalConnection()
{
    QLocalSocket *socket = m_local_server ? m_local_server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    socket->waitForReadyRead(1000);
    QTextStream stream(socket);
    stream.setCodec("UTF-8");
    QString word;
    stream >> word;
    qDebug().noquote() << "+++ui_application_t::newLocalConnection():The value is: " + word;
    delete socket;
}
