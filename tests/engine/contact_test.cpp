// Solid contact: movers put back by solids come to rest touching them, and
// the collision rules of both sides run.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

// ---------------------------------------------------------------- solid contact

int& mover_hits() {
  static int n = 0;
  return n;
}

class ContactTest : public WorldTest {
 protected:
  ContactTest() {
    mover_hits() = 0;
    static constexpr Collision kMoverRules[] = {
        {K::block, [](World&, Entity&, Entity&) { ++mover_hits(); }},
        {K::ghost, [](World&, Entity&, Entity&) { note("mover meets ghost"); }},
    };
    def(K::mover).collisions = kMoverRules;
    def(K::block).solid = true;
    def(K::wall).solid = true;  // no rule with the mover on either side
    static constexpr Collision kGhostRules[] = {
        {K::mover, [](World&, Entity&, Entity&) { note("ghost meets mover"); }}};
    def(K::ghost).collisions = kGhostRules;
  }
};

struct RestCase {
  const char* what;
  Vec2 start;
  Vec2 velocity;
  std::vector<Vec2> blocks;
  Vec2 rest;
};

TEST_F(ContactTest, AMoverPutBackByASolidComesToRestTouchingIt) {
  const RestCase cases[] = {
      {"falling a fraction of a pixel short", {100, 498.77}, {0, 3.69}, {{100, 550}}, {100, 500}},
      {"falling from further up", {100, 480.5}, {0, 21.23}, {{100, 550}}, {100, 500}},
      {"to the right", {40.5, 300}, {12, 0}, {{100, 300}}, {50, 300}},
      {"to the left", {160, 300}, {-17.3, 0}, {{100, 300}}, {150, 300}},
      {"rising", {100, 160.25}, {0, -15}, {{100, 100}}, {100, 150}},
      {"diagonally onto a floor", {100, 495}, {4, 10}, {{100, 550}}, {102, 500}},
      {"the nearer of two blocks stops it",
       {100, 470},
       {0, 70},
       {{100, 530}, {100, 580}},
       {100, 480}},
      {"onto the seam of two blocks",
       {125, 498.77},
       {0, 3.69},
       {{100, 550}, {150, 550}},
       {125, 500}},
  };
  start();
  for (const RestCase& c : cases) {
    std::vector<Entity*> made;
    for (Vec2 b : c.blocks) made.push_back(&make(K::block, b.x, b.y));
    Entity& m = make(K::mover, c.start.x, c.start.y);
    m.hspeed = c.velocity.x;
    m.vspeed = c.velocity.y;
    mover_hits() = 0;
    frames(1);
    EXPECT_EQ(m.x(), c.rest.x) << c.what;
    EXPECT_EQ(m.y(), c.rest.y) << c.what;
    EXPECT_GE(mover_hits(), 1) << c.what;
    // Resting against it, a place test one pixel further along finds the block.
    const double len = std::hypot(c.velocity.x, c.velocity.y);
    EXPECT_FALSE(w().place_free(m, m.x() + c.velocity.x / len, m.y() + c.velocity.y / len))
        << c.what;
    EXPECT_TRUE(w().place_free(m, m.x(), m.y())) << c.what;
    w().destroy(m);
    for (Entity* b : made) w().destroy(*b);
    frames(1);
  }
}

TEST_F(ContactTest, AFallingMoverLandsInsteadOfHoveringAboveTheGround) {
  // Without coming to rest on contact, the mover would be put back to 498.77
  // every frame and never find the ground one pixel below.
  def(K::mover).update = [](World& w, Entity& e) {
    const bool ground = !w.place_free(e, e.x(), e.y() + 1);
    e.gravity = ground ? 0 : 1.23;
    if (ground) e.vspeed = 0;
  };
  start();
  make(K::block, 100, 550);
  Entity& m = make(K::mover, 100, 498.77);
  m.vspeed = 3.69;
  frames(5);
  EXPECT_EQ(m.y(), 500);
  EXPECT_EQ(m.vspeed, 0);
  EXPECT_EQ(m.gravity, 0);
}

TEST_F(ContactTest, AMoverAlreadyInsideASolidBeforeItsStepStaysPutBack) {
  start();
  make(K::block, 100, 550);
  Entity& m = make(K::mover, 100, 520);
  m.vspeed = 5;
  frames(1);
  EXPECT_EQ(m.y(), 520);
  EXPECT_EQ(mover_hits(), 1);
}

TEST_F(ContactTest, AMoverPassesThroughSolidsOfKindsWithoutARuleEitherWay) {
  start();
  make(K::wall, 100, 550);
  Entity& m = make(K::mover, 100, 498.77);
  m.vspeed = 3.69;
  frames(1);
  EXPECT_DOUBLE_EQ(m.y(), 498.77 + 3.69);
  EXPECT_FALSE(w().place_free(m, m.x(), m.y()));  // it overlaps the wall, which stays solid
}

TEST_F(ContactTest, NonSolidPairsRunTheirRulesOnBothSidesWithoutBeingPutBack) {
  start();
  make(K::ghost, 100, 150);
  Entity& m = make(K::mover, 100, 100);
  m.vspeed = 10;
  frames(1);
  EXPECT_EQ(m.y(), 110);
  // The ghost was created first, so its rule runs first.
  EXPECT_EQ(events(), (std::vector<std::string>{"ghost meets mover", "mover meets ghost"}));
}

TEST_F(ContactTest, ContactIsTestedAtThePositionsReachedNotAlongThePath) {
  start();
  make(K::block, 100, 200);
  Entity& m = make(K::mover, 100, 100);
  m.vspeed = 160;  // from y 100 straight to y 260: the block lies wholly in between
  frames(1);
  EXPECT_EQ(m.y(), 260);
  EXPECT_EQ(mover_hits(), 0);
}

TEST_F(ContactTest, TouchingIsNotOverlapping) {
  start();
  make(K::block, 100, 150);
  Entity& m = make(K::mover, 100, 100);
  frames(1);
  EXPECT_EQ(mover_hits(), 0);
  EXPECT_TRUE(w().place_free(m, 100, 100));
  EXPECT_FALSE(w().place_free(m, 100, 100.5));
}

TEST_F(ContactTest, ASolidMoverStopsAtANonSolidKindItHasARuleWith) {
  // A solid falling thing (say a stone) with a rule for the mover must not
  // sink into it: it too comes to rest touching.
  static constexpr Collision kStoneRules[] = {{K::mover, [](World&, Entity&, Entity&) {}}};
  def(K::big).solid = true;
  def(K::big).collisions = kStoneRules;
  start();
  Entity& mover = make(K::mover, 100, 300);
  Entity& stone = make(K::big, 100, 240.5);
  stone.vspeed = 12;
  frames(1);
  EXPECT_EQ(stone.y(), 250);
  EXPECT_EQ(mover.y(), 300);
}

}  // namespace
}  // namespace engine_test
