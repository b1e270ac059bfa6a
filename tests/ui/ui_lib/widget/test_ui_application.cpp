// The single running instance, with real processes of a program that only starts the
// application object.
#include "app_shell_folder.h"
#include "test_child_process.h"
#include "test_instance_log.h"
#include "test_wait.h"
#include "ui_app_socket_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sched.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A second start with the environment, run to its end: what it printed.
QString second_start(const QProcessEnvironment &env, const QString &argument)
{
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(APP_CHILD, {"second", argument});
    if (!second.waitForFinished(60000))
        return QString("<still running>");
    return QString::fromUtf8(second.readAllStandardOutput());
}

// Starts the child program with the arguments: true once it says it listens.
bool start_listening(QProcess &p, const QProcessEnvironment &env, const QStringList &args)
{
    p.setProcessEnvironment(env);
    p.start(APP_CHILD, args);
    return p.waitForStarted() && test_wait_for_output(p, "listening").contains("listening");
}

// A first start that listens, and a second start with the argument beside it: what the
// second printed. The first is stopped afterwards.
QString second_beside_first(const QProcessEnvironment &env, const QString &argument)
{
    QProcess first;
    if (!start_listening(first, env, {"first", "120000"}))
        return "<the first start does not listen>";
    const QString out = second_start(env, argument);
    first.kill();
    first.waitForFinished();
    return out;
}

} // namespace

TEST(SingleInstance, SecondStartHandsOverItsLastArgumentAndQuits)
{
    own_folder_t folder;
    QProcess first;
    // The first instance listens long enough for a slow second start; it is stopped below.
    ASSERT_TRUE(start_listening(first, test_child_env(), {"first", "120000"}));

    QProcess second;
    second.setProcessEnvironment(test_child_env());
    second.start(APP_CHILD, {"second", "a b.csv"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().contains("already running"));

    const char *expected = "+++ui_application_t::newLocalConnection():The value is: a\n";
    QString out = test_wait_for_output(first, expected);
    first.kill();
    first.waitForFinished();
    EXPECT_TRUE(out.contains(expected)) << out.toStdString();
}

TEST(SingleInstance, StaleSocketOfAKilledInstanceIsReplaced)
{
    own_folder_t folder;
    QProcess first;
    ASSERT_TRUE(start_listening(first, test_child_env(), {"first", "60000"}));
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFile::exists(QDir::currentPath() + "/Ondrix")); // left behind

    QProcess next;
    next.setProcessEnvironment(test_child_env());
    next.start(APP_CHILD, {"first", "100"});
    ASSERT_TRUE(next.waitForFinished(20000));
    EXPECT_TRUE(next.readAllStandardOutput().contains("listening"));
}

TEST(SingleInstance, SocketIsPerUser)
{
    own_folder_t folder;
    const QString here = QDir::currentPath();
    qputenv("TMPDIR", here.toUtf8());
    const QString fallback = here + "/Ondrix-" + QString::number(geteuid()) + "/Ondrix";
    ASSERT_TRUE(QDir().mkdir("open_runtime"));
    ASSERT_EQ(0, chmod("open_runtime", 0755));
    ASSERT_TRUE(QDir().mkdir("own_runtime"));
    ASSERT_EQ(0, chmod("own_runtime", 0700));
    // A local socket's path has room for 107 bytes; the server binds first at
    // "<folder>/.XXXXXX/s", 10 bytes past its folder.
    const auto runtime_of_length = [&here](int length) {
        const QString path = here + "/" + QString(length - here.size() - 1, 'r');
        QDir().mkdir(path);
        ::chmod(QFile::encodeName(path).constData(), 0700);
        return path;
    };
    const QString long_runtime = runtime_of_length(108);
    const QString longest_runtime = runtime_of_length(97);
    const QString no_room_to_bind = runtime_of_length(98);
    struct
    {
        const char *why;
        bool set;
        QString runtime;
        QString socket;
    } cases[] = {
        {"the user's own closed folder", true, here + "/own_runtime", here + "/own_runtime/Ondrix"},
        {"not absolute", true, "own_runtime", fallback},
        {"not set", false, QString(), fallback},
        {"missing", true, "/no/such/folder", fallback},
        {"others may enter it", true, here + "/open_runtime", fallback},
        {"too long a path for the socket", true, long_runtime, fallback},
        {"the longest path the server can bind in", true, longest_runtime, longest_runtime + "/Ondrix"},
        {"room for the socket's name, but not for the server's bind", true, no_room_to_bind, fallback},
    };
    for (const auto &c : cases) {
        if (c.set)
            qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(ui_instance_socket_path(), c.socket) << c.why;
    }
    if (chown("own_runtime", 65534, 65534) == 0) {
        qputenv("XDG_RUNTIME_DIR", (here + "/own_runtime").toUtf8());
        EXPECT_EQ(ui_instance_socket_path(), fallback) << "another user's folder";
    }
    struct stat st;
    ASSERT_EQ(0, lstat(QFile::encodeName(QFileInfo(fallback).path()).constData(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0700u, st.st_mode & 07777);
}

// What stands at the socket's and the lock's names in the runtime folder: only this
// user's socket and this user's file are taken as the instance's; anything else of this
// user's passes the folder over, as someone else's entry does.
TEST(SingleInstance, RuntimeFolderIsUsedOnlyWithItsOwnKindOfEntryAtEachName)
{
    own_folder_t folder;
    const QString here = QDir::currentPath();
    qputenv("TMPDIR", here.toUtf8());
    const QString fallback = here + "/Ondrix-" + QString::number(geteuid()) + "/Ondrix";
    const auto file = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("keep") == 4;
    };
    const auto folder_at = [](const QString &path) { return QDir().mkdir(path); };
    const auto link = [](const QString &path) {
        return ::symlink("elsewhere", QFile::encodeName(path).constData()) == 0;
    };
    QLocalServer server;
    const auto socket = [&server](const QString &path) { return server.listen(path); };
    struct
    {
        const char *what;
        const char *name;
        std::function<bool(const QString &)> plant;
        bool used;
    } cases[] = {
        {"nothing", nullptr, nullptr, true},
        {"this user's socket at the socket's name", "Ondrix", socket, true},
        {"this user's file at the lock's name", "Ondrix.lock", file, true},
        {"a file at the socket's name", "Ondrix", file, false},
        {"a folder at the socket's name", "Ondrix", folder_at, false},
        {"a link at the socket's name", "Ondrix", link, false},
        {"a folder at the lock's name", "Ondrix.lock", folder_at, false},
        {"a link at the lock's name", "Ondrix.lock", link, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString runtime = here + "/run" + QString::number(++n);
        ASSERT_TRUE(QDir().mkdir(runtime));
        ASSERT_EQ(0, chmod(QFile::encodeName(runtime).constData(), 0700));
        if (c.plant) {
            ASSERT_TRUE(c.plant(runtime + "/" + c.name));
        }
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        EXPECT_EQ(ui_instance_socket_path().toStdString(), (c.used ? runtime + "/Ondrix" : fallback).toStdString());
        server.close();
    }
    EXPECT_EQ(read_all(here + "/run4/Ondrix"), "keep");
}

// No runtime folder, and another user's leftover at the name in the temporary folder:
// starts of this user still find each other, and the leftover is neither used nor
// touched. With every name held by others each start runs apart, and says so.
TEST(SingleInstance, ForeignEntryAtTheFolderNameKeepsOneInstance)
{
    own_folder_t folder;
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another user";
    ASSERT_TRUE(QDir().mkdir("held"));
    ASSERT_EQ(0, chmod("held", 01777));
    QProcessEnvironment env = test_child_env();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", QDir::currentPath() + "/held");
    const std::string first_name = "held/Ondrix-" + std::to_string(geteuid());
    const auto plant = [](const std::string &path, int kind) {
        if (kind == 0)
            close(open(path.c_str(), O_CREAT | O_WRONLY, 0644));
        else if (kind == 1)
            mkdir(path.c_str(), 0700);
        else
            mkdir(path.c_str(), 0777);
        return chown(path.c_str(), 65534, 65534) == 0;
    };
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind == 0 ? "a file" : kind == 1 ? "a closed folder" : "an open folder");
        QDir("held").removeRecursively();
        ASSERT_TRUE(QDir().mkdir("held"));
        ASSERT_EQ(0, chmod("held", 01777));
        ASSERT_TRUE(plant(first_name, kind));

        const QString out = second_beside_first(env, "w.csv");
        EXPECT_TRUE(out.contains("already running")) << out.toStdString();
        struct stat st;
        ASSERT_EQ(0, lstat(first_name.c_str(), &st));
        EXPECT_EQ(65534u, st.st_uid);
    }

    for (int n = 1; n < 8; ++n)
        ASSERT_TRUE(plant(first_name + "." + std::to_string(n), 1));
    {
        // Every name in the temporary folder held: the starts meet in the data folder.
        const QString out = second_beside_first(env, "w.csv");
        EXPECT_TRUE(out.contains("already running")) << out.toStdString();
        EXPECT_TRUE(QFileInfo::exists("data/Brantex/Ondrix-instance/Ondrix"));
    }
    // And that one held too: each start runs apart.
    QDir("data/Brantex/Ondrix-instance").removeRecursively();
    ASSERT_TRUE(plant("data/Brantex/Ondrix-instance", 1));
    QProcess alone;
    alone.setProcessEnvironment(env);
    alone.start(APP_CHILD, {"first", "100"});
    ASSERT_TRUE(alone.waitForFinished(20000));
    const QString out = QString::fromUtf8(alone.readAllStandardOutput());
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_TRUE(out.contains("this instance runs apart")) << out.toStdString();
    // Its own folder goes with it.
    EXPECT_EQ(QDir("held").entryList(QStringList{"Ondrix-*-*"}, QDir::Dirs | QDir::Hidden).size(), 0);
    QDir("held").removeRecursively();
    QDir("data").removeRecursively();
}

namespace {

// Keeps every processor this test may run on busy, two spinning processes to each, for
// as long as it lives: starts are then slowed as on a loaded machine.
class busy_load_t
{
public:
    busy_load_t()
    {
        cpu_set_t cpus;
        const int n = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 2;
        for (int i = 0; i < 2 * n; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start("/bin/sh", {"-c", "while :; do :; done"});
            if (p->waitForStarted())
                m_spinners.push_back(std::move(p));
        }
    }
    ~busy_load_t()
    {
        for (auto &p : m_spinners) {
            p->kill();
            p->waitForFinished();
        }
    }
    std::size_t count() const { return m_spinners.size(); }

private:
    std::vector<std::unique_ptr<QProcess>> m_spinners;
};

// Gives the entry to another user: an entry no start of this user may use or replace.
bool hand_to_other_user(const QString &path) { return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0; }

} // namespace

// Two starts in one working folder on a busy machine, one after the other is up or both
// at once, twenty starts in all: each time exactly one runs and it receives the other's
// argument. Once in the user's private runtime folder, and once with someone else's
// entry on every name the socket search tries before the user's data folder (the runtime
// folder's socket and lock, the temporary folder's "Ondrix" and its eight folder names).
TEST(SingleInstance, StartsOnABusyMachineLeaveOneInstanceThatTakesTheArgument)
{
    own_folder_t folder;
    const QString here = QDir::currentPath();
    for (bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "someone else's entries on the names" : "no other entries");
        if (foreign && geteuid() != 0) {
            std::printf("only root can hand entries to another user: that half is not run\n");
            continue;
        }
        const QString root = here + (foreign ? "/foreign" : "/plain");
        ASSERT_TRUE(QDir().mkpath(root + "/run"));
        ASSERT_EQ(0, chmod(QFile::encodeName(root + "/run").constData(), 0700));
        ASSERT_TRUE(QDir().mkpath(root + "/tmp"));
        ASSERT_EQ(0, chmod(QFile::encodeName(root + "/tmp").constData(), 01777));
        QProcessEnvironment env = test_child_env();
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("TMPDIR", root + "/tmp");
        env.insert("XDG_DATA_HOME", root + "/data");
        std::vector<std::unique_ptr<QLocalServer>> stale;
        if (foreign) {
            // Another user's leftover sockets, where the search looked and looks.
            for (const QString &path : {root + "/run/Ondrix", root + "/tmp/Ondrix"}) {
                stale.push_back(std::make_unique<QLocalServer>());
                ASSERT_TRUE(stale.back()->listen(path));
                ASSERT_TRUE(hand_to_other_user(path));
            }
            QFile(root + "/run/Ondrix.lock").open(QIODevice::WriteOnly);
            ASSERT_TRUE(hand_to_other_user(root + "/run/Ondrix.lock"));
            const QString base = root + "/tmp/Ondrix-" + QString::number(geteuid());
            for (int n = 0; n < 8; ++n) {
                const QString name = n == 0 ? base : base + "." + QString::number(n);
                ASSERT_TRUE(QDir().mkdir(name));
                ASSERT_TRUE(hand_to_other_user(name));
            }
        }
        busy_load_t load;
        ASSERT_GE(load.count(), 2u);
        for (int trial = 0; trial < 10; ++trial) {
            const bool together = trial % 2 == 1;
            SCOPED_TRACE(QString("trial %1, %2").arg(trial).arg(together ? "both at once" : "one after the other")
                             .toStdString());
            const QString arg[2] = {QString("a%1.csv").arg(trial), QString("b%1.csv").arg(trial)};
            QProcess start[2];
            for (int i = 0; i < 2; ++i) {
                start[i].setProcessEnvironment(env);
                start[i].setWorkingDirectory(here);
                start[i].setProcessChannelMode(QProcess::MergedChannels);
            }
            start[0].start(APP_CHILD, {"serve", "20000", arg[0]});
            QString out[2];
            if (!together)
                out[0] = test_wait_for_output(start[0], "listening");
            start[1].start(APP_CHILD, {"serve", "20000", arg[1]});
            for (int i = 0; i < 2; ++i) {
                EXPECT_TRUE(start[i].waitForFinished(90000));
                out[i] += QString::fromUtf8(start[i].readAll());
            }
            const int ran = out[0].contains("listening\n") ? 0 : 1;
            const int other = 1 - ran;
            EXPECT_EQ(int(out[0].contains("listening\n")) + int(out[1].contains("listening\n")), 1)
                << out[0].toStdString() << "----\n" << out[1].toStdString();
            EXPECT_TRUE(out[other].contains("already running")) << out[other].toStdString();
            EXPECT_TRUE(out[ran].contains("The value is: " + arg[other] + "\n")) << out[ran].toStdString();
            if (!together) {
                EXPECT_EQ(ran, 0);
            }
        }
        if (foreign)
            EXPECT_TRUE(QFileInfo::exists(root + "/data/Brantex/Ondrix-instance/Ondrix.lock"));
        else
            EXPECT_TRUE(QFileInfo::exists(root + "/run/Ondrix.lock"));
        stale.clear();
        QDir(root).removeRecursively();
    }
}

// A start that takes a while between connecting and writing its argument (a busy
// machine) still hands it over.
TEST(SingleInstance, SlowHandOverStillArrives)
{
    own_folder_t folder;
    QProcess first;
    ASSERT_TRUE(start_listening(first, test_child_env(), {"serve", "60000"}));
    QLocalSocket late;
    late.connectToServer(QDir::currentPath() + "/Ondrix");
    ASSERT_TRUE(late.waitForConnected(10000));
    QThread::msleep(1500);
    late.write("late.csv");
    late.waitForBytesWritten(10000);
    late.disconnectFromServer();
    const char *expected = "+++ui_application_t::newLocalConnection():The value is: late.csv\n";
    const QString out = test_wait_for_output(first, expected);
    EXPECT_TRUE(out.contains(expected)) << out.toStdString();
    first.waitForFinished(10000);
}

// A socket at this user's name that belongs to another user: the start neither hands
// its argument to it nor quits, nor replaces it, and takes the next folder instead.
TEST(SingleInstance, ForeignSocketIsNeverTalkedTo)
{
    own_folder_t folder;
    QLocalServer foreign;
    const QString path = QDir::currentPath() + "/Ondrix";
    QLocalServer::removeServer(path); // another test's instance may have left it
    ASSERT_TRUE(foreign.listen(path));
    if (chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can hand a socket to another user";
    EXPECT_FALSE(ui_is_own_socket(path));

    const QString out = second_start(test_child_env(), "secret.csv");
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_FALSE(out.contains("already running"));
    EXPECT_TRUE(out.contains(path + " is owned by user 65534")) << out.toStdString();
    EXPECT_FALSE(foreign.waitForNewConnection(100));
    struct stat st;
    ASSERT_EQ(0, lstat(QFile::encodeName(path).constData(), &st));
    EXPECT_EQ(65534u, st.st_uid);
}

namespace {

// A start of the child program, as another user when `user` is not -1, run to its end:
// what it printed and how long it took.
struct timed_start_t
{
    QString out;
    qint64 ms = 0;
};

QStringList as_user(int user, QStringList args)
{
    if (user >= 0)
        args = QStringList{"--reuid=" + QString::number(user), "--regid=" + QString::number(user), "--clear-groups",
                           APP_CHILD} +
               args;
    return args;
}

QString program_as(int user) { return user >= 0 ? QString("/usr/bin/setpriv") : QString(APP_CHILD); }

// Started in `folder` when one is given.
timed_start_t timed_start(const QProcessEnvironment &env, int user, const QStringList &args,
                          const QString &folder = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    QElapsedTimer took;
    took.start();
    p.start(program_as(user), as_user(user, args));
    timed_start_t result;
    result.out = p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString("<still running>");
    result.ms = took.elapsed();
    return result;
}

// A fresh runtime folder (0700) and temporary folder (open to all) for one case.
QProcessEnvironment folders_for(const QString &root)
{
    QDir().mkpath(root + "/run");
    ::chmod(QFile::encodeName(root + "/run").constData(), 0700);
    QDir().mkpath(root + "/tmp");
    ::chmod(QFile::encodeName(root + "/tmp").constData(), 01777);
    QProcessEnvironment env = test_child_env();
    env.insert("XDG_RUNTIME_DIR", root + "/run");
    env.insert("TMPDIR", root + "/tmp");
    env.insert("XDG_DATA_HOME", root + "/data");
    return env;
}

} // namespace

// The running instance has no server at the runtime folder's name (something else stands
// there, or it cannot listen at all): a second start beside it is settled within a few
// seconds and its argument is not lost. It hands the argument over where the instance
// found another folder to listen in, and becomes an instance itself where none can
// listen. The entry at the name is left as it was.
TEST(SingleInstance, StartBesideAnInstanceWithoutItsUsualSocketIsSettledAtOnce)
{
    own_folder_t folder;
    const QString here = QDir::currentPath();
    // The server cannot make its bind folder in a runtime folder that is closed to
    // writing; root writes anywhere, so as root the starts run as another user.
    const int user = geteuid() == 0 ? 65534 : -1;
    const auto closed_folder = [user](const QString &run) {
        QFile lock(run + "/Ondrix.lock");
        if (!lock.open(QIODevice::WriteOnly))
            return false;
        lock.close();
        const QByteArray r = QFile::encodeName(run);
        return (user < 0 || (::chown(r.constData(), user, user) == 0 &&
                             ::chown(QFile::encodeName(run + "/Ondrix.lock").constData(), user, user) == 0)) &&
               ::chmod(r.constData(), 0500) == 0;
    };
    struct
    {
        const char *what;
        std::function<bool(const QString &run)> plant;
        bool handed_over;
    } cases[] = {
        {"a file of this user at the socket's name",
         [](const QString &run) {
             QFile f(run + "/Ondrix");
             return f.open(QIODevice::WriteOnly) && f.write("keep") == 4;
         },
         true},
        {"a folder at the socket's name", [](const QString &run) { return QDir().mkdir(run + "/Ondrix"); }, true},
        {"a link at the socket's name",
         [](const QString &run) { return ::symlink("elsewhere", QFile::encodeName(run + "/Ondrix").constData()) == 0; },
         true},
        {"a runtime folder the server cannot listen in", closed_folder, false},
    };
    const bool other_user_runs = user < 0 || QFile::exists("/usr/bin/setpriv");
    if (user >= 0 && other_user_runs) {
        ASSERT_EQ(0, chmod("..", 0711)); // the other user passes through to this test's folder
        ASSERT_EQ(0, chmod(".", 0711));
    }
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.handed_over && !other_user_runs) {
            std::printf("needs setpriv to start a process as another user: \"%s\" is not run\n", c.what);
            continue;
        }
        const QString root = here + "/case" + QString::number(++n);
        const QProcessEnvironment env = folders_for(root);
        ASSERT_TRUE(c.plant(root + "/run"));
        const auto entry_type = [&root] {
            struct stat st;
            return lstat(QFile::encodeName(root + "/run/Ondrix").constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
        };
        const mode_t planted = entry_type();
        const int as = c.handed_over ? -1 : user;

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program_as(as), as_user(as, {"first", "120000", "a.csv"}));
        ASSERT_TRUE(first.waitForStarted());
        QString first_out = test_wait_for_output(first, "listening");
        ASSERT_TRUE(first_out.contains("listening")) << first_out.toStdString();

        const timed_start_t second = timed_start(env, as, {"second", "b.csv"});
        EXPECT_LT(second.ms, 5000);
        if (c.handed_over) {
            EXPECT_TRUE(second.out.contains("already running")) << second.out.toStdString();
            first_out += test_wait_for_output(first, "The value is: b.csv");
            EXPECT_TRUE(first_out.contains("The value is: b.csv\n")) << first_out.toStdString();
        } else {
            EXPECT_TRUE(first_out.contains("cannot listen")) << first_out.toStdString();
            EXPECT_TRUE(second.out.contains("instance of: b.csv")) << second.out.toStdString();
        }
        first.kill();
        first.waitForFinished();
        EXPECT_EQ(entry_type(), planted);
        if (planted == S_IFREG) {
            EXPECT_EQ(read_all(root + "/run/Ondrix"), "keep");
        }
    }
}

namespace {

// The environment of the children of one case, whose instances note their lives in
// `log` (test_instance_log.h).
QProcessEnvironment noting_env(const QString &log)
{
    QProcessEnvironment env = test_child_env();
    env.insert(k_test_instances_env, log);
    return env;
}

// The instances noted in `log` once `count` of them have come up and gone (an instance
// a closing one started is no child of the test and is waited for here).
test_instance_lives_t lives_once_gone(const QString &log, std::size_t count)
{
    test_instance_lives_t lives;
    test_wait_until([&] {
        lives = test_read_instance_lives(log);
        return lives.lives.size() >= count && std::all_of(lives.lives.begin(), lives.lives.end(),
                                                          [](const test_instance_life_t &l) { return l.down; });
    });
    return lives;
}

} // namespace

// A start made while the instance closes (while it goes, or while its event loop is held
// up just before it quits) is not handed to it: it waits until that instance has gone and
// becomes the next one, with its own argument.
TEST(SingleInstance, StartWhileTheInstanceClosesBecomesTheNextInstance)
{
    own_folder_t folder;
    struct
    {
        const char *what;
        const char *listen_ms, *busy_ms, *going_ms;
        const char *start_when;
    } cases[] = {
        {"while it goes", "200", "0", "3000", "closing"},
        {"while its loop is held up before it quits", "200", "1500", "1000", "busy"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString log = QDir::currentPath() + "/instances" + QString::number(++n);
        QProcess first;
        ASSERT_TRUE(start_listening(first, noting_env(log), {"closing", c.listen_ms, c.busy_ms, c.going_ms, "a.csv"}));
        QString first_out = test_wait_for_output(first, c.start_when);
        ASSERT_TRUE(first_out.contains(c.start_when)) << first_out.toStdString();

        const QString second = second_start(noting_env(log), "b.csv");
        EXPECT_TRUE(second.contains("instance of: b.csv")) << second.toStdString();
        EXPECT_FALSE(second.contains("already running")) << second.toStdString();
        ASSERT_TRUE(first.waitForFinished(30000));
        first_out += QString::fromUtf8(first.readAllStandardOutput());
        EXPECT_TRUE(first_out.contains("gone")) << first_out.toStdString();
        EXPECT_FALSE(first_out.contains("The value is")) << first_out.toStdString();
        const test_instance_lives_t lives = lives_once_gone(log, 2);
        EXPECT_EQ(test_instance_arguments(lives), (QStringList{"a.csv", "b.csv"}));
        EXPECT_TRUE(lives.one_at_a_time);
    }
}

// A start beside an instance whose event loop is held up by a long operation quits within
// a few seconds and says what is true: the instance reads its argument once it is free.
// When the instance then goes on, the argument was handed over; when it closes instead,
// the program starts again once the instance has gone, in the start's working folder (not
// the instance's), with the file the argument names in that folder; that start is the one
// instance left. A start's folder that has gone meanwhile still names the file (which is
// then missing), and the program starts in the instance's folder.
TEST(SingleInstance, StartBesideABusyInstanceQuitsSoonAndItsArgumentIsTakenOrPassedOn)
{
    own_folder_t folder;
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir().mkdir("first_run"));
    struct
    {
        const char *what;
        QStringList first;
        bool closes;
        QString start_in;   // the second start's folder
        bool folder_goes; // the second start's folder is removed once the start has ended
    } cases[] = {
        {"the instance goes on", {"busy", "200", "8000", "20000", "a.csv"}, false, here, false},
        {"the instance closes once free", {"closing", "200", "8000", "0", "a.csv"}, true, here + "/start", false},
        {"the instance closes once free, the start's folder gone by then", {"closing", "200", "8000", "0", "a.csv"},
         true, here + "/gone", true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString log = here + "/instances" + QString::number(++n);
        QProcess first;
        first.setWorkingDirectory(here + "/first_run");
        ASSERT_TRUE(start_listening(first, noting_env(log), c.first));
        QString first_out = test_wait_for_output(first, "busy");
        ASSERT_TRUE(first_out.contains("busy")) << first_out.toStdString();

        ASSERT_TRUE(QDir().mkpath(c.start_in));
        const timed_start_t second = timed_start(noting_env(log), -1, {"second", "b.csv"}, c.start_in);
        if (c.folder_goes) {
            ASSERT_TRUE(QDir(c.start_in).removeRecursively());
        }
        EXPECT_LT(second.ms, 6000);
        EXPECT_TRUE(second.out.contains("already running")) << second.out.toStdString();
        EXPECT_TRUE(second.out.contains("is busy and did not answer within 3 s; it reads the argument once it is free"))
            << second.out.toStdString();
        ASSERT_TRUE(first.waitForFinished(30000));
        first_out += QString::fromUtf8(first.readAllStandardOutput());
        EXPECT_TRUE(first_out.contains("The value is: b.csv\n")) << first_out.toStdString();
        EXPECT_LT(first_out.indexOf("busy"), first_out.indexOf("The value is")) << first_out.toStdString();

        const test_instance_lives_t lives = lives_once_gone(log, c.closes ? 2 : 1);
        EXPECT_TRUE(lives.one_at_a_time);
        if (!c.closes) {
            EXPECT_EQ(test_instance_arguments(lives), QStringList{"a.csv"});
            EXPECT_FALSE(first_out.contains("starts again")) << first_out.toStdString();
            continue;
        }
        EXPECT_TRUE(first_out.contains("took \"b.csv\"; the program starts again with it")) << first_out.toStdString();
        ASSERT_EQ(test_instance_arguments(lives), (QStringList{"a.csv", c.start_in + "/b.csv"}));
        EXPECT_EQ(lives.lives[0].folder, here + "/first_run");
        EXPECT_EQ(lives.lives[1].folder, c.folder_goes ? here + "/first_run" : c.start_in);
    }
}

// A start the instance answered just before it began to close still has its argument
// read, however late it writes it, and as the instance closes, the program starts again
// with it.
TEST(SingleInstance, ArgumentPromisedBeforeTheInstanceClosesIsReadAndPassedOn)
{
    own_folder_t folder;
    const QString log = QDir::currentPath() + "/instances";
    QProcess first;
    ASSERT_TRUE(start_listening(first, noting_env(log), {"closing", "3000", "0", "0", "a.csv"}));
    QLocalSocket late;
    late.connectToServer(QDir::currentPath() + "/Ondrix");
    ASSERT_TRUE(late.waitForConnected(10000));
    ASSERT_TRUE(late.waitForReadyRead(10000));
    EXPECT_EQ(late.read(1).size(), 1);
    const QString closing = test_wait_for_output(first, "stops taking hand-overs");
    ASSERT_TRUE(closing.contains("stops taking hand-overs")) << closing.toStdString();
    late.write("late.csv");
    late.waitForBytesWritten(10000);
    late.disconnectFromServer();
    ASSERT_TRUE(first.waitForFinished(30000));
    const QString out = closing + QString::fromUtf8(first.readAllStandardOutput());
    EXPECT_TRUE(out.contains("The value is: late.csv\n")) << out.toStdString();
    EXPECT_TRUE(out.indexOf("The value is") < out.indexOf("gone")) << out.toStdString();
    const test_instance_lives_t lives = lives_once_gone(log, 2);
    EXPECT_EQ(test_instance_arguments(lives), (QStringList{"a.csv", "late.csv"}));
    EXPECT_TRUE(lives.one_at_a_time);
}

// Two users in one temporary folder (no runtime folder): each gets an instance of
// their own, and neither hears the other's start.
TEST(SingleInstance, SecondUserGetsAnInstanceOfTheirOwn)
{
    own_folder_t folder;
    if (geteuid() != 0 || !QFile::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to start a process as another user";
    ASSERT_EQ(0, chmod("..", 0711)); // the other user passes through to this test's folder
    ASSERT_EQ(0, chmod(".", 0711));
    ASSERT_TRUE(QDir().mkdir("shared"));
    ASSERT_EQ(0, chmod("shared", 01777));
    QProcessEnvironment env = test_child_env();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", QDir::currentPath() + "/shared");
    env.insert("HOME", QDir::currentPath() + "/shared");

    QProcess other;
    other.setProcessEnvironment(env);
    other.start("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", APP_CHILD, "first", "120000"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(test_wait_for_output(other, "listening").contains("listening"));

    const QString out = second_start(env, "mine.csv");
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_FALSE(out.contains("already running"));

    other.kill();
    other.waitForFinished();
    EXPECT_FALSE(QString::fromUtf8(other.readAllStandardOutput()).contains("The value is"));
    EXPECT_TRUE(QFile::exists(QDir::currentPath() + "/shared/Ondrix-65534"));
}
