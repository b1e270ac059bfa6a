#include "cfg_bin_main.h"

#include "cfg_csv_head.h"
#include "cfg_file_text.h"
#include "cfg_value_spill.h"
#include "cfg_big_buffer.h"
#include "cfg_instr_limit.h"
#include "cfg_outside_file.h"
#include "cfg_row_text.h"
#include "cfg_safe_save.h"
#include "cfg_text_collect.h"
#include "cfg_text_file.h"
#include "lib_diag.h"
#include "lib_file_io.h"
#include "lib_parallel.h"
#include "lib_sample_conv.h"

#include <QMessageLogger>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <omp.h>
#include <sys/stat.h>

namespace {

const char *const k_collect_signature =
    "int32 cfg_bin_main_t::convert_outfile2bin(const string&, size_t, size_t&, std::vector<float>&, fp32&, fp32&)";

QMessageLogger collect_log(int line)
{
    return QMessageLogger(CFG_OUTSIDE_FILE_SOURCE, line, k_collect_signature);
}

// The value of a parameter line: from one character past the key to the line feed, or
// to the end of the text; a CR before the line feed is no part of it.
bool parameter_text(const std::string &text, const char *key, const char *&first, const char *&last)
{
    size_t at = text.find(key);
    if (at == std::string::npos)
        return false;
    size_t key_end = at + std::char_traits<char>::length(key);
    size_t start = key_end + 1;
    size_t lf = text.find('\n', key_end);
    size_t end = lf == std::string::npos ? text.size() : lf;
    if (end > key_end && text[end - 1] == '\r')
        --end;
    if (start >= end || start >= text.size())
        return false;
    first = text.data() + start;
    last = text.data() + end;
    return true;
}

// A key followed by text that is no number keeps its default.
bool parameter_value(const std::string &text, const char *key, float &value)
{
    const char *first = nullptr, *last = nullptr;
    return parameter_text(text, key, first, last) && cfg_parse_float(first, last, value);
}

// The same in double precision, for the texts the float reading takes: a save writes
// the frequency with the digits that give its double back.
bool parameter_value(const std::string &text, const char *key, double &value)
{
    const char *first = nullptr, *last = nullptr;
    float in_range = 0.0f;
    return parameter_text(text, key, first, last) && cfg_parse_float(first, last, in_range) &&
           cfg_parse_double(first, last, value);
}

} // namespace

cfg_bin_main_t::cfg_bin_main_t()
    : file_end(false), high(1.0f), low(-1.0f), points(16384), freq(1000.0), amp(2.0f), offset(0.0f), phase(0.0f)
{
}

cfg_bin_main_t::~cfg_bin_main_t()
{
    lib_diag_line("");
    lib_diag_line("++++cfg_bin_main_t::~cfg_bin_main_t()");
}

uint32 *cfg_bin_main_t::get_points() { return &points; }
void cfg_bin_main_t::set_points(const uint32 &value) { points = value; }
double *cfg_bin_main_t::get_freq() { return &freq; }
void cfg_bin_main_t::set_freq(const double &value) { freq = value; }
float *cfg_bin_main_t::get_amp() { return &amp; }
void cfg_bin_main_t::set_amp(const float &value) { amp = value; }
float *cfg_bin_main_t::get_offset() { return &offset; }
void cfg_bin_main_t::set_offset(const float &value) { offset = value; }
float *cfg_bin_main_t::get_phase() { return &phase; }
void cfg_bin_main_t::set_phase(const float &value) { phase = value; }
float *cfg_bin_main_t::get_high() { return &high; }
float *cfg_bin_main_t::get_low() { return &low; }

int cfg_bin_main_t::next_point_by(const std::string &text, size_t column, size_t &pos, float &value, char separator)
{
    cfg_line_stop_t stop = cfg_line_stop_t::none;
    double v = 0.0;
    const long long end = cfg_next_text_value(text.data(), text.size(), column, separator, file_end, pos, v, stop);
    if (end >= 0)
        value = static_cast<float>(v);
    if (stop == cfg_line_stop_t::parse_error || stop == cfg_line_stop_t::empty) {
        lib_diag_line("+++cfg_csv_main_t::get_next_point():stof error!!");
        data_malformed = true;
    }
    if (stop != cfg_line_stop_t::none)
        data_stopped = true;
    return end < 0 ? -1 : static_cast<int>(end);
}

int32 cfg_bin_main_t::too_few_values()
{
    // A row that cannot be read is what the file has wrong, not a count of points.
    if (data_malformed)
        return failed(cfg_read_fault_t::unreadable_rows);
    collect_log(__LINE__).debug("file E_TOO_SMALL !");
    return -11;
}

int32 cfg_bin_main_t::failed(cfg_read_fault_t fault)
{
    read_fault = fault;
    return -13;
}

int32 cfg_bin_main_t::cannot_open(int error)
{
    open_error = error;
    return failed(cfg_read_fault_t::cannot_open);
}

int32 cfg_bin_main_t::spill_written(int rc)
{
    return rc == -13 ? failed(cfg_read_fault_t::cannot_write) : rc;
}

void cfg_bin_main_t::start_read()
{
    file_end = false;
    pass_total = 0;
    data_stopped = false;
    data_malformed = false;
    unreadable_line = 0;
    values_before_unreadable = 0;
    unreadable_kind = cfg_unreadable_t::not_a_number;
    read_fault = cfg_read_fault_t::none;
    open_error = 0;
    step_source = 0;
}

bool cfg_bin_main_t::parse_header_params(const std::string &text)
{
    bool all = true;
    float v = 0.0f;
    double hz = 0.0;
    if (parameter_value(text, "frequency", hz)) {
        freq = hz;
    } else {
        freq = 1000.0;
        all = false;
    }
    if (parameter_value(text, "amp", v)) {
        amp = v;
    } else {
        amp = 2.0f;
        all = false;
    }
    if (parameter_value(text, "offset", v)) {
        offset = v;
    } else {
        offset = 0.0f;
        all = false;
    }
    if (parameter_value(text, "phase", v)) {
        phase = v;
    } else {
        phase = 0.0f;
        all = false;
    }
    return all;
}

namespace {

// Values coded per step of the readers' final conversion, and the most threads it takes:
// they read the scratch file and code side by side, taking turns to write.
constexpr size_t k_scale_block = 1u << 18;
constexpr int k_scale_team = 4;

// The first strictly larger (smaller) value wins, as a running maximum (minimum) over
// the values in order gives it: the same value, zero sign included.
void take_extremes(const cfg_value_span_t &values, double &max, double &min)
{
    double mx = max, mn = min;
    for (std::size_t i = 0; i < values.size; ++i) {
        mx = std::max(mx, values.data[i]);
        mn = std::min(mn, values.data[i]);
    }
    max = mx;
    min = mn;
}

// One window's values into the extremes: each piece's side by side, then taken in order,
// as a running maximum would take them.
void take_levels(const cfg_text_values_t &values, double &max, double &min)
{
    const std::size_t pieces = values.pieces.size();
    std::vector<double> piece_max(pieces, -INFINITY), piece_min(pieces, INFINITY);
#pragma omp parallel for schedule(dynamic, 1) num_threads(lib_team_size(values.count, 1u << 18))
    for (int k = 0; k < int(pieces); ++k)
        take_extremes(values.pieces[std::size_t(k)], piece_max[std::size_t(k)], piece_min[std::size_t(k)]);
    for (std::size_t k = 0; k < pieces; ++k) {
        max = std::max(max, piece_max[k]);
        min = std::min(min, piece_min[k]);
    }
}

// Whether rows are the program's own rows of codes of a scale: each value exactly what the
// row the program writes for its nearest code reads back as. A code's row is made the
// first time a value asks for it.
class saved_rows_t
{
public:
    explicit saved_rows_t(const cfg_wv_scale_t &s)
        : text(s.amp, s.offset), code(s.amp, s.offset), made(65536, 0), back(65536, 0.0)
    {
    }
    bool hold(const cfg_value_span_t &values)
    {
        for (std::size_t i = 0; i < values.size; ++i) {
            const int c = code(values.data[i]);
            const std::size_t at = std::size_t(c + 32768);
            if (!made[at]) {
                back[at] = text.read_back(short(c));
                made[at] = 1;
            }
            if (values.data[i] != back[at])
                return false;
        }
        return true;
    }

private:
    cfg_row_text_t text;
    lib_volt_code_t code;
    std::vector<char> made;
    std::vector<double> back;
};

// Whether volts lie past the codes -32768 .. 32767 of the coding by half a code or more,
// where it would clip them. Less is the code at the edge, as the coding rounds it.
bool past_codes(const lib_volt_code_t &code, double volts)
{
    const double at = (volts - code.offset) * code.per_volt;
    return !(at > -32768.5 && at < 32767.5);
}

// Half a unit of the last digit of the text a value was read from (its shortest text
// gives the digits back), never coarser than its sixth significant digit: earlier versions
// wrote every row to six, dropping trailing zeros, so "1.2" stands for 1.20000.
double half_last_digit(double volts)
{
    if (volts == 0.0 || !std::isfinite(volts))
        return 0.0;
    char text[32];
    const char *end = std::to_chars(text, text + sizeof text, volts, std::chars_format::scientific).ptr;
    const char *e = std::find(static_cast<const char *>(text), end, 'e');
    int digits = 0;
    for (const char *p = text; p < e; ++p)
        digits += *p >= '0' && *p <= '9';
    int exponent = 0;
    std::from_chars(e + 1 + (e + 1 < end && e[1] == '+'), end, exponent);
    return 0.5 * std::pow(10.0, exponent + 1 - std::max(digits, 6));
}

// past_codes for the rows of a file: in one laid out as the program writes one
// (`as_written`), a row past an edge by no more than half a code and half a unit of its
// last digit is the edge's code, as an earlier version's six-digit row of that code is.
bool past_edge(const lib_volt_code_t &code, double volts, bool as_written)
{
    if (!as_written)
        return past_codes(code, volts);
    const double slack = half_last_digit(volts) * std::fabs(code.per_volt);
    const double at = (volts - code.offset) * code.per_volt;
    return !(at >= -32768.5 - slack && at <= 32767.5 + slack);
}

// Values spanning this many volts have no scale: its amplitude would pass the float range.
bool spans_a_scale(double lo, double hi) { return hi - lo < double(FLT_MAX) / 2.0; }

} // namespace

int cfg_bin_main_t::begin_text(cfg_text_file_t &src, int &column, size_t &pos, bool *all_parameters,
                               bool *as_written)
{
    column = 0;
    pos = 0;
    // The parameter and key-word searches see the start of the first chunk that holds
    // every line they read: what they find there is what they would find in the chunk.
    static const char *const k_keys[] = {"frequency", "amp", "offset", "phase",
                                         "Second,Volt", "xpos,value", "Time,Ampl", "Second,Value"};
    std::string head;
    const long long got = src.read_head(k_keys, sizeof k_keys / sizeof k_keys[0], head);
    if (got < 0)
        return static_cast<int>(got);
    if (all_parameters)
        *all_parameters = parse_header_params(head);
    // Only such a file's rows can be the program's own rows of codes: a script's values of
    // few digits are each the text of some code of a fine scale too.
    if (as_written)
        *as_written = cfg_csv_head_as_written(head);
    if (get_first_xpos_ypos(head, column, pos) == -1)
        return failed(got == 0 ? cfg_read_fault_t::empty : cfg_read_fault_t::no_header);
    // A header line that the first chunk does not end leaves that chunk without values;
    // the rest of the line is no data row.
    if (pos >= head.size())
        return too_few_values();
    // The data: from the line feed ending the header on.
    src.start_at(pos);
    pos = 0;
    return static_cast<int>(got);
}

int cfg_bin_main_t::read_outside_file(cfg_text_file_t &source, int size, std::string &text, size_t &pos)
{
    if (source.serial() != step_source) {
        start_read();
        step_source = source.serial();
    }
    if (file_end)
        return -1;
    if (pos != 0) {
        text.erase(0, std::min(pos, text.size()));
        pos = 0;
    }
    // The source keeps no text of its own here: its read position is all it holds.
    const uint64 at = source.offset_of(source.size());
    const size_t want = size > 0 ? size_t(size) : 0;
    size_t got = 0;
    try {
        const size_t had = text.size();
        text.resize(had + want);
        got = source.read_at(at, &text[had], want);
        text.resize(had + got);
    } catch (const std::bad_alloc &e) {
        std::string().swap(text);
        lib_diag_line(std::string("cfg_bin_main_t::read_outside_file:") + e.what());
        return -9;
    }
    source.start_at(at + got);
    if (got < want)
        file_end = true;
    return static_cast<int>(got);
}

int32 cfg_bin_main_t::convert_outfile2bin(const std::string &text, size_t column, size_t &pos,
                                          std::vector<float> &values, float &max, float &min)
{
    cfg_text_values_t got;
    try {
        cfg_collect_text_values(text.data(), text.size(), column, field_separator(), file_end, pos, got);
        if (pass_total + got.count > CFG_TEXT_FILE_MAX_VALUES) {
            collect_log(__LINE__).debug("file E_TOO_BIG !");
            return -10;
        }
        values.reserve(values.size() + size_t(got.count));
        // Every value read lies within the float range.
        for (const cfg_value_span_t &piece : got.pieces)
            for (std::size_t i = 0; i < piece.size; ++i) {
                const float v = static_cast<float>(piece.data[i]);
                values.push_back(v);
                max = std::max(max, v);
                min = std::min(min, v);
            }
    } catch (const std::bad_alloc &) {
        collect_log(__LINE__).debug("wave_data_buffer.push_back():exception");
        std::vector<float>().swap(values);
        return -9;
    }
    pass_total += got.count;
    if (pass_total < 2) {
        collect_log(__LINE__).debug("file E_TOO_SMALL !");
        return -11;
    }
    return 1;
}

void cfg_bin_main_t::end_data_at(cfg_text_file_t &src, size_t column, size_t pos, cfg_line_stop_t stop)
{
    data_stopped = true;
    // The line starts after the line feed at pos (at pos at the start of a file).
    const bool at_lf = pos < src.size() && src.data()[pos] == '\n';
    const uint64 line = src.offset_of(at_lf ? pos + 1 : pos);
    uint64 first = 0;
    if (src.blank_from(line, first))
        return;
    lib_diag_line("+++cfg_csv_main_t::get_next_point():stof error!!");
    data_malformed = true;
    unreadable_line = src.line_at(column == 0 ? line : first);
    values_before_unreadable = pass_total;
    // Blank lines between rows are passed over where there is a value column after the
    // first, so an empty value there stands in a line that holds more.
    unreadable_kind = stop != cfg_line_stop_t::empty ? cfg_unreadable_t::not_a_number
                      : column == 0                  ? cfg_unreadable_t::empty_line
                                                     : cfg_unreadable_t::empty_value;
}

namespace {

// The work one window's values leave for later (cfg_side_work_t): run beside the
// collection of the next window, and whatever of it is left before the collection ends.
class later_work_t
{
public:
    void set(cfg_side_work_t work)
    {
        m_work = std::move(work);
        m_done.assign(std::size_t(std::max(m_work.count, 0)), 0);
    }
    int count() const { return m_work.count; }
    uint64 bytes() const { return m_work.bytes; }
    void run(int item)
    {
        m_work.item(item);
        m_done[std::size_t(item)] = 1;
    }
    // The items not run yet (a collection that failed before its side work), on the team;
    // none are left after a collection that ran them, and then no team is started.
    void finish()
    {
        if (std::find(m_done.begin(), m_done.end(), 0) != m_done.end()) {
#pragma omp parallel for schedule(dynamic, 1) num_threads(std::max(1, std::min(m_work.count, lib_team_size(uint64(m_work.count), 1))))
            for (int k = 0; k < m_work.count; ++k)
                if (!m_done[std::size_t(k)])
                    run(k);
        }
        set({});
    }
    ~later_work_t() { finish(); }

private:
    cfg_side_work_t m_work;
    std::vector<char> m_done;
};

} // namespace

template <typename F>
int32 cfg_bin_main_t::collect_chunks(cfg_text_file_t &src, size_t column, size_t &pos, F take)
{
    const char separator = field_separator();
    // Two for the whole file, taking turns: each window's values reuse the memory of the
    // values two windows back, while the work the last window's values left for later
    // (their writing) runs beside this window's collection.
    cfg_text_values_t values[2];
    int cur = 0;
    // Declared after the values: its destructor runs what is left while they still live.
    later_work_t later;
    bool chunk_done = false;
    int got = src.read(file_end, chunk_done, pos);
    for (;;) {
        if (got == -9)
            return -9;
        // The next window is read by the same threads while this one is collected.
        const int pieces = src.prepare_next(file_end);
        if (pieces < 0)
            return -9;
        const int left = later.count();
        const cfg_side_work_t side{pieces + left,
                                   [&src, &later, pieces](int item) {
                                       if (item < pieces)
                                           src.read_piece(item);
                                       else
                                           later.run(item - pieces);
                                   },
                                   src.next_size() + later.bytes()};
        try {
            cfg_collect_text_values(src.data(), src.size(), column, separator, file_end, pos, values[cur], side);
        } catch (const std::bad_alloc &) {
            collect_log(__LINE__).debug("wave_data_buffer.push_back():exception");
            return -9;
        }
        // The side work has run (a failure to collect returns before it, and the
        // destructor runs it then).
        later.finish();
        cfg_text_values_t &now = values[cur];
        if (pass_total + now.count > CFG_TEXT_FILE_MAX_VALUES) {
            collect_log(__LINE__).debug("file E_TOO_BIG !");
            return -10;
        }
        pass_total += now.count;
        if (now.stop != cfg_line_stop_t::none) {
            end_data_at(src, column, pos, now.stop);
        } else if (chunk_done && src.size() - std::min(pos, src.size()) > static_cast<size_t>(src.chunk())) {
            // A line still unfinished at the end of a chunk, with more than a chunk of it
            // read, ends the data: a file without line ends would fill memory.
            end_data_at(src, column, pos, cfg_line_stop_t::stopped);
        }
        // As at the end of every chunk of the file.
        if ((chunk_done || data_stopped) && pass_total < 2)
            return too_few_values();
        cfg_side_work_t work;
        const int32 rc = take(now, work);
        if (rc < 0)
            return rc;
        later.set(std::move(work));
        cur ^= 1;
        if (data_stopped)
            return 1;
        // A read of 0 bytes still ends in one more collection: it marks the end of the
        // file, which completes a last line without a line feed.
        got = src.finish_next(file_end, chunk_done, pos);
        if (got == -1)
            return 1;
    }
}

int cfg_bin_main_t::read_scaled_as_read(cfg_text_file_t &src, size_t column, size_t &pos,
                                        const cfg_wv_scale_t &scale, lib_wv_data_t<short int> &record,
                                        const cfg_wv_scale_t *rows_scale, values_past_t *past)
{
    const cfg_wv_scale_t read = rows_scale ? *rows_scale : scale;
    const lib_volt_code_t code(read.amp, read.offset);
    const lib_code_map_t map =
        rows_scale ? lib_code_map_t::between(read.amp, read.offset, scale.amp, scale.offset) : lib_code_map_t();
    points = 0;
    lib_fd_t out = lib_open_trunc(record.samples.get_path());
    if (!out.ok())
        return failed(cfg_read_fault_t::cannot_write);
    cfg_big_buffer_t samples;
    uint64 at_byte = 0;
    std::vector<double> piece_max, piece_min;
    const int32 rc = collect_chunks(src, column, pos, [&](cfg_text_values_t &values, cfg_side_work_t &) -> int32 {
        // Past the scale, only the extremes are still wanted.
        if (past && past->found) {
            take_levels(values, past->hi, past->lo);
            return 1;
        }
        if (!samples.reserve(size_t(values.count) * sizeof(short int)))
            return -9;
        short int *to = samples.as<short int>();
        std::vector<size_t> first(values.pieces.size(), 0);
        for (size_t k = 1; k < first.size(); ++k)
            first[k] = first[k - 1] + values.pieces[k - 1].size;
        if (past) {
            piece_max.assign(values.pieces.size(), -INFINITY);
            piece_min.assign(values.pieces.size(), INFINITY);
        }
        // On the shared helpers: an OpenMP team smaller than the collection's ends the
        // threads it leaves out, and each window's collection started them anew.
        lib_share_items(values.pieces.size(), lib_team_size(values.count, 1u << 16), [&](uint64 k) {
            const cfg_value_span_t &piece = values.pieces[size_t(k)];
            short int *codes = to + first[size_t(k)];
            lib_volts_to_codes(code, piece.data, codes, piece.size);
            if (!map.is_identity())
                lib_map_codes(map, codes, codes, piece.size);
            if (past)
                take_extremes(piece, piece_max[size_t(k)], piece_min[size_t(k)]);
        });
        if (past) {
            for (size_t k = 0; k < piece_max.size(); ++k) {
                past->hi = std::max(past->hi, piece_max[k]);
                past->lo = std::min(past->lo, piece_min[k]);
            }
            // A window may hold no value yet.
            if (past->lo <= past->hi &&
                (past_edge(code, past->lo, past->as_written) || past_edge(code, past->hi, past->as_written))) {
                past->found = true;
                return 1;
            }
        }
        const size_t bytes = size_t(values.count) * sizeof(short int);
        if (lib_pwrite_all(out.get(), to, bytes, at_byte) != bytes)
            return failed(cfg_read_fault_t::cannot_write);
        at_byte += bytes;
        points += static_cast<uint32>(values.count);
        return 1;
    });
    if (rc < 0 || (past && past->found))
        return rc;
    record.amp = scale.amp;
    record.offset = scale.offset;
    return 1;
}

int cfg_bin_main_t::read_values_and_levels(cfg_text_file_t &src, size_t column, size_t &pos, cfg_value_spill_t &spill,
                                           double &max, double &min)
{
    if (!spill.ok())
        return failed(cfg_read_fault_t::cannot_write);
    const int32 rc = collect_chunks(src, column, pos, [&](cfg_text_values_t &values, cfg_side_work_t &later) -> int32 {
        take_levels(values, max, min);
        // The values go to the scratch file in one write beside the next window's
        // collection: one writer, so that none waits for another's hold on the file.
        const uint64 first = spill.count();
        spill.grow(first + values.count);
        later = {1,
                 [&spill, &values, first](int) {
                     uint64 at = first;
                     for (const cfg_value_span_t &piece : values.pieces) {
                         spill.write_at(at, piece.data, piece.size);
                         at += piece.size;
                     }
                 },
                 values.count * sizeof(double)};
        return spill.ok() ? 1 : failed(cfg_read_fault_t::cannot_write);
    });
    src.release();
    if (rc >= 0 && !spill.ok())
        return failed(cfg_read_fault_t::cannot_write);
    return rc;
}

int cfg_bin_main_t::read_levels(cfg_text_file_t &src, size_t column, size_t &pos, const cfg_wv_scale_t &own,
                                double &max, double &min, bool &saved_rows)
{
    saved_rows_t rows(own);
    return collect_chunks(src, column, pos, [&](cfg_text_values_t &values, cfg_side_work_t &) -> int32 {
        take_levels(values, max, min);
        for (std::size_t k = 0; saved_rows && k < values.pieces.size(); ++k)
            saved_rows = rows.hold(values.pieces[k]);
        return 1;
    });
}

int cfg_bin_main_t::read_at_scale_rows_take(cfg_text_file_t &src, size_t column, uint64 data_at,
                                            const cfg_wv_scale_t &saved, const cfg_scale_bounds_t &bounds,
                                            lib_wv_data_t<short int> &record, const values_past_t *known,
                                            bool as_written)
{
    size_t pos = 0;
    const auto from_data = [&] {
        start_read();
        src.start_at(data_at);
        pos = 0;
    };
    const cfg_wv_scale_t own{amp, offset};
    double max = -INFINITY;
    double min = INFINITY;
    bool saved_rows = as_written && !known;
    if (known) {
        // A value past the scale is no row the program writes.
        max = known->hi;
        min = known->lo;
    } else {
        from_data();
        const int32 rc = read_levels(src, column, pos, own, max, min, saved_rows);
        if (rc < 0)
            return rc;
        // The program's own rows stand for their codes, and so for the codes' volts.
        if (saved_rows) {
            const lib_volt_code_t code(amp, offset);
            const double a = cfg_row_volts(code(min), amp, offset), b = cfg_row_volts(code(max), amp, offset);
            min = std::min(a, b);
            max = std::max(a, b);
        }
    }
    // Values past the lines' scale open at their own volts, as values do whose scale the
    // model takes only so: none is clipped.
    const lib_volt_code_t at_saved(saved.amp, saved.offset);
    const bool within = !known && std::isfinite(saved.amp) && std::isfinite(saved.offset) &&
                        !past_edge(at_saved, min, as_written) && !past_edge(at_saved, max, as_written);
    if (!within && !spans_a_scale(min, max))
        return failed(cfg_read_fault_t::no_scale);
    const cfg_wv_scale_t want = within ? saved : cfg_scale_for_volts(bounds, min, max);
    // The program's own row past a rail by less than half a code of the file's scale is
    // the rail's own volts, saved at that scale. Other values are taken at a scale brought
    // to the rail only where it holds them within half of its own code (none past by more
    // than half a code of the widest scale the model takes can be); else they open at
    // their own volts, past the rail, which a send refuses.
    const double half_code = (saved_rows ? std::fabs(double(amp)) : double(bounds.max_amp)) / 65534.0 * 0.5;
    cfg_wv_scale_t scale = cfg_scale_bounded(want, bounds, [&](cfg_volts_span_t &v) {
        v.lo = min;
        v.hi = max;
        v.half_code = half_code;
        return true;
    });
    const lib_volt_code_t at_scale(scale.amp, scale.offset);
    const bool rows_of_lines = as_written && within;
    if (!saved_rows && (!cfg_scale_taken(scale, bounds) || past_edge(at_scale, min, rows_of_lines) ||
                        past_edge(at_scale, max, rows_of_lines)))
        scale = cfg_scale_for_volts(bounds, min, max);
    from_data();
    return read_scaled_as_read(src, column, pos, scale, record, saved_rows ? &own : nullptr);
}

namespace {

// Codes the spilled values at the scale block by block, handing each block's samples to
// put(first, samples, count) on one of up to `team_max` threads (at most k_scale_team): 1,
// -9, or -13 when a read or a put failed.
template <typename Put>
int scale_spilled(const cfg_value_spill_t &spill, const cfg_wv_scale_t &scale, int team_max, Put put)
{
    const lib_volt_code_t code(scale.amp, scale.offset);
    const uint64 n = spill.count();
    const size_t block = size_t(std::min<uint64>(n, k_scale_block));
    const int team = std::min({team_max, k_scale_team, lib_team_size(n, k_scale_block)});
    cfg_big_buffer_t values[k_scale_team], samples[k_scale_team];
    for (int t = 0; t < team; ++t)
        if (!values[t].reserve(std::max<size_t>(block, 1) * sizeof(double)) ||
            !samples[t].reserve(std::max<size_t>(block, 1) * sizeof(short int)))
            return -9;
    const int64 blocks = int64(block ? (n + block - 1) / block : 0);
    std::atomic<bool> ok{true};
#pragma omp parallel for schedule(dynamic, 1) num_threads(team)
    for (int64 b = 0; b < blocks; ++b) {
        const int t = omp_get_thread_num();
        const uint64 first = uint64(b) * block;
        const size_t len = size_t(std::min<uint64>(block, n - first));
        if (!ok || !spill.read(first, values[t].as<double>(), len)) {
            ok = false;
            continue;
        }
        lib_volts_to_codes(code, values[t].as<double>(), samples[t].as<short int>(), len);
        if (!put(first, samples[t].as<short int>(), len))
            ok = false;
    }
    return ok ? 1 : -13;
}

} // namespace

void cfg_bin_main_t::set_generator(instr_zqw_t type, lib_ch_t ch)
{
    min_amp = *instr_get_min_amp(type);
    has_generator = true;
    generator_type = type;
    generator_ch = ch;
}

cfg_scale_bounds_t cfg_bin_main_t::bounds_at(double hz) const
{
    return {min_amp, has_generator ? cfg_scale_bounds_of(generator_type, hz, generator_ch).max_amp : 0.0f};
}

bool cfg_bin_main_t::scale_of_values(double lo, double hi, double hz, cfg_wv_scale_t &scale) const
{
    if (!spans_a_scale(lo, hi))
        return false;
    // Both ends within half a code although the scale is kept in floats, and the same
    // scale again for a .dat saved from what opened.
    const cfg_scale_bounds_t bounds = bounds_at(hz);
    scale = cfg_scale_of_values(lo, hi, bounds.min_amp, bounds.max_amp);
    return true;
}

int32 cfg_bin_main_t::code_spilled(const cfg_value_spill_t &spill, const cfg_wv_scale_t &scale,
                                   lib_wv_data_t<short int> &record)
{
    lib_fd_t out = lib_open_trunc(record.samples.get_path());
    if (!out.ok())
        return failed(cfg_read_fault_t::cannot_write);
    const int rc = scale_spilled(spill, scale, k_scale_team, [&out](uint64 first, const short int *samples, size_t len) {
        const size_t bytes = len * sizeof(short int);
        return lib_pwrite_all(out.get(), samples, bytes, first * sizeof(short int)) == bytes;
    });
    if (rc < 0)
        return spill_written(rc);
    record.amp = scale.amp;
    record.offset = scale.offset;
    return 1;
}

int cfg_bin_main_t::read_csv_file(const std::string &path, lib_wv_data_t<short int> &record)
{
    start_read();
    cfg_text_file_t src(text_sizes.chunk, text_sizes.window);
    if (!src.open(path))
        return cannot_open(src.open_error());
    int column = 0;
    size_t pos = 0;
    bool all_parameters = false;
    bool as_written = false;
    const int got = begin_text(src, column, pos, &all_parameters, &as_written);
    if (got < 0)
        return got;
    if (all_parameters) {
        high = offset + amp * 0.5f;
        low = offset - amp * 0.5f;
        // The codes of the scale the file was saved at, exactly as its lines give it; below
        // the least amplitude raised about the file's offset, moved inward where that
        // passes a rail: the file's own full scale stays within the raised one.
        const cfg_scale_bounds_t bounds = bounds_at(freq);
        const cfg_wv_scale_t saved = cfg_scale_raised({amp, offset}, bounds);
        bool by_volts = false;
        const cfg_wv_scale_t scale = cfg_scale_bounded(saved, bounds, [&by_volts](cfg_volts_span_t &) {
            by_volts = true;
            return false;
        });
        const uint64 data_at = src.offset_of(pos);
        // A scale the model takes at the file's frequency only rescaled to the values'
        // volts: a first pass finds them, and each value is coded once, at that scale.
        // Coded at the file's scale and then rewritten, two roundings would add up.
        if (by_volts)
            return read_at_scale_rows_take(src, static_cast<size_t>(column), data_at, saved, bounds, record, nullptr,
                                           as_written);
        // Else one pass codes each value as it comes, unless one lies past the scale.
        values_past_t past;
        past.as_written = as_written;
        const int rc = read_scaled_as_read(src, static_cast<size_t>(column), pos, scale, record, nullptr, &past);
        if (rc < 0 || !past.found)
            return rc;
        return read_at_scale_rows_take(src, static_cast<size_t>(column), data_at, saved, bounds, record, &past, false);
    }
    // Without the parameter lines the scale comes from the values: they are read once,
    // kept aside and coded when all are known.
    cfg_value_spill_t spill;
    double max = -INFINITY;
    double min = INFINITY;
    const int32 rc = read_values_and_levels(src, static_cast<size_t>(column), pos, spill, max, min);
    if (rc < 0)
        return rc;
    high = static_cast<float>(max);
    low = static_cast<float>(min);
    points = 0;
    cfg_wv_scale_t scale;
    if (!scale_of_values(min, max, freq, scale))
        return failed(cfg_read_fault_t::no_scale);
    const int32 written = code_spilled(spill, scale, record);
    if (written < 0)
        return written;
    points = static_cast<uint32>(spill.count());
    return 1;
}

int32 cfg_bin_main_t::read_values_around_zero(cfg_text_file_t &src, cfg_value_spill_t &spill, double &max,
                                              double &min)
{
    int column = 0;
    size_t pos = 0;
    const int got = begin_text(src, column, pos, nullptr);
    if (got < 0)
        return got;
    // Levels start at 0 V, so the range always contains 0 V.
    max = 0.0;
    min = 0.0;
    const int32 rc = read_values_and_levels(src, static_cast<size_t>(column), pos, spill, max, min);
    if (rc < 0)
        return rc;
    if (spill.count() > CFG_TEXT_FILE_MAX_VALUES)
        return -10;
    if (spill.count() < 2)
        return too_few_values();
    return 1;
}

int cfg_bin_main_t::read_dat_file(const std::string &path, lib_wv_data_t<short int> &record)
{
    start_read();
    cfg_text_file_t src(text_sizes.chunk, text_sizes.window);
    if (!src.open(path))
        return cannot_open(src.open_error());
    double max = 0.0;
    double min = 0.0;
    cfg_value_spill_t spill;
    const int32 rc = read_values_around_zero(src, spill, max, min);
    if (rc < 0)
        return rc;
    high = static_cast<float>(max);
    low = static_cast<float>(min);
    points = static_cast<uint32>(spill.count());
    cfg_wv_scale_t scale;
    if (!scale_of_values(min, max, dat_freq, scale))
        return failed(cfg_read_fault_t::no_scale);
    const int32 written = code_spilled(spill, scale, record);
    if (written < 0)
        return written;
    freq = dat_freq;
    phase = 0.0f;
    amp = record.amp;
    offset = record.offset;
    return 1;
}

int32 cfg_bin_main_t::convert_outfile_to_bin(const std::string &path, const std::string &directory,
                                             std::string &out_name)
{
    start_read();
    cfg_text_file_t src(text_sizes.chunk, text_sizes.window);
    if (!src.open(path)) {
        lib_diag_line("cfg_outfile2bin_wave_data_main_t::do_convert1");
        return cannot_open(src.open_error());
    }
    double max = 0.0;
    double min = 0.0;
    cfg_value_spill_t spill;
    const int32 rc = read_values_around_zero(src, spill, max, min);
    if (rc == -9)
        lib_diag_line("cfg_outfile2bin_wave_data_main_t::do_convert1");
    if (read_fault == cfg_read_fault_t::no_header || read_fault == cfg_read_fault_t::empty)
        lib_diag_line("cfg_outfile2bin_wave_data_main_t::do_convert2");
    if (rc < 0)
        return rc;

    cfg_wv_scale_t scale;
    if (!scale_of_values(min, max, dat_freq, scale))
        return failed(cfg_read_fault_t::no_scale);
    out_name = directory + "/" + get_outfile_file_name(path) + ".bin";
    cfg_safe_save_t out;
    if (out.open(out_name) != 0)
        return failed(cfg_read_fault_t::cannot_write);
    const int written =
        spill_written(scale_spilled(spill, scale, 1, [&out](uint64, const short int *samples, size_t len) {
            return out.write(samples, len * sizeof(short int));
        }));
    if (written < 0)
        return written;
    return out.commit() == 0 ? 1 : failed(cfg_read_fault_t::cannot_write);
}

int cfg_bin_main_t::read_bin_file(const std::string &path, lib_wv_data_t<short int> &record)
{
    start_read();
    int error = 0;
    lib_fd_t in = cfg_open_source(path, error);
    if (!in.ok())
        return cannot_open(error);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return cannot_open(errno);
    const std::int64_t length = std::max<off_t>(st.st_size, 0);
    const uint64 n = static_cast<uint64>(length) / sizeof(short int);
    // The sample store counts in 32 bits.
    if (n > 0xFFFFFFFFull)
        return -10;
    record.resize(0, 0);
    lib_fd_t out = lib_open_rw(record.samples.get_path());
    if (!out.ok())
        return failed(cfg_read_fault_t::cannot_write);
    if (lib_copy_bytes(in.get(), 0, out.get(), 0, n * sizeof(short int)) != n * sizeof(short int))
        return failed(cfg_read_fault_t::cannot_write);
    points = static_cast<uint32>(n);
    // No scale is stored: the samples stand for -3 V .. 3 V, the levels.
    high = 3.0f;
    low = -3.0f;
    freq = 1000.0;
    amp = 6.0f;
    offset = 0.0f;
    phase = 0.0f;
    record.amp = 6.0f;
    record.offset = 0.0f;
    return 1;
}
