// Solid contact: movers put back by solids come to rest touching them, and
// the collision rules of both sides run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// m mover, g ghost (rules for each other), k marker (a rule for its own
// kind), o other (a rule for the block, which has none), b block.
struct Letter {
  char letter;
  K kind;
};
constexpr Letter kLetters[] = {
    {'m', K::mover}, {'g', K::ghost}, {'k', K::marker}, {'o', K::other}, {'b', K::block}};

std::string name_of(const Entity& e) {
  for (const Letter& l : kLetters) {
    if (KindId(l.kind) == e.kind()) {
      return std::string(1, l.letter) + std::to_string(static_cast<int>(e.field(0)));
    }
  }
  return "?";
}

// Every two overlapping entities of paired kinds meet once a frame, in the
// order of the earlier-created one and then the later, whichever side holds
// the rules and whichever kind has more entities about.
TEST_F(WorldTest, EveryOverlappingPairMeetsOnceInCreationOrder) {
  static constexpr CollisionRule kNote = [](World&, Entity& self, Entity& other) {
    note(name_of(self) + ">" + name_of(other));
  };
  static constexpr Collision kMoverRules[] = {{K::ghost, kNote}};
  static constexpr Collision kGhostRules[] = {{K::mover, kNote}};
  static constexpr Collision kMarkerRules[] = {{K::marker, kNote}};
  static constexpr Collision kOtherRules[] = {{K::block, kNote}};
  def(K::mover).collisions = kMoverRules;
  def(K::ghost).collisions = kGhostRules;
  def(K::marker).collisions = kMarkerRules;
  def(K::other).collisions = kOtherRules;
  start();
  struct Case {
    const char* made;  // the kinds made in this order, all on one spot
    std::vector<std::string> met;
  };
  const Case cases[] = {
      {"mgg", {"m1>g2", "g2>m1", "m1>g3", "g3>m1"}},
      {"ggm", {"g1>m3", "m3>g1", "g2>m3", "m3>g2"}},
      {"gmm", {"g1>m2", "m2>g1", "g1>m3", "m3>g1"}},
      {"mgmg", {"m1>g2", "g2>m1", "m1>g4", "g4>m1", "g2>m3", "m3>g2", "m3>g4", "g4>m3"}},
      {"kkk", {"k1>k2", "k2>k1", "k1>k3", "k3>k1", "k2>k3", "k3>k2"}},
      {"bob", {"o2>b1", "o2>b3"}},
      {"oob", {"o1>b3", "o2>b3"}},
      {"mbkgo", {"m1>g4", "g4>m1", "o5>b2"}},
  };
  for (const Case& c : cases) {
    w().enter_scene("other");
    int made = 0;
    for (const char* k = c.made; *k != 0; ++k) {
      for (const Letter& l : kLetters) {
        if (l.letter == *k) make(l.kind, 100, 100).field(0) = ++made;
      }
    }
    events().clear();
    frames(1);
    EXPECT_EQ(events(), c.met) << c.made;
  }
}

}  // namespace
}  // namespace engine_test
