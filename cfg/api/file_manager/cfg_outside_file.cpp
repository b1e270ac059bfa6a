/*
 * Helpers for waveform files from outside the program. They map a path's extension to a type code,
 * turn volts into sample codes, find the column of a data header line, and copy a record's raw
 * sample file through a cfg_safe_save_t.
 */
#include "cfg_outside_file.h"

#include "cfg_safe_save.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_sample_conv.h"

#include <cstdio>

const char *const CFG_OUTSIDE_FILE_SOURCE = "cfg/api/file_manager/cfg_outside_file";

int get_outside_file_type(const std::string &path)
{
    // A path of three characters or fewer cannot hold a four-character extension. It gets 3, as do
    // unknown or mixed-case extensions such as ".Csv".
    if (path.size() <= 3)
        return 3;
    const std::string ext = path.substr(path.size() - 4);
    if (ext == ".csv" || ext == ".CSV")
        return 0;
    if (ext == ".dat" || ext == ".DAT")
        return 1;
    if (ext == ".bin" || ext == ".BIN")
        return 2;
    return 3;
}

int convert_float2short(const std::vector<float> &values, float high, float low, std::vector<short int> &out)
{
    out.clear();
    out.resize(values.size());
    // The code gets the span and the midpoint of the range; for example, high 1 and low −1 give 2
    // and 0.
    const lib_volt_code_t code(double(high) - double(low), (double(high) + double(low)) * 0.5);
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = code(values[i]);
    return 1;
}

int cfg_find_key_words_form(const std::string &text, size_t &pos, const char *search_name)
{
    // The keys are tried in this order, and the first one found anywhere wins, even if a later key
    // appears earlier in the text.
    static const char *const k_key_words[] = {"Second,Volt", "xpos,value", "Time,Ampl", "Second,Value"};
    for (const char *key : k_key_words) {
        size_t at = text.find(key);
        if (at == std::string::npos)
            continue;
        size_t line_start = at == 0 ? 0 : text.rfind('\n', at - 1);
        line_start = line_start == std::string::npos || at == 0 ? 0 : line_start + 1;
        // The column is one more than the commas before the key on its line; for example,
        // "a,b,xpos,value" gives 3.
        int column = 1;
        for (size_t i = line_start; i < at; ++i)
            if (text[i] == ',')
                ++column;
        size_t end = text.find('\n', at);
        pos = end == std::string::npos ? text.size() : end;
        char line[256];
        std::snprintf(line, sizeof line, "csv: %s:xpos=%d,ypos=%d\n", search_name, column, static_cast<int>(pos));
        lib_diag_out(line);
        return column;
    }
    return -1;
}

int copy_wave_data_file(const std::string &destination, lib_wv_data_t<short int> &record)
{
    const std::string &source = record.samples.get_path();
    lib_fd_t in = lib_open_read(source);
    std::int64_t length = lib_file_length(source);
    if (!in.ok() || length < 0) {
        lib_diag_line("文件" + source + "打开失败");
        return -13;
    }
    cfg_safe_save_t out;
    if (const int opened = out.open(destination)) {
        lib_diag_line("文件" + destination + "打开失败");
        return opened;
    }
    // commit runs only after the copy succeeds, and either failure returns out.failure().
    if (!out.copy_from(in.get(), static_cast<std::uint64_t>(length)) || out.commit() != 0) {
        lib_diag_line("文件" + destination + "写入失败");
        return out.failure();
    }
    return 1;
}
