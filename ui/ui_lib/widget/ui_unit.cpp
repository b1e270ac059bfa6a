/*
 * Converts values between base units and SI-prefixed display values, and formats them as text.
 * ui_unit_prefix_range gives the span of prefixes a unit type offers. The choose functions scan
 * that span from the largest prefix down, all scaling through ui_unit_scale. ui_unit_to_base goes
 * the other way through decimal text, so typed entries map to exact doubles. The format functions
 * join a chosen value to its prefix letter and unit text. get_file_base_name is a separate path
 * helper.
 */
#include "ui_unit.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

bool ui_unit_prefix_range(int unit_type, int *first, int *last)
{
    switch (unit_type) {
    case UI_UNIT_FREQ: *first = UI_PREFIX_MICRO; *last = UI_PREFIX_MEGA; return true;
    case UI_UNIT_TIME: *first = UI_PREFIX_NANO; *last = UI_PREFIX_KILO; return true;
    case UI_UNIT_VOLT: *first = UI_PREFIX_MILLI; *last = UI_PREFIX_NONE; return true;
    case UI_UNIT_SRATE:
    case UI_UNIT_BITRATE: *first = UI_PREFIX_MICRO; *last = UI_PREFIX_GIGA; return true;
    case UI_UNIT_POINTS:
    case UI_UNIT_DEGREE:
    case UI_UNIT_PERCENT:
    case UI_UNIT_DB: *first = UI_PREFIX_NONE; *last = UI_PREFIX_NONE; return true;
    default: return false;
    }
}

double ui_unit_scale(double value, int power)
{
    static const double k_pow1000[] = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18};
    int n = power < 0 ? -power : power;
    // Powers past ±6 fall outside the exact table and use std::pow instead.
    if (n > 6)
        return power < 0 ? value / std::pow(1000.0, n) : value * std::pow(1000.0, n);
    return power < 0 ? value / k_pow1000[n] : value * k_pow1000[n];
}

double ui_unit_to_base(double shown, int prefix)
{
    if (prefix < UI_PREFIX_PICO || prefix > UI_PREFIX_PETA)
        return shown;
    if (prefix == UI_PREFIX_NONE || !std::isfinite(shown))
        return shown;
    // The shown number's decimal text read with the prefix's exponent: 1.001 kHz is 1001 Hz,
    // where 1.001 x 1000 would be 1000.9999999999999.
    char text[48];
    // Shortest scientific text. For example, 1.001 becomes "1.001e+00" with exponent 0. KILO (15)
    // adds 3, and the exponent digits are rewritten in place as "1.001e3". That text reads back as
    // exactly 1001.0.
    const std::to_chars_result shortest =
        std::to_chars(text, text + sizeof text, shown, std::chars_format::scientific);
    char *e = std::find(text, shortest.ptr, 'e');
    int exponent = 0;
    if (shortest.ec == std::errc() && e != shortest.ptr &&
        std::from_chars(e + 1 + (e[1] == '+'), shortest.ptr, exponent).ec == std::errc()) {
        const std::to_chars_result shifted =
            std::to_chars(e + 1, text + sizeof text, exponent + 3 * (prefix - UI_PREFIX_NONE));
        double base = 0.0;
        if (shifted.ec == std::errc() && std::from_chars(text, shifted.ptr, base).ec == std::errc())
            return base;
    }
    // Reached only when writing or reading the text fails; it falls back to plain multiplication.
    return ui_unit_scale(shown, prefix - UI_PREFIX_NONE);
}

ui_unit_choice_t ui_unit_choose(double v, int first, int last)
{
    // For example, v = 2500 with MICRO..MEGA: MEGA gives 0.0025, then KILO gives 2.5, so the
    // result is {2.5, KILO}.
    for (int p = last; p >= first; --p) {
        double candidate = ui_unit_scale(v, UI_PREFIX_NONE - p);
        if (std::fabs(candidate) >= 1.0)
            return {candidate, p};
    }
    // Zero, or a value below 1 in every prefix, comes back unscaled with prefix 14, even when 14
    // lies outside first..last.
    return {v, UI_PREFIX_NONE};
}

bool ui_unit_shows_whole(double shown, int decimals, double tolerance)
{
    // With 2 decimals, 1.234 scales to 123.4. It is 0.4 off a whole number, far over the
    // tolerance, so the result is false.
    const double scaled = std::fabs(shown) * std::pow(10.0, decimals);
    return std::fabs(scaled - std::round(scaled)) <= tolerance * std::max(1.0, scaled);
}

ui_unit_choice_t ui_unit_choose_shown(double v, int first, int last, int decimals, int lowest, double tolerance)
{
    if (v == 0.0)
        return {0.0, UI_PREFIX_NONE};
    int top = first;
    for (int p = last; p >= first; --p)
        if (std::fabs(ui_unit_scale(v, UI_PREFIX_NONE - p)) >= 1.0 - 1e-9) {
            top = p;
            break;
        }
    // bottom lies between first and top. When lowest is at or above top, the loop below is skipped
    // and top is used.
    const int bottom = std::max(first, std::min(top, lowest));
    // For example, 1234.5 with MICRO..MEGA, 2 decimals and lowest NONE: top is KILO (1.2345),
    // which needs 4 decimals. The loop then ends, and NONE gives 1234.5.
    for (int p = top; p > bottom; --p) {
        const double shown = ui_unit_scale(v, UI_PREFIX_NONE - p);
        if (ui_unit_shows_whole(shown, decimals, tolerance))
            return {shown, p};
    }
    return {ui_unit_scale(v, UI_PREFIX_NONE - bottom), bottom};
}

int ui_unit_decimals_for(double step)
{
    if (!(step > 0.0) || !std::isfinite(step) || step >= 0.01)
        return 2;
    // A step of 0.001 gives ceil(3 - 1e-9) = 3. The margin keeps a logarithm that lands a hair
    // above an exact power of ten from adding a decimal.
    return std::min(9, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

ui_unit_shown_t ui_unit_choose_volts(double v, double step)
{
    const double a = std::fabs(v);
    if (a >= 1e-6 && a < 1.0) {
        const ui_unit_shown_t milli{v * 1000.0, UI_PREFIX_MILLI, ui_unit_decimals_for(step * 1000.0)};
        // 0.9999999 V is no "1000.000 mV".
        const double scale = std::pow(10.0, milli.decimals);
        // For example, 0.9999999 V with a step of 0.001: milli gives 999.9999 with 2 decimals.
        // That rounds to 100000 hundredths, which is not below 1000 x 100, so the value falls
        // through to 1.000 V.
        if (std::fabs(std::round(milli.value * scale)) < 1000.0 * scale)
            return milli;
    }
    return {v, UI_PREFIX_NONE, ui_unit_decimals_for(step)};
}

ui_unit_choice_t lib_unit_choose_prefix(float v, int first, int last)
{
    for (int p = last; p >= first; --p) {
        // The candidate is compared as a float, so a value just under 1 in double can round up to
        // 1.0f and pick the larger prefix.
        float candidate = static_cast<float>(ui_unit_scale(v, UI_PREFIX_NONE - p));
        if (std::fabs(candidate) >= 1.0f)
            return {candidate, p};
    }
    return {v, UI_PREFIX_NONE};
}

namespace {

const char *prefix_letter(int prefix)
{
    switch (prefix) {
    case UI_PREFIX_PICO: return "p";
    case UI_PREFIX_NANO: return "n";
    case UI_PREFIX_MICRO: return "u";
    case UI_PREFIX_MILLI: return "m";
    case UI_PREFIX_KILO: return "k";
    case UI_PREFIX_MEGA: return "M";
    case UI_PREFIX_GIGA: return "G";
    default: return "";
    }
}

const char *unit_text(int unit_type)
{
    switch (unit_type) {
    case UI_UNIT_FREQ: return "Hz";
    case UI_UNIT_TIME: return "s";
    case UI_UNIT_VOLT: return "V";
    case UI_UNIT_SRATE: return "Sa/s";
    case UI_UNIT_POINTS: return "Sa";
    case UI_UNIT_DEGREE: return "degree";
    case UI_UNIT_PERCENT: return "%";
    case UI_UNIT_DB: return "dB";
    case UI_UNIT_BITRATE: return "bps";
    default: return "";
    }
}

} // namespace

std::string lib_unit_format_value(float v, int first, int last, int unit_type, bool with_unit,
                                  int decimals)
{
    ui_unit_choice_t c = lib_unit_choose_prefix(v, first, last);
    std::string text = QString::number(c.value, 'f', decimals).toUtf8().toStdString();
    // The blank is appended even when with_unit is false.
    text += " ";
    if (with_unit) {
        text += prefix_letter(c.prefix);
        text += unit_text(unit_type);
    }
    return text;
}

std::string lib_unit_format_value_short(float v, int first, int last, int unit_type)
{
    ui_unit_choice_t c = lib_unit_choose_prefix(v, first, last);
    char number[64];
    // %f always prints six decimals.
    std::snprintf(number, sizeof number, "%f", c.value);
    return std::string(number) + " " + prefix_letter(c.prefix) + unit_text(unit_type);
}

std::string get_file_base_name(std::string path)
{
    // Only '/' splits components. "dir.d/file" gives "file", which has no dot, so the result is
    // empty. "a.tar.gz" gives "a.tar".
    std::string::size_type slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return name.substr(0, dot);
}
