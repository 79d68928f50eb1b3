#include "widgets/Conversions.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// The white space that may surround a number: tab, line feed, vertical tab, form feed,
// carriage return and space.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimNumberSpace(std::string_view s) {
    while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Whether a decimal text that from_chars found out of range is too small rather than too
// large: the decimal exponent of its first significant digit is negative.
bool IsTooSmall(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    long long intDigits = 0, leadingFractionZeros = 0;
    bool point = false, significant = false;
    size_t i = 0;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        const char c = s[i];
        if (c == '.') {
            point = true;
        } else if (!significant) {
            if (c != '0') {
                significant = true;
                if (!point) intDigits = 1;
            } else if (point) {
                ++leadingFractionZeros;
            }
        } else if (!point) {
            ++intDigits;
        }
    }
    if (!significant) return true;
    long long exponent = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
    if (i < s.size()) {
        size_t j = i + 1;
        const bool negative = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        long long written = 0;
        for (; j < s.size() && written < 1000000; ++j) written = written * 10 + (s[j] - '0');
        exponent += negative ? -written : written;
    }
    return exponent < 0;
}

template <size_t N>
bool SplitNumbers(std::string_view text, std::array<float, N>& out) {
    size_t count = 0, start = 0;
    for (;;) {
        const size_t end = text.find(Conversions::VALUE_SEPARATOR, start);
        if (count == N) return false;   // more parts than wanted
        const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!Conversions::TryParseFloat(part, out[count])) return false;
        ++count;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return count == N;
}

} // namespace

bool Conversions::TryParseInt(std::string_view text, int32_t& value) {
    std::string_view s = TrimNumberSpace(text);
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    const size_t digitsFrom = !plus && !s.empty() && s.front() == '-' ? 1 : 0;
    if (s.size() <= digitsFrom || !IsDigit(s[digitsFrom])) return false;
    int32_t parsed = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    value = parsed;
    return true;
}

bool Conversions::TryParseFloat(std::string_view text, float& value) {
    std::string_view s = TrimNumberSpace(text);
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    const size_t digitsFrom = !plus && !s.empty() && s.front() == '-' ? 1 : 0;
    // A digit or a point must follow the sign: this keeps out "inf", "nan" and a second sign.
    if (s.size() <= digitsFrom || !(IsDigit(s[digitsFrom]) || s[digitsFrom] == '.')) return false;
    float parsed = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    if (ptr != s.data() + s.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        if (!IsTooSmall(s)) return false;   // beyond the largest float
        parsed = digitsFrom ? -0.f : 0.f;
    } else if (ec != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

std::string Conversions::FloatToString(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
    std::string out(buffer.data(), result.ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

int32_t Conversions::StringToInt(std::string_view text, int32_t defaultValue) {
    int32_t value = 0;
    return TryParseInt(text, value) ? value : defaultValue;
}

Vector3 Conversions::StringToVector3(std::string_view text, engine::Vector2 defaultValue) {
    std::array<float, 2> v{};
    if (!SplitNumbers(text, v)) return {defaultValue.x, defaultValue.y, 0};
    return {v[0], v[1], 0};
}

Vector3 Conversions::StringToVector3(std::string_view text, Vector3 defaultValue) {
    std::array<float, 3> v{};
    if (!SplitNumbers(text, v)) return defaultValue;
    return {v[0], v[1], v[2]};
}

Quaternion Conversions::StringToQuaternion(std::string_view text, Quaternion defaultValue) {
    std::array<float, 4> v{};
    if (!SplitNumbers(text, v)) return defaultValue;
    return {v[0], v[1], v[2], v[3]};
}

std::string Conversions::IntToString(int32_t value) { return std::to_string(value); }

std::string Conversions::Vector2ToString(engine::Vector2 value) {
    return FloatToString(value.x) + VALUE_SEPARATOR + FloatToString(value.y);
}

std::string Conversions::Vector3ToString(Vector3 value) {
    return FloatToString(value.x) + VALUE_SEPARATOR + FloatToString(value.y) + VALUE_SEPARATOR + FloatToString(value.z);
}

std::string Conversions::QuaternionToString(Quaternion value) {
    return FloatToString(value.x) + VALUE_SEPARATOR + FloatToString(value.y) + VALUE_SEPARATOR +
           FloatToString(value.z) + VALUE_SEPARATOR + FloatToString(value.w);
}
