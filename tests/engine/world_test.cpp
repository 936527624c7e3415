// The frame contract of the world: timers, the order of the phases, motion,
// solid contact, queries, activation, destroying and changing, scenes, the view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

// ---------------------------------------------------------------- timers

std::vector<std::uint64_t>& firings() {
  static std::vector<std::uint64_t> f;
  return f;
}

class TimerTest : public WorldTest {
 protected:
  TimerTest() {
    firings().clear();
    def(K::marker).timer = [](World& w, Entity&, int timer) {
      if (timer == 0) firings().push_back(w.frames());
    };
  }
};

struct TimerCase {
  double setting;
  std::vector<std::uint64_t> fires_on;  // frame numbers, counting from 1
};

TEST_F(TimerTest, ATimerSetToNFiresNFramesLaterOnceThenRests) {
  const TimerCase cases[] = {
      {1, {1}}, {3, {3}}, {7.5, {8}}, {0.5, {1}}, {2.01, {3}}, {0, {}}, {-1, {}}, {-4, {}},
  };
  start();
  for (const TimerCase& c : cases) {
    firings().clear();
    const std::uint64_t base = w().frames();
    Entity& e = make(K::marker, 0, 0);
    e.timers[0] = c.setting;
    frames(12);
    std::vector<std::uint64_t> relative;
    for (std::uint64_t f : firings()) relative.push_back(f - base);
    EXPECT_EQ(relative, c.fires_on) << "timer set to " << c.setting;
    if (!c.fires_on.empty()) {
      EXPECT_EQ(e.timers[0], -1) << "after firing, timer set to " << c.setting;
    }
    w().destroy(e);
  }
}

TEST_F(TimerTest, SettingARunningTimerStartsItAgain) {
  start();
  Entity& e = make(K::marker, 0, 0);
  e.timers[0] = 5;
  frames(3);
  e.timers[0] = 5;  // two frames before it was due
  frames(10);
  EXPECT_EQ(firings(), (std::vector<std::uint64_t>{8}));
}

TEST_F(TimerTest, ATimerRuleMayArmItsTimerAgain) {
  def(K::marker).timer = [](World& w, Entity& e, int timer) {
    firings().push_back(w.frames());
    e.timers[static_cast<std::size_t>(timer)] = 3;
  };
  start();
  make(K::marker, 0, 0).timers[4] = 2;
  frames(9);
  EXPECT_EQ(firings(), (std::vector<std::uint64_t>{2, 5, 8}));
}

TEST_F(TimerTest, ARuleThatRestartsALaterTimerDueThisFrameKeepsItFromFiring) {
  def(K::marker).timer = [](World& w, Entity& e, int timer) {
    note("timer " + std::to_string(timer) + " at " + std::to_string(w.frames()));
    if (timer == 0) e.timers[1] = 2;
  };
  start();
  Entity& e = make(K::marker, 0, 0);
  e.timers[0] = 1;
  e.timers[1] = 1;
  frames(4);
  EXPECT_EQ(events(), (std::vector<std::string>{"timer 0 at 1", "timer 1 at 3"}));
}

TEST_F(TimerTest, EveryRunningTimerCountsIndependentlyAndTimersOfKindsWithoutARuleStillRunDown) {
  def(K::marker).timer = [](World& w, Entity&, int timer) {
    note(std::to_string(timer) + "@" + std::to_string(w.frames()));
  };
  start();
  Entity& e = make(K::marker, 0, 0);
  e.timers[11] = 1;
  e.timers[3] = 2;
  e.timers[0] = 2;
  Entity& plain = make(K::block, 0, 0);
  plain.timers[2] = 2;
  frames(3);
  EXPECT_EQ(events(), (std::vector<std::string>{"11@1", "0@2", "3@2"}));
  EXPECT_EQ(plain.timers[2], -1);
}

TEST_F(TimerTest, AFrozenEntitysTimersStandStill) {
  start();
  Entity& e = make(K::marker, 500, 500);
  e.timers[0] = 3;
  frames(1);
  w().deactivate_outside({0, 0, 100, 100}, nullptr);
  frames(10);
  EXPECT_EQ(e.timers[0], 2);
  EXPECT_TRUE(firings().empty());
  w().activate_all();
  frames(2);
  EXPECT_EQ(firings(), (std::vector<std::uint64_t>{13}));
}

// ---------------------------------------------------------------- phase order

TEST_F(WorldTest, RulesRunInTheOrderOfTheFrameContract) {
  KindDef& m = def(K::mover);
  m.timer = [](World&, Entity&, int) { note("timer"); };
  m.key = [](World&, Entity&) { note("key"); };
  m.pointer_pressed = [](World&, Entity&) { note("pointer pressed"); };
  m.pointer_held = [](World&, Entity&) { note("pointer held"); };
  m.update = [](World&, Entity& e) { note("update at x " + std::to_string(int(e.x()))); };
  static constexpr Collision kHits[] = {{K::ghost, [](World&, Entity& e, Entity&) {
                                           note("collision at x " + std::to_string(int(e.x())));
                                         }}};
  m.collisions = kHits;
  m.draw = [](World&, Entity&) { note("draw"); };
  m.draw_overlay = [](World&, Entity&) { note("overlay"); };
  start();
  Entity& e = make(K::mover, 100, 100);
  make(K::ghost, 130, 100);
  e.timers[0] = 1;
  e.hspeed = 10;
  input_.touch_down(Input::kMouse, {110.0 / 440, 110.0 / 330});
  frames(1);
  EXPECT_EQ(events(),
            (std::vector<std::string>{"timer", "key", "pointer pressed", "pointer held",
                                      "update at x 100", "collision at x 110", "draw", "overlay"}));
}

TEST_F(WorldTest, EntitiesCreatedDuringAPhaseTakePartFromTheNextPhaseOn) {
  def(K::mover).update = [](World& w, Entity&) {
    if (w.count(K::marker) == 0) w.create(K::marker, 0, 0);
  };
  def(K::marker).update = [](World&, Entity&) { note("marker update"); };
  def(K::marker).draw = [](World&, Entity&) { note("marker draw"); };
  start();
  make(K::mover, 0, 0);
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker draw"}));
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker draw", "marker update", "marker draw"}));
}

// ---------------------------------------------------------------- motion

struct MotionCase {
  const char* what;
  double hspeed, vspeed, friction, gravity, gravity_direction;
  double want_h, want_v;
};

TEST_F(WorldTest, TheMotionStepAppliesFrictionThenGravityThenMoves) {
  const MotionCase cases[] = {
      {"friction shortens", 3, 0, 1, 0, 270, 2, 0},
      {"friction stops at zero", 3, 0, 5, 0, 270, 0, 0},
      {"friction keeps the direction", 3, 4, 1, 0, 270, 2.4, 3.2},
      {"gravity down adds to vspeed only", 2, 1, 0, 0.5, 270, 2, 1.5},
      {"gravity to the right", 0, 0, 0, 2, 0, 2, 0},
      {"gravity up", 0, 0, 0, 2, 90, 0, -2},
      // Friction first takes the upward 0.5 to 0, then gravity adds 1; the
      // other order would leave 0.
      {"friction before gravity", 0, -0.5, 1, 1, 270, 0, 1},
  };
  start();
  for (const MotionCase& c : cases) {
    Entity& e = make(K::marker, 100, 200);
    e.hspeed = c.hspeed;
    e.vspeed = c.vspeed;
    e.friction = c.friction;
    e.gravity = c.gravity;
    e.gravity_direction = c.gravity_direction;
    frames(1);
    EXPECT_NEAR(e.hspeed, c.want_h, 1e-12) << c.what;
    EXPECT_NEAR(e.vspeed, c.want_v, 1e-12) << c.what;
    EXPECT_NEAR(e.x(), 100 + c.want_h, 1e-12) << c.what;
    EXPECT_NEAR(e.y(), 200 + c.want_v, 1e-12) << c.what;
    EXPECT_EQ(e.xprevious(), 100) << c.what;
    EXPECT_EQ(e.yprevious(), 200) << c.what;
    w().destroy(e);
  }
}

TEST_F(WorldTest, GravityDownIsExactSoAFallGrowsByEqualSteps) {
  start();
  Entity& e = make(K::marker, 100, 0);
  e.gravity = 1.23;
  double y = 0;
  for (int i = 1; i <= 5; ++i) {
    frames(1);
    y += 1.23 * i;
    EXPECT_EQ(e.hspeed, 0);
    EXPECT_NEAR(e.y(), y, 1e-9);
  }
}

TEST(EntityMotion, SpeedAndDirectionAreTheVelocityInPolarForm) {
  Entity e;
  e.set_motion(2, 90);
  EXPECT_EQ(e.hspeed, 0);
  EXPECT_EQ(e.vspeed, -2);  // 90 is up and y grows downward
  e.set_direction(180);
  EXPECT_EQ(e.hspeed, -2);
  EXPECT_EQ(e.vspeed, 0);
  e.set_speed(5);
  EXPECT_EQ(e.hspeed, -5);
  EXPECT_NEAR(e.direction(), 180, 1e-12);
  e.hspeed = 3;
  e.vspeed = 4;
  EXPECT_NEAR(e.speed(), 5, 1e-12);
  EXPECT_NEAR(e.direction(), 360 - 53.130102354155978, 1e-9);
}

TEST_F(WorldTest, AVelocityStoppedByFrictionKeepsItsDirectionForTheNextSpeed) {
  start();
  Entity& e = make(K::marker, 500, 500);
  e.set_motion(1, 180);
  e.friction = 2;
  frames(1);
  EXPECT_EQ(e.speed(), 0);
  e.friction = 0;
  e.set_speed(3);
  EXPECT_NEAR(e.hspeed, -3, 1e-12);
  EXPECT_NEAR(e.vspeed, 0, 1e-12);
}

TEST_F(WorldTest, MoveTowardsSetsTheVelocityAtThePoint) {
  start();
  Entity& e = make(K::marker, 100, 100);
  World::move_towards(e, 130, 140, 10);
  EXPECT_NEAR(e.hspeed, 6, 1e-12);
  EXPECT_NEAR(e.vspeed, 8, 1e-12);
}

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

// ---------------------------------------------------------------- destroy and change

TEST_F(WorldTest, ARuleThatDestroysItsEntityRunsOnToItsEnd) {
  def(K::marker).destroy = [](World&, Entity& e) {
    note("destroy rule, alive " + std::to_string(e.alive()));
  };
  def(K::marker).update = [](World& w, Entity& e) {
    const Handle h = e.handle();
    w.destroy(e);
    note("after destroy: found " + std::to_string(w.get(h) != nullptr) + ", count " +
         std::to_string(w.count(K::marker)) + ", hp " + std::to_string(int(e.hp)));
    w.destroy(e);  // a second destroy does nothing
  };
  start();
  Entity& e = make(K::marker, 10, 10);
  e.hp = 7;
  const Handle h = e.handle();
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"destroy rule, alive 0",
                                                "after destroy: found 0, count 0, hp 7"}));
  EXPECT_EQ(w().get(h), nullptr);
  // The slot is used again, under a new generation: the old handle stays dead.
  Entity& next = make(K::block, 0, 0);
  EXPECT_EQ(next.handle().index, h.index);
  EXPECT_NE(next.handle(), h);
  EXPECT_EQ(w().get(h), nullptr);
  EXPECT_EQ(w().get(next.handle()), &next);
}

TEST_F(WorldTest, AnEntityDestroyedBeforeItsTurnInAPhaseRunsNoMoreRules) {
  def(K::mover).update = [](World& w, Entity&) { w.destroy_all(K::marker); };
  def(K::marker).update = [](World&, Entity&) { note("marker update"); };
  def(K::marker).destroy = [](World&, Entity&) { note("marker destroyed"); };
  start();
  make(K::mover, 0, 0);
  make(K::marker, 0, 0);
  make(K::marker, 100, 0);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker destroyed", "marker destroyed"}));
}

TEST_F(WorldTest, AfterTheDeadAreFreedTheLivingKeepTheirOrderAndSlotsAreReused) {
  start();
  std::vector<Entity*> made;
  for (int i = 0; i < 6; ++i) made.push_back(&make(i % 2 == 0 ? K::marker : K::block, 60.0 * i, 0));
  w().destroy(*made[0]);
  w().destroy(*made[3]);
  w().destroy(*made[4]);
  frames(1);
  Entity& late = make(K::marker, 500, 500);
  std::vector<Entity*> markers;
  w().for_each(K::marker, [&](Entity& e) { markers.push_back(&e); });
  EXPECT_EQ(markers, (std::vector<Entity*>{made[2], &late}));
  std::vector<Entity*> everyone;
  w().for_each([&](Entity& e) { everyone.push_back(&e); });
  EXPECT_EQ(everyone, (std::vector<Entity*>{made[1], made[2], made[5], &late}));
  EXPECT_EQ(w().count(K::block), 2);
  EXPECT_EQ(w().at_point(10, 10), nullptr);
  EXPECT_EQ(w().at_point(310, 10), made[5]);
}

class KindChangeTest : public WorldTest {
 protected:
  KindChangeTest() {
    def(K::block).sprite = "one";
    def(K::block).destroy = [](World&, Entity&) { note("block destroy"); };
    def(K::block).create = [](World&, Entity& e) {
      note("block create");
      e.hp = 3;
    };
    def(K::wall).sprite = "four";
    def(K::wall).box = {0, 0, 100, 20};
    def(K::wall).create = [](World&, Entity& e) {
      note("wall create, hp " + std::to_string(int(e.hp)));
    };
  }
};

TEST_F(KindChangeTest, ChangingKindKeepsTheEntitysFieldsWithOrWithoutEvents) {
  for (const bool with_events : {false, true}) {
    events().clear();
    start();
    Entity& e = make(K::block, 100, 200);
    e.hp = 9;
    e.hp_max = 12;
    e.timers[5] = 40;
    e.field(2) = 1.5;
    e.frame = 0.75;
    e.hspeed = 2;
    events().clear();
    w().change_kind(e, K::wall, with_events);
    EXPECT_EQ(e.kind(), KindId(K::wall));
    EXPECT_EQ(e.x(), 100);
    EXPECT_EQ(e.y(), 200);
    EXPECT_EQ(e.hp, 9);
    EXPECT_EQ(e.hp_max, 12);
    EXPECT_EQ(e.timers[5], 40);
    EXPECT_EQ(e.field(2), 1.5);
    EXPECT_EQ(e.hspeed, 2);
    EXPECT_EQ(e.sprite, w().sprite("four"));  // the new kind's sprite
    EXPECT_EQ(e.frame, 0.75);                 // at the same frame
    if (with_events) {
      EXPECT_EQ(events(), (std::vector<std::string>{"block destroy", "wall create, hp 9"}));
    } else {
      EXPECT_TRUE(events().empty());
    }
    EXPECT_EQ(w().count(K::block), 0);
    EXPECT_EQ(w().count(K::wall), 1);
    EXPECT_EQ(w().first(K::wall), &e);
    // The new kind's box is what queries see now.
    EXPECT_EQ(w().at_point(180, 210), &e);
    EXPECT_EQ(w().at_point(120, 230), nullptr);
    EXPECT_TRUE(e.alive());
  }
}

TEST_F(KindChangeTest, ChangedEntitiesKeepTheirPlaceInCreationOrder) {
  start();
  Entity& a = make(K::block, 0, 0);
  Entity& b = make(K::wall, 100, 0);
  Entity& c = make(K::block, 200, 0);
  w().change_kind(a, K::wall, false);
  w().change_kind(c, K::wall, false);
  std::vector<Entity*> order;
  w().for_each(K::wall, [&](Entity& e) { order.push_back(&e); });
  EXPECT_EQ(order, (std::vector<Entity*>{&a, &b, &c}));
  w().change_kind(a, K::block, false);
  EXPECT_EQ(w().first(K::wall), &b);
  EXPECT_EQ(w().first(K::block), &a);
}

// ---------------------------------------------------------------- scenes

int& built() {
  static int n = 0;
  return n;
}

class SceneTest : public WorldTest {
 protected:
  SceneTest() {
    built() = 0;
    scenes_[1].view.width = 300;
    scenes_[1].view.left = 70;
    scenes_[1].build = [](World& w) {
      ++built();
      note("build other");
      w.create(K::marker, 5, 5);
    };
    scenes_[1].after_build = [](World& w) {
      note("after build, markers " + std::to_string(w.count(K::marker)));
    };
    def(K::mover).update = [](World& w, Entity& e) {
      if (w.frames() < 2) return;
      w.goto_scene("other");
      e.field(0) = 1;  // the rule runs on after the request
      note("mover update done");
    };
    def(K::block).update = [](World&, Entity&) { note("block update"); };
    def(K::block).destroy = [](World&, Entity&) { note("block destroy"); };
    def(K::block).draw = [](World& w, Entity&) { w.paint().text(0, 0, "block"); };
  }
};

TEST_F(SceneTest, ASceneChangeTakesEffectOnceTheRequestingRuleHasFinished) {
  start();
  make(K::block, 0, 0);
  make(K::mover, 0, 0);
  make(K::block, 0, 0);
  frames(1);
  ASSERT_EQ(w().draw_list().world.size(), 2u);
  events().clear();
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"block update", "mover update done", "build other",
                                                "after build, markers 1"}));
  EXPECT_EQ(w().scene_name(), "other");
  EXPECT_EQ(w().scene_index(), 1);
  EXPECT_EQ(w().count(K::block), 0);
  EXPECT_EQ(w().count(K::marker), 1);
  EXPECT_EQ(w().view().width, 300);  // the new scene's initial view
  EXPECT_EQ(w().view().left, 70);
  // The cut frame drew nothing: the last complete frame is still the one to
  // show, through the view it was drawn with, not the new scene's.
  EXPECT_EQ(w().draw_list().world.size(), 2u);
  EXPECT_EQ(w().draw_list().view.x, 0);
  EXPECT_EQ(w().draw_list().view.w, 440);
}

TEST_F(SceneTest, EnterSceneSwitchesAtOnceAndEntitiesMadeByTheLayoutAreActive) {
  start();
  make(K::block, 0, 0);
  events().clear();
  w().enter_scene("other");
  EXPECT_EQ(built(), 1);
  EXPECT_EQ(events(), (std::vector<std::string>{"build other", "after build, markers 1"}));
  Entity* marker = w().first(K::marker);
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->active());
  w().enter_scene("nowhere");  // unknown names change nothing
  EXPECT_EQ(w().scene_name(), "other");
}

// ---------------------------------------------------------------- the view

struct FollowCase {
  const char* what;
  View view;
  Vec2 target;
  double want_left, want_top;
};

TEST_F(WorldTest, TheViewFollowsByTheLeastMoveAndStaysInsideTheScene) {
  auto view = [](double left, double top, double bx, double by) {
    View v;
    v.left = left;
    v.top = top;
    v.border_x = bx;
    v.border_y = by;
    return v;
  };
  const FollowCase cases[] = {
      {"centred by half-view borders", view(0, 0, 220, 165), {500, 500}, 280, 335},
      {"pulled up from below", view(100, 900, 220, 165), {500, 500}, 280, 335},
      {"clamped at the top left", view(300, 300, 220, 165), {10, 10}, 0, 0},
      {"clamped at the bottom right", view(0, 0, 220, 165), {990, 990}, 560, 670},
      {"inside the borders stays", view(200, 200, 100, 50), {400, 300}, 200, 200},
      {"past the right border", view(200, 200, 100, 50), {560, 300}, 220, 200},
      {"past the top border", view(200, 200, 100, 50), {400, 230}, 200, 180},
  };
  start();
  for (const FollowCase& c : cases) {
    Entity& e = make(K::marker, c.target.x, c.target.y);
    w().view() = c.view;
    w().view().follow = e.handle();
    // Asked for beforehand, the view the follow rule will give; asking moves nothing.
    const View predicted = w().followed_view();
    EXPECT_DOUBLE_EQ(w().view().left, c.view.left) << c.what;
    EXPECT_DOUBLE_EQ(w().view().top, c.view.top) << c.what;
    EXPECT_DOUBLE_EQ(predicted.left, c.want_left) << c.what;
    EXPECT_DOUBLE_EQ(predicted.top, c.want_top) << c.what;
    frames(1);
    EXPECT_DOUBLE_EQ(w().view().left, c.want_left) << c.what;
    EXPECT_DOUBLE_EQ(w().view().top, c.want_top) << c.what;
    w().destroy(e);
  }
}

TEST_F(WorldTest, TheViewFollowsAfterTheMotionStep) {
  start();
  Entity& e = make(K::marker, 500, 500);
  e.vspeed = 40;
  w().view().follow = e.handle();
  frames(1);
  EXPECT_DOUBLE_EQ(w().view().top, 540 - 165);
}

// ---------------------------------------------------------------- drawing

TEST_F(WorldTest, EntitiesAreDrawnByLayerThenCreationOrder) {
  def(K::block).sprite = "one";
  def(K::block).layer = 2;
  def(K::wall).sprite = "two";
  def(K::wall).layer = -1;
  def(K::marker).sprite = "four";
  start();
  make(K::block, 1, 0);
  make(K::marker, 2, 0);
  make(K::wall, 3, 0);
  make(K::block, 4, 0);
  make(K::wall, 5, 0).visible = false;  // hidden: not drawn
  make(K::mover, 6, 0);                 // no sprite: nothing to draw
  frames(1);
  std::vector<double> xs;
  for (const DrawCmd& cmd : w().draw_list().world) xs.push_back(std::get<SpriteCmd>(cmd).x);
  EXPECT_EQ(xs, (std::vector<double>{3, 2, 1, 4}));
}

TEST_F(WorldTest, TheDefaultDrawShowsTheSpriteAsTheEntityStands) {
  def(K::marker).sprite = "four";
  start();
  Entity& e = make(K::marker, 12.5, 30);
  e.anim_speed = 0;
  e.frame = 2.9;
  e.xscale = -1;
  e.yscale = 2;
  e.tint = kRed;
  e.alpha = 0.5;
  frames(1);
  ASSERT_EQ(w().draw_list().world.size(), 1u);
  const auto& s = std::get<SpriteCmd>(w().draw_list().world[0]);
  EXPECT_EQ(s.sprite, w().sprite("four"));
  EXPECT_EQ(s.frame, 2);
  EXPECT_EQ(s.x, 12.5);
  EXPECT_EQ(s.y, 30);
  EXPECT_EQ(s.xscale, -1);
  EXPECT_EQ(s.yscale, 2);
  EXPECT_EQ(s.tint, kRed);
  EXPECT_EQ(s.alpha, 0.5);
}

TEST_F(WorldTest, ADrawRuleReplacesTheSpriteAndTheOverlayPassEndsWithTheBanner) {
  def(K::marker).sprite = "one";
  def(K::marker).draw = [](World& w, Entity& e) { w.paint().text(e.x(), e.y(), "drawn"); };
  def(K::marker).draw_overlay = [](World& w, Entity&) { w.paint().text(1, 2, "overlay"); };
  start();
  make(K::marker, 40, 50);
  banner_.show(0, 100, 10);
  frames(1);
  const DrawList& d = w().draw_list();
  ASSERT_EQ(d.world.size(), 1u);
  EXPECT_EQ(std::get<TextCmd>(d.world[0]).text, "drawn");
  ASSERT_FALSE(d.overlay.empty());
  EXPECT_EQ(std::get<TextCmd>(d.overlay[0]).text, "overlay");
  std::vector<std::string> banner_texts;
  for (std::size_t i = 1; i < d.overlay.size(); ++i) {
    if (const auto* t = std::get_if<TextCmd>(&d.overlay[i])) banner_texts.push_back(t->text);
  }
  ASSERT_EQ(banner_texts.size(), 2u);
  EXPECT_EQ(banner_texts[0], "rockbore");
  banner_.hide();
  frames(1);
  EXPECT_EQ(w().draw_list().overlay.size(), 1u);
}

TEST_F(WorldTest, SpriteFramesAdvanceEveryFrameAndWrapKeepingTheFraction) {
  struct Case {
    const char* sprite;
    double start, speed;
    int frames;
    double want;
  } const cases[] = {
      {"two", 0, 0.25, 9, 0.25}, {"two", 1.999, 0.001, 1, 0.0}, {"two", 1.5, 0.75, 1, 0.25},
      {"four", 3.5, 1, 1, 0.5},  {"one", 0, 1, 3, 0},           {"four", 0.5, -1, 1, 3.5},
  };
  start();
  for (const Case& c : cases) {
    Entity& e = make(K::marker, 0, 0);
    e.sprite = w().sprite(c.sprite);
    e.frame = c.start;
    e.anim_speed = c.speed;
    frames(c.frames);
    EXPECT_NEAR(e.frame, c.want, 1e-9) << c.sprite << " from " << c.start;
    w().destroy(e);
  }
}

TEST_F(WorldTest, TextSettingsStaySetAcrossFrames) {
  def(K::marker).draw = [](World& w, Entity&) {
    if (w.frames() == 1) {
      w.paint().set_font(1);
      w.paint().set_color(kGreen);
      w.paint().set_align(Align::right);
    }
    w.paint().text(0, 0, "t");
  };
  start();
  make(K::marker, 0, 0);
  frames(2);
  const auto& t = std::get<TextCmd>(w().draw_list().world.at(0));
  EXPECT_EQ(t.font, 1);
  EXPECT_EQ(t.color, kGreen);
  EXPECT_EQ(t.align, Align::right);
}

// ---------------------------------------------------------------- pointer rules

TEST_F(WorldTest, PointerRulesRunForTheEntityUnderThePointerInWorldCoordinates) {
  def(K::marker).pointer_pressed = [](World&, Entity& e) {
    note("pressed " + std::to_string(int(e.x())));
  };
  def(K::marker).pointer_held = [](World&, Entity& e) {
    note("held " + std::to_string(int(e.x())));
  };
  def(K::marker).pointer_released = [](World&, Entity& e) {
    note("released " + std::to_string(int(e.x())));
  };
  start();
  make(K::marker, 200, 300);
  make(K::marker, 300, 300);
  w().view().left = 100;
  w().view().top = 200;
  // Screen fraction (0.25, 0.4) of a 440 x 330 view from (100, 200) is world (210, 332).
  input_.touch_down(Input::kMouse, {0.25, 0.4});
  frames(1);
  input_.touch_up(Input::kMouse);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"pressed 200", "held 200", "released 200"}));
}

// A press that changes the scene ends there: its hold and its release would
// otherwise act on whatever the next scene has under the pointer.
TEST_F(WorldTest, APressThatChangesTheSceneReachesNothingInTheNextOne) {
  def(K::marker).box = {0, 0, 50, 50};
  def(K::marker).pointer_pressed = [](World& w, Entity&) {
    note("marker pressed");
    w.goto_scene("other");
  };
  def(K::point).box = {0, 0, 2000, 2000};  // all of the other scene
  def(K::point).pointer_pressed = [](World&, Entity&) { note("point pressed"); };
  def(K::point).pointer_held = [](World&, Entity&) { note("point held"); };
  def(K::point).pointer_released = [](World&, Entity&) { note("point released"); };
  start();
  make(K::marker, 0, 0);
  input_.touch_down(Input::kMouse, {0.01, 0.01});
  frames(1);
  ASSERT_EQ(w().scene_name(), "other");
  make(K::point, 0, 0);
  frames(2);
  input_.touch_up(Input::kMouse);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker pressed"}));
  input_.touch_down(Input::kMouse, {0.01, 0.01});
  frames(1);
  input_.touch_up(Input::kMouse);
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker pressed", "point pressed", "point held",
                                                "point released"}));
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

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

namespace engine_test {
namespace {

// A backend fills the screen with the drawn scene's background colour first.
TEST_F(WorldTest, TheDrawListCarriesTheSceneBackground) {
  scenes_[1].background = kGreen;
  start();
  frames(1);
  EXPECT_EQ(w().draw_list().background, kBlack);
  w().enter_scene("other");
  frames(1);
  EXPECT_EQ(w().draw_list().background, kGreen);
}

}  // namespace
}  // namespace engine_test
