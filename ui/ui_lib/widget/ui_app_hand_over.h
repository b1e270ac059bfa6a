#pragma once
#include <QByteArray>
#include <QString>

// The hand-over between a start of the program and this user's running instance.
//
// Which process is the instance is settled by the lock beside the socket
// (ui_app_socket_dir.h), never by whether a connection happens to succeed: the instance
// holds it from before it listens until after its socket has gone (one that cannot
// listen lets it go at once), so no start becomes an instance beside one that takes
// hand-overs. While the instance closes, the lock file's first byte is k_marked_closing,
// which a start reads when the instance's event loop is held up and answers nobody.
//
// A start that cannot take the lock connects and writes its start text (ui_start_text):
// its last argument and its working folder. The instance answers one byte as soon as its
// event loop runs:
//   k_taken    the instance reads the argument (logs its first word): the start ends,
//              "already running".
//   k_closing  the main window has begun to close: the start writes k_waits, hangs up,
//              and asks again every k_closing_poll_ms until it gets the lock and becomes
//              the next instance with its own argument, or is answered k_taken (the close
//              was cancelled).
// A text without k_waits is read, also one the instance answered k_closing (its start
// left before the answer came). An argument the instance reads once it has begun to close
// is passed on: when the close is not cancelled, the instance lets its lock go and then
// starts the program in the start's working folder with the file the argument names there
// (ui_start_file_path), so the file is found even when that folder has gone meanwhile.
//
// What a start waits for, by what the instance is doing:
//   answering             the answer: at once.
//   busy (loop held up    k_answer_ms (3 s) for the answer; it then ends, "already
//   by a long operation)  running", and leaves its argument in the connection, which the
//                         instance reads once it is free (and passes on, should it close).
//   at a question         every ask is answered k_closing: it waits as long as the
//   ("Save changes?")     question is up, then as below.
//   closing               the socket has gone: it waits for the lock, at most
//                         k_closing_silence_ms (10 min) after the last answer.
//   held while closing    no answer, but marked closing: it waits on its connection at most
//   (a long save)         k_closing_silence_ms after the last answer; should that run out it
//                         leaves its argument there, for the instance to take or pass on.
//   not listening yet     the lock is held but nothing answers and nothing is marked: it
//                         waits k_unheard_ms (30 s) for the instance to listen.
// The instance waits k_read_ms for a start it answered k_taken to send its whole text and
// hang up, and k_settle_ms for one answered k_closing to say that it waits; as it stops
// listening it answers the starts still queued and waits k_settle_ms for them all.

// The instance's answers, and a start's word that it waits for the lock.
constexpr char k_taken = '\x06';
constexpr char k_closing = '\x15';
constexpr char k_waits = '\0';
// The lock file's first byte while the instance closes.
constexpr char k_marked_closing = 'c';

// A start's waits.
constexpr int k_connect_ms = 500;
constexpr int k_answer_ms = 3000;
constexpr int k_closing_poll_ms = 200;
constexpr int k_unheard_ms = 30000;
constexpr int k_closing_silence_ms = 600000;
// The instance's waits.
constexpr int k_read_ms = 30000;
constexpr int k_settle_ms = 5000;

// What a start hands over.
struct ui_start_text_t
{
    QString argument;
    QString folder; // the start's working folder; empty when it did not say
};

// The bytes a start writes: the argument in UTF-8, then, when the folder is known, a zero
// byte (which no argument holds) and the folder.
QByteArray ui_start_text(const ui_start_text_t &text);
// The start text in `bytes`, which end before any k_waits.
ui_start_text_t ui_read_start_text(const QByteArray &bytes);
// The file a start names, as a path that holds wherever it is opened: a relative name is
// taken in the folder the start was made in. Empty without an argument; as given when the
// start did not say its folder.
QString ui_start_file_path(const ui_start_text_t &text);

// Marks the lock file open at `lock_fd` closing or not; ignored when it is not open.
void ui_mark_closing(int lock_fd, bool closing);
bool ui_is_marked_closing(int lock_fd);
