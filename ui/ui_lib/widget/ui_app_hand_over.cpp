/*
 * Packs a start's argument and working folder into bytes and unpacks them, joins a relative
 * argument onto that folder, and sets or reads the closing mark, which is the first byte of the
 * lock file.
 */
#include "ui_app_hand_over.h"

#include "lib_file_io.h"

#include <QDir>
#include <unistd.h>

QByteArray ui_start_text(const ui_start_text_t &text)
{
    QByteArray bytes = text.argument.toUtf8();
    if (!text.folder.isEmpty())
        bytes += '\0' + text.folder.toUtf8();
    return bytes;
}

ui_start_text_t ui_read_start_text(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero < 0)
        return {QString::fromUtf8(bytes), QString()};
    // The folder is everything after the first zero byte: "a.txt\0/home" gives "a.txt" and
    // "/home".
    return {QString::fromUtf8(bytes.left(zero)), QString::fromUtf8(bytes.mid(zero + 1))};
}

QString ui_start_file_path(const ui_start_text_t &text)
{
    if (text.argument.isEmpty() || text.folder.isEmpty() || QDir::isAbsolutePath(text.argument))
        return text.argument;
    // Joined as text, nothing removed: after a link, ".." leads beside the link's target,
    // which only the system knows when it opens the file.
    return text.folder.endsWith('/') ? text.folder + text.argument : text.folder + '/' + text.argument;
}

void ui_mark_closing(int lock_fd, bool closing)
{
    if (lock_fd < 0)
        return;
    if (closing)
        (void)lib_pwrite_all(lock_fd, &k_marked_closing, 1, 0);
    else
        (void)::ftruncate(lock_fd, 0);
}

bool ui_is_marked_closing(int lock_fd)
{
    char mark = 0;
    return lock_fd >= 0 && lib_pread_all(lock_fd, &mark, 1, 0) == 1 && mark == k_marked_closing;
}
