#include "engine/number_text.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// A positive number as decimal digits d1 d2 ... dn (no trailing zeros) times
// 10^(exponent - n + 1): the value is d1.d2...dn × 10^exponent.
struct Decimal {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
};

// The double nearest to a decimal text in the grammar parse_real takes; empty
// when it is too large for a double or so small that it reads as 0. glibc's
// and musl's strtod round correctly, but the Windows C runtimes' do not (they
// read "3839223843572815e-254" as 2^-792, one step too high), so the standard
// library's from_chars, which rounds correctly, reads it wherever it has one
// for double.
std::optional<double> nearest_double(const std::string& text) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
#else
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  // ERANGE on a finite result is an underflow: a value that went to 0 was not
  // what the text said (a tiny one that kept some digits is kept).
  if (errno == ERANGE && value == 0) return std::nullopt;
  return value;
#endif
}

bool reads_back(std::uint64_t digits, int scale, double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%" PRIu64 "e%d", digits, scale);
  return nearest_double(text) == value;
}

int digit_count(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

Decimal normalised(std::uint64_t digits, int scale) {
  while (digits % 10 == 0) {
    digits /= 10;
    ++scale;
  }
  const int count = digit_count(digits);
  return {.digits = digits, .count = count, .exponent = scale + count - 1};
}

// The fewest digits that read back as `value` (positive, finite), and of
// those the nearest to it. printf's correctly rounded digits are the nearest
// at each length; at a power of two the numbers below lie twice as close
// together as those above, so where the nearest does not read back the one
// next to it on the other side still may.
Decimal shortest(double value) {
  char text[48];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    // text is "d.ddde±x": gather the digits, then the exponent.
    std::uint64_t digits = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
      if (*p != '.') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const int scale = std::atoi(p + 1) - (precision - 1);
    if (nearest_double(text) == value) return normalised(digits, scale);
    for (const std::uint64_t other : {digits + 1, digits - 1}) {
      if (other != 0 && reads_back(other, scale, value)) return normalised(other, scale);
    }
  }
  // Seventeen digits always read back; not reached.
  return normalised(1, 0);
}

}  // namespace

std::string format_real(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string out = std::signbit(value) ? "-" : "";
  if (value == 0) return out + "0";
  const Decimal d = shortest(std::fabs(value));
  const std::string digits = std::to_string(d.digits);

  std::string scientific = digits.substr(0, 1);
  if (d.count > 1) scientific += "." + digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  scientific += exponent;

  std::string fixed;
  if (d.exponent >= d.count - 1) {
    // A whole number: every digit of its exact value, as printf("%.0f") writes it.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
    fixed = whole;
  } else if (d.exponent >= 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(d.exponent) + 1);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
  }
  return out + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<double> parse_real(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  // The grammar above leaves strtod and from_chars nothing else to take (no
  // locale point, no hexadecimal, no words).
  return nearest_double(std::string(text));
}

}  // namespace engine
