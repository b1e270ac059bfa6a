// A program that only starts the application object: "first" listens for a while and
// prints what it logs; "serve" listens until it has been handed one value (or for a
// while); "second" reports whether another instance answered; "closing" listens for a
// while, then keeps its event loop busy, quits, and takes a while to go. Every start
// hands its last argument over when another instance runs, and names it when it becomes
// the instance. "busy" listens for a while, then keeps its event loop busy and afterwards
// serves as "serve" does. Each instance notes its life (test_instance_log.h); one started
// with nothing but an argument (as a closing instance passes one on) behaves as "second".
#include "test_instance_log.h"
#include "ui_application.h"

#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool g_quit_on_value = false;

void print(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void print_handler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    print(msg.toUtf8().constData());
    if (g_quit_on_value && msg.contains("The value is: "))
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

int number(int argc, char **argv, int i, int otherwise) { return argc > i ? std::atoi(argv[i]) : otherwise; }

} // namespace

// closing <listen ms> <busy ms> <going ms> [argument]
// busy <listen ms> <busy ms> <serve ms> [argument]
int main(int argc, char **argv)
{
    qInstallMessageHandler(print_handler);
    const bool busy = argc > 1 && std::strcmp(argv[1], "busy") == 0;
    const bool serve = busy || (argc > 1 && std::strcmp(argv[1], "serve") == 0);
    const bool closing = argc > 1 && std::strcmp(argv[1], "closing") == 0;
    const bool first = serve || closing || (argc > 1 && std::strcmp(argv[1], "first") == 0);
    ui_application_t app(argc, argv, true);
    if (app.is_running()) {
        print("already running");
        return 0;
    }
    print("listening");
    print(("instance of: " + QString(argc > 1 ? argv[argc - 1] : "")).toUtf8().constData());
    const test_instance_life_note_t life(argc > 1 ? argv[argc - 1] : "");
    if (!first)
        return 0;
    g_quit_on_value = serve;
    const int listen_ms = number(argc, argv, 2, 3000);
    if (busy) {
        QTimer::singleShot(listen_ms, &app, [&] {
            print("busy");
            QThread::msleep(static_cast<unsigned long>(number(argc, argv, 3, 0)));
            print("free");
            QTimer::singleShot(number(argc, argv, 4, 0), &app, &QCoreApplication::quit);
        });
        return app.exec();
    }
    if (!closing) {
        QTimer::singleShot(listen_ms, &app, &QCoreApplication::quit);
        return app.exec();
    }
    QTimer::singleShot(listen_ms, &app, [&] {
        print("busy");
        QThread::msleep(static_cast<unsigned long>(number(argc, argv, 3, 0)));
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { print("closing"); });
    const int code = app.exec();
    QThread::msleep(static_cast<unsigned long>(number(argc, argv, 4, 0)));
    print("gone");
    return code;
}
