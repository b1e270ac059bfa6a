#include "lib_sample_conv.h"

#include <cmath>

short int lib_round_to_int16_sat(double value, short int nan_value)
{
    if (std::isnan(value))
        return nan_value;
    return lib_to_int16_sat(std::round(value), nan_value);
}

int lib_to_int_sat(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

float sample_to_volt(short int sample, float amplitude, float offset)
{
    long double v = (long double)sample / 32767.0L * ((long double)amplitude * 0.5L) + (long double)offset;
    return static_cast<float>(v);
}

static float volt_quotient(float volts, float amplitude, float offset)
{
    long double q = ((long double)volts - (long double)offset) / ((long double)amplitude * 0.5L) * 32767.0L;
    if (std::isnan(q))
        return NAN;
    if (q > 3.4028234663852886e38L)
        return INFINITY;
    if (q < -3.4028234663852886e38L)
        return -INFINITY;
    return static_cast<float>(q);
}

short int volt_to_sample(float volts, float amplitude, float offset)
{
    if (amplitude == 0.0f)
        return 0;
    return lib_to_int16_sat(volt_quotient(volts, amplitude, offset), 0);
}

float volt_to_sample_f(float volts, float amplitude, float offset)
{
    if (amplitude == 0.0f)
        return 0.0f;
    return volt_quotient(volts, amplitude, offset);
}

void volts_to_samples(const float *volts, short int *samples, std::size_t count, float amplitude, float offset)
{
    if (amplitude == 0.0f) {
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = 0;
        return;
    }
    const double scale = 32767.0 / (static_cast<double>(amplitude) * 0.5);
    const double off = offset;
    for (std::size_t i = 0; i < count; ++i) {
        const double q = (static_cast<double>(volts[i]) - off) * scale;
        // The exact quotient differs from q by far less than 1e-9 and its float rounding
        // by less than 1e-3 below 65536: away from an integer both truncate alike.
        if (std::fabs(q) < 65536.0) {
            const int whole = static_cast<int>(q);
            const double frac = std::fabs(q - whole);
            if (frac > 0.002 && frac < 0.998) {
                samples[i] = lib_to_int16_sat(whole, 0);
                continue;
            }
        }
        samples[i] = volt_to_sample(volts[i], amplitude, offset);
    }
}

lib_code_map_t lib_code_map_t::between(double from_amp, double from_offset, double to_amp, double to_offset)
{
    lib_code_map_t m;
    if (to_amp == 0.0) {
        m.gain = 0.0;
        return m;
    }
    // volts = offset + code * amp / 65534, solved for the target's code.
    m.gain = from_amp / to_amp;
    m.bias = (from_offset - to_offset) * 65534.0 / to_amp;
    return m;
}

namespace {

// lib_round_to_int16_sat in a form the compiler keeps in vector lanes: NaN replaced and
// the value clamped first (rounding commutes with clamping to integers), then rounded
// half away from zero as std::round does, by truncation and the exact remainder
// (x - trunc(x) is exact below 2^52). Values that cannot be NaN skip its test.
template <bool MAY_BE_NAN> inline short int round_in_lane(double x, double nan_value)
{
    if (MAY_BE_NAN)
        x = x == x ? x : nan_value;
    x = x > 32767.0 ? 32767.0 : x;
    x = x < -32768.0 ? -32768.0 : x;
    int t = static_cast<int>(x);
    const double rest = x - double(t);
    t += int(rest >= 0.5) - int(rest <= -0.5);
    return static_cast<short int>(t);
}

// map(code) for finite gain and bias, which give no NaN.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
map_codes_in_lanes(double gain, double bias, const short int *in, short int *out, std::size_t count)
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        out[i] = round_in_lane<false>(double(in[i]) * gain + bias, 0.0);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
round_values_in_lanes(const double *values, short int *out, std::size_t count, double nan_value)
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        out[i] = round_in_lane<true>(values[i], nan_value);
}

// code(v) for every value, NaN taken as 0.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
volts_to_codes_in_lanes(double per_volt, double offset, const double *in, short int *out, std::size_t count)
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        out[i] = round_in_lane<true>((in[i] - offset) * per_volt, 0.0);
}

} // namespace

short int lib_volt_to_code(double volts, double amplitude, double offset)
{
    return lib_volt_code_t(amplitude, offset)(volts);
}

void lib_volts_to_codes(const lib_volt_code_t &code, const double *volts, short int *out, std::size_t count)
{
    volts_to_codes_in_lanes(code.per_volt, code.offset, volts, out, count);
}

void lib_map_codes(const lib_code_map_t &map, const short int *in, short int *out, std::size_t count)
{
    if (std::isfinite(map.gain) && std::isfinite(map.bias)) {
        map_codes_in_lanes(map.gain, map.bias, in, out, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = map(in[i]);
}

void lib_round_values_to_int16_sat(const double *values, short int *out, std::size_t count, short int nan_value)
{
    round_values_in_lanes(values, out, count, nan_value);
}
