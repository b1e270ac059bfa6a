#pragma once

// The hand-over between a start of the program and this user's running instance.
//
// Which process is the instance is settled by the lock beside the socket
// (ui_app_socket_dir.h), never by whether a connection happens to succeed: the instance
// holds it from before it listens until after its socket has gone.
//
// A start that cannot take the lock connects and writes its last argument (UTF-8). The
// instance answers one byte as soon as its event loop runs:
//   k_taken    the instance reads the argument (logs its first word): the start ends,
//              "already running".
//   k_closing  the main window has begun to close: the start writes k_waits, hangs up,
//              and asks again every k_closing_poll_ms until it gets the lock and becomes
//              the next instance with its own argument, or is answered k_taken (the close
//              was cancelled).
// A text without k_waits is read, also one the instance answered k_closing (its start
// left before the answer came).
//
// A start waits k_answer_ms for the answer; without one it ends, "already running", and
// leaves its argument in the connection, which the instance reads once it is free. Where
// nothing listens though the lock is held (the instance starts, or has stopped listening
// as it quits), it waits up to k_unheard_ms since the instance last answered. The
// instance waits k_read_ms for a start it answered k_taken to send its whole text and
// hang up, and k_settle_ms for one answered k_closing to say that it waits; as it stops
// listening it answers the starts still queued and waits k_settle_ms for them all.

// The instance's answers, and a start's word that it waits for the lock.
constexpr char k_taken = '\x06';
constexpr char k_closing = '\x15';
constexpr char k_waits = '\0';

// A start's waits.
constexpr int k_connect_ms = 500;
constexpr int k_answer_ms = 3000;
constexpr int k_closing_poll_ms = 200;
constexpr int k_unheard_ms = 30000;
// The instance's waits.
constexpr int k_read_ms = 30000;
constexpr int k_settle_ms = 5000;
