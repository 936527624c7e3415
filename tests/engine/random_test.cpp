// The game's random numbers: ranges, uniformity and determinism of reseeding.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace engine {
namespace {

// Takes the next n values below 1 from the generator, advancing it, so that whole streams can be
// compared or stored in a set. The tests seed generators with fixed numbers, which makes each run
// repeat the same draws, the statistical checks included. Some compare streams across seeds and
// reseeds, while the others check the bounds and spread of real and range.
std::vector<double> draws(Random& r, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(r.real(1));
  return out;
}

TEST(Random, TheSameSeedGivesTheSameNumbersAndReseedsFollowFromIt) {
  Random a(42);
  Random b(7);
  b.seed_with(42);
  EXPECT_EQ(draws(a, 20), draws(b, 20));
  // Both generators have made 20 draws since seed 42, so their reseeds start from equal states.
  a.reseed();
  b.reseed();
  EXPECT_EQ(draws(a, 20), draws(b, 20));
  Random c(43);
  EXPECT_NE(draws(c, 20), draws(b, 20));
}

TEST(Random, EveryReseedStartsAFreshStream) {
  Random r(1);
  std::set<std::vector<double>> streams;
  streams.insert(draws(r, 4));
  for (int i = 0; i < 1000; ++i) {
    r.reseed();
    streams.insert(draws(r, 4));
  }
  // The first stream plus 1000 reseeded ones, with no duplicate dropped by the set.
  EXPECT_EQ(streams.size(), 1001u);
  // Two reseeds in a row do not give streams that overlap by a shifted word.
  Random s(5);
  s.reseed();
  const auto first = draws(s, 8);
  s.reseed();
  const auto second = draws(s, 8);
  for (double x : first) {
    for (double y : second) EXPECT_NE(x, y);
  }
}

TEST(Random, RealStaysInItsHalfOpenRange) {
  Random r(3);
  // Both start outside the range on the wrong side, so the first draw replaces them.
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 100000; ++i) {
    const double x = r.real(600);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 600);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_LT(lo, 1);
  EXPECT_GT(hi, 599);
  EXPECT_EQ(r.real(0), 0);
}

TEST(Random, RangeIncludesBothEndsAndIsUniform) {
  struct Case {
    // {5, 5} allows a single value, and {9, 0} gives the ends in reverse order.
    std::int64_t a, b;
  } const cases[] = {{0, 9}, {-3, 3}, {5, 5}, {9, 0}};
  Random r(11);
  for (const Case& c : cases) {
    const std::int64_t lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    const auto n = static_cast<std::size_t>(hi - lo + 1);
    std::vector<int> hits(n, 0);
    const int draws_per_value = 20000;
    for (std::size_t i = 0; i < n * draws_per_value; ++i) {
      const std::int64_t v = r.range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      ++hits[static_cast<std::size_t>(v - lo)];
    }
    // Chi-square against the uniform count; 40 is far beyond the 99.9th
    // percentile for up to 9 degrees of freedom (27.9).
    double chi = 0;
    // A value hit 20200 times adds 200 * 200 / 20000 = 2.
    for (int h : hits) chi += (h - draws_per_value) * double(h - draws_per_value) / draws_per_value;
    EXPECT_LT(chi, 40) << c.a << ".." << c.b;
  }
}

TEST(Random, RangeCoversTheExtremes) {
  Random r(2);
  const std::int64_t big = INT64_MAX;
  for (int i = 0; i < 100; ++i) {
    const std::int64_t v = r.range(big - 1, big);
    ASSERT_TRUE(v == big - 1 || v == big);
  }
  std::set<std::int64_t> seen;
  // The full span holds 2^64 values, a count that does not fit in 64 bits. The set keeps only
  // whether each draw was positive, so size 2 means both outcomes occurred.
  for (int i = 0; i < 1000; ++i) seen.insert(r.range(INT64_MIN, INT64_MAX) > 0);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace engine
