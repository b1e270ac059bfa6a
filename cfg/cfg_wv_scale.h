#pragma once
// The scale of a waveform's codes: volts = offset + code * amp / 65534, so codes -32767
// .. 32767 span offset - amp / 2 .. offset + amp / 2. The choice of a new scale for
// samples that must keep their volts.
#include "cfg_wv_types.h"

#include <functional>

struct cfg_wv_scale_t
{
    float amp;
    float offset;

    bool operator==(const cfg_wv_scale_t &o) const { return amp == o.amp && offset == o.offset; }
    bool operator!=(const cfg_wv_scale_t &o) const { return !(*this == o); }
};

// The scale whose full scale spans lo .. hi volts (lo <= hi), offset in the middle and
// amplitude at least min_amp. Both ends land within half a code of its codes although
// the amplitude and offset are rounded to float: where the rounded offset would leave an
// end farther out, the amplitude grows by the little that takes it in. Given max_amp (a
// generator's largest amplitude), the offset is then kept within what that generator
// takes, as cfg_scale_within_rails keeps it.
cfg_wv_scale_t cfg_scale_spanning(double lo, double hi, float min_amp = 0.0f, float max_amp = 0.0f);

// What a generator model takes of a scale at one frequency and channel: an amplitude of
// min_amp .. max_amp and an offset within instr_min_offset_within .. instr_max_offset_within
// of max_amp. A max_amp of 0 bounds nothing (no generator).
struct cfg_scale_bounds_t
{
    float min_amp = 0.0f;
    float max_amp = 0.0f;
};

cfg_scale_bounds_t cfg_scale_bounds_of(instr_zqw_t model, double freq, lib_ch_t ch);

// The scale new volts lo .. hi (lo <= hi) of a document take, however they came (a math
// result, a paste, an import): cfg_scale_spanning's with the bounds, its amplitude at
// least their least one and `least` (a result's own floor), its offset one the generator
// takes wherever the volts lie within its rails.
cfg_wv_scale_t cfg_scale_for_volts(const cfg_scale_bounds_t &bounds, double lo, double hi, float least = 0.0f);

// Samples held by the full scale of s at a scale the bounds take: s itself at their least
// amplitude or above, else the scale cfg_scale_for_volts gives that full scale.
cfg_wv_scale_t cfg_scale_raised(cfg_wv_scale_t s, const cfg_scale_bounds_t &bounds);

// The scale a fixed volts range lo .. hi (lo <= hi) shown gives samples now held at `now`:
// its full scale grown about its offset to reach the range's farther end, no wider than
// the largest float amplitude the bounds take about that offset (their largest amplitude
// less twice the offset's distance from 0 V, rounded to float, may land a step past a
// rail); `now` itself where that is no wider.
cfg_wv_scale_t cfg_scale_for_range(cfg_wv_scale_t now, double lo, double hi, const cfg_scale_bounds_t &bounds);

// The shape a standard waveform's High and Low levels give: amplitude high - low, at
// least the bounds' least, about their middle. Levels within the rails give an offset the
// bounds take at that amplitude, rounded inward where the float middle or the raised
// amplitude would pass a rail.
cfg_wv_scale_t cfg_scale_of_levels(float high, float low, const cfg_scale_bounds_t &bounds);

// The scale a file's values spanning lo .. hi open at, as cfg_scale_spanning gives it
// but that the values saved again at their codes open at this scale once more. A span
// below min_amp is raised from 0 V where it starts there (0 V on the edge of the full
// scale), else about the middle, half a code lower where its ends are an odd number of
// codes apart; an offset within a 64th of a code of 0 V is 0 V. An end past a rail of
// max_amp by less than half a code is taken at the rail, where that scale holds it.
cfg_wv_scale_t cfg_scale_of_values(double lo, double hi, float min_amp, float max_amp);

// s, or, where a generator whose largest amplitude is max_amp refuses its offset (the
// full scale passes a rail), the scale with the offset moved inward to the bound it takes
// and the amplitude grown by the little that keeps lo .. hi within half a code of the
// codes. s itself where no such scale holds them (volts beyond a rail), or max_amp is 0.
cfg_wv_scale_t cfg_scale_within_rails(cfg_wv_scale_t s, double lo, double hi, float max_amp);

// The scale Y auto-scale gives samples whose extreme codes at scale now are lo_code ..
// hi_code: cfg_scale_spanning's for their volts, or now itself where it already is one a
// press gives but for the rounding a press leaves (each end moved to a code of the new
// scale, and the float offset and the amplitude holding both ends after it): at least
// min_amp and no wider than the fit, about the middle of the volts or at the bound of a
// rail the middle passes, and one the generator takes unless the volts pass a rail. So
// a second press changes nothing.
cfg_wv_scale_t cfg_scale_fitting_codes(cfg_wv_scale_t now, short lo_code, short hi_code, float min_amp,
                                       float max_amp);

// The scale a paste gives the document: its own while the copy's volts (codes lo_code ..
// hi_code at the copy's scale) lie within its full scale, give or take half a code, else
// the one cfg_scale_for_volts gives both its full scale and the copy's volts.
cfg_wv_scale_t cfg_paste_scale(cfg_wv_scale_t doc, cfg_wv_scale_t copy, short lo_code, short hi_code,
                               const cfg_scale_bounds_t &bounds);

// Whether a generator with these bounds takes the scale, by the float comparisons of the
// check before a send (its least and largest amplitude and the offsets within its rails);
// any scale where the bounds bound nothing.
bool cfg_scale_taken(const cfg_wv_scale_t &s, const cfg_scale_bounds_t &bounds);

// The volts a waveform's samples span, and half a code of the scale they were read at:
// how far an end may pass a rail and still be the rail's own volts.
struct cfg_volts_span_t
{
    double lo = 0.0;
    double hi = 0.0;
    double half_code = 0.0;
};

// The scale samples take when `want` is asked for them, by the model's bound: `want`
// where the bounds take it; else `want` brought inward by the float steps that take it
// there, where that moves no code's volts by more than a quarter of a code (the rounding of
// the float arithmetic that placed it; *codes_kept then says the codes may stay); else,
// where the samples' volts (asked of `volts`, which reads them, only then) lie within the
// rails, an end past one by less than half a code taken at it, the scale
// cfg_scale_for_volts gives them; else `want` (volts past a rail, which a send refuses by
// their volts, or none to read).
cfg_wv_scale_t cfg_scale_bounded(cfg_wv_scale_t want, const cfg_scale_bounds_t &bounds,
                                 const std::function<bool(cfg_volts_span_t &)> &volts, bool *codes_kept = nullptr);
