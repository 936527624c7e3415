#include "core/text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace core {

std::string whole_number(double value) {
  // + 0.0 turns a rounded -0 into 0.
  const double rounded = std::round(value) + 0.0;
  std::array<char, 320> buf{};  // wide enough for every finite double
  std::snprintf(buf.data(), buf.size(), "%.0f", rounded);
  return buf.data();
}

}  // namespace core
