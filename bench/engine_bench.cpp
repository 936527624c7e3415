// The engine under the load of the game scene: about 7,000 blocks in a
// 1250 x 15050 world, of which a band of about 800 around the view is active.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/headless/recording_audio.h"
#include "engine/world.h"

namespace {

using namespace engine;

enum class K : std::uint16_t { block, robot, border };
constexpr std::array<std::string_view, 3> kNames = {"block", "robot", "border"};
constexpr std::array kSprites = {SpriteInfo{"block", 1, 50, 50}, SpriteInfo{"robot", 4, 50, 50}};

// The robot stands on the ground and looks at the cells around it, as the
// game's robot does every frame; every block looks at its hit points.
void robot_update(World& w, Entity& e) {
  const bool ground = !w.place_free(e, e.x(), e.y() + 1);
  e.gravity = ground ? 0 : 1.23;
  if (ground) e.vspeed = 0;
  benchmark::DoNotOptimize(w.at_point(e.x() + 75, e.y() + 25));
  benchmark::DoNotOptimize(w.at_point(e.x() - 25, e.y() + 25));
  w.view().follow = e.handle();
}

void block_update(World& w, Entity& e) {
  if (e.hp <= 0) w.destroy(e);
}

void robot_meets_block(World&, Entity& self, Entity&) { self.vspeed = 0; }

constexpr Collision kRobotRules[] = {{K::block, robot_meets_block}, {K::border, robot_meets_block}};

constexpr double kWidth = 1250;
constexpr double kHeight = 15050;
constexpr double kRobotX = 600;
constexpr double kRobotY = 5000;

// 23 columns of blocks from y 200 down to the bottom, and the two border columns.
void build(World& w) {
  for (double y = 200; y < kHeight; y += 50) {
    w.create(K::border, 0, y);
    for (double x = 50; x <= 1150; x += 50) {
      if (y == kRobotY && x == kRobotX) continue;  // the robot's cell, deep down
      w.create(K::block, x, y).hp = 3;
    }
    w.create(K::border, 1200, y);
  }
}

struct Scene {
  Scene() {
    KindDef block;
    block.sprite = "block";
    block.solid = true;
    block.update = block_update;
    kinds.define(K::block, block);
    KindDef border = block;
    border.update = nullptr;
    kinds.define(K::border, border);
    KindDef robot;
    robot.sprite = "robot";
    robot.update = robot_update;
    robot.collisions = kRobotRules;
    kinds.define(K::robot, robot);

    scene.name = "game";
    scene.width = kWidth;
    scene.height = kHeight;
    scene.build = build;
    world = std::make_unique<World>(kinds, Catalog{kSprites, {}, {}},
                                    std::span<const SceneDef>(&scene, 1),
                                    Services{.audio = audio,
                                             .storage = storage,
                                             .random = random,
                                             .banner = banner,
                                             .input = input});
    world->enter_scene("game");
    robot_entity = &world->create(K::robot, kRobotX, kRobotY);
  }

  // Freezes all but the band of rows around the robot's depth, as the game's
  // activation pass does: about 800 entities stay active.
  void activation_pass() {
    const View& v = world->view();
    const Rect window{v.left - 1200, v.top - 600, v.width + 2400, v.height + 1200};
    world->deactivate_outside(window, robot_entity);
    world->activate_region(window);
  }

  KindRegistry kinds{kNames};
  SceneDef scene;
  RecordingAudio audio{{}};  // no sounds: the engine only ticks it
  IniStore storage{std::filesystem::temp_directory_path() / "rockbore-engine-bench"};
  Random random{1};
  Banner banner;
  Input input;
  std::unique_ptr<World> world;
  Entity* robot_entity = nullptr;
};

void BM_PointQuery(benchmark::State& state) {
  Scene s;
  double x = 75, y = 225;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.world->at_point(x, y));
    x += 50;
    if (x > 1175) {
      x = 75;
      y = y > 14900 ? 225 : y + 50;
    }
  }
  state.counters["entities"] = s.world->count(K::block) + s.world->count(K::border);
}
BENCHMARK(BM_PointQuery);

void BM_PlaceTest(benchmark::State& state) {
  Scene s;
  const Entity& robot = *s.robot_entity;
  double x = 50, y = 150;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.world->place_free(robot, x + 0.5, y + 0.5));
    x += 50;
    if (x > 1150) {
      x = 50;
      y = y > 14900 ? 150 : y + 50;
    }
  }
}
BENCHMARK(BM_PlaceTest);

void BM_FrameWithActiveBand(benchmark::State& state) {
  Scene s;
  s.world->frame();  // the view settles on the robot
  s.activation_pass();
  for (auto _ : state) s.world->frame();
  state.counters["active"] = s.world->count(K::block) + s.world->count(K::border) + 1;
  state.counters["frozen"] = s.world->count_frozen(K::block) + s.world->count_frozen(K::border);
}
BENCHMARK(BM_FrameWithActiveBand)->Unit(benchmark::kMicrosecond);

void BM_ActivationPass(benchmark::State& state) {
  Scene s;
  s.world->frame();
  for (auto _ : state) s.activation_pass();
}
BENCHMARK(BM_ActivationPass)->Unit(benchmark::kMicrosecond);

void BM_BuildScene(benchmark::State& state) {
  Scene s;
  for (auto _ : state) s.world->enter_scene("game");
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

// Leaving the game destroys every entity of the scene in one frame.
void BM_DestroyEveryBlockInOneFrame(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    state.PauseTiming();
    s.world->enter_scene("game");
    state.ResumeTiming();
    s.world->destroy_all(K::block);
    s.world->frame();
  }
}
BENCHMARK(BM_DestroyEveryBlockInOneFrame)->Unit(benchmark::kMillisecond);

// A fresh game world reseeds once per block and per ore draw: millions of times.
void BM_Reseed(benchmark::State& state) {
  Random r(1);
  for (auto _ : state) {
    r.reseed();
    benchmark::DoNotOptimize(r.real(1));
  }
}
BENCHMARK(BM_Reseed);

void BM_SixPointEightMillionReseeds(benchmark::State& state) {
  Random r(1);
  for (auto _ : state) {
    for (int i = 0; i < 6'800'000; ++i) r.reseed();
    benchmark::DoNotOptimize(r.real(1));
  }
}
BENCHMARK(BM_SixPointEightMillionReseeds)->Unit(benchmark::kMillisecond);

}  // namespace
