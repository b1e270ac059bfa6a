// Invert, mirror and the display-scale conversions of the document window.
#include "ui_waveform.h"

#include "cfg_if_wv.h"
#include "cfg_wv_data_ops.h"
#include "cfg_wv_scale.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_parallel.h"
#include "lib_sample_conv.h"
#include "lib_wv_scratch.h"
#include "ui_plot_cursor.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

constexpr uint32 k_display_points = 3000;
constexpr uint32 k_flip_block = 1048576;
// Samples worth one more thread of a negation: waking a thread costs about as much as
// negating this many.
constexpr uint64 k_negate_grain = 1u << 18;

uint32 index_of(double x)
{
    if (!(x > 0.0))
        return 0;
    return x >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32>(x);
}

} // namespace

bool ui_waveform_t::edit_range(uint32 &lo, uint32 &hi)
{
    double a, b;
    if (cursor->is_selzone_visible()) {
        const std::pair<double, double> z = cursor->get_selzone_range();
        a = z.first;
        b = z.second;
    } else if (cursor->is_x_cursor_visible()) {
        a = cursor->get_x1_pos();
        b = cursor->get_x2_pos();
    } else {
        return false;
    }
    lo = index_of(a);
    hi = index_of(b);
    if (lo > hi)
        std::swap(lo, hi);
    return true;
}

void ui_waveform_t::redraw_after_in_place_edit(bool has_range, uint32 lo, uint32 hi)
{
    plot_load_waveform_vector(plot, wave_object->get_wv_data(), k_display_points);
    if (has_range)
        cursor->update_selzone(lo, hi);
    else
        cursor->update_selzone(0.0, 0.0);
    cursor->set_x_marker_pos(cursor->get_x1_pos(), cursor->get_x2_pos());
}

// The sample file opened for an edit in place of the selection ending at hi, which is
// clamped to the last sample first.
lib_fd_t ui_waveform_t::open_in_place_edit(uint32 &hi)
{
    const uint32 n = get_wv_len();
    if (hi > n - 1) {
        qDebug() << "ui_waveform_t::get_select_waveform_by_xcursor: marker out of range!!!!";
        hi = n - 1;
    }
    lib_fd_t fd = lib_open_rw(wave_object->get_wv_data()->samples.get_path());
    if (!fd.ok())
        lib_diag_err("Error: file failed to load");
    return fd;
}

namespace {

// Rewrites a sample file that shares its file with a backup or an undo step (nothing is
// written in place then): samples lo .. hi come from fill(in, buffer, first, count),
// which reads and changes them block by block. The kernel copies the whole file first
// and the blocks are then written over the copy: making a file's new pages by writes
// from this process costs several times the kernel's copy on some machines (the large
// pages such writes ask for come from memory untouched for a while). The new file
// takes the old one's place only when every block was written: false otherwise, the
// samples unchanged.
template <typename F>
bool rewrite_range(const std::string &path, uint32 lo, uint32 hi, F fill)
{
    lib_fd_t in = lib_open_read(path);
    const std::int64_t len = lib_file_length(path);
    lib_wv_scratch_t out(path);
    if (!in.ok() || len < 0 || !out.ok())
        return false;
    const uint64 bytes = uint64(len) / 2 * 2;
    if (lib_copy_bytes(in.get(), 0, out.fd(), 0, bytes) != bytes)
        return false;
    const uint64 count = uint64(hi) - lo + 1;
    const uint64 blocks = (count + k_flip_block - 1) / k_flip_block;
    std::atomic<bool> ok{true};
    // Writes to one file take turns, but they overwrite pages that exist and are short:
    // a few threads reading and changing blocks keep them going. A thread the system
    // does not schedule leaves its blocks to the others.
    lib_share_items(blocks, std::min(4, lib_team_size(count, k_flip_block)), [&](uint64 b) {
        // the thread's kept transfer buffer: fresh memory per edit costs more than the edit
        static_assert(k_flip_block * sizeof(short int) <= LIB_TRANSFER_BYTES, "a block fits the transfer buffer");
        short int *buf = reinterpret_cast<short int *>(lib_transfer_buffer());
        const uint64 first = lo + b * k_flip_block;
        const uint32 c = static_cast<uint32>(std::min<uint64>(uint64(hi) - first + 1, k_flip_block));
        const std::size_t block_bytes = std::size_t(c) * 2;
        if (!ok.load(std::memory_order_relaxed) || !fill(in.get(), buf, first, c) ||
            lib_pwrite_all(out.fd(), buf, block_bytes, first * 2) != block_bytes)
            ok = false;
    });
    if (!ok || !out.commit()) {
        lib_diag_err("Error: cannot rewrite sample file " + path + "\n");
        return false;
    }
    return true;
}

void negate_block(short int *p, uint64 count)
{
#pragma omp parallel for num_threads(lib_team_size(count, k_negate_grain))
    for (long long i = 0; i < static_cast<long long>(count); ++i)
        p[i] = lib_negate_int16_sat(p[i]);
}

} // namespace

void ui_waveform_t::invert_waveform()
{
    if (!edit_guards())
        return;
    _do_invert_waveform();
    commit_edit();
}

void ui_waveform_t::_do_invert_waveform()
{
    uint32 lo = 0, hi = 0;
    const bool has_range = edit_range(lo, hi);
    const std::string &path = wave_object->get_wv_data()->samples.get_path();
    if (has_range && get_wv_len() > 0 && lib_file_is_shared(path)) {
        if (hi > get_wv_len() - 1) {
            qDebug() << "ui_waveform_t::get_select_waveform_by_xcursor: marker out of range!!!!";
            hi = get_wv_len() - 1;
        }
        if (lo <= hi) {
            const bool whole = rewrite_range(path, lo, hi, [](int in, short int *buf, uint64 first, uint32 c) {
                if (lib_pread_all(in, buf, std::size_t(c) * 2, first * 2) != std::size_t(c) * 2)
                    return false;
                for (uint32 i = 0; i < c; ++i)
                    buf[i] = lib_negate_int16_sat(buf[i]);
                return true;
            });
            // A full disk: the samples stay as they were, and the owner says why.
            if (!whole)
                emit system_info_signal(3);
        }
    } else if (has_range && get_wv_len() > 0) {
        lib_fd_t fd = open_in_place_edit(hi);
        std::vector<short int> buf(std::min<uint64>(uint64(hi) - lo + 1, k_flip_block));
        for (uint64 w = lo; fd.ok() && lo <= hi && w <= hi;) {
            const uint32 c = static_cast<uint32>(std::min<uint64>(uint64(hi) - w + 1, k_flip_block));
            // Only what was read goes back: a short read never writes stale buffer contents.
            const std::size_t got = lib_pread_all(fd.get(), buf.data(), std::size_t(c) * 2, w * 2) / 2;
            if (got == 0)
                break;
            negate_block(buf.data(), got);
            lib_pwrite_all(fd.get(), buf.data(), got * 2, w * 2);
            w += c;
        }
    }
    redraw_after_in_place_edit(has_range, lo, hi);
}

void ui_waveform_t::mirror_waveform()
{
    if (!edit_guards())
        return;
    _do_mirror_waveform();
    commit_edit();
}

void ui_waveform_t::_do_mirror_waveform()
{
    uint32 lo = 0, hi = 0;
    const bool has_range = edit_range(lo, hi);
    const std::string &path = wave_object->get_wv_data()->samples.get_path();
    if (has_range && get_wv_len() > 0 && lib_file_is_shared(path)) {
        if (hi > get_wv_len() - 1) {
            qDebug() << "ui_waveform_t::get_select_waveform_by_xcursor: marker out of range!!!!";
            hi = get_wv_len() - 1;
        }
        if (lo <= hi) {
            // Each block of the new range is the reversed block that ends where it starts.
            const bool whole = rewrite_range(path, lo, hi, [&](int in, short int *buf, uint64 first, uint32 c) {
                const uint64 from = uint64(lo) + hi - first - c + 1;
                if (lib_pread_all(in, buf, std::size_t(c) * 2, from * 2) != std::size_t(c) * 2)
                    return false;
                std::reverse(buf, buf + c);
                return true;
            });
            if (!whole)
                emit system_info_signal(3);
        }
    } else if (has_range && get_wv_len() > 0) {
        lib_fd_t fd = open_in_place_edit(hi);
        const uint64 half = lo <= hi ? (uint64(hi) - lo + 1) / 2 : 0;
        std::vector<short int> front(std::min<uint64>(half, k_flip_block));
        std::vector<short int> back(front.size());
        for (uint64 w = lo; fd.ok() && w < lo + half;) {
            const uint32 c = static_cast<uint32>(std::min<uint64>(k_flip_block, lo + half - w));
            const uint64 d = uint64(lo) + hi - w - c + 1;
            const std::size_t a = lib_pread_all(fd.get(), front.data(), std::size_t(c) * 2, w * 2);
            const std::size_t b = lib_pread_all(fd.get(), back.data(), std::size_t(c) * 2, d * 2);
            if (a != b || a != std::size_t(c) * 2) {
                ui_prompt_t prompt(this);
                prompt.show_info_box(tr("Unknown error occurred!"), false);
                break;
            }
            for (uint32 i = 0; i < c; ++i)
                std::swap(front[i], back[c - 1 - i]);
            lib_pwrite_all(fd.get(), front.data(), std::size_t(c) * 2, w * 2);
            lib_pwrite_all(fd.get(), back.data(), std::size_t(c) * 2, d * 2);
            w += c;
        }
    }
    redraw_after_in_place_edit(has_range, lo, hi);
}

bool ui_waveform_t::apply_y_axis_setting(ui_view_setting_t setting)
{
    // The fixed range already shown is no new range: the full scale an edit gave the
    // document since (a Math, a paste) stays, so that OK left as it was changes nothing.
    const bool range_shown = !setting.auto_scale && setting.same_range(view_setting);
    const ui_view_setting_t was_shown = view_setting;
    // The document is shown over the range the setting asks for from now on; a step that
    // gives it a new scale for it keeps the range before.
    view_before_step = view_setting;
    view_setting = setting;
    const lib_wv_data_t<short int> *data = wave_object->get_wv_data();
    const cfg_wv_scale_t was{data->amp, data->offset};
    // A new scale passes every sample through this process: the curve is taken from them
    // on the way instead of from a second read of the new file, unless a zoomed stretch
    // is shown, which is read again on its own.
    lib_wv_shown_t shown;
    if (!shows_zoomed_stretch())
        shown = plot_points_to_extract(get_wv_len(), k_display_points);
    bool taken = true;
    // A pattern's samples are the bits of its channels, not volts: no scale rewrites them.
    if (wave_object->get_wv_type() != LIB_WV_DIGITAL) {
        if (setting.auto_scale)
            taken = fit_scale_to_samples(&shown);
        else if (!range_shown)
            taken = fit_yright_scale(&shown);
    }
    view_before_step.reset();
    // A range the samples could not be rescaled for is not shown either: a later OK with
    // it is then a new range again.
    if (!taken)
        view_setting = was_shown;
    // Only a new scale rewrites the samples. Without one the curve on the plot is still
    // theirs, and only the axes move: reading a long waveform again would cost more than
    // the whole change.
    if (cfg_wv_scale_t{data->amp, data->offset} == was) {
        show_volts_axes();
        plot->replot();
        return taken;
    }
    show_document(&shown);
    return taken;
}

bool ui_waveform_t::fit_scale_to_samples(lib_wv_shown_t *shown)
{
    if (get_wv_len() == 0)
        return true;
    short int max = 0, min = 0;
    wave_object->get_wv_max_min(max, min);
    // Flat data has no span to stretch over: amplitude 0 would follow.
    if (max == min)
        return true;
    const lib_wv_data_t<short int> *data = wave_object->get_wv_data();
    // Both ends stay within the new full scale although its offset is a float; a span
    // below the model's least amplitude keeps its volts at that one, within the offsets
    // the model takes. A scale a press already gave stays: pressed again, it changes nothing.
    const cfg_scale_bounds_t model = wave_object->scale_bounds();
    const cfg_wv_scale_t now{data->amp, data->offset};
    const cfg_wv_scale_t span = cfg_scale_fitting_codes(now, min, max, model.min_amp, model.max_amp);
    if (span == now)
        return true;
    return rescale_as_edit(span, shown);
}

bool ui_waveform_t::rescale_as_edit(const cfg_wv_scale_t &scale, lib_wv_shown_t *shown)
{
    if (!guarded_share_backup())
        return false;
    const bool rescaled = rescale_wave_data(scale.amp, scale.offset, shown);
    commit_edit();
    return rescaled;
}

bool ui_waveform_t::rescale_wave_data(float amplitude, float offset, lib_wv_shown_t *shown)
{
    // A new file replaces the samples: a full disk leaves them and their scale as they were.
    if (wave_object->set_scale(amplitude, offset, shown) != 0) {
        emit system_info_signal(3);
        return false;
    }
    edit_keeps_shape = true;
    return true;
}

bool ui_waveform_t::fit_yright_scale(lib_wv_shown_t *shown)
{
    const double lo = std::min(view_setting.y_min, view_setting.y_max);
    const double hi = std::max(view_setting.y_min, view_setting.y_max);
    const lib_wv_data_t<short int> *data = wave_object->get_wv_data();
    // The full scale grows about its offset up to the model's largest amplitude with
    // that offset: beyond, the range is only shown.
    const cfg_wv_scale_t now{data->amp, data->offset};
    const cfg_wv_scale_t s = cfg_scale_for_range(now, lo, hi, wave_object->scale_bounds());
    if (s == now)
        return true;
    return rescale_as_edit(s, shown);
}
