// The main window in a program of its own, for the single running instance while the
// window closes. "exit" chooses File > Exit and "close" closes the window; the one
// unsaved document's save question stays up <ask ms> (its events processed, as a box's
// own loop does) and is then answered "no" or "cancel", after which the event loop is held
// up for <held ms> (as by a long save). After a cancelled close the program serves until
// it is handed a value. Any other start hands its argument over when another instance
// runs; when it becomes the instance, it opens the file its argument names in its main
// window, as the program does, says which documents are open, and quits. Each instance
// notes its life (test_instance_log.h).
// usage: ondrix_exit_child <exit|close> <no|cancel> <ask ms> [<held ms>] | [second] <argument>
#include "lib_app_paths.h"
#include "test_instance_log.h"
#include "ui_app_paths.h"
#include "ui_application.h"
#include "ui_language_resources.h"
#include "ui_meta_types.h"
#include "ui_ondrix.h"
#include "ui_prompt.h"
#include "visa_registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

bool g_quit_on_value = false;

void print(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void print_handler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    print(msg);
    if (g_quit_on_value && msg.contains("The value is: "))
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// No instruments: the window's scans find nothing.
class no_instruments_t : public visa_backend_t
{
public:
    void list_resources(std::vector<std::string> &) override {}
    bool claims(const visa_rsrc_name_t &) override { return true; }
    ViStatus open(const visa_rsrc_name_t &, ViUInt32, std::unique_ptr<visa_session_t> &) override
    {
        return VI_ERROR_RSRC_NFOUND;
    }
};

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(print_handler);
    ui_application_t app(argc, argv, true);
    if (app.is_running()) {
        print("already running");
        return 0;
    }
    print("listening");
    const QString argument = argc > 1 ? argv[argc - 1] : "";
    print("instance of: " + argument);
    const test_instance_life_note_t life(argument);
    const QString how = argc > 3 ? argv[1] : "";
    const bool closes = how == "exit" || how == "close";
    const bool cancel = closes && QString(argv[2]) == "cancel";
    const int ask_ms = closes ? std::atoi(argv[3]) : 0;
    const int held_ms = closes && argc > 4 ? std::atoi(argv[4]) : 0;

    ui_init_resources();
    ui_init_language_resources();
    ui_register_meta_types();
    g_config_dir = QDir::currentPath();
    g_setting_file_path = g_config_dir + "/Setting.ini";
    g_data_dir = g_config_dir + "/data";
    QDir().mkpath(g_data_dir);
    visa_registry_t::instance().set_override(std::make_shared<no_instruments_t>());
    ui_prompt_t::set_answer_hook([&](QMessageBox &box) {
        if (!box.text().startsWith("Save changes")) {
            print("box: " + box.text());
            return box.standardButton(box.escapeButton());
        }
        print("asking");
        QElapsedTimer held;
        held.start();
        while (!held.hasExpired(ask_ms)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        print("answered");
        if (held_ms > 0) {
            print("holding");
            QThread::msleep(static_cast<unsigned long>(held_ms));
            print("held");
        }
        return cancel ? QMessageBox::Cancel : QMessageBox::No;
    });

    int code = 0;
    {
        ui_ondrix_t window(nullptr);
        window.show();
        if (!closes) {
            window.open_arg_file(argument);
            QStringList open;
            for (QMdiSubWindow *sub : window.get_sub_window_list())
                open << sub->windowTitle();
            print("open: " + open.join(", "));
            return 0;
        }
        window.open_new_wave_window("");
        QTimer::singleShot(100, &window, [&] {
            if (how == "exit")
                window.exit_app();
            else
                window.close();
            if (cancel) {
                print("still open");
                g_quit_on_value = true;
                QTimer::singleShot(30000, &app, &QCoreApplication::quit);
            }
        });
        code = QApplication::exec();
    }
    print("gone");
    return code;
}
