// A document's samples play at one rate, which its count and frequency keep in step
// whichever path set them: cutting points and pasting them back, the whole waveform or a
// part, gives the count back and with it the frequency, to the last bit, in the document,
// in the file saved and in what a Send tells the generator. A dialog in which a value is
// typed and typed back changes nothing. Each made as a user makes it, through the main
// window.
#include "document_send_fixture.h"

#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_digwv.h"
#include "cfg_instr_limit.h"
#include "text_rows.h"

#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

class RateKept : public DocumentSend
{
protected:
    // The Standard Waveform dialog opened by `open`: Points and Frequency typed in the
    // base unit (Enter in a field would press OK), then OK.
    void standard_typed(QAbstractButton *open, uint32 points, const char *hz)
    {
        click(open);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_POINTS), UI_PREFIX_NONE, QString::number(points));
        type_and_leave(f, f->get_frame(ui_stdwvform_t::F_FREQ), UI_PREFIX_NONE, hz);
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->get_wv_len(), points);
        ASSERT_EQ(*doc->wave_object->get_freq(), std::atof(hz));
    }
    // A sine from the Standard Waveform dialog into a new document.
    void standard_sine(uint32 points, const char *hz)
    {
        new_document(16384, 1000.0f);
        standard_typed(window->commands.btn_bswv[0], points, hz);
    }

    // What a Send to the generator of model class 2 (the documents' model) gave as the
    // frequency, or a pattern's to the digital channel of class 1.
    std::string sent_frequency()
    {
        const bool pattern = doc->wave_object->get_wv_type() == LIB_WV_DIGITAL;
        const sim_wave_t *got = send(pattern, pattern ? class1 : class2);
        if (!got)
            return "<not sent>";
        for (const char *key : {"FRQ", "FREQ"})
            if (got->fields.count(key))
                return got->fields.at(key);
        return "<no frequency>";
    }

    struct seen_t
    {
        uint32 count;
        double freq;
        std::string saved, sent;
    };
    seen_t seen(const char *file)
    {
        return {doc->get_wv_len(), *doc->wave_object->get_freq(), saved_parameters(file)["frequency"],
                sent_frequency()};
    }
    static void expect_same(const seen_t &now, const seen_t &was)
    {
        EXPECT_EQ(now.count, was.count);
        EXPECT_EQ(now.freq, was.freq) << std::setprecision(17) << now.freq << " Hz against " << was.freq;
        EXPECT_EQ(now.saved, was.saved) << "the frequency saved";
        EXPECT_EQ(now.sent, was.sent) << "the frequency sent";
    }
    // The points [from, from + count) cut, then pasted back at the end: the count as it was.
    void cut_and_paste_back(uint32 from, uint32 count)
    {
        const uint32 n = doc->get_wv_len();
        drag_zone(from, from + count - 1);
        key(Qt::Key_X);
        ASSERT_EQ(doc->get_wv_len(), n - count);
        paste("Append to the waveform");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->get_wv_len(), n);
    }
    void select_all_cut_and_paste_back()
    {
        const uint32 n = doc->get_wv_len();
        window->controls.edit_select_all->trigger();
        key(Qt::Key_X);
        ASSERT_EQ(doc->get_wv_len(), 0u);
        paste("Append to the waveform");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->get_wv_len(), n);
    }

    // `step` answered as a user would and showing no message (a Send answers its own).
    void without_a_message(const std::function<void()> &step)
    {
        prompt_script_t prompts;
        step();
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
    }

    // Wave Parameter (the digital editor for a pattern) opened, its `id` field (for a
    // pattern: the bit rate) typed as `other` and typed back as the field showed it, then
    // OK. False where the dialog shows no such field (then closed).
    bool type_and_type_back(ui_stdwvform_t::frame_id_t id, const QString &other)
    {
        click(window->controls.btn_parameter);
        ui_frame_t *field = nullptr;
        QAbstractButton *ok = nullptr;
        if (ui_digtal_wave_form_t *d = open_dialog<ui_digtal_wave_form_t>(window.get())) {
            field = d->get_bit_rate_frame();
            ok = d->get_form()->btn_ok;
        } else if (ui_stdwvform_t *s = open_dialog<ui_stdwvform_t>(window.get())) {
            field = s->get_frame(id);
            ok = s->get_form()->btn_ok;
            if (!field->isVisibleTo(s)) {
                click(s->get_form()->btn_cancel);
                return false;
            }
        }
        if (!field) {
            ADD_FAILURE() << "Wave Parameter opened nothing";
            return false;
        }
        const QString shown = field->spinbox->text();
        const int unit = field->unit_combx->currentIndex();
        for (const QString &text : {other, shown}) {
            field->spinbox->setFocus();
            field->spinbox->selectAll();
            QTest::keyClicks(field->spinbox, text);
            QTest::keyClick(field->spinbox, Qt::Key_Tab);
        }
        EXPECT_EQ(field->unit_combx->currentIndex(), unit);
        EXPECT_EQ(field->spinbox->text(), shown);
        click(ok);
        return true;
    }
    // The frequency (a pattern's bit rate) typed and typed back in Wave Parameter: no
    // step, nothing changed.
    void typed_back_is_no_step()
    {
        const int steps = doc->get_undo_stack()->index();
        const double freq = *doc->wave_object->get_freq();
        if (!type_and_type_back(ui_stdwvform_t::F_FREQ, "2"))
            return;
        EXPECT_EQ(doc->get_undo_stack()->index(), steps) << "no step";
        EXPECT_EQ(*doc->wave_object->get_freq(), freq) << std::setprecision(17) << *doc->wave_object->get_freq();
    }
};

// Counts whose frequency × count, divided by the count again, misses the frequency by a
// bit; every path that sets a count and a frequency.
TEST_F(RateKept, ACountBackGivesItsFrequencyBackWhicheverPathSetIt)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    struct row_t
    {
        const char *path;
        uint32 points;
        const char *hz;
        std::function<void(const row_t &)> make;
    };
    const row_t rows[] = {
        {"the Standard dialog's Points", 1000, "1000", [this](const row_t &r) { standard_sine(r.points, r.hz); }},
        {"the Standard dialog's Points, a frequency the count does not give back", 101, "0.7",
         [this](const row_t &r) { standard_sine(r.points, r.hz); }},
        {"Wave Parameter", 104, "999.9",
         [this](const row_t &r) {
             standard_sine(16384, "1000");
             ASSERT_FALSE(HasFatalFailure());
             standard_typed(window->controls.btn_parameter, r.points, r.hz);
         }},
        {"New Waveform", 101, "3.3",
         [this](const row_t &r) {
             click(window->commands.btn_new);
             ui_wv_settings_t *f = dialog<ui_wv_settings_t>();
             ASSERT_NE(f, nullptr);
             type_and_leave(f, f->get_points_frame(), UI_PREFIX_NONE, QString::number(r.points));
             type_and_leave(f, f->get_freq_frame(), UI_PREFIX_NONE, r.hz);
             click(f->get_form()->btn_ok);
             doc = window->current_wave();
             ASSERT_NE(doc, nullptr);
         }},
        {"a file opened", 9892, "1937.712",
         [&outside, this](const row_t &r) {
             std::vector<double> v(r.points);
             for (uint32 i = 0; i < r.points; ++i)
                 v[i] = 0.5 * std::sin(2.0 * M_PI * i / 97.0);
             const QString path = outside.filePath("rate.csv");
             write_rows(path,
                        "data length," + std::to_string(r.points) + "\r\nfrequency," + r.hz +
                            "\r\namp,1\r\noffset,0\r\nphase,0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
                        v, "%.6f");
             window->open_file_slot_func(path);
             doc = window->current_wave();
             ASSERT_NE(doc, nullptr);
         }},
        {"a read", 101, "0.7",
         [this](const row_t &r) {
             standard_sine(r.points, r.hz);
             ASSERT_FALSE(HasFatalFailure());
             ASSERT_NE(send(false, class2), nullptr);
             QStringList texts;
             ui_waveform_t *back = read_back(class2, texts, received.name.c_str());
             ASSERT_NE(back, nullptr) << texts.join("|").toStdString();
             doc = back;
         }},
        {"an Equation", 104, "999.9",
         [this](const row_t &r) {
             new_document(16384, 1000.0f);
             click(window->commands.btn_equation);
             ui_equation_form_t *f = dialog<ui_equation_form_t>();
             ASSERT_NE(f, nullptr);
             type_and_leave(f, f->get_samples_frame(), UI_PREFIX_NONE, QString::number(r.points));
             type_and_leave(f, f->get_freq_frame(), UI_PREFIX_NONE, r.hz);
             f->get_form()->ptedit_cmd->setPlainText("sin(2*pi*x)");
             click(f->get_form()->btn_compile);
             ASSERT_TRUE(f->get_form()->btn_ok->isEnabled());
             click(f->get_form()->btn_ok);
         }},
        {"a generator: a multi-pulse", 4000, nullptr,
         [this](const row_t &) {
             new_document(16384, 1000.0f);
             click(window->commands.btn_adwv[5]);
             ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
             ASSERT_NE(f, nullptr);
             ASSERT_EQ(f->get_wave_object()->get_wv_type(), LIB_WV_MULTI_PULSE);
             type_and_leave(f, f->get_frame(ui_stdwvform_t::F_PULSE_SRATE), UI_PREFIX_NONE, "999900000");
             click(f->get_form()->btn_ok);
         }},
        {"a generator: a pattern", 101, nullptr,
         [this](const row_t &r) {
             new_document(r.points, 1000.0f);
             click(window->commands.btn_digital);
             ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
             ASSERT_NE(f, nullptr);
             type_and_leave(f, f->get_bit_rate_frame(), UI_PREFIX_NONE, "70.7");
             // Enter in the field presses OK.
             create_test::type_base(f->get_wave_length_frame(), QString::number(r.points));
         }},
        {"Waveform Properties with every point cut", 101, "3.3",
         [this](const row_t &r) {
             standard_sine(r.points, "0.7");
             ASSERT_FALSE(HasFatalFailure());
             window->controls.edit_select_all->trigger();
             key(Qt::Key_X);
             ASSERT_EQ(doc->get_wv_len(), 0u);
             properties_frequency(r.hz);
             paste("Append to the waveform");
             ASSERT_EQ(*doc->wave_object->get_freq(), std::atof(r.hz)) << "the frequency set with no points";
         }},
        {"a Cut", 101, "0.7",
         [this](const row_t &r) {
             standard_sine(r.points + 17, r.hz);
             ASSERT_FALSE(HasFatalFailure());
             drag_zone(20, 36);
             key(Qt::Key_X);
         }},
        {"a Paste", 104, "999.9",
         [this](const row_t &r) {
             standard_sine(r.points - 9, r.hz);
             ASSERT_FALSE(HasFatalFailure());
             drag_zone(5, 13);
             key(Qt::Key_C);
             paste("Append to the waveform");
         }},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.path);
        without_a_message([&] { r.make(r); });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->get_wv_len(), r.points);
        const seen_t made = seen("made.csv");
        const int made_at = doc->get_undo_stack()->index();
        {
            SCOPED_TRACE("Select All, Cut, Paste");
            without_a_message([this] { select_all_cut_and_paste_back(); });
            ASSERT_FALSE(HasFatalFailure());
            expect_same(seen("whole.csv"), made);
        }
        {
            SCOPED_TRACE("a part cut and pasted back");
            without_a_message([this] { cut_and_paste_back(3, 10); });
            ASSERT_FALSE(HasFatalFailure());
            expect_same(seen("part.csv"), made);
        }
        {
            SCOPED_TRACE("both undone");
            without_a_message([this, made_at] {
                while (doc->get_undo_stack()->index() > made_at)
                    undo();
            });
            expect_same(seen("undone.csv"), made);
        }
        close_all();
        // Made again: a shape as it was made, or a pattern, opens Wave Parameter on its
        // values.
        without_a_message([&] { r.make(r); });
        ASSERT_FALSE(HasFatalFailure());
        if (doc->wave_object->is_plain_shape() || doc->wave_object->get_wv_type() == LIB_WV_DIGITAL)
            without_a_message([this] { typed_back_is_no_step(); });
        close_all();
    }
}

// A wave read back from the generator plays at the frequency its reply gives, the number
// as written: saved and sent again, it gives the generator the text it sent.
TEST_F(RateKept, AReadWaveCarriesTheNumbersItsReplyGave)
{
    for (const char *hz : {"0.7", "3.3", "1937.712", "12345.678", "0.3"}) {
        SCOPED_TRACE(hz);
        without_a_message([&] { standard_sine(101, hz); });
        ASSERT_FALSE(HasFatalFailure());
        const seen_t made = seen("made.csv");
        ASSERT_EQ(made.sent, hz) << "the generator holds the text typed";
        QStringList texts;
        doc = read_back(class2, texts, received.name.c_str());
        ASSERT_NE(doc, nullptr) << texts.join("|").toStdString();
        EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
        EXPECT_EQ(*doc->wave_object->get_freq(), std::strtod(hz, nullptr))
            << std::setprecision(17) << *doc->wave_object->get_freq();
        expect_same(seen("read.csv"), made);
        close_all();
    }
}

// A value typed into Wave Parameter and typed back as it was shown leaves the rate as it
// was: the count then changed back gives its frequency back to the last bit. On a cut
// waveform OK makes the shape anew (a step); on a pattern it changes nothing.
TEST_F(RateKept, AValueTypedAndTypedBackKeepsTheRate)
{
    const struct
    {
        const char *name;
        ui_stdwvform_t::frame_id_t field;
        const char *other;
        bool pattern;
    } rows[] = {
        {"Points of a cut sine", ui_stdwvform_t::F_POINTS, "50", false},
        {"Frequency of a cut sine", ui_stdwvform_t::F_FREQ, "2", false},
        {"the bit rate of a pattern made at a sine's frequency", ui_stdwvform_t::F_FREQ, "2", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        without_a_message([&] {
            standard_sine(r.pattern ? 104 : 101, r.pattern ? "999.9" : "0.7");
            ASSERT_FALSE(HasFatalFailure());
            if (r.pattern) {
                // Its bit rate is the sine's frequency × count, not a value typed.
                click(window->commands.btn_digital);
                ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
                ASSERT_NE(f, nullptr);
                click(f->get_form()->btn_ok);
                ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
            } else {
                drag_zone(20, 29);
                key(Qt::Key_X);
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        const double freq = *doc->wave_object->get_freq();
        const int steps = doc->get_undo_stack()->index();
        without_a_message([&] { ASSERT_TRUE(type_and_type_back(r.field, r.other)); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(*doc->wave_object->get_freq(), freq) << std::setprecision(17) << *doc->wave_object->get_freq();
        if (r.pattern) {
            EXPECT_EQ(doc->get_undo_stack()->index(), steps) << "no step";
        } else {
            without_a_message([this] { paste("Append to the waveform"); });
            ASSERT_EQ(doc->get_wv_len(), 101u);
            EXPECT_EQ(*doc->wave_object->get_freq(), 0.7) << std::setprecision(17) << *doc->wave_object->get_freq();
        }
        close_all();
    }
}

// Every kind the Standard dialog makes, made as it opens, then cut: Wave Parameter left as
// it opened and OK make the document it showed (its Points and Frequency), as one step.
TEST_F(RateKept, WaveParameterAfterACutMakesWhatItShows)
{
    // Each kind as it opens, and a multi-pulse given a frequency since (Waveform
    // Properties), which its burst made anew keeps to the last bit.
    std::vector<std::pair<QAbstractButton *, const char *>> kinds;
    for (QPushButton *b : window->commands.btn_bswv)
        kinds.push_back({b, nullptr});
    for (QPushButton *b : window->commands.btn_adwv)
        kinds.push_back({b, nullptr});
    kinds.push_back({window->commands.btn_adwv[5], "326020.3092"});
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.first->toolTip().toStdString() + (kind.second ? std::string(" at ") + kind.second : ""));
        without_a_message([&] {
            new_document(16384, 1000.0f);
            click(kind.first);
            ui_stdwvform_t *made = dialog<ui_stdwvform_t>();
            ASSERT_NE(made, nullptr);
            click(made->get_form()->btn_ok);
            ASSERT_GT(doc->get_wv_len(), 1000u);
            if (kind.second)
                properties_frequency(kind.second);
            drag_zone(100, 100 + 897 - 1);
            key(Qt::Key_X);
        });
        ASSERT_FALSE(HasFatalFailure());
        const int steps = doc->get_undo_stack()->index();
        without_a_message([&] {
            click(window->controls.btn_parameter);
            ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
            ASSERT_NE(f, nullptr);
            const double points = f->get_frame(ui_stdwvform_t::F_POINTS)->get_value();
            const double freq = f->get_frame(ui_stdwvform_t::F_FREQ)->get_value();
            click(f->get_form()->btn_ok);
            EXPECT_EQ(doc->get_wv_len(), points);
            EXPECT_EQ(*doc->wave_object->get_freq(), freq);
            if (kind.second) {
                EXPECT_EQ(*doc->wave_object->get_freq(), std::atof(kind.second));
            }
            // Samples made the same as the cut ones (a DC) are no step.
            EXPECT_LE(doc->get_undo_stack()->index(), steps + 1) << "one step";
        });
        close_all();
    }
}

// A multi-pulse is made at a sample rate its model takes, whether the type or the model
// was chosen first, or a slower model before it, and Wave Parameter shows the rate the
// burst is made at: left as it opened, its OK changes nothing, also where a frequency set
// since moved the document's rate past the model's largest. A model whose rate makes the
// default burst shorter than it takes refuses it.
TEST_F(RateKept, AMultiPulseIsMadeAtARateItsModelTakes)
{
    const QString refused = "Sample rate or pulse time invalid.\nPlease change and retry.";
    typedef ui_stdwvform_t F;
    int slowest = INSTR_ZQW8000A;
    for (int m = INSTR_ZQW8000A; m <= INSTR_MZK1021; ++m)
        if (instr_get_max_srate(static_cast<instr_zqw_t>(m), 1) <
            instr_get_max_srate(static_cast<instr_zqw_t>(slowest), 1))
            slowest = m;
    enum order_t { type_first, model_first, slower_model_first };
    const char *const order_names[] = {", type first", ", model first", ", type and the slowest model first"};
    for (int m = INSTR_ZQW8000A; m <= INSTR_MZK1021; ++m) {
        const instr_zqw_t model = static_cast<instr_zqw_t>(m);
        const double top = instr_get_max_srate(model, 1);
        // The default burst, four spans of 1 us, at 1 GSa/s or the model's largest below it.
        const double rate = std::min(1e9, top);
        const uint32 points = 4 * uint32(std::lround(rate * 1e-6));
        const bool taken = points >= uint32(*instr_get_min_wv_len(model, LIB_CH1)) &&
                           points <= *instr_get_max_wv_len(model, LIB_CH1);
        for (const order_t order : {type_first, model_first, slower_model_first}) {
            SCOPED_TRACE(testing::Message() << "model " << m << order_names[order]);
            new_document(16384, 1000.0f);
            ASSERT_NE(doc, nullptr);
            const std::vector<short int> blank = create_test::samples_of(doc->get_wave_data());
            click(order == model_first ? window->commands.btn_bswv[0] : window->commands.btn_adwv[5]);
            ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
            ASSERT_NE(f, nullptr);
            ui_instr_model_form_t *form = f->get_model_form();
            std::vector<int> chosen = {m};
            if (order == slower_model_first)
                chosen.insert(chosen.begin(), slowest);
            for (int row : chosen) {
                form->model_comb->setCurrentIndex(row);
                emit form->model_comb->activated(row);
            }
            if (order == model_first) {
                f->get_type_comb()->setCurrentIndex(LIB_WV_MULTI_PULSE);
                emit f->get_type_comb()->activated(LIB_WV_MULTI_PULSE);
            }
            ASSERT_EQ(f->get_wave_object()->get_wv_type(), LIB_WV_MULTI_PULSE);
            EXPECT_EQ(f->get_frame(F::F_PULSE_SRATE)->get_value(), rate) << "the rate shown";
            {
                prompt_script_t prompts;
                click(f->get_form()->btn_ok);
                if (!taken) {
                    EXPECT_EQ(prompts.texts, QStringList{refused});
                    EXPECT_EQ(create_test::samples_of(doc->get_wave_data()), blank) << "nothing made";
                    click(f->get_form()->btn_cancel);
                    close_all();
                    continue;
                }
                EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
            }
            ASSERT_EQ(doc->wave_object->get_instr_type(), model);
            EXPECT_EQ(doc->get_wv_len(), points);
            EXPECT_LE(doc->get_wv_len() * *doc->wave_object->get_freq(), top);
            EXPECT_EQ(doc->get_wv_len() * *doc->wave_object->get_freq(), rate);

            // Wave Parameter on it as made, then on it at four times its frequency, whose
            // rate lies past the model's largest.
            for (const bool faster : {false, true}) {
                SCOPED_TRACE(faster ? "at four times the frequency" : "as made");
                if (faster) {
                    ASSERT_EQ(*doc->wave_object->get_freq(), 250000.0);
                    without_a_message([&] { properties_frequency("1000000"); });
                    ASSERT_EQ(*doc->wave_object->get_freq(), 1e6);
                    ASSERT_GT(doc->get_wv_len() * 1e6, top);
                }
                const std::vector<short int> samples = create_test::samples_of(doc->get_wave_data());
                const double freq = *doc->wave_object->get_freq();
                const int steps = doc->get_undo_stack()->index();
                const double shown = std::min(doc->get_wv_len() * freq, top);
                without_a_message([&] {
                    click(window->controls.btn_parameter);
                    ui_stdwvform_t *p = dialog<ui_stdwvform_t>();
                    ASSERT_NE(p, nullptr);
                    EXPECT_EQ(p->get_frame(F::F_PULSE_SRATE)->get_value(), shown) << "the rate shown";
                    click(p->get_form()->btn_ok);
                });
                EXPECT_EQ(doc->get_undo_stack()->index(), steps) << "no step";
                EXPECT_EQ(*doc->wave_object->get_freq(), freq);
                EXPECT_EQ(create_test::samples_of(doc->get_wave_data()), samples);
                // Preview makes the burst at the rate shown.
                without_a_message([&] {
                    click(window->controls.btn_parameter);
                    ui_stdwvform_t *p = dialog<ui_stdwvform_t>();
                    ASSERT_NE(p, nullptr);
                    click(p->get_form()->btn_preview);
                    cfg_if_wv_t *w = p->get_wave_object();
                    EXPECT_EQ(w->get_play_rate(), shown);
                    if (!faster) {
                        EXPECT_EQ(*w->get_wv_len(), points);
                    }
                    click(p->get_form()->btn_cancel);
                });
                // A value typed back takes what the dialog shows, as levels it brought within
                // the rails are taken: nothing new for the burst as made, the burst made
                // anew at the rate shown, as one step, for the one past the model's largest.
                without_a_message([&] { ASSERT_TRUE(type_and_type_back(F::F_AMP, "1")); });
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_EQ(doc->get_undo_stack()->index(), steps + (faster ? 1 : 0));
                EXPECT_EQ(doc->get_wv_len() * *doc->wave_object->get_freq(), shown);
                if (!faster) {
                    EXPECT_EQ(create_test::samples_of(doc->get_wave_data()), samples);
                }
            }
            close_all();
        }
    }
}

// A value typed into a field, in any of its units, reaches the document as the number typed
// (its text read with the unit's exponent: 1.001 kHz is 1001 Hz, not 1.001 × 1000), and the
// file saved shows that number: through Waveform Properties, Wave Parameter, New Waveform
// and the digital editor's bit rate, each typed and committed with Enter, which presses OK.
TEST_F(RateKept, ATypedValueReachesTheDocumentAsTheTypedNumber)
{
    enum via_t { properties, parameter, new_waveform, bit_rate };
    const char *const via_names[] = {"Waveform Properties", "Wave Parameter", "New Waveform", "the bit rate"};
    struct row_t
    {
        const char *text;
        int prefix;
        const char *saved; // the frequency line of the .csv
    };
    const row_t rows[] = {
        {"1001", UI_PREFIX_NONE, "1001.000000"},
        {"1.003", UI_PREFIX_KILO, "1003.000000"},
        {"1005", UI_PREFIX_NONE, "1005.000000"},
        {"2.007", UI_PREFIX_KILO, "2007.000000"},
        {"32163", UI_PREFIX_NONE, "32163.000000"},
        {"188966.9", UI_PREFIX_NONE, "188966.900000"},
        {"217199.9", UI_PREFIX_NONE, "217199.900000"},
        {"356838.4", UI_PREFIX_NONE, "356838.400000"},
        {"1.005", UI_PREFIX_MILLI, "0.001005"},
        {"1.001", UI_PREFIX_MEGA, "1001000.000000"},
        // At the top of a unit: the largest it shows before the next one takes the value.
        {"999.999", UI_PREFIX_MICRO, "0.000999999"},
        {"999.997", UI_PREFIX_MILLI, "0.999997"},
        {"999999.3", UI_PREFIX_NONE, "999999.300000"},
    };
    QPointer<QWidget> opened;
    const auto type_and_enter = [&opened](QWidget *dialog, ui_frame_t *frame, int prefix, const char *text) {
        opened = dialog;
        QApplication::setActiveWindow(dialog);
        frame->unit_combx->set_unit(prefix);
        frame->spinbox->setFocus();
        frame->spinbox->selectAll();
        QTest::keyClicks(frame->spinbox, text);
        QTest::keyClick(frame->spinbox, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (via_t via : {properties, parameter, new_waveform, bit_rate}) {
        for (const row_t &r : rows) {
            // The least bit rate is 1 mbps.
            if (via == bit_rate && r.prefix == UI_PREFIX_MICRO)
                continue;
            SCOPED_TRACE(std::string(via_names[via]) + ": " + r.text + " in prefix " + std::to_string(r.prefix));
            const double typed = typed_in_base(r.text, r.prefix);
            without_a_message([&] {
                if (via == new_waveform) {
                    click(window->commands.btn_new);
                    ui_wv_settings_t *f = dialog<ui_wv_settings_t>();
                    ASSERT_NE(f, nullptr);
                    type_and_leave(f, f->get_points_frame(), UI_PREFIX_NONE, "100");
                    type_and_enter(f, f->get_freq_frame(), r.prefix, r.text);
                    doc = window->current_wave();
                    ASSERT_NE(doc, nullptr);
                    return;
                }
                new_document(100, 1000.0f);
                if (via == properties) {
                    click(window->controls.btn_wv_property);
                    ui_wv_property_form_t *f = dialog<ui_wv_property_form_t>();
                    ASSERT_NE(f, nullptr);
                    ui_frame_t *freq = frequency_field(f);
                    ASSERT_NE(freq, nullptr);
                    type_and_enter(f, freq, r.prefix, r.text);
                } else if (via == parameter) {
                    standard_typed(window->commands.btn_bswv[0], 100, "1000");
                    ASSERT_FALSE(HasFatalFailure());
                    click(window->controls.btn_parameter);
                    ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
                    ASSERT_NE(f, nullptr);
                    type_and_enter(f, f->get_frame(ui_stdwvform_t::F_FREQ), r.prefix, r.text);
                } else {
                    click(window->commands.btn_digital);
                    ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
                    ASSERT_NE(f, nullptr);
                    type_and_enter(f, f->get_bit_rate_frame(), r.prefix, r.text);
                    doc = window->current_wave();
                }
            });
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(!opened || !opened->isVisible()) << "Enter pressed OK";
            if (via == bit_rate) {
                ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
                const auto *pattern = static_cast<const cfg_if_digwv_t *>(doc->wave_object);
                EXPECT_EQ(pattern->get_bit_rate(), typed) << std::setprecision(17) << pattern->get_bit_rate();
            } else {
                EXPECT_EQ(*doc->wave_object->get_freq(), typed)
                    << std::setprecision(17) << *doc->wave_object->get_freq();
                EXPECT_EQ(saved_parameters("typed.csv")["frequency"], r.saved);
            }
            close_all();
        }
    }

    // Volts, which a document keeps as floats: the float of the number typed, whichever unit.
    const struct
    {
        ui_stdwvform_t::frame_id_t field;
        const char *text;
        int prefix;
    } volts[] = {
        {ui_stdwvform_t::F_AMP, "1001", UI_PREFIX_MILLI},
        {ui_stdwvform_t::F_AMP, "1.001", UI_PREFIX_NONE},
        {ui_stdwvform_t::F_OFFSET, "-1.005", UI_PREFIX_MILLI},
    };
    for (const auto &v : volts) {
        SCOPED_TRACE(std::string("Wave Parameter's volts: ") + v.text + " in prefix " + std::to_string(v.prefix));
        const float typed = float(typed_in_base(v.text, v.prefix));
        without_a_message([&] {
            new_document(100, 1000.0f);
            standard_typed(window->commands.btn_bswv[0], 100, "1000");
            ASSERT_FALSE(HasFatalFailure());
            click(window->controls.btn_parameter);
            ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
            ASSERT_NE(f, nullptr);
            type_and_enter(f, f->get_frame(v.field), v.prefix, v.text);
        });
        ASSERT_FALSE(HasFatalFailure());
        const float kept =
            *(v.field == ui_stdwvform_t::F_AMP ? doc->wave_object->get_amp() : doc->wave_object->get_offset());
        EXPECT_EQ(kept, typed) << std::setprecision(9) << kept;
        close_all();
    }
}

} // namespace
