#include "cfg_wv_scale.h"

#include <algorithm>
#include <cmath>

namespace {

// The farthest an end may lie from the offset, in amplitudes: code 32767 and half a code.
constexpr double k_reach = 32767.5 / 65534.0;

} // namespace

cfg_wv_scale_t cfg_scale_spanning(double lo, double hi, float min_amp)
{
    cfg_wv_scale_t s{std::max(static_cast<float>(hi - lo), min_amp), static_cast<float>((hi + lo) * 0.5)};
    const double reach = std::max(hi - double(s.offset), double(s.offset) - lo);
    if (reach > double(s.amp) * k_reach) {
        s.amp = static_cast<float>(reach / k_reach);
        if (double(s.amp) * k_reach < reach)
            s.amp = std::nextafter(s.amp, INFINITY);
    }
    return s;
}

cfg_wv_scale_t cfg_paste_scale(cfg_wv_scale_t doc, cfg_wv_scale_t copy, short lo_code, short hi_code)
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
    return cfg_scale_spanning(std::min(lo, doc_lo), std::max(hi, doc_hi));
}
