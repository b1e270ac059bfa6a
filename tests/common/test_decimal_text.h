#pragma once
// Amplitude and offset texts judged as a generator reads them: as decimals, exactly.
#include <cctype>
#include <iomanip>
#include <sstream>
#include <string>

// The decimal a text writes ("-1.25e-05", "11.997"), in units of 1e-30: false where it is
// none or does not fit them.
inline bool test_decimal_units(const std::string &text, __int128 &units)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += negative ? 1 : 0;
    __int128 mantissa = 0;
    int exponent = 0, digits = 0;
    bool point = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        if (++digits > 30)
            return false;
        mantissa = mantissa * 10 + (text[i] - '0');
        exponent -= point ? 1 : 0;
    }
    if (digits == 0)
        return false;
    if (i < text.size()) {
        if (text[i] != 'e' || i + 1 == text.size())
            return false;
        exponent += std::stoi(text.substr(i + 1));
    }
    if (exponent + 30 < 0 || digits + exponent + 30 > 37)
        return false;
    for (int e = exponent + 30; e > 0; --e)
        mantissa *= 10;
    units = negative ? -mantissa : mantissa;
    return true;
}

// The amplitude at most the generator's largest, offset -/+ amplitude / 2 within -/+ half
// of it, read as decimals; false also where a text is no decimal.
inline bool test_texts_within(const std::string &amp, const std::string &offset, float max_amp)
{
    std::ostringstream rail;
    rail << std::setprecision(17) << double(max_amp);
    __int128 a = 0, o = 0, m = 0;
    if (!test_decimal_units(amp, a) || !test_decimal_units(offset, o) || !test_decimal_units(rail.str(), m))
        return false;
    return a <= m && 2 * o + a <= m && 2 * o - a >= -m;
}
