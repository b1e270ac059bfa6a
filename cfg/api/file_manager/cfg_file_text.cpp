#include "cfg_file_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fast_float/fast_float.h>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <type_traits>

namespace {

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C library's reading, for the rare texts fast_float reads differently
// (hexadecimal numbers, NaN payloads, results at the edge of underflow). Always in the C locale: files
// carry decimal points whatever the user's locale says.
template <typename T>
bool parse_with_strto(const char *first, const char *last, T &value, const char *&stop)
{
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::string copy(first, last);
    char *end = nullptr;
    errno = 0;
    T v;
    if constexpr (std::is_same<T, float>::value)
        v = ::strtof_l(copy.c_str(), &end, c_locale);
    else
        v = ::strtod_l(copy.c_str(), &end, c_locale);
    if (end == copy.c_str() || errno == ERANGE)
        return false;
    value = v;
    stop = first + (end - copy.c_str());
    return true;
}

bool has_nonzero_mantissa_digit(const char *first, const char *last)
{
    for (const char *p = first; p < last; ++p) {
        if (*p == 'e' || *p == 'E')
            break;
        if (*p >= '1' && *p <= '9')
            return true;
    }
    return false;
}

// cfg_parse_float (or its double form) that also gives the end of the number.
template <typename T>
bool parse_float_at(const char *first, const char *last, T &value, const char *&stop)
{
    const char *p = first;
    while (p < last && is_c_space(*p))
        ++p;
    const char *number = p;
    // fast_float refuses a leading "+"; the C library takes one sign of either kind.
    if (p < last && *p == '+') {
        ++p;
        if (p < last && (*p == '+' || *p == '-'))
            return false;
    }
    const char *digits = (p < last && *p == '-') ? p + 1 : p;
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return parse_with_strto(number, last, value, stop);
    // A NaN with a payload in parentheses: the C library refuses a payload too large for
    // it, where fast_float takes any.
    if (digits < last && (*digits == 'n' || *digits == 'N'))
        return parse_with_strto(number, last, value, stop);

    T v = 0;
    auto r = fast_float::from_chars(p, last, v);
    if (r.ec != std::errc() || r.ptr == p)
        return false;
    if (std::isinf(v)) {
        // An overflow comes back as infinity; only the literal "inf" text is one.
        for (const char *q = p; q < r.ptr; ++q)
            if (*q == 'i' || *q == 'I') {
                value = v;
                stop = r.ptr;
                return true;
            }
        return false;
    }
    if (v == 0) {
        if (has_nonzero_mantissa_digit(p, r.ptr))
            return false; // underflow
    } else if (std::fabs(v) < 2 * std::numeric_limits<T>::min()) {
        return parse_with_strto(number, r.ptr, value, stop);
    }
    value = v;
    stop = r.ptr;
    return true;
}

// Six decimals where they read back as the same value, else the shortest fixed text
// that does (to_chars without a precision gives the shortest that reads back).
template <typename T>
char *format_fixed6_exact(char *out, char *out_end, T value)
{
    char *end = std::to_chars(out, out_end, static_cast<double>(value), std::chars_format::fixed, 6).ptr;
    T back = 0;
    const char *stop = nullptr;
    if (!std::isfinite(value) || (parse_float_at(out, end, back, stop) && stop == end && back == value))
        return end;
    return std::to_chars(out, out_end, value, std::chars_format::fixed).ptr;
}

// Nothing but white space (CR included) from `p` up to `last` or the next separator.
bool only_space_to_field_end(const char *p, const char *last, char separator)
{
    for (; p < last && *p != separator; ++p)
        if (!is_c_space(*p))
            return false;
    return true;
}

} // namespace

bool cfg_parse_float(const char *first, const char *last, float &value)
{
    const char *stop = nullptr;
    return parse_float_at(first, last, value, stop);
}

bool cfg_parse_double(const char *first, const char *last, double &value)
{
    const char *stop = nullptr;
    return parse_float_at(first, last, value, stop);
}

bool cfg_parse_float_field(const char *first, const char *last, char separator, float &value)
{
    const char *stop = nullptr;
    float v = 0.0f;
    if (!parse_float_at(first, last, v, stop) || !only_space_to_field_end(stop, last, separator))
        return false;
    value = v;
    return true;
}

namespace {

// The usual value field, blanks, a sign, digits with a decimal point and blanks again,
// read straight: its digits make an integer below 2^53 and its decimals at most 22, so
// the integer over a power of ten, each exact in a double, is the one rounding a full
// reading gives. False for any other field, which the full reading takes.
bool parse_plain_decimal(const char *first, const char *last, char separator, double &value)
{
    static const double k_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *p = first;
    while (p < last && (*p == ' ' || *p == '\t'))
        ++p;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+'))
        ++p;
    std::uint64_t mantissa = 0;
    const char *whole = p;
    while (p < last && static_cast<unsigned char>(*p - '0') < 10)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    const std::ptrdiff_t whole_digits = p - whole;
    std::ptrdiff_t decimals = 0;
    if (p < last && *p == '.') {
        const char *point = ++p;
        while (p < last && static_cast<unsigned char>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        decimals = p - point;
    }
    // Up to 19 digits the integer cannot overflow.
    const std::ptrdiff_t count = whole_digits + decimals;
    if (count == 0 || count > 19 || decimals > 22 || mantissa > (std::uint64_t(1) << 53))
        return false;
    for (; p < last && *p != separator; ++p)
        if (!is_c_space(*p))
            return false;
    const double v = double(mantissa) / k_pow10[decimals];
    value = negative ? -v : v;
    return true;
}

} // namespace

bool cfg_parse_volt_field(const char *first, const char *last, char separator, double &value)
{
    if (parse_plain_decimal(first, last, separator, value))
        return true;
    const char *stop = nullptr;
    double v = 0.0;
    if (!parse_float_at(first, last, v, stop) || !only_space_to_field_end(stop, last, separator))
        return false;
    // Only near the ends of the float range (and for inf) can the float reading refuse
    // what the double one takes: there it decides.
    const double size = std::fabs(v);
    if (size != 0.0 && !(size >= 2.0 * std::numeric_limits<float>::min() && size <= std::numeric_limits<float>::max())) {
        float in_range = 0.0f;
        if (!cfg_parse_float_field(first, last, separator, in_range))
            return false;
    }
    value = v;
    return true;
}

bool cfg_is_number_field(const char *first, const char *last, char separator)
{
    // The usual x column, a plain row number: any run of up to 38 digits is a float.
    const char *p = first;
    while (p < last && *p >= '0' && *p <= '9')
        ++p;
    if (p > first && p - first <= 38 && (p == last || *p == separator))
        return true;
    if (only_space_to_field_end(first, last, separator))
        return true; // an empty field
    float v = 0.0f;
    return cfg_parse_float_field(first, last, separator, v);
}

char *cfg_format_volt(char *out, double value)
{
    return std::to_chars(out, out + CFG_NUMBER_TEXT_MAX, value, std::chars_format::general, 6).ptr;
}

char *cfg_format_volt(char *out, double value, int digits)
{
    char *const out_end = out + CFG_NUMBER_TEXT_MAX;
    char *end = std::to_chars(out, out_end, value, std::chars_format::general, digits).ptr;
    const char *e = static_cast<const char *>(std::memchr(out, 'e', std::size_t(end - out)));
    if (digits <= 6 || !e)
        return end;
    char six[CFG_NUMBER_TEXT_MAX];
    const char *six_end = cfg_format_volt(six, value);
    if (std::memchr(six, 'e', std::size_t(six_end - six)))
        return end;
    // A value just below 0.0001 that six digits round up to it: the same digits in fixed
    // notation, without the trailing zeros "%g" drops.
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    end = std::to_chars(out, out_end, value, std::chars_format::fixed, digits - 1 - exponent).ptr;
    while (end > out && end[-1] == '0')
        --end;
    if (end > out && end[-1] == '.')
        --end;
    return end;
}

char *cfg_format_fixed6(char *out, float value)
{
    return std::to_chars(out, out + CFG_NUMBER_TEXT_MAX, static_cast<double>(value), std::chars_format::fixed, 6)
        .ptr;
}

char *cfg_format_fixed6_exact(char *out, double value)
{
    return format_fixed6_exact(out, out + CFG_PARAMETER_TEXT_MAX, value);
}

char *cfg_format_fixed6_exact(char *out, float value)
{
    return format_fixed6_exact(out, out + CFG_PARAMETER_TEXT_MAX, value);
}

char *cfg_format_uint(char *out, unsigned long long value)
{
    return std::to_chars(out, out + CFG_NUMBER_TEXT_MAX, value).ptr;
}
