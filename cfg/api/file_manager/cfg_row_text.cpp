/*
 * Picks a volts row's text for a sample, accepting a text from cfg_format_volt_kept only when the
 * readers' own parse and coding give it back as required.
 */
#include "cfg_row_text.h"

cfg_row_text_t::cfg_row_text_t(float amp, float offset)
    : amp(amp), offset(offset), half_code(std::fabs(double(amp)) / 131068.0), code(amp, offset)
{
}

char *cfg_row_text_t::format(char *out, short int sample) const
{
    const double v = cfg_row_volts(sample, amp, offset);
    const short int nearest = code(v);
    // A .dat's extreme rows must parse back to exactly v, because the reader's scale is built from
    // those two values.
    const bool exact = exact_extremes && (sample == lo_code || sample == hi_code);
    return cfg_format_volt_kept(out, v, [&](const char *first, const char *last) {
        double back = 0.0;
        if (!cfg_parse_volt_field(first, last, ',', back))
            return false;
        if (exact)
            return back == v;
        // Any other row must lie within half a code of v, code to the sample's nearest code, and
        // stay between the extremes' volts.
        return std::fabs(back - v) <= half_code && code(back) == nearest && back >= bound_lo && back <= bound_hi;
    });
}

double cfg_row_text_t::read_back(short int sample) const
{
    char text[CFG_NUMBER_TEXT_MAX];
    const char *end = format(text, sample);
    double back = 0.0;
    cfg_parse_volt_field(text, end, ',', back);
    return back;
}
