// widgets/Conversions.h
//
// Number texts for integers, vectors and quaternions. The numbers are written and read in
// the invariant culture whatever the process locale says: "." is the decimal point, there
// is no group separator, "-" and "+" are the signs. So "1.5" reads as 1.5 and "1,5" is not
// a number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Color.h"

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

// Stored as given; nothing here normalises it.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Quaternion&) const = default;
};

class Conversions {
public:
    // The only separator between the numbers of a vector or quaternion text.
    static constexpr char VALUE_SEPARATOR = ' ';

    // A decimal 32-bit integer with white space around it and a leading sign allowed; the
    // default for anything else, including a value beyond the 32-bit range.
    static int32_t StringToInt(std::string_view text, int32_t defaultValue);
    // Exactly two numbers split by single spaces give (x, y, 0); else (default x, default y, 0).
    static Vector3 StringToVector3(std::string_view text, engine::Vector2 defaultValue);
    // Exactly three numbers split by single spaces, else the default.
    static Vector3 StringToVector3(std::string_view text, Vector3 defaultValue);
    // Exactly four numbers (x, y, z, w) split by single spaces, else the default.
    static Quaternion StringToQuaternion(std::string_view text, Quaternion defaultValue);

    static std::string IntToString(int32_t value);
    // Each component with seven significant digits ("0.5", "1.234568E+07", "1E-05"); a
    // value that is not finite is written "NaN", "Infinity" or "-Infinity" and reads back
    // as the caller's default.
    static std::string Vector2ToString(engine::Vector2 value);
    static std::string Vector3ToString(Vector3 value);
    static std::string QuaternionToString(Quaternion value);

    // The integer and number styles above, for the other readers of this folder: true and
    // the value when the whole text is one finite number.
    static bool TryParseInt(std::string_view text, int32_t& value);
    static bool TryParseFloat(std::string_view text, float& value);
    static std::string FloatToString(float value);
};
