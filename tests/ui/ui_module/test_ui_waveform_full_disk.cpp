// The edits of a document on a disk with little room left, driven through the main window
// as a user drives them: an edit is made whole, or it is refused with one message that
// names the disk, and nothing changes: not the document, not the copy buffer.
#include "document_keys_fixture.h"
#include "test_small_disk.h"

#include "ui_equation_form_form.h"
#include "ui_filter_form_form.h"
#include "ui_window_form_form.h"
#include "ui_wvmath_form_form.h"
#include "ui_coustom_comb.h"
#include "ui_dialog_provider.h"
#include "ui_wv_property_form.h"
#include "cfg_if_digwv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString disk_full = "There is not enough room on the disk.\nPlease free some space on the disk, and try again.";

// Samples of every code region, none repeating within a short stretch.
std::vector<short int> spread(uint32 n)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(int((i * 2654u) % 60000u) - 30000);
    return v;
}

std::vector<short int> negated(std::vector<short int> v, size_t a, size_t b) // [a, b)
{
    for (size_t i = a; i < b; ++i)
        v[i] = static_cast<short int>(-v[i]);
    return v;
}

std::vector<short int> mirrored(std::vector<short int> v, size_t a, size_t b) // [a, b)
{
    std::reverse(v.begin() + long(a), v.begin() + long(b));
    return v;
}

// The digital editor's pattern on opening: all channels toggling, starting high.
std::vector<short int> clock_words(size_t n)
{
    std::vector<short int> v(n, 0);
    for (size_t i = 0; i < n; i += 2)
        v[i] = -1;
    return v;
}

// Types a value into a field and leaves the field, as Tab does: Enter would also press OK.
void type_and_leave(ui_frame_t *frame, const QString &text)
{
    frame->unit_combx->reset_unit();
    frame->spinbox->selectAll();
    QTest::keyClicks(frame->spinbox, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(frame->spinbox, &out);
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// What a user can see of a document: its samples and their count, the scale they are
// read at, and what the copy buffer holds.
struct doc_state_t
{
    std::vector<short int> samples;
    uint32 count = 0;
    float amp = 0, offset = 0, object_amp = 0, object_offset = 0;
    std::vector<short int> copy;
    float copy_amp = 0, copy_offset = 0;
    lib_wv_type_t type = LIB_WV_NONE;
};

// The main window with the whole small disk free, whatever a test left filled.
class SmallDisk : public DocumentKeys
{
protected:
    void SetUp() override
    {
        test_working_disk().free_room();
        DocumentKeys::SetUp();
    }
    void TearDown() override
    {
        test_working_disk().free_room();
        DocumentKeys::TearDown();
    }
    // A new document of `points` samples, the current one: its file is grown, not written.
    void open_document(uint32 points)
    {
        window->set_new_wave_param(points, 1000.0f);
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        window->reset_new_wave_param();
        doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
    }
};

class FullDisk : public SmallDisk
{
protected:
    static constexpr uint32 n = 200000;
    // Less than any of the edits below writes: a third of the document's file.
    static constexpr uint64 little = 128u << 10;

    void SetUp() override
    {
        SmallDisk::SetUp();
        open_document(n);
        set_doc_samples(doc, spread(n));
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
        doc->commit_edit();
        // What was copied before: a Copy or Cut that is refused keeps it.
        drag_zone(100, 199);
        key(Qt::Key_C);
        ASSERT_EQ(copy_buffer(), slice(spread(n), 100, 200));
    }

    doc_state_t state() const
    {
        doc_state_t s;
        s.samples = doc_samples(doc);
        s.count = *doc->wave_object->get_wv_len();
        s.amp = doc->get_wave_data()->amp;
        s.offset = doc->get_wave_data()->offset;
        s.object_amp = *doc->wave_object->get_amp();
        s.object_offset = *doc->wave_object->get_offset();
        s.copy = copy_buffer();
        s.copy_amp = doc->get_data()->amp;
        s.copy_offset = doc->get_data()->offset;
        s.type = doc->wave_object->get_wv_type();
        return s;
    }

    static void expect_same(const doc_state_t &a, const doc_state_t &b)
    {
        EXPECT_EQ(a.samples == b.samples, true) << "samples";
        EXPECT_EQ(a.count, b.count) << "count";
        EXPECT_EQ(a.amp, b.amp) << "amplitude";
        EXPECT_EQ(a.offset, b.offset) << "offset";
        EXPECT_EQ(a.object_amp, b.object_amp);
        EXPECT_EQ(a.object_offset, b.object_offset);
        EXPECT_EQ(a.copy == b.copy, true) << "copy buffer: " << a.copy.size() << " samples, was " << b.copy.size();
        EXPECT_EQ(a.copy_amp, b.copy_amp);
        EXPECT_EQ(a.copy_offset, b.copy_offset);
        EXPECT_EQ(a.type, b.type);
    }

    void zone() { drag_zone(20000, 179999); }

    template <typename T> T *tool() { return open_dialog<T>(window.get()); }

    // Digital Wave from the tool bar, then OK on its pattern when the editor opened.
    void digital_ok()
    {
        click(window->commands.btn_digital);
        if (ui_digtal_wave_form_t *e = tool<ui_digtal_wave_form_t>())
            click(e->get_form()->btn_ok);
    }
    template <typename T> void press(T *form, QPushButton *b)
    {
        ASSERT_NE(form, nullptr);
        click(b);
    }

    static QString on_disk(const QString &name)
    {
        return QString::fromStdString(test_working_disk().path()) + "/" + name;
    }
    // File > Save As, its dialog answered with `name` in the working folder.
    void save_as(const QString &name)
    {
        ui_dialog_provider_t p;
        const QString path = on_disk(name);
        p.get_save_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        ui_set_dialog_provider(p);
        window->controls.file_save_as->trigger();
    }
};

struct disk_case_t
{
    const char *name;
    std::function<void()> prepare; // with room enough
    std::function<void()> edit;    // with the room of the row
    // The state after the edit with room enough, from the state before.
    std::function<doc_state_t(doc_state_t)> done;
    // After the checks: what the edit left open is closed.
    std::function<void()> finish;
    // What the edit shows besides the document, made or refused.
    std::function<void(bool made)> check = nullptr;
    // An edit that needs a page only is refused with no room at all, not with little.
    bool no_room = false;
};

// Every edit, with little room and with room enough: refused whole with the one message
// that names the disk, or made whole without a word.
TEST_F(FullDisk, AnEditIsMadeWholeOrRefusedWithTheReason)
{
    const auto nothing = [] {};
    const auto keep = [](doc_state_t s) { return s; };
    const auto took_copy = [](size_t a, size_t b) {
        return [a, b](doc_state_t s) {
            s.copy = slice(s.samples, a, b);
            s.copy_amp = s.amp;
            s.copy_offset = s.offset;
            return s;
        };
    };
    const auto took_cut = [took_copy](size_t a, size_t b) {
        return [=](doc_state_t s) {
            s = took_copy(a, b)(s);
            s.samples = concat({slice(s.samples, 0, a), slice(s.samples, b, n)});
            s.count = uint32(s.samples.size());
            return s;
        };
    };
    // A tool's result into the document: new samples of the same count.
    const auto changed = [this](doc_state_t s) {
        const doc_state_t now = state();
        EXPECT_NE(now.samples, s.samples) << "the edit was made";
        s.samples = now.samples;
        s.amp = now.amp;
        s.offset = now.offset;
        s.object_amp = now.object_amp;
        s.object_offset = now.object_offset;
        s.type = now.type;
        return s;
    };
    const auto close_digital = [this] {
        if (ui_digtal_wave_form_t *e = tool<ui_digtal_wave_form_t>())
            click(e->get_form()->btn_cancel);
    };
    // A refused step of the math dialog leaves it without a result to offer.
    const auto leave_math = [this] {
        ui_wvmath_form_t *f = tool<ui_wvmath_form_t>();
        EXPECT_EQ(f->get_form()->btn_ok->isEnabled(), f->has_result());
        press(f, f->get_form()->btn_cancel);
    };
    // A refused OK keeps the dialog, whose OK makes the edit once there is room.
    const auto retry_math = [this] {
        ui_wvmath_form_t *f = tool<ui_wvmath_form_t>();
        if (!f)
            return;
        const int steps = doc->get_undo_stack()->count();
        prompt_script_t prompts;
        press(f, f->get_form()->btn_ok);
        EXPECT_EQ(tool<ui_wvmath_form_t>(), nullptr);
        EXPECT_EQ(doc->get_undo_stack()->count(), steps + 1);
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
    };
    // The copy buffer refused as Math's source leaves the dialog on the library's sine,
    // which OK then subtracts; chosen, it is what OK subtracts.
    std::vector<short int> math_sine;
    const auto codes = [](const lib_wv_data_t<short int> *r) {
        std::vector<short int> v;
        r->read_all(v);
        return v;
    };
    const auto math_copy_source_case = disk_case_t{
        "Waveform Math, the copy buffer chosen",
        [&] {
            click(window->controls.btn_math);
            math_sine = codes(tool<ui_wvmath_form_t>()->get_source_wv_data());
        },
        [this] { tool<ui_wvmath_form_t>()->get_clipboard_radio()->click(); }, keep, nothing,
        [&](bool made) {
            ui_wvmath_form_t *f = tool<ui_wvmath_form_t>();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->get_clipboard_radio()->isChecked(), made);
            EXPECT_EQ(f->get_library_radio()->isChecked(), !made);
            EXPECT_EQ(f->get_library_comb()->isEnabled(), !made);
            const lib_wv_data_t<short int> *source = f->get_source_wv_data();
            if (!made) {
                EXPECT_EQ(codes(source) == math_sine, true) << "the sine computed from";
            }
            const auto volts = [&](const lib_wv_data_t<short int> *r) {
                std::vector<double> v;
                for (short int c : codes(r))
                    v.push_back(double(r->offset) + c * double(r->amp) / 65534.0);
                return v;
            };
            const std::vector<double> a = volts(doc->get_wave_data()), b = volts(source);
            const double source_code = source->amp / 65534.0;
            if (made) {
                EXPECT_NEAR(b[150], a[150], source_code) << "the copy where it was copied";
                EXPECT_NEAR(b[1000], 0.0, source_code) << "0 V elsewhere";
            }
            f->get_form()->rdbtn_sub->click();
            press(f, f->get_form()->btn_ok);
            const std::vector<double> r = volts(doc->get_wave_data());
            ASSERT_EQ(r.size(), a.size());
            const double code = doc->get_wave_data()->amp / 65534.0;
            size_t off = 0;
            for (size_t i = 0; i < r.size(); ++i)
                off += std::fabs(r[i] - (a[i] - b[i])) > code + source_code;
            EXPECT_EQ(off, 0u) << "samples away from the document less the source shown";
        },
        true};
    const auto save_as_case = [this](const char *name) {
        return disk_case_t{
            name,
            [this, name] {
                doc->set_saved(false);
                QFile old(on_disk(name));
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("the user's good file");
            },
            [this, name] { save_as(name); }, [](doc_state_t s) { return s; }, [] {},
            [this, name](bool made) {
                EXPECT_EQ(doc->is_saved(), made);
                EXPECT_EQ(window->get_cur_wave_name().endsWith("-" + QFileInfo(name).completeBaseName()), made);
                if (made) {
                    EXPECT_NE(file_bytes(on_disk(name)), "the user's good file");
                } else {
                    EXPECT_EQ(file_bytes(on_disk(name)), "the user's good file") << "the old file whole";
                }
                EXPECT_EQ(QDir(on_disk("")).entryList({QString(name) + "*"}, QDir::Files | QDir::Hidden),
                          QStringList{name}) << "no temporary left";
            }};
    };
    // A new document's file is grown without pages: a cell typed needs room for one.
    QString cell_shown, cell_before;
    const auto property_cell_case = disk_case_t{
        "Waveform Properties, a cell of a new document typed, OK",
        [&] {
            open_document(1000);
            click(window->controls.btn_wv_property);
            ASSERT_NE(tool<ui_wv_property_form_t>(), nullptr);
            cell_before = tool<ui_wv_property_form_t>()->findChild<QTableWidget *>()->item(0, 1)->text();
        },
        [&] {
            ui_wv_property_form_t *f = tool<ui_wv_property_form_t>();
            QTableWidget *table = f->findChild<QTableWidget *>();
            const lib_wv_data_t<short int> *data = doc->get_wave_data();
            table->item(0, 1)->setText(QString::number(double(data->offset) + double(data->amp) / 2.0, 'f', 6));
            cell_shown = table->item(0, 1)->text();
            click(button(f, "OK"));
        },
        [](doc_state_t s) {
            s.samples[0] = 32767;
            return s;
        },
        [] {},
        [&](bool made) {
            EXPECT_EQ(tool<ui_wv_property_form_t>(), nullptr);
            if (!made) {
                EXPECT_EQ(cell_shown.toStdString(), cell_before.toStdString()) << "the cell put back";
            }
        },
        true};
    const auto equation_compile_case = disk_case_t{
        "Equation Editor, Compile",
        [this] {
            click(window->commands.btn_equation);
            tool<ui_equation_form_t>()->get_form()->ptedit_cmd->setPlainText("0.5*sin(2*pi*x)");
        },
        [this] { click(tool<ui_equation_form_t>()->get_form()->btn_compile); }, keep,
        [this] { click(tool<ui_equation_form_t>()->get_form()->btn_cancle); },
        [this](bool made) {
            Ui_ui_equation_form_t *f = tool<ui_equation_form_t>()->get_form();
            EXPECT_EQ(f->btn_ok->isEnabled(), made);
            // A disk without room is no fault of a line.
            EXPECT_EQ(f->ptedit_status->toPlainText().toStdString(), made ? "Compile Successfully." : "");
        }};
    // The Equation Editor's Save, to a new file or over the user's: written whole and read
    // back as written, or refused naming the disk, the old file whole and no temporary.
    const QString equation = "# two tones\nk0=0.25\nk0*sin(2*pi*x)+0.5*sin(6*pi*x)";
    const auto equation_save_case = [&](const char *name, bool over) {
        return disk_case_t{
            name,
            [=] {
                if (over) {
                    QFile old(on_disk(name));
                    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                    old.write("the user's good equation");
                }
                click(window->commands.btn_equation);
                tool<ui_equation_form_t>()->get_form()->ptedit_cmd->setPlainText(equation);
                ui_dialog_provider_t p;
                const QString path = on_disk(name);
                p.get_save_file_name = [path](QWidget *, const QString &, const QString &, const QString &) {
                    return path;
                };
                p.get_open_file_name = p.get_save_file_name;
                ui_set_dialog_provider(p);
            },
            [this] { click(tool<ui_equation_form_t>()->get_form()->btn_save); }, keep,
            [this] { click(tool<ui_equation_form_t>()->get_form()->btn_cancle); },
            [=](bool made) {
                if (made) {
                    EXPECT_EQ(file_bytes(on_disk(name)), equation.toUtf8());
                    Ui_ui_equation_form_t *f = tool<ui_equation_form_t>()->get_form();
                    f->ptedit_cmd->setPlainText("x");
                    click(f->btn_open);
                    EXPECT_EQ(f->ptedit_cmd->toPlainText().toStdString(), equation.toStdString()) << "read back";
                } else {
                    EXPECT_EQ(file_bytes(on_disk(name)), over ? QByteArray("the user's good equation")
                                                               : QByteArray("(none)"));
                }
                EXPECT_EQ(QDir(on_disk("")).entryList({QString(name) + "*"}, QDir::Files | QDir::Hidden),
                          made || over ? QStringList{name} : QStringList{})
                    << "no temporary left";
            },
            true};
    };
    const disk_case_t cases[] = {
        {"Copy of a zone", [this] { zone(); }, [this] { key(Qt::Key_C); }, took_copy(20000, 180000), nothing},
        {"Select All, Copy", [this] { key(Qt::Key_A); }, [this] { key(Qt::Key_C); }, took_copy(0, n), nothing},
        {"Copy from the tool bar", [this] { zone(); }, [this] { click(window->controls.btn_copy); },
         took_copy(20000, 180000), nothing},
        {"Cut of a zone", [this] { zone(); }, [this] { key(Qt::Key_X); }, took_cut(20000, 180000), nothing},
        // The copy fits, the document's new file does not.
        {"Cut of a short zone", [this] { drag_zone(10, 19); }, [this] { key(Qt::Key_X); }, took_cut(10, 20), nothing},
        {"Paste, Append", nothing, [this] { paste("Append to the waveform"); },
         [](doc_state_t s) {
             s.samples = concat({s.samples, s.copy});
             s.count = uint32(s.samples.size());
             return s;
         }, nothing},
        {"Invert of a zone", [this] { zone(); }, [this] { click(window->controls.btn_invert); },
         [](doc_state_t s) {
             s.samples = negated(s.samples, 20000, 180000);
             return s;
         }, nothing},
        {"Mirror of a zone", [this] { zone(); }, [this] { click(window->controls.btn_mirror); },
         [](doc_state_t s) {
             s.samples = mirrored(s.samples, 20000, 180000);
             return s;
         }, nothing},
        {"Standard Waveform, OK", [this] { click(window->commands.btn_bswv[0]); },
         [this] { click(tool<ui_stdwvform_t>()->get_form()->btn_ok); },
         [&](doc_state_t s) {
             s = changed(s);
             EXPECT_EQ(s.type, LIB_WV_SINE);
             return s;
         }, [this] {
             if (ui_stdwvform_t *f = tool<ui_stdwvform_t>())
                 click(f->get_form()->btn_cancel);
         }},
        {"Waveform Math, opened", nothing, [this] { click(window->controls.btn_math); }, keep, [this] {
             if (ui_wvmath_form_t *f = tool<ui_wvmath_form_t>())
                 press(f, f->get_form()->btn_cancel);
         }},
        {"Waveform Math, OK", [this] {
             click(window->controls.btn_math);
             tool<ui_wvmath_form_t>()->get_form()->rdbtn_mul->click();
         }, [this] { press(tool<ui_wvmath_form_t>(), tool<ui_wvmath_form_t>()->get_form()->btn_ok); }, changed,
         nothing},
        // A result the dialog could not compute is refused by OK, once.
        {"Waveform Math, an operation chosen, OK", [this] { click(window->controls.btn_math); },
         [this] {
             tool<ui_wvmath_form_t>()->get_form()->rdbtn_mul->click();
             press(tool<ui_wvmath_form_t>(), tool<ui_wvmath_form_t>()->get_form()->btn_ok);
         }, changed, retry_math},
        math_copy_source_case,
        {"Waveform Math, the copy buffer chosen, OK", [this] { click(window->controls.btn_math); },
         [this] {
             tool<ui_wvmath_form_t>()->get_clipboard_radio()->click();
             press(tool<ui_wvmath_form_t>(), tool<ui_wvmath_form_t>()->get_form()->btn_ok);
         }, changed, retry_math},
        // A source the dialog could not build is refused at once.
        {"Waveform Math, a library waveform chosen", [this] { click(window->controls.btn_math); },
         [this] {
             ui_coustom_comb_t *library = tool<ui_wvmath_form_t>()->get_library_comb();
             library->setCurrentIndex(3);
             emit library->activated(3);
             click(tool<ui_stdwvform_t>()->get_form()->btn_ok);
         }, keep, leave_math},
        {"Filter, Design Filter", [this] { click(window->controls.btn_filter); },
         [this] { click(tool<ui_filter_form_t>()->get_form()->btn_design_filter); }, keep, [this] {
             if (ui_filter_form_t *f = tool<ui_filter_form_t>())
                 press(f, f->get_form()->btn_cancel);
         }},
        {"Filter, opened", nothing, [this] { click(window->controls.btn_filter); }, keep, [this] {
             if (ui_filter_form_t *f = tool<ui_filter_form_t>())
                 press(f, f->get_form()->btn_cancel);
         }},
        {"Filter, OK", [this] {
             click(window->controls.btn_filter);
             click(tool<ui_filter_form_t>()->get_form()->btn_design_filter);
         }, [this] { press(tool<ui_filter_form_t>(), tool<ui_filter_form_t>()->get_form()->btn_ok); }, changed,
         nothing},
        {"Window Function, OK", [this] {
             click(window->controls.btn_window);
             ui_window_form_t *f = tool<ui_window_form_t>();
             f->get_window_comb()->setCurrentIndex(2);
             emit f->get_window_comb()->activated(2);
         }, [this] { press(tool<ui_window_form_t>(), tool<ui_window_form_t>()->get_form()->btn_ok); }, changed,
         nothing},
        {"Equation Editor, OK", [this] {
             click(window->commands.btn_equation);
             ui_equation_form_t *f = tool<ui_equation_form_t>();
             f->get_form()->ptedit_cmd->setPlainText("0.5*sin(2*pi*x)");
             click(f->get_form()->btn_compile);
             ASSERT_TRUE(f->get_form()->btn_ok->isEnabled());
         }, [this] { click(tool<ui_equation_form_t>()->get_form()->btn_ok); }, changed, [this] {
             if (ui_equation_form_t *f = tool<ui_equation_form_t>())
                 click(f->get_form()->btn_cancle);
         }},
        // The digital editor opens only on its pattern written whole: it would hand zeros over.
        {"Digital Wave, opened and OK", nothing, [this] { digital_ok(); },
         [&](doc_state_t s) {
             s = changed(s);
             EXPECT_EQ(s.samples == clock_words(n), true) << "the pattern drawn";
             EXPECT_EQ(s.type, LIB_WV_DIGITAL);
             return s;
         }, nothing},
        {"Wave parameter of a pattern, opened", [this] { digital_ok(); },
         [this] { click(window->controls.btn_parameter); }, keep, close_digital},
        {"Waveform Properties, opened", nothing, [this] { click(window->controls.btn_wv_property); }, keep, [this] {
             if (ui_wv_property_form_t *f = tool<ui_wv_property_form_t>())
                 click(button(f, "Cancel"));
         }},
        property_cell_case,
        equation_compile_case,
        equation_save_case("new.equa", false),
        equation_save_case("kept.equa", true),
        save_as_case("saved.csv"),
        save_as_case("saved.dat"),
        save_as_case("saved.bin"),
    };
    for (const disk_case_t &c : cases)
        for (const bool room : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (room ? ", room enough" : ", little room"));
            TearDown();
            SetUp();
            // The document's samples lie in the working folder, on the small disk.
            ASSERT_EQ(doc->get_wave_data()->samples.get_path().rfind(test_working_disk().path() + "/", 0), 0u)
                << doc->get_wave_data()->samples.get_path();
            c.prepare();
            const doc_state_t before = state();
            const int steps = doc->get_undo_stack()->count();
            prompt_script_t prompts;
            if (!room) {
                ASSERT_TRUE(test_working_disk().leave_room(c.no_room ? 0 : little)) << test_working_disk().room();
            }
            c.edit();
            test_working_disk().free_room();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const doc_state_t after = state();
            if (room) {
                expect_same(after, c.done(before));
                EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            } else {
                expect_same(after, before);
                EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message, naming the disk";
                EXPECT_EQ(doc->get_undo_stack()->count(), steps) << "no step";
            }
            if (c.check)
                c.check(room);
            c.finish();
        }
}

// The digital editor as a user drives it: its value table (a cell typed, a row's menu
// entries) and its whole-pattern buttons.
class DigitalEditorFullDisk : public FullDisk
{
protected:
    // The pattern of the tool bar's Digital Wave (the document's points of the clock),
    // grown by Wave Length: the file has no room yet where it grew.
    static constexpr uint32 written = n, grown = n + 10000;
    // A sample of the grown stretch, on a page of its own.
    static constexpr uint32 far = n + 5000;

    void SetUp() override
    {
        FullDisk::SetUp();
        click(window->commands.btn_digital);
        ASSERT_NE(editor(), nullptr);
        type_and_leave(editor()->get_wave_length_frame(), QString::number(grown));
        ASSERT_EQ(pattern(), concat({clock_words(written), std::vector<short int>(grown - written, 0)}));
    }

    ui_digtal_wave_form_t *editor() { return tool<ui_digtal_wave_form_t>(); }
    QTableWidget *table() { return editor()->get_form()->tableWidget; }
    std::vector<short int> pattern() { return create_test::samples_of(editor()->get_digwv()->get_wv_data()); }

    // The page of the 0-based sample s, its row current.
    void go_to(uint32 s) { type_and_leave(editor()->get_index_frame(), QString::number(s + 1)); }
    void select_rows(std::initializer_list<int> rows)
    {
        table()->clearSelection();
        for (int r : rows)
            table()->item(r, 1)->setSelected(true);
    }
    void menu(const QString &entry)
    {
        for (QAction *a : editor()->get_menu()->actions())
            if (a->text() == entry) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
    }
    // A value cell's text changed as a user's typing commits it.
    void type_cell(int row, const QString &text) { table()->item(row, 1)->setText(text); }

    // What the table and the preview show, against the words of the pattern's file.
    void expect_shows(const std::vector<short int> &words)
    {
        ui_digtal_wave_form_t *e = editor();
        const int c = e->get_channel();
        const bool packed = c != 16 && e->get_form()->rdbtn_16_bit->isChecked();
        std::vector<short int> page;
        for (int r = 0; r < table()->rowCount(); ++r) {
            if (table()->isRowHidden(r))
                continue;
            const QStringList at = table()->item(r, 0)->text().split('~');
            const uint32 first = at.front().toUInt() - 1, last = at.back().toUInt() - 1;
            ASSERT_LT(last, words.size());
            uint32 value = 0;
            for (uint32 i = first; i <= last; ++i)
                value |= c == 16 ? uint16(words[i]) : ((uint16(words[i]) >> c) & 1u) << (i - first);
            const QString want = !packed && c != 16 ? QString::number(value) : "0x" + QString::number(value, 16).toUpper();
            EXPECT_EQ(table()->item(r, 1)->text(), want) << "row " << r;
            page.push_back(words[first]);
        }
        if (!packed) {
            EXPECT_EQ(e->get_preview_samples(), page) << "the preview";
        }
        EXPECT_EQ(e->get_wave_length_frame()->get_value(), double(words.size()));
        EXPECT_EQ(*e->get_digwv()->get_wv_len(), words.size());
    }
};

struct digital_case_t
{
    const char *name;
    std::function<void()> prepare; // with room enough
    std::function<void()> edit;    // with no room
    // The pattern after the edit with room enough, from the pattern before.
    std::function<std::vector<short int>(std::vector<short int>)> done;
    // Whether the edit needs room on the disk; one that does not is made with none too.
    bool needs_room;
};

std::vector<short int> with_bit0(std::vector<short int> v, std::initializer_list<size_t> at, bool on)
{
    for (size_t i : at)
        v[i] = short(on ? v[i] | 1 : v[i] & ~1);
    return v;
}

// Every edit of the editor, with no room and with room enough: written whole, or refused
// with the one message that names the disk and the pattern as it was. The editor shows
// what the pattern's file holds, and OK hands exactly that over, even with no room.
TEST_F(DigitalEditorFullDisk, AnEditIsWrittenWholeOrRefusedWithTheReason)
{
    const auto nothing_to_do = [] {};
    const auto all_channels = [this] { click(editor()->get_form()->rdbtn_all_ch); };
    const digital_case_t cases[] = {
        {"a bit typed", [this] { go_to(far); }, [this] { type_cell(0, "1"); },
         [](std::vector<short int> p) { return with_bit0(p, {far}, true); }, true},
        {"a bit typed where the pattern is written", [this] { go_to(100); }, [this] { type_cell(0, "0"); },
         [](std::vector<short int> p) { return with_bit0(p, {100}, false); }, false},
        {"a packed row typed", [this] {
             click(editor()->get_form()->rdbtn_16_bit);
             go_to(far);
         }, [this] { type_cell(int(far % 320) / 16, "0xFFFF"); },
         [](std::vector<short int> p) {
             for (size_t i = far / 16 * 16; i < far / 16 * 16 + 16; ++i)
                 p = with_bit0(p, {i}, true);
             return p;
         }, true},
        {"Invert of two rows", [this] {
             go_to(far);
             select_rows({0, 3});
         }, [this] { menu("Invert"); }, [](std::vector<short int> p) { return with_bit0(p, {far, far + 3}, true); }, true},
        {"Paste into two rows", [this] {
             go_to(0);
             select_rows({0});
             menu("Copy");
             go_to(far);
             select_rows({1, 2});
         }, [this] { menu("Paste"); }, [](std::vector<short int> p) { return with_bit0(p, {far + 1, far + 2}, true); },
         true},
        {"Insert", [&] {
             all_channels();
             go_to(far);
             select_rows({0});
         }, [this] { menu("Insert"); },
         [](std::vector<short int> p) {
             p.insert(p.begin() + far, 0);
             return p;
         }, true},
        {"Delete", [&] {
             all_channels();
             go_to(far);
             select_rows({0, 1});
         }, [this] { menu("Delete"); },
         [](std::vector<short int> p) {
             p.erase(p.begin() + far, p.begin() + far + 2);
             return p;
         }, true},
        {"Zero of D0", nothing_to_do, [this] { click(editor()->get_form()->btn_zero); },
         [](std::vector<short int> p) {
             for (short int &w : p)
                 w = short(w & ~1);
             return p;
         }, true},
        {"Zero of all channels", all_channels, [this] { click(editor()->get_form()->btn_zero); },
         [](std::vector<short int> p) { return std::vector<short int>(p.size(), 0); }, true},
        {"Default of all channels", all_channels, [this] { click(editor()->get_form()->btn_default); },
         [](std::vector<short int> p) { return clock_words(p.size()); }, true},
        // A longer pattern's new samples are zeros the file holds without room for them.
        {"Wave Length grown", nothing_to_do,
         [this] { type_and_leave(editor()->get_wave_length_frame(), QString::number(grown + 1000)); },
         [](std::vector<short int> p) {
             p.resize(grown + 1000, 0);
             return p;
         }, false},
    };
    for (const digital_case_t &c : cases)
        for (const bool room : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (room ? ", room enough" : ", no room"));
            TearDown();
            SetUp();
            c.prepare();
            const std::vector<short int> before = pattern();
            const doc_state_t document = state();
            prompt_script_t prompts;
            if (!room) {
                ASSERT_TRUE(test_working_disk().leave_room(0));
            }
            c.edit();
            test_working_disk().free_room();
            const std::vector<short int> after = pattern();
            if (room || !c.needs_room) {
                EXPECT_EQ(after == c.done(before), true) << "the edit was made";
                EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            } else {
                EXPECT_EQ(after == before, true) << "the pattern as it was";
                EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message, naming the disk";
            }
            expect_shows(after);
            expect_same(state(), document);

            // OK, with no room again: the document takes the pattern the editor showed.
            prompts.texts.clear();
            ASSERT_TRUE(test_working_disk().leave_room(0));
            click(editor()->get_form()->btn_ok);
            test_working_disk().free_room();
            EXPECT_EQ(editor(), nullptr);
            EXPECT_EQ(doc_samples(doc) == after, true) << "the pattern handed over";
            EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
            EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        }
}

// Waveform Math on a short sine, its constant typed key by key, across the room the disk
// has left in steps of a page: the sum is made whole without a word, or refused with one
// message and the document as it was, however often the dialog recomputed on the way.
class MathFullDisk : public SmallDisk
{
protected:
    static constexpr uint32 n = 4099;

    void SetUp() override
    {
        SmallDisk::SetUp();
        open_document(n);
        standard([this] { click(window->commands.btn_bswv[0]); }, n);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_SINE);
    }

    // Math, Math Data, "+", "-2" typed and the field left, OK; Cancel when a refusal left
    // the dialog open. Each step recomputes the result.
    void add_minus_two()
    {
        click(window->controls.btn_math);
        ui_wvmath_form_t *f = open_dialog<ui_wvmath_form_t>(window.get());
        if (!f)
            return;
        click(f->get_value_radio());
        click(f->get_form()->rdbtn_add);
        type_and_leave(f->get_value_frame(), "-2");
        click(f->get_form()->btn_ok);
        if ((f = open_dialog<ui_wvmath_form_t>(window.get())))
            click(f->get_form()->btn_cancel);
    }
};

TEST_F(MathFullDisk, ConstantAddedIsMadeWholeOrRefusedOnceAtEveryRoom)
{
    const std::vector<short int> sine = doc_samples(doc);
    const float sine_amp = doc->get_wave_data()->amp, sine_offset = doc->get_wave_data()->offset;
    {
        prompt_script_t prompts;
        add_minus_two();
        ASSERT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
    }
    const std::vector<short int> sum = doc_samples(doc);
    const float sum_amp = doc->get_wave_data()->amp, sum_offset = doc->get_wave_data()->offset;
    // The same shape, 2 V lower.
    ASSERT_NEAR(sum_offset, sine_offset - 2.0f, 1e-4f);

    constexpr uint64 last = 128u << 10;
    for (uint64 room = 0; room <= last; room += 4096) {
        SCOPED_TRACE(std::to_string(room >> 10) + " KiB free");
        TearDown();
        SetUp();
        ASSERT_EQ(doc_samples(doc), sine);
        const int steps = doc->get_undo_stack()->count();
        prompt_script_t prompts;
        ASSERT_TRUE(test_working_disk().leave_room(room)) << test_working_disk().room();
        add_minus_two();
        test_working_disk().free_room();
        const bool made = prompts.texts.isEmpty();
        if (made) {
            EXPECT_EQ(doc_samples(doc) == sum, true) << "the sum";
            EXPECT_EQ(doc->get_wave_data()->amp, sum_amp);
            EXPECT_EQ(doc->get_wave_data()->offset, sum_offset);
            EXPECT_EQ(doc->get_undo_stack()->count(), steps + 1) << "one step";
        } else {
            EXPECT_EQ(prompts.texts.join("|").toStdString(), disk_full.toStdString()) << "one message, naming the disk";
            EXPECT_EQ(doc_samples(doc) == sine, true) << "the sine as it was";
            EXPECT_EQ(doc->get_wave_data()->amp, sine_amp);
            EXPECT_EQ(doc->get_wave_data()->offset, sine_offset);
            EXPECT_EQ(doc->get_undo_stack()->count(), steps) << "no step";
        }
        // The rows span both outcomes.
        if (room == 0) {
            EXPECT_FALSE(made);
        }
        if (room == last) {
            EXPECT_TRUE(made);
        }
    }
}

// The editor's whole-pattern buttons on a pattern whose file cannot be read (a folder in
// its place) or is gone: the reason once, and the pattern as it was.
TEST_F(DigitalEditorFullDisk, AnUnreadablePatternIsLeftAsItWasWithTheReason)
{
    const QString unreadable = "The digital wave could not be read: nothing was changed.";
    enum fault_t { folder, gone };
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        std::function<void()> edit;
        fault_t fault;
    } cases[] = {
        {"Zero of D0", [] {}, [this] { click(editor()->get_form()->btn_zero); }, folder},
        {"Invert of D0", [] {}, [this] { click(editor()->get_form()->btn_invert); }, folder},
        {"Default of D0", [] {}, [this] { click(editor()->get_form()->btn_default); }, folder},
        {"Channel Copy D0 to D1", [this] {
             editor()->get_form()->src_comb->setCurrentIndex(0);
             editor()->get_form()->dest_comb->setCurrentIndex(1);
         }, [this] { click(editor()->get_form()->btn_ch_copy); }, folder},
        {"Zero of all channels, the file gone", [this] { click(editor()->get_form()->rdbtn_all_ch); },
         [this] { click(editor()->get_form()->btn_zero); }, gone},
        {"Invert of D0, the file gone", [] {}, [this] { click(editor()->get_form()->btn_invert); }, gone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare();
        const std::vector<short int> before = pattern();
        const doc_state_t document = state();
        const std::string path = editor()->get_digwv()->get_wv_data()->samples.get_path();
        const std::string kept = path + ".kept";
        ASSERT_EQ(std::rename(path.c_str(), kept.c_str()), 0);
        if (c.fault == folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        }
        prompt_script_t prompts;
        c.edit();
        // The file back: whatever the edit left in its place goes.
        if (::rmdir(path.c_str()) != 0)
            std::remove(path.c_str());
        ASSERT_EQ(std::rename(kept.c_str(), path.c_str()), 0);
        EXPECT_EQ(prompts.texts.join("|").toStdString(), unreadable.toStdString()) << "one message, naming the cause";
        EXPECT_EQ(pattern() == before, true) << "the pattern as it was";
        expect_same(state(), document);
        go_to(0);
        expect_shows(before);
    }
}

} // namespace

