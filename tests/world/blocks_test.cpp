/*
 * Pins down how blocks crack, fog over, take damage and break. The rules for cracks, fog and the
 * lighting radius are plain functions, checked from tables of numbers. The rest needs a running
 * game scene: Blocks digs the robot into a pocket of known dirt, while Surface leaves it where the
 * scene puts it. Some tests call the world functions directly, so the effect of a single call
 * shows. Others change the state, run a frame and then count the sprites drawn at a cell, which
 * tells which layers lie on top of each other.
 */
#include "world/blocks.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/registry.h"
#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using testing_support::GameFixture;
using world::Cracks;

// The overlay depends on the current hit points and on the maximum recorded at creation. Half
// starts at c, which in these cases is half the maximum rounded up: 3 gives 2, 7 gives 4 and 15
// gives 8. Nearly takes over at 1 and still holds at 0, while 1.5 is above 1 and stays at half. An
// ore that inherits a larger maximum from its dirt can therefore look cracked before it is hit, as
// with 7 of 20.
TEST(Cracks, OverlaysFollowHitPointsAgainstTheRecordedMaximum) {
  struct Case {
    const char* what;
    double hp;
    double hp_max;
    Cracks cracks;
  };
  const Case cases[] = {
      {"fresh dirt", 3, 3, Cracks::none},
      {"dirt after one hit (c = 2)", 2, 3, Cracks::half},
      {"dirt after two hits", 1, 3, Cracks::nearly},
      {"gold made from dirt40000, above c = 8", 9, 15, Cracks::none},
      {"gold made from dirt40000, at c = 8", 8, 15, Cracks::half},
      {"coal made from dirt50000 shows half from the start", 7, 20, Cracks::half},
      {"coal drawn at creation", 7, 7, Cracks::none},
      {"coal at c = 4", 4, 7, Cracks::half},
      {"a fraction above 1", 1.5, 50, Cracks::half},
      {"at 0 before the break", 0, 3, Cracks::nearly},
  };
  for (const Case& c : cases) EXPECT_EQ(world::cracks_for(c.hp, c.hp_max), c.cracks) << c.what;
}

// Two rules apply in order. While the robot's y is at or above the threshold height (y grows
// downwards, so robot_y <= threshold), the block is fogged whatever the distance. Once the robot
// is deeper, the straight-line distance is compared with the radius, and only a distance strictly
// beyond it fogs.
TEST(Fog, ThresholdAndLightingRadiusDecide) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double threshold;
    double robot_y;
    // This is the free space between the two, not the distance between their centres: a neighbour
    // has 0, a block two cells away 50 and one three cells away 100.
    engine::Vec2 apart;  // the block and the robot on each axis
    double radius;
    bool fogged;
  };
  // Worked distances: {40, 40} is about 56.6 apart, beyond 46.5, though each side alone is within
  // it. {50, 50} is about 70.7, within 93. With a NaN on one axis the distance is NaN too, and
  // since a comparison with NaN is false, the block counts as not fogged.
  const Case cases[] = {
      {"never-fogged kind", world::kNeverFogged, 150, {500, 0}, 46.5, false},
      {"robot at the threshold: in full", 200, 200, {0, 0}, 46.5, true},
      {"robot just below: by radius, near", 200, 250, {0, 0}, 46.5, false},
      {"by radius: two cells away at level 1", 200, 250, {50, 0}, 46.5, true},
      {"by radius: two cells below at level 1", 200, 250, {0, 50}, 46.5, true},
      {"by radius: two cells away at level 2", 200, 250, {50, 0}, 93, false},
      {"by radius: two cells diagonally at level 2", 200, 250, {50, 50}, 93, false},
      {"by radius: each side within, the diagonal beyond", 200, 250, {40, 40}, 46.5, true},
      {"by radius: just at the radius on one side", 200, 250, {46.5, 0}, 46.5, false},
      {"by radius: three cells away at level 2", 200, 250, {100, 0}, 93, true},
      {"by radius: a side beyond, the other unknown", 200, 250, {100, kNaN}, 93, false},
      {"stone by radius from y 200", 199, 200, {0, 0}, 46.5, false},
      {"deeper dirt still in full at y 250", 250, 250, {0, 0}, 46.5, true},
      {"deeper dirt by radius at y 300", 250, 300, {0, 0}, 46.5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world::fogged(c.threshold, c.robot_y, c.apart, c.radius), c.fogged) << c.what;
  }
}

TEST(Fog, RadiusGrowsWithTheLightingLevel) {
  // The radius is 46.5 px per level. Level 1 falls just short of one 50 px cell, so it clears only
  // blocks that touch the robot; level 2, at 93, spans one cell in between but not two (100).
  const double radii[] = {46.5, 93, 139.5, 186, 232.5};
  for (int level = 1; level <= 5; ++level) {
    EXPECT_DOUBLE_EQ(world::lighting_radius(level), radii[level - 1]) << level;
  }
}

// ---- In the game scene: a robot in a dug cell with known blocks around it.

class Blocks : public GameFixture {
 protected:
  static constexpr double kX = 600;
  static constexpr double kY = 1000;

  // Dirt in the 5 × 5 cells around (x, y), the robot in the middle one. Set up
  // before any frame runs, while every block is still active.
  void SetUp() override {
    // The scene has to exist before the pocket can replace its blocks.
    enter_game();
    pocket(kX, kY);
  }
  void pocket(double x, double y) {
    for (double dy = -100; dy <= 100; dy += 50) {
      for (double dx = -100; dx <= 100; dx += 50) {
        // The middle cell is left out because the robot goes there; the other 24 cells become
        // dirt, so the tests do not depend on what the scene had placed.
        if (dx != 0 || dy != 0) put_exactly(Kind::dirt, x + dx, y + dy);
      }
    }
    clear(x, y);
    robot().set_position(x, y);
    frames(1);  // the camera comes down
    // The robot must rest exactly on the floor of its cell after the frame. The tests compute
    // block positions and gaps from kX and kY, so a robot that had moved would make their numbers
    // meaningless.
    ASSERT_EQ(robot().x(), x);
    ASSERT_EQ(robot().y(), y);
  }
  engine::Entity& block(double x, double y) {
    // Entities are placed by their top left corner. Adding 25 asks at the centre of the 50 px
    // cell, away from the edges it shares with its neighbours.
    engine::Entity* e = at(x + 25, y + 25);
    EXPECT_NE(e, nullptr) << x << "," << y;
    return *e;
  }
};

TEST_F(Blocks, ATapHitsOnlyTheFourNeighboursOfTheRobot) {
  struct Case {
    const char* what;
    double dx, dy;
    bool hit;
  };
  const Case cases[] = {
      {"under", 0, 50, true},
      {"over", 0, -50, true},
      {"right", 50, 0, true},
      {"left", -50, 0, true},
      {"two cells right", 100, 0, false},
      {"two cells under", 0, 100, false},
      {"diagonal", 50, 50, false},
      {"diagonal over", -50, -50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Entity& b = block(kX + c.dx, kY + c.dy);
    // The sound count keeps growing across the cases, so each case compares it with the count
    // taken just before its own tap.
    const int sounds = audio().starts("player_mines_block");
    world::tap_block(w(), b);
    EXPECT_EQ(b.hp, c.hit ? 2 : 3);
    EXPECT_EQ(audio().starts("player_mines_block") - sounds, c.hit ? 1 : 0);
    b.hp = 3;
  }
}

TEST_F(Blocks, TheBlockOverTheRobotNeedsAGapBelow25) {
  // The cell below is emptied so that the robot can be lowered into it without overlapping a
  // block.
  clear(kX, kY + 50);
  engine::Entity& over = block(kX, kY - 50);
  struct Case {
    double robot_y;
    bool hit;
  };
  // The upper block ends at kY, so the offset added to kY is the gap itself: 24.9 still hits and
  // exactly 25 misses. No frame runs in the loop, so the robot stays at the height it was given.
  const Case cases[] = {
      {kY, true}, {kY + 20, true}, {kY + 24.9, true}, {kY + 25, false}, {kY + 30, false}};
  for (const Case& c : cases) {
    robot().set_y(c.robot_y);
    over.hp = 3;
    world::tap_block(w(), over);
    EXPECT_EQ(over.hp, c.hit ? 2 : 3) << "robot at y " << c.robot_y;
  }
}

TEST_F(Blocks, ATapMissesWhenAnotherEntityCoversThePoint) {
  // A second block over the cell under the robot: the point query finds the
  // one created earlier, so only that one can be hit.
  engine::Entity& under = block(kX, kY + 50);
  engine::Entity& cover = w().create(Kind::copper, kX, kY + 50);
  world::tap_block(w(), cover);
  EXPECT_EQ(cover.hp, 10) << "the cover is not what the query finds";
  world::tap_block(w(), under);
  // A value of 2 and not 1 also shows that the earlier tap on the cover did not pass through to
  // this block.
  EXPECT_EQ(under.hp, 2);
}

TEST_F(Blocks, DirtShowsItsCracksAndBreaksOnTheThirdTap) {
  const double bx = kX;
  const double by = kY + 50;
  // The third tap destroys the block, so the test keeps a handle, which then yields null, and no
  // reference to the entity.
  const engine::Handle h = block(bx, by).handle();
  tap(bx + 25, by + 25);
  EXPECT_EQ(w().get(h)->hp, 2);
  frames(1);
  EXPECT_EQ(sprites_drawn("half", bx, by), 1);
  EXPECT_EQ(sprites_drawn("nearly", bx, by), 0);
  EXPECT_EQ(sprites_drawn("dirt", bx, by), 1);

  tap(bx + 25, by + 25);
  frames(1);
  EXPECT_EQ(sprites_drawn("half", bx, by), 1);
  EXPECT_EQ(sprites_drawn("nearly", bx, by), 1);
  EXPECT_EQ(sprites_drawn("dirt", bx, by), 2) << "the base again, over half";

  const double energy = s().player_energy;
  pointer_down(bx + 25, by + 25);
  frames(1);
  pointer_up();
  EXPECT_EQ(w().get(h), nullptr) << "broken in the frame of the third tap";
  EXPECT_EQ(s().player_cargo_dirt, 1);
  // Breaking dirt costs 0.01, and taking it into the hold costs another 0.25.
  EXPECT_NEAR(s().player_energy, energy - 0.01 - 0.25, 1e-9);
  EXPECT_EQ(s().newDestroyedType, Kind::dirt);
  EXPECT_EQ(audio().starts("player_mines_and_destroys_block") > 0, true);
}

TEST_F(Blocks, OnItsLastHitPointOnlyTheEntryDirtKeepsHalfShowing) {
  // Plain dirt draws its base again before `nearly`, hiding `half`; the entry
  // dirt draws `nearly` straight over `half`.
  struct Case {
    Kind kind;
    double hp;
    int bases, half, nearly;
  };
  const Case cases[] = {
      {Kind::dirt, 2, 1, 1, 0},       {Kind::dirt, 1, 2, 1, 1},   {Kind::dirt_entry, 2, 1, 1, 0},
      {Kind::dirt_entry, 1, 1, 1, 1}, {Kind::copper, 5, 1, 1, 0}, {Kind::copper, 1, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(core::name_of(c.kind)) + " at hp " + std::to_string(c.hp));
    engine::Entity& b = put_exactly(c.kind, kX + 50, kY);
    // Only hp is lowered. The recorded maximum stays as it was at creation, so copper at 5 of 10
    // is just at half.
    b.hp = c.hp;
    frames(1);
    const std::string_view base = world::block_kind(c.kind)->sprite;
    EXPECT_EQ(sprites_drawn(base, kX + 50, kY), c.bases);
    EXPECT_EQ(sprites_drawn("half", kX + 50, kY), c.half);
    EXPECT_EQ(sprites_drawn("nearly", kX + 50, kY), c.nearly);
  }
}

// One tap has to take at least the 3 hit points of fresh dirt, and the block must be gone and
// credited within that same frame.
TEST_F(Blocks, AStrongPickaxeBreaksOnTheFirstTap) {
  s().player_shop_mining[2].level = 3;
  frames(1);
  const engine::Handle h = block(kX + 50, kY).handle();
  pointer_down(kX + 75, kY + 25);
  frames(1);
  pointer_up();
  EXPECT_EQ(w().get(h), nullptr);
  EXPECT_EQ(s().player_cargo_dirt, 1);
}

TEST_F(Blocks, AFullHoldStillBreaksButCreditsNothing) {
  s().player_cargo_iron = 10;  // cargo level 1 holds 10
  s().player_energy = 50;
  // Cleared first, so that the later check can only see a value set by this break.
  s().newDestroyedType.reset();
  const int sounds = audio().starts("player_mines_and_destroys_block");
  engine::Entity& b = block(kX - 50, kY);
  const engine::Handle h = b.handle();
  // No tap is involved: a block with no hit points left is broken by the next frame.
  b.hp = 0;
  frames(1);
  EXPECT_EQ(w().get(h), nullptr);
  EXPECT_EQ(s().player_cargo_dirt, 0);
  EXPECT_EQ(core::currentCargoTotal(s()), 10);
  EXPECT_NEAR(s().player_energy, 50 - 0.01, 1e-9) << "no 0.25 for a full hold";
  EXPECT_EQ(s().newDestroyedType, Kind::dirt);
  EXPECT_EQ(audio().starts("player_mines_and_destroys_block") - sounds, 1);
}

TEST_F(Blocks, CoalRefuelsARobotRunningLowInsteadOfFillingTheHold) {
  struct Case {
    double energy;
    double energy_after;
    double coal_after;
  };
  // Destroying coal costs 0.1 before the choice is made. From 74.95 that leaves 74.85, below 75,
  // so 25 is added for 99.85 and the hold gets nothing. From 75.2 it leaves 75.1, so the coal goes
  // into the hold and the 0.25 brings the energy to 74.85.
  const Case cases[] = {
      {74.95, 99.85, 0},  // 74.85 after the destroy rule: below 75, so refuelled
      {75.2, 74.85, 1},   // 75.1 after it: credited, and the 0.25 spent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    engine::Entity& coal = put(Kind::coal, kX + 50, kY);
    s().player_cargo_coal = 0;
    s().player_energy = c.energy;
    coal.hp = 0;
    world::break_if_spent(w(), coal);
    EXPECT_NEAR(s().player_energy, c.energy_after, 1e-9);
    EXPECT_EQ(s().player_cargo_coal, c.coal_after);
    EXPECT_EQ(s().newDestroyedType, Kind::coal);
  }
}

TEST_F(Blocks, LaserWearPerFrameOfContactByKind) {
  // The 5 and 10 in the table are once and twice this value, so they must change along with it.
  s().player_pickaxe = 5;
  struct Case {
    Kind kind;
    double wear;  // 0: no rule at all, the bolt passes
  };
  const Case cases[] = {
      {Kind::dirt_entry, 5}, {Kind::dirt, 5},   {Kind::dirt10000, 5}, {Kind::dirt50000, 5},
      {Kind::coal, 5},       {Kind::copper, 5}, {Kind::iron, 5},      {Kind::gold, 10},
      {Kind::diamond, 10},   {Kind::stone, 0},  {Kind::bedrock, 0},   {Kind::topdirt, 0},
  };
  engine::Entity& bolt = w().create(Kind::player_laser, kX + 25, kY + 26);
  for (const Case& c : cases) {
    SCOPED_TRACE(core::name_of(c.kind));
    const engine::CollisionRule rule = core::kinds().collision(c.kind, Kind::player_laser);
    if (c.wear == 0) {
      EXPECT_EQ(rule, nullptr);
      continue;
    }
    ASSERT_NE(rule, nullptr);
    engine::Entity& b = put_exactly(c.kind, kX + 50, kY);
    const double hp = b.hp;
    // The rule is called by hand, once and without a frame, so the bolt does not move and no block
    // breaks. The hit points may go below 0: dirt ends at 3 - 5 = -2.
    rule(w(), b, bolt);
    EXPECT_DOUBLE_EQ(b.hp, hp - c.wear);
  }
}

TEST_F(Blocks, TouchDigNeedsDownAndMPressedTogether) {
  engine::Entity& b = put_exactly(Kind::dirt, kX, kY);  // in the robot's own cell: they overlap
  struct Case {
    const char* what;
    bool down, m;
    double hp_after;
  };
  const Case cases[] = {
      {"Down alone", true, false, 3}, {"M alone", false, true, 3}, {"both", true, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refilled for each case, so that a hit in one does not carry over into the next.
    b.hp = 3;
    if (c.down) input().key_down(engine::key::down);
    if (c.m) input().key_down(engine::key::letter('M'));
    frames(1);
    input().key_up(engine::key::down);
    input().key_up(engine::key::letter('M'));
    // The hit points are read after this second frame, so it also shows that one press of both
    // keys costs one hit point and not one per frame.
    frames(1);  // held keys are no longer pressed
    EXPECT_EQ(b.hp, c.hp_after);
  }
}

// The overlap and the keys are the same as those that cost dirt a hit point, yet copper keeps all
// 10.
TEST_F(Blocks, OresAreNotTouchDug) {
  engine::Entity& b = put(Kind::copper, kX, kY);
  input().key_down(engine::key::down);
  input().key_down(engine::key::letter('M'));
  frames(1);
  EXPECT_EQ(b.hp, 10);
}

TEST_F(Blocks, FogLiftsWithinTheLightingRadius) {
  struct Case {
    double level;
    double dx, dy;
    bool fogged;
  };
  // At this depth the radius decides for dirt. Blocks touching the robot, diagonals included, have
  // a gap of 0. At an offset of 100 the gap is 50, beyond 46.5 but within 93, and even the
  // diagonal of about 70.7 clears at level 2.
  const Case cases[] = {
      {1, 50, 0, false},  {1, 50, 50, false},   {1, 100, 0, true},      {1, 100, 100, true},
      {2, 100, 0, false}, {2, 100, 100, false}, {2, -100, -100, false},
  };
  for (const Case& c : cases) {
    s().player_shop_mining[0].level = c.level;
    frames(1);
    EXPECT_EQ(sprites_drawn("fog_block", kX + c.dx, kY + c.dy), c.fogged ? 1 : 0)
        << "level " << c.level << " at " << c.dx << "," << c.dy;
  }
  // Three cells away at level 2.
  put_exactly(Kind::dirt, kX + 150, kY);
  frames(1);
  EXPECT_EQ(sprites_drawn("fog_block", kX + 150, kY), 1);
}

// Each kind beside a robot at the given height: fogged in full, or by radius.
TEST_F(Blocks, FogThresholdsByRobotHeight) {
  struct Case {
    double robot_y;
    Kind kind;
    bool fogged;
  };
  // The block always touches the robot, so the radius alone would never fog it: fog here means the
  // robot has not yet passed the threshold of that kind. The heights only increase, because each
  // new height clears the floor that the previous one stood on.
  const Case cases[] = {
      {200, Kind::dirt, true},       {200, Kind::coal, true},      {200, Kind::copper, true},
      {200, Kind::stone, false},     {250, Kind::dirt, false},     {250, Kind::coal, false},
      {250, Kind::copper, false},    {250, Kind::dirt10000, true}, {250, Kind::iron, true},
      {250, Kind::gold, true},       {250, Kind::diamond, true},   {250, Kind::dirt_entry, false},
      {300, Kind::dirt10000, false}, {300, Kind::iron, false},     {300, Kind::diamond, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(core::name_of(c.kind)) + " at " + std::to_string(c.robot_y));
    const double x = 850;
    // Gives the robot a floor; without one it could fall during the frame and be measured at the
    // wrong height.
    put(Kind::dirt, x, c.robot_y + 50);
    clear(x, c.robot_y);
    robot().set_position(x, c.robot_y);
    put_exactly(c.kind, x + 50, c.robot_y);
    frames(1);
    ASSERT_EQ(robot().y(), c.robot_y);
    EXPECT_EQ(sprites_drawn("fog_block", x + 50, c.robot_y), c.fogged ? 1 : 0);
  }
}

class Surface : public GameFixture {
 protected:
  void SetUp() override {
    enter_game();
    frames(1);
  }
};

TEST_F(Surface, EverythingIsFoggedButTheSurfaceCoalAndTheTopBorderStones) {
  ASSERT_EQ(robot().y(), 150);
  // The block under the robot, right beside it.
  EXPECT_EQ(sprites_drawn("fog_block", 950, 200), 1);
  // The two surface coal cells show through: coal drawn again over the fog.
  for (double x : {550.0, 650.0}) {
    EXPECT_EQ(sprites_drawn("fog_block", x, 150), 1) << x;
    EXPECT_EQ(sprites_drawn("coal", x, 150), 2) << x;
  }
  for (double x : {0.0, 1200.0}) {
    for (double y : {100.0, 150.0, 200.0}) {
      // Drawn twice means once as the block and once more over the fog; a count of 1 together with
      // a fog sprite means it stays hidden.
      EXPECT_EQ(sprites_drawn("stone", x, y), 2) << x << "," << y;
    }
    EXPECT_EQ(sprites_drawn("stone", x, 250), 1) << "only the top three show";
    EXPECT_EQ(sprites_drawn("fog_block", x, 250), 1);
  }
}

TEST_F(Surface, ASurfaceCoalCracksFromHalfItsOwnHitPoints) {
  // The scene places the two surface coals directly: each records its own 7
  // hit points, so `half` shows from 4 down (c = 4) and `nearly` from 1.
  struct Case {
    double hp;
    int half;
    int nearly;
  };
  // The values 5 and 4 lie on either side of the step to half, and 2 and 1 on either side of the
  // step to nearly.
  const Case cases[] = {{7, 0, 0}, {5, 0, 0}, {4, 1, 0}, {2, 1, 0}, {1, 1, 1}};
  for (double x : {550.0, 650.0}) {
    engine::Entity* coal = at(x + 25, 175);
    ASSERT_NE(coal, nullptr) << x;
    ASSERT_EQ(core::kind_of(coal->kind()), Kind::coal) << x;
    EXPECT_EQ(coal->hp, 7) << x;
    EXPECT_EQ(coal->hp_max, 7) << x;
    for (const Case& c : cases) {
      coal->hp = c.hp;
      frames(1);
      EXPECT_EQ(sprites_drawn("half", x, 150), c.half) << x << " at hp " << c.hp;
      EXPECT_EQ(sprites_drawn("nearly", x, 150), c.nearly) << x << " at hp " << c.hp;
    }
  }
}

TEST_F(Surface, BorderStonesShowOnlyWhileTheRobotIsAboveRow175) {
  // Dig down one cell: the robot rests at y 200.
  clear(950, 200);
  // The fall takes several frames, and the check on y makes sure that the robot has landed before
  // the sprites are counted.
  frames(60);
  ASSERT_EQ(robot().y(), 200);
  // At y 200 the second drawing over the fog is gone. The robot has also passed the stone
  // threshold of 199, but this stone is far beyond the lighting radius and so remains fogged.
  EXPECT_EQ(sprites_drawn("stone", 0, 100), 1);
  EXPECT_EQ(sprites_drawn("fog_block", 0, 100), 1);
}

}  // namespace
