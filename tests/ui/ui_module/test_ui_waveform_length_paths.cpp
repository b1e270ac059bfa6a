// Every dialog that puts samples of another length into the current document, each
// followed by Copy and Cut: the zone as drawn, its Points fields and what Copy and Cut take
// agree, and the selection is fitted as after a paste.
#include "document_keys_fixture.h"

namespace {

class LengthPaths : public DocumentKeys
{
protected:
    void start(uint32 points)
    {
        window->set_new_wave_param(points, 1000.0f);
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        window->reset_new_wave_param();
        doc = window->current_wave();
        set_doc_samples(doc, ramp_of(int(points)));
        doc->set_wave_data(*doc->get_wave_data());
    }
};

struct length_path_case_t
{
    const char *name;
    uint32 points;                  // of the document before
    std::function<void()> edit;     // the selection, then the path
    uint32 length;                  // after the path
    bool shown;                     // whether a zone is shown
    std::pair<double, double> zone; // the zone shown
    QStringList times;              // Start, End and Deta of the selection's times
};

TEST_F(LengthPaths, CutAndCopyTakeWhatTheZoneShowsAfterEveryDialogThatChangesTheLength)
{
    const length_path_case_t cases[] = {
        {"paste makes the zone 1..16,384 of 32,768, then an equation of 16,384 samples", 16384, [this] {
             key(Qt::Key_A);
             key(Qt::Key_C);
             paste("Append to the waveform");
             ASSERT_EQ(doc->get_wv_len(), 32768u);
             ASSERT_EQ(points_fields(), QStringList({"1", "16384", "16383"}));
             // The zone 1..16,384 is now the whole waveform: drawn over all of it, and so
             // Cut takes all of it.
             // The paste kept the sample rate: the document, and so the editor's
             // frequency, is at 500 Hz.
             equation(16384, "sin(2*pi*x)");
         }, 16384, true, {0, 16383}, {"0", "2.00ms", "2.00ms"}},
        {"an equation of fewer samples after Select All", 100, [this] {
             key(Qt::Key_A);
             equation(60, "x");
         }, 60, true, {0, 59}, {"0", "1.00ms", "1.00ms"}},
        {"an equation of more samples keeps the zone", 100, [this] {
             drag_zone(10, 19);
             equation(150, "x");
         }, 150, true, {10, 19}, {"67.11us", "127.52us", "60.40us"}},
        {"a sine of fewer points after Select All", 100, [this] {
             key(Qt::Key_A);
             standard([this] { click(window->commands.btn_bswv[0]); }, 50);
         }, 50, true, {0, 49}, {"0", "1.00ms", "1.00ms"}},
        {"File, Standard Waveform of more points keeps the zone", 100, [this] {
             drag_zone(10, 19);
             standard([this] { window->commands.file_standard->trigger(); }, 200);
         }, 200, true, {10, 19}, {"50.25us", "95.48us", "45.23us"}},
        {"an advanced waveform from the Waveform menu", 100, [this] {
             drag_zone(30, 69);
             standard([this] { window->commands.wave_types[LIB_WV_SINC]->trigger(); }, 50);
         }, 50, true, {30, 49}, {"612.24us", "1.00ms", "387.76us"}},
        {"new parameters of the document's own waveform", 100, [this] {
             standard([this] { click(window->commands.btn_bswv[3]); }, 100);
             key(Qt::Key_A);
             standard([this] { click(window->controls.btn_parameter); }, 40);
         }, 40, true, {0, 39}, {"0", "1.00ms", "1.00ms"}},
        {"a digital waveform", 100, [this] {
             drag_zone(5, 80);
             digital(64);
         }, 64, true, {5, 63}, {"50.79us", "640.00us", "589.21us"}}, // at the 100 kbps the editor showed
        {"nothing selected stays so", 100, [this] {
             standard([this] { click(window->commands.btn_bswv[0]); }, 50);
         }, 50, false, {0, 0}, {}},
    };
    prompt_script_t prompts;
    for (const length_path_case_t &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        start(k.points);
        k.edit();
        ASSERT_EQ(doc, window->current_wave());
        ASSERT_EQ(doc->get_wv_len(), k.length);
        const std::vector<short int> before = doc_samples(doc);
        EXPECT_EQ(doc->cursor->is_selzone_visible(), k.shown);
        if (doc->cursor->is_selzone_visible() != k.shown)
            continue;
        const std::vector<short int> kept = copy_buffer();
        if (!k.shown) {
            key(Qt::Key_C);
            key(Qt::Key_X);
            EXPECT_EQ(copy_buffer(), kept) << "nothing to copy or cut";
            EXPECT_EQ(doc_samples(doc), before);
            continue;
        }
        EXPECT_EQ(doc->cursor->get_selzone_range(), k.zone);
        // Shown whole: the plot's x coordinates are the sample indices.
        EXPECT_EQ(zone_drawn(), k.zone) << "the zone drawn where its fields say";
        const size_t lo = size_t(k.zone.first), hi = size_t(k.zone.second);
        EXPECT_EQ(points_fields(), QStringList({QString::number(lo + 1), QString::number(hi + 1),
                                                QString::number(hi - lo)}));
        EXPECT_EQ(time_fields(), k.times) << "at the document's frequency and point count";

        const std::vector<short int> taken = slice(before, lo, hi + 1);
        key(Qt::Key_C);
        EXPECT_EQ(copy_buffer(), taken) << "copy";
        key(Qt::Key_X);
        EXPECT_EQ(copy_buffer(), taken) << "cut";
        EXPECT_EQ(doc_samples(doc), concat({slice(before, 0, lo), slice(before, hi + 1, before.size())}))
            << "left after the cut";
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

} // namespace
