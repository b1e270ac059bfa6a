// The curve a document window draws is its samples as they are: after every change that
// can give the samples another scale (the count or frequency across a band edge of the
// model, a tool's result at its own scale, a range the scale widens for, a file at its
// own frequency), and after its Undo and Redo, the plot's points are those a fresh load
// of the document's samples gives. The edits are made as a user makes them, through the
// main window.
#include "document_send_fixture.h"

#include "curve_check.h"
#include "text_rows.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_scale.h"
#include "ui_filter_form_form.h"
#include "ui_window_form_form.h"
#include "ui_wvmath_form_form.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

class DocumentCurve : public DocumentSend
{
protected:
    // Longer than the plot shows sample by sample: it shows display points extracted.
    static constexpr uint32 n = 100000;
    // Cut from n points at 59.5 MHz, the rate kept, they raise the frequency past 60 MHz.
    static constexpr uint32 fewer = 1000;

    // At 59.5 MHz, just below the band whose rails are ±6 V.
    void wide_sine() { model0_wide_sine(n, "59500000"); }

    void expect_curve_is_the_samples(const char *when)
    {
        EXPECT_EQ(curve_values(doc->plot), loaded_afresh(doc))
            << when << ": the curve drawn at " << doc->get_wave_data()->amp << " V full scale";
    }

    template <typename T> T *tool() { return open_dialog<T>(window.get()); }
};

// Each edit on the wide sine: whether it gives the samples another scale (a filter and a
// window keep the document's), then the curve against the samples after it, after its
// Undo and after its Redo.
TEST_F(DocumentCurve, TheCurveAfterAnEditThatMovesTheScaleIsTheSamples)
{
    struct row_t
    {
        const char *name;
        std::function<void()> edit;
        bool rescaled;
    };
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // A ±4 V sine saved at 15 V, at 30 MHz: the default model's rails there are narrower.
    const QString csv = outside.filePath("wide.csv");
    write_wide_csv(csv, 40000, "%.6f");
    ASSERT_FALSE(HasFatalFailure());
    const row_t rows[] = {
        {"a Cut that keeps the rate past 60 MHz",
         [this] {
             drag_zone(1000, 1000 + fewer - 1);
             key(Qt::Key_X);
             ASSERT_EQ(doc->get_wv_len(), n - fewer);
         },
         true},
        {"a Paste that replaces more than it brings, past 60 MHz",
         [this] {
             drag_zone(0, 9);
             key(Qt::Key_C);
             click(window->controls.btn_x_cursors);
             ASSERT_TRUE(doc->cursor->is_x_cursor_visible());
             doc->cursor->set_x1_pos(2000);
             doc->cursor->set_x2_pos(2000 + fewer + 10 - 1);
             paste("Replace between X Cursors");
             ASSERT_EQ(doc->get_wv_len(), n - fewer);
         },
         true},
        {"Wave Parameter with fewer points",
         [this] {
             standard([this] { click(window->controls.btn_parameter); }, n / 2);
             ASSERT_EQ(doc->get_wv_len(), n / 2);
         },
         true},
        {"Waveform Properties past 60 MHz", [this] { properties_frequency("60500000"); }, true},
        {"Display Properties, Auto Scale", [this] { display_properties(true); }, true},
        {"Waveform Math, 2 V added",
         [this] {
             click(window->controls.btn_math);
             ui_wvmath_form_t *f = tool<ui_wvmath_form_t>();
             ASSERT_NE(f, nullptr);
             f->get_value_radio()->click();
             f->get_form()->rdbtn_add->click();
             type_and_leave(f, f->get_value_frame(), UI_PREFIX_NONE, "2");
             ASSERT_TRUE(f->has_result());
             click(f->get_form()->btn_ok);
         },
         true},
        {"Filter, OK",
         [this] {
             click(window->controls.btn_filter);
             ui_filter_form_t *f = tool<ui_filter_form_t>();
             ASSERT_NE(f, nullptr);
             click(f->get_form()->btn_design_filter);
             click(f->get_form()->btn_ok);
         },
         false},
        {"Window Function, OK",
         [this] {
             click(window->controls.btn_window);
             ui_window_form_t *f = tool<ui_window_form_t>();
             ASSERT_NE(f, nullptr);
             f->get_window_comb()->setCurrentIndex(2);
             emit f->get_window_comb()->activated(2);
             click(f->get_form()->btn_ok);
         },
         false},
        {"File > Open of a .csv at its own frequency",
         [this, csv] {
             ui_waveform_t *was = doc;
             window->open_file_slot_func(csv);
             doc = window->current_wave();
             ASSERT_NE(doc, was);
             ASSERT_EQ(*doc->wave_object->get_freq(), 3e7);
         },
         true},
    };
    prompt_script_t prompts;
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.name);
        wide_sine();
        ASSERT_FALSE(HasFatalFailure());
        const ui_waveform_t *before_doc = doc;
        const float amp = doc->get_wave_data()->amp;
        const int steps = doc->get_undo_stack()->index();
        r.edit();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(doc->get_wave_data()->amp != amp, r.rescaled) << doc->get_wave_data()->amp << " V";
        expect_curve_is_the_samples("after the edit");
        if (doc == before_doc) {
            ASSERT_EQ(doc->get_undo_stack()->index(), steps + 1) << "one step";
            undo();
            expect_curve_is_the_samples("undone");
            redo();
            expect_curve_is_the_samples("redone");
        }
        close_all();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// A Cut keeps the rate the samples are played at, and a Paste of the same points back
// keeps it too: the count as it was gives the frequency as it was, to the last bit, and
// the file saved says so.
TEST_F(DocumentCurve, ACutAndAPasteBackGiveTheFrequencyBack)
{
    const struct
    {
        uint32 points;
        const char *hz;
        uint32 from, count;
    } rows[] = {
        // Counts whose frequency × count misses the rate by a bit.
        {16384, "1000", 3, 385},
        {16384, "1000", 100, 400},
        {1000, "3", 17, 255},
        {40000, "12345.678", 0, 5},
    };
    prompt_script_t prompts;
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.points << " points at " << r.hz << " Hz, " << r.count << " cut at "
                                        << r.from);
        new_document(r.points, 1000.0f);
        properties_frequency(r.hz);
        ASSERT_FALSE(HasFatalFailure());
        const double freq = *doc->wave_object->get_freq();
        const std::string saved = saved_parameters("before.csv")["frequency"];
        drag_zone(r.from, r.from + r.count - 1);
        key(Qt::Key_X);
        ASSERT_EQ(doc->get_wv_len(), r.points - r.count);
        paste(r.from == 0 ? "Prepend to the waveform" : "Append to the waveform");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->get_wv_len(), r.points);
        EXPECT_EQ(*doc->wave_object->get_freq(), freq);
        EXPECT_EQ(saved_parameters("after.csv")["frequency"], saved);
        close_all();
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
