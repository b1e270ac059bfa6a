/*
 * Tests the application shell: the log line format, the message handler that writes to
 * g_log_file_path, removal of wave buffer files, creation of the app folders and the default
 * configuration, repair of a configuration that does not parse, and the splash screen text. The
 * tests share globals such as g_local_dir and g_config_file_path, set either by init_app_paths or
 * directly. Tests that create files first construct own_folder_t and then work under
 * QDir::currentPath().
 */
#include "app_shell_folder.h"
#include "lib_app_paths.h"
#include "ui_app_log.h"
#include "ui_app_paths.h"
#include "ui_application.h"
#include "ui_qsplashscreen.h"
#include "ui_version.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

TEST(AppLog, LineFormat)
{
    // The timestamp text is copied as given, then a space, then "File:(path) Line:(n)" and the
    // message; the trailing two spaces plus that one make three. A null file prints as empty
    // parentheses.
    QString line = log_line("2026-12-10 13:05:09  ", "main/main.cpp", 120, "Application Start");
    EXPECT_EQ(line, "2026-12-10 13:05:09   File:(main/main.cpp) Line:(120) Application Start");
    EXPECT_EQ(log_line("t  ", nullptr, 0, "m"), "t   File:() Line:(0) m");
}

TEST(AppLog, HandlerAppendsLinesAndRecreatesTheFolder)
{
    g_local_dir = QDir::currentPath() + "/local";
    g_log_file_path = g_local_dir + "/log.txt";
    // From here on, every message goes to the log file instead of the console.
    qInstallMessageHandler(log_message_handler);
    qDebug("first");
    // Deleting the folder takes away the line holding "first"; the next message must recreate the
    // folder and the file.
    QDir(g_local_dir).removeRecursively();
    qWarning("second\r\n\r\n");
    qDebug() << "third";
    qInstallMessageHandler(nullptr);
    QString text = read_all(g_log_file_path);
    // The file path is matched by suffix only. The message's own two CRLFs plus the handler's line
    // end give three.
    QRegularExpression line(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d   File:\(.*ui_app_shell_test\.cpp\) Line:\(\d+\) second\r\n\r\n\r\n)");
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains("first"));
    EXPECT_TRUE(text.endsWith("third\r\n"));
}

// Deleted: the bare buffer name, and names numbered 1 or more without a leading zero, including
// the math temp suffix. Kept: other names, non-numeric suffixes, "01" and "0".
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


TEST(AppPaths, FirstStartMakesTheFoldersAndTheDefaultConfiguration)
{
    own_folder_t folder;
    // The environment variables point the standard locations into the test folder, so nothing
    // touches the real user folders.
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
    // Equal addresses show these names are references to the same globals, not copies.
    EXPECT_EQ(&setting_ini_path, &g_setting_file_path);
    EXPECT_EQ(&default_data_folder, &g_data_dir);
    EXPECT_EQ(g_log_file_path, base + "/log.txt");
    // The waveform folder is in the user's documents and made only when first used.
    EXPECT_EQ(g_data_dir, QDir::currentPath() + "/home/Documents/Ondrix");
    EXPECT_FALSE(QDir(g_data_dir).exists());
    EXPECT_TRUE(read_all(g_config_file_path).contains("<language>english</language>"));

    // Overwriting the configuration and initialising again shows that an existing file is never
    // replaced by the default.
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
    // Three broken forms: empty, truncated XML and plain text. Each pass overwrites the previous
    // ".bad" with its own bytes.
    for (const char *broken : {"", "<?xml version=\"1.0\"?>\n<Ondrix no_value=\"1\">\n    <lang", "garbage"}) {
        SCOPED_TRACE(broken);
        QFile f(g_config_file_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(broken);
        f.close();
        // Removing the log first makes the check below see only this repair's messages.
        QFile::remove(g_log_file_path);
        qInstallMessageHandler(log_message_handler);
        repair_config_file();
        qInstallMessageHandler(nullptr);
        EXPECT_EQ(read_all(g_config_file_path + ".bad"), QString(broken));
        EXPECT_EQ(read_all(g_config_file_path), good);
        const QString log = read_all(g_log_file_path);
        EXPECT_TRUE(log.contains("kept as " + g_config_file_path + ".bad")) << log.toStdString();
    }
    // With a good configuration in place, repair neither rewrites it nor creates a ".bad" copy.
    QFile::remove(g_config_file_path + ".bad");
    repair_config_file();
    EXPECT_EQ(read_all(g_config_file_path), good);
    EXPECT_FALSE(QFile::exists(g_config_file_path + ".bad"));
}

TEST(Splash, DotsCountUpOnceASecondAndAClickKeepsItShown)
{
    // Registers the compiled-in resources so the ":/" path below can load.
    ui_init_resources();
    QPixmap picture(":/Image/resources/ondrix_screen.png");
    ASSERT_EQ(picture.size(), QSize(550, 300));
    ui_qsplashscreen_t splash(picture);
    splash.show();
    EXPECT_EQ(splash.message_label()->text(), "Loading file, please wait..");
    EXPECT_EQ(splash.message_label()->pos(), QPoint(16, 265));
    QString version = QString("v.") + ONDRIX_PRODUCT_VERSION;
    EXPECT_EQ(splash.version_label()->text(), version);
    // The version label is placed 8 px per character left of x = 534, so a 9-character text sits
    // at x = 462.
    EXPECT_EQ(splash.version_label()->pos(), QPoint(534 - 8 * version.size(), 265));
    // Starting from two dots, each tick shows three, then none, then one, then two again.
    const char *expected[] = {"Loading file, please wait...", "Loading file, please wait",
                              "Loading file, please wait.", "Loading file, please wait.."};
    for (const char *text : expected) {
        splash.timer_refresh_slot_func();
        EXPECT_EQ(splash.message_label()->text(), text);
    }
    // A click must not hide the splash, unlike the hide-on-click that QSplashScreen does by
    // default.
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
}
