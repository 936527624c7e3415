#include "player/hazards.h"

#include <array>
#include <limits>

#include "core/game_state.h"
#include "core/scenes.h"
// Up to the economy: a death closes an open shop panel, which the scene change
// would otherwise drop without its key regions.
#include "economy/shop.h"
#include "persistence/save.h"
#include "player/robot.h"

namespace player {

namespace {

using engine::kTolerance;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSurface = 200;  // below this y the robot is underground
constexpr double kDepthEvery = 900;
constexpr double kFallAllowed = 300;
constexpr double kFallPerPixel = 0.035;
constexpr double kFallPerBuildLevel = 1.5;

// Depth damage by the robot's y, before division by the build level. Every band
// is open at both ends: a robot exactly on a boundary (1000, 3000, 7500, 12500)
// or at 15000 and below takes nothing.
struct DepthBand {
  double above;  // y > above
  double below;  // y < below
  double damage;
};
// clang-format off
constexpr std::array kDepthBands = {
  //        y >    y <     damage
  DepthBand{-kInf,  1000,   1},
  DepthBand{ 1000,  3000,   3},
  DepthBand{ 3000,  7500,   5},
  DepthBand{ 7500, 12500,  10},
  DepthBand{12500, 15000,  15},
};
// clang-format on

constexpr double depth_damage_at(double y) {
  for (const DepthBand& b : kDepthBands) {
    if (y > b.above + kTolerance && y < b.below - kTolerance) return b.damage;
  }
  return 0;
}

// The build level divides depth damage and adds to fall damage. A save that
// holds a level of 0 or below (hand-edited) would make depth damage infinite
// or let a fall heal the robot; such a level counts as 1 here. The stored value is left as it is.
double damage_level(const core::GameState& s) {
  const double level = s.build_level();
  return level > 0 ? level : 1;
}

}  // namespace

void death_test(engine::World& w, engine::Entity&) {
  core::GameState& s = core::state(w);
  if (s.player_health > kTolerance) return;
  persistence::resetGame(w);
  // The scene change discards the entities without their destroy rules; an
  // open shop panel and its item screens, and an open specials toolbar, must
  // still take their key regions with them.
  economy::destroyShop(w);
  w.destroy_all(core::Kind::shop_specials_toolbar);
  w.goto_scene(core::scene_name(core::kSceneMainMenu));
}

void arm_depth_timer(engine::World&, engine::Entity& robot) {
  if (robot.y() > kSurface + kTolerance && robot.timers[kDepthTimer] < 0) {
    robot.timers[kDepthTimer] = kDepthEvery;
  }
}

void depth_damage(engine::World& w, engine::Entity& robot) {
  core::GameState& s = core::state(w);
  s.player_health -= depth_damage_at(robot.y()) / damage_level(s);
}

void fall_damage(engine::World& w, engine::Entity& robot) {
  core::GameState& s = core::state(w);
  if (robot.gravity != 0 || robot.vspeed != 0) return;  // not at rest
  s.standHeight = robot.y();
  if (s.hoverMax > 0 && s.standHeight > 0 &&
      s.standHeight - s.hoverMax > kFallAllowed + kTolerance) {
    s.player_health -=
        (s.standHeight - s.hoverMax) * kFallPerPixel + damage_level(s) * kFallPerBuildLevel;
    s.hoverMax = robot.y();
    s.standHeight = robot.y();
  }
}

}  // namespace player
