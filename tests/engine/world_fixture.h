// A tiny world for the engine's tests: a handful of made-up kinds whose rules
// the tests fill in, one 1000 x 1000 scene, and silent services.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace engine_test {

using namespace engine;

enum class K : std::uint16_t { mover, block, wall, ghost, marker, big, point, other };

inline constexpr std::array<std::string_view, 8> kNames = {"mover",  "block", "wall",  "ghost",
                                                           "marker", "big",   "point", "other"};

inline constexpr std::array<SpriteInfo, 3> kSprites = {
    SpriteInfo{"one", 1, 50, 50},
    SpriteInfo{"two", 2, 50, 50},
    SpriteInfo{"four", 4, 50, 50},
};
inline constexpr std::array<FontInfo, 2> kFonts = {
    FontInfo{"font_a", "a.ttf", 10},
    FontInfo{"font_banner", "b.ttf", 9},
};

// Audio that does nothing: the world only ticks it.
class SilentAudio final : public Audio {
 public:
  void play(std::string_view, bool) override {}
  void stop(std::string_view) override {}
  [[nodiscard]] bool playing(std::string_view) const override { return false; }
  void set_volume(std::string_view, double) override {}
  [[nodiscard]] double volume(std::string_view) const override { return 1; }
  void set_master(double) override {}
  [[nodiscard]] double master() const override { return 1; }
  void tick() override { ++ticks; }
  int ticks = 0;
};

// What rules did, in order. Rules are plain functions, so they write here.
inline std::vector<std::string>& events() {
  static std::vector<std::string> log;
  return log;
}
inline void note(std::string what) { events().push_back(std::move(what)); }

inline SceneDef make_scene(std::string_view name, double w, double h) {
  SceneDef s;
  s.name = name;
  s.width = w;
  s.height = h;
  return s;
}

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { events().clear(); }

  // Kinds are defined by the test, then the world is made and the first scene entered.
  KindDef& def(K k) { return defs_[static_cast<std::size_t>(k)]; }

  World& start(std::string_view scene = "field") {
    for (std::size_t i = 0; i < defs_.size(); ++i) {
      kinds_.define(KindId(static_cast<std::uint16_t>(i)), defs_[i]);
    }
    world_ = std::make_unique<World>(kinds_, Catalog{kSprites, kFonts, {}}, scenes_,
                                     Services{.audio = audio_,
                                              .storage = storage_,
                                              .random = random_,
                                              .banner = banner_,
                                              .input = input_});
    world_->enter_scene(scene);
    return *world_;
  }

  World& w() { return *world_; }
  Entity& make(K k, double x, double y) { return world_->create(k, x, y); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world_->frame();
  }

  std::vector<SceneDef> scenes_ = {make_scene("field", 1000, 1000),
                                   make_scene("other", 2000, 2000)};
  std::array<KindDef, kNames.size()> defs_{};
  KindRegistry kinds_{kNames};
  SilentAudio audio_;
  IniStore storage_{std::filesystem::temp_directory_path() / "rockbore-engine-test"};
  Random random_{1};
  Banner banner_;
  Input input_;
  std::unique_ptr<World> world_;
};

}  // namespace engine_test
