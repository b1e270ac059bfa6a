// The values the waveform object keeps about its document's samples (count, frequency,
// scale) after every edit that changes the samples, checked where they are used.
#include "waveform_values_fixture.h"

namespace {

#ifndef WAVEFORM_VALUES_LONG

struct length_case_t
{
    const char *name;
    std::function<void()> edit;
    uint32 points;   // after the edit
    double own_rate; // the rate a dialog set itself; 0 where the edit keeps the sample rate
};

// One table of the edits that change a document's length, each followed by every use of
// its count and frequency; at 16,384 points, 1 kHz: a sample rate of 16,384,000.
TEST_F(DocumentValues, EveryEditOfTheLengthReachesEveryUse)
{
    const auto paste_all = [this] {
        key(Qt::Key_A);
        key(Qt::Key_C);
        paste("Append to the waveform");
    };
    const auto cut_zone = [this] {
        drag_zone(0, 7999);
        key(Qt::Key_X);
    };
    const length_case_t cases[] = {
        {"paste", paste_all, 32768, 0},
        {"cut", cut_zone, 8384, 0},
        {"undo of a paste", [&] { paste_all(); undo(); }, 16384, 0},
        {"redo of a paste", [&] { paste_all(); undo(); redo(); }, 32768, 0},
        {"undo of a cut", [&] { cut_zone(); undo(); }, 16384, 0},
        {"redo of a cut", [&] { cut_zone(); undo(); redo(); }, 8384, 0},
        {"paste, cut and paste again", [&] { paste_all(); cut_zone(); paste("Append to the waveform"); },
         32768, 0},
        {"everything cut, then pasted into the empty document", [&] {
             key(Qt::Key_A);
             key(Qt::Key_X);
             ASSERT_EQ(doc->get_wv_len(), 0u);
             EXPECT_EQ(*doc->wave_object->get_wv_len(), 0u);
             paste("Append to the waveform");
         }, 16384, 0},
        {"an equation of 1,000 samples at 2 kHz", [&] {
             click(window->commands.btn_equation);
             ui_equation_form_t *f = dialog<ui_equation_form_t>();
             ASSERT_NE(f, nullptr);
             create_test::type_base(f->get_samples_frame(), "1000");
             create_test::type_base(f->get_freq_frame(), "2000");
             f->get_form()->ptedit_cmd->setPlainText("x");
             click(f->get_form()->btn_compile);
             click(f->get_form()->btn_ok);
         }, 1000, 2e6},
        {"a sine of 20,000 points from the Standard Waveform dialog",
         [&] { standard([this] { click(window->commands.btn_bswv[0]); }, 20000); }, 20000, 2e7},
        // The pattern is timed by the rate its dialog showed: the document's.
        {"a digital pattern of 4,096 points", [&] { digital(4096); }, 4096, 16384000.0},
        {"a digital pattern pasted onto itself", [&] {
             digital(16384);
             paste_all();
         }, 32768, 0},
    };
    prompt_script_t prompts;
    for (const length_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start(16384);
        const double before = rate();
        ASSERT_DOUBLE_EQ(before, 16384000.0);
        const std::vector<double> times = times_of_a_zone();
        c.edit();
        ASSERT_EQ(doc, window->current_wave());
        ASSERT_EQ(doc->get_wv_len(), c.points);
        // A new pattern keeps the rate its dialog showed: the document's, at OK untouched.
        check_uses(c.own_rate > 0 ? c.own_rate : before);
        if (c.own_rate == 0) {
            // The read-out times a sample by the count less one: the same to 0.01 %.
            const std::vector<double> now = times_of_a_zone();
            ASSERT_EQ(now.size(), times.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_NEAR(now[i], times[i], times[i] * 1e-4) << "the read-out's times of the samples that stayed";
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// An empty document has no zone: Select All there selects nothing, Copy and Cut leave the
// copy buffer, and no zone of an empty one outlives the next length change.
TEST_F(DocumentValues, AnEmptyDocumentHasNoZone)
{
    prompt_script_t prompts;
    start(16384);
    key(Qt::Key_A);
    key(Qt::Key_X);
    ASSERT_EQ(doc->get_wv_len(), 0u);
    const std::vector<short int> cut = copy_buffer();
    ASSERT_EQ(cut.size(), 16384u);
    for (Qt::Key k : {Qt::Key_A, Qt::Key_C, Qt::Key_X}) {
        key(k);
        EXPECT_FALSE(doc->cursor->is_selzone_visible());
        EXPECT_EQ(copy_buffer(), cut);
    }
    standard([this] { click(window->commands.btn_bswv[0]); }, 246);
    ASSERT_EQ(doc->get_wv_len(), 246u);
    EXPECT_FALSE(doc->cursor->is_selzone_visible()) << "no zone came back";
    const std::vector<short int> samples = doc_samples(doc);
    key(Qt::Key_C);
    key(Qt::Key_X);
    EXPECT_EQ(copy_buffer(), cut);
    EXPECT_EQ(doc_samples(doc), samples);
    // Select All on the 246 points selects all of them again.
    key(Qt::Key_A);
    EXPECT_EQ(points_fields(), QStringList({"1", "246", "245"}));
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

#else


// A document grown past one segment's 20,971,520 points goes to a generator of class 0 in
// two segments, every point of both; one of class 2 refuses it naming its limit, and
// takes it once a cut brings it back under.
TEST_F(DocumentValues, ADocumentGrownPastOneSegmentIsSentWhole)
{
    prompt_script_t prompts;
    const uint32 segment = INSTR_SEGMENT_POINTS;
    start(segment);
    // A document for the model of class 0, which takes longer waveforms: a paste may grow it.
    doc->wave_object->set_instr_type(INSTR_ZQW8000A);
    key(Qt::Key_A);
    key(Qt::Key_C);
    // The halves differ, so a segment sent twice or out of order shows.
    doc->invert_waveform();
    paste("Append to the waveform");
    const uint32 n = 2 * segment;
    ASSERT_EQ(doc->get_wv_len(), n);
    EXPECT_EQ(*doc->wave_object->get_wv_len(), n);
    const sim_wave_t *sent = send(false, class0);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(headers.size(), 2u) << "segments";
    EXPECT_EQ(sent->data_bytes, 2ull * n);
    EXPECT_TRUE(sent->data == file_bytes(doc->get_wave_data()->samples.get_path())) << "every point of both";
    EXPECT_NEAR(std::stod(sent->fields.at("FRQ")) * n, 1000.0 * segment, 1e-6 * 1000.0 * segment);
    const QStringList refused = send_prompts(false, class2);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(QString::number(n)) && refused[0].contains(QString::number(segment)))
        << refused[0].toStdString();

    // The pointer's positions are floats: 30,000,000 is one of them.
    drag_zone(0, 30000000);
    key(Qt::Key_X);
    ASSERT_EQ(doc->get_wv_len(), n - 30000001);
    sent = send(false, class0);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(headers.size(), 1u) << "one message";
    EXPECT_TRUE(sent->data == file_bytes(doc->get_wave_data()->samples.get_path()));
    EXPECT_EQ(send_prompts(false, class2), QStringList{"Send waveform to AWG successfully."});
    EXPECT_EQ(prompts.texts, QStringList()) << prompts.texts.join("|").toStdString();
}

#endif

} // namespace
