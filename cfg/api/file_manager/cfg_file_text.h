#pragma once
#include <cstddef>

// Number text of the waveform files.

// Reads a float the way std::stof does in the C locale: leading white space skipped, a
// leading "+" or "-" accepted, hexadecimal numbers, "inf", "infinity" and "nan" (with a
// payload in parentheses) of either case taken, parsing stops at the first character
// that is not part of the number. Returns false exactly where std::stof would throw: no
// number, a result outside the float range (overflow or underflow), or a NaN payload
// too large for the C library.
bool cfg_parse_float(const char *first, const char *last, float &value);
// The same reading in double precision, its range the double's.
bool cfg_parse_double(const char *first, const char *last, double &value);
// A field of a data line: a number as above with nothing but white space (CR included)
// after it, up to `last` or the next `separator`. "1;0" or "0.5V" are no numbers.
bool cfg_parse_float_field(const char *first, const char *last, char separator, float &value);
// The same field read in double precision: a field is a number exactly where
// cfg_parse_float_field reads one (a value beyond the float range is none), its value
// the double of its text.
bool cfg_parse_volt_field(const char *first, const char *last, char separator, double &value);
// True for an empty field or one that cfg_parse_float_field reads.
bool cfg_is_number_field(const char *first, const char *last, char separator);

// A volts value as the default stream format of a double writes it ("%g": six
// significant digits, no trailing zeros). Returns the end of the text written;
// `out` needs CFG_NUMBER_TEXT_MAX bytes.
char *cfg_format_volt(char *out, double value);
// The same with `digits` significant digits (6 or more), in fixed notation wherever six
// digits are written without an exponent.
char *cfg_format_volt(char *out, double value, int digits);
// The volts a row of a file gives a sample of the scale (amp, offset), as the writers
// compute them before choosing the row's text.
inline double cfg_row_volts(short int sample, float amp, float offset)
{
    return static_cast<double>(sample) / 32767.0 * static_cast<double>(amp) / 2.0 + static_cast<double>(offset);
}
// The text of a volts value as a row of a file holds it: six significant digits where
// `keeps` accepts that text, else the fewest more that it accepts; 17 digits, which
// read back as the value itself, when none does. keeps(first, last) gets the text.
template <typename F>
char *cfg_format_volt_kept(char *out, double value, F keeps)
{
    for (int digits = 6;; ++digits) {
        char *end = cfg_format_volt(out, value, digits);
        if (digits == 17 || keeps(static_cast<const char *>(out), static_cast<const char *>(end)))
            return end;
    }
}
// A float in fixed notation with six decimals ("%f").
char *cfg_format_fixed6(char *out, float value);
// A parameter of a file's header in fixed notation: six decimals ("%f") where these
// read back (by cfg_parse_float, cfg_parse_double) as the same value, else as many as
// it takes. `out` needs CFG_PARAMETER_TEXT_MAX bytes.
char *cfg_format_fixed6_exact(char *out, double value);
char *cfg_format_fixed6_exact(char *out, float value);
// An unsigned decimal number.
char *cfg_format_uint(char *out, unsigned long long value);

// Room for any of the texts above but a parameter's ("%f" of the largest float takes 46
// characters).
constexpr std::size_t CFG_NUMBER_TEXT_MAX = 64;
// Room for a parameter: a double in fixed notation takes up to 327 characters.
constexpr std::size_t CFG_PARAMETER_TEXT_MAX = 352;
