#include "engine/random.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// splitmix64: turns a counter into well-mixed words; it feeds the generator's state.
std::uint64_t splitmix(std::uint64_t& s) {
  std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

__extension__ using u128 = unsigned __int128;

}  // namespace

void Random::seed_with(std::uint64_t seed) {
  seed_source_ = seed;
  reseed();
}

void Random::reseed() {
  // Each reseed takes the next two words of the seed source, so streams never share state.
  state_[0] = splitmix(seed_source_);
  state_[1] = splitmix(seed_source_);
  if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;  // the one state xoroshiro cannot leave
}

std::uint64_t Random::next() {
  // xoroshiro128+
  const std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = rotl(s1, 37);
  return result;
}

double Random::real(double n) {
  // The top 53 bits make a uniform double in [0, 1). Scaling may round the
  // largest draws up to n itself, which the range leaves out.
  const double x = static_cast<double>(next() >> 11) * 0x1.0p-53 * n;
  if (n > 0 && x >= n) return std::nextafter(n, 0.0);
  if (n < 0 && x <= n) return std::nextafter(n, 0.0);
  return x;
}

std::int64_t Random::range(std::int64_t a, std::int64_t b) {
  if (a > b) std::swap(a, b);
  const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
  if (span == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit range
  // Multiply-and-reject (Lemire): no modulo bias at all.
  u128 m = static_cast<u128>(next()) * span;
  auto low = static_cast<std::uint64_t>(m);
  if (low < span) {
    const std::uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      m = static_cast<u128>(next()) * span;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) +
                                   static_cast<std::uint64_t>(m >> 64));
}

}  // namespace engine
