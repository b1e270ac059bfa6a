#pragma once
#include <cstddef>

// Conversions between int16 samples and volts: a sample s stands for
// s / 32767 * (amplitude / 2) + offset volts.

// The one float-to-int16 conversion of the program: truncates toward zero, saturates
// to [-32768, 32767] and maps NaN to `nan_value`. Inline: the generators call it once
// per sample.
inline short int lib_to_int16_sat(double value, short int nan_value = 0)
{
    if (value != value)
        return nan_value;
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    return static_cast<short int>(value);
}
// The same with round-half-away-from-zero instead of truncation.
short int lib_round_to_int16_sat(double value, short int nan_value = 0);
// The one negation of a sample, for every inversion: -32768 has no positive partner
// and saturates to 32767, as lib_to_int16_sat of the negated value gives.
inline short int lib_negate_int16_sat(short int value)
{
    return value == -32768 ? static_cast<short int>(32767) : static_cast<short int>(-value);
}

// The one float-to-int conversion for counts, sizes and intervals: truncates toward
// zero, saturates to the int range and maps NaN to 0.
int lib_to_int_sat(double value);

float sample_to_volt(short int sample, float amplitude, float offset);
// Saturates to the int16 range, gives 0 for NaN and for amplitude 0.
short int volt_to_sample(float volts, float amplitude, float offset);
// volt_to_sample over a block, with the same result for every element: the quotient is
// taken in double wherever that cannot move it across an integer.
void volts_to_samples(const float *volts, short int *samples, std::size_t count, float amplitude, float offset);
// The unrounded quotient; 0.0f for amplitude 0.
float volt_to_sample_f(float volts, float amplitude, float offset);

// The same volts at another scale: code c of (from_amp, from_offset) becomes the code of
// (to_amp, to_offset) nearest to c's volts, saturated. Computed in double straight from
// the code (no volts rounded to float on the way), so every code lands within half a code
// of the exact value. A target amplitude of 0 gives code 0, as volt_to_sample does.
struct lib_code_map_t
{
    double gain = 1.0;
    double bias = 0.0;

    static lib_code_map_t between(double from_amp, double from_offset, double to_amp, double to_offset);
    bool is_identity() const { return gain == 1.0 && bias == 0.0; }
    short int operator()(short int code) const { return lib_round_to_int16_sat(code * gain + bias); }
};

// The map over a block of codes (in may be out), each code as map(code) gives it, in the
// widest vector lanes the processor has: the sample work of a rescale.
void lib_map_codes(const lib_code_map_t &map, const short int *in, short int *out, std::size_t count);

// lib_round_to_int16_sat over a block of values, each as it gives it (NaN included), in
// the widest vector lanes the processor has.
void lib_round_values_to_int16_sat(const double *values, short int *out, std::size_t count, short int nan_value = 0);

// Volts that come from outside (the rows of a file, typed and drawn points, an imported
// trace) as codes of the scale (amplitude, offset): each the code nearest to them,
// computed in double from the volts as given, saturated. Amplitude 0 has no scale and
// gives code 0, as NaN does. The one such conversion: a writer checks its texts with it.
struct lib_volt_code_t
{
    lib_volt_code_t(double amplitude, double offset_)
        : per_volt(amplitude == 0.0 ? 0.0 : 65534.0 / amplitude), offset(offset_)
    {
    }
    short int operator()(double volts) const { return lib_round_to_int16_sat((volts - offset) * per_volt); }

    double per_volt; // codes per volt
    double offset;
};
short int lib_volt_to_code(double volts, double amplitude, double offset);
// The conversion over a block, each value as code(value) gives it, in vector lanes.
void lib_volts_to_codes(const lib_volt_code_t &code, const double *volts, short int *out, std::size_t count);
