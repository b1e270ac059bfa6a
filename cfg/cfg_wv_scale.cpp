#include "cfg_wv_scale.h"

#include "cfg_instr_limit.h"

#include <algorithm>
#include <cmath>

namespace {

// The farthest an end may lie from the offset, in amplitudes: code 32767 and half a code.
constexpr double k_reach = 32767.5 / 65534.0;

// amp, or the least float above it whose codes about offset reach lo and hi.
float amp_holding(float amp, float offset, double lo, double hi)
{
    const double reach = std::max(hi - double(offset), double(offset) - lo);
    if (reach > double(amp) * k_reach) {
        amp = static_cast<float>(reach / k_reach);
        if (double(amp) * k_reach < reach)
            amp = std::nextafter(amp, INFINITY);
    }
    return amp;
}

// The step from |v| to the next float above.
double ulp_of(float v)
{
    const float a = std::fabs(v);
    return double(std::nextafter(a, INFINITY)) - double(a);
}

bool within_rails(const cfg_wv_scale_t &s, float max_amp)
{
    return s.amp <= max_amp && s.offset >= instr_min_offset_within(max_amp, s.amp) &&
           s.offset <= instr_max_offset_within(max_amp, s.amp);
}

// Where a span of lo .. hi raised to amp is placed. Read again, the ends' volts lie on
// codes of the scale: the placement must give the same offset from them. About the
// middle, ends an odd number of codes apart would sit on half-code ties and turn the
// middle by half a code each time; half a code lower, both ends lie a quarter code or
// more from a tie, and the odd span read again takes the same half code. A span from 0 V
// (a .dat's levels start there) has 0 V as an end that is no sample: 0 V on the edge of
// the full scale lies on a code.
double raised_middle(double lo, double hi, float amp)
{
    if (lo == 0.0 && hi > 0.0)
        return double(amp) * 0.5;
    if (hi == 0.0 && lo < 0.0)
        return -double(amp) * 0.5;
    const double code = double(amp) / 65534.0;
    const double half = (hi - lo) / code * 0.5;
    const double part = half - std::floor(half);
    const double middle = (hi + lo) * 0.5;
    return part > 0.25 && part < 0.75 ? middle - code * 0.5 : middle;
}

} // namespace

cfg_wv_scale_t cfg_scale_spanning(double lo, double hi, float min_amp, float max_amp)
{
    cfg_wv_scale_t s{std::max(static_cast<float>(hi - lo), min_amp), static_cast<float>((hi + lo) * 0.5)};
    s.amp = amp_holding(s.amp, s.offset, lo, hi);
    return cfg_scale_within_rails(s, lo, hi, max_amp);
}

cfg_scale_bounds_t cfg_scale_bounds_of(instr_zqw_t model, double freq, lib_ch_t ch)
{
    return {*instr_get_min_amp(model), instr_get_max_amp(model, static_cast<float>(freq), ch)};
}

cfg_wv_scale_t cfg_scale_for_volts(const cfg_scale_bounds_t &bounds, double lo, double hi, float least)
{
    return cfg_scale_spanning(lo, hi, std::max(bounds.min_amp, least), bounds.max_amp);
}

cfg_wv_scale_t cfg_scale_raised(cfg_wv_scale_t s, const cfg_scale_bounds_t &bounds)
{
    if (s.amp >= bounds.min_amp)
        return s;
    const double half = std::isfinite(s.amp) ? std::fabs(double(s.amp)) * 0.5 : 0.0;
    return cfg_scale_for_volts(bounds, double(s.offset) - half, double(s.offset) + half);
}

namespace {

// The widest amplitude the bounds take about `offset`: 0 where the offset itself passes a
// rail, unbounded without a generator.
float widest_at(float offset, const cfg_scale_bounds_t &bounds)
{
    if (!(bounds.max_amp > 0.0f))
        return INFINITY;
    const double room = double(bounds.max_amp) - 2.0 * std::fabs(double(offset));
    if (!(room > 0.0))
        return 0.0f;
    float amp = std::min(static_cast<float>(room), bounds.max_amp);
    // The Send check compares in float: step to the largest float it takes.
    while (amp > 0.0f && !within_rails({amp, offset}, bounds.max_amp))
        amp = std::nextafter(amp, 0.0f);
    while (amp < bounds.max_amp && within_rails({std::nextafter(amp, INFINITY), offset}, bounds.max_amp))
        amp = std::nextafter(amp, INFINITY);
    return amp;
}

} // namespace

cfg_wv_scale_t cfg_scale_for_range(cfg_wv_scale_t now, double lo, double hi, const cfg_scale_bounds_t &bounds)
{
    const double reach = std::max(hi - double(now.offset), double(now.offset) - lo);
    if (!(reach > double(now.amp) * 0.5))
        return now;
    const float amp = std::min(static_cast<float>(2.0 * reach), widest_at(now.offset, bounds));
    if (!(amp > now.amp))
        return now;
    return {amp, now.offset};
}

cfg_wv_scale_t cfg_scale_of_levels(float high, float low, const cfg_scale_bounds_t &bounds)
{
    cfg_wv_scale_t s{std::max(bounds.min_amp, high - low), (high + low) * 0.5f};
    const float rail = bounds.max_amp * 0.5f;
    // Levels past a rail make a shape the generator refuses whatever its offset.
    if (!(bounds.max_amp > 0.0f) || high > rail || low < -rail || !(s.amp <= bounds.max_amp))
        return s;
    s.offset = std::min(std::max(s.offset, instr_min_offset_within(bounds.max_amp, s.amp)),
                        instr_max_offset_within(bounds.max_amp, s.amp));
    return s;
}

namespace {

// cfg_scale_of_values but for an end past a rail.
cfg_wv_scale_t scale_of_values(double lo, double hi, float min_amp, float max_amp)
{
    const float span = static_cast<float>(hi - lo);
    const float amp = std::max(span, min_amp);
    double middle = span < min_amp ? raised_middle(lo, hi, amp) : (hi + lo) * 0.5;
    // An offset of a few 1e-19 V, the rounding of the ends' sum, would come out another
    // float each time the scale is taken again: one this near 0 V is 0 V.
    if (std::fabs(middle) < double(amp) / 65534.0 / 64.0)
        middle = 0.0;
    cfg_wv_scale_t s{amp, static_cast<float>(middle)};
    s.amp = amp_holding(s.amp, s.offset, lo, hi);
    return cfg_scale_within_rails(s, lo, hi, max_amp);
}

} // namespace

cfg_wv_scale_t cfg_scale_of_values(double lo, double hi, float min_amp, float max_amp)
{
    const cfg_wv_scale_t s = scale_of_values(lo, hi, min_amp, max_amp);
    if (!(max_amp > 0.0f))
        return s;
    // An end past a rail by less than half a code is saved as the volts of the rail's own
    // code, and the file saved opens at the scale taken from the rail: taken from there
    // now, where it holds that end, it opens the same from the first save on.
    const double in_lo = std::max(lo, double(instr_min_offset_within(max_amp, 0.0f)));
    const double in_hi = std::min(hi, double(instr_max_offset_within(max_amp, 0.0f)));
    if ((in_lo == lo && in_hi == hi) || !(in_lo <= in_hi))
        return s;
    const cfg_wv_scale_t at_rail = scale_of_values(in_lo, in_hi, min_amp, max_amp);
    const bool holds = amp_holding(at_rail.amp, at_rail.offset, lo, hi) == at_rail.amp;
    return holds && within_rails(at_rail, max_amp) ? at_rail : s;
}

cfg_wv_scale_t cfg_scale_within_rails(cfg_wv_scale_t s, double lo, double hi, float max_amp)
{
    if (!(max_amp > 0.0f) || within_rails(s, max_amp))
        return s;
    // The bound moves in as the amplitude grows: the second pass settles where the volts
    // lie within the rails, and none does where they pass one.
    cfg_wv_scale_t t = s;
    for (int pass = 0; pass < 4; ++pass) {
        const float bottom = instr_min_offset_within(max_amp, t.amp);
        const float top = instr_max_offset_within(max_amp, t.amp);
        if (!(bottom <= top))
            break;
        t.offset = std::min(std::max(t.offset, bottom), top);
        t.amp = amp_holding(t.amp, t.offset, lo, hi);
        if (within_rails(t, max_amp))
            return t;
    }
    return s;
}

cfg_wv_scale_t cfg_scale_fitting_codes(cfg_wv_scale_t now, short lo_code, short hi_code, float min_amp,
                                       float max_amp)
{
    const double code = double(now.amp) / 65534.0;
    const double lo = double(now.offset) + lo_code * code, hi = double(now.offset) + hi_code * code;
    const cfg_wv_scale_t fit = cfg_scale_spanning(lo, hi, min_amp, max_amp);
    if (fit == now || !(now.amp >= min_amp) || !(now.amp > 0.0f))
        return fit;
    // What the rounding of a press moves: each end by half a code, the float offset taken
    // from their middle by a step of that float, the amplitude by twice both (it holds the
    // end farther from the offset) and a step of its own. Twice that, for margin.
    const double offset_step = ulp_of(std::max(std::fabs(fit.offset), std::fabs(now.offset)));
    const double offset_slack = code + 2.0 * offset_step;
    const double amp_slack = 2.0 * code + 4.0 * offset_step + 2.0 * ulp_of(fit.amp);
    const bool sized = double(now.amp) <= double(fit.amp) + amp_slack;
    // Placed as a press places it: about the middle, or where that passes a rail, at the
    // bound the generator takes. Judged by that rule rather than by the place the fit
    // gives these ends: the ends a press rounded may lie on the other side of where the
    // rails' search stops finding a bound, or their middle just inside a rail.
    const double middle = (lo + hi) * 0.5;
    const bool centred = std::fabs(double(now.offset) - middle) <= offset_slack;
    const bool within = max_amp > 0.0f && within_rails(now, max_amp);
    const double top = within ? instr_max_offset_within(max_amp, now.amp) : 0.0;
    const double bottom = within ? instr_min_offset_within(max_amp, now.amp) : 0.0;
    const bool at_rail = within && ((std::fabs(now.offset - top) <= offset_slack && middle > top - offset_slack) ||
                                    (std::fabs(now.offset - bottom) <= offset_slack && middle < bottom + offset_slack));
    // A scale the generator refuses stays only where the volts pass a rail, give or take
    // half a code: the ends a press rounded may lie inside a rail the volts passed.
    const bool taken = !(max_amp > 0.0f) || within || lo - code * 0.5 < instr_min_offset_within(max_amp, 0.0f) ||
                       hi + code * 0.5 > instr_max_offset_within(max_amp, 0.0f);
    return sized && (centred || at_rail) && taken ? now : fit;
}

cfg_wv_scale_t cfg_paste_scale(cfg_wv_scale_t doc, cfg_wv_scale_t copy, short lo_code, short hi_code,
                               const cfg_scale_bounds_t &bounds)
{
    if (copy == doc)
        return doc;
    double lo = double(copy.offset) + lo_code * double(copy.amp) / 65534.0;
    double hi = double(copy.offset) + hi_code * double(copy.amp) / 65534.0;
    if (lo > hi)
        std::swap(lo, hi);
    const double half = std::fabs(double(doc.amp)) * 0.5;
    const double doc_lo = double(doc.offset) - half, doc_hi = double(doc.offset) + half;
    // Half a code of slack: the same volts held at a scale a rounding away still fit.
    const double slack = half / 65534.0;
    if (lo >= doc_lo - slack && hi <= doc_hi + slack)
        return doc;
    return cfg_scale_for_volts(bounds, std::min(lo, doc_lo), std::max(hi, doc_hi));
}

bool cfg_scale_taken(const cfg_wv_scale_t &s, const cfg_scale_bounds_t &bounds)
{
    if (!(bounds.max_amp > 0.0f))
        return true;
    return s.amp >= bounds.min_amp && within_rails(s, bounds.max_amp);
}

namespace {

// s moved inward to the bounds by float steps only: false where that moves a code's volts
// by more than a quarter of a code (a small amplitude far from 0 V, whose offset's float
// step is several of its codes: its codes are rewritten instead).
bool stepped_within(const cfg_wv_scale_t &s, const cfg_scale_bounds_t &bounds, cfg_wv_scale_t &out)
{
    if (!(bounds.max_amp > 0.0f) || !std::isfinite(s.amp) || !std::isfinite(s.offset) || !(s.amp > 0.0f))
        return false;
    cfg_wv_scale_t t = s;
    t.amp = std::min(t.amp, bounds.max_amp);
    // The check's own float bounds: an offset between them is one it takes.
    const float bottom = instr_min_offset_within(bounds.max_amp, t.amp);
    const float top = instr_max_offset_within(bounds.max_amp, t.amp);
    if (!(bottom <= top))
        return false;
    t.offset = std::min(std::max(t.offset, bottom), top);
    const double moved = std::fabs(double(t.offset) - s.offset) + std::fabs(double(t.amp) - s.amp) * 0.5;
    if (moved > double(s.amp) / 65534.0 / 4.0 || !cfg_scale_taken(t, bounds))
        return false;
    out = t;
    return true;
}

} // namespace

cfg_wv_scale_t cfg_scale_bounded(cfg_wv_scale_t want, const cfg_scale_bounds_t &bounds,
                                 const std::function<bool(cfg_volts_span_t &)> &volts, bool *codes_kept)
{
    if (codes_kept)
        *codes_kept = false;
    if (cfg_scale_taken(want, bounds))
        return want;
    cfg_wv_scale_t t;
    if (stepped_within(want, bounds, t)) {
        if (codes_kept)
            *codes_kept = true;
        return t;
    }
    cfg_volts_span_t v;
    if (!volts || !volts(v) || !(v.lo <= v.hi))
        return want;
    const double rail = instr_max_offset_within(bounds.max_amp, 0.0f);
    const double slack = std::fabs(v.half_code);
    if (v.lo < -rail - slack || v.hi > rail + slack)
        return want;
    const double lo = std::max(v.lo, -rail), hi = std::min(v.hi, rail);
    const cfg_wv_scale_t fit = cfg_scale_for_volts(bounds, std::min(lo, hi), std::max(lo, hi));
    if (cfg_scale_taken(fit, bounds))
        return fit;
    return stepped_within(fit, bounds, t) ? t : want;
}
