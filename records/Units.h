#pragma once
// Unit conversions of the record readers. The order of operations (multiply,
// then divide) and the constant as written are what the files' values were
// made with; 72 / 25.4 would differ in the last digits.
#include <cstdint>

namespace units {

constexpr double kTenthMicronToPointNumerator = 2.8346456693;

// Version 5: signed thousandths of an inch.
inline double V5Length(int32_t value) {
    return static_cast<double>(value) * 72.0 / 1000.0;
}
// Versions 6 to 10: signed tenths of a micrometre.
inline double V6Length(int32_t value) {
    return static_cast<double>(value) * kTenthMicronToPointNumerator / 10000.0;
}
// Version 5: tenths of a degree, whole degrees truncated toward zero.
inline int32_t V5Angle(int32_t value) {
    return value / 10;
}
// Versions 6 to 10: millionths of a degree, whole degrees truncated toward zero.
inline int32_t V6Angle(int32_t value) {
    return value / 1000000;
}
// Versions 6 to 10 where a real is kept (guides).
inline double V6AngleReal(int32_t value) {
    return static_cast<double>(value) / 1000000.0;
}

// A length in the units of the version index (0 = version 5).
inline double LengthForVersion(uint32_t versionIndex, int32_t value) {
    return versionIndex == 0 ? V5Length(value) : V6Length(value);
}
// The same for a real in file units: the translation of a transform.
inline double RealLengthForVersion(uint32_t versionIndex, double value) {
    return versionIndex == 0 ? value * 72.0 / 1000.0
                             : value * kTenthMicronToPointNumerator / 10000.0;
}

} // namespace units
