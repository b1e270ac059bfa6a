// The document window's edits, with a team and with one thread.
#include "parallel_paths_harness.h"

#include "ui_draw_point.h"
#include "ui_preview_plot.h"
#include "waveform_harness.h"

#include <QCloseEvent> // the harness connects to a signal that carries one

#include <functional>
#include <vector>

namespace {

// An edit of the document window over samples n / 5 to n - 1 - n / 7.
run_t document_edit(std::function<void(ui_waveform_t *)> edit)
{
    return [edit](const inputs_t &in, outcome_t &o) {
        waveform_harness_t h(in.n);
        h.set_samples(in.codes);
        h.select_zone(double(in.n / 5), double(in.n - 1 - in.n / 7));
        edit(h.win.data());
        o.samples(h.samples());
    };
}

// Invert and mirror work in blocks of 1,048,576 samples, and the selection of 1,572,871
// samples (1,033,549) is one block: ten million gives them several. A shared file is
// then rewritten by four threads, a block each at a time (one thread below two blocks); in
// place, each block is negated by a team, or the blocks are swapped from both ends. Twenty
// million only adds blocks.
void add_document_edits(std::vector<path_t> &paths)
{
    // Through the edit commands the file is shared with the backup: it is rewritten.
    paths.push_back({"invert, file shared with the backup", document_edit([](ui_waveform_t *w) { w->invert_waveform(); }),
                     1, k_ten_million});
    paths.push_back({"invert in place", document_edit([](ui_waveform_t *w) { w->_do_invert_waveform(); }), 1,
                     k_ten_million});
    paths.push_back({"mirror, file shared with the backup", document_edit([](ui_waveform_t *w) { w->mirror_waveform(); }),
                     1, k_ten_million});
    paths.push_back({"mirror in place", document_edit([](ui_waveform_t *w) { w->_do_mirror_waveform(); }), 1,
                     k_ten_million});
    // A paste at the end of a copy of the first third at another scale that widens the
    // document's: every code mapped while the pieces are written and extracted (the
    // short lengths are below the model's shortest waveform); ten million gives the
    // map's blocks a team.
    paths.push_back({"widening paste", [](const inputs_t &in, outcome_t &o) {
                         waveform_harness_t h(in.n);
                         h.set_samples(in.codes);
                         lib_wv_data_t<short int> *copy = h.win->get_data();
                         put_samples(*copy, std::vector<short int>(in.codes.begin(), in.codes.begin() + (in.n + 2) / 3),
                                     3.0f, 0.75f);
                         h.win->wave_object->set_instr_type(INSTR_ZQW8000A); // takes the longer waveform
                         h.win->set_paste_mode(1);
                         const int32 rc = h.win->paste_copy_buffer();
                         EXPECT_EQ(rc, 0);
                         EXPECT_NE(h.win->get_wave_data()->amp, 2.0f) << "widened";
                         o.status(rc).record(*h.win->get_wave_data());
                     }, 65535, k_ten_million});
    // No long lengths: one pass of the team over the drawn values (full from 1,048,576
    // values on) and one write, at any length.
    paths.push_back({"drawing through editing points", [](const inputs_t &in, outcome_t &o) {
                         record_t rec = record_of(in.codes, 2.0f, 0.0f);
                         ui_preview_plot_t plot(nullptr);
                         ui_draw_point_t draw(&plot, nullptr);
                         draw.set_draw_type(5);
                         draw.add_or_move_point(0.0, -30000.0);
                         draw.add_or_move_point(double(in.n / 3), 25000.5);
                         draw.add_or_move_point(double(in.n - 1), 123.0);
                         draw.write_by_draw_type(rec);
                         o.record(rec);
                     }});
}

std::vector<path_t> group_paths()
{
    std::vector<path_t> paths;
    add_document_edits(paths);
    return paths;
}

} // namespace

PARALLEL_PATHS_INSTANTIATE(group_paths);
