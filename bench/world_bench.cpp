// The game scene's cost: building a fresh world (every plain dirt reseeds the
// generator 1000 times before its draw) and one frame of play, at the surface
// and 100 rows down, with every rule and the draw list; 100 rows down with
// fifty stones falling; the same deep frame at night among ghosts and bolts; a
// frame after a teleport home from deep down; and what frozen laser bolts cost
// a frame and an activation pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/game.h"
#include "core/kinds.h"
#include "economy/specials.h"
#include "hazards/ghost.h"
#include "player/camera.h"
#include "player/robot.h"
#include "sky/clock.h"
#include "world/ore.h"

namespace {

using bench::Game;
using core::Kind;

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
  Game game;
  game.play_at(static_cast<int>(st.range(0)));
  engine::World& w = game.world();
  core::GameState& s = game.state();
  for (auto _ : st) {
    // Held at full health: the depth's damage would end the game mid-run,
    // after which a frame costs next to nothing.
    s.player_health = s.player_health_max;
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["active_blocks"] = w.count(Kind::dirt) + w.count(Kind::dirt10000);
  st.counters["drawn"] = static_cast<double>(w.draw_list().world.size());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same frame run as the program runs it, with the front end's feedback
// watching; nothing shows, so it should cost what BM_Frame costs.
void BM_FrameWithFeedback(benchmark::State& st) {
  Game game;
  game.play_at(static_cast<int>(st.range(0)));
  engine::World& w = game.world();
  core::GameState& s = game.state();
  for (auto _ : st) {
    s.player_health = s.player_health_max;  // as in BM_Frame
    game.session().frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["overdraw"] = game.session().feedback()->overdraw() != nullptr ? 1 : 0;
}
BENCHMARK(BM_FrameWithFeedback)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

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
      hazards::seenPlayer(g) = 1;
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
  core::GameState& s = scene.game.state();
  for (auto _ : st) {
    // Held at full health: the depth's damage would end the game mid-run.
    s.player_health = s.player_health_max;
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
// One frame at the surface in flight against the ceiling, held by Up through
// the key layer (0) or by the pointer on the robot (1), for comparison.
void BM_FrameFlying(benchmark::State& st) {
  Game game;
  engine::World& w = game.world();
  w.enter_scene("room_default");
  for (int i = 0; i < 100; ++i) w.frame();
  if (st.range(0) == 0) {
    game.input().key_down(engine::key::up);
  } else {
    const engine::Entity* robot = w.first(Kind::player);
    const engine::View& v = w.view();
    game.input().touch_down(engine::Input::kMouse, {(robot->x() + 25 - v.left) / v.width,
                                                    (robot->y() + 25 - v.top) / v.height});
  }
  for (int i = 0; i < 30; ++i) w.frame();
  for (auto _ : st) {
    w.frame();
    game.state().player_energy = 100;  // a whole run's worth of flight
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["robot_y"] = w.first(Kind::player)->y();
}
BENCHMARK(BM_FrameFlying)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame after a teleport home from 100 rows down: the surface band was woken
// at once and the band left behind runs on until the next activation pass
// (held off here), so both bands run their rules and are drawn.
void BM_FrameAfterTeleportHome(benchmark::State& st) {
  Game game;
  game.play_at(100);
  engine::World& w = game.world();
  engine::Entity* robot = w.first(Kind::player);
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

// One frame 100 rows down with 50 stones falling at once, in the rows around
// the robot's. Each stone drops through a dug cell; every 30 frames, with the
// clock stopped, they are lifted back to where they started so that none lands.
void BM_FrameFallingStones(benchmark::State& st) {
  constexpr int kStones = 50;
  constexpr int kLiftEvery = 30;
  Game game;
  engine::Entity& robot = game.enter_at(100);
  engine::World& w = game.world();
  std::vector<engine::Handle> stones;
  std::vector<engine::Vec2> starts;
  for (double dy : {-250.0, 150.0, 350.0}) {
    for (double x = 50; x <= 1150 && stones.size() < kStones; x += 50) {
      if (x == robot.x()) continue;
      const double y = robot.y() + dy;
      for (double cell : {y, y + 50}) {
        while (engine::Entity* e = w.at_point(x + 25, cell + 25)) w.destroy(*e);
      }
      engine::Entity& stone = w.create(Kind::stone, x, y);
      world::hasFallen(stone) = 1;  // drops at once, without its count
      stones.push_back(stone.handle());
      starts.push_back({x, y});
    }
  }
  for (int i = 0; i < 100; ++i) w.frame();  // past the first activation pass
  const auto lift = [&] {
    for (std::size_t i = 0; i < stones.size(); ++i) {
      if (engine::Entity* s = w.get(stones[i])) s->set_position(starts[i].x, starts[i].y);
    }
  };
  lift();
  int frame = 0;
  for (auto _ : st) {
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
    if (++frame % kLiftEvery == 0) {
      st.PauseTiming();
      lift();
      st.ResumeTiming();
    }
  }
  int falling = 0;
  for (const engine::Handle h : stones) {
    const engine::Entity* s = w.get(h);
    if (s != nullptr && s->active() && s->gravity > 0) ++falling;
  }
  st.counters["falling"] = falling;
}
BENCHMARK(BM_FrameFallingStones)->Unit(benchmark::kMicrosecond);

}  // namespace
