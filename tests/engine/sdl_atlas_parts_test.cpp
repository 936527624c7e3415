// The pure parts under the renderer's atlas and its placing of commands: the
// shelves that pictures are placed on, and the rounding of edges to pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/sdl/output_span.h"
#include "engine/sdl/shelves.h"

namespace {

using engine::sdl::round_half_away;
using engine::sdl::Shelves;
using engine::sdl::Spot;

TEST(Shelves, PlaceEachPictureOnTheFirstShelfThatSuitsItOrANewOneBelow) {
  Shelves band(100, 160, 64);  // rows 100 to 159, 64 columns
  struct Put {
    int w, h;
    std::optional<Spot> at;
  };
  const Put puts[] = {
      {30, 20, Spot{0, 100}},   // opens the first shelf, 20 rows
      {30, 16, Spot{31, 100}},  // beside it, a column apart: the shelf is at most a third taller
      {2, 20, Spot{0, 121}},    // no room left on it: a second shelf, a row below
      {10, 10, Spot{0, 142}},   // half as tall as either: a third shelf
      {10, 18, Spot{3, 121}},   // the second shelf has room
      {10, 8, Spot{11, 142}},  {64, 5, std::nullopt},  // wider than the band with its gap column
      {10, 7, Spot{0, 153}},   // too short for every shelf; the last rows fit it
      {10, 12, std::nullopt},  // no shelf suits it and no rows are left
      {10, 0, std::nullopt},
  };
  for (const Put& p : puts) EXPECT_EQ(band.place(p.w, p.h), p.at) << p.w << " x " << p.h;
  EXPECT_TRUE(band.fits(30, 60));
  EXPECT_FALSE(band.fits(30, 61));
  band.clear();
  EXPECT_EQ(band.place(30, 20), (Spot{0, 100}));
}

// However they come, pictures land inside the band, a clear column and row
// apart from each other, until it has no room.
TEST(Shelves, KeepPicturesApartAndInsideTheBand) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(1, 40);
  Shelves band(10, 300, 256);
  struct Box {
    int x, y, w, h;
  };
  std::vector<Box> placed;
  int refused = 0;
  while (refused < 50) {
    const int w = side(random);
    const int h = side(random);
    const std::optional<Spot> at = band.place(w, h);
    if (!at) {
      ++refused;
      continue;
    }
    const Box b{at->x, at->y, w, h};
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 10);
    EXPECT_LE(b.x + b.w + Shelves::kGap, 256);
    EXPECT_LE(b.y + b.h, 300);
    for (const Box& o : placed) {
      const bool apart = b.x >= o.x + o.w + Shelves::kGap || o.x >= b.x + b.w + Shelves::kGap ||
                         b.y >= o.y + o.h + Shelves::kGap || o.y >= b.y + b.h + Shelves::kGap;
      ASSERT_TRUE(apart) << b.x << "," << b.y << " " << b.w << "x" << b.h << " against " << o.x
                         << "," << o.y << " " << o.w << "x" << o.h;
    }
    placed.push_back(b);
  }
  EXPECT_GT(placed.size(), 40u);
}

// The reference is the rule itself, not the C library's lround: MinGW's
// rounds 0.49999999999999994 up to 1.
TEST(RoundHalfAway, GivesTheNearestWholeNumberWithHalvesAwayFromZero) {
  const struct {
    double v;
    int want;
  } known[] = {{0.0, 0},
               {-0.0, 0},
               {0.4, 0},
               {0.5, 1},
               {0.6, 1},
               {1.5, 2},
               {2.5, 3},
               {-0.4, 0},
               {-0.5, -1},
               {-1.5, -2},
               {-2.5, -3},
               {977.5, 978},
               {-977.5, -978},
               {0.49999999999999994, 0},
               {-0.49999999999999994, 0},
               {1e9 + 0.5, 1000000001},
               {-1e9 - 0.5, -1000000001},
               {2147483647.0, 2147483647},
               {-2147483648.0, -2147483647 - 1}};
  for (const auto& k : known) EXPECT_EQ(round_half_away(k.v), k.want) << k.v;

  // Just beside every half and whole number near the screen's coordinates:
  // the result is within a half, and at a half it lies away from zero.
  std::vector<double> values;
  for (int i = -6000; i <= 6000; ++i) {
    const double v = i / 2.0;
    values.insert(values.end(),
                  {v, std::nextafter(v, -1e300), std::nextafter(v, 1e300), v + 0.25, i / 7.0});
  }
  for (const double v : values) {
    const double r = round_half_away(v);
    const double off = std::abs(v - r);  // exact: r is a whole number beside v
    EXPECT_TRUE(off < 0.5 || (off == 0.5 && std::abs(r) > std::abs(v))) << v << " gave " << r;
  }
}

}  // namespace
