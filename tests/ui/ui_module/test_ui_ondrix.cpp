// The main window frame driven offscreen: document windows, closing with the save
// question, files in and out, printing, status bar and device changes.
#include "cfg_file_main.h"
#include "cfg_if_wv.h"
#include "lib_app_paths.h"
#include "lib_path.h"
#include "ui_language_resources.h"
#include "ui_dialog_provider.h"
#include "ui_meta_types.h"
#include "ui_ondrix.h"
#include "ui_plot_utils.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"
#include "ui_qwt_plot_curve.h"
#include "ui_waveform.h"
#include "ui_wv_undo_stack.h"
#include "ui_app_paths.h"
#include "tool_docs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QSignalSpy>
#include <QUndoGroup>
#include <QUndoStack>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

#include "detect_script.h"
#include "instrument_env.h"
#include "menu_script.h"
#include "prompt_script.h"
#include "test_dir.h"
#include "test_file_modes_hold.h"
#include "test_fsize_limit.h"
#include "ui_comm_form.h"
#include "ui_comm_form_form.h"
#include "ui_comm_tree_form.h"
#include "ui_tbar_btn.h"

#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QStatusBar>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<short> samples_of(ui_waveform_t *w)
{
    std::vector<short> v;
    w->get_wave_data()->read_all(v);
    return v;
}

// Fails the test on any warning about a connection made by signature.
struct connect_watch_t
{
    static QStringList &bad()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
    connect_watch_t()
    {
        bad().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            if (msg.contains("QObject::connect"))
                bad() << msg;
        });
    }
    ~connect_watch_t() { qInstallMessageHandler(previous); }
};

class MainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ui_register_meta_types();
        g_config_dir = QDir::currentPath();
        g_setting_file_path = g_config_dir + "/Setting.ini";
        g_data_dir = g_config_dir + "/data";
        QDir().mkpath(g_data_dir);
        g_window_counter = 1;
        build();
    }
    // A new window, whose first scan sees the instruments added so far.
    void build()
    {
        window.reset();
        window = std::make_unique<ui_ondrix_t>();
        window->resize(900, 600);
        window->show();
    }
    void TearDown() override
    {
        ui_reset_dialog_provider();
        for (QMdiSubWindow *sub : window->get_sub_window_list())
            if (auto *w = qobject_cast<ui_waveform_t *>(sub->widget()))
                w->set_saved(true); // close without questions
        window.reset();
    }

    // Save dialogs answer with the next path of the list.
    void answer_save_dialog(const QString &path)
    {
        ui_dialog_provider_t p;
        p.get_save_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        p.get_open_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        ui_set_dialog_provider(p);
    }

    QString here(const QString &name) const { return QDir::currentPath() + "/" + name; }

    QStringList usb_items() const
    {
        QStringList out;
        QTreeWidget *tree = window->comm_tree()->tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) != "Network Devices")
                out << tree->topLevelItem(i)->text(0);
        return out;
    }

    // Every scan of the window reaches simulated instruments only, and the module's
    // detection is answered here.
    instrument_env_t instruments;
    detect_script_t detect;
    std::unique_ptr<ui_ondrix_t> window;
};

} // namespace

TEST_F(MainWindow, DocumentTitlesFollowTheWindowCounter)
{
    connect_watch_t watch;
    EXPECT_EQ(window->open_new_wave_window(""), 0);
    EXPECT_EQ(window->open_new_wave_window(""), 0);
    EXPECT_EQ(window->open_new_wave_window("sine"), 0);
    EXPECT_EQ(window->get_sub_window_titles(), (QStringList{"Wave book1-wave1", "Wave book2-wave2", "Wave book3-sine"}));
    EXPECT_EQ(window->get_cur_wave_name(), "Wave book3-sine");
    EXPECT_EQ(window->current_wave()->get_window_num(), 3);
    EXPECT_FALSE(window->current_wave()->is_saved());
    EXPECT_EQ(window->create_named_wave_window(1, ""), 2);
    EXPECT_EQ(g_window_counter, 4);
    EXPECT_TRUE(watch.bad().isEmpty()) << watch.bad().join("\n").toStdString();
}

TEST_F(MainWindow, StatusBarFollowsTheDocuments)
{
    EXPECT_EQ(window->status_edit()->text(), " Current Status: Idle");
    EXPECT_EQ(window->scope_edit()->text(), "Oscilloscope: unavailable");
    EXPECT_EQ(window->awg_edit()->text(), "AWG: unavailable");
    window->open_new_wave_window("");
    window->timer_refresh_commtree_slot_func();
    EXPECT_EQ(window->status_edit()->text(), " Current Status: Normal");
    window->current_wave()->set_saved(true);
    window->close_cur_sub_window();
    EXPECT_EQ(window->current_wave(), nullptr);
    window->timer_refresh_commtree_slot_func();
    EXPECT_EQ(window->status_edit()->text(), " Current Status: Idle");
    window->update_arb_status(2);
    EXPECT_EQ(window->awg_edit()->text(), "AWG: available(2)");
    window->update_scope_status(1);
    EXPECT_EQ(window->scope_edit()->text(), "Oscilloscope: available(1)");
}

TEST_F(MainWindow, CloseAllStopsAtTheFirstRefusal)
{
    prompt_script_t prompts;
    for (int i = 0; i < 3; ++i)
        window->open_new_wave_window("");
    prompts.answers = {QMessageBox::No, QMessageBox::Cancel};
    QCloseEvent event;
    window->close_all_sub_windows(&event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(window->get_sub_window_list().size(), 2);
    EXPECT_EQ(prompts.texts.size(), 2); // the third document is never asked
}

TEST_F(MainWindow, UndoStillWorksAfterARefusedClose)
{
    prompt_script_t prompts;
    write_bytes(here("w.csv"), "xpos,value\n1,-1\n2,0.5\n3,1\n");
    window->open_file_slot_func(here("w.csv"));
    ui_waveform_t *doc = window->current_wave();
    ASSERT_NE(doc, nullptr);
    std::vector<short> before = samples_of(doc);
    doc->select_all();
    doc->invert_waveform();
    ASSERT_NE(samples_of(doc), before);

    prompts.answers = {QMessageBox::Cancel};
    window->close_cur_sub_window();
    ASSERT_EQ(window->get_sub_window_list().size(), 1);
    ASSERT_TRUE(window->undo_group()->stacks().contains(doc->get_undo_stack()));
    window->undo_action()->trigger();
    EXPECT_EQ(samples_of(doc), before);
}

TEST_F(MainWindow, OpenReadsEachFormatIntoANamedDocument)
{
    prompt_script_t prompts;
    write_bytes(here("sine.csv"), "xpos,value\n1,-1\n2,0\n3,1\n");
    write_bytes(here("raw.bin"), QByteArray("\x01\x00\xff\xff\x10\x00", 6));
    write_bytes(here("cols.dat"), "0 1\n1 2\n2 1.5\n");
    g_window_counter = 3;
    window->open_file_slot_func(here("sine.csv"));
    EXPECT_EQ(window->get_cur_wave_name(), "Wave book3-sine");
    EXPECT_EQ(samples_of(window->current_wave()), (std::vector<short>{-32767, 0, 32767}));
    EXPECT_EQ(*window->current_wave()->wave_object->get_wv_len(), 3u);
    // The new window's selection, made for its first 16,384 points, is fitted to the file's:
    // Waveform Math places copied samples at it.
    EXPECT_LE(window->current_wave()->get_select_range().end, 2.0);
    window->open_arg_file(here("sine.csv"));
    EXPECT_EQ(window->get_cur_wave_name(), "Wave book4-sine");
    window->open_file_slot_func(here("raw.bin"));
    EXPECT_EQ(samples_of(window->current_wave()), (std::vector<short>{1, -1, 16}));
    EXPECT_FLOAT_EQ(*window->current_wave()->wave_object->get_amp(), 6.0f);
    window->open_file_slot_func(here("cols.dat"));
    EXPECT_EQ(samples_of(window->current_wave()).size(), 3u);
    EXPECT_TRUE(prompts.texts.isEmpty());

    window->open_arg_file("");
    EXPECT_EQ(window->get_sub_window_list().size(), 4);
    EXPECT_TRUE(prompts.texts.isEmpty());
    // Backslashes are part of a file's name here: no such file, which the user is told.
    window->open_file_slot_func("C:\\waves\\x.csv");
    EXPECT_EQ(prompts.texts, QStringList{"File read failed, the file cannot be opened.\nThere is no such file."});
    EXPECT_EQ(window->get_sub_window_list().size(), 4);
}

// A file named at start-up is taken in the folder the program was started in, with or
// without a folder in its name, and the open dialog then starts in the file's folder.
// A ".." after a link leads where the system takes it: beside the link's target.
TEST_F(MainWindow, FileNamedAtStartUpIsTakenInTheStartFolder)
{
    prompt_script_t prompts;
    ASSERT_TRUE(QDir().mkpath(here("sub")));
    ASSERT_TRUE(QDir().mkpath(here("far/in")));
    ASSERT_EQ(::symlink("far/in", "link"), 0) << std::strerror(errno);
    write_bytes(here("b.csv"), "xpos,value\n1,-1\n2,0\n3,1\n");
    write_bytes(here("sub/c.csv"), "xpos,value\n1,1\n2,0\n3,-1\n");
    write_bytes(here("far/b.csv"), "xpos,value\n1,1\n2,1\n3,-1\n");
    const struct
    {
        QString name;
        const char *title;
        std::vector<short> samples;
        QString folder;
    } cases[] = {
        {"b.csv", "b", {-32767, 0, 32767}, QDir::currentPath()},
        {"./b.csv", "b", {-32767, 0, 32767}, QDir::currentPath()},
        {"sub/../b.csv", "b", {-32767, 0, 32767}, QDir::currentPath()},
        {"sub/c.csv", "c", {32767, 0, -32767}, here("sub")},
        {here("sub/c.csv"), "c", {32767, 0, -32767}, here("sub")},
        {"link/../b.csv", "b", {32767, 32767, -32767}, here("far")},
        {here("link/../b.csv"), "b", {32767, 32767, -32767}, here("far")},
    };
    int documents = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        g_window_counter = 5;
        window->open_arg_file(c.name);
        ASSERT_EQ(window->get_sub_window_list().size(), ++documents);
        EXPECT_EQ(window->get_cur_wave_name(), QString("Wave book5-") + c.title);
        EXPECT_EQ(samples_of(window->current_wave()), c.samples);
        EXPECT_EQ(get_last_file_path().toStdString(), c.folder.toStdString());
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("\n--\n").toStdString();
}

// A file that cannot be read leaves no document behind: after the reason the window it
// was to fill goes, without a save question; the document that was active stays active.
// The reason is what the open met: the file's format (an unknown extension, or none) or
// size, a file that cannot be opened with the system's reason (a missing file, a folder,
// a path through a file, a file the user may not read), an empty or headerless file, rows
// that give fewer than 2 values (the line that ended them no number, empty, or with an
// empty value), or a full disk for the samples read. Alike from File > Open and for a
// name given at start-up relative to the start's folder.
TEST_F(MainWindow, FailedOpenShowsTheReasonAndLeavesNoDocument)
{
    const QString too_small = "File read failed, the points of wave are too small.\nValid range:2 ~ 20M.";
    const QString keys = "\nA data header line holds \"Second,Volt\", \"xpos,value\", \"Time,Ampl\" or \"Second,Value\".";
    const QString no_header = "File read failed, no data header line was found." + keys;
    const QString no_dat_header =
        "File read failed, no data header line was found, and the first line does not start with a number." + keys;
    const QString unsupported =
        "File read failed, this file format is not supported.\nOnly '.csv', '.bin', and '.dat' format are supported.";
    const QString cannot_open = "File read failed, the file cannot be opened.\n";
    const QString empty = "File read failed, the file is empty.";
    const QString rows = "File read failed, the rows of the file cannot be read.\n";
    const QString full_disk =
        "File read failed, the samples could not be written to the program's working file.\nThe disk may be full.";
    // More samples than the disk takes, and a row that is no number after them.
    QByteArray many = "amp,2\r\noffset,0\r\nfrequency,1000\r\nphase,0\r\nxpos,value\r\n";
    QByteArray many_dat;
    for (int row = 1; row <= 100000; ++row) {
        many += QByteArray::number(row) + (row % 2 ? ",0.5\r\n" : ",-0.5\r\n");
        many_dat += QByteArray::number(row) + (row % 2 ? " 0.5\n" : " -0.5\n");
    }
    many += "100001,abc\r\n100002,1\r\n";
    const rlim_t disk = 64 << 10;
    const struct
    {
        const char *name;
        const char *bytes; // nullptr: no such file
        QString text;
        rlim_t disk = 0; // the room on the disk while the file opens, 0 without a limit
        bool locked = false; // a file of mode 000
    } cases[] = {
        {"one.csv", "xpos,value\n1,0.5\n", too_small},
        {"x.txt", "1,2\n", unsupported},
        {"wave", "1,2\n", unsupported},      // no extension
        {"a.b/wave", "1,2\n", unsupported},  // no extension, a dot in the folder
        {"missing.csv", nullptr, cannot_open + "There is no such file."},
        {"missing.dat", nullptr, cannot_open + "There is no such file."},
        {"missing.bin", nullptr, cannot_open + "There is no such file."},
        {"folder.csv", nullptr, cannot_open + "It is a folder."},
        {"folder.dat", nullptr, cannot_open + "It is a folder."},
        {"folder.bin", nullptr, cannot_open + "It is a folder."},
        {"file/x.csv", nullptr, cannot_open + "A part of its path is not a folder."},
        {"locked.csv", "xpos,value\n1,0.5\n2,1\n", cannot_open + "Permission denied.", 0, true},
        {"locked.dat", "1 0.5\n2 1\n", cannot_open + "Permission denied.", 0, true},
        {"locked.bin", "\x01\x02\x03\x04", cannot_open + "Permission denied.", 0, true},
        {"empty.csv", "", empty},
        {"empty.dat", "", empty},
        {"no_key_word.csv", "Date,Value\n1,2\n2,3\n", no_header},
        {"time_voltage.csv", "time,voltage\r\n0,1\r\n1,2\r\n", no_header},
        {"letters.dat", "Time Volt\n1 2\n2 3\n", no_dat_header},
        {"rows.csv", "xpos,value\r\n1,0.5\r\n2,abc\r\n3,1\r\n",
         rows + "Line 3 is not a number, and fewer than 2 values come before it."},
        {"empty_line.dat", "0.5\n\n1\n", rows + "Line 2 is empty, and fewer than 2 values come before it."},
        {"blank_line.dat", "0.5\r\n \t\r\n1\r\n", rows + "Line 2 is empty, and fewer than 2 values come before it."},
        {"empty_value.csv", "xpos,value\n1,0.5\n2,\n3,1\n",
         rows + "The value in line 3 is empty, and fewer than 2 values come before it."},
        {"blank_value.dat", "1 0.5\n2 \n3 1\n",
         rows + "The value in line 2 is empty, and fewer than 2 values come before it."},
        {"full_rows.csv", many.constData(), full_disk, disk},
        {"full.dat", many_dat.constData(), full_disk, disk},
        {"full.bin", many.constData(), full_disk, disk},
    };
    ASSERT_TRUE(QDir().mkpath(here("a.b")));
    for (const auto &c : cases) {
        QFile::remove(here(c.name));
        if (c.bytes)
            write_bytes(here(c.name), c.bytes);
        if (c.locked) {
            ASSERT_TRUE(QFile::setPermissions(here(c.name), QFileDevice::Permissions()));
        }
    }
    for (const char *folder : {"folder.csv", "folder.dat", "folder.bin"})
        ASSERT_TRUE(QDir().mkpath(here(folder)));
    write_bytes(here("file"), "");
    write_bytes(here("good.csv"), "xpos,value\n1,-1\n2,1\n");
    write_bytes(here("other.csv"), "xpos,value\n1,1\n2,-1\n");
    for (bool with_open_document : {false, true}) {
        // Two documents: the one active is not the first.
        if (with_open_document) {
            window->open_file_slot_func(here("good.csv"));
            window->open_file_slot_func(here("other.csv"));
        }
        QMdiSubWindow *const active = window->get_cur_sub_window();
        const int before = window->get_sub_window_list().size();
        for (bool at_start_up : {false, true}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.name) + (at_start_up ? ", named at start-up" : ", File > Open"));
                prompt_script_t prompts;
                {
                    std::unique_ptr<test_fsize_limit_t> full;
                    if (c.disk) {
                        full = std::make_unique<test_fsize_limit_t>(c.disk);
                        ASSERT_TRUE(full->ok());
                    }
                    std::unique_ptr<test_file_modes_hold_t> modes;
                    if (c.locked) {
                        modes = std::make_unique<test_file_modes_hold_t>();
                        ASSERT_TRUE(modes->ok());
                    }
                    if (at_start_up)
                        window->open_arg_file(c.name);
                    else
                        window->open_file_slot_func(here(c.name));
                }
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(prompts.texts.join("\n--\n").toStdString(), c.text.toStdString());
                EXPECT_EQ(window->get_sub_window_list().size(), before);
                EXPECT_EQ(window->current_wave() != nullptr, with_open_document);
                EXPECT_EQ(window->get_cur_sub_window(), active);
                if (with_open_document) {
                    EXPECT_TRUE(active->windowTitle().endsWith("-other"));
                    EXPECT_EQ(window->get_cur_wave_name(), active->windowTitle());
                    EXPECT_EQ(samples_of(window->current_wave()), (std::vector<short>{32767, -32767}));
                    EXPECT_EQ(window->undo_group()->activeStack(), window->current_wave()->get_undo_stack());
                }
                EXPECT_EQ(window->undo_group()->stacks().size(), before);
            }
        }
    }
}

// A file whose data ends with a line end, or with blank lines or blanks after the last
// value, opens whole and says nothing: nothing was left unread. So does a file of two
// columns with empty lines or lines of blanks between its rows.
TEST_F(MainWindow, CleanFileEndOpensWithoutAMessage)
{
    const QByteArray one_column = read_bytes(QString::fromStdString(test_source_path("tests/data/files/one_column.dat")));
    ASSERT_EQ(one_column, "-1\n0\n1\n");
    const std::pair<const char *, QByteArray> cases[] = {
        {"one_column.dat", one_column},
        {"one_column_crlf.dat", "-1\r\n0\r\n1\r\n"},
        {"blank_lines.dat", one_column + "\n  \n\t\r\n"},
        {"blanks_after.dat", "-1\n0\n1  "},
        {"blank_lines.csv", "xpos,value\r\n1,-1\r\n2,0\r\n3,1\r\n\r\n \r\n"},
        {"blanks_between.dat", "1 -1\n  \n2 0\n\n \t \n3 1\n"},
        {"blanks_between_tab.dat", "1\t-1\r\n\t\r\n2\t0\r\n \r\n3\t1\r\n"},
        {"blanks_between.csv", "xpos,value\n1,-1\n \n2,0\n\n3,1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        write_bytes(here(c.first), c.second);
        prompt_script_t prompts;
        window->open_file_slot_func(here(c.first));
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        ASSERT_NE(window->current_wave(), nullptr);
        EXPECT_EQ(samples_of(window->current_wave()), (std::vector<short>{-32767, 0, 32767}));
        EXPECT_EQ(*window->current_wave()->wave_object->get_wv_len(), 3u);
    }
}

// A row that is no number, or is empty, ends what is read: the document opens with the
// values before it, and a warning after it names the line (header lines counted), says
// what it holds, and gives the count read.
TEST_F(MainWindow, OpenStoppedByARowThatIsNoNumberWarnsAfterTheDocumentOpens)
{
    struct
    {
        const char *name;
        const char *head;
        char separator; // 0: one column, the rows are the values
        const char *bad;
        const char *warning;
    } cases[] = {
        {"big.csv", "xpos,value\n", ',', "1e+40",
         "Line 51 is not a number: the 49 values before it were read, the rest of the file was not."},
        {"letters.csv", "xpos,value\n", ',', "abc",
         "Line 51 is not a number: the 49 values before it were read, the rest of the file was not."},
        {"nan.dat", "", ' ', "nan",
         "Line 50 is not a number: the 49 values before it were read, the rest of the file was not."},
        {"empty_value.csv", "xpos,value\n", ',', "",
         "The value in line 51 is empty: the 49 values before it were read, the rest of the file was not."},
        {"blank_value.dat", "", '\t', " ",
         "The value in line 50 is empty: the 49 values before it were read, the rest of the file was not."},
        {"empty_value_then_more.csv", "xpos,value\n", ',', ",-0.5",
         "The value in line 51 is empty: the 49 values before it were read, the rest of the file was not."},
        {"blank_value_then_more.csv", "xpos,value\n", ',', " ,x",
         "The value in line 51 is empty: the 49 values before it were read, the rest of the file was not."},
        {"empty_line.dat", "", 0, "",
         "Line 50 is empty: the 49 values before it were read, the rest of the file was not."},
        {"blank_line.dat", "", 0, "\t ",
         "Line 50 is empty: the 49 values before it were read, the rest of the file was not."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = c.head;
        for (int row = 1; row <= 100; ++row)
            text += (c.separator ? QByteArray::number(row) + c.separator : QByteArray()) +
                    (row == 50 ? QByteArray(c.bad) : QByteArray::number(row % 7 - 3)) + "\n";
        write_bytes(here(c.name), text);
        const int before = window->get_sub_window_list().size();
        prompt_script_t prompts;
        window->open_file_slot_func(here(c.name));
        ASSERT_EQ(prompts.texts, QStringList{c.warning});
        ASSERT_EQ(window->get_sub_window_list().size(), before + 1);
        ui_waveform_t *doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(samples_of(doc).size(), 49u);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), 49u);
        EXPECT_TRUE(window->undo_group()->stacks().contains(doc->get_undo_stack()));
    }
}

// The warnings and the failure texts of an open, in Chinese; a reason of the system
// that the program does not name itself comes as the system words it.
TEST_F(MainWindow, TextsOfAnOpenAreTranslated)
{
    ASSERT_TRUE(ui_install_language(true));
    struct uninstall_t
    {
        ~uninstall_t() { ui_remove_language(); }
    } uninstall;
    QByteArray warn = "xpos,value\n", warn_empty = "xpos,value\n", warn_empty_line;
    for (int row = 1; row <= 100; ++row) {
        warn += QByteArray::number(row) + "," + (row == 50 ? "abc" : "0.5") + "\n";
        warn_empty += QByteArray::number(row) + "," + (row == 50 ? "" : "0.5") + "\n";
        warn_empty_line += row == 50 ? "\n" : "0.5\n";
    }
    const QString keys = QString::fromUtf8("\n数据标题行应包含 \"Second,Volt\"、\"xpos,value\"、\"Time,Ampl\" 或 \"Second,Value\"。");
    const QString cannot_open = QString::fromUtf8("文件读取失败，无法打开文件。\n");
    const QString rows = QString::fromUtf8("文件读取失败，无法读取文件的数据行。\n");
    const QString long_name = QString(300, 'x') + ".csv";
    const struct
    {
        QString name;
        QByteArray bytes; // a null array: no such file
        QString text;
        bool locked = false;
    } cases[] = {
        {"warn.csv", warn, QString::fromUtf8("第 51 行不是数字：已读取其前的 49 个数值，文件的其余部分未读取。")},
        {"warn_empty.csv", warn_empty, QString::fromUtf8("第 51 行的数值为空：已读取其前的 49 个数值，文件的其余部分未读取。")},
        {"warn_empty_line.dat", warn_empty_line, QString::fromUtf8("第 50 行为空：已读取其前的 49 个数值，文件的其余部分未读取。")},
        {"rows.csv", "xpos,value\n1,abc\n2,1\n", rows + QString::fromUtf8("第 2 行不是数字，其前的数值少于 2 个。")},
        {"rows_empty.csv", "xpos,value\n1,\n2,1\n", rows + QString::fromUtf8("第 2 行的数值为空，其前的数值少于 2 个。")},
        {"rows_empty_line.dat", "0.5\n\n1\n", rows + QString::fromUtf8("第 2 行为空，其前的数值少于 2 个。")},
        {"empty.csv", "", QString::fromUtf8("文件读取失败，文件为空。")},
        {"no_key_word.csv", "time,voltage\n0,1\n1,2\n", QString::fromUtf8("文件读取失败，未找到数据标题行。") + keys},
        {"no_key_word.dat", "Time Volt\n1 2\n2 3\n",
         QString::fromUtf8("文件读取失败，未找到数据标题行，且首行不以数字开头。") + keys},
        {"missing.csv", QByteArray(), cannot_open + QString::fromUtf8("文件不存在。")},
        {"folder.csv", QByteArray(), cannot_open + QString::fromUtf8("这是一个文件夹。")},
        {"file/x.csv", QByteArray(), cannot_open + QString::fromUtf8("路径中有一部分不是文件夹。")},
        {"locked.csv", "xpos,value\n1,1\n2,2\n", cannot_open + QString::fromUtf8("没有读取此文件的权限。"), true},
        {long_name, QByteArray(), cannot_open + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)) + "."},
    };
    ASSERT_TRUE(QDir().mkpath(here("folder.csv")));
    write_bytes(here("file"), "");
    prompt_script_t prompts;
    QStringList want;
    for (const auto &c : cases) {
        if (!c.bytes.isNull())
            write_bytes(here(c.name), c.bytes);
        if (c.locked) {
            ASSERT_TRUE(QFile::setPermissions(here(c.name), QFileDevice::Permissions()));
        }
        test_file_modes_hold_t modes;
        ASSERT_TRUE(modes.ok());
        window->open_file_slot_func(here(c.name));
        want << c.text;
    }
    {
        write_bytes(here("big.bin"), QByteArray(200000, '\x01'));
        test_fsize_limit_t full(64 << 10);
        ASSERT_TRUE(full.ok());
        window->open_file_slot_func(here("big.bin"));
        want << QString::fromUtf8("文件读取失败，无法将采样点写入程序的工作文件。\n磁盘可能已满。");
    }
    EXPECT_EQ(prompts.texts.join("\n--\n").toStdString(), want.join("\n--\n").toStdString());
}

TEST_F(MainWindow, SaveAsWritesWhatTheFileLayerWritesAndRenames)
{
    write_bytes(here("src.csv"), "xpos,value\n1,-1\n2,0.25\n3,1\n4,0\n");
    window->open_file_slot_func(here("src.csv"));
    ui_waveform_t *doc = window->current_wave();
    const int num = doc->get_window_num();
    for (const char *name : {"out.csv", "out.bin"}) {
        doc->set_saved(false);
        answer_save_dialog(here(name));
        EXPECT_TRUE(window->save_as_file());
        EXPECT_TRUE(doc->is_saved());
        EXPECT_EQ(window->get_cur_wave_name(), QString("Wave book%1-out").arg(num));
        EXPECT_EQ(window->get_cur_sub_window()->windowTitle(), window->get_cur_wave_name());

        std::string ref = lib_file_path_bytes(here(QString("ref_") + name));
        cfg_file_main_t file(ref);
        cfg_if_wv_t *wave = doc->wave_object;
        file.reader->set_points(*wave->get_wv_len());
        file.reader->set_freq(*wave->get_freq());
        file.reader->set_amp(*wave->get_amp());
        file.reader->set_offset(*wave->get_offset());
        file.reader->set_phase(*wave->get_phase());
        ASSERT_GE(file.save_outside_file(ref, wave), 0);
        EXPECT_EQ(read_bytes(here(name)), read_bytes(here(QString("ref_") + name))) << name;
    }
    EXPECT_FALSE(window->save_file()); // saved already: nothing to do
}

// Save As and File > Open give the document its frequency back as it was, to the last
// bit of the double.
TEST_F(MainWindow, SaveAsAndOpenGiveTheFrequencyBackExactly)
{
    const double freqs[] = {0.0276985931, 1.0 / 3.0, 1e-7, 123456789.123456789, 20000000.0 / 16384, 1000.0};
    window->open_new_wave_window("");
    int n = 0;
    for (double freq : freqs) {
        SCOPED_TRACE(freq);
        // Each file is saved from the document the last one opened into.
        ui_waveform_t *doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        doc->wave_object->set_freq(freq);
        const QString path = here(QString("freq%1.csv").arg(++n));
        answer_save_dialog(path);
        ASSERT_TRUE(window->save_as_file());
        prompt_script_t prompts;
        window->open_file_slot_func(path);
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        ASSERT_NE(window->current_wave(), doc);
        EXPECT_EQ(*window->current_wave()->wave_object->get_freq(), freq);
    }
}

TEST_F(MainWindow, FailedSaveKeepsTheDocumentUnsaved)
{
    prompt_script_t prompts;
    window->open_new_wave_window("");
    ui_waveform_t *doc = window->current_wave();
    write_bytes(here("plain"), "not a folder");
    answer_save_dialog(here("plain/w.csv"));
    EXPECT_FALSE(window->save_as_file());
    EXPECT_FALSE(doc->is_saved());
    EXPECT_EQ(window->get_cur_wave_name(), "Wave book1-wave1");
    ASSERT_EQ(prompts.texts.size(), 1);

    // Closing after Yes to the save question, with a save that fails: the document stays.
    prompts.answers = {QMessageBox::Yes};
    window->close_cur_sub_window();
    EXPECT_EQ(window->get_sub_window_list().size(), 1);
}

// A waveform no text file can hold is refused before anything is written, with the
// reason; .bin takes any length.
TEST_F(MainWindow, TextSaveOfAWaveformTextFilesCannotHoldSaysWhy)
{
    const struct
    {
        uint32 points;
        const char *path;
        const char *reason;
    } cases[] = {
        {20971521, "long.csv", "too large"},
        {1, "one.csv", "too small"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        prompt_script_t prompts;
        window->open_new_wave_window("");
        ui_waveform_t *doc = window->current_wave();
        ASSERT_TRUE(doc->get_wave_data()->resize(c.points, 0));
        QFile::remove(here(c.path));
        answer_save_dialog(here(c.path));
        EXPECT_FALSE(window->save_as_file());
        EXPECT_FALSE(doc->is_saved());
        EXPECT_FALSE(QFile::exists(here(c.path)));
        ASSERT_EQ(prompts.texts.size(), 1);
        EXPECT_TRUE(prompts.texts[0].contains(c.reason)) << prompts.texts[0].toStdString();
        EXPECT_TRUE(prompts.texts[0].contains(".bin"));
    }
}

TEST_F(MainWindow, CancelledSaveDialogOnCloseKeepsTheDocument)
{
    prompt_script_t prompts;
    window->open_new_wave_window("");
    answer_save_dialog(QString());
    prompts.answers = {QMessageBox::Yes};
    window->close_cur_sub_window();
    EXPECT_EQ(window->get_sub_window_list().size(), 1);
    EXPECT_FALSE(window->current_wave()->is_saved());
}

// Print and Print Preview render the document's plot onto the printer the dialog set up
// (here a PDF file); a refused print dialog prints nothing.
TEST_F(MainWindow, PrintAndPreviewRenderThePlot)
{
    window->open_new_wave_window("");
    const struct
    {
        const char *name;
        bool preview;
        bool accepted;
        QPrinter::ColorMode colour;
    } cases[] = {
        {"print.pdf", false, true, QPrinter::Color},
        {"refused.pdf", false, false, QPrinter::Color},
        {"preview.pdf", true, true, QPrinter::GrayScale},
    };
    for (const auto &c : cases) {
        const QString pdf = here(c.name);
        auto set_up = [pdf, c](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setColorMode(c.colour);
        };
        ui_dialog_provider_t p;
        p.exec_print_dialog = [set_up, c](QWidget *, QPrinter &printer) {
            set_up(printer);
            return c.accepted;
        };
        p.exec_print_preview = [set_up](QWidget *, QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            set_up(printer);
            paint(&printer);
        };
        ui_set_dialog_provider(p);
        if (c.preview)
            window->print_preview();
        else
            window->print_wave();
        EXPECT_EQ(read_bytes(pdf).startsWith("%PDF"), c.accepted) << c.name;
    }
}

// The debug lines written while it lives.
struct log_capture_t
{
    static QStringList &lines()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
    log_capture_t()
    {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { lines() << m; });
    }
    ~log_capture_t() { qInstallMessageHandler(previous); }
};

TEST_F(MainWindow, InstrumentTreeSitsInTheDockAndMakesTheFirstScan)
{
    const QString gen = QString::fromStdString(instruments.add_usb(sim_generator_profile(2)));
    const int searches = instruments.searches();
    build();
    ui_comm_tree_form_t *tree = window->comm_tree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(instruments.searches(), searches + 1);
    EXPECT_FALSE(tree->isWindow());
    EXPECT_TRUE(tree->isVisible());
    QDockWidget *dock = nullptr;
    for (QWidget *w = tree->parentWidget(); w && !dock; w = w->parentWidget())
        dock = qobject_cast<QDockWidget *>(w);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(usb_items(), QStringList{gen});
}

// The tick only reads the tree's list: the counts of the last scan, no new search.
TEST_F(MainWindow, StatusBarCountsTheInstrumentsAtTheTick)
{
    instruments.add_usb(sim_generator_profile(2));
    instruments.add_usb(sim_generator_profile(4));
    instruments.add_usb(sim_scope_profile(2));
    build();
    EXPECT_EQ(window->awg_edit()->text(), "AWG: unavailable");
    const int searches = instruments.searches();
    window->timer_refresh_commtree_slot_func();
    EXPECT_EQ(window->awg_edit()->text(), "AWG: available(2)");
    EXPECT_EQ(window->scope_edit()->text(), "Oscilloscope: available(1)");
    EXPECT_EQ(instruments.searches(), searches);
}

// Each device message is one device-change refresh: a search, and a rescan only when the
// number of USB instruments changed; then the control-panel menu is rebuilt.
TEST_F(MainWindow, DeviceMessageRefreshesTheTreeOnce)
{
    const std::string first = instruments.add_usb(sim_generator_profile(2));
    const std::string second = instruments.add_usb(sim_generator_profile(2));
    instruments.unplug(second);
    build();
    instruments.journal().clear();
    instruments.plug(second);
    const int searches = instruments.searches();
    ASSERT_TRUE(window->handle_device_message(0x0219, 0x8000));
    // One search for the tree and one for the control-panel menu.
    EXPECT_EQ(instruments.searches(), searches + 2);
    EXPECT_EQ(detect.calls, 1);
    EXPECT_EQ(usb_items(), (QStringList{QString::fromStdString(first), QString::fromStdString(second)}));
    window->timer_refresh_commtree_slot_func();
    EXPECT_EQ(window->awg_edit()->text(), "AWG: available(2)");

    // The same count again: one search and nothing else.
    instruments.journal().clear();
    ASSERT_TRUE(window->handle_device_message(0x0219, 0x8004));
    EXPECT_EQ(instruments.searches(), searches + 4);
    EXPECT_TRUE(instruments.journal().entries().empty());
}

// Refresh from the Communication menu and from the tool bar rescans and identifies
// everything again, also with an unchanged count.
TEST_F(MainWindow, RefreshCommandsRescanEverything)
{
    const std::string gen = instruments.add_usb(sim_generator_profile(2));
    build();
    struct refresh_case_t
    {
        const char *name;
        std::function<void(ui_ondrix_t &)> run;
    };
    const refresh_case_t cases[] = {
        {"menu", [](ui_ondrix_t &w) { w.commands.comm_refresh->trigger(); }},
        {"button", [](ui_ondrix_t &w) { QTest::mouseClick(w.commands.btn_refresh, Qt::LeftButton); }},
    };
    for (const refresh_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        instruments.journal().clear();
        const int searches = instruments.searches();
        c.run(*window);
        EXPECT_EQ(instruments.searches(), searches + 1);
        EXPECT_EQ(instruments.opened(), std::vector<std::string>{gen});
    }
}

TEST_F(MainWindow, TreeRequestsReachTheCommunicationOpener)
{
    const std::string gen = instruments.add_usb(sim_generator_profile(2));
    build();
    QTreeWidget *tree = window->comm_tree()->tree();
    QTreeWidgetItem *item = tree->findItems(QString::fromStdString(gen), Qt::MatchExactly)[0];
    menu_script_t menus;
    menus.picks = {"Read waveform from AWG"};
    // Near the item's left end: its text is wider than the dock.
    const QPoint at(tree->visualItemRect(item).left() + 30, tree->visualItemRect(item).center().y());
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(menus.shown.size(), 1);
    const QList<ui_comm_form_t *> forms = window->findChildren<ui_comm_form_t *>();
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0]->get_mode(), 1);
    EXPECT_EQ(forms[0]->form()->instrument_table->item(0, 3)->text(), QString::fromStdString(gen));
    delete forms[0];
}

TEST_F(MainWindow, CommandsWithoutADocumentSayHow)
{
    prompt_script_t prompts;
    EXPECT_FALSE(window->save_file());
    window->print_wave();
    ASSERT_EQ(prompts.texts.size(), 2);
    EXPECT_EQ(prompts.texts[0], "No waveform exit.\nPlease create or open a waveform first.");
}

TEST_F(MainWindow, DeviceChangeMessagesEmitOnce)
{
    QSignalSpy spy(window.get(), SIGNAL(refreash_dev_conn_signal()));
    EXPECT_TRUE(window->handle_device_message(0x0219, 0x8000));
    EXPECT_TRUE(window->handle_device_message(0x0219, 0x8004));
    EXPECT_FALSE(window->handle_device_message(0x0219, 0x0007));
    EXPECT_FALSE(window->handle_device_message(0x0219, 0x8001));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(MainWindow, ToolsWithoutADocumentSayHow)
{
    prompt_script_t prompts;
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>();
    // Without a document the tools that need one only say so, and open nothing.
    window->open_send_comm_form(0);
    window->open_wvmath_form();
    window->open_filter_form();
    window->open_window_form();
    EXPECT_EQ(window->findChildren<QDialog *>(), dialogs);
    const QString no_wave = "No waveform exit.\nPlease create or open a waveform first.";
    EXPECT_EQ(prompts.texts, (QStringList{no_wave, no_wave, no_wave, no_wave}));
}

TEST_F(MainWindow, ConstructionConnectsEverythingByName)
{
    connect_watch_t watch;
    ui_ondrix_t another;
    another.open_new_wave_window("");
    EXPECT_TRUE(watch.bad().isEmpty()) << watch.bad().join("\n").toStdString();
}

TEST_F(MainWindow, ExitWithEveryDocumentAgreeingLogsOnce)
{
    prompt_script_t prompts;
    window->open_new_wave_window("");
    window->open_new_wave_window("");
    prompts.answers = {QMessageBox::No, QMessageBox::No};
    QStringList seen;
    static QStringList *sink;
    sink = &seen;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
    window->exit_app();
    qInstallMessageHandler(previous);
    EXPECT_FALSE(window->has_waveform_window());
    EXPECT_EQ(seen.count("Application Exit\r\n\r\n"), 1);
}


namespace {

// Space the text of a line edit needs, as the edit draws it.
int text_room(const QLineEdit *e)
{
    return e->fontMetrics().horizontalAdvance(e->text()) + 8;
}

} // namespace

// At a common window size under the application's style sheet, the status bar's texts and
// the instrument list's heading show whole, in both languages and every status.
TEST_F(MainWindow, StatusBarAndDockShowTheirTextsWhole)
{
    ui_install_style_sheet();
    for (const bool chinese : {false, true}) {
        language_scope_t language(chinese);
        build();
        window->resize(1400, 800);
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        QApplication::processEvents();
        const QList<QLineEdit *> lines = window->statusBar()->findChildren<QLineEdit *>("ondrx_sbar_lineedit");
        ASSERT_EQ(lines.size(), 3);
        for (const bool normal : {false, true}) {
            window->update_cur_status(normal);
            window->update_scope_status(normal ? 12 : 0);
            window->update_arb_status(normal ? 12 : 0);
            QApplication::processEvents();
            for (QLineEdit *e : lines)
                EXPECT_LE(text_room(e), e->width()) << e->text().toStdString();
        }
        QTreeWidget *tree = window->comm_tree()->tree();
        const QString heading = tree->headerItem()->text(0);
        EXPECT_LE(tree->header()->fontMetrics().horizontalAdvance(heading) + tree->iconSize().width() + 12,
                  tree->header()->width())
            << heading.toStdString();
        const QString dir = qEnvironmentVariable("ONDRIX_LOOK_DIR");
        if (!dir.isEmpty())
            window->grab().save(dir + (chinese ? "/main_window_zh.png" : "/main_window.png"));
    }
    qApp->setStyleSheet(QString());
}

// A long sine opened from a file is drawn at its full height on the document's plot,
// however many of its periods each display point stands for.
TEST_F(MainWindow, LongSineOpensDrawnAtItsHeight)
{
    for (const int n : {400000, 4000000}) {
        SCOPED_TRACE(std::to_string(n) + " samples");
        QByteArray bytes(2 * n, '\0');
        short lo = 0, hi = 0;
        for (int i = 0; i < n; ++i) {
            const short v = static_cast<short>(std::lround(32767.0 * std::sin(2.0 * M_PI * (i % 1000) / 1000.0)));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            std::memcpy(bytes.data() + 2 * i, &v, 2);
        }
        write_bytes(here("sine.bin"), bytes);
        window->open_file_slot_func(here("sine.bin"));
        ui_waveform_t *doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->get_wave_data()->samples.size(), uint32(n));
        const QwtPlotCurve *curve = doc->plot->get_curve(0);
        EXPECT_EQ(curve->dataSize(), 6000u); // 3000 points, each a stroke of two values
        EXPECT_LE(curve->minYValue(), lo * 0.99);
        EXPECT_GE(curve->maxYValue(), hi * 0.99);
        const QString dir = qEnvironmentVariable("ONDRIX_LOOK_DIR");
        if (!dir.isEmpty())
            window->grab().save(dir + QString("/long_sine_%1.png").arg(n));
    }
}
