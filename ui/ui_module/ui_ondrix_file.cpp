// Waveform files and printing from the main window.
#include "ui_ondrix.h"

#include "cfg_file_main.h"
#include "cfg_if_wv.h"
#include "cfg_safe_save.h"
#include "lib_path.h"
#include "ui_app_hand_over.h"
#include "ui_dialog_provider.h"
#include "ui_plot_utils.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"
#include "ui_waveform.h"
#include "ui_wv_undo_stack.h"

#include <QDebug>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QUndoGroup>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <qwt_plot_renderer.h>

// ---- waveform files ----

namespace {

// Where the data of a file stopped early, with the values read before that line.
QString data_stop_warning(const cfg_bin_main_t &reader)
{
    const uint64 line = reader.get_unreadable_line();
    const uint64 before = reader.get_values_before_unreadable();
    switch (reader.get_unreadable_kind()) {
    case cfg_unreadable_t::empty_line:
        return ui_ondrix_t::tr("Line %1 is empty: the %2 values before it were read, the rest of the file was not.")
            .arg(line)
            .arg(before);
    case cfg_unreadable_t::empty_value:
        return ui_ondrix_t::tr(
                   "The value in line %1 is empty: the %2 values before it were read, the rest of the file was not.")
            .arg(line)
            .arg(before);
    case cfg_unreadable_t::not_a_number:
        break;
    }
    return ui_ondrix_t::tr("Line %1 is not a number: the %2 values before it were read, the rest of the file was not.")
        .arg(line)
        .arg(before);
}

// The line that left a file fewer than 2 values.
QString unreadable_rows_text(const cfg_bin_main_t &reader)
{
    const uint64 line = reader.get_unreadable_line();
    switch (reader.get_unreadable_kind()) {
    case cfg_unreadable_t::empty_line:
        return ui_ondrix_t::tr("File read failed, the rows of the file cannot be read.\n"
                               "Line %1 is empty, and fewer than 2 values come before it.")
            .arg(line);
    case cfg_unreadable_t::empty_value:
        return ui_ondrix_t::tr("File read failed, the rows of the file cannot be read.\n"
                               "The value in line %1 is empty, and fewer than 2 values come before it.")
            .arg(line);
    case cfg_unreadable_t::not_a_number:
        break;
    }
    return ui_ondrix_t::tr("File read failed, the rows of the file cannot be read.\n"
                           "Line %1 is not a number, and fewer than 2 values come before it.")
        .arg(line);
}

// Samples read that the working folder had no room for, as the file gave them or at the
// scale its frequency wants.
QString samples_not_written_text()
{
    return ui_ondrix_t::tr("File read failed, the samples could not be written to the program's working file.\n"
                           "The disk may be full.");
}

// The reason the system gave for a file it would not open: the usual ones in the
// program's language, any other as the system words it.
QString cannot_open_text(int error)
{
    QString reason;
    switch (error) {
    case 0:
        return ui_ondrix_t::tr("File read failed, the file cannot be opened.");
    case ENOENT:
        reason = ui_ondrix_t::tr("There is no such file.");
        break;
    case EACCES:
    case EPERM:
        reason = ui_ondrix_t::tr("Permission denied.");
        break;
    case EISDIR:
        reason = ui_ondrix_t::tr("It is a folder.");
        break;
    case ENOTDIR:
        reason = ui_ondrix_t::tr("A part of its path is not a folder.");
        break;
    default:
        reason = QString::fromLocal8Bit(std::strerror(error)) + ".";
        break;
    }
    return ui_ondrix_t::tr("File read failed, the file cannot be opened.\n%1").arg(reason);
}

} // namespace

// The document takes the file's stem: its name up to the last dot, or all of it when it
// has none. Any path names a document, so a file that cannot be opened reaches the file
// layer, which says why.
bool ui_ondrix_t::make_wave_name(const QString &path, int32 number, QString &name) const
{
    if (path.isEmpty())
        return false;
    const QString file = path.mid(path.lastIndexOf('/') + 1);
    const int dot = file.lastIndexOf('.');
    name = m_book_name + QString::number(number) + "-" + (dot < 0 ? file : file.left(dot));
    return true;
}

void ui_ondrix_t::open_file_dialog()
{
    QString folder = get_last_file_path();
    QString path = ui_dialog_provider().get_open_file_name(this, tr("Open"), folder, "csv(*.csv);;bin(*.bin);;dat(*.dat)");
    open_file_slot_func(path);
}

void ui_ondrix_t::open_arg_file(const QString &path)
{
    // A name typed in a shell is relative to the folder the program was started in.
    if (!path.isEmpty())
        open_file_slot_func(ui_start_file_path({path, QDir::currentPath()}));
}

void ui_ondrix_t::save_cur_wfm()
{
    if (!has_waveform_window())
        qDebug() << "No WaveForm Open!";
}

void ui_ondrix_t::open_file_slot_func(QString file)
{
    qDebug().noquote() << "file=" + file;
    const std::string bytes = lib_file_path_bytes(file);
    if (file.isEmpty())
        return;
    set_last_file_path(file);
    QString name;
    if (!make_wave_name(file, g_window_counter, name))
        return;
    save_cur_wfm();
    // A failed open gives the document that was current back its place.
    const QPointer<QMdiSubWindow> previous = current_sub_window();
    const auto discard = [this, &previous](QMdiSubWindow *failed) { discard_failed_document(failed, previous); };
    m_cur_wave_name = name;
    int32 r = create_named_wave_window(1, name);
    if (r != 0) {
        system_info_slot_func(r == 3 ? 0 : 1);
        return;
    }
    QMdiSubWindow *doc_window = m_mdi_area->activeSubWindow();
    show_waveform(doc_window);
    if (!m_cur_wave)
        return;
    auto reader = std::make_unique<cfg_file_main_t>(bytes);
    cfg_bin_main_t *params = reader->reader.get();
    cfg_if_wv_t *wave = m_cur_wave->wave_object;
    // A scale below the model's least amplitude is raised as the file is read, so that
    // every sample is coded for the scale the document keeps, and kept within the offsets
    // the model takes.
    params->set_generator(wave->get_instr_type(), wave->get_ch());
    int result = reader->open_outside_file(bytes, *m_cur_wave->get_wave_data());
    if (result >= 0) {
        try {
            wave->set_phase(*params->get_phase());
            // At the scale the samples were read at, exactly as the file gives it, or, where
            // its frequency's rails want them rewritten and there is no room, not at all.
            if (!m_cur_wave->show_read_samples(*params->get_points(), static_cast<double>(*params->get_freq()))) {
                discard(doc_window);
                ui_prompt_t prompt(this);
                prompt.show_info_box(samples_not_written_text());
                return;
            }
            add_wave_undo_stack();
        } catch (const std::exception &e) {
            qDebug().noquote() << QString("ui_ondrix_t::show_open_file():") + e.what();
            discard(doc_window);
            system_info_slot_func(0);
            return;
        }
        // The reader keeps what comes before a row that is no number or empty: the
        // document shows that much, and the user learns that the file held more.
        if (params->get_unreadable_line()) {
            ui_prompt_t prompt(this);
            prompt.show_info_box(data_stop_warning(*params));
        }
        return;
    }
    if (result == -9)
        system_info_slot_func(0);
    else
        show_open_file_error(result, reader.get());
    discard(doc_window);
}

QMdiSubWindow *ui_ondrix_t::current_sub_window() const
{
    for (QMdiSubWindow *sub : m_mdi_area->subWindowList())
        if (m_cur_wave && sub->widget() == m_cur_wave)
            return sub;
    return nullptr;
}

// The window of a failed open holds nothing of the file: it goes without a save question,
// and its undo stack leaves the group with it. The document current before it is current
// again: the MDI area names no active window while another program's window is in front
// (the system's file dialog), and the failed one, active once shown, would hand its place
// on to the first document as it closes.
void ui_ondrix_t::discard_failed_document(QMdiSubWindow *sub, QMdiSubWindow *previous)
{
    if (!sub)
        return;
    if (previous)
        m_mdi_area->setActiveSubWindow(previous);
    if (ui_waveform_t *doc = qobject_cast<ui_waveform_t *>(sub->widget())) {
        doc->set_saved(true);
        m_undo_group->removeStack(doc->get_undo_stack());
    }
    sub->close();
    // Activation reports itself only while the main window is the active one.
    if (QMdiSubWindow *active = previous ? previous : m_mdi_area->activeSubWindow())
        show_window_change_slot_func(active);
    else
        m_cur_wave = nullptr;
    _update_status_bar_show();
}

void ui_ondrix_t::show_open_file_error(int32 code, const cfg_file_main_t *file)
{
    const cfg_read_fault_t fault = file ? file->reader->get_read_fault() : cfg_read_fault_t::none;
    QString text;
    switch (code) {
    case -12:
        text = tr("File read failed, this file format is not supported.\nOnly '.csv', '.bin', and '.dat' format are supported.");
        break;
    case -11:
        text = tr("File read failed, the points of wave are too small.\nValid range:2 ~ 20M.");
        break;
    case -10:
        text = tr("File read failed, the points of wave are too large.\nValid range:2 ~ 20M.");
        break;
    case -13:
        switch (fault) {
        case cfg_read_fault_t::cannot_open:
            text = cannot_open_text(file->reader->get_open_error());
            break;
        case cfg_read_fault_t::empty:
            text = tr("File read failed, the file is empty.");
            break;
        case cfg_read_fault_t::no_header:
            // A .dat file may also start with its rows.
            text = file->file_type == 1
                       ? tr("File read failed, no data header line was found, and the first line does not start with a number.\n"
                            "A data header line holds \"Second,Volt\", \"xpos,value\", \"Time,Ampl\" or \"Second,Value\".")
                       : tr("File read failed, no data header line was found.\n"
                            "A data header line holds \"Second,Volt\", \"xpos,value\", \"Time,Ampl\" or \"Second,Value\".");
            break;
        case cfg_read_fault_t::unreadable_rows:
            text = unreadable_rows_text(*file->reader);
            break;
        case cfg_read_fault_t::cannot_write:
            text = samples_not_written_text();
            break;
        case cfg_read_fault_t::no_scale:
            text = tr("File read failed, the values span more volts than a waveform's amplitude can hold.");
            break;
        case cfg_read_fault_t::none:
            text = tr("File read failed, an unknown error occurred.");
            break;
        }
        break;
    default:
        text = tr("File read failed, an unknown error occurred.");
        break;
    }
    ui_prompt_t prompt(this);
    prompt.show_info_box(text);
}

bool ui_ondrix_t::save_file()
{
    if (document_is_current()) {
        if (m_cur_wave->is_saved())
            return false;
        return save_as_file();
    }
    ui_prompt_t prompt(this);
    prompt.show_info_box(m_no_wave_msg);
    return false;
}

bool ui_ondrix_t::save_as_file()
{
    QString folder = get_last_file_path();
    QString path = ui_dialog_provider().get_save_file_name(this, tr("Save As"), folder, "csv(*.csv);;bin(*.bin)");
    if (path.isEmpty())
        return false;
    save_file_slot_func(path);
    // A save that wrote nothing keeps the document unsaved: closing must not go on.
    return m_cur_wave && m_cur_wave->is_saved();
}

void ui_ondrix_t::save_file_slot_func(QString file_path)
{
    if (file_path.isEmpty() || !m_cur_wave)
        return;
    const std::string bytes = lib_file_path_bytes(file_path);
    set_last_file_path(file_path);
    cfg_if_wv_t *wave = m_cur_wave->wave_object;
    auto writer = std::make_unique<cfg_file_main_t>(bytes);
    cfg_bin_main_t *params = writer->reader.get();
    params->set_points(*wave->get_wv_len());
    params->set_freq(*wave->get_freq());
    // The full scale the codes are saved at, not the amplitude the shape was made with.
    params->set_amp(wave->get_wv_data()->amp);
    params->set_offset(wave->get_wv_data()->offset);
    params->set_phase(*wave->get_phase());
    // A .dat keeps no scale: its rows are chosen for the one an open takes, for the model
    // as the open takes it.
    params->set_generator(wave->get_instr_type(), wave->get_ch());
    int result = writer->save_outside_file(bytes, wave);
    // The file that stood there stays whole; the disk is named as every edit names it.
    if (result == CFG_SAVE_NO_ROOM) {
        system_info_slot_func(3);
        return;
    }
    if (result < 0) {
        QString text = tr("File save failed, the file could not be written.");
        if (result == -10)
            text = tr("File save failed, the points of wave are too large for a text file.\nValid range:2 ~ 20M. "
                      "Save it as '.bin' instead.");
        else if (result == -11)
            text = tr("File save failed, the points of wave are too small for a text file.\nValid range:2 ~ 20M. "
                      "Save it as '.bin' instead.");
        ui_prompt_t prompt(this);
        prompt.show_error_box(text);
        return;
    }
    // Only a file really written marks the document saved.
    m_cur_wave->set_saved(true);
    QString name;
    make_wave_name(file_path, m_cur_wave->get_window_num(), name);
    m_cur_wave_name = name;
    m_cur_wave->setWindowTitle(name);
    if (QMdiSubWindow *sub = m_mdi_area->activeSubWindow())
        sub->setWindowTitle(name);
}

void ui_ondrix_t::save_waveform(const QString &name)
{
    if (name.isEmpty())
        return;
    if (!has_waveform_window()) {
        qDebug() << "Current WaveForm is NULL!";
        return;
    }
    for (int i = 0; i < m_wave_window_list.size(); ++i) {
        if (m_wave_window_list[i]->windowTitle() == m_cur_wave_name) {
            QMdiSubWindow *active = m_mdi_area->activeSubWindow();
            if (active)
                active->setWindowTitle(name);
            m_wave_window_list[i] = active;
        }
    }
    m_cur_wave_name = name;
}

void ui_ondrix_t::render_plot(QPrinter *printer)
{
    QwtPlotRenderer renderer;
    if (printer->colorMode() == QPrinter::GrayScale) {
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame);
        renderer.setLayoutFlag(QwtPlotRenderer::FrameWithScales);
    }
    renderer.renderTo(m_cur_wave->plot, *printer);
}

void ui_ondrix_t::print_wave()
{
    if (!document_is_current()) {
        ui_prompt_t prompt(this);
        prompt.show_info_box(m_no_wave_msg);
        return;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    if (ui_dialog_provider().exec_print_dialog(this, printer))
        render_plot(&printer);
}

void ui_ondrix_t::print_preview()
{
    QPrinter printer(QPrinter::ScreenResolution);
    ui_dialog_provider().exec_print_preview(this, printer, [this](QPrinter *p) { print_preview_slot_func(p); });
}

void ui_ondrix_t::print_preview_slot_func(QPrinter *printer)
{
    if (!document_is_current()) {
        ui_prompt_t prompt(this);
        prompt.show_info_box(m_no_wave_msg);
        return;
    }
    render_plot(printer);
}

