/*
 * Tests the window-function dialog, which lists the open documents as sources, applies the chosen
 * window to the chosen source and keeps the result as a sample record that takes the source's
 * amplitude and offset. window_dialog_t holds the documents and the dialog, and documents must be
 * added before open, because the constructor takes the subwindow list as it stands then. The cases
 * cover the first choice, each window's factors on five equal samples, the button and close codes,
 * a result record handed in from outside, and failures from allocation and file-size limits. A
 * last case checks the layout in English and Chinese.
 */
#include "ui_window_form.h"

#include "find_child.h"
#include "lib_alloc.h"
#include "prompt_script.h"
#include "tool_docs.h"
#include "ui_coustom_comb.h"
#include "ui_meta_types.h"
#include "ui_preview_plot.h"
#include "ui_qwt_plot_curve.h"
#include "ui_window_form_form.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

namespace {

// Owns one test's documents and dialog; open is called once, after every add.
struct window_dialog_t
{
    tool_docs_t docs;
    // The dialog deletes itself on close (WA_DeleteOnClose), and the QPointer then turns null, so
    // later uses and the destructor see null and not a freed object.
    QPointer<ui_window_form_t> dlg;

    void open(int first_source = 0)
    {
        // Registered first so spied signal arguments can be read back as ui_window_form_t pointers
        // with value<>().
        ui_register_meta_types();
        QList<QMdiSubWindow *> subs = docs.list();
        dlg = new ui_window_form_t(nullptr, subs, first_source);
    }
    // Deleting a null QPointer's target is a no-op, so a dialog that already closed itself is not
    // deleted twice.
    ~window_dialog_t() { delete dlg.data(); }
    ui_window_form_t *operator->() { return dlg.data(); }
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction;
    // emitting it by hand runs the dialog's slot as a click would.
    void pick(ui_coustom_comb_t *comb, int index)
    {
        comb->setCurrentIndex(index);
        emit comb->activated(index);
    }
};

const std::vector<short int> k_five(5, 1001);

} // namespace

// The source list keeps creation order; the document the opener names (the active one)
// is the first choice, shown under Rectangle, so the result starts as its exact copy.
TEST(UiWindowForm, OpensOnTheActiveDocumentUnderRectangle)
{
    // first_source goes to the opener; chosen, codes, amp and offset describe the source the
    // dialog should pick and copy.
    const struct
    {
        int first_source;
        int chosen;
        std::vector<short int> codes;
        float amp, offset;
    } cases[] = {
        {1, 1, {1, 2, 3}, 2.0f, 0.0f},
        {2, 2, {7, 7}, 1.0f, -0.5f},
        {0, 0, {10, -20, 30, -40}, 3.0f, 0.5f},
        {-1, 0, {10, -20, 30, -40}, 3.0f, 0.5f}, // names no document: the first one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first_source);
        window_dialog_t d;
        // Added in creation order, which the source list keeps, with each position as the item's
        // data.
        d.docs.add("Wave book1-wave1", {10, -20, 30, -40}, 3.0f, 0.5f);
        d.docs.add("Wave book2-wave2", {1, 2, 3}, 2.0f, 0.0f);
        d.docs.add("Wave book3-wave3", {7, 7}, 1.0f, -0.5f);
        d.open(c.first_source);
        EXPECT_EQ(d->init_status, 0);
        ui_coustom_comb_t *src = d->get_src_comb();
        ASSERT_EQ(src->count(), 3);
        EXPECT_EQ(src->itemText(0), "Wave book1-wave1");
        EXPECT_EQ(src->itemText(1), "Wave book2-wave2");
        EXPECT_EQ(src->itemText(2), "Wave book3-wave3");
        EXPECT_EQ(src->itemData(1).toInt(), 1);
        EXPECT_EQ(d->get_wv_src_index(), c.chosen);
        EXPECT_EQ(d->get_window_comb()->currentIndex(), 0);
        // Under Rectangle every factor is 1, so the result equals the chosen source in codes,
        // amplitude and offset.
        const lib_wv_data_t<short int> *result = d->get_result_wv_data();
        EXPECT_EQ(codes_of(result), c.codes);
        EXPECT_EQ(result->amp, c.amp);
        EXPECT_EQ(result->offset, c.offset);
        EXPECT_EQ(d->get_src_plot()->get_curve(0)->dataSize(), c.codes.size());
    }

    window_dialog_t d;
    d.docs.add("Wave book1-wave1", {10, -20, 30, -40}, 3.0f, 0.5f);
    d.open(0);
    QStringList names;
    for (int i = 0; i < d->get_window_comb()->count(); ++i)
        names << d->get_window_comb()->itemText(i);
    // The index of each name in this list is the index the next test picks by.
    EXPECT_EQ(names.join(","), "Rectangle,Triangle,Hanning,Hamming,Blackman,Kaiser,BlackmanHarris,Gauss,Bartlett,"
                               "Fall Exp,FlatTop,Force");
    EXPECT_EQ(d->windowTitle(), "Window Function");
    EXPECT_TRUE(d->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->size(), QSize(918, 535));
}

// Every pick recomputes the result: each window with the parameters the dialog passes
// (Kaiser beta 8/pi, Gauss alpha 2.5, scale 1), factors worked out by hand for five samples
// (Blackman's centre factor evaluates a hair under 1).
TEST(UiWindowForm, EveryPickRecomputesTheResult)
{
    const struct
    {
        const char *name;
        std::vector<short int> codes;
    } cases[] = {
        {"Rectangle", {1001, 1001, 1001, 1001, 1001}}, {"Triangle", {0, 500, 1001, 500, 0}},
        {"Hanning", {0, 500, 1001, 500, 0}},         {"Hamming", {80, 540, 1001, 540, 80}},
        {"Blackman", {0, 340, 1000, 340, 0}},        {"Kaiser", {293, 774, 1001, 774, 293}},
        {"BlackmanHarris", {0, 217, 1001, 217, 0}},  {"Gauss", {43, 458, 1001, 458, 43}},
        {"Bartlett", {0, 500, 1001, 500, 0}},        {"Fall Exp", {1001, 286, 82, 23, 6}},
        {"FlatTop", {0, -54, 1001, -54, 0}},         {"Force", {1001, 1001, 1001, 0, 0}},
    };
    window_dialog_t d;
    d.docs.add("a", std::vector<short int>(5, 7));
    d.docs.add("b", k_five, 4.0f, -1.0f);
    d.open();
    d.pick(d->get_src_comb(), 1);
    // Going from the last window down makes every pick differ from the one before it, the first
    // one included, since Rectangle at 0 is current.
    for (int i = 11; i >= 0; --i) {
        SCOPED_TRACE(cases[i].name);
        // ASSERT stops the loop if the list is reordered, so codes are never checked against the
        // wrong window.
        ASSERT_EQ(d->get_window_comb()->itemText(i), cases[i].name);
        d.pick(d->get_window_comb(), i);
        EXPECT_EQ(codes_of(d->get_result_wv_data()), cases[i].codes);
        EXPECT_EQ(d->get_result_wv_data()->amp, 4.0f);
        EXPECT_EQ(d->get_result_wv_data()->offset, -1.0f);
    }
    // A new source keeps the chosen window.
    d.pick(d->get_window_comb(), 2);
    d.pick(d->get_src_comb(), 0);
    EXPECT_EQ(d->get_window_comb()->currentIndex(), 2);
    // Hanning on "a"'s five 7s: the factors 0, 0.5, 1, 0.5, 0 give 3.5 at the flanks, which comes
    // out as 3, as 500.5 came out as 500 above.
    EXPECT_EQ(codes_of(d->get_result_wv_data()), (std::vector<short int>{0, 3, 7, 3, 0}));
    // The amplitude follows the newly picked source and not the earlier "b".
    EXPECT_EQ(d->get_result_wv_data()->amp, 2.0f);
}

TEST(UiWindowForm, ButtonsAndFrameSendTheirCodes)
{
    window_dialog_t d;
    d.docs.add("a", k_five);
    d.open();
    d->show();
    QSignalSpy spy(d.dlg, SIGNAL(window_form_btn_signal(ui_window_form_t *, int32)));
    QTest::mouseClick(d->get_form()->btn_ok, Qt::LeftButton);
    QTest::mouseClick(d->get_form()->btn_cancel, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    // OK sends 3 and Cancel 2; the first argument is the dialog itself.
    EXPECT_EQ(spy.at(0).at(1).toInt(), 3);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<ui_window_form_t *>(), d.dlg.data());
    // Closing sends the frame code 8 and deletes the dialog; the spy keeps its recorded calls.
    d->close();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(1).toInt(), 8);
}

// The plots redraw from their records on demand; a record handed in member-wise shares its
// sample file with the result, takes the later picks and outlives the dialog.
TEST(UiWindowForm, ReloadsAndASharedResultRecord)
{
    window_dialog_t d;
    // Kept so the test can change the source's samples without the dialog knowing.
    ui_waveform_t *doc = d.docs.add("a", k_five, 4.0f, -1.0f);
    d.open();
    d.pick(d->get_window_comb(), 2);
    EXPECT_EQ(d->get_window_type(), 2);

    lib_wv_data_t<short int> outside;
    const std::vector<short int> seven{1, 2, 3, 4, 5, 6, 7};
    outside.samples.write(0, seven.data(), 7);
    outside.amp = 3.0f;
    outside.offset = 0.25f;
    outside.freq = 50.0;
    // Taken member-wise: the result uses outside's sample file but copies amp, offset and freq.
    d->set_result_wv_data(outside);
    lib_wv_data_t<short int> *result = d->get_result_wv_data();
    EXPECT_EQ(d->get_result_data(), result);
    EXPECT_EQ(result->samples.get_path(), outside.samples.get_path());
    EXPECT_EQ(result->amp, 3.0f);
    EXPECT_EQ(result->offset, 0.25f);
    EXPECT_EQ(result->freq, 50.0);
    EXPECT_EQ(d->get_result_plot()->get_curve(0)->dataSize(), 5u) << "no redraw until asked";
    d->reload_result_plot();
    EXPECT_EQ(d->get_result_plot()->get_curve(0)->dataSize(), 7u);

    // The source record changed behind the dialog's back shows only once reloaded.
    const double first_y = d->get_src_plot()->get_curve(0)->sample(0).y();
    const std::vector<short int> lower(5, -20000);
    // Written straight into the document's file; the source plot keeps the old points until
    // reload_src_plot.
    doc->get_wave_data()->samples.write(0, lower.data(), 5);
    EXPECT_EQ(d->get_src_plot()->get_curve(0)->sample(0).y(), first_y);
    d->reload_src_plot();
    EXPECT_LT(d->get_src_plot()->get_curve(0)->sample(0).y(), first_y);

    d.pick(d->get_window_comb(), 0);
    // Rectangle copies the lowered source codes into outside's file, while outside's own amp stays
    // 3.
    EXPECT_EQ(codes_of(&outside), lower) << "the pick landed in the shared file";
    EXPECT_EQ(outside.amp, 3.0f) << "only the file is shared";
    delete d.dlg.data();
    EXPECT_EQ(codes_of(&outside), lower) << "the dialog leaves the shared file to its owner";
}

TEST(UiWindowForm, OutOfMemoryWhileBuildingGivesStatusThree)
{
    window_dialog_t d;
    d.docs.add("a", k_five);
    {
        // The failure scope closes before the checks, so only the dialog's construction runs under
        // it.
        lib_alloc_fail_scope_t fail(0, 1);
        d.open();
    }
    // Status 3 marks running out of memory; the dialog still exists, with an empty result.
    EXPECT_EQ(d->init_status, 3);
    EXPECT_EQ(d->get_result_wv_data()->samples.size(), 0u);
}

// A pick that fails empties the result, says why and keeps the dialog and its plots.
TEST(UiWindowForm, FailedPickEmptiesTheResultAndSaysWhy)
{
    window_dialog_t d;
    d.docs.add("a", k_five);
    // "b" has 3000 two-byte codes, 6000 bytes of result, far above the 100-byte limit below.
    d.docs.add("b", std::vector<short int>(3000, 9));
    d.open();
    prompt_script_t prompts;
    {
        lib_alloc_fail_scope_t fail(0, 1);
        d.pick(d->get_window_comb(), 2);
    }
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], "The system has run out of memory.\nPlease reduce number of points or files, and try again.");
    EXPECT_EQ(d->get_result_wv_data()->samples.size(), 0u);

    d.pick(d->get_window_comb(), 0);
    EXPECT_EQ(codes_of(d->get_result_wv_data()), k_five) << "a later pick works again";
    {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old, small;
        getrlimit(RLIMIT_FSIZE, &old);
        small = old;
        small.rlim_cur = 100; // the result of "b" needs 6000 bytes: a full disk
        setrlimit(RLIMIT_FSIZE, &small);
        d.pick(d->get_src_comb(), 1);
        // The old limit comes back before any assertion can leave the test early.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    ASSERT_EQ(prompts.texts.size(), 2);
    EXPECT_EQ(prompts.texts[1], "There is not enough room on the disk.\nPlease free some space on the disk, and try again.");
    EXPECT_EQ(d->get_result_wv_data()->samples.size(), 0u);
    EXPECT_EQ(d->get_src_plot()->get_curve(0)->dataSize(), 5u) << "the source plot stays";
}

TEST(UiDialogLook, WindowFunctionShowsEveryControlWhole)
{
    // Both languages, with a long source name chosen, so translated texts and long items are
    // measured too.
    for (bool chinese : {false, true}) {
        language_scope_t language(chinese);
        window_dialog_t d;
        d.docs.add("Wave book11-first", {1, -1, 1, -1});
        d.docs.add("Wave book12-a_long_waveform_name", k_five);
        d.open(1);
        EXPECT_EQ(look_faults(d.dlg, language.name("window_form")).toStdString(), "") << chinese;
    }
}
