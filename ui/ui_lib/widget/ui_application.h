#pragma once
#include "lib_file_io.h"
#include "lib_types.h"

#include <QApplication>
#include <QHash>
#include <QString>
#include <QTranslator>

class QLocalServer;
class QLocalSocket;

// The program's application object. With single_instance it also makes sure only one
// program runs per user: the instance holds a lock beside the user's local socket
// "Ondrix" while it takes hand-overs; a start that finds the lock held hands its last
// argument to the instance through the socket and reports is_running(). From the moment
// the main window begins to close, the instance answers a start that it is closing, and
// such a start waits for the lock and becomes the next instance.
class ui_application_t : public QApplication
{
    Q_OBJECT
public:
    ui_application_t(int &argc, char **argv, bool single_instance);
    ~ui_application_t() override;

    bool is_running() const { return m_single_instance && m_is_running; }

    // Held while the main window closes (its save questions included): a start is told
    // the instance is closing instead of having its argument taken. Let go when the close
    // is cancelled. Does nothing unless the application is a listening ui_application_t.
    static void hold_hand_overs(bool hold);

public slots:
    void newLocalConnection();

private:
    // What the instance answered a start that connected.
    enum class answer_t
    {
        taken,   // its argument will be read
        closing, // the instance closes: the start waits to become the next instance
    };

    void become_instance(const QString &name);
    void run_without_server();
    void stop_listening();
    void answer(QLocalSocket *socket);
    void settle(QLocalSocket *socket);

    QLocalServer *m_local_server;
    bool m_is_running;
    bool m_single_instance;
    // The lock file beside the socket; locked while this process is the instance that
    // listens, closed (let go) otherwise.
    lib_fd_t m_lock;
    bool m_held = false;
    // The starts answered whose connection is not settled yet, with their answer.
    QHash<QLocalSocket *, answer_t> m_answered;
};

extern QTranslator g_app_translator;
extern QTranslator g_qt_translator;
extern QString g_wave_name_stem;

int32 get_language_flag();
void set_language_flag(int32 flag);

// Deletes the sample files left in the working folder.
void clear_wave_buffer_files();

// The single-instance socket of this user: "Ondrix" in the user's runtime folder
// (XDG_RUNTIME_DIR, when it is this user's and closed to others), else in the folder
// "Ondrix-<uid>" of the temporary folder, made 0700 and used only while it is this
// user's and closed to others; when another user holds that name the next of
// "Ondrix-<uid>.1" to ".7" serves, then "Brantex/Ondrix-instance" in the user's data
// folder, and when all are held (a line in the log says so) a folder of this process
// alone, so that no entry of anyone else is ever talked to. A folder is passed over too
// when anything but this user's socket stands at the socket's name in it (someone
// else's entry, or a file, folder or link of this user's), anything but this user's file
// at the lock's name, or when the socket's path is too long to be bound.
QString ui_instance_socket_path();
// The lock beside the socket, held by the running instance.
QString ui_instance_lock_path(const QString &socket_path);
// True when `path` is a local socket that belongs to this user.
bool ui_is_own_socket(const QString &path);
