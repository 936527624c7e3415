// Queries over the active entities and the moves built on them, and the
// spatial grid they look in.
#include <gtest/gtest.h>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

// ---------------------------------------------------------------- queries

TEST_F(WorldTest, APointQueryFindsTheEarliestCreatedActiveBoxContainingThePoint) {
  def(K::point).box = {0, 0, 0, 0};
  start();
  Entity& a = make(K::block, 100, 100);
  Entity& b = make(K::marker, 120, 100);  // overlaps a; created later
  make(K::point, 300, 300);
  struct Case {
    double x, y;
    Entity* want;
  } const cases[] = {
      {100, 100, &a},                        // the top-left edge belongs to the box
      {149.99, 149.99, &a}, {150, 120, &b},  // the right edge does not belong to a
      {169.9, 120, &b},     {170, 120, nullptr}, {120, 150, nullptr},  // nor the bottom edge
      {300, 300, nullptr},                                             // a point box is never found
  };
  for (const Case& c : cases) {
    EXPECT_EQ(w().at_point(c.x, c.y), c.want) << c.x << ", " << c.y;
  }
  EXPECT_EQ(w().at_point(120, 120, K::marker), &b);
  EXPECT_EQ(w().at_point(120, 120, K::wall), nullptr);
  w().destroy(a);
  EXPECT_EQ(w().at_point(120, 120), &b);  // gone at once, before its memory is freed
}

TEST_F(WorldTest, PlaceAndMeetingTestsUseTheCallersOwnBox) {
  def(K::block).solid = true;
  def(K::mover).box = {10, 20, 30, 30};
  start();
  Entity& m = make(K::mover, 0, 0);
  Entity& block = make(K::block, 200, 200);
  Entity& ghost = make(K::ghost, 400, 200);
  // The mover's box at (x, y) spans x+10..x+40 and y+20..y+50.
  EXPECT_TRUE(w().place_free(m, 150, 130));   // box ends at x 190, y 180
  EXPECT_FALSE(w().place_free(m, 161, 151));  // box reaches x 201, y 201
  EXPECT_TRUE(w().place_free(m, 160, 150));   // right edge on the block's left edge
  EXPECT_TRUE(w().place_free(m, 400, 200));   // the ghost is not solid
  EXPECT_EQ(w().meeting(m, 400, 200), &ghost);
  EXPECT_EQ(w().meeting(m, 200, 200), &block);
  EXPECT_EQ(w().meeting(m, 200, 200, K::ghost), nullptr);
  EXPECT_EQ(w().meeting(m, 0, 0), nullptr);  // never itself
}

TEST_F(WorldTest, TheMeetingTestThatSeesFrozenEntitiesSkipsOnlyTheDestroyed) {
  start();
  Entity& m = make(K::mover, 0, 0);
  Entity& far = make(K::block, 100, 800);
  Entity& near = make(K::ghost, 100, 100);
  w().deactivate_outside({0, 0, 1000, 700}, &m);
  ASSERT_FALSE(far.active());
  EXPECT_EQ(w().meeting(m, 100, 790), nullptr);
  EXPECT_EQ(w().meeting_even_frozen(m, 100, 790), &far);
  EXPECT_EQ(w().meeting_even_frozen(m, 100, 90), &near);
  EXPECT_EQ(w().meeting_even_frozen(m, 0, 0), nullptr);  // never itself
  w().destroy(far);
  EXPECT_EQ(w().meeting_even_frozen(m, 100, 790), nullptr);
}

TEST_F(WorldTest, QueriesSeeEntitiesMovedAcrossCellsAndOutsideTheScene) {
  def(K::big).box = {0, 0, 400, 60};
  start();
  Entity& e = make(K::marker, 10, 10);
  e.set_position(710, 820);
  EXPECT_EQ(w().at_point(20, 20), nullptr);
  EXPECT_EQ(w().at_point(730, 840), &e);
  e.set_x(-30);  // partly left of the scene
  EXPECT_EQ(w().at_point(-10, 840), &e);
  EXPECT_EQ(w().at_point(10, 840), &e);
  EXPECT_EQ(w().at_point(30, 840), nullptr);
  Entity& big = make(K::big, 300, 300);  // wider than a few cells
  EXPECT_EQ(w().at_point(690, 330), &big);
  Entity& far = make(K::marker, 3000, 5000);
  EXPECT_EQ(w().at_point(3010, 5010), &far);
}

struct GapCase {
  Vec2 a, b;
  double gap;
};

TEST_F(WorldTest, TheGapIsTheDistanceBetweenTheBoxes) {
  const GapCase cases[] = {
      {{0, 0}, {50, 0}, 0},                              // touching
      {{0, 0}, {20, 30}, 0},                             // overlapping
      {{0, 0}, {60, 0}, 10},                             // side by side
      {{0, 0}, {0, -57.5}, 7.5}, {{0, 0}, {53, 54}, 5},  // corner to corner: 3 and 4
  };
  start();
  for (const GapCase& c : cases) {
    Entity& a = make(K::marker, c.a.x, c.a.y);
    Entity& b = make(K::marker, c.b.x, c.b.y);
    EXPECT_DOUBLE_EQ(World::gap(a, b), c.gap);
    EXPECT_DOUBLE_EQ(World::gap(b, a), c.gap);
  }
}

struct MoveContactCase {
  const char* what;
  Vec2 start;
  double direction;
  double max;
  bool solid_only;
  Vec2 want;
};

TEST_F(WorldTest, MoveToContactStepsOnePixelAtATimeUntilTheNextWouldOverlap) {
  def(K::block).solid = true;
  const MoveContactCase cases[] = {
      {"down onto a block", {100, 400}, 270, 1000, true, {100, 500}},
      {"a fractional gap stays below a pixel", {100, 398.77}, 270, 1000, true, {100, 499.77}},
      {"the maximum limits it", {100, 400}, 270, 30, true, {100, 430}},
      {"at most one pixel", {100, 499.5}, 270, 1, true, {100, 499.5}},
      {"solid only passes the ghost", {300, 400}, 270, 1000, true, {300, 700}},
      {"any entity stops at the ghost", {300, 400}, 270, 1000, false, {300, 500}},
      {"rightwards onto the block's side", {10, 550}, 0, 1000, true, {50, 550}},
      {"already overlapping does not move", {100, 520}, 270, 1000, true, {100, 520}},
      {"nothing in the way goes the whole maximum", {600, 0}, 270, 1000, true, {600, 1000}},
  };
  start();
  make(K::block, 100, 550);
  make(K::ghost, 300, 550);
  make(K::block, 300, 750);
  for (const MoveContactCase& c : cases) {
    Entity& e = make(K::marker, c.start.x, c.start.y);
    w().move_contact(e, c.direction, c.max, c.solid_only);
    EXPECT_NEAR(e.x(), c.want.x, 1e-9) << c.what;
    EXPECT_NEAR(e.y(), c.want.y, 1e-9) << c.what;
    w().destroy(e);
  }
}

struct MoveToTouchCase {
  const char* what;
  Vec2 start;
  Vec2 by;
  Vec2 want;
};

// The marker has no collision rule with anything: every solid stops it all the same.
TEST_F(WorldTest, MoveToTouchClosesAFractionalGapToAnySolidAndStopsTouchingIt) {
  def(K::block).solid = true;
  const MoveToTouchCase cases[] = {
      {"a fraction short closes onto the block", {100, 499.22}, {0, 1}, {100, 500}},
      {"a gap wider than the move goes the whole move", {100, 400}, {0, 1}, {100, 401}},
      {"already touching stays", {100, 500}, {0, 1}, {100, 500}},
      {"already overlapping stays", {100, 520}, {0, 1}, {100, 520}},
      {"a non-solid entity is passed", {300, 499.5}, {0, 1}, {300, 500.5}},
      {"sideways onto the block's side", {49.5, 550}, {1, 0}, {50, 550}},
  };
  start();
  make(K::block, 100, 550);
  make(K::ghost, 300, 550);
  for (const MoveToTouchCase& c : cases) {
    Entity& e = make(K::marker, c.start.x, c.start.y);
    w().move_to_touch(e, c.by.x, c.by.y);
    EXPECT_DOUBLE_EQ(e.x(), c.want.x) << c.what;
    EXPECT_DOUBLE_EQ(e.y(), c.want.y) << c.what;
    w().destroy(e);
  }
}

TEST_F(WorldTest, SnapRoundsTheNamedCoordinatesToTheNearestFifty) {
  struct Case {
    double x, y;
    bool sx, sy;
    double want_x, want_y;
  } const cases[] = {
      {74, 124.9, true, true, 50, 100},
      {75, 125, true, true, 100, 150},
      {-26, 10, true, false, -50, 10},
      {3, 49, false, true, 3, 50},
  };
  start();
  for (const Case& c : cases) {
    Entity& e = make(K::marker, c.x, c.y);
    World::snap(e, c.sx, c.sy);
    EXPECT_EQ(e.x(), c.want_x);
    EXPECT_EQ(e.y(), c.want_y);
  }
}

// Positions far outside any scene (an edited save file) are filed safely and
// come back into the grid when the entity returns.
TEST_F(WorldTest, FarOffPositionsAreFiledWithoutOverflow) {
  start();
  Entity& far = make(K::block, 0, 0);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {1e300, 1e300}, {-1e300, 5}, {5, -1e300}, {3e9, -3e9}}) {
    far.set_position(x, y);
    EXPECT_EQ(w().at_point(25, 25), nullptr) << x << ", " << y;
    EXPECT_EQ(w().count(K::block), 1);
  }
  far.set_position(100, 100);
  EXPECT_EQ(w().at_point(125, 125), &far);
}

}  // namespace
}  // namespace engine_test
