// The game scene's cost: building a fresh world (every plain dirt reseeds the
// generator 1000 times before its draw) and one frame of play, at the surface
// and 100 rows down, with every rule and the draw list.
#include <benchmark/benchmark.h>

#include "bench/game.h"
#include "core/kinds.h"
#include "economy/specials.h"
#include "player/robot.h"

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

}  // namespace
