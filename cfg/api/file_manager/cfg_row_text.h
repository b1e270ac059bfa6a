#pragma once
// The text of a volts row the program writes for a sample, the one place it is chosen:
// the writers write it, and a reader knows the program's own rows by it.
#include "cfg_file_text.h"
#include "cfg_wv_scale.h"
#include "lib_sample_conv.h"

#include <algorithm>
#include <cmath>

class cfg_row_text_t
{
public:
    // Rows read back at the samples' own scale (amp, offset): a .csv with its parameter
    // lines. Each row lies within half a code of its sample's volts and reads back
    // (through the readers' own reading and coding) as the code nearest those volts: six
    // significant digits where they do, more where they do not (a small signal on a large
    // offset). Half a code matters at the ends of the full scale, where the readers
    // saturate and a text far beyond it would read back as the same code.
    cfg_row_text_t(float amp, float offset);

    // Rows of a file that keeps no scale (a .dat), whose samples lie from code lo to code
    // hi: its reader takes the scale scale_of_values(lo_volts, hi_volts) gives the rows'
    // extremes and 0 V. The extremes' rows carry their volts exactly and every other row
    // lies between them, so that scale is known before a row is chosen, and a second save
    // and open changes nothing.
    template <typename S>
    void read_at_extremes(short int lo, short int hi, S scale_of_values)
    {
        lo_code = lo;
        hi_code = hi;
        exact_extremes = true;
        bound_lo = read_back(lo);
        bound_hi = read_back(hi);
        const cfg_wv_scale_t read = scale_of_values(std::min(0.0, bound_lo), std::max(0.0, bound_hi));
        code = lib_volt_code_t(read.amp, read.offset);
    }

    // The row's text for the sample; `out` needs CFG_NUMBER_TEXT_MAX bytes. Returns its end.
    char *format(char *out, short int sample) const;
    // The volts that text reads back as.
    double read_back(short int sample) const;

private:
    float amp;
    float offset;
    double half_code;
    // The coding of the reader, at the scale it takes.
    lib_volt_code_t code;
    // The extremes of a .dat's samples, whose volts are written exactly and bound every
    // other row's.
    short int lo_code = -32768;
    short int hi_code = 32767;
    bool exact_extremes = false;
    double bound_lo = -INFINITY;
    double bound_hi = INFINITY;
};
