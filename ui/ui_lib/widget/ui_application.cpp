#include "ui_application.h"

#include "lib_wv_file_buffer.h"
#include "plat_fs.h"
#include "ui_app_socket_dir.h"
#include "ui_app_start_client.h"
#include "ui_app_start_server.h"

#include <QDebug>
#include <QFile>
#include <string>
#include <unistd.h>

QTranslator g_app_translator;
QTranslator g_qt_translator;
QString g_wave_name_stem = "wave";

namespace {
int32 g_language_flag = 0;
}

int32 get_language_flag() { return g_language_flag; }

void set_language_flag(int32 flag) { g_language_flag = flag; }

void clear_wave_buffer_files()
{
    bool readable = false;
    const std::string dir = plat_getcwd(&readable);
    if (readable)
        lib_remove_wave_buffer_files(dir + "/");
}

ui_application_t::ui_application_t(int &argc, char **argv, bool single_instance)
    : QApplication(argc, argv), m_is_running(false), m_single_instance(single_instance)
{
    if (!single_instance)
        return;
    setApplicationName("Ondrix");
    // One instance per user: the socket is the user's own, and a socket of someone else
    // is never talked to, so no other user learns the files given at start-up or can
    // make this start quit.
    const QString name = ui_instance_socket_path();
    lib_fd_t lock = ui_open_instance_lock(name);
    const QStringList args = arguments();
    ui_app_start_client_t start(lock, name, args.size() >= 2 ? args.last() : QString());
    if (start.settle() == ui_start_end_t::instance) {
        become_instance(name, std::move(lock));
        return;
    }
    // Otherwise an instance runs (it holds the lock), even one that did not answer: a
    // second one beside it would share its working folder, so this start quits.
    m_is_running = true;
}

void ui_application_t::become_instance(const QString &name, lib_fd_t lock)
{
    qDebug() << "+++ui_application_t::ui_application_t():Can't connect to server,build a server";
    auto *server = new ui_app_start_server_t(std::move(lock), this);
    if (!server->listen(name)) {
        delete server;
        return;
    }
    m_start_server = server;
    // The earliest moment the instance is sure to close: its window teardown comes later.
    connect(this, &QCoreApplication::aboutToQuit, server, &ui_app_start_server_t::stop_listening);
}

void ui_application_t::hold_hand_overs(bool hold)
{
    auto *app = qobject_cast<ui_application_t *>(QCoreApplication::instance());
    if (app && app->m_start_server)
        app->m_start_server->hold(hold);
}

ui_application_t::~ui_application_t()
{
    clear_wave_buffer_files();
    const QString apart = ui_instance_own_folder();
    // The socket goes before the lock, so that a start that gets the lock finds no socket
    // of this instance.
    if (m_start_server)
        m_start_server->stop_listening();
    if (!apart.isEmpty())
        ::unlink(QFile::encodeName(ui_instance_lock_path(ui_instance_socket_path())).constData());
    if (m_start_server)
        m_start_server->let_go();
    if (!apart.isEmpty())
        ::rmdir(QFile::encodeName(apart).constData());
}
