#pragma once
#include <string>

// Decimal text of numbers for instrument commands: general notation, 16 significant
// digits for double, the stream default of 6 for float.
std::string number_to_string(double value);
std::string number_to_string(float value);
std::string number_to_string(int value);

// The number at the start of a text (leading white space skipped); 0 when none.
template <typename N>
N string_to_number(const std::string &text);

// The amplitude and offset of a full scale as a generator reads them.
struct lib_level_text_t
{
    std::string amp;
    std::string offset;
};

// The texts a generator whose largest amplitude is max_amp takes, judged on the decimal
// values it reads: the amplitude at most max_amp, and offset -/+ amplitude / 2 within
// -/+ max_amp / 2. number_to_string's texts where they hold; else the amplitude no
// larger than max_amp and the offset's nearest text of the fewest digits (7 to 9) that
// holds, or the bound itself where none does. Without a bound (max_amp not above 0) or
// a number to judge, number_to_string's texts.
lib_level_text_t lib_level_text(float amp, float offset, float max_amp);
