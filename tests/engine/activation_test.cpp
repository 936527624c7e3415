// Freezing and waking: what a frozen entity takes part in, and which boxes
// a region freezes or wakes.
#include <gtest/gtest.h>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

// ---------------------------------------------------------------- activation

TEST_F(WorldTest, AFrozenEntityIsSeenByNoQueryAndTakesPartInNothing) {
  def(K::block).solid = true;
  def(K::block).update = [](World&, Entity&) { note("block update"); };
  def(K::block).draw = [](World&, Entity&) { note("block draw"); };
  static constexpr Collision kRules[] = {
      {K::block, [](World&, Entity&, Entity&) { note("mover meets block"); }}};
  def(K::mover).collisions = kRules;
  start();
  Entity& block = make(K::block, 100, 800);
  block.vspeed = 1;
  Entity& mover = make(K::mover, 100, 600);
  w().deactivate_outside({0, 0, 1000, 700}, nullptr);
  ASSERT_FALSE(block.active());
  ASSERT_TRUE(mover.active());

  EXPECT_EQ(w().at_point(110, 810), nullptr);
  EXPECT_TRUE(w().place_free(mover, 100, 790));
  EXPECT_EQ(w().meeting(mover, 100, 790), nullptr);
  EXPECT_EQ(w().count(K::block), 0);
  EXPECT_EQ(w().count_frozen(K::block), 1);
  EXPECT_EQ(w().first(K::block), nullptr);
  int seen = 0;
  w().for_each(K::block, [&](Entity&) { ++seen; });
  EXPECT_EQ(seen, 0);
  w().destroy_all(K::block);
  EXPECT_TRUE(block.alive());

  mover.vspeed = 200;  // into the frozen block
  frames(1);
  EXPECT_EQ(mover.y(), 800);  // not stopped: the frozen block is not there for contact
  EXPECT_EQ(block.y(), 800);  // not moved
  EXPECT_TRUE(events().empty());

  // Every live entity, frozen or not, is still listed by the plain for_each.
  int all = 0;
  w().for_each([&](Entity&) { ++all; });
  EXPECT_EQ(all, 2);
  w().activate_kind(K::block);
  EXPECT_EQ(w().count(K::block), 1);
  EXPECT_EQ(w().at_point(110, 810), &block);
}

// A frozen entity is seen by no query, and one frozen outside the scene is
// out of the spatial grid. What happens to it while frozen (a move, a kind
// change, a move far outside the scene) must leave it found where it then
// stands when it wakes, and nowhere else.
TEST_F(WorldTest, AnEntityChangedWhileFrozenIsFoundWhereItStandsOnceWoken) {
  def(K::big).box = {0, 0, 300, 300};
  struct Case {
    const char* what;
    Vec2 to;
    K kind;
    Vec2 found_at;  // where a point query finds it once woken
    Vec2 empty_at;  // where it stood when frozen
  };
  const Case cases[] = {
      {"moved one cell", {150, 800}, K::block, {160, 810}, {110, 810}},
      {"moved far outside the scene and back in", {-5000, 800}, K::block, {-4990, 810}, {110, 810}},
      {"changed to a kind with a larger box", {100, 800}, K::big, {390, 1090}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    Entity& e = make(K::block, 100, 800);
    w().deactivate_outside({0, 0, 1000, 700}, nullptr);
    ASSERT_FALSE(e.active());
    e.set_position(c.to.x, c.to.y);
    if (c.kind != K::block) w().change_kind(e, c.kind, false);
    EXPECT_EQ(w().at_point(c.found_at.x, c.found_at.y), nullptr) << "frozen";
    w().activate_all();
    EXPECT_EQ(w().at_point(c.found_at.x, c.found_at.y), &e);
    if (c.empty_at.x >= 0 && (c.empty_at.x < c.to.x || c.empty_at.x >= c.to.x + 50)) {
      EXPECT_EQ(w().at_point(c.empty_at.x, c.empty_at.y), nullptr);
    }
    // Frozen again and destroyed while frozen, it leaves nothing behind.
    w().deactivate_outside({0, 0, 1, 1}, nullptr);
    w().destroy(e);
    w().activate_all();
    EXPECT_EQ(w().at_point(c.found_at.x, c.found_at.y), nullptr);
  }
}

TEST_F(WorldTest, AHiddenEntityIsNotDrawnButStillCollidesAndIsFound) {
  def(K::block).solid = true;
  def(K::block).sprite = "one";
  static constexpr Collision kRules[] = {
      {K::block, [](World&, Entity&, Entity&) { note("mover meets block"); }}};
  def(K::mover).collisions = kRules;
  start();
  Entity& block = make(K::block, 100, 550);
  block.visible = false;
  Entity& mover = make(K::mover, 100, 498.77);
  mover.vspeed = 3.69;
  frames(1);
  EXPECT_TRUE(w().draw_list().world.empty());
  EXPECT_EQ(mover.y(), 500);
  EXPECT_EQ(events(), (std::vector<std::string>{"mover meets block"}));
  EXPECT_EQ(w().at_point(110, 560), &block);
  EXPECT_FALSE(w().place_free(mover, 100, 501));
}

struct ActivationCase {
  const char* what;
  K kind;
  Vec2 at;
  bool active_after_deactivate;
  bool active_after_activate_region;
};

TEST_F(WorldTest, DeactivationTakesBoxesWhollyOutsideAndActivationBoxesPartlyInside) {
  def(K::point).box = {0, 0, 0, 0};
  const ActivationCase cases[] = {
      {"inside", K::marker, {300, 300}, true, true},
      {"partly inside", K::marker, {180, 300}, true, true},
      {"touching the edge from outside", K::marker, {150, 300}, false, false},
      {"wholly outside", K::marker, {700, 300}, false, false},
      {"point box inside", K::point, {250, 250}, true, true},
      {"point box outside", K::point, {199, 250}, false, false},
  };
  start();
  std::vector<Entity*> made;
  for (const ActivationCase& c : cases) made.push_back(&make(c.kind, c.at.x, c.at.y));
  const Rect window{200, 200, 400, 400};
  w().deactivate_outside(window, nullptr);
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->active(), cases[i].active_after_deactivate) << cases[i].what;
  }
  w().activate_all();
  for (Entity* e : made) EXPECT_TRUE(e->active());
  w().deactivate_outside({0, 0, 1, 1}, nullptr);
  w().activate_region(window);
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->active(), cases[i].active_after_activate_region) << cases[i].what;
  }
}

TEST_F(WorldTest, TheExceptedEntityStaysActiveAndFreezingRunsNoRule) {
  def(K::marker).create = [](World&, Entity&) { note("create"); };
  def(K::marker).destroy = [](World&, Entity&) { note("destroy"); };
  start();
  Entity& keep = make(K::marker, 900, 900);
  Entity& other = make(K::marker, 900, 800);
  events().clear();
  w().deactivate_outside({0, 0, 100, 100}, &keep);
  EXPECT_TRUE(keep.active());
  EXPECT_FALSE(other.active());
  w().activate_region({0, 0, 1000, 1000});
  EXPECT_TRUE(other.active());
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace engine_test
