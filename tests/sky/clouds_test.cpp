/*
 * Checks cloud behaviour in a running game: the cap on how many exist, the spread of pictures, and
 * the size of a generator's batch. Only the cap needs frames to run; pictures and batches are read
 * straight after creation.
 */
#include "sky/clouds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

class Clouds : public GameFixture {
 protected:
  void SetUp() override { enter_game(); }
};

TEST_F(Clouds, MoreThanSeventyFiveCloudsThinOutToSeventyFive) {
  // Clouds already in the scene would add to the 80 made here, five above the limit.
  w().destroy_all(Kind::cloud);
  for (int i = 0; i < 80; ++i) w().create(Kind::cloud, 10.0 * i, 20);
  frames(1);
  EXPECT_EQ(w().count(Kind::cloud), sky::kCloudLimit);
  frames(1);
  EXPECT_EQ(w().count(Kind::cloud), sky::kCloudLimit) << "at the limit none goes";
}

// The picture is random(9) rounded: cloud0 and cloud9 half as likely as the rest.
TEST_F(Clouds, EachCloudShowsThePictureItsRandomizerNames) {
  std::array<int, 10> seen{};
  for (int i = 0; i < 9000; ++i) {
    engine::Entity& c = w().create(Kind::cloud, 100, 20);
    const double picture = sky::randomizer(c);
    ASSERT_EQ(picture, std::round(picture));
    ASSERT_GE(picture, 0);
    ASSERT_LE(picture, 9);
    EXPECT_EQ(c.sprite, w().sprite("cloud" + std::to_string(static_cast<int>(picture))));
    ++seen[static_cast<std::size_t>(picture)];
    // Removing each cloud keeps the 9000 draws from piling up in the world.
    w().destroy(c);
  }
  // 500 expected at each end, 1000 for each picture between.
  for (std::size_t p : {0u, 9u}) {
    // The margin of 100 is over four standard deviations (about 22), so chance rarely fails it.
    EXPECT_GT(seen[p], 400) << p;
    EXPECT_LT(seen[p], 600) << p;
  }
  for (std::size_t p = 1; p <= 8; ++p) {
    EXPECT_GT(seen[p], 880) << p;
    EXPECT_LT(seen[p], 1120) << p;
  }
}

// 5 + random(4), rounded: five to nine clouds, nine included.
TEST_F(Clouds, AGeneratorMakesFiveToNineClouds) {
  int fewest = 100;
  int most = 0;
  for (int i = 0; i < 60; ++i) {
    // Leaves only the new generator's clouds to be counted.
    w().destroy_all(Kind::cloud);
    w().create(Kind::clouds_generator, 0, 0);
    const int n = w().count(Kind::cloud);
    fewest = std::min(fewest, n);
    most = std::max(most, n);
  }
  // Five and nine each come up one time in eight, so 60 runs miss a given one with a chance of
  // about 0.03%.
  EXPECT_EQ(fewest, 5);
  EXPECT_EQ(most, 9);
}

}  // namespace
