// Writing waveforms as text, and the files beside a raw sample file.
#include "cfg_bin_main.h"

#include "cfg_csv_head.h"
#include "cfg_file_text.h"
#include "cfg_if_wv.h"
#include "cfg_outside_file.h"
#include "cfg_row_text.h"
#include "cfg_safe_save.h"
#include "cfg_wv_data_ops.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_parallel.h"
#include "lib_sample_conv.h"
#include "lib_xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <omp.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Samples read from the sample file per step.
constexpr uint32 k_rows_per_step = 5242880;
// Rows made per chunk, and the most threads making them.
constexpr size_t k_chunk_rows = 32768;
constexpr int k_write_team = 4;
// One row: index, comma, value, CR LF.
constexpr size_t k_row_max = 2 * CFG_NUMBER_TEXT_MAX + 3;
// Below this many samples the rows are formatted one by one.
constexpr uint32 k_table_min_rows = 65536;

// The value text of every possible sample (cfg_row_text_t): a waveform has one amplitude
// and offset, so formatting 65,536 values once replaces a float formatting per row.
class volt_text_table_t
{
public:
    // Rows read at the waveform's own scale: a .csv with its parameter lines.
    volt_text_table_t(float amp, float offset) : row(amp, offset) {}

    // Rows of a file that keeps no scale (a .dat), whose samples lie from code lo to code
    // hi, as cfg_row_text_t::read_at_extremes chooses them.
    template <typename S>
    void read_at_extremes(short int lo, short int hi, S scale_of_values)
    {
        first = lo;
        last = hi;
        row.read_at_extremes(lo, hi, scale_of_values);
    }

    void build()
    {
        texts.reset(new char[65536 * k_entry]);
        std::vector<std::string> longer(65536);
#pragma omp parallel for num_threads(lib_team_size(65536, 4096))
        for (int s = first; s <= last; ++s) {
            char *entry = texts.get() + size_t(s + 32768) * k_entry;
            char text[CFG_NUMBER_TEXT_MAX];
            const size_t length = size_t(row.format(text, static_cast<short int>(s)) - text);
            if (length < k_entry) {
                entry[0] = static_cast<char>(length);
                std::memcpy(entry + 1, text, length);
            } else {
                entry[0] = 0;
                longer[size_t(s + 32768)].assign(text, length);
            }
        }
        // The few longer texts stand apart: the table stays small enough for the caches.
        for (size_t i = 0; i < longer.size(); ++i)
            if (!longer[i].empty()) {
                char *entry = texts.get() + i * k_entry;
                entry[0] = static_cast<char>(k_entry);
                const uint32 at = static_cast<uint32>(long_texts.size());
                std::memcpy(entry + 1, &at, sizeof at);
                long_texts.push_back(std::move(longer[i]));
            }
    }

    char *append(char *out, short int sample) const
    {
        if (!texts || sample < first || sample > last)
            return row.format(out, sample);
        const char *entry = texts.get() + size_t(int(sample) + 32768) * k_entry;
        const size_t length = size_t(entry[0]);
        if (length < k_entry) {
            std::memcpy(out, entry + 1, k_entry - 1);
            return out + length;
        }
        uint32 at = 0;
        std::memcpy(&at, entry + 1, sizeof at);
        const std::string &text = long_texts[at];
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }

private:
    // A length byte and a text of up to 15 characters ("%g" with six digits takes at most
    // 13), or the length k_entry and the index of a longer text.
    static constexpr size_t k_entry = 16;
    cfg_row_text_t row;
    // The codes the table holds: all, or the extremes of the samples.
    int first = -32768;
    int last = 32767;
    std::unique_ptr<char[]> texts;
    std::vector<std::string> long_texts;
};

} // namespace

int cfg_bin_main_t::write_csv_file(const std::string &path, cfg_if_wv_t *wave)
{
    if (path.empty() || get_outside_file_type(path) == 1 || !wave)
        return -1;
    return write_text_file(path, *wave, true);
}

int cfg_bin_main_t::write_dat_file(const std::string &path, cfg_if_wv_t *wave)
{
    if (path.empty() || !wave)
        return -1;
    return write_text_file(path, *wave, false);
}

int cfg_bin_main_t::write_text_file(const std::string &path, cfg_if_wv_t &wave, bool with_parameters)
{
    // The full scale of the codes: the amplitude a shape was made with may be another.
    const float wave_amp = wave.get_wv_data()->amp;
    const float wave_offset = wave.get_wv_data()->offset;
    const std::string &source = wave.get_wv_data()->samples.get_path();
    lib_fd_t in = lib_open_read(source);
    std::int64_t length = lib_file_length(source);
    if (!in.ok() || length < 0)
        return -13;
    const uint64 count = static_cast<uint64>(length) / sizeof(short int);
    // A text file the readers would refuse is not written at all: Save As .bin carries
    // any length.
    if (count > CFG_TEXT_FILE_MAX_VALUES)
        return -10;
    if (count < 2)
        return -11;

    cfg_safe_save_t out;
    if (const int opened = out.open(path))
        return opened;

    const std::string head = with_parameters ? cfg_csv_head_text({points, freq, wave_amp, wave_offset, phase})
                                             : std::string(CFG_DATA_HEADER) + "\r\n";
    if (!out.write(head.data(), head.size()))
        return out.failure();

    volt_text_table_t table(wave_amp, wave_offset);
    if (!with_parameters) {
        const std::pair<double, double> extremes = lib_math_get_min_max(*wave.get_wv_data());
        // A document's volts always span a scale; its own stands in should they not.
        table.read_at_extremes(short(extremes.first), short(extremes.second), [&](double lo, double hi) {
            cfg_wv_scale_t read;
            return scale_of_values(lo, hi, dat_freq, read) ? read : cfg_wv_scale_t{wave_amp, wave_offset};
        });
    }
    if (count >= k_table_min_rows)
        table.build();
    const uint32 step_max = static_cast<uint32>(std::min<uint64>(k_rows_per_step, LIB_TRANSFER_BYTES / sizeof(short int)));
    short int *samples = reinterpret_cast<short int *>(lib_transfer_buffer());
    // The rows are made a chunk at a time on the team, each thread into a text of its own,
    // and written in order as the chunks are done.
    const int team = std::min(k_write_team, lib_team_size(count, k_chunk_rows));
    std::unique_ptr<char[]> texts(new char[size_t(team) * k_chunk_rows * k_row_max]);
    bool ok = true;
    for (uint64 first = 0; first < count && ok; first += step_max) {
        const size_t step = static_cast<size_t>(std::min<uint64>(step_max, count - first));
        const size_t bytes = step * sizeof(short int);
        if (lib_pread_all(in.get(), samples, bytes, first * sizeof(short int)) != bytes)
            return -13;
        const int64 chunks = int64((step + k_chunk_rows - 1) / k_chunk_rows);
#pragma omp parallel for ordered schedule(static, 1) num_threads(team)
        for (int64 c = 0; c < chunks; ++c) {
            char *const text = texts.get() + size_t(omp_get_thread_num()) * k_chunk_rows * k_row_max;
            char *fill = text;
            const size_t end = std::min(step, size_t(c + 1) * k_chunk_rows);
            for (size_t i = size_t(c) * k_chunk_rows; i < end; ++i) {
                fill = cfg_format_uint(fill, first + i + 1);
                *fill++ = ',';
                fill = table.append(fill, samples[i]);
                *fill++ = '\r';
                *fill++ = '\n';
            }
#pragma omp ordered
            ok = ok && out.write(text, size_t(fill - text));
        }
    }
    if (!ok)
        return out.failure();
    return out.commit();
}

std::string cfg_bin_main_t::get_outfile_file_name(const std::string &path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find('.');
    if (dot == std::string::npos) {
        lib_diag_line("get_outfile_file_name error!");
        return std::string();
    }
    return name.substr(0, dot);
}

bool cfg_bin_main_t::write_info_file(const std::string &path)
{
    std::size_t at = path.find(".bin");
    if (at == std::string::npos)
        return false;
    std::string info = path;
    info.replace(at, 4, ".info");
    lib_xml_t xml;
    xml.write_bin_info(QString::fromUtf8(info.c_str()), static_cast<float>(freq), amp, offset, phase);
    return true;
}
