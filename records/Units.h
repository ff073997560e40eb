#pragma once
// Unit conversions of the record readers. The order of operations (multiply,
// then divide) and the constant as written are what the files' values were
// made with; 72 / 25.4 would differ in the last digits.
#include "io/ByteView.h"

#include <cstddef>
#include <cstdint>

namespace units {

constexpr double kTenthMicronToPointNumerator = 2.8346456693;

// How a version stores its numbers: words of two or four bytes, lengths as
// value * lengthScale / lengthDivisor points (lengthScale: the points of an
// inch in version 5, of a millimetre later), angles as value / angleDivisor
// whole degrees (truncated toward zero).
struct Words {
    int width;
    double lengthScale;
    double lengthDivisor;
    int32_t angleDivisor;

    // The word at `at`, sign-extended, and the same word unsigned.
    int32_t At(io::ByteView b, size_t at) const {
        return width == 4 ? b.S32At(at) : int32_t{b.S16At(at)};
    }
    uint32_t UnsignedAt(io::ByteView b, size_t at) const {
        return width == 4 ? b.U32At(at) : uint32_t{b.U16At(at)};
    }
    double Length(int32_t value) const {
        return static_cast<double>(value) * lengthScale / lengthDivisor;
    }
    // A real in file units: the translation of a transform.
    double RealLength(double value) const { return value * lengthScale / lengthDivisor; }
    int32_t Angle(int32_t value) const { return value / angleDivisor; }
};
// Version 5: 16-bit words, thousandths of an inch, tenths of a degree.
inline constexpr Words kWordsV5{
    .width = 2, .lengthScale = 72.0, .lengthDivisor = 1000.0, .angleDivisor = 10};
// Versions 6 to 10: 32-bit words, tenths of a micrometre, millionths of a degree.
inline constexpr Words kWordsV6{.width = 4,
                                .lengthScale = kTenthMicronToPointNumerator,
                                .lengthDivisor = 10000.0,
                                .angleDivisor = 1000000};

// Version 5: signed thousandths of an inch.
inline double V5Length(int32_t value) {
    return kWordsV5.Length(value);
}
// Versions 6 to 10: signed tenths of a micrometre.
inline double V6Length(int32_t value) {
    return kWordsV6.Length(value);
}
// Version 5: tenths of a degree, whole degrees truncated toward zero.
inline int32_t V5Angle(int32_t value) {
    return kWordsV5.Angle(value);
}
// Versions 6 to 10: millionths of a degree, whole degrees truncated toward zero.
inline int32_t V6Angle(int32_t value) {
    return kWordsV6.Angle(value);
}
// Versions 6 to 10 where a real is kept (guides).
inline double V6AngleReal(int32_t value) {
    return static_cast<double>(value) / 1000000.0;
}

// The words of the version index (0 = version 5).
inline const Words& WordsOf(uint32_t versionIndex) {
    return versionIndex == 0 ? kWordsV5 : kWordsV6;
}

// A length in the units of the version index (0 = version 5).
inline double LengthForVersion(uint32_t versionIndex, int32_t value) {
    return WordsOf(versionIndex).Length(value);
}
// The same for a real in file units: the translation of a transform.
inline double RealLengthForVersion(uint32_t versionIndex, double value) {
    return WordsOf(versionIndex).RealLength(value);
}

} // namespace units
