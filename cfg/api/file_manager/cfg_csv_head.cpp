/*
 * Builds the text head of a .csv from five parameter values, and checks whether a text begins with
 * exactly such a head. Both functions walk the same key table, value_text and read_value, so
 * writer and checker share one layout: five "key,value" lines, seven empty lines, then the data
 * header. The checker reads each value, formats it again and requires the text to match character
 * for character. A head therefore counts as the program's own only when formatting its reading
 * gives back the very same text.
 */
#include "cfg_csv_head.h"

#include "cfg_file_text.h"

#include <charconv>
#include <string_view>

namespace {

const char *const k_keys[] = {"data length,", "frequency,", "amp,", "offset,", "phase,"};
constexpr int k_parameters = int(sizeof k_keys / sizeof k_keys[0]);
constexpr int k_empty_lines = 7;

// The value text of parameter line i; `out` needs CFG_PARAMETER_TEXT_MAX bytes.
char *value_text(char *out, int i, const cfg_csv_head_t &v)
{
    switch (i) {
    case 0:
        return cfg_format_uint(out, v.points);
    case 1:
        return cfg_format_fixed6_exact(out, v.freq);
    case 2:
        return cfg_format_fixed6_exact(out, v.amp);
    case 3:
        return cfg_format_fixed6_exact(out, v.offset);
    default:
        return cfg_format_fixed6_exact(out, v.phase);
    }
}

// Parameter line i's value read from its text, as the reader reads it (the count whole).
bool read_value(const char *first, const char *last, int i, cfg_csv_head_t &v)
{
    switch (i) {
    case 0: {
        const std::from_chars_result r = std::from_chars(first, last, v.points);
        return r.ec == std::errc() && r.ptr == last;
    }
    case 1:
        return cfg_parse_double(first, last, v.freq);
    case 2:
        return cfg_parse_float(first, last, v.amp);
    case 3:
        return cfg_parse_float(first, last, v.offset);
    default:
        return cfg_parse_float(first, last, v.phase);
    }
}

} // namespace

std::string cfg_csv_head_text(const cfg_csv_head_t &values)
{
    std::string head;
    char number[CFG_PARAMETER_TEXT_MAX];
    for (int i = 0; i < k_parameters; ++i) {
        head += k_keys[i];
        head.append(number, value_text(number, i, values));
        head += "\r\n";
    }
    for (int i = 0; i < k_empty_lines; ++i)
        head += "\r\n";
    head += CFG_DATA_HEADER;
    head += "\r\n";
    return head;
}

bool cfg_csv_head_as_written(const std::string &text)
{
    // A UTF-8 byte order mark at the start is skipped, so a head saved with one still matches.
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    cfg_csv_head_t values;
    for (int i = 0; i < k_parameters + k_empty_lines + 1; ++i) {
        const size_t lf = text.find('\n', at);
        if (lf == std::string::npos)
            return false;
        // A CR just before the LF is dropped, so CR LF and bare LF line ends both pass; a line of
        // only "\r\n" becomes an empty view.
        const size_t end = lf > at && text[lf - 1] == '\r' ? lf - 1 : lf;
        const std::string_view line(text.data() + at, end - at);
        at = lf + 1;
        if (i >= k_parameters) {
            if (line != (i < k_parameters + k_empty_lines ? std::string_view() : std::string_view(CFG_DATA_HEADER)))
                return false;
            continue;
        }
        const std::string_view key(k_keys[i]);
        if (line.substr(0, key.size()) != key)
            return false;
        const std::string_view value = line.substr(key.size());
        char number[CFG_PARAMETER_TEXT_MAX];
        // For example, "amp,1.5" reads as 1.5 but formats back as "1.500000", so it fails. An
        // empty value is refused before any reading.
        if (value.empty() || !read_value(value.data(), value.data() + value.size(), i, values) ||
            std::string_view(number, size_t(value_text(number, i, values) - number)) != value)
            return false;
    }
    return true;
}
