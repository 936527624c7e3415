// The game scene's cost: building a fresh world (every plain dirt reseeds the
// generator 1000 times before its draw) and one frame of play, at the surface
// and 100 rows down, with every rule and the draw list; the same deep frame at
// night among ghosts and bolts; a frame after a teleport home from deep down;
// and what frozen laser bolts cost a frame and an activation pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "core/kinds.h"
#include "core/session.h"
#include "economy/specials.h"
#include "engine/headless/recording_audio.h"
#include "hazards/ghost.h"
#include "player/camera.h"
#include "player/robot.h"
#include "sky/clock.h"

namespace {

using core::Kind;

class Game {
 public:
  Game() : audio_(assets::kSounds, 60) {
    std::string templ = (std::filesystem::temp_directory_path() / "rockbore-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    dir_ = templ;
    session_ = std::make_unique<core::Session>(audio_,
                                               core::Session::Options{.save_dir = dir_, .seed = 1});
  }
  ~Game() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::World& world() { return session_->world(); }
  core::GameState& state() { return session_->state(); }

 private:
  engine::RecordingAudio audio_;
  std::filesystem::path dir_;
  std::unique_ptr<core::Session> session_;
};

void BM_FreshWorld(benchmark::State& st) {
  Game game;
  for (auto _ : st) {
    game.world().enter_scene("room_default");
    benchmark::DoNotOptimize(game.world().count(Kind::dirt));
  }
}
BENCHMARK(BM_FreshWorld)->Unit(benchmark::kMillisecond);

// One frame with the robot standing in a dug cell `rows` below the surface.
void BM_Frame(benchmark::State& st) {
  const double y = 150 + 50 * static_cast<double>(st.range(0));
  Game game;
  engine::World& w = game.world();
  w.enter_scene("room_default");
  engine::Entity* robot = w.first(Kind::player);
  if (y > 150) {
    while (engine::Entity* e = w.at_point(robot->x() + 25, y + 25)) w.destroy(*e);
    robot->set_position(robot->x(), y);
    game.state().hoverMax = y;
  }
  for (int i = 0; i < 100; ++i) w.frame();  // past the first activation pass and the settling
  for (auto _ : st) {
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["active_blocks"] = w.count(Kind::dirt) + w.count(Kind::dirt10000);
  st.counters["drawn"] = static_cast<double>(w.draw_list().world.size());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

constexpr double kDeepRobotY = 150 + 50 * 100;

// Empties the cells of the rows from `top` to `bottom` across the shaft.
void dig(engine::World& w, double top, double bottom) {
  for (double y = top; y <= bottom; y += 50) {
    for (double x = 75; x <= 1175; x += 50) {
      while (engine::Entity* e = w.at_point(x, y + 25)) {
        if (e->kind() == engine::KindId(Kind::player)) break;
        w.destroy(*e);
      }
    }
  }
}

// The deep frame at night: the robot 100 rows down at the foot of a dug cave
// of five rows, 50 ghosts in it chasing the robot and 20 bolts in flight along
// the row above the robot's. Between frames the bolts go back to where they
// started and the clock and the robot's health are held, so that every frame
// has the same work.
void BM_NightFrame(benchmark::State& st) {
  Game game;
  engine::World& w = game.world();
  w.enter_scene("room_default");
  dig(w, kDeepRobotY - 200, kDeepRobotY);
  engine::Entity* robot = w.first(Kind::player);
  robot->set_position(robot->x(), kDeepRobotY);
  game.state().hoverMax = kDeepRobotY;
  for (int i = 0; i < 100; ++i) w.frame();
  engine::Entity* sky_entity = w.first(Kind::top_day);
  const auto hold_night = [&] {
    sky_entity->frame = 1.5;
    sky_entity->field(sky::kGeneratedField) = 1;
    game.state().day = 0;
    game.state().player_health = game.state().player_health_max;
  };
  hold_night();
  int ghosts = 0;
  for (double y = kDeepRobotY - 200; y <= kDeepRobotY - 100 && ghosts < 50; y += 50) {
    for (double x = 50; x <= 1150 && ghosts < 50; x += 50, ++ghosts) {
      engine::Entity& g = w.create(Kind::monster_ghost, x, y);
      g.field(hazards::kGhostSeenField) = 1;
    }
  }
  std::vector<engine::Handle> bolts;
  for (int i = 0; i < 20; ++i) {
    bolts.push_back(w.create(Kind::player_laser, 75 + 50.0 * i, kDeepRobotY - 24).handle());
  }
  for (auto _ : st) {
    hold_night();
    for (std::size_t i = 0; i < bolts.size(); ++i) {
      if (engine::Entity* b = w.get(bolts[i])) {
        b->set_position(75 + 50.0 * static_cast<double>(i), kDeepRobotY - 24);
        b->hspeed = 3;
      }
    }
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["ghosts"] = w.count(Kind::monster_ghost);
  st.counters["bolts"] = w.count(Kind::player_laser);
  st.counters["drawn"] = static_cast<double>(w.draw_list().world.size());
}
BENCHMARK(BM_NightFrame)->Unit(benchmark::kMicrosecond);

// The robot 100 rows down with `range(0)` bolts that flew out of the world and
// were frozen by a pass: one frame, and one activation pass.
struct FrozenBolts {
  Game game;
  engine::Entity* robot = nullptr;
  explicit FrozenBolts(int bolts) {
    engine::World& w = game.world();
    w.enter_scene("room_default");
    dig(w, kDeepRobotY, kDeepRobotY);
    robot = w.first(Kind::player);
    robot->set_position(robot->x(), kDeepRobotY);
    game.state().hoverMax = kDeepRobotY;
    for (int i = 0; i < bolts; ++i) {
      w.create(Kind::player_laser, i % 2 == 0 ? 5000.0 + i : -5000.0 - i, kDeepRobotY + 26);
    }
    for (int i = 0; i < 100; ++i) w.frame();
    if (w.count_frozen(Kind::player_laser) != bolts) std::abort();
  }
};

void BM_FrameWithFrozenBolts(benchmark::State& st) {
  FrozenBolts scene(static_cast<int>(st.range(0)));
  engine::World& w = scene.game.world();
  for (auto _ : st) {
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["frozen_bolts"] = w.count_frozen(Kind::player_laser);
}
BENCHMARK(BM_FrameWithFrozenBolts)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ActivationPassWithFrozenBolts(benchmark::State& st) {
  FrozenBolts scene(static_cast<int>(st.range(0)));
  engine::World& w = scene.game.world();
  for (auto _ : st) player::activation_pass(w, *scene.robot);
  st.counters["frozen_bolts"] = w.count_frozen(Kind::player_laser);
}
BENCHMARK(BM_ActivationPassWithFrozenBolts)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame after a teleport home from 100 rows down: the surface band was woken
// at once and the band left behind runs on until the next activation pass
// (held off here), so both bands run their rules and are drawn.
void BM_FrameAfterTeleportHome(benchmark::State& st) {
  const double y = 150 + 50 * 100;
  Game game;
  engine::World& w = game.world();
  w.enter_scene("room_default");
  engine::Entity* robot = w.first(Kind::player);
  while (engine::Entity* e = w.at_point(robot->x() + 25, y + 25)) w.destroy(*e);
  robot->set_position(robot->x(), y);
  game.state().hoverMax = y;
  for (int i = 0; i < 100; ++i) w.frame();
  game.state().player_shop_special[3].level = 1;
  economy::useTeleportHome(w);
  w.frame();
  for (auto _ : st) {
    robot->timers[player::kActivationTimer] = 90;
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["active_blocks"] = w.count(Kind::dirt) + w.count(Kind::dirt10000);
  st.counters["drawn"] = static_cast<double>(w.draw_list().world.size());
}
BENCHMARK(BM_FrameAfterTeleportHome)->Unit(benchmark::kMicrosecond);

}  // namespace
