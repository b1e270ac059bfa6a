#include "lib_app_paths.h"
#include "ui_app_log.h"
#include "ui_app_paths.h"
#include "ui_application.h"
#include "ui_qsplashscreen.h"
#include "ui_version.h"

#include <QLabel>
#include <QTest>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QProcessEnvironment child_env()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", QDir::currentPath()); // the local socket lives here
    env.insert("XDG_RUNTIME_DIR", QDir::currentPath());
    // The last folder the socket search tries is in the user's data folder: the test's.
    env.insert("XDG_DATA_HOME", QDir::currentPath() + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    return env;
}

// Waits until the process has printed `what`; returns everything it printed so far.
QString wait_for_output(QProcess &p, const char *what)
{
    QString out;
    while (!out.contains(what) && p.waitForReadyRead(10000))
        out += QString::fromUtf8(p.readAllStandardOutput());
    return out;
}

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
    return p.waitForStarted() && wait_for_output(p, "listening").contains("listening");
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

// Makes a fresh folder (0700, as a runtime folder must be) the working folder for one
// test, and puts back what the tests change for the whole process (the folders named in
// the environment, the application's names and paths): the tests of this executable
// share one process.
class own_folder_t
{
public:
    own_folder_t() : m_old(QDir::currentPath())
    {
        for (const char *name : k_env)
            m_env.push_back(qgetenv(name));
        static int count = 0;
        const QString dir = m_old + "/test_" + QString::number(++count);
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        QDir::setCurrent(dir);
    }
    ~own_folder_t()
    {
        QDir::setCurrent(m_old);
        for (std::size_t i = 0; i < m_env.size(); ++i) {
            if (m_env[i].isNull())
                qunsetenv(k_env[i]);
            else
                qputenv(k_env[i], m_env[i]);
        }
        QCoreApplication::setOrganizationName(m_organization);
        QCoreApplication::setApplicationName(m_application);
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            *k_paths[i] = m_paths[i];
    }

private:
    static constexpr const char *k_env[] = {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};
    static inline QString *const k_paths[] = {&g_config_dir,       &g_local_dir,         &g_app_dir,      &g_data_dir,
                                              &g_config_file_path, &g_setting_file_path, &g_log_file_path};
    QString m_old;
    std::vector<QByteArray> m_env;
    QString m_organization = QCoreApplication::organizationName();
    QString m_application = QCoreApplication::applicationName();
    std::vector<QString> m_paths = paths_now();

    static std::vector<QString> paths_now()
    {
        std::vector<QString> v;
        for (QString *p : k_paths)
            v.push_back(*p);
        return v;
    }
};

} // namespace

TEST(AppLog, LineFormat)
{
    QString line = log_line("2026-12-10 13:05:09  ", "main/main.cpp", 120, "Application Start");
    EXPECT_EQ(line, "2026-12-10 13:05:09   File:(main/main.cpp) Line:(120) Application Start");
    EXPECT_EQ(log_line("t  ", nullptr, 0, "m"), "t   File:() Line:(0) m");
}

TEST(AppLog, HandlerAppendsLinesAndRecreatesTheFolder)
{
    g_local_dir = QDir::currentPath() + "/local";
    g_log_file_path = g_local_dir + "/log.txt";
    qInstallMessageHandler(log_message_handler);
    qDebug("first");
    QDir(g_local_dir).removeRecursively();
    qWarning("second\r\n\r\n");
    qDebug() << "third";
    qInstallMessageHandler(nullptr);
    QString text = read_all(g_log_file_path);
    QRegularExpression line(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d   File:\(.*ui_app_shell_test\.cpp\) Line:\(\d+\) second\r\n\r\n\r\n)");
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains("first"));
    EXPECT_TRUE(text.endsWith("third\r\n"));
}

TEST(AppShell, ClearWaveBufferFilesTakesOnlySampleFiles)
{
    own_folder_t folder;
    const char *doomed[] = {".wave_data_buffer.bin", ".wave_data_buffer_1.bin", ".wave_data_buffer_254.bin",
                            ".wave_data_buffer_300.bin", ".wave_data_buffer_7_math_temp_data.bin"};
    const char *kept[] = {"wave.bin", ".wave_data_buffer_x.bin", ".wave_data_buffer_01.bin", ".wave_data_buffer_0.bin"};
    for (const char *n : doomed)
        QFile(n).open(QIODevice::WriteOnly);
    for (const char *n : kept)
        QFile(n).open(QIODevice::WriteOnly);
    clear_wave_buffer_files();
    for (const char *n : doomed)
        EXPECT_FALSE(QFile::exists(n)) << n;
    for (const char *n : kept)
        EXPECT_TRUE(QFile::exists(n)) << n;
}

TEST(SingleInstance, SecondStartHandsOverItsLastArgumentAndQuits)
{
    own_folder_t folder;
    QProcess first;
    first.setProcessEnvironment(child_env());
    // The first instance listens long enough for a slow second start; it is stopped below.
    first.start(APP_CHILD, {"first", "120000"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(wait_for_output(first, "listening").contains("listening"));

    QProcess second;
    second.setProcessEnvironment(child_env());
    second.start(APP_CHILD, {"second", "a b.csv"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().contains("already running"));

    const char *expected = "+++ui_application_t::newLocalConnection():The value is: a\n";
    QString out = wait_for_output(first, expected);
    first.kill();
    first.waitForFinished();
    EXPECT_TRUE(out.contains(expected)) << out.toStdString();
}

TEST(SingleInstance, StaleSocketOfAKilledInstanceIsReplaced)
{
    own_folder_t folder;
    QProcess first;
    first.setProcessEnvironment(child_env());
    first.start(APP_CHILD, {"first", "60000"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(wait_for_output(first, "listening").contains("listening"));
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFile::exists(QDir::currentPath() + "/Ondrix")); // left behind

    QProcess next;
    next.setProcessEnvironment(child_env());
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
    // A local socket's path has room for 107 bytes.
    const QString long_runtime = here + "/" + QString(107 - here.size(), 'r');
    ASSERT_TRUE(QDir().mkdir(long_runtime));
    ASSERT_EQ(0, chmod(QFile::encodeName(long_runtime).constData(), 0700));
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
    QProcessEnvironment env = child_env();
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
        QProcessEnvironment env = child_env();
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
                out[0] = wait_for_output(start[0], "listening");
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
    ASSERT_TRUE(start_listening(first, child_env(), {"serve", "60000"}));
    QLocalSocket late;
    late.connectToServer(QDir::currentPath() + "/Ondrix");
    ASSERT_TRUE(late.waitForConnected(10000));
    QThread::msleep(1500);
    late.write("late.csv");
    late.waitForBytesWritten(10000);
    late.disconnectFromServer();
    const char *expected = "+++ui_application_t::newLocalConnection():The value is: late.csv\n";
    const QString out = wait_for_output(first, expected);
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

    const QString out = second_start(child_env(), "secret.csv");
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_FALSE(out.contains("already running"));
    EXPECT_TRUE(out.contains(path + " is owned by user 65534")) << out.toStdString();
    EXPECT_FALSE(foreign.waitForNewConnection(100));
    struct stat st;
    ASSERT_EQ(0, lstat(QFile::encodeName(path).constData(), &st));
    EXPECT_EQ(65534u, st.st_uid);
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
    QProcessEnvironment env = child_env();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", QDir::currentPath() + "/shared");
    env.insert("HOME", QDir::currentPath() + "/shared");

    QProcess other;
    other.setProcessEnvironment(env);
    other.start("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", APP_CHILD, "first", "120000"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(wait_for_output(other, "listening").contains("listening"));

    const QString out = second_start(env, "mine.csv");
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_FALSE(out.contains("already running"));

    other.kill();
    other.waitForFinished();
    EXPECT_FALSE(QString::fromUtf8(other.readAllStandardOutput()).contains("The value is"));
    EXPECT_TRUE(QFile::exists(QDir::currentPath() + "/shared/Ondrix-65534"));
}

TEST(AppPaths, FirstStartMakesTheFoldersAndTheDefaultConfiguration)
{
    own_folder_t folder;
    qputenv("XDG_DATA_HOME", QDir::currentPath().toUtf8() + "/xdg");
    qputenv("XDG_CONFIG_HOME", QDir::currentPath().toUtf8() + "/xdg_config");
    qputenv("HOME", QDir::currentPath().toUtf8() + "/home");
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName("Ondrix");
    init_app_paths();
    QString base = QDir::currentPath() + "/xdg/Brantex/Ondrix";
    EXPECT_EQ(g_config_dir, base);
    EXPECT_EQ(g_local_dir, base); // one folder on this platform
    EXPECT_EQ(g_config_file_path, base + "/ondrix_config.xml");
    EXPECT_EQ(g_setting_file_path, base + "/Setting.ini");
    EXPECT_EQ(&setting_ini_path, &g_setting_file_path);
    EXPECT_EQ(&default_data_folder, &g_data_dir);
    EXPECT_EQ(g_log_file_path, base + "/log.txt");
    // The waveform folder is in the user's documents and made only when first used.
    EXPECT_EQ(g_data_dir, QDir::currentPath() + "/home/Documents/Ondrix");
    EXPECT_FALSE(QDir(g_data_dir).exists());
    EXPECT_TRUE(read_all(g_config_file_path).contains("<language>english</language>"));

    QFile f(g_config_file_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("edited");
    f.close();
    init_app_paths();
    EXPECT_EQ(read_all(g_config_file_path), "edited");
}

// A configuration that does not parse (say after a first start on a full disk) is kept
// as ".bad" and replaced by the default one, and the log says so; a good one stays.
TEST(AppPaths, UnreadableConfigurationIsKeptAsideAndReplaced)
{
    own_folder_t folder;
    // A folder of its own: the other test leaves an edited configuration in its own.
    qputenv("XDG_DATA_HOME", QDir::currentPath().toUtf8() + "/xdg_repair");
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName("Ondrix");
    init_app_paths();
    const QString good = read_all(g_config_file_path);
    for (const char *broken : {"", "<?xml version=\"1.0\"?>\n<Ondrix no_value=\"1\">\n    <lang", "garbage"}) {
        SCOPED_TRACE(broken);
        QFile f(g_config_file_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(broken);
        f.close();
        QFile::remove(g_log_file_path);
        qInstallMessageHandler(log_message_handler);
        repair_config_file();
        qInstallMessageHandler(nullptr);
        EXPECT_EQ(read_all(g_config_file_path + ".bad"), QString(broken));
        EXPECT_EQ(read_all(g_config_file_path), good);
        const QString log = read_all(g_log_file_path);
        EXPECT_TRUE(log.contains("kept as " + g_config_file_path + ".bad")) << log.toStdString();
    }
    QFile::remove(g_config_file_path + ".bad");
    repair_config_file();
    EXPECT_EQ(read_all(g_config_file_path), good);
    EXPECT_FALSE(QFile::exists(g_config_file_path + ".bad"));
}

TEST(Splash, DotsCountUpOnceASecondAndAClickKeepsItShown)
{
    ui_init_resources();
    QPixmap picture(":/Image/resources/ondrix_screen.png");
    ASSERT_EQ(picture.size(), QSize(550, 300));
    ui_qsplashscreen_t splash(picture);
    splash.show();
    EXPECT_EQ(splash.message_label()->text(), "Loading file, please wait..");
    EXPECT_EQ(splash.message_label()->pos(), QPoint(16, 265));
    QString version = QString("v.") + ONDRIX_PRODUCT_VERSION;
    EXPECT_EQ(splash.version_label()->text(), version);
    EXPECT_EQ(splash.version_label()->pos(), QPoint(534 - 8 * version.size(), 265));
    const char *expected[] = {"Loading file, please wait...", "Loading file, please wait",
                              "Loading file, please wait.", "Loading file, please wait.."};
    for (const char *text : expected) {
        splash.timer_refresh_slot_func();
        EXPECT_EQ(splash.message_label()->text(), text);
    }
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
}
