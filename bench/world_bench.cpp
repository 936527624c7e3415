// The game scene's cost: building a fresh world (every plain dirt reseeds the
// generator 1000 times before its draw) and one frame of play, at the surface
// and 100 rows down, with every rule and the draw list, and 100 rows down with
// fifty stones falling.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game.h"
#include "core/kinds.h"
#include "economy/specials.h"
#include "player/robot.h"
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
  for (auto _ : st) {
    w.frame();
    benchmark::DoNotOptimize(w.draw_list().world.size());
  }
  st.counters["active_blocks"] = w.count(Kind::dirt) + w.count(Kind::dirt10000);
  st.counters["drawn"] = static_cast<double>(w.draw_list().world.size());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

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
      stone.field(world::kStoneHasFallenField) = 1;  // drops at once, without its count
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
