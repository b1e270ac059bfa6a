// A program that only starts the application object: "first" listens for a while and
// prints what it logs; "serve" listens until it has been handed one value (or for a
// while); "second" reports whether another instance answered. Every start hands its
// last argument over when another instance runs.
#include "ui_application.h"

#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

bool g_quit_on_value = false;

void print_handler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    std::printf("%s\n", msg.toUtf8().constData());
    std::fflush(stdout);
    if (g_quit_on_value && msg.contains("The value is: "))
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(print_handler);
    const bool serve = argc > 1 && std::strcmp(argv[1], "serve") == 0;
    const bool first = serve || (argc > 1 && std::strcmp(argv[1], "first") == 0);
    ui_application_t app(argc, argv, true);
    if (app.is_running()) {
        std::printf("already running\n");
        return 0;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    if (!first)
        return 0;
    g_quit_on_value = serve;
    QTimer::singleShot(argc > 2 ? std::atoi(argv[2]) : 3000, &app, &QCoreApplication::quit);
    return app.exec();
}
