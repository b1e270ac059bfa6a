// The math tools opened from the main window and their results in the documents.
#include "commands_fixture.h"
#include "document_send_fixture.h"

#include "create_test_util.h"
#include "lib_alloc.h"
#include "ui_dspinbx_frame.h"
#include "ui_coustom_comb.h"
#include "ui_equation_form_form.h"
#include "ui_filter_form_form.h"
#include "ui_window_form_form.h"
#include "ui_wvmath_form_form.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <csignal>
#include <sys/resource.h>

namespace {

// What a document holds: samples, their scale and the waveform object's scale.
struct doc_state_t
{
    // Samples as doc_samples returns them; the vector comparison checks both length and order, so
    // a result that only shortens the document also counts as a change.
    std::vector<short int> codes;
    // The first pair is the document's own scale and the second the waveform object's; tests
    // compare them to check that a result updates both the same way.
    float amp, offset, object_amp, object_offset;
    // Floats are compared exactly, with no tolerance, so after an undo the scale must come back
    // bit for bit and not just nearly.
    bool operator==(const doc_state_t &o) const
    {
        return codes == o.codes && amp == o.amp && offset == o.offset && object_amp == o.object_amp &&
               object_offset == o.object_offset;
    }
};

// Takes a snapshot by value, so later edits to the document leave it unchanged; the document must
// have a waveform object, because its amplitude and offset getters are dereferenced.
doc_state_t state_of(ui_waveform_t *doc)
{
    return {doc_samples(doc), doc->get_wave_data()->amp, doc->get_wave_data()->offset, *doc->wave_object->get_amp(),
            *doc->wave_object->get_offset()};
}

// Builds a varied, non-constant signal, so that every tool's result differs from its input.
std::vector<short int> wave_codes(int n)
{
    std::vector<short int> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<short int>((i * 2654) % 60000 - 30000);
    return v;
}

template <typename T> void press(T *form, QPushButton *b)
{
    // The form is only checked for null. An ASSERT in a void helper returns from the helper alone,
    // so the calling test goes on.
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    // Runs the slots queued by the click, then delivers pending deferred deletes, so a dialog that
    // deleted itself on OK or Cancel is gone before the caller looks for it.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void pick(ui_coustom_comb_t *comb, int index)
{
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is raised by hand to reach the dialog's slots connected to it.
    comb->setCurrentIndex(index);
    emit comb->activated(index);
}

// One tool run on the current document: open it, make a result, press a button.
struct tool_case_t
{
    const char *name;
    // Clicks the main window's tool button; the opener backs up the current document before the
    // dialog appears, which ToolResultsAreOneUndoStep asserts.
    std::function<void(ui_ondrix_t *)> open;
    // Expects the dialog to be open already and finds it again through open_dialog.
    std::function<void(ui_ondrix_t *)> make_result;   // with the dialog open
    // Any value other than 3 or 8 presses Cancel.
    std::function<void(ui_ondrix_t *, int btn)> press; // 3 OK, 2 Cancel, 8 frame
    int changes_scale; // 1 the result brings a new scale, 0 it keeps the document's, -1 either
};

// Builds the table on each call; the lambdas capture nothing and find their dialogs by type, so
// one table serves every window.
std::vector<tool_case_t> tool_cases()
{
    return {
        {"waveform math", [](ui_ondrix_t *w) { QTest::mouseClick(w->controls.btn_math, Qt::LeftButton); },
         [](ui_ondrix_t *w) { open_dialog<ui_wvmath_form_t>(w)->get_form()->rdbtn_mul->click(); },
         [](ui_ondrix_t *w, int btn) {
             // Looks the dialog up again instead of keeping the pointer from make_result, so each
             // callable works on its own.
             ui_wvmath_form_t *f = open_dialog<ui_wvmath_form_t>(w);
             // Code 8 closes the dialog through its window close path instead of a button; press
             // is not used here, so callers flush deferred deletes themselves.
             if (btn == 8)
                 f->close();
             else
                 press(f, btn == 3 ? f->get_form()->btn_ok : f->get_form()->btn_cancel);
         },
         1},
        {"filter", [](ui_ondrix_t *w) { QTest::mouseClick(w->controls.btn_filter, Qt::LeftButton); },
         [](ui_ondrix_t *w) {
             ui_filter_form_t *f = open_dialog<ui_filter_form_t>(w);
             // Pressing Design makes the filter result; without it the filter's OK changes
             // nothing.
             QTest::mouseClick(f->get_form()->btn_design_filter, Qt::LeftButton);
         },
         [](ui_ondrix_t *w, int btn) {
             ui_filter_form_t *f = open_dialog<ui_filter_form_t>(w);
             if (btn == 8)
                 f->close();
             else
                 press(f, btn == 3 ? f->get_form()->btn_ok : f->get_form()->btn_cancel);
         },
         -1},
        {"window functions", [](ui_ondrix_t *w) { QTest::mouseClick(w->controls.btn_window, Qt::LeftButton); },
         [](ui_ondrix_t *w) { pick(open_dialog<ui_window_form_t>(w)->get_window_comb(), 2); },
         [](ui_ondrix_t *w, int btn) {
             // Index 2 of the window-function combo is picked in make_result; this tool keeps the
             // document's scale (changes_scale 0).
             ui_window_form_t *f = open_dialog<ui_window_form_t>(w);
             if (btn == 8)
                 f->close();
             else
                 press(f, btn == 3 ? f->get_form()->btn_ok : f->get_form()->btn_cancel);
         },
         0},
    };
}

} // namespace

// OK gives one undo step; Undo brings the document back byte for byte with its scale,
// Redo the result again.
TEST_F(Commands, ToolResultsAreOneUndoStep)
{
    // Records the text of each message box shown while it lives; the final check requires that no
    // tool asked anything.
    prompt_script_t prompts;
    for (const tool_case_t &c : tool_cases()) {
        SCOPED_TRACE(c.name);
        // Each tool gets a new document, closed at the end of the iteration, so the undo count
        // always starts at zero.
        ui_waveform_t *doc = open_short_document();
        ASSERT_NE(doc, nullptr);
        set_doc_samples(doc, wave_codes(100));
        const doc_state_t before = state_of(doc);
        c.open(window.get());
        // The backup must exist as soon as the dialog opens, before any result is made.
        ASSERT_NE(doc->get_backup_data()->samples.size(), 0u) << "backed up by the opener";
        c.make_result(window.get());
        c.press(window.get(), 3);
        const doc_state_t after = state_of(doc);
        EXPECT_NE(after.codes, before.codes);
        // With changes_scale -1 (filter) the scale check is skipped; 1 requires a change in amp or
        // offset, 0 requires neither.
        if (c.changes_scale >= 0) {
            EXPECT_EQ(after.amp != before.amp || after.offset != before.offset, c.changes_scale == 1);
        }
        // Whatever the tool did to the scale, the waveform object must carry the same values as
        // the data.
        EXPECT_EQ(after.object_amp, after.amp);
        EXPECT_EQ(after.object_offset, after.offset);
        EXPECT_EQ(doc->get_undo_stack()->count(), 1);
        // OK must release the backup that the opener made.
        EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
        EXPECT_FALSE(doc->is_saved());
        window->undo_action()->trigger();
        EXPECT_TRUE(state_of(doc) == before);
        window->redo_action()->trigger();
        EXPECT_TRUE(state_of(doc) == after);
        // Both calls are needed so the next tool case starts with no document and no sub-window.
        close_documents();
        window->close_all_sub_windows(nullptr);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

TEST_F(Commands, ToolCancelOrCloseLeavesTheDocument)
{
    prompt_script_t prompts;
    ui_waveform_t *doc = open_short_document();
    ASSERT_NE(doc, nullptr);
    set_doc_samples(doc, wave_codes(100));
    const doc_state_t before = state_of(doc);
    // Six runs (three tools × Cancel and close) share one document, so anything left behind by an
    // earlier run breaks the equality in every later one.
    for (const tool_case_t &c : tool_cases())
        for (int btn : {2, 8}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(btn));
            c.open(window.get());
            c.make_result(window.get());
            c.press(window.get(), btn);
            // The close path (8) does not go through press, so deferred deletes are flushed here
            // before the document is inspected.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(state_of(doc) == before);
            // Cancelling or closing must not push an undo step or keep the backup.
            EXPECT_EQ(doc->get_undo_stack()->count(), 0);
            EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
        }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// With several documents open, each tool starts on the active one (the filter and window
// dialogs offer the others too, in creation order): OK changes that document, as one undo
// step, and leaves the others as they were.
TEST_F(Commands, ToolResultGoesIntoTheActiveOneOfSeveralDocuments)
{
    prompt_script_t prompts;
    for (const tool_case_t &c : tool_cases())
        for (int active = 0; active < 3; ++active) {
            SCOPED_TRACE(std::string(c.name) + ", document " + std::to_string(active + 1) + " of 3 active");
            std::vector<ui_waveform_t *> docs;
            std::vector<doc_state_t> before;
            for (int i = 0; i < 3; ++i) {
                ui_waveform_t *doc = open_short_document();
                ASSERT_NE(doc, nullptr);
                std::vector<short int> codes = wave_codes(100);
                for (short int &v : codes)
                    v = static_cast<short int>(v + 7 * i);
                set_doc_samples(doc, codes);
                docs.push_back(doc);
                before.push_back(state_of(doc));
            }
            // Relies on the sub-window list being in creation order; the ASSERT after it confirms
            // the chosen window holds docs[active].
            window->mdi_area()->setActiveSubWindow(window->get_sub_window_list()[active]);
            ASSERT_EQ(window->current_wave(), docs[active]);
            c.open(window.get());
            c.make_result(window.get());
            c.press(window.get(), 3);
            EXPECT_EQ(window->current_wave(), docs[active]);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE("document " + std::to_string(i + 1));
                // Only the active document's samples may change, and only it gets an undo step.
                EXPECT_EQ(state_of(docs[i]).codes != before[i].codes, i == active);
                EXPECT_EQ(docs[i]->get_undo_stack()->count(), i == active ? 1 : 0);
                EXPECT_EQ(docs[i]->get_backup_data()->samples.size(), 0u);
            }
            close_documents();
            window->close_all_sub_windows(nullptr);
        }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// OK before any design (filter) or with the division that no longer applies (math)
// changes nothing.
TEST_F(Commands, ToolWithoutAResultChangesNothing)
{
    prompt_script_t prompts;
    ui_waveform_t *doc = open_short_document();
    ASSERT_NE(doc, nullptr);
    set_doc_samples(doc, wave_codes(100));
    const doc_state_t before = state_of(doc);
    // Opens the filter directly, without the button, and presses OK with no design made.
    window->open_filter_form();
    press(open_dialog<ui_filter_form_t>(window.get()), open_dialog<ui_filter_form_t>(window.get())->get_form()->btn_ok);
    EXPECT_TRUE(state_of(doc) == before);
    EXPECT_EQ(doc->get_undo_stack()->count(), 0);
    EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
    // OK without a result still closes and deletes the dialog.
    EXPECT_TRUE(window->findChildren<ui_filter_form_t *>().isEmpty());
    EXPECT_TRUE(prompts.texts.isEmpty());
}

// A filter whose source is not the current document: that document becomes current and
// takes the result as one undo step of its own; the other one is left alone.
TEST_F(Commands, FilterIntoAnotherDocument)
{
    prompt_script_t prompts;
    ui_waveform_t *first = open_short_document();
    ASSERT_NE(first, nullptr);
    set_doc_samples(first, wave_codes(100));
    const doc_state_t first_before = state_of(first);
    ui_waveform_t *second = open_short_document();
    ASSERT_NE(second, nullptr);
    // A constant second document, which is current because it was opened last.
    set_doc_samples(second, std::vector<short int>(100, 7));
    const doc_state_t second_before = state_of(second);
    ASSERT_EQ(window->current_wave(), second);

    window->open_filter_form();
    ui_filter_form_t *f = open_dialog<ui_filter_form_t>(window.get());
    ASSERT_NE(f, nullptr);
    // Index 0 of the source combo is the first document, since the combo lists documents in
    // creation order.
    pick(f->get_src_comb(), 0);
    QTest::mouseClick(f->get_form()->btn_design_filter, Qt::LeftButton);
    // Design must have produced result samples, or OK would change nothing.
    ASSERT_GT(f->get_result_wv_data()->samples.size(), 0u);
    press(f, f->get_form()->btn_ok);

    // OK switches the window to the source document, so the undo below acts on the first document.
    EXPECT_EQ(window->current_wave(), first);
    EXPECT_NE(state_of(first).codes, first_before.codes);
    EXPECT_EQ(first->get_undo_stack()->count(), 1);
    EXPECT_TRUE(state_of(second) == second_before);
    EXPECT_EQ(second->get_undo_stack()->count(), 0);
    EXPECT_EQ(first->get_backup_data()->samples.size(), 0u);
    EXPECT_EQ(second->get_backup_data()->samples.size(), 0u);
    window->undo_action()->trigger();
    EXPECT_TRUE(state_of(first) == first_before);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// The openers stop on a declined cover question, a backup that cannot be made and a
// dialog that could not be built; nothing is left backed up.
TEST_F(Commands, ToolOpenersGuards)
{
    prompt_script_t prompts;
    ui_waveform_t *doc = open_short_document();
    ASSERT_NE(doc, nullptr);
    // True only when no dialog of any of the four tool types is a child of the window.
    auto no_dialog = [this] {
        return window->findChildren<ui_wvmath_form_t *>().isEmpty() &&
               window->findChildren<ui_filter_form_t *>().isEmpty() &&
               window->findChildren<ui_window_form_t *>().isEmpty() &&
               window->findChildren<ui_equation_form_t *>().isEmpty();
    };
    // Indexes used below: 0 waveform math, 1 filter, 2 window functions, 3 equation.
    const std::function<void()> openers[] = {[this] { window->open_wvmath_form(); },
                                             [this] { window->open_filter_form(); },
                                             [this] { window->open_window_form(); },
                                             [this] { window->open_equation_form(); }};
    for (const auto &open : openers) {
        // Points on the document make every opener ask the cover question first; the scripted No
        // must stop it before any backup.
        three_points(doc);
        prompts.texts.clear();
        prompts.answers = {QMessageBox::No};
        open();
        EXPECT_TRUE(no_dialog());
        ASSERT_EQ(prompts.texts.size(), 1);
        EXPECT_EQ(prompts.texts[0], "This edit operation will cover the current points. Continue?");
        EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
    }
    // Clears the points so that the later openers ask no cover question.
    doc->drawing->clear_points();

    // A full disk: the backup cannot be made.
    for (int i = 0; i < 3; ++i) {
        prompts.texts.clear();
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old, small;
        getrlimit(RLIMIT_FSIZE, &old);
        small = old;
        // A 50-byte file-size limit makes any backup file larger than that fail.
        small.rlim_cur = 50;
        setrlimit(RLIMIT_FSIZE, &small);
        openers[i]();
        // The old limit is restored straight after the opener, before any check, so later file
        // writes are not cut short.
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(no_dialog());
        ASSERT_EQ(prompts.texts.size(), 1);
        EXPECT_EQ(prompts.texts[0], "There is not enough room on the disk.\nPlease free some space on the disk, and try again.");
    }

    // Out of memory while building: the dialog is deleted unshown.
    for (int i : {0, 2}) {
        prompts.texts.clear();
        {
            // The scope makes the library's allocations fail, as its arguments set, and ends
            // before the deferred delete is flushed.
            lib_alloc_fail_scope_t fail(0, 1);
            openers[i]();
        }
        // The half-built dialog was scheduled for deletion; flushing it lets no_dialog see that it
        // is gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(no_dialog()) << i;
        ASSERT_EQ(prompts.texts.size(), 1);
        EXPECT_EQ(prompts.texts[0], "The system has run out of memory.\nPlease reduce number of points or files, and try again.");
        EXPECT_EQ(doc->get_backup_data()->samples.size(), 0u);
    }
}

TEST_F(Commands, EquationResultIntoTheCurrentOrANewDocument)
{
    prompt_script_t prompts;
    // No document: a new one.
    QTest::mouseClick(window->commands.btn_equation, Qt::LeftButton);
    ui_equation_form_t *f = open_dialog<ui_equation_form_t>(window.get());
    ASSERT_NE(f, nullptr);
    // Two ranges give 1 on samples 1..8000 and -1 on 8001..16384; the span -1..1 gives amp 2 and
    // offset 0, so 1 maps to 32767 and -1 to -32767.
    f->get_form()->ptedit_cmd->setPlainText("range(1,8000)\n1\nrange(8001,16384)\n-1");
    QTest::mouseClick(f->get_form()->btn_compile, Qt::LeftButton);
    press(f, f->get_form()->btn_ok);
    ASSERT_EQ(documents(), 1);
    ui_waveform_t *doc = window->current_wave();
    EXPECT_EQ(doc->get_wv_len(), 16384u);
    EXPECT_EQ(doc->wave_object->get_wv_type(), LIB_WV_NONE);
    EXPECT_FLOAT_EQ(*doc->wave_object->get_amp(), 2.0f);
    EXPECT_FLOAT_EQ(*doc->wave_object->get_offset(), 0.0f);
    EXPECT_FLOAT_EQ(doc->get_wave_data()->amp, 2.0f);
    EXPECT_EQ(doc_samples(doc)[0], 32767);
    EXPECT_EQ(doc_samples(doc)[16383], -32767);
    // A new document starts with an empty undo stack; creating it is not an undo step.
    EXPECT_EQ(doc->get_undo_stack()->count(), 0);

    // Into the current document, as one undo step after the earlier ones.
    doc->select_all();
    // An invert adds one earlier undo step, so the equation must stack on top of it as the second.
    doc->invert_waveform();
    ASSERT_EQ(doc->get_undo_stack()->count(), 1);
    const std::vector<short int> inverted = doc_samples(doc);
    window->commands.wave_equation->trigger();
    f = open_dialog<ui_equation_form_t>(window.get());
    ASSERT_NE(f, nullptr);
    // The dialog opens with the current document's length, 16384.
    EXPECT_EQ(f->get_samples(), 16384u);
    create_test::type_base(f->get_samples_frame(), "500");
    create_test::type_base(f->get_freq_frame(), "2000");
    // A constant 3 becomes the offset, with every sample code at 0.
    f->get_form()->ptedit_cmd->setPlainText("3");
    QTest::mouseClick(f->get_form()->btn_compile, Qt::LeftButton);
    press(f, f->get_form()->btn_ok);
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(doc->get_wv_len(), 500u);
    EXPECT_EQ(*doc->wave_object->get_wv_len(), 500u);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 2000.0);
    EXPECT_FLOAT_EQ(*doc->wave_object->get_offset(), 3.0f) << "a constant keeps its value";
    EXPECT_EQ(doc_samples(doc), std::vector<short int>(500, 0));
    EXPECT_EQ(doc->get_undo_stack()->count(), 2);
    EXPECT_FALSE(doc->is_saved());
    window->undo_action()->trigger();
    EXPECT_EQ(doc_samples(doc), inverted);
    // Undo restores the earlier frequency of 1000 together with the inverted samples.
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 1000.0);
    window->redo_action()->trigger();
    EXPECT_EQ(doc_samples(doc), std::vector<short int>(500, 0));
    EXPECT_FLOAT_EQ(*doc->wave_object->get_offset(), 3.0f);

    // Parameter lines alone: nothing to put in.
    const std::vector<short int> kept = doc_samples(doc);
    window->open_equation_form();
    f = open_dialog<ui_equation_form_t>(window.get());
    ASSERT_NE(f, nullptr);
    // A line holding only a parameter compiles and leaves OK enabled, but OK inserts no samples
    // and just closes the dialog.
    f->get_form()->ptedit_cmd->setPlainText("k0=2");
    QTest::mouseClick(f->get_form()->btn_compile, Qt::LeftButton);
    ASSERT_TRUE(f->get_form()->btn_ok->isEnabled());
    press(f, f->get_form()->btn_ok);
    EXPECT_TRUE(window->findChildren<ui_equation_form_t *>().isEmpty());
    EXPECT_EQ(doc_samples(doc), kept);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

TEST_F(Commands, ToolDialogsConnectEverythingByName)
{
    QStringList bad;
    // The handler must be a plain function pointer and so cannot capture; it reaches the list
    // through this static.
    static QStringList *sink;
    sink = &bad;
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        // Qt prints a warning containing "QObject::connect" when a connection names a signal or
        // slot that does not exist.
        if (m.contains("QObject::connect"))
            sink->append(m);
    });
    prompt_script_t prompts;
    ASSERT_NE(open_short_document(), nullptr);
    window->open_wvmath_form();
    window->open_filter_form();
    window->open_window_form();
    window->open_equation_form();
    // The previous handler is restored before the checks, so failed expectations log as usual.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(bad.isEmpty()) << bad.join("\n").toStdString();
    // Each opener left exactly one dialog open.
    EXPECT_EQ(window->findChildren<ui_wvmath_form_t *>().size(), 1);
    EXPECT_EQ(window->findChildren<ui_filter_form_t *>().size(), 1);
    EXPECT_EQ(window->findChildren<ui_window_form_t *>().size(), 1);
    EXPECT_EQ(window->findChildren<ui_equation_form_t *>().size(), 1);
}

// An equation's waveform has no phase: OK leaves none of the replaced waveform's in the
// send or the saved file, and its own frequency also on a digital pattern, whose point
// count sets a frequency of its own.
TEST_F(DocumentSend, EquationResultHasNoPhaseAndItsOwnFrequency)
{
    // Clicks the button, runs the queued slots and flushes deferred deletes, as press does.
    auto click = [](QAbstractButton *b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Makes a sine through the first standard-waveform button with its phase typed as 90.
    auto sine_at_90 = [&] {
        click(window->commands.btn_bswv[0]);
        ui_stdwvform_t *f = open_dialog<ui_stdwvform_t>(window.get());
        ASSERT_NE(f, nullptr);
        create_test::type_base(f->get_frame(ui_stdwvform_t::F_PHASE), "90");
        click(f->get_form()->btn_ok);
        ASSERT_FLOAT_EQ(*doc->wave_object->get_phase(), 90.0f);
    };
    // Makes a digital pattern with the dialog's default settings.
    auto pattern = [&] {
        click(window->commands.btn_digital);
        ui_digtal_wave_form_t *f = open_dialog<ui_digtal_wave_form_t>(window.get());
        ASSERT_NE(f, nullptr);
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_DIGITAL);
    };
    // Replaces the current waveform with the equation "x", using the given length and a frequency
    // of 1000.
    auto equation = [&](uint32 samples) {
        click(window->commands.btn_equation);
        ui_equation_form_t *f = open_dialog<ui_equation_form_t>(window.get());
        ASSERT_NE(f, nullptr);
        create_test::type_base(f->get_samples_frame(), QString::number(samples));
        create_test::type_base(f->get_freq_frame(), "1000");
        f->get_form()->ptedit_cmd->setPlainText("x");
        click(f->get_form()->btn_compile);
        ASSERT_TRUE(f->get_form()->btn_ok->isEnabled());
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->wave_object->get_wv_type(), LIB_WV_NONE);
    };
    struct case_t
    {
        const char *name;
        std::function<void()> steps;
        uint32 points;
        // The phase as sent to the instrument; saved_phase is the same value as the saved file
        // writes it, with six decimals.
        const char *phase;      // sent
        const char *saved_phase;
    };
    const case_t cases[] = {
        {"a sine at 90 degrees", sine_at_90, 16384, "90", "90.000000"},
        {"a sine at 90 degrees replaced by x", [&] { sine_at_90(); equation(16384); }, 16384, "0", "0.000000"},
        {"a pattern replaced by x over 1,000 samples", [&] { pattern(); equation(1000); }, 1000, "0", "0.000000"},
    };
    // Counts saves so each case writes its own file name, saved1.csv to saved3.csv.
    int saved = 0;
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new 16384-point, 1000 Hz document.
        new_document(16384, 1000.0f);
        c.steps();
        ASSERT_EQ(doc, window->current_wave());
        ASSERT_EQ(doc->get_wv_len(), c.points);
        const sim_wave_t *sent = send(false);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->fields.at("PHSE"), c.phase);
        EXPECT_EQ(sent->fields.at("FRQ"), "1000");
        // Two bytes per sample: 1000 points are sent as LENGTH "2000".
        EXPECT_EQ(sent->fields.at("LENGTH"), std::to_string(2 * c.points)) << "bytes";
        std::map<std::string, std::string> file = saved_parameters(QString("saved%1.csv").arg(++saved));
        EXPECT_EQ(file["phase"], c.saved_phase);
        EXPECT_EQ(file["frequency"], "1000.000000");
        EXPECT_EQ(file["data length"], std::to_string(c.points));
    }
}
