// Sine, cosine, arc tangent and the length of a vector computed the same way
// on every platform. The C libraries' own differ in their last bits (glibc,
// the web build's musl, Windows' CRT), and a game whose motion goes through
// them plays differently on each. These use only +, -, *, / and sqrt, which
// IEEE-754 rounds the same everywhere; they are within a few units in the last
// place of the exact values.
#pragma once

namespace engine::portable {

// x in radians, |x| at most pi/4 (within a hair).
[[nodiscard]] double sin_small(double x);
[[nodiscard]] double cos_small(double x);
// As std::atan2, zeros, signs and infinities included.
[[nodiscard]] double atan2(double y, double x);
// As std::hypot: no overflow for large sides.
[[nodiscard]] double hypot(double a, double b);

}  // namespace engine::portable
