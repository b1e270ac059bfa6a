#pragma once
#include "lib_file_io.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class QLocalSocket;

// How a start ended up.
enum class ui_start_end_t
{
    instance,    // it holds the lock (or has none to go by): it becomes the instance
    handed_over, // the running instance took its argument
    busy,        // the instance, not closing, did not answer in time; the argument waits in the connection
    left,        // the instance, closing, answered nothing for the longest wait; the argument waits there too
    unheard,     // the lock's holder neither answered nor went in time: the argument is not handed over
};

// The starting side of the hand-over (its protocol: ui_app_hand_over.h): settles whether
// this start becomes the instance or hands its argument to the one running.
class ui_app_start_client_t
{
public:
    // `lock` is the lock file beside the socket `name`, not open when there is none; it
    // stays locked when the start becomes the instance.
    ui_app_start_client_t(lib_fd_t &lock, const QString &name, const QString &argument);

    // Logs what came of it when the start does not become the instance.
    ui_start_end_t settle();

private:
    enum class reply_t
    {
        taken,      // the instance will read the argument
        closing,    // the instance closes: the argument is not taken
        unheard,    // no instance listened, or it hung up unanswered
        unanswered, // the argument was written but no answer came in time
    };

    reply_t hand_over();
    bool wait_for_answer(QLocalSocket &socket);
    void learn_closing();
    int silence_limit_ms() const;

    lib_fd_t &m_lock;
    QString m_name;
    QByteArray m_text;
    // The instance said, or its lock file says, that it closes.
    bool m_closing = false;
    // Since the instance last answered (or the start began).
    QElapsedTimer m_heard;
};
