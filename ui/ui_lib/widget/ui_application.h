#pragma once
#include "lib_file_io.h"
#include "lib_types.h"

#include <QApplication>
#include <QString>
#include <QTranslator>

class ui_app_start_server_t;

// The program's application object. With single_instance it also makes sure only one
// program runs per user (the hand-over: ui_app_hand_over.h): a start that finds an
// instance running hands it its last argument and reports is_running(); from the moment
// the main window begins to close, a start waits for that instance to go and becomes the
// next one.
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

private:
    void become_instance(const QString &name, lib_fd_t lock);

    // The answering side, while this process is the instance that listens.
    ui_app_start_server_t *m_start_server = nullptr;
    bool m_is_running;
    bool m_single_instance;
};

extern QTranslator g_app_translator;
extern QTranslator g_qt_translator;
extern QString g_wave_name_stem;

int32 get_language_flag();
void set_language_flag(int32 flag);

// Deletes the sample files left in the working folder.
void clear_wave_buffer_files();
