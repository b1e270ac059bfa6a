/*
 * Builds the modal question, information and error boxes and turns the button pressed into the
 * int32 codes that callers test. Each show_ method passes an icon, a text and a button list to
 * run_box. run_box builds a ui_qmessagebox_t over this dialog and picks its escape button. It then
 * either hands the box to the answer hook or runs it modally. The hook lives in one function-local
 * static, so set_answer_hook changes the answering of every prompt in the process until another
 * hook replaces it.
 */
#include "ui_prompt.h"

#include "ui_qmessagebox.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

ui_prompt_answer_hook_t &answer_hook()
{
    // Starts empty; while it stays empty, run_box shows each box to the user.
    static ui_prompt_answer_hook_t hook;
    return hook;
}

} // namespace

ui_prompt_t::ui_prompt_t(QWidget *parent, bool centre) : QDialog(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    title = "Ondrix";
    out_of_memory_text = tr("The system has run out of memory.\n"
                            "Please reduce number of points or files, and try again.");
    disk_full_text = tr("There is not enough room on the disk.\n"
                        "Please free some space on the disk, and try again.");
    // The dialog is centred using its size at construction. With no primary screen it stays where
    // it is. For example, a 1920x1080 screen and a 640x480 dialog give move(640, 300).
    if (centre) {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (screen) {
            QRect desk = screen->geometry();
            move((desk.width() - width()) / 2, (desk.height() - height()) / 2);
        }
    }
}

void ui_prompt_t::set_answer_hook(ui_prompt_answer_hook_t hook)
{
    answer_hook() = std::move(hook);
}

QMessageBox::StandardButton
ui_prompt_t::run_box(QMessageBox::Icon icon, const QString &text,
                     const QList<QMessageBox::StandardButton> &buttons)
{
    // The box starts with NoButton, so only the buttons in the list appear.
    ui_qmessagebox_t box(icon, title, text, QMessageBox::NoButton, this,
                         Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    for (QMessageBox::StandardButton b : buttons)
        box.addButton(b);
    // Chosen as the message box itself would on showing (Cancel, else No, else the only
    // button), but now, so that an answer hook sees the same escape button.
    if (box.button(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (box.button(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.front());
    // The hook gets the box after its escape button is set, and the box is never shown.
    if (answer_hook())
        return answer_hook()(box);
    // A negative exec result counts as no answer; each show_ method maps NoButton to its fallback
    // code.
    if (box.exec() < 0)
        return QMessageBox::NoButton;
    // Escape clicks the escape button chosen above. So Escape on the save question gives Cancel,
    // which maps to code 2.
    return box.standardButton(box.clickedButton());
}

int32 ui_prompt_t::show_save_changes_box(const QString &file_name)
{
    QMessageBox::StandardButton b =
        run_box(QMessageBox::Question, tr("Save changes to the file ") + file_name + " ?",
                {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel});
    if (b == QMessageBox::Yes)
        return 0;
    if (b == QMessageBox::No)
        return 1;
    // Cancel, Escape, or a hook or box that returned NoButton all give 2.
    return 2;
}

int32 ui_prompt_t::show_yes_no_box(const QString &text)
{
    QMessageBox::StandardButton b =
        run_box(QMessageBox::Question, text, {QMessageBox::Yes, QMessageBox::No});
    return b == QMessageBox::Yes ? 0 : 1;
}

int32 ui_prompt_t::show_info_box(const QString &text, bool with_cancel)
{
    QList<QMessageBox::StandardButton> buttons{QMessageBox::Ok};
    if (with_cancel)
        buttons << QMessageBox::Cancel;
    // Without Cancel, Ok is the escape button, so Escape still gives 3. With Cancel, Escape gives
    // 2.
    return run_box(QMessageBox::Information, text, buttons) == QMessageBox::Ok ? 3 : 2;
}

int32 ui_prompt_t::show_error_box(const QString &text)
{
    return run_box(QMessageBox::Critical, text, {QMessageBox::Ok}) == QMessageBox::Ok ? 3 : 2;
}

int32 ui_prompt_t::show_instance_running_box()
{
    // Goes through show_error_box, so it returns the same 3/2 codes.
    return show_error_box(tr("Ondrix Instance already running."));
}
