// The main window's close and the single running instance, with real processes: a start
// made while the window closes (its save questions up, or its event loop held up after
// them as by a long save) is not handed to the instance that is closing but becomes the
// next instance and opens its file, named relative to the folder the start was made in;
// when the close is cancelled, it is handed over.
#include "test_child_process.h"
#include "test_instance_log.h"
#include "test_wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

TEST(MainWindowClose, StartWhileTheWindowClosesLeavesOneInstanceWithItsFile)
{
    ASSERT_TRUE(QDir().mkpath("docs"));
    {
        QFile doc("docs/b.csv");
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("xpos,value\n1,-1\n2,0\n3,1\n");
    }
    struct
    {
        const char *what;
        const char *how, *answer, *ask_ms, *held_ms;
        const char *start_at; // what the closing instance printed when the start is made
        bool closes;
    } cases[] = {
        {"File > Exit, the document not saved", "exit", "no", "2500", "0", "asking", true},
        {"the window closed, the document not saved", "close", "no", "2500", "0", "asking", true},
        {"File > Exit cancelled", "exit", "cancel", "2500", "0", "asking", false},
        {"the window's close cancelled", "close", "cancel", "2500", "0", "asking", false},
        // Held up longer than a start waits for a busy instance's answer.
        {"File > Exit held up after the question, the start told before that it closes", "exit", "no", "2500", "6000",
         "asking", true},
        {"File > Exit held up after the question, the start's first ask while it is", "exit", "no", "100", "6000",
         "holding", true},
        {"the window's close held up, then cancelled", "close", "cancel", "100", "6000", "holding", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString log = QDir::currentPath() + "/instances" + QString::number(++n);
        QProcessEnvironment env = test_child_env();
        env.insert(k_test_instances_env, log);
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(EXIT_CHILD, {c.how, c.answer, c.ask_ms, c.held_ms});
        QString first_out = test_wait_for_output(first, c.start_at, 30000);
        ASSERT_TRUE(first_out.contains(c.start_at)) << first_out.toStdString();

        // Typed in a shell in the file's folder.
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(QDir::currentPath() + "/docs");
        second.start(EXIT_CHILD, {"second", "b.csv"});
        ASSERT_TRUE(second.waitForFinished(60000));
        const QString second_out = QString::fromUtf8(second.readAllStandardOutput());
        ASSERT_TRUE(first.waitForFinished(60000));
        first_out += QString::fromUtf8(first.readAllStandardOutput());
        EXPECT_TRUE(first_out.contains("gone")) << first_out.toStdString();
        EXPECT_FALSE(first_out.contains("starts again")) << first_out.toStdString();

        test_instance_lives_t lives;
        test_wait_until([&] {
            lives = test_read_instance_lives(log);
            return std::all_of(lives.lives.begin(), lives.lives.end(), [](const auto &l) { return l.down; });
        });
        EXPECT_TRUE(lives.one_at_a_time);
        if (c.closes) {
            EXPECT_TRUE(second_out.contains("instance of: b.csv")) << second_out.toStdString();
            EXPECT_TRUE(second_out.contains("open: Wave book1-b")) << second_out.toStdString();
            EXPECT_FALSE(second_out.contains("already running")) << second_out.toStdString();
            EXPECT_FALSE(first_out.contains("The value is")) << first_out.toStdString();
            EXPECT_EQ(test_instance_arguments(lives).mid(1), QStringList{"b.csv"});
        } else {
            EXPECT_TRUE(second_out.contains("already running")) << second_out.toStdString();
            EXPECT_TRUE(first_out.contains("The value is: b.csv\n")) << first_out.toStdString();
            EXPECT_LT(first_out.indexOf("answered"), first_out.indexOf("The value is")) << first_out.toStdString();
            EXPECT_EQ(lives.lives.size(), 1u);
        }
    }
}
