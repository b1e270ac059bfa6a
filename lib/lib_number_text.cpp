#include "lib_number_text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <locale>
#include <sstream>
#include <utility>

namespace {

// Instruments and files take decimal points, whatever the user's locale says.
std::string text_of(double value, int digits)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(digits);
    s << value;
    return s.str();
}

// A decimal number exactly, as a generator reads one: digits * 10^exponent.
struct decimal_t
{
    bool negative = false;
    std::string digits; // most significant first
    int exponent = 0;
};

// Text as text_of writes it (sign, digits with a point, an exponent); false for anything
// else ("inf", "nan").
bool parse_decimal(const std::string &text, decimal_t &d)
{
    d = decimal_t();
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        d.negative = text[i++] == '-';
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            d.digits += c;
            d.exponent -= point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (d.digits.empty())
        return false;
    if (i == text.size())
        return true;
    if ((text[i] != 'e' && text[i] != 'E') || i + 1 == text.size())
        return false;
    char *end = nullptr;
    const long e = std::strtol(text.c_str() + i + 1, &end, 10);
    if (*end != '\0' || e > 1000 || e < -1000)
        return false;
    d.exponent += int(e);
    return true;
}

// Non-negative integers as digit strings, most significant first.
std::string stripped(const std::string &s)
{
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

int compare(const std::string &a, const std::string &b)
{
    const std::string x = stripped(a), y = stripped(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x < y ? -1 : x > y ? 1 : 0;
}

std::string plus(const std::string &a, const std::string &b)
{
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int d = carry;
        d += i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        d += i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        out += char('0' + d % 10);
        carry = d / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// a - b for a >= b.
std::string minus(const std::string &a, const std::string &b)
{
    std::string out;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = a[a.size() - 1 - i] - '0' - borrow;
        d -= i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        borrow = d < 0 ? 1 : 0;
        out += char('0' + d + 10 * borrow);
    }
    std::reverse(out.begin(), out.end());
    return stripped(out);
}

// The sum of k * d over the terms, exactly (k a small integer).
decimal_t sum_of(std::initializer_list<std::pair<int, const decimal_t *>> terms)
{
    int exponent = INT_MAX;
    for (const auto &t : terms)
        exponent = std::min(exponent, t.second->exponent);
    std::string up = "0", down = "0";
    for (const auto &t : terms) {
        const std::string value = t.second->digits + std::string(std::size_t(t.second->exponent - exponent), '0');
        std::string &side = (t.first < 0) != t.second->negative ? down : up;
        for (int k = 0; k < std::abs(t.first); ++k)
            side = plus(side, value);
    }
    decimal_t out;
    out.exponent = exponent;
    out.negative = compare(up, down) < 0;
    out.digits = out.negative ? minus(down, up) : minus(up, down);
    return out;
}

int sign_of(const decimal_t &d) { return d.digits == "0" ? 0 : d.negative ? -1 : 1; }

// The decimal in plain notation.
std::string decimal_text(const decimal_t &d)
{
    std::string digits = stripped(d.digits);
    if (digits == "0")
        return "0";
    if (d.exponent >= 0) {
        digits += std::string(std::size_t(d.exponent), '0');
    } else {
        const std::size_t decimals = std::size_t(-d.exponent);
        if (digits.size() <= decimals)
            digits.insert(0, decimals + 1 - digits.size(), '0');
        digits.insert(digits.size() - decimals, ".");
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    return (d.negative ? "-" : "") + digits;
}

// amp <= max, offset + amp / 2 <= max / 2 and offset - amp / 2 >= -max / 2.
bool within(const decimal_t &amp, const decimal_t &offset, const decimal_t &max)
{
    return sign_of(sum_of({{1, &amp}, {-1, &max}})) <= 0 &&
           sign_of(sum_of({{2, &offset}, {1, &amp}, {-1, &max}})) <= 0 &&
           sign_of(sum_of({{2, &offset}, {-1, &amp}, {1, &max}})) >= 0;
}

} // namespace

std::string number_to_string(double value) { return text_of(value, 16); }

std::string number_to_string(float value) { return text_of(static_cast<double>(value), 6); }

std::string number_to_string(int value)
{
    return std::to_string(value);
}

template <typename N>
N string_to_number(const std::string &text)
{
    std::istringstream s(text);
    s.imbue(std::locale::classic());
    N v = 0;
    if (!(s >> v))
        return 0;
    return v;
}

template double string_to_number<double>(const std::string &);
template int string_to_number<int>(const std::string &);

lib_level_text_t lib_level_text(float amp, float offset, float max_amp)
{
    lib_level_text_t t{number_to_string(amp), number_to_string(offset)};
    decimal_t a, o, m;
    // 120 digits write any float exactly.
    if (!(max_amp > 0.0f) || !parse_decimal(t.amp, a) || !parse_decimal(t.offset, o) ||
        !parse_decimal(text_of(static_cast<double>(max_amp), 120), m))
        return t;
    if (sign_of(sum_of({{1, &a}, {-1, &m}})) > 0) {
        a = m;
        t.amp = decimal_text(m);
    }
    if (within(a, o, m))
        return t;
    // More digits take the offset nearer its float, which the send's check took.
    for (int digits = 7; digits <= 9; ++digits) {
        const std::string text = text_of(static_cast<double>(offset), digits);
        if (parse_decimal(text, o) && within(a, o, m)) {
            t.offset = text;
            return t;
        }
    }
    // Nine digits still past a rail: the float lies at most half their last digit inside
    // it, or past it by the rounding of the send's float check. The bound itself then.
    decimal_t bound = sum_of({{5, &m}, {-5, &a}});
    bound.exponent -= 1;
    if (sign_of(sum_of({{2, &o}, {1, &a}, {-1, &m}})) <= 0)
        bound.negative = !bound.negative;
    t.offset = decimal_text(bound);
    return t;
}
