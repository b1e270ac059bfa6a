#pragma once
#include "lib_file_io.h"

#include <QString>

// Where this user's single running instance is found: its socket and the lock beside it.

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
// The lock file beside the socket, open but not locked; not open (and logged) when it
// can't be.
lib_fd_t ui_open_instance_lock(const QString &socket_path);
// True when `path` is a local socket that belongs to this user.
bool ui_is_own_socket(const QString &path);
// The folder of this process alone, once every shared name was refused; empty while the
// socket is in a folder shared by this user's starts.
QString ui_instance_own_folder();

// The system's text for the current errno.
QString ui_errno_text();
