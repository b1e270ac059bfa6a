/*
 * Puts waveform samples or float values on a preview plot. Each entry point first sets the plot's
 * index range so the x axis labels the shown samples. It then either hands all values over, one
 * per display position, or, when there are more than ten samples per display point, has
 * lib_math_extract_* reduce them to M points of LIB_VALUES_PER_DISPLAY_POINT values each. It
 * finishes with update_plot. The part loaders read the sample file at a byte offset, while the
 * vector loaders take samples read whole or values already extracted by an edit.
 */
#include "ui_plot_loader.h"

#include "lib_file_io.h"
#include "lib_wv_extract.h"
#include "ui_preview_plot.h"
#include "ui_xp_scale_draw.h"

#include <cmath>

namespace {

bool needs_extraction(uint64 count, uint32 M)
{
    // The product is taken in 64 bits; with M = 3000, 30001 samples are extracted and 30000 are
    // plotted one by one.
    return count > uint64(M) * 10;
}

// Index of the last sample of a stretch of n samples (n >= 1 assumed; 0 for none).
uint32 last_index(uint32 n)
{
    return n ? n - 1 : 0;
}

uint32 index_of(double position)
{
    // NaN and non-positive positions give 0, values at or past 2^32 - 1 give the largest index,
    // and others truncate, 12.7 giving 12.
    if (!(position > 0))
        return 0;
    return position >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32>(position);
}

} // namespace

void plot_load_waveform(ui_preview_plot_t *plot, lib_wv_data_t<short int> *data, uint32 count, uint32 M)
{
    // The first count samples, from index 0.
    plot_load_waveform_part(plot, 0, data, count, M);
}

void plot_load_waveform_part(ui_preview_plot_t *plot, uint32 start, lib_wv_data_t<short int> *data,
                             uint32 count, uint32 M)
{
    // Nothing is plotted for an empty stretch, so the plot keeps what it showed.
    if (!plot || !data || count == 0)
        return;
    // The last index is summed in 64 bits and capped: start 4294967000 with count 1000 labels up
    // to 0xFFFFFFFF.
    plot->set_index_range(start, static_cast<uint32>(std::min<uint64>(uint64(start) + count - 1, 0xFFFFFFFFu)));
    if (needs_extraction(count, M)) {
        std::vector<int16> points(std::size_t(M) * LIB_VALUES_PER_DISPLAY_POINT);
        // Fills M display points of LIB_VALUES_PER_DISPLAY_POINT values each, taken from sample
        // start on.
        lib_math_extract_data(data, count, points.data(), M, start);
        plot->plot_wv_data(points.data(), static_cast<uint32>(points.size()), LIB_VALUES_PER_DISPLAY_POINT);
    } else {
        // zero-filled: samples the file does not have are never shown as stale memory
        std::vector<int16> samples(count, 0);
        lib_fd_t fd = lib_open_read(data->samples.get_path());
        // A file that cannot be opened leaves every value 0; the read begins at byte start times
        // the size of one int16 sample.
        if (fd.ok())
            lib_pread_all(fd.get(), samples.data(), std::size_t(count) * sizeof(int16),
                          std::uint64_t(start) * sizeof(int16));
        plot->plot_wv_data(samples.data(), count);
    }
    plot->update_plot();
}

void plot_reload_visible(ui_preview_plot_t *plot, lib_wv_data_t<short int> *data, uint32 M)
{
    if (!plot)
        return;
    const ui_xp_scale_draw_t *draw = plot->get_xp_scale_draw();
    // The shown stretch comes from the x axis labels, made whole; a reversed range loads nothing.
    const uint32 start = index_of(draw->get_start_index());
    const uint32 end = index_of(draw->get_end_index());
    if (end < start)
        return;
    // The count is inclusive: 100 .. 199 gives 100 samples, while 0 .. 0xFFFFFFFF gives 2^32 and
    // is capped.
    plot_load_waveform_part(plot, start, data, static_cast<uint32>(std::min<uint64>(uint64(end) - start + 1, 0xFFFFFFFFu)), M);
}

namespace {

// Values to put at each display position when `values` stand for n samples: fewer
// values than samples are an extraction's pairs (an extraction is made only of more
// than ten samples a point).
uint32 values_per_position(std::size_t values, uint64 n)
{
    return values < n ? LIB_VALUES_PER_DISPLAY_POINT : 1;
}

// The whole waveform through a vector: extracted when long, else read whole. Returns
// the values per display position.
uint32 load_vector(ui_preview_plot_t *plot, lib_wv_data_t<short int> *data, uint32 M,
                   std::vector<short int> &samples)
{
    const uint32 n = data->samples.size();
    plot->set_index_range(0, last_index(n));
    // Extraction happens only above ten samples per point, the same threshold as needs_extraction.
    if (uint32(10 * M) < n) {
        lib_math_extract_data_to_vector(data, samples, M);
        return LIB_VALUES_PER_DISPLAY_POINT;
    }
    data->read_all(samples);
    return 1;
}

} // namespace

void plot_load_waveform_yrange(ui_preview_plot_t *plot, fp32 *y_max, fp32 *y_min,
                               lib_wv_data_t<short int> *data, uint32 M)
{
    if (!plot || !data)
        return;
    std::vector<short int> samples;
    const uint32 per_position = load_vector(plot, data, M, samples);
    plot->plot_wv_data_in_range(y_max, y_min, samples, per_position);
    // Swapping with an empty vector frees the buffer's memory now, which clear alone would not do.
    std::vector<short int>().swap(samples);
    plot->update_plot();
}

void plot_load_waveform_vector(ui_preview_plot_t *plot, lib_wv_data_t<short int> *data, uint32 M)
{
    if (!plot || !data)
        return;
    std::vector<short int> samples;
    const uint32 per_position = load_vector(plot, data, M, samples);
    plot->plot_wv_data(samples, true, per_position);
    std::vector<short int>().swap(samples);
    plot->update_plot();
}

void plot_show_waveform_vector(ui_preview_plot_t *plot, uint32 n, std::vector<short int> &points)
{
    if (!plot)
        return;
    plot->set_index_range(0, last_index(n));
    plot->plot_wv_data(points, true, values_per_position(points.size(), n));
    plot->update_plot();
}

lib_wv_shown_t plot_points_to_extract(uint64 n, uint32 M)
{
    lib_wv_shown_t shown;
    // M is set only when the edit should extract, above ten samples per point; otherwise shown
    // keeps its default.
    if (uint64(10) * M < n)
        shown.M = M;
    return shown;
}

void plot_show_or_load_vector(ui_preview_plot_t *plot, lib_wv_data_t<short int> *data, lib_wv_shown_t &shown,
                              uint32 M)
{
    // Extracted points are used only if the edit made them and data can give n; otherwise the
    // whole waveform is read again.
    if (shown.made && data)
        plot_show_waveform_vector(plot, data->samples.size(), shown.points);
    else
        plot_load_waveform_vector(plot, data, M);
}

void plot_load_float_vector(ui_preview_plot_t *plot, std::vector<float> &values, uint32 M)
{
    if (!plot)
        return;
    // The value count is capped to 32 bits for the index range.
    const uint32 n = static_cast<uint32>(std::min<size_t>(values.size(), 0xFFFFFFFFu));
    plot->set_index_range(0, last_index(n));
    std::vector<float> local;
    uint32 per_position = 1;
    if (uint32(10 * M) < n) {
        lib_math_extract_vector_data(values, local, M);
        per_position = LIB_VALUES_PER_DISPLAY_POINT;
    } else {
        // The caller's vector is copied, so plotting leaves it unchanged.
        local = values;
    }
    plot->plot_wv_data(local, true, per_position);
    std::vector<float>().swap(local);
    plot->update_plot();
}

void plot_set_yrange_and_reload(ui_preview_plot_t *plot, fp32 *y_max, fp32 *y_min,
                                lib_wv_data_t<short int> *data, uint32 M)
{
    if (!plot || !y_max || !y_min)
        return;
    // The clamped y scale is set first, then the stretch the x axis shows is loaded again.
    plot->set_yleft_scale_clamped(*y_min, *y_max);
    plot_reload_visible(plot, data, M);
}

void plot_load_waveform_range(ui_preview_plot_t *plot, lib_wv_data_t<short int> *data,
                              double range_start, double range_end, uint32 M)
{
    if (!plot || !data)
        return;
    const uint32 n = data->samples.size();
    plot->set_index_range(0, last_index(n));
    std::vector<short int> samples;
    uint32 per_position = 1;
    // The index range covers the whole waveform while extraction takes only range_start ..
    // range_end; short waveforms are read whole and the range goes unused.
    if (uint32(10 * M) < n) {
        lib_math_extract_range_data(data, samples, range_start, range_end, M);
        per_position = LIB_VALUES_PER_DISPLAY_POINT;
    } else {
        data->read_all(samples);
    }
    plot->plot_wv_data(samples, true, per_position);
    std::vector<short int>().swap(samples);
    plot->update_plot();
}
