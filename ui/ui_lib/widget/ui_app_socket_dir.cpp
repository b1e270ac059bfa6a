#include "ui_app_socket_dir.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Names tried for the socket's folder in the temporary folder, the same for every start
// of this user, so that starts still find each other when another user holds the first.
constexpr int k_folder_names = 8;
// The longest path a local socket can be bound at (the address's text less its zero).
constexpr int k_max_socket_path = static_cast<int>(sizeof(sockaddr_un::sun_path)) - 1;
// The server binds its socket in a new folder of its own beside the name ("/.XXXXXX/s")
// and then moves it to the name, so the folder's path leaves room for that much more.
constexpr int k_bind_path_suffix = 10;

// A folder only this user may use: made 0700 when missing; one that is there must be a
// folder (not a link) of this user that nobody else may enter.
bool own_private_folder(const QString &path, QString &why)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST) {
        why = ui_errno_text();
        return false;
    }
    struct stat st;
    if (::lstat(bytes.constData(), &st) != 0) {
        why = ui_errno_text();
        return false;
    }
    if (S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) {
        // This user's socket of an earlier version, which stood right at this name.
        if (::unlink(bytes.constData()) != 0 || ::mkdir(bytes.constData(), 0700) != 0 ||
            ::lstat(bytes.constData(), &st) != 0) {
            why = ui_errno_text();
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

QString ui_errno_text() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString ui_instance_lock_path(const QString &socket_path) { return socket_path + ".lock"; }

QString ui_instance_own_folder() { return own_process_folder(); }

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

lib_fd_t ui_open_instance_lock(const QString &socket_path)
{
    lib_fd_t lock(::open(QFile::encodeName(ui_instance_lock_path(socket_path)).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.ok())
        qDebug().noquote() << "+++ui_application_t::ui_application_t():no lock beside " + socket_path + ": " +
                                  ui_errno_text();
    return lock;
}

bool ui_is_own_socket(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::geteuid();
}
