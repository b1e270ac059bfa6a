// The readers of the waveform files, with a team and with one thread.
#include "parallel_paths_harness.h"

#include "cfg_file_main.h"
#include "cfg_if_bswv_sine.h"
#include "lib_file_io.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The most values a text file may hold.
const std::vector<uint32> k_text_limit = {uint32(CFG_TEXT_FILE_MAX_VALUES)};

// Opens a file written for the length by `write` (once per length and format); opened for
// a model when `rescaled`, which takes the file's full scale only rescaled to its volts.
run_t file_open(const std::string &name, std::function<void(const inputs_t &, const std::string &)> write,
                bool rescaled = false)
{
    return [name, write, rescaled](const inputs_t &in, outcome_t &o) {
        const std::string path = std::to_string(in.n) + "_" + name;
        if (!lib_file_exists(path))
            write(in, path);
        record_t rec;
        cfg_file_main_t file(path);
        if (rescaled)
            file.reader->set_generator(INSTR_ZQW6000X, LIB_CH1);
        o.status(file.open_outside_file(path, rec)).record(rec);
    };
}

// Saves the samples in the program's own format for the path's extension, at a full
// scale of `amp` on 0.5 V.
void save_at(const inputs_t &in, const std::string &path, float amp)
{
    cfg_if_bswv_sine_t wave; // a carrier of samples and parameters only
    put_samples(*wave.get_wv_data(), in.codes, amp, 0.5f);
    wave.set_amp(amp);
    wave.set_offset(0.5f);
    wave.set_wv_len(in.n);
    cfg_file_main_t file(path);
    // .bin saves answer 1, the text formats 0
    ASSERT_GE(file.save_outside_file(path, &wave), 0);
}

void save_as(const inputs_t &in, const std::string &path) { save_at(in, path, 3.0f); }

// 40 V at 1 kHz: wider than model 2 takes there.
void save_wide(const inputs_t &in, const std::string &path) { save_at(in, path, 40.0f); }

// Rows "index,volts" under the parameter lines `head` and a bare header: without them the
// reader finds the levels itself. Each of
// the 65,536 value texts is formatted once: a formatted print per row is most of the
// long file's time under the sanitizers.
void write_bare_csv(const inputs_t &in, const std::string &path, const char *head)
{
    std::vector<std::string> volts(65536);
    for (int code = -32768; code <= 32767; ++code) {
        char v[32];
        volts[std::size_t(code + 32768)].assign(v, std::size_t(std::snprintf(v, sizeof(v), "%.5f", code / 8192.0)));
    }
    std::string text = std::string(head) + "xpos,value\n";
    text.reserve(std::size_t(in.n) * 18);
    char index[16];
    for (uint32 i = 0; i < in.n; ++i) {
        text.append(index, std::size_t(std::to_chars(index, index + sizeof(index), i + 1).ptr - index));
        text += ',';
        text += volts[std::size_t(in.codes[i] + 32768)];
        text += '\n';
    }
    write_file(path, text);
}

// The text files of 1,572,871 rows (25 and 27 MB) already span two chunks of 20,971,720
// bytes and four read windows of at most 8 MiB, each collected by the team while the
// next is read: ten million rows only add windows. Twenty million kept: the most values a text
// file may hold (CFG_TEXT_FILE_MAX_VALUES), read whole. A .bin is copied by the kernel,
// without a team or a limit below 2^32 samples: no long lengths.
void add_files(std::vector<path_t> &paths)
{
    paths.push_back({"open .csv with parameters", file_open("with_parameters.csv", save_as), 2, k_text_limit});
    paths.push_back({"open .csv without parameters",
                     file_open("bare.csv", [](const inputs_t &in, const std::string &path) { write_bare_csv(in, path, ""); }),
                     2, k_text_limit});
    // Rescaled as they are read: rows on the codes of the file's own scale (saved by the
    // program), rows of values of their own, and values past the scale, found as the
    // rows before them are coded.
    paths.push_back({"open .csv saved wider than its model takes", file_open("wide.csv", save_wide, true), 2});
    paths.push_back({"open .csv of values under a scale wider than its model takes",
                     file_open("wide_values.csv",
                               [](const inputs_t &in, const std::string &path) {
                                   write_bare_csv(in, path, "amp,40\nfrequency,1000\noffset,0\nphase,0\n");
                               },
                               true),
                     2});
    paths.push_back({"open .csv of values past the scale of its parameter lines",
                     file_open("past_values.csv",
                               [](const inputs_t &in, const std::string &path) {
                                   write_bare_csv(in, path, "amp,2\nfrequency,1000\noffset,0\nphase,0\n");
                               },
                               true),
                     2});
    paths.push_back({"open .dat", file_open("columns.dat", save_as), 2, k_text_limit});
    paths.push_back({"open .bin", file_open("raw.bin", save_as), 2});
}

std::vector<path_t> group_paths()
{
    std::vector<path_t> paths;
    add_files(paths);
    return paths;
}

} // namespace

PARALLEL_PATHS_INSTANTIATE(group_paths);
