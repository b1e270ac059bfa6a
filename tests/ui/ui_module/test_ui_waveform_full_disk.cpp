// The edits of a document on a disk with little room left, driven through the main window
// as a user drives them: an edit is made whole, or it is refused with one message that
// names the disk, and nothing changes: not the document, not the copy buffer.
#include "full_disk_fixture.h"

#include "ui_qwt_plot_curve.h"

namespace {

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
    // Refused where no new file can be made, with all the room there is.
    bool no_files = false;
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
    const auto save_as_case = [this](const char *name, const char *title = nullptr) {
        return disk_case_t{
            title ? title : name,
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
            },
            false, title != nullptr};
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
    const auto equation_save_case = [&](const char *name, bool over, const char *title = nullptr) {
        return disk_case_t{
            title ? title : name,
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
            true, title != nullptr};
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
        // The save temporary itself cannot be made.
        save_as_case("unmade.csv", "Save As .csv, no file can be made"),
        save_as_case("unmade.dat", "Save As .dat, no file can be made"),
        save_as_case("unmade.bin", "Save As .bin, no file can be made"),
        equation_save_case("unmade.equa", false, "Equation Save, no file can be made"),
        equation_save_case("kept_unmade.equa", true, "Equation Save over a file, no file can be made"),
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
            if (!room && c.no_files) {
                ASSERT_TRUE(test_working_disk().leave_no_files());
            } else if (!room) {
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
        // The preview shows the result, or says that it could not be computed: never the
        // source alone in its place, as if that were what OK gives.
        ui_preview_plot_t *result = f->get_plot(2);
        const QwtPlotItemList notes = result->itemList(QwtPlotItem::Rtti_PlotTextLabel);
        EXPECT_EQ(notes.size(), 1);
        if (notes.size() == 1) {
            EXPECT_EQ(notes.first()->isVisible(), !f->has_result());
        }
        EXPECT_EQ(result->get_curve(0)->dataSize(), f->has_result() ? n : 0u);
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

} // namespace
