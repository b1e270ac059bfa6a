#pragma once
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Programs a test starts in processes of their own (the program's single running
// instance needs them).

// The environment of such a child: its local socket, temporary files and user data in
// the test's working directory, the offscreen platform, leak reports off.
inline QProcessEnvironment test_child_env()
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

// Waits until the process has printed `what`, giving up once it stays silent for
// `silence_ms`; returns everything it printed so far.
inline QString test_wait_for_output(QProcess &p, const char *what, int silence_ms = 10000)
{
    QString out;
    while (!out.contains(what) && p.waitForReadyRead(silence_ms))
        out += QString::fromUtf8(p.readAllStandardOutput());
    return out;
}
