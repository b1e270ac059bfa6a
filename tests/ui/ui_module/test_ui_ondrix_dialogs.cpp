// Results of the creation dialogs in a document: the bit rate a digital pattern is given
// is the one its dialog showed, and every use of the document times its samples by it; a
// frequency or a bit rate typed reaches the document as typed, or is refused.
#include "document_send_fixture.h"

#include "cfg_if_digwv.h"
#include "cfg_instr_limit.h"
#include "create_test_util.h"
#include "ui_dspinbx_frame.h"
#include "ui_spinbx_frame.h"
#include "ui_app_paths.h"
#include "ui_xp_scale_draw.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

class DigitalRate : public DocumentSend
{
protected:
    ui_digtal_wave_form_t *editor() { return open_dialog<ui_digtal_wave_form_t>(window.get()); }
    // The rate the open editor shows, as the user reads it.
    std::string shown_rate()
    {
        ui_dspinbx_frame_t *f = editor()->get_bit_rate_frame();
        return (f->spinbox->text() + " " + f->unit_combx->currentText()).toStdString();
    }
    // Presses OK in the open editor: the rate it showed then.
    double press_ok()
    {
        const double shown = editor()->get_bit_rate_frame()->get_value();
        click(editor()->get_form()->btn_ok);
        return shown;
    }
    cfg_if_digwv_t *pattern() { return dynamic_cast<cfg_if_digwv_t *>(doc->wave_object); }
};

struct rate_case_t
{
    const char *name;
    // From a 16,384-point document at 1 kHz, the user's steps; the rate the last dialog
    // showed when it was left (0 when the last step was no digital editor).
    std::function<double()> steps;
    uint32 points;
    double bit_rate;
    const char *end_time; // the read-out's time of the last sample after Select All
};

TEST_F(DigitalRate, TheRateShownIsTheRateTheDocumentGetsAndEveryUseTimesTheSamplesByIt)
{
    const rate_case_t cases[] = {
        {"a new pattern, OK untouched", [this] {
             click(window->commands.btn_digital);
             EXPECT_EQ(shown_rate(), "16.3840 Mbps");
             return press_ok();
         }, 16384, 16384000.0, "1.00ms"},
        {"a new pattern at 2 Mbps typed", [this] {
             click(window->commands.btn_digital);
             create_test::type_in_unit(editor()->get_bit_rate_frame(), 16, "2");
             return press_ok();
         }, 16384, 2000000.0, "8.19ms"},
        {"a new pattern of 8,192 points typed", [this] {
             click(window->commands.btn_digital);
             create_test::type_base(editor()->get_wave_length_frame(), "8192");
             return press_ok();
         }, 8192, 16384000.0, "500.00us"},
        {"Wave Parameter of a new pattern, OK untouched", [this] {
             click(window->commands.btn_digital);
             press_ok();
             click(window->controls.btn_parameter);
             EXPECT_EQ(shown_rate(), "16.3840 Mbps");
             return press_ok();
         }, 16384, 16384000.0, "1.00ms"},
        {"Wave Parameter of a pattern at 3 Mbps, OK untouched", [this] {
             click(window->commands.btn_digital);
             create_test::type_in_unit(editor()->get_bit_rate_frame(), 16, "3");
             press_ok();
             click(window->controls.btn_parameter);
             EXPECT_EQ(shown_rate(), "3.0000 Mbps");
             return press_ok();
         }, 16384, 3000000.0, "5.46ms"},
        {"Wave Parameter of a new pattern at 4 Mbps typed", [this] {
             click(window->commands.btn_digital);
             press_ok();
             click(window->controls.btn_parameter);
             create_test::type_in_unit(editor()->get_bit_rate_frame(), 16, "4");
             return press_ok();
         }, 16384, 4000000.0, "4.10ms"},
        {"Waveform Properties at 500 Hz on a pattern", [this] {
             click(window->commands.btn_digital);
             press_ok();
             click(window->controls.btn_wv_property);
             auto *form = open_dialog<ui_wv_property_form_t>(window.get());
             EXPECT_NE(form, nullptr);
             if (!form)
                 return 0.0;
             for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                 if (f->get_unit_type() == 1)
                     create_test::type_base(f, "500");
             click(button(form, "OK"));
             return 0.0;
         }, 16384, 8192000.0, "2.00ms"},
    };
    for (const rate_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        new_document(16384, 1000.0f);
        const double shown = c.steps();
        ASSERT_EQ(editor(), nullptr);
        ASSERT_EQ(doc, window->current_wave());
        cfg_if_digwv_t *object = pattern();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(doc->get_wv_len(), c.points);
        EXPECT_DOUBLE_EQ(object->get_bit_rate(), c.bit_rate);
        if (shown != 0.0) {
            EXPECT_DOUBLE_EQ(object->get_bit_rate(), shown) << "the rate the dialog showed";
        }
        EXPECT_NEAR(*object->get_freq() * c.points, c.bit_rate, c.bit_rate * 1e-12);

        // Wave Parameter offers the document's rate again.
        click(window->controls.btn_parameter);
        ASSERT_NE(editor(), nullptr);
        EXPECT_DOUBLE_EQ(editor()->get_bit_rate_frame()->get_value(), c.bit_rate);
        click(editor()->get_form()->btn_cancel);

        // The read-out and the time axis.
        key(Qt::Key_A);
        EXPECT_EQ(time_fields()[1].toStdString(), c.end_time);
        EXPECT_FLOAT_EQ(doc->plot->get_xp_scale_draw()->get_wave_freq(), static_cast<float>(c.bit_rate / c.points));

        // The generator gets a header that agrees with itself: FRQ × LENGTH = BRATE.
        const sim_wave_t *sent = send(true);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->channel, 8);
        EXPECT_EQ(sent->fields.at("LENGTH"), std::to_string(2 * c.points)) << "bytes";
        EXPECT_EQ(sent->data_bytes, 2u * c.points);
        EXPECT_DOUBLE_EQ(std::stod(sent->fields.at("BRATE")), c.bit_rate);
        EXPECT_NEAR(std::stod(sent->fields.at("FRQ")) * c.points, c.bit_rate, c.bit_rate * 1e-12);
    }
}

// A frequency or a bit rate typed into the dialogs that make or change a document.
class TypedRate : public StyledDocumentSend
{
protected:
    enum dialog_kind_t { standard, parameter, properties, blank, equation, digital };
    // Tab commits and leaves the field, a look at it, then OK; Enter commits and presses OK;
    // a click on OK commits as the field loses the focus; untouched: OK only.
    enum commit_t { tab, enter, ok_click, untouched };

    struct opened_t
    {
        QPointer<QWidget> dialog;
        ui_dspinbx_frame_t *field = nullptr;
        QAbstractButton *ok = nullptr;
    };

    // The dialog `button` opens, made active, with its field and OK button as `parts` finds them.
    template <typename T, typename parts_t> opened_t opened_by(QAbstractButton *button, parts_t parts)
    {
        click(button);
        T *form = dialog<T>();
        opened_t o = form ? parts(form) : opened_t{};
        if (o.dialog) {
            QApplication::setActiveWindow(o.dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(o.dialog));
        }
        return o;
    }

    opened_t open(dialog_kind_t kind)
    {
        const auto standard_parts = [](ui_stdwvform_t *f) {
            return opened_t{f, static_cast<ui_dspinbx_frame_t *>(f->get_frame(ui_stdwvform_t::F_FREQ)),
                            f->get_form()->btn_ok};
        };
        switch (kind) {
        case standard:
            return opened_by<ui_stdwvform_t>(window->commands.btn_bswv[0], standard_parts);
        case parameter:
            return opened_by<ui_stdwvform_t>(window->controls.btn_parameter, standard_parts);
        case properties:
            return opened_by<ui_wv_property_form_t>(window->controls.btn_wv_property, [](ui_wv_property_form_t *f) {
                opened_t o;
                for (ui_dspinbx_frame_t *frame : f->findChildren<ui_dspinbx_frame_t *>())
                    if (frame->get_unit_type() == UI_UNIT_FREQ)
                        o = {f, frame, button(f, "OK")};
                return o;
            });
        case blank:
            return opened_by<ui_wv_settings_t>(window->commands.btn_new, [](ui_wv_settings_t *f) {
                return opened_t{f, f->get_freq_frame(), f->get_form()->btn_ok};
            });
        case equation:
            return opened_by<ui_equation_form_t>(window->commands.btn_equation, [](ui_equation_form_t *f) {
                f->get_form()->ptedit_cmd->setPlainText("sin(2*pi*x)");
                click(f->get_form()->btn_compile);
                return opened_t{f, f->get_freq_frame(), f->get_form()->btn_ok};
            });
        case digital:
            return opened_by<ui_digtal_wave_form_t>(window->commands.btn_digital, [](ui_digtal_wave_form_t *f) {
                return opened_t{f, f->get_bit_rate_frame(), f->get_form()->btn_ok};
            });
        }
        return {};
    }

    // The base unit chosen in the field's unit box, the field's text selected and `text` typed.
    static void type(ui_dspinbx_frame_t *field, const QString &text)
    {
        const int base = field->unit_combx->findText(field->get_unit_type() == UI_UNIT_FREQ ? "Hz" : "bps");
        field->unit_combx->setCurrentIndex(base);
        emit field->unit_combx->activated(base);
        field->spinbox->setFocus();
        field->spinbox->selectAll();
        QTest::keyClicks(field->spinbox, text);
    }
    // The field's number and unit; "<clipped>" when the number does not fit its box.
    static std::string shown(ui_dspinbx_frame_t *field)
    {
        const QLineEdit *edit = field->spinbox->findChild<QLineEdit *>();
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > edit->contentsRect().width() - 4)
            return "<clipped>";
        return (edit->text() + " " + field->unit_combx->currentText()).toStdString();
    }
    // After an OK that refused the value: the dialog stays for it to be corrected, over the
    // document as it was; then the dialog is closed.
    void expect_refused_then_close(opened_t &o, const cfg_if_wv_t *object_before, double freq)
    {
        EXPECT_TRUE(o.dialog && o.dialog->isVisible()) << "the dialog stays for the value to be corrected";
        EXPECT_EQ(window->current_wave(), doc);
        EXPECT_EQ(doc->wave_object, object_before) << "the document keeps its waveform";
        EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), freq);
        if (o.dialog)
            o.dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The frequency, or a pattern's bit rate.
    double rate_of(dialog_kind_t kind) const
    {
        if (kind == digital) {
            auto *pattern = dynamic_cast<cfg_if_digwv_t *>(window->current_wave()->wave_object);
            return pattern ? pattern->get_bit_rate() : -1.0;
        }
        return *window->current_wave()->wave_object->get_freq();
    }
};

struct typed_rate_case_t
{
    int dialog;        // TypedRate::dialog_kind_t
    const char *typed; // in Hz or bps
    int commit;        // TypedRate::commit_t
    double start;      // the document's frequency before
    const char *shown; // the field after Tab
    double rate;       // the document's frequency or bit rate after OK; 0: refused
};

// What is typed reaches the document as typed, whatever the field showed before and however
// the value is committed, shown in a unit that holds it; a value below the model's least is
// refused, naming the least, and the document keeps its frequency. The file and the generator
// get it too.
TEST_F(TypedRate, ATypedRateReachesTheDocumentOrIsRefusedNamingTheLeast)
{
    const std::string mu = "\u03bc";
    const QString least_hz = QString::fromStdString("The frequency must be at least 1 " + mu + "Hz.");
    // 16,384 points at 1 µHz, the least frequency, in bps: "mbps" reads as megabits.
    const QString least_bps = "The bit rate must be at least 0.016384 bps.";
    const typed_rate_case_t cases[] = {
        {standard, "2000", tab, 1000.0, "2.000 kHz", 2000.0},
        {standard, "0.0001", tab, 1000.0, "100.000 \u03bcHz", 1e-4},
        {standard, "1234.5678", tab, 1000.0, "1234.567 Hz", 1234.567},
        {standard, "0.0000015", ok_click, 1000.0, "", 1.5e-6},
        {standard, "0.000001", enter, 1000.0, "", 1e-6},
        {standard, "0.0000005", ok_click, 1000.0, "", 0.0},
        {standard, nullptr, untouched, 1e-4, "100.000 \u03bcHz", 1e-4},
        {parameter, "0.0001", tab, 1000.0, "100.000 \u03bcHz", 1e-4},
        {parameter, "2000", enter, 1000.0, "", 2000.0},
        {parameter, "0.0000015", ok_click, 1000.0, "", 1.5e-6},
        {parameter, "0.0000009", enter, 1000.0, "", 0.0},
        {parameter, nullptr, untouched, 1e-4, "100.000 \u03bcHz", 1e-4},
        {properties, "0.00001", tab, 1000.0, "10.0000 \u03bcHz", 1e-5},
        {properties, "2000", enter, 1000.0, "", 2000.0},
        {properties, "0.0000015", ok_click, 1000.0, "", 1.5e-6},
        {properties, "0", ok_click, 1000.0, "", 0.0},
        {properties, nullptr, untouched, 1e-4, "100.0000 \u03bcHz", 1e-4},
        {blank, "0.0001", tab, 1000.0, "100.000 \u03bcHz", 1e-4},
        {blank, "2000", enter, 1000.0, "", 2000.0},
        {blank, "0.0000015", ok_click, 1000.0, "", 1.5e-6},
        {blank, "0.0000005", ok_click, 1000.0, "", 0.0},
        {equation, "0.0001", tab, 1000.0, "100.000 \u03bcHz", 1e-4},
        {equation, "2000", enter, 1000.0, "", 2000.0},
        {equation, "0.0000015", ok_click, 1000.0, "", 1.5e-6},
        {equation, "0.0000005", enter, 1000.0, "", 0.0},
        {equation, nullptr, untouched, 1e-4, "100.000 \u03bcHz", 1e-4},
        {digital, "0.0015", tab, 1000.0, "1.5000 mbps", 0.0},
        {digital, "0.00105", tab, 1000.0, "1.0500 mbps", 0.0},
        {digital, "0.016384", tab, 1000.0, "16.3840 mbps", 0.016384},
        {digital, "2000", enter, 1000.0, "", 2000.0},
        {digital, "0.00001", ok_click, 1000.0, "", 0.0},
        {digital, nullptr, untouched, 1e-4, "1.6384 bps", 1.6384},
    };
    int row = 0;
    for (const typed_rate_case_t &c : cases) {
        const auto kind = static_cast<dialog_kind_t>(c.dialog);
        SCOPED_TRACE(testing::Message() << "row " << row++ << ": " << (c.typed ? c.typed : "untouched"));
        new_document(16384, 1000.0f);
        if (kind == parameter) {
            // Wave Parameter changes a waveform of a known kind.
            opened_t sine = open(standard);
            ASSERT_TRUE(sine.dialog);
            click(sine.ok);
            doc = window->current_wave();
        }
        doc->wave_object->set_freq(c.start);
        const cfg_if_wv_t *object_before = doc->wave_object;
        const int documents_before = documents();

        prompt_script_t prompts;
        opened_t o = open(kind);
        ASSERT_TRUE(o.dialog);
        ASSERT_NE(o.field, nullptr);
        if (c.commit == untouched && *c.shown) {
            EXPECT_EQ(shown(o.field), c.shown);
        }
        if (c.typed)
            type(o.field, c.typed);
        switch (c.commit) {
        case tab:
            QTest::keyClick(o.field->spinbox, Qt::Key_Tab);
            EXPECT_EQ(shown(o.field), c.shown);
            click(o.ok);
            break;
        case enter:
            QTest::keyClick(o.field->spinbox, Qt::Key_Return);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        case ok_click:
        case untouched:
            click(o.ok);
            break;
        }

        if (c.rate == 0.0) {
            EXPECT_EQ(prompts.texts, QStringList{kind == digital ? least_bps : least_hz});
            EXPECT_EQ(documents(), documents_before);
            expect_refused_then_close(o, object_before, c.start);
            continue;
        }
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        EXPECT_FALSE(o.dialog) << "OK took the value";
        doc = window->current_wave();
        ASSERT_NE(doc, nullptr);
        EXPECT_DOUBLE_EQ(rate_of(kind), c.rate);
        const double freq = *doc->wave_object->get_freq();
        if (kind == digital) {
            EXPECT_DOUBLE_EQ(freq * doc->get_wv_len(), c.rate);
            continue;
        }
        // Written as kept, and a frequency the generator takes.
        EXPECT_DOUBLE_EQ(std::stod(saved_parameters("typed.csv")["frequency"]), freq);
        if (freq < 1.0) {
            const sim_wave_t *sent = send(false, class2);
            if (sent) {
                EXPECT_NEAR(std::stod(sent->fields.at(sent->fields.count("FRQ") ? "FRQ" : "FREQ")), freq, freq * 1e-6);
            }
        }
    }
}

struct least_rate_case_t
{
    uint32 points;
    const char *typed;   // in bps
    const char *refusal; // empty: OK takes the rate and the generator the pattern
};

// A pattern plays at bit rate / points: OK takes a bit rate down to the one that gives the
// model's least frequency (1 µHz) and sends, and refuses one below it naming the least
// for that length in bps, with the document as it was; below 1,000 points the field's own
// least, 0.001 bps, is the one named.
TEST_F(TypedRate, ABitRateThatGivesThePatternAFrequencyBelowTheLeastIsRefusedOnOk)
{
    const least_rate_case_t cases[] = {
        {16384, "0.016384", ""},
        {16384, "0.016383", "The bit rate must be at least 0.016384 bps."},
        {16384, "0.00105", "The bit rate must be at least 0.016384 bps."},
        {123457, "0.12346", ""},
        {123457, "0.12345", "The bit rate must be at least 0.12346 bps."},
        {24, "0.001", ""},
        {24, "0.0009", "The bit rate must be at least 0.001 bps."},
    };
    for (const least_rate_case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points at " << c.typed << " bps");
        new_document(c.points, 1000.0f);
        const cfg_if_wv_t *object_before = doc->wave_object;
        const std::vector<short> words_before = doc_samples(doc);
        prompt_script_t prompts;
        opened_t o = open(digital);
        ASSERT_TRUE(o.dialog);
        type(o.field, c.typed);
        QTest::keyClick(o.field->spinbox, Qt::Key_Tab);
        click(o.ok);
        if (*c.refusal) {
            EXPECT_EQ(prompts.texts.join("|").toStdString(), c.refusal);
            EXPECT_EQ(doc_samples(doc), words_before);
            EXPECT_EQ(doc->get_undo_stack()->count(), 0);
            expect_refused_then_close(o, object_before, 1000.0);
            continue;
        }
        EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
        ASSERT_FALSE(o.dialog) << "OK took the rate";
        const double rate = std::stod(c.typed);
        EXPECT_DOUBLE_EQ(rate_of(digital), rate);
        const sim_wave_t *sent = send(true);
        ASSERT_NE(sent, nullptr);
        EXPECT_DOUBLE_EQ(std::stod(sent->fields.at("BRATE")), rate);
        EXPECT_NEAR(std::stod(sent->fields.at("FRQ")) * c.points, rate, rate * 1e-6);
    }
}

// A document and the pattern made from it: the editor's words as they were.
class PatternWords : public DocumentKeys
{
protected:
    // A current document of `model` at (amp, offset) holding `words`.
    void document_of(instr_zqw_t model, float amp, float offset, const std::vector<short> &words)
    {
        window->set_new_wave_param(uint32(words.size()), 1000.0f);
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        window->reset_new_wave_param();
        doc = window->current_wave();
        doc->wave_object->set_instr_type(model);
        ASSERT_EQ(doc->wave_object->set_scale(amp, offset), 0);
        set_doc_samples(doc, words);
        doc->show_document();
    }
    // The open editor's words, then its OK pressed.
    std::vector<short> editor_ok()
    {
        auto *editor = dialog<ui_digtal_wave_form_t>();
        if (!editor)
            return {};
        const std::vector<short> words = create_test::samples_of(editor->get_digwv()->get_wv_data());
        click(editor->get_form()->btn_ok);
        EXPECT_FALSE(open_dialog<ui_digtal_wave_form_t>(window.get())) << "OK took the pattern";
        return words;
    }
    // Waveform Properties, Convert to digital wave, OK: the words the editor showed.
    std::vector<short> convert()
    {
        click(window->controls.btn_wv_property);
        auto *form = dialog<ui_wv_property_form_t>();
        if (!form)
            return {};
        click(button(form, "Convert to digital wave"));
        return editor_ok();
    }
};

// Every word of each sixteen bits, a few named.
std::vector<short> spread_words(uint32 n)
{
    std::vector<short> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short>(static_cast<uint16>(i * 40503u));
    v[0] = 0x4000;
    v[1] = 0x7fff;
    v[2] = static_cast<short>(0xaaaa);
    return v;
}

// Where two runs of words first differ; -1 when they are the same.
long first_difference(const std::vector<short> &a, const std::vector<short> &b)
{
    if (a == b)
        return -1;
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return long(i);
}

struct pattern_words_case_t
{
    const char *name;
    // The document before the edit, made by the user's steps.
    std::function<void()> before;
    // The edit of the document holding `before`: the words it must leave.
    std::function<std::vector<short>(const std::vector<short> &before)> edit;
    float amp; // the pattern's after it: the model's least where the document's lay below
};

// A pattern's words are bits: a document converted to one, a pattern the editor made, and
// a paste into a pattern leave every word as the user made it, byte for byte, through the
// edit, its Undo and its Redo; the amplitude only rises to the pattern model's least.
TEST_F(PatternWords, APatternKeepsItsWordsThroughEveryWayInAndItsSteps)
{
    prompt_script_t prompts;
    const std::vector<short> words = spread_words(16384);
    const auto at_least_of = [this, &words](instr_zqw_t model) {
        return [this, &words, model] { document_of(model, *instr_get_min_amp(model), 0.25f, words); };
    };
    const auto converted = [this](const std::vector<short> &before) {
        EXPECT_EQ(first_difference(convert(), before), -1) << "the editor shows the document's words";
        return before;
    };
    const pattern_words_case_t cases[] = {
        {"converted from 1 mV on the 1 mV model", at_least_of(INSTR_ZQW5000), converted, 0.002f},
        {"converted from 4 mV on a 4 mV model", at_least_of(INSTR_ZQW1000), converted, 0.004f},
        {"converted from 4 mV on another 4 mV model", at_least_of(INSTR_ZQW800), converted, 0.004f},
        {"converted from 4 mV on the USB module", at_least_of(INSTR_MZK1021), converted, 0.004f},
        {"converted from 2 V on the default model", [this, &words] {
             document_of(INSTR_ZQW6000X, 2.0f, 0.0f, words);
         }, converted, 2.0f},
        {"made by Digital Wave on 1 mV", at_least_of(INSTR_ZQW5000), [this](const std::vector<short> &) {
             click(window->commands.btn_digital);
             return editor_ok();
         }, 2.0f},
        {"Wave Parameter of a pattern the editor made, at another rate", [this] {
             document_of(INSTR_ZQW6000X, 2.0f, 0.0f, std::vector<short>(16384));
             click(window->commands.btn_digital);
             editor_ok();
         }, [this](const std::vector<short> &before) {
             click(window->controls.btn_parameter);
             auto *editor = dialog<ui_digtal_wave_form_t>();
             // Enter commits the rate and presses OK.
             if (editor)
                 create_test::type_in_unit(editor->get_bit_rate_frame(), 16, "3");
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             return before;
         }, 2.0f},
        {"a 6 V copy pasted into a pattern", [this, &words] {
             document_of(INSTR_ZQW6000X, 6.0f, 0.0f, words);
             drag_zone(0, 99);
             key(Qt::Key_C);
             click(window->commands.btn_digital);
             editor_ok();
         }, [this, &words](const std::vector<short> &before) {
             std::vector<short> expected(words.begin(), words.begin() + 100);
             expected.insert(expected.end(), before.begin(), before.end());
             paste("Prepend to the waveform");
             return expected;
         }, 2.0f},
    };
    for (const pattern_words_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        ASSERT_EQ(window->current_wave(), doc);
        const std::vector<short> before = doc_samples(doc);
        const int steps = doc->get_undo_stack()->count();
        const std::vector<short> expected = c.edit(before);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(window->current_wave(), doc);
        ASSERT_EQ(doc->get_undo_stack()->count(), steps + 1) << "the edit is one step";
        for (const char *step : {"edit", "undo", "redo"}) {
            SCOPED_TRACE(step);
            const std::string name = step;
            if (name == "undo")
                undo();
            else if (name == "redo")
                redo();
            const std::vector<short> &want = name == "undo" ? before : expected;
            EXPECT_EQ(first_difference(doc_samples(doc), want), -1);
            if (name != "undo") {
                EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
                EXPECT_EQ(doc->get_wave_data()->amp, c.amp);
                EXPECT_EQ(*doc->wave_object->get_amp(), c.amp);
            }
        }
        doc->set_saved(true);
        window->close_cur_sub_window();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
