// The frame contract of the world: timers, the order of the phases, motion,
// scenes, the view, drawing and the pointer rules.
#include <gtest/gtest.h>

#include "tests/engine/world_fixture.h"

namespace engine_test {
namespace {

// ---------------------------------------------------------------- timers

std::vector<std::uint64_t>& firings() {
  // Lives in a function because the timer rules are lambdas without captures and can't reach a
  // test's own variables. The one vector lasts for the whole test program, so whoever reads it
  // must clear it first; TimerTest does so in its constructor.
  static std::vector<std::uint64_t> f;
  return f;
}

class TimerTest : public WorldTest {
 protected:
  // Gives markers a rule that records only timer 0. A test that needs another rule overwrites it
  // through def(), and must do that before start(), which is where the definitions are handed to
  // the registry.
  TimerTest() {
    firings().clear();
    def(K::marker).timer = [](World& w, Entity&, int timer) {
      if (timer == 0) firings().push_back(w.frames());
    };
  }
};

struct TimerCase {
  double setting;
  // Counted from the frame in which the timer was set; empty when it must not fire within the
  // frames run.
  std::vector<std::uint64_t> fires_on;  // frame numbers, counting from 1
};

TEST_F(TimerTest, ATimerSetToNFiresNFramesLaterOnceThenRests) {
  // A fractional setting fires on the first whole frame that reaches it: 7.5 on frame 8, 2.01 on
  // frame 3, 0.5 on frame 1. Zero and negative settings are timers at rest, so they have no
  // firings. The twelve frames run for each case go well past the latest one due, so a second
  // firing would show up as an extra entry.
  const TimerCase cases[] = {
      {1, {1}}, {3, {3}}, {7.5, {8}}, {0.5, {1}}, {2.01, {3}}, {0, {}}, {-1, {}}, {-4, {}},
  };
  start();
  for (const TimerCase& c : cases) {
    firings().clear();
    // The world's frame counter runs on from case to case, so firings are compared relative to
    // this point. The first frame after it counts as 1.
    const std::uint64_t base = w().frames();
    Entity& e = make(K::marker, 0, 0);
    e.timers[0] = c.setting;
    frames(12);
    std::vector<std::uint64_t> relative;
    for (std::uint64_t f : firings()) relative.push_back(f - base);
    EXPECT_EQ(relative, c.fires_on) << "timer set to " << c.setting;
    if (!c.fires_on.empty()) {
      // A fired timer rests at -1, not 0.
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
  // Set again after frame 3, it is due on frame 3 + 5 = 8. The old due frame, 5, must leave no
  // trace in the firings.
  e.timers[0] = 5;  // two frames before it was due
  frames(10);
  EXPECT_EQ(firings(), (std::vector<std::uint64_t>{8}));
}

TEST_F(TimerTest, ATimerRuleMayArmItsTimerAgain) {
  def(K::marker).timer = [](World& w, Entity& e, int timer) {
    firings().push_back(w.frames());
    // The timer has to be put to rest before its rule is called; putting it to rest afterwards
    // would wipe out the 3 written here. From the first firing on frame 2, the next ones come on 2
    // + 3 = 5 and 5 + 3 = 8, and the one after that, on 11, lies beyond the nine frames run.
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
    // Both timers are due on frame 1, and timer 0 goes first. Timer 1 then holds 2, so it must
    // neither fire on frame 1 nor have that frame counted against its new setting, which would
    // bring it to frame 2. It fires on 1 + 2 = 3.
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
  // Set from the highest index down, so that the log shows firing order comes from the index:
  // timers 3 and 0 are both due on frame 2, and 0 is reported first.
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
  // The entity at (500, 500) lies outside this region and freezes with its timer at 2, after one
  // frame has counted it down from 3. Ten frozen frames bring the world to frame 11; the two
  // frames after waking use up the remaining 2, so the rule fires on frame 13.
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
  // Each phase gets a rule that logs its name, and the setup below gives each of them a reason to
  // run in a single frame. The x in two of the entries places the motion step: update still sees
  // 100, while collision sees 110, after hspeed has been added.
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
  // With the view at the scene's origin this is world point (110, 110), which is on the mover at
  // (100, 100).
  input_.touch_down(Input::kMouse, {110.0 / 440, 110.0 / 330});
  frames(1);
  EXPECT_EQ(events(),
            (std::vector<std::string>{"timer", "key", "pointer pressed", "pointer held",
                                      "update at x 100", "collision at x 110", "draw", "overlay"}));
}

TEST_F(WorldTest, EntitiesCreatedDuringAPhaseTakePartFromTheNextPhaseOn) {
  def(K::mover).update = [](World& w, Entity&) {
    // The marker is created in the update phase, so it gets no update in that frame but is already
    // drawn in it. The count check keeps it to a single marker, so the second frame logs exactly
    // one update and one draw.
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
  // One frame of motion. want_h and want_v are the velocity after the frame and also the distance
  // moved in it, because the position changes by the new velocity, not the old one. Directions are
  // in degrees: 0 is right, 90 is up and 270 is down.
  const char* what;
  double hspeed, vspeed, friction, gravity, gravity_direction;
  double want_h, want_v;
};

TEST_F(WorldTest, TheMotionStepAppliesFrictionThenGravityThenMoves) {
  // Friction shortens the velocity as a whole, not each axis: (3, 4) has length 5, friction 1
  // makes it 4, and scaling both parts by 4/5 gives (2.4, 3.2). A friction larger than the speed
  // stops the entity instead of turning it round.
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
    // Compared exactly, because a cosine of 270 degrees computed in floating point is a tiny
    // number rather than 0 and would let a falling entity drift sideways. The fall itself is 1.23
    // times 1, 3, 6, 10 and 15 after the five frames.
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
  // Velocity (3, 4) points right and down on the screen. Since angles grow from right towards up,
  // it lies 53.13 degrees below 0, which is reported as about 306.87 and not as a negative angle.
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
  // The velocity is now (0, 0), from which no direction can be worked out, so the entity has to
  // remember the 180 it had before friction stopped it.
  e.set_speed(3);
  EXPECT_NEAR(e.hspeed, -3, 1e-12);
  EXPECT_NEAR(e.vspeed, 0, 1e-12);
}

TEST_F(WorldTest, MoveTowardsSetsTheVelocityAtThePoint) {
  start();
  Entity& e = make(K::marker, 100, 100);
  // The offset to the point is (30, 40), of length 50, so a speed of 10 splits into (6, 8).
  World::move_towards(e, 130, 140, 10);
  EXPECT_NEAR(e.hspeed, 6, 1e-12);
  EXPECT_NEAR(e.vspeed, 8, 1e-12);
}

// ---------------------------------------------------------------- scenes

int& built() {
  static int n = 0;
  return n;
}

class SceneTest : public WorldTest {
 protected:
  // The scenes are changed here, before start() passes them to the world. "other" gets a view
  // unlike the default one, so a test can tell whether the new scene's view has been taken over.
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
      // Waits for the second frame so that the first one completes and leaves a draw list to
      // compare with.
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
  // The mover sits between two blocks in creation order. The first block updates, the mover
  // finishes its rule after asking for the change, and the second block no longer gets its turn.
  // Neither block logs a destroy: leaving a scene drops its entities without running their destroy
  // rules.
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
  // The view is 440 x 330 in a 1000 x 1000 scene, so left can reach 560 and top 670. Past the
  // right border: with left 200 and border 100 the target may go to 540, and at 560 it pulls the
  // view 20 to the right, to 220. Past the top border: the limit is 200 + 50 = 250, and 230 pulls
  // top up by 20, to 180.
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
    // Set after the line above, which replaces the whole view and its follow handle with it.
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
  // 540 is the position after the motion step. Following before the move would give 500 - 165 =
  // 335 and leave the view a frame behind.
  EXPECT_DOUBLE_EQ(w().view().top, 540 - 165);
}

// ---------------------------------------------------------------- drawing

// Three kinds on three layers: wall below, marker at 0, block above.
class LayerTest : public WorldTest {
 protected:
  LayerTest() {
    def(K::block).sprite = "one";
    def(K::block).layer = 2;
    def(K::wall).sprite = "two";
    def(K::wall).layer = -1;
    def(K::marker).sprite = "four";
  }
  // The x of every sprite the last frame drew, in drawing order.
  std::vector<double> drawn_xs() {
    std::vector<double> xs;
    // std::get throws when a command is not a sprite, so this only suits tests whose world pass
    // draws nothing but sprites.
    for (const DrawCmd& cmd : w().draw_list().world) xs.push_back(std::get<SpriteCmd>(cmd).x);
    return xs;
  }
};

TEST_F(LayerTest, EntitiesAreDrawnByLayerThenCreationOrder) {
  start();
  // The x positions serve as name tags. The wall (3) on layer -1 comes first, then the marker (2)
  // on 0, then the two blocks (1 and 4) on layer 2 in the order they were made.
  make(K::block, 1, 0);
  make(K::marker, 2, 0);
  make(K::wall, 3, 0);
  make(K::block, 4, 0);
  make(K::wall, 5, 0).visible = false;  // hidden: not drawn
  make(K::mover, 6, 0);                 // no sprite: nothing to draw
  frames(1);
  EXPECT_EQ(drawn_xs(), (std::vector<double>{3, 2, 1, 4}));
}

// The order by layer is kept from frame to frame while nothing changes; each
// change between frames must show in the next frame's order.
TEST_F(LayerTest, TheDrawOrderFollowsEveryChangeBetweenFrames) {
  start();
  make(K::block, 1, 0);
  make(K::marker, 2, 0);
  Entity& wall = make(K::wall, 3, 0);
  make(K::block, 4, 0);
  struct Step {
    const char* what;
    void (*change)(World&, Entity& wall);
    std::vector<double> xs;
  };
  // The steps build on each other, so their order matters and a new one changes what the later
  // ones must expect.
  const Step steps[] = {
      {"as made", [](World&, Entity&) {}, {3, 2, 1, 4}},
      {"nothing changed", [](World&, Entity&) {}, {3, 2, 1, 4}},
      {"one created", [](World& w, Entity&) { w.create(K::wall, 5, 0); }, {3, 5, 2, 1, 4}},
      {"frozen",
       [](World& w, Entity&) {
         // The right edge at 4.5 leaves out only the wall created at x 5 in the step before.
         w.deactivate_outside({0, 0, 4.5, 50}, nullptr);
       },
       {3, 2, 1, 4}},
      {"a kind changed to a higher layer",
       [](World& w, Entity& wall) { w.change_kind(wall, K::block, false); },
       {2, 1, 3, 4}},
      {"woken", [](World& w, Entity&) { w.activate_all(); }, {5, 2, 1, 3, 4}},
      {"destroyed", [](World& w, Entity& wall) { w.destroy(wall); }, {5, 2, 1, 4}},
      {"after the sweep", [](World&, Entity&) {}, {5, 2, 1, 4}},
  };
  for (const Step& step : steps) {
    step.change(w(), wall);
    frames(1);
    EXPECT_EQ(drawn_xs(), step.xs) << step.what;
  }
}

TEST_F(WorldTest, TheDefaultDrawShowsTheSpriteAsTheEntityStands) {
  def(K::marker).sprite = "four";
  start();
  Entity& e = make(K::marker, 12.5, 30);
  // Stops the animation, so that frame is still 2.9 when drawn. The command then carries 2: the
  // fraction is cut off, not rounded.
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
  // Starts at 1 because entry 0 is the marker's own overlay text. The banner may also add commands
  // that are not text, and get_if passes over those.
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
    // Only the first frame chooses font, colour and alignment. The list read below is that of the
    // second frame, so its text has them only if they were carried over.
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
  // The first of these frames runs the release rule; the second shows that neither the hold nor
  // the release is repeated.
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
  // World point (4.4, 3.3), inside the marker's box here and inside the point's box in the next
  // scene, so only the scene change can keep the point's rules from running.
  input_.touch_down(Input::kMouse, {0.01, 0.01});
  frames(1);
  ASSERT_EQ(w().scene_name(), "other");
  // The pointer is still down while the point stands under it for two frames, and is then lifted.
  // None of this may reach the point, since the press began in the previous scene.
  make(K::point, 0, 0);
  frames(2);
  input_.touch_up(Input::kMouse);
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker pressed"}));
  // A fresh press reaches the point as usual, with press and hold in one frame and the release in
  // the next, so the earlier press is ignored only until it is let go.
  input_.touch_down(Input::kMouse, {0.01, 0.01});
  frames(1);
  input_.touch_up(Input::kMouse);
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"marker pressed", "point pressed", "point held",
                                                "point released"}));
}

// A backend fills the screen with the drawn scene's background colour first.
TEST_F(WorldTest, TheDrawListCarriesTheSceneBackground) {
  scenes_[1].background = kGreen;
  start();
  frames(1);
  EXPECT_EQ(w().draw_list().background, kBlack);
  w().enter_scene("other");
  // The draw list belongs to the last frame drawn, so the new scene's background appears in it
  // only once a frame has run there.
  frames(1);
  EXPECT_EQ(w().draw_list().background, kGreen);
}

}  // namespace
}  // namespace engine_test
