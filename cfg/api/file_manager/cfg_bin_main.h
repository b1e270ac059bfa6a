#pragma once
#include "cfg_wv_scale.h"
#include "cfg_wv_types.h"
#include "lib_types.h"
#include "lib_wv_data.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

class cfg_if_wv_t;
enum class cfg_line_stop_t;

// Text waveform files (.csv, .dat) carry from 2 to this many values.
constexpr uint64 CFG_TEXT_FILE_MAX_VALUES = 20971520;

// The sizes a text file is read in: chunks (the first holds everything the header
// searches look at; the count of values is checked at the end of each), each taken in
// windows of about `window` bytes: little memory, and few enough windows that starting
// the threads for each costs little.
struct cfg_text_sizes_t
{
    std::size_t chunk = 20971720; // 20,971,520 + 200 for a line crossing the cut
    std::size_t window = std::size_t(8) << 20;
};

// Why the last read of a file failed, where its status code (-13 above all) leaves
// that open.
enum class cfg_read_fault_t {
    none,
    cannot_open,     // the file cannot be opened
    empty,           // the file holds nothing
    no_header,       // no key-word header line (in a .dat file, nor a first line that is a number)
    unreadable_rows, // a row that is no number comes after fewer than 2 values
    cannot_write,    // the samples read could not be written (a full disk, say)
    no_scale,        // the values span more volts than an amplitude holds
};

// What the line the data of a text file stopped at holds.
enum class cfg_unreadable_t {
    not_a_number, // text, NaN, a value beyond the float range, or no value column
    empty_line,   // nothing, or only blanks (a one-column file)
    empty_value,  // fields, but nothing or only blanks in the value column
};

// Reader of outside waveform files and holder of the parameters a file carries: the
// facade reads into it on open and fills it before a save. The text formats differ
// only in how they find the data and split a line, which the subclasses supply.
class cfg_bin_main_t
{
public:
    cfg_bin_main_t();
    virtual ~cfg_bin_main_t();
    cfg_bin_main_t(const cfg_bin_main_t &) = delete;
    cfg_bin_main_t &operator=(const cfg_bin_main_t &) = delete;

    virtual uint32 *get_points();
    virtual void set_points(const uint32 &value);
    // The frequency is the waveform's double: a save writes it and an open reads it whole.
    virtual double *get_freq();
    virtual void set_freq(const double &value);
    virtual float *get_amp();
    virtual void set_amp(const float &value);
    virtual float *get_offset();
    virtual void set_offset(const float &value);
    virtual float *get_phase();
    virtual void set_phase(const float &value);
    virtual float *get_high();
    virtual float *get_low();
    // The least amplitude the waveform read may have (the generator model's): a scale
    // below it is raised to it, about the same offset, and the codes are those of the
    // raised scale. 0 (the default) raises nothing. A .dat save chooses its rows for the
    // scale so raised.
    void set_min_amp(float value) { min_amp = value; }
    // The generator the waveform read is for: its least amplitude (as set_min_amp), and
    // the offsets it takes at the frequency the file opens with, within which a scale
    // taken from the values or raised stays wherever they allow it; a .csv whose own
    // scale it takes only rescaled to the values' volts has them coded at that rescaled
    // scale. A .dat save chooses its rows for the scale so taken.
    void set_generator(instr_zqw_t type, lib_ch_t ch);
    // Finds the data of the first chunk: sets the value column and the position of the
    // line feed before the first data line. Returns the column or -1.
    virtual int get_first_xpos_ypos(const std::string &text, int &column, size_t &pos) = 0;
    virtual int check_format_vaild(const std::string &text, size_t &pos) = 0;
    // Reads the value of the data line after pos; returns the new position or -1.
    virtual int get_next_point(const std::string &text, size_t column, size_t &pos, float &value) = 0;

    // The reading of a text file a step at a time, as the readers below go through it.
    // Drops the first pos characters of text (pos becomes 0) and appends the next `size`
    // bytes of the source: the bytes read (0 at the end), -1 when a read already came
    // short of `size` (file_end), -9 (the text emptied) when memory runs out. A source
    // opened anew (another file, or the same one again) starts a new read: its end not
    // reached, its values not counted yet.
    int read_outside_file(class cfg_text_file_t &source, int size, std::string &text, size_t &pos);
    // Appends the values of the data lines of text from pos on to `values`, taking their
    // extremes into max and min; pos moves to the line feed ending the last line read. 1,
    // -9 (values emptied) when memory runs out, -10 when the file's values so far are more
    // than CFG_TEXT_FILE_MAX_VALUES, -11 when they are fewer than 2.
    int32 convert_outfile2bin(const std::string &text, size_t column, size_t &pos, std::vector<float> &values,
                              float &max, float &min);

    bool parse_header_params(const std::string &text);
    int read_csv_file(const std::string &path, lib_wv_data_t<short int> &record);
    int read_dat_file(const std::string &path, lib_wv_data_t<short int> &record);
    int read_bin_file(const std::string &path, lib_wv_data_t<short int> &record);

    // 0 written, -1 empty or .dat path, -13 nothing or only part could be written
    // (CFG_SAVE_NO_ROOM when for want of room on the disk); -10
    // (more than CFG_TEXT_FILE_MAX_VALUES samples) or -11 (fewer than 2) for a waveform
    // the text readers would refuse, checked before anything is written.
    int write_csv_file(const std::string &path, cfg_if_wv_t *wave);
    // The .dat layout the .dat reader takes: "xpos,value" and rows as in a .csv, each
    // chosen for the scale that reader takes from their extremes. 0, -10, -11, -13 or
    // CFG_SAVE_NO_ROOM as above.
    int write_dat_file(const std::string &path, cfg_if_wv_t *wave);

    // Writes the values of a .csv or .dat file, scaled between their extremes and 0 V, as
    // raw samples to directory/stem.bin, read as read_dat_file reads: 1 or its failure code.
    int32 convert_outfile_to_bin(const std::string &path, const std::string &directory, std::string &out_name);
    // Where the data of the last text file read stopped before the end of the file, with
    // a line that is not blank left unread: the line it stopped at, counted from 1 with
    // the header lines (0 when the data ran to the end, blank lines after it counted as
    // the end), and the number of values read before it.
    uint64 get_unreadable_line() const { return unreadable_line; }
    uint64 get_values_before_unreadable() const { return values_before_unreadable; }
    // What that line holds.
    cfg_unreadable_t get_unreadable_kind() const { return unreadable_kind; }
    // Why the last read failed (none after a read that did not).
    cfg_read_fault_t get_read_fault() const { return read_fault; }
    // The reason the system gave when the file could not be opened (an errno value:
    // EISDIR for a folder), 0 otherwise.
    int get_open_error() const { return open_error; }
    // The program reads with the default sizes; tests read with small ones, which put
    // every chunk and window end within a few rows.
    void set_text_sizes(const cfg_text_sizes_t &sizes) { text_sizes = sizes; }
    std::string get_outfile_file_name(const std::string &path);
    // Writes the frequency, amplitude, offset and phase beside a ".bin" file, in the
    // ".info" file of the same name; false for a path without ".bin".
    bool write_info_file(const std::string &path);

protected:
    // get_next_point with the separator of the format.
    int next_point_by(const std::string &text, size_t column, size_t &pos, float &value, char separator);
    // The separator get_next_point splits a data line at.
    virtual char field_separator() const { return ','; }
    // Starts the one pass over a text file that every reader of the text formats makes:
    // reads the head of its first chunk (and, when asked, its parameter lines) and finds
    // the data, and, when asked, whether the head is laid out as the program writes a .csv.
    // The length of the first chunk, -9, -13 when no data header or valid first line is
    // there, or -11 when the first chunk does not end the header line.
    int begin_text(class cfg_text_file_t &src, int &column, size_t &pos, bool *all_parameters,
                   bool *as_written = nullptr);

    bool file_end;
    float high;
    float low;
    uint32 points;
    double freq;
    float amp;
    float offset;
    float phase;
    float min_amp = 0.0f;
    // The generator set, if any.
    bool has_generator = false;
    instr_zqw_t generator_type = INSTR_NONE;
    lib_ch_t generator_ch = LIB_CH1;
    // The frequency a .dat file opens with: it keeps none.
    static constexpr double dat_freq = 1000.0;

private:
    int write_text_file(const std::string &path, cfg_if_wv_t &wave, bool with_parameters);
    // Where the values of a text file lie, and whether one of them lies past the codes
    // of the scale they were being coded at.
    struct values_past_t
    {
        // Rows of a file laid out as the program writes one, which may pass an edge by
        // their last digit's rounding too.
        bool as_written = false;
        bool found = false;
        double lo = INFINITY;
        double hi = -INFINITY;
    };
    // The .csv reader at a scale known before its values: each chunk's values are coded
    // and written as they come; the record takes the scale. Given rows_scale, the values
    // are codes of that scale, each taken at the code of `scale` nearest its volts. Given
    // `past`, a value past the codes of `scale` by half a code or more (which the coding
    // would clip; in a file laid out as written, by more than that and half a unit of its
    // last digit) ends the coding: the rest of the file is read for the values' extremes
    // only, which `past` then holds with `found` set, and the record keeps its scale.
    int read_scaled_as_read(class cfg_text_file_t &src, size_t column, size_t &pos, const cfg_wv_scale_t &scale,
                            lib_wv_data_t<short int> &record, const cfg_wv_scale_t *rows_scale = nullptr,
                            values_past_t *past = nullptr);
    // The .csv under parameter lines whose scale `saved` (raised to the model's least
    // amplitude) the model takes only rescaled to the values' volts, or whose values pass
    // it, from the data at byte data_at on: decides whether its rows are the program's
    // own rows of codes of the lines' scale (only in a file laid out `as_written`, whose
    // rows may also pass that scale by their last digit's rounding) or values of their
    // own, and so the scale they open at, and codes each once at that scale. `known`
    // holds the values' extremes where a read already found them past the scale it coded
    // at. 1 or the failure code.
    int read_at_scale_rows_take(class cfg_text_file_t &src, size_t column, uint64 data_at,
                                const cfg_wv_scale_t &saved, const cfg_scale_bounds_t &bounds,
                                lib_wv_data_t<short int> &record, const values_past_t *known, bool as_written);
    // The extremes of the values of a text file (starting from max and min), nothing
    // kept; saved_rows, where set on entry, is cleared unless every row is the one the
    // program writes for a code of `own` (cfg_row_text_t): 1 or the failure code.
    int read_levels(class cfg_text_file_t &src, size_t column, size_t &pos, const cfg_wv_scale_t &own, double &max,
                    double &min, bool &saved_rows);
    // Reads the values of a text file into a scratch file and their extremes (starting
    // from max and min): one pass over the text whatever the scale depends on.
    int read_values_and_levels(class cfg_text_file_t &src, size_t column, size_t &pos, class cfg_value_spill_t &spill,
                               double &max, double &min);
    // The values of a text file read as a .dat file is (no parameter lines), kept aside
    // with their extremes and 0 V: 1 or the failure code.
    int32 read_values_around_zero(class cfg_text_file_t &src, class cfg_value_spill_t &spill, double &max,
                                  double &min);
    // The scale of values from lo to hi volts, at least min_amp wide, within the offsets
    // the generator takes at frequency hz; false when no float amplitude spans them.
    bool scale_of_values(double lo, double hi, double hz, cfg_wv_scale_t &scale) const;
    // What the generator takes at frequency hz: min_amp and, without a generator, no
    // largest amplitude.
    cfg_scale_bounds_t bounds_at(double hz) const;
    // The spilled values as the record's samples, coded at the scale the record then
    // takes: 1, -9 or -13 (the record's file written).
    int32 code_spilled(const class cfg_value_spill_t &spill, const cfg_wv_scale_t &scale,
                       lib_wv_data_t<short int> &record);
    // Collects the values of the current chunk and of every later one, handing each
    // window's values to take(values, later) in order: 1, or the failure code (take()'s
    // included). Work take() puts in `later` runs beside the next window's collection (or
    // before the collection returns), the values kept until it has run.
    template <typename F>
    int32 collect_chunks(class cfg_text_file_t &src, size_t column, size_t &pos, F take);

    cfg_text_sizes_t text_sizes;
    // The state of one read of a file, all of it set anew by start_read (with file_end).
    uint64 pass_total = 0; // values collected so far
    bool data_stopped = false;
    bool data_malformed = false; // the data stopped at a row that is no number or empty
    uint64 unreadable_line = 0;
    uint64 values_before_unreadable = 0;
    cfg_unreadable_t unreadable_kind = cfg_unreadable_t::not_a_number;
    cfg_read_fault_t read_fault = cfg_read_fault_t::none;
    int open_error = 0;
    // The source that read_outside_file reads, by the serial of its opening.
    uint64 step_source = 0;

    // -11 for a file of fewer than 2 values, -13 when a malformed row left it so few.
    int32 too_few_values();
    // -13 for the fault.
    int32 failed(cfg_read_fault_t fault);
    // -13 for a file that could not be opened, with the reason the system gave.
    int32 cannot_open(int error);
    // The result of scaling the values kept aside into a file: its -13 is a read or
    // write of the program's own files that failed.
    int32 spill_written(int rc);
    // Forgets what the last read found.
    void start_read();
    // The data stops at the line after pos, where a step ended with `stop`: the end of
    // the data when the rest of the file is blank, else the line is reported (for a value
    // column after the first, the first line that is not blank, as the separators are
    // looked for across line ends).
    void end_data_at(class cfg_text_file_t &src, size_t column, size_t pos, cfg_line_stop_t stop);
};
