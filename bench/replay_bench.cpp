// What recording costs a frame of the game: a frame alone, a frame with the
// recorder taking a few input calls and its check every 60 frames, the state
// hash that check computes, and playing a recorded minute back headless.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/replay.h"
#include "bench/game.h"

namespace {

// A frame's worth of input as a player makes it: the mouse moves, a key goes down and up.
void feed(engine::Input& in, std::uint64_t frame) {
  const double t = static_cast<double>(frame % 600) / 600;
  in.hover({0.2 + 0.5 * t, 0.6 - 0.3 * t});
  if (frame % 30 == 0) in.key_down(39);
  if (frame % 30 == 5) in.key_up(39);
}

void BM_FrameAlone(benchmark::State& state) {
  bench::Game game;
  game.play_at(4);
  for (auto _ : state) {
    feed(game.input(), game.world().frames());
    game.world().frame();
  }
}
BENCHMARK(BM_FrameAlone)->Unit(benchmark::kMicrosecond);

void BM_FrameRecorded(benchmark::State& state) {
  bench::Game game;
  game.play_at(4);
  engine::World& w = game.world();
  app::Recorder recorder(w, std::make_unique<std::ostringstream>(),
                         {.seed = 1, .scene = "room_default", .args = {}, .groups = 0}, {});
  game.input().set_observer(&recorder);
  for (auto _ : state) {
    feed(game.input(), w.frames());
    w.frame();
    recorder.after_frame();
  }
  game.input().set_observer(nullptr);
}
BENCHMARK(BM_FrameRecorded)->Unit(benchmark::kMicrosecond);

// The hash of a whole game scene, as each check makes it.
void BM_StateHash(benchmark::State& state) {
  bench::Game game;
  game.play_at(4);
  for (auto _ : state) benchmark::DoNotOptimize(app::hash_now(game.world()));
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

}  // namespace
