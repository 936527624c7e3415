// The kind table and the catalog look-ups.
#include "engine/kind.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engine/catalog.h"

namespace engine {
namespace {

// A name's position in this array is its KindId, so robot is 0, dirt 1, ghost 2 and cloud 3. The
// registry tests build a fresh table from these names, and the matrix test then gives some kinds
// collision lists and asks about ordered pairs. The catalog test uses no registry: it searches
// three small arrays by name and expects an index, or -1 for a name that is absent.
constexpr std::array<std::string_view, 4> kNames = {"robot", "dirt", "ghost", "cloud"};
// The bodies are empty because the tests only compare the rules' addresses.
void rule_a(World&, Entity&, Entity&) {}
void rule_b(World&, Entity&, Entity&) {}

TEST(KindRegistry, CollisionRulesFormAMatrixThatPairsBothWays) {
  KindRegistry r(kNames);
  static constexpr Collision kRobot[] = {{KindId(1), rule_a}, {KindId(2), rule_b}};
  static constexpr Collision kGhost[] = {{KindId(1), rule_b}};
  KindDef robot;
  robot.collisions = kRobot;
  KindDef ghost;
  ghost.collisions = kGhost;
  r.define(KindId(0), robot);
  r.define(KindId(2), ghost);

  struct Case {
    int self, other;
    CollisionRule rule;
    // True when either side lists the other. For {1, 0} dirt has no rule of its own, yet the
    // robot's list names kind 1, so the rule is null and the pair still counts.
    bool paired;
  } const cases[] = {
      {0, 1, rule_a, true},   {1, 0, nullptr, true},  {0, 2, rule_b, true},
      {2, 0, nullptr, true},  {2, 1, rule_b, true},   {1, 2, nullptr, true},
      {0, 3, nullptr, false}, {3, 3, nullptr, false}, {0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    const KindId a(static_cast<std::uint16_t>(c.self)), b(static_cast<std::uint16_t>(c.other));
    EXPECT_EQ(r.collision(a, b), c.rule) << c.self << " with " << c.other;
    EXPECT_EQ(r.paired(a, b), c.paired) << c.self << " with " << c.other;
  }
  EXPECT_TRUE(r.takes_part_in_collisions(KindId(1)));  // only others have rules for it
  EXPECT_FALSE(r.takes_part_in_collisions(KindId(3)));

  // Redefining a kind replaces its rules.
  r.define(KindId(2), KindDef{});
  EXPECT_EQ(r.collision(KindId(2), KindId(1)), nullptr);
  EXPECT_TRUE(r.paired(KindId(0), KindId(2)));  // the robot's rule for ghosts stands
}

TEST(KindRegistry, NamesAndUndefinedKinds) {
  KindRegistry r(kNames);
  EXPECT_EQ(r.size(), 4u);
  EXPECT_EQ(r.name(KindId(2)), "ghost");
  ASSERT_NE(r.find("cloud"), nullptr);
  EXPECT_EQ(*r.find("cloud"), KindId(3));
  EXPECT_EQ(r.find("dirt50000"), nullptr);
  // A kind never defined has a point box and no sprite.
  EXPECT_TRUE(r.get(KindId(3)).box.empty());
  EXPECT_TRUE(r.get(KindId(3)).sprite.empty());
}

TEST(Catalog, LooksEntriesUpByName) {
  constexpr std::array kSprites = {SpriteInfo{"a", 1, 50, 50}, SpriteInfo{"b", 3, 10, 10}};
  constexpr std::array kFonts = {FontInfo{"f", "f.ttf", 9}};
  constexpr std::array kSounds = {SoundInfo{"s", false, 1}, SoundInfo{"m", true, 60}};
  const Catalog c{kSprites, kFonts, kSounds};
  EXPECT_EQ(c.sprite("b"), 1);
  EXPECT_EQ(c.sprite("c"), -1);
  EXPECT_EQ(c.font("f"), 0);
  // "b" names a sprite, not a font: each look-up searches its own array.
  EXPECT_EQ(c.font("b"), -1);
  EXPECT_EQ(c.sound("m"), 1);
  EXPECT_EQ(c.sound(""), -1);
}

}  // namespace
}  // namespace engine
