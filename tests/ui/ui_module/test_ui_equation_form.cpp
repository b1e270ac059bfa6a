/*
 * Drives the equation editor dialog end to end: it is built from a wave configuration and an
 * instrument model, its keypad and text are edited, and it is compiled, after which its statuses,
 * result record, preview and OK and Cancel codes are checked. equation_dialog_t builds each dialog
 * with chosen points, model, frequency and channel, and it reaches into the generated form for the
 * text, status and buttons. file_answers_t replaces the open and save dialogs with a fixed path
 * and logs what was asked, while prompt_script_t captures the message boxes, so each file test
 * sets its answers before clicking. Model limits, channel choice, sample snapping, file encoding,
 * translation, disk and memory failures, and layout under both languages each get their own case
 * tables.
 */
#include "ui_equation_form.h"

#include "cfg_if_bswv_dc.h"
#include "cfg_instr_limit.h"
#include "create_test_util.h"
#include "lib_alloc.h"
#include "prompt_script.h"
#include "test_fsize_limit.h"
#include "tool_docs.h"
#include "ui_coustom_comb.h"
#include "ui_app_paths.h"
#include "ui_application.h"
#include "ui_dialog_provider.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_equation_form_form.h"
#include "ui_language_resources.h"
#include "ui_meta_types.h"
#include "ui_preview_plot.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

using create_test::type_base;

namespace {

// Owns one editor dialog without a parent. The QPointer becomes null if a test deletes the dialog
// itself, and the destructor's delete of that null pointer then does nothing.
struct equation_dialog_t
{
    QPointer<ui_equation_form_t> dlg;

    explicit equation_dialog_t(uint32 points = 1000, instr_zqw_t model = instr_zqw_t(2), double freq = 1000.0,
                               bool has_current = true, lib_ch_t ch = LIB_CH1)
    {
        // Registers the program's meta types before any dialog exists.
        ui_register_meta_types();
        cfg_if_bswv_dc_t wave;
        wave.set_wv_len(points);
        wave.set_instr_type(model);
        wave.set_ch(ch);
        wave.set_freq(freq);
        dlg = new ui_equation_form_t(nullptr, &wave, has_current);
    }
    // Deleting through data() also works after a test has already destroyed the dialog, because
    // the pointer is then null.
    ~equation_dialog_t() { delete dlg.data(); }
    ui_equation_form_t *operator->() { return dlg.data(); }
    QString text() const { return dlg->get_form()->ptedit_cmd->toPlainText(); }
    void set_text(const QString &t) { dlg->get_form()->ptedit_cmd->setPlainText(t); }
    void key(const char *caption) { QTest::mouseClick(dlg->get_key(caption), Qt::LeftButton); }
    void compile() { QTest::mouseClick(dlg->get_form()->btn_compile, Qt::LeftButton); }
    QString status() const { return dlg->get_form()->ptedit_status->toPlainText(); }
    bool ok_enabled() const { return dlg->get_form()->btn_ok->isEnabled(); }
};

// File dialogs that answer with a fixed path, counting what they were asked.
struct file_answers_t
{
    // The path every file dialog returns; an empty path is the answer the tests use for a
    // cancelled dialog.
    QString path;
    QStringList asked;
    file_answers_t()
    {
        ui_dialog_provider_t p;
        // Each request is logged as its title and filter joined by a blank, which lets tests check
        // texts such as "Save As equa(*.equa)".
        p.get_open_file_name = [this](QWidget *, const QString &title, const QString &, const QString &filter) {
            asked << title + " " + filter;
            return path;
        };
        // Save is answered by the same function, so opening and saving share one path and one log.
        p.get_save_file_name = p.get_open_file_name;
        ui_set_dialog_provider(p);
    }
    // The real file dialogs come back when the object goes out of scope.
    ~file_answers_t() { ui_reset_dialog_provider(); }
};

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    // An unreadable file yields the marker "<missing>" instead of empty bytes, so it cannot pass
    // for an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT in a void helper returns only from the helper; the calling test keeps running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(UiEquationForm, OpensFromTheWaveAndTheModel)
{
    {
        equation_dialog_t d(5000, instr_zqw_t(2), 2500.0);
        EXPECT_EQ(d->init_status, 0);
        EXPECT_EQ(d->get_samples(), 5000u);
        EXPECT_FLOAT_EQ(d->get_frequency(), 2500.0f);
        EXPECT_EQ(d->get_param_wv()->get_instr_type(), instr_zqw_t(2));
        EXPECT_EQ(d->get_model_form()->get_instr_type(), instr_zqw_t(2));
        EXPECT_EQ(d.text(), "#Input equations here\n");
        EXPECT_FALSE(d.ok_enabled());
        EXPECT_EQ(d->get_form()->ptedit_status->contextMenuPolicy(), Qt::NoContextMenu);
        // The x range runs from 0 to points − 1, so 5000 points give 0 to 4999.
        EXPECT_EQ(d->get_x_range(), std::make_pair(0.0, 4999.0));
        EXPECT_EQ(d->get_result_wv_data()->samples.size(), 0u);
        EXPECT_EQ(d->windowTitle(), "Equation Editor");
        EXPECT_EQ(d->size(), QSize(1035, 489));
    }
    {
        // More points than the model's editor offers: its maximum.
        const uint32 max = *instr_get_editor_max_wv_len(instr_zqw_t(0));
        // Asking for 1000 points above the model's editor maximum leaves Samples at that maximum.
        equation_dialog_t d(max + 1000, instr_zqw_t(0));
        EXPECT_EQ(d->get_samples(), max);
    }
    {
        // Without a document the model frame's model counts; points and frequency still
        // come from the wave.
        equation_dialog_t d(3000, instr_zqw_t(7), 500.0, false);
        const instr_zqw_t frame_model = d->get_model_form()->get_instr_type();
        EXPECT_EQ(d->get_param_wv()->get_instr_type(), frame_model);
        EXPECT_NE(frame_model, instr_zqw_t(7));
        EXPECT_FLOAT_EQ(d->get_frequency(), 500.0f);
    }
}

// The keypad inserts its captions as text: function keys insert the name with both brackets,
// "enter" inserts a line break, "delete" removes the character before the cursor, and "clr"
// empties the text.
TEST(UiEquationForm, KeypadEditsTheText)
{
    equation_dialog_t d;
    d->show();
    d.set_text("");
    const struct
    {
        std::vector<const char *> keys;
        const char *text;
    } cases[] = {
        {{"sin()", "2", "x"}, "sin()2x"},
        {{"k(0-9)", "=", "pi", "^", "2"}, "k(0-9)=pi^2"},
        {{"range()", "enter", "1", ",", "0"}, "range()\n1,0"},
        {{"7", "delete", "8"}, "8"},
        {{"delete", "delete"}, ""},
        {{"fabs()", "clr", "tanh()"}, "tanh()"},
    };
    for (const auto &c : cases) {
        d.set_text("");
        for (const char *k : c.keys)
            d.key(k);
        EXPECT_EQ(d.text(), c.text);
    }
    // The cursor stays after what was inserted; a selection is replaced.
    d.set_text("abc");
    QTextCursor cur = d->get_form()->ptedit_cmd->textCursor();
    cur.setPosition(1);
    cur.setPosition(2, QTextCursor::KeepAnchor);
    d->get_form()->ptedit_cmd->setTextCursor(cur);
    // With "b" selected in "abc", the key replaces the selection and leaves the cursor after ")",
    // so "1" goes there and the text becomes "acos()1c".
    d.key("cos()");
    d.key("1");
    EXPECT_EQ(d.text(), "acos()1c");
    cur = d->get_form()->ptedit_cmd->textCursor();
    // The selection runs from 2 to 5 and covers "cos" in "acos()1c", so delete removes the whole
    // selection and leaves "ac)1c".
    cur.setPosition(2);
    cur.setPosition(5, QTextCursor::KeepAnchor);
    d->get_form()->ptedit_cmd->setTextCursor(cur);
    d.key("delete");
    EXPECT_EQ(d.text(), "ac)1c");
    EXPECT_EQ(d->get_form()->ptedit_cmd->toPlainText().size(), 5);
}

// Each model bounds Samples and Frequency by its own limits; the models with one fixed
// point count lock Samples.
TEST(UiEquationForm, ModelLimitsBoundSamplesAndFrequency)
{
    equation_dialog_t d(1000, instr_zqw_t(2), 1000.0);
    for (int m : {0, 2, 6, 7, 9, 3}) {
        SCOPED_TRACE(m);
        const instr_zqw_t model = instr_zqw_t(m);
        // The model slot is called directly, as a choice in the model combo would call it, with
        // channel index 0.
        d->instr_comb_slot_func(model, lib_ch_t(0));
        ui_dspinbx_frame_t *samples = d->get_samples_frame();
        ui_dspinbx_frame_t *freq = d->get_freq_frame();
        const uint32 max = *instr_get_editor_max_wv_len(model);
        EXPECT_EQ(samples->get_min_value(), double(*instr_get_min_wv_len(model, lib_ch_t(0))));
        EXPECT_EQ(samples->get_max_value(), double(max));
        EXPECT_EQ(freq->get_min_value(), double(*instr_get_min_freq(model)));
        // Among the models tried, Samples is editable only for those up to 6; 7 and 9 lock it.
        EXPECT_EQ(samples->isEnabled(), m <= 6);
        EXPECT_EQ(d->get_form()->label_value_max_points->text(), QString::number(max));
        EXPECT_EQ(d->get_form()->label_value_min_points->text(),
                  QString::number(*instr_get_min_wv_len(model, lib_ch_t(0))));
        if (m <= 6) {
            // Twice the maximum is typed and clamped down to the maximum, both in the frame and in
            // the stored wave length; 1000 is then typed back for the next model.
            type_base(samples, QString::number(double(max) * 2, 'f', 0));
            EXPECT_EQ(d->get_samples(), max) << "clamped to the model's maximum";
            EXPECT_EQ(*d->get_param_wv()->get_wv_len(), max);
            type_base(samples, "1000");
        }
        // A frequency far above any model's limit comes back as the frame's own maximum.
        type_base(freq, "9000000000000");
        EXPECT_FLOAT_EQ(d->get_frequency(), static_cast<float>(freq->get_max_value()));
        type_base(freq, "1000");
    }
}

// The editor opens on the document's channel, and the channel it takes is always the one
// its model frame shows: one the model has not (CH3 on a two-channel model) shows as CH1,
// and a channel kept from model to model shows in the new model's combo.
TEST(UiEquationForm, TheChannelTakenIsTheOneTheModelFrameShows)
{
    // Model and channel are combo indices. The test compares the shown channel with the channel
    // taken, both as zero-based indices, so 2 means CH3.
    struct step_t
    {
        int model, ch; // picked as a user picks them; -1: left as it is
        int shown;     // the channel shown and taken
    };
    const struct
    {
        instr_zqw_t model;
        lib_ch_t ch; // of the document the editor opens on
        std::vector<step_t> steps;
    } cases[] = {
        {INSTR_ZQW8000A, LIB_CH3, {{-1, -1, 2}, {2, -1, 0}, {-1, 1, 1}, {0, -1, 1}, {9, -1, 0}, {0, -1, 0}}},
        {INSTR_ZQW1000, LIB_CH2, {{-1, -1, 1}, {8, -1, 0}, {7, -1, 0}, {-1, 1, 1}, {0, 3, 3}, {3, -1, 0}}},
        {INSTR_MZK1021, LIB_CH1, {{-1, -1, 0}, {0, 2, 2}, {0, -1, 2}}},
    };
    for (const auto &c : cases) {
        equation_dialog_t d(16384, c.model, 1000.0, true, c.ch);
        d->show();
        ui_instr_model_form_t *m = d->get_model_form();
        int at = 0;
        for (const step_t &s : c.steps) {
            SCOPED_TRACE(testing::Message() << "opened on model " << int(c.model) << " CH" << int(c.ch) + 1
                                            << ", step " << at++);
            if (s.model >= 0) {
                // Setting the index and then emitting activated copies a user's pick;
                // setCurrentIndex alone would not run the handlers that listen to activated.
                m->model_comb->setCurrentIndex(s.model);
                emit m->model_comb->activated(s.model);
            }
            std::vector<ui_coustom_comb_t *> in_view;
            // Exactly one of the three channel combos, for four, two or one channel, is visible
            // for any model, and the step works on that one.
            for (ui_coustom_comb_t *combo : {m->four_ch_comb, m->two_ch_comb, m->one_ch_comb})
                if (combo->isVisible())
                    in_view.push_back(combo);
            ASSERT_EQ(in_view.size(), 1u);
            if (s.ch >= 0) {
                in_view[0]->setCurrentIndex(s.ch);
                emit in_view[0]->activated(s.ch);
            }
            // The model taken is compared with the combo's index, which ties each index to the
            // instr_zqw_t value of the same number.
            EXPECT_EQ(int(d->get_param_wv()->get_instr_type()), m->model_comb->currentIndex());
            EXPECT_EQ(in_view[0]->currentIndex(), s.shown) << "shown";
            EXPECT_EQ(int(d->get_param_wv()->get_ch()), s.shown) << "taken";
        }
    }
}

// Model 6 takes 16384 or 524288 points only: a count between them snaps toward the side
// it moved to from the stored count; other models take the count as it is.
TEST(UiEquationForm, SnappedSamplesFollowTheModel)
{
    equation_dialog_t d(16384, instr_zqw_t(6));
    ASSERT_EQ(*d->get_param_wv()->get_wv_len(), 16384u);
    const struct
    {
        int model;
        uint32 points, stored;
    } cases[] = {
        {6, 100, 16384},     {6, 600000, 524288}, {6, 20000, 16384}, {6, 20000, 524288},
        {6, 524288, 524288}, {6, 16384, 16384},   {2, 20000, 20000}, {2, 5000, 5000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.points);
        if (d->get_param_wv()->get_instr_type() != instr_zqw_t(c.model))
            d->instr_comb_slot_func(instr_zqw_t(c.model), lib_ch_t(0));
        d->set_samples_snapped(c.points);
        EXPECT_EQ(*d->get_param_wv()->get_wv_len(), c.stored);
        EXPECT_EQ(d->get_samples(), c.stored);
    }
    // The frame reports to the dialog again afterwards.
    type_base(d->get_samples_frame(), "3000");
    EXPECT_EQ(*d->get_param_wv()->get_wv_len(), 3000u);
}

TEST(UiEquationForm, KeywordsAreKnownOnlyOnceListed)
{
    equation_dialog_t d;
    EXPECT_EQ(d->is_keyword("sin"), 0) << "empty in normal operation";
    // The list is built twice, and lookups still answer 1, not a count.
    d->init_keyword_list();
    d->init_keyword_list();
    const struct
    {
        const char *text;
        int32 known;
    } cases[] = {{"sin", 1}, {"lob", 1}, {"rand", 1}, {"range", 1}, {"log", 0},
                 {"SIN", 0}, {"sin(", 0}, {"", 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(d->is_keyword(c.text), c.known) << c.text;
    }
}

// The result record and the x range can be set from outside; a record handed in
// member-wise shares its file with the result, takes later compiles and outlives the dialog.
TEST(UiEquationForm, ResultRecordAndXRangeFromOutside)
{
    equation_dialog_t d(6);
    EXPECT_EQ(d->get_samples_int(), 6);
    EXPECT_EQ(d->is_ready(), 1);
    // A range set from outside is accepted with 0, and a later compile replaces it with 0 to 5 for
    // six points.
    EXPECT_EQ(d->set_x_range(2, 4), 0);
    EXPECT_EQ(d->get_x_range(), std::make_pair(2.0, 4.0));
    d.set_text("x");
    d.compile();
    EXPECT_EQ(d->get_x_range(), std::make_pair(0.0, 5.0)) << "a compile sets its own range";
    const std::vector<short int> ramp = codes_of(d->get_result_wv_data());
    ASSERT_EQ(ramp.size(), 6u);
    ASSERT_NE(ramp[1], 0);

    const struct
    {
        uint32 count;
        std::vector<short int> codes;
    } sizes[] = {{3, {ramp[0], ramp[1], ramp[2]}},
                 {5, {ramp[0], ramp[1], ramp[2], 0, 0}},
                 {5, {ramp[0], ramp[1], ramp[2], 0, 0}},
                 {0, {}}};
    for (const auto &c : sizes) {
        EXPECT_EQ(d->resize_result_wv_data(c.count), 0);
        EXPECT_EQ(codes_of(d->get_result_wv_data()), c.codes) << c.count;
    }

    lib_wv_data_t<short int> outside;
    const std::vector<short int> three{1, 2, 3};
    outside.samples.write(0, three.data(), 3);
    outside.amp = 3.0f;
    outside.offset = 0.5f;
    outside.freq = 50.0;
    // The record handed in keeps its samples file: the result then reports the same path, codes
    // and scaling as the outside record.
    d->set_result_wv_data(outside);
    lib_wv_data_t<short int> *result = d->get_result_wv_data();
    EXPECT_EQ(d->get_result_data(), result);
    EXPECT_EQ(result->samples.get_path(), outside.samples.get_path());
    EXPECT_EQ(codes_of(result), three);
    EXPECT_EQ(result->amp, 3.0f);
    EXPECT_EQ(result->offset, 0.5f);
    EXPECT_EQ(result->freq, 50.0);
    d.compile();
    EXPECT_EQ(codes_of(&outside), ramp) << "the compile landed in the shared file";
    // The wrapper's destructor later deletes a null pointer, which does nothing.
    delete d.dlg.data();
    EXPECT_EQ(codes_of(&outside), ramp) << "the dialog leaves the shared file to its owner";
}

TEST(UiEquationForm, CompileStatusesShowTheirMessageAndColour)
{
    // Every failure gets the red style and disables OK; only success gets green and enables OK.
    const QString red = "color: rgb(255, 102, 102);", green = "color: rgb(0, 255, 0);";
    const struct
    {
        const char *text;
        const char *status;
        bool ok;
    } cases[] = {
        {"#one period\nsin(2*pi*x)", "Compile Successfully.", true},
        {"#nothing\n\n", "No valid equations.", false},
        {"x\n2*-x", "System Error.    error index: 30\nError in line: 2", false},
        {"y=k1=3", "Character Error.    error index: 31\nError in line: 1", false},
        {"2*sin", "Function Error.    error index: 32\nError in line: 1", false},
        {"x\nk1=2\n#c\nrange(1,5)\nsqrt(0-1)", "Function Error in parameter.   error index: 33\nError in line: 5", false},
        {"x\nrange(1,1001)",
         "The parameter is out of range. The argument has to be: \nx2 > x1 >= 1 and x2 <= Samples \nerror index: 36\n"
         "Error in line: 2",
         false},
        {" #not a comment", "Error occurred. error index: 37\nError in line: 1", false},
    };
    equation_dialog_t d;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        d.set_text(c.text);
        d.compile();
        EXPECT_EQ(d.status(), c.status);
        EXPECT_EQ(d->get_form()->ptedit_status->styleSheet(), c.ok ? green : red);
        EXPECT_EQ(d.ok_enabled(), c.ok);
    }
}

// The English catalogue shows some texts without their doubled blanks.
TEST(UiEquationForm, EnglishCatalogueTexts)
{
    ui_init_language_resources();
    struct uninstall_t
    {
        // Removing the translator in a destructor also runs when an ASSERT returns early, so the
        // source texts come back for the following tests.
        ~uninstall_t() { QCoreApplication::removeTranslator(&g_app_translator); } // the source texts again
    } uninstall;
    ASSERT_TRUE(ui_install_language(false));
    equation_dialog_t d;
    // The status is driven directly with an error index and a line number; index 38 shows the
    // success text.
    d->show_compile_result(30, 5);
    EXPECT_EQ(d.status(), "System Error. error index: 30\nError in line:5");
    d->show_compile_result(33, 2);
    EXPECT_EQ(d.status(), "Function Error in parameter. error index: 33\nError in line:2");
    d->show_compile_result(38, 1);
    EXPECT_EQ(d.status(), "Compile Successfully.");
    ui_remove_language();
}

// A successful compile fills the result and the preview and offers OK; a failing one
// withdraws OK and keeps the last result.
TEST(UiEquationForm, CompileResultAndPreview)
{
    equation_dialog_t d(1000);
    d.set_text("range(1,500)\n1\nrange(501,1000)\n0");
    d.compile();
    ASSERT_TRUE(d.ok_enabled());
    // Values 1 and 0 span the result's value range of 0 to 1, so points 1 to 500 become 32767 and
    // points 501 to 1000 become -32767.
    std::vector<short int> expected(1000, -32767);
    std::fill(expected.begin(), expected.begin() + 500, 32767);
    EXPECT_EQ(codes_of(d->get_result_wv_data()), expected);
    EXPECT_EQ(d->get_value_range(), std::make_pair(0.0, 1.0));
    EXPECT_EQ(d->get_preview_plot()->get_yleft_interval(), std::make_pair(0.0, 1.0));

    // A new Samples value changes nothing until the next compile.
    type_base(d->get_samples_frame(), "400");
    EXPECT_EQ(codes_of(d->get_result_wv_data()), expected);
    d.set_text("sqrt(0-1)");
    d.compile();
    EXPECT_FALSE(d.ok_enabled());
    EXPECT_EQ(codes_of(d->get_result_wv_data()), expected);

    // A constant is previewed half its value either side.
    d.set_text("2");
    d.compile();
    ASSERT_TRUE(d.ok_enabled());
    EXPECT_EQ(d->get_result_wv_data()->samples.size(), 400u);
    // A constant of 2 is previewed from 1 to 3, half its value either side.
    EXPECT_EQ(d->get_preview_plot()->get_yleft_interval(), std::make_pair(1.0, 3.0));
}

// OK hands over the result of the text compiled last: every change of the text takes it
// back, and clears the compile status, until the next successful Compile.
TEST(UiEquationForm, ChangingTheTextWithdrawsOkUntilTheNextCompile)
{
    prompt_script_t prompts;
    file_answers_t files;
    const QString sine_file = QDir::currentPath() + "/sine.equa";
    write_bytes(sine_file, "sin(2*pi*x)");
    const struct
    {
        const char *name;
        std::function<void(equation_dialog_t &)> change;
        bool changed;
    } cases[] = {
        {"typing over the text", [](equation_dialog_t &d) {
             QTest::keyClick(d->get_form()->ptedit_cmd, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(d->get_form()->ptedit_cmd, "sin(2*pi*x)");
         }, true},
        {"a keypad key", [](equation_dialog_t &d) { d.key("2"); }, true},
        {"the keypad's enter", [](equation_dialog_t &d) { d.key("enter"); }, true},
        {"clr", [](equation_dialog_t &d) { d.key("clr"); }, true},
        {"delete", [](equation_dialog_t &d) {
             d->get_form()->ptedit_cmd->moveCursor(QTextCursor::End);
             d.key("delete");
         }, true},
        {"Open", [&](equation_dialog_t &d) {
             files.path = sine_file;
             QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
         }, true},
        {"delete at the start changes nothing", [](equation_dialog_t &d) {
             d->get_form()->ptedit_cmd->moveCursor(QTextCursor::Start);
             d.key("delete");
         }, false},
        {"a cancelled Open changes nothing", [&](equation_dialog_t &d) {
             files.path.clear();
             QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
         }, false},
        {"an Open that cannot read changes nothing", [&](equation_dialog_t &d) {
             files.path = QDir::currentPath() + "/missing.equa";
             QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
         }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        equation_dialog_t d(4);
        d->show();
        QSignalSpy spy(d.dlg, SIGNAL(equation_form_btn_signal(ui_equation_form_t *, int32)));
        d.set_text("x");
        d.compile();
        ASSERT_TRUE(d.ok_enabled());
        const std::vector<short int> ramp = codes_of(d->get_result_wv_data());
        // The ramp x over four points spans the full code range: point 1 lies at 32767 × (2/3 −
        // 1), or −10922.33, which becomes −10922.
        ASSERT_EQ(ramp, (std::vector<short int>{-32767, -10922, 10922, 32767}));

        c.change(d);
        // Each change is checked for whether it changed the text; delete at the start, a cancelled
        // Open and a failed Open must leave "x".
        EXPECT_EQ(d.text() != "x", c.changed);
        EXPECT_EQ(d.ok_enabled(), !c.changed);
        EXPECT_EQ(d.status(), c.changed ? "" : "Compile Successfully.");
        EXPECT_EQ(d->get_form()->ptedit_status->styleSheet(), c.changed ? "" : "color: rgb(0, 255, 0);");
        QTest::mouseClick(d->get_form()->btn_ok, Qt::LeftButton);
        // The spy counts OK's signal, which must come only while the compiled text is still in
        // place.
        EXPECT_EQ(spy.count(), c.changed ? 0 : 1) << "OK hands over the ramp only for the text that made it";
        if (!c.changed)
            continue;

        d.set_text("sin(2*pi*x)");
        d.compile();
        EXPECT_TRUE(d.ok_enabled());
        EXPECT_EQ(d.status(), "Compile Successfully.");
        EXPECT_EQ(codes_of(d->get_result_wv_data()), (std::vector<short int>{0, 32767, 0, -32767}));
    }
    // Across all cases, only the Open of the missing file raises a box.
    EXPECT_EQ(prompts.texts, QStringList{"The file could not be read."});
}

TEST(UiEquationForm, EquationFilesSaveAndOpenByteForByte)
{
    prompt_script_t prompts;
    file_answers_t files;
    equation_dialog_t d;
    const QString path = QDir::currentPath() + "/wave \xc3\xa9.equa";
    const QString text = QString::fromUtf8("# \xce\xb1 wave\nk0=2\nsin(2*pi*x)*k0");
    d.set_text(text);
    files.path = path;
    QTest::mouseClick(d->get_form()->btn_save, Qt::LeftButton);
    // Save asks once with the title "Save As" and the equa filter, and the file holds exactly the
    // UTF-8 bytes of the text.
    EXPECT_EQ(files.asked, QStringList{"Save As equa(*.equa)"});
    EXPECT_EQ(file_bytes(path), text.toUtf8()) << "UTF-8, no mark, no line break added";

    d.set_text("");
    QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
    EXPECT_EQ(files.asked.last(), "Open equa(*.equa)");
    EXPECT_EQ(d.text(), text);

    const struct
    {
        const char *name;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"a NUL byte ends the text", QByteArray("x\n1", 3) + QByteArray(1, '\0') + "junk", "x\n1"},
        {"invalid UTF-8 shows replacement characters", QByteArray("x\xff\n"), QString("x") + QChar(0xFFFD) + "\n"},
        {"an empty file", QByteArray(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(path, c.bytes);
        d.set_text("before");
        QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
        EXPECT_EQ(d.text(), c.shown);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
    QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
    // With an empty path, both Open and Save are cancelled and leave the text as it is.
    files.path.clear(); // cancelled
    d.set_text("kept");
    QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
    QTest::mouseClick(d->get_form()->btn_save, Qt::LeftButton);
    EXPECT_EQ(d.text(), "kept");
}

// A name typed without an extension gets ".equa", so that the Open dialog's filter
// shows the file; the dialog asked about the typed name only, so replacing a file of
// the completed name is asked first.
TEST(UiEquationForm, NameWithoutExtensionIsSavedAsEqua)
{
    prompt_script_t prompts;
    file_answers_t files;
    equation_dialog_t d;
    d.set_text("x*2");
    const QString here = QDir::currentPath();
    const struct
    {
        const char *typed;
        const char *saved;
    } cases[] = {
        {"eq1", "eq1.equa"},
        {"eq2.equa", "eq2.equa"},
        {"notes.txt", "notes.txt"},
        {"my.folder/eq3", "my.folder/eq3.equa"},
    };
    // The folder name contains a dot, so the extension is judged on the file name alone:
    // "my.folder/eq3" still gets ".equa".
    ASSERT_TRUE(QDir().mkdir("my.folder"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        files.path = here + "/" + c.typed;
        QTest::mouseClick(d->get_form()->btn_save, Qt::LeftButton);
        EXPECT_EQ(file_bytes(here + "/" + c.saved), QByteArray("x*2"));
        if (QString(c.typed) != c.saved) {
            // Only the completed name is written; nothing appears under the name as typed.
            EXPECT_FALSE(QFile::exists(files.path));
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty());

    // eq1.equa is there now: No keeps it, Yes replaces it.
    files.path = here + "/eq1";
    d.set_text("x*3");
    // The scripted answer No keeps the old contents. The question names the completed file, which
    // the file dialog never saw.
    prompts.answers = {QMessageBox::No};
    QTest::mouseClick(d->get_form()->btn_save, Qt::LeftButton);
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts[0].contains("eq1.equa")) << prompts.texts[0].toStdString();
    EXPECT_EQ(file_bytes(here + "/eq1.equa"), QByteArray("x*2"));
    prompts.answers = {QMessageBox::Yes};
    QTest::mouseClick(d->get_form()->btn_save, Qt::LeftButton);
    EXPECT_EQ(file_bytes(here + "/eq1.equa"), QByteArray("x*3"));
}

// A compile that finds no room on the disk or in memory is no line's error: one box names
// the cause, the status blames no line, and OK waits for a compile that works.
TEST(UiEquationForm, CompileWithoutRoomNamesTheCauseNotALine)
{
    enum fault_t { none, full_disk, no_memory };
    const struct
    {
        const char *name;
        fault_t fault;
        const char *box, *status;
    } cases[] = {
        {"room and memory", none, "", "Compile Successfully."},
        {"the disk full", full_disk,
         "There is not enough room on the disk.\nPlease free some space on the disk, and try again.", ""},
        {"no memory", no_memory,
         "The system has run out of memory.\nPlease reduce number of points or files, and try again.", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompt_script_t prompts;
        equation_dialog_t d;
        d.set_text("0.5*sin(2*pi*x)");
        {
            // Only the chosen fault's scope object is created, and a unique_ptr holding null
            // creates nothing. Both scopes end before the checks, so the limits no longer apply
            // when the results are read.
            std::unique_ptr<test_fsize_limit_t> disk(c.fault == full_disk ? new test_fsize_limit_t(1000) : nullptr);
            std::unique_ptr<lib_alloc_fail_scope_t> memory(c.fault == no_memory ? new lib_alloc_fail_scope_t(1)
                                                                                 : nullptr);
            d.compile();
        }
        // With no fault no box is raised, so the joined prompt texts are empty.
        EXPECT_EQ(prompts.texts.join("|").toStdString(), c.box);
        EXPECT_EQ(d.status().toStdString(), c.status);
        EXPECT_EQ(d.ok_enabled(), c.fault == none);
    }
}

TEST(UiEquationForm, FileFailuresKeepTextAndFile)
{
    prompt_script_t prompts;
    file_answers_t files;
    equation_dialog_t d;
    files.path = QDir::currentPath() + "/missing.equa";
    d.set_text("x");
    QTest::mouseClick(d->get_form()->btn_open, Qt::LeftButton);
    EXPECT_EQ(d.text(), "x") << "the editor keeps its text";
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], "The file could not be read.");

    files.path = QDir::currentPath() + "/old.equa";
    write_bytes(files.path, "k0=1\nx*k0");
    // 5000 characters exceed the 1000-byte file size limit set below, so the save cannot be
    // completed.
    d.set_text(QString(5000, 'x'));
    {
        // Under POSIX, writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the
        // process; ignoring it makes the write fail with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old, small;
        getrlimit(RLIMIT_FSIZE, &old);
        small = old;
        small.rlim_cur = 1000; // a full disk
        setrlimit(RLIMIT_FSIZE, &small);
        QTest::mouseClick(d->get_form()->btn_save, Qt::LeftButton);
        // The old limit is restored before any assertion, so a failure cannot leave the process
        // limited.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    ASSERT_EQ(prompts.texts.size(), 2);
    EXPECT_EQ(prompts.texts[1], "The file could not be saved.");
    EXPECT_EQ(file_bytes(files.path), QByteArray("k0=1\nx*k0"));
    // The old file keeps its contents, and no other file whose name begins with old.equa is left
    // in the folder, hidden files included.
    EXPECT_EQ(QDir::current().entryList({"old.equa*"}, QDir::Files | QDir::Hidden), QStringList{"old.equa"});
}

TEST(UiEquationForm, ButtonsSendTheirCodesAndTheFrameNothing)
{
    equation_dialog_t d;
    d->show();
    QSignalSpy spy(d.dlg, SIGNAL(equation_form_btn_signal(ui_equation_form_t *, int32)));
    d.set_text("x");
    // A compile comes first so that OK is enabled and can send its code.
    d.compile();
    QTest::mouseClick(d->get_form()->btn_ok, Qt::LeftButton);
    QTest::mouseClick(d->get_form()->btn_cancle, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    // OK sends 3 and Cancel sends 2; closing afterwards adds nothing.
    EXPECT_EQ(spy.at(0).at(1).toInt(), 3);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 2);
    d->close();
    EXPECT_EQ(spy.count(), 2);
}

TEST(UiDialogLook, EquationEditorShowsEveryControlWhole)
{
    for (bool chinese : {false, true}) {
        language_scope_t language(chinese);
        // 20971520 points make the longest Samples text, and the compile fills the status with the
        // longest message.
        equation_dialog_t d(20971520, instr_zqw_t(2));
        d.set_text("x\nrange(0,5)"); // the longest message
        d.compile();
        EXPECT_EQ(look_faults(d.dlg, language.name("equation_form")).toStdString(), "") << chinese;
        // A document's frequency whose text in Hz would not fit: shown where it fits, kept exact.
        equation_dialog_t fine(16384, INSTR_ZQW8000A, 81976053.5);
        // The check that the text fits uses the application's style sheet, so it is installed
        // before the frequency field is measured.
        ui_install_style_sheet();
        const ui_dspinb_t *box = fine->get_freq_frame()->dspinbox;
        EXPECT_TRUE(box->text_fits(box->text())) << box->text().toStdString();
        EXPECT_EQ(look_faults(fine.dlg, language.name("equation_form_fine_frequency")).toStdString(), "") << chinese;
        // The value returned stays the document's exact frequency, whatever text the field shows.
        EXPECT_EQ(fine->get_frequency(), 81976053.5);
    }
}
