// The main window's close and the single running instance, with real processes: a start
// made while the window asks its save questions is not handed to the instance that is
// closing but becomes the next instance; when the close is cancelled, it is handed over.
#include "test_child_process.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(MainWindowClose, StartWhileTheSaveQuestionIsUpIsHandedOverOnlyWhenTheCloseIsCancelled)
{
    struct
    {
        const char *what;
        const char *how, *answer;
        bool closes;
    } cases[] = {
        {"File > Exit, the document not saved", "exit", "no", true},
        {"the window closed, the document not saved", "close", "no", true},
        {"File > Exit cancelled", "exit", "cancel", false},
        {"the window's close cancelled", "close", "cancel", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QProcess first;
        first.setProcessEnvironment(test_child_env());
        first.start(EXIT_CHILD, {c.how, c.answer, "2500"});
        QString first_out = test_wait_for_output(first, "asking", 30000);
        ASSERT_TRUE(first_out.contains("asking")) << first_out.toStdString();

        QProcess second;
        second.setProcessEnvironment(test_child_env());
        second.start(EXIT_CHILD, {"second", "b.csv"});
        ASSERT_TRUE(second.waitForFinished(60000));
        const QString second_out = QString::fromUtf8(second.readAllStandardOutput());
        ASSERT_TRUE(first.waitForFinished(60000));
        first_out += QString::fromUtf8(first.readAllStandardOutput());

        if (c.closes) {
            EXPECT_TRUE(second_out.contains("instance of: b.csv")) << second_out.toStdString();
            EXPECT_FALSE(second_out.contains("already running")) << second_out.toStdString();
            EXPECT_FALSE(first_out.contains("The value is")) << first_out.toStdString();
        } else {
            EXPECT_TRUE(second_out.contains("already running")) << second_out.toStdString();
            EXPECT_TRUE(first_out.contains("The value is: b.csv\n")) << first_out.toStdString();
            EXPECT_LT(first_out.indexOf("answered"), first_out.indexOf("The value is")) << first_out.toStdString();
        }
        EXPECT_TRUE(first_out.contains("gone")) << first_out.toStdString();
    }
}
