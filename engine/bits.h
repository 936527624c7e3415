// A double's IEEE-754 bit pattern and back (std::bit_cast, which the web
// build's standard library lacks).
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

[[nodiscard]] inline std::uint64_t bits_of(double v) {
  std::uint64_t b = 0;
  static_assert(sizeof b == sizeof v);
  std::memcpy(&b, &v, sizeof b);
  return b;
}

[[nodiscard]] inline double double_of(std::uint64_t b) {
  double v = 0;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

}  // namespace engine
