#include "core/registry.h"

#include <type_traits>

#include "core/kinds.h"
#include "economy/kinds.h"
#include "frontend/kinds.h"
#include "hazards/kinds.h"
#include "persistence/kinds.h"
#include "player/kinds.h"
#include "sky/kinds.h"
#include "world/kinds.h"

namespace core {

namespace {

// One line per subsystem: each defines the kinds of its own folder.
constexpr void (*kSubsystems[])(engine::KindRegistry&) = {
    world::define_kinds, player::define_kinds,      economy::define_kinds,  hazards::define_kinds,
    sky::define_kinds,   persistence::define_kinds, frontend::define_kinds,
};

// Both menus and the game world share the 440 × 330 view; the follow borders
// of half the view keep the followed robot at the view's centre.
constexpr engine::View kView{.left = 0,
                             .top = 0,
                             .width = 440,
                             .height = 330,
                             .border_x = 220,
                             .border_y = 165,
                             .follow = {}};
constexpr double kSpeed = 60;
// Dug-out ground shows as the dark earth of a tunnel wall (0xBBGGRR).
constexpr engine::Color kTunnel = 0x0e141c;

const engine::SceneDef kScenes[] = {
    {.name = scene_name(kSceneMainMenu),
     .width = 440,
     .height = 330,
     .view = kView,
     .speed = kSpeed,
     .background = engine::kBlack,
     .build = frontend::build_main_menu,
     .after_build = frontend::enter_main_menu},
    {.name = scene_name(kSceneOptions),
     .width = 440,
     .height = 330,
     .view = kView,
     .speed = kSpeed,
     .background = engine::kBlack,
     .build = frontend::build_options_menu,
     .after_build = nullptr},
    {.name = scene_name(kSceneGame),
     .width = world::kSceneWidth,
     .height = world::kSceneHeight,
     .view = kView,
     .speed = kSpeed,
     .background = kTunnel,
     .build = world::build_room_default,
     .after_build = nullptr},
};

}  // namespace

const engine::KindRegistry& kinds() {
  static const engine::KindRegistry registry = [] {
    engine::KindRegistry r(kKindNames);
    for (auto define : kSubsystems) define(r);
    return r;
  }();
  return registry;
}

static_assert(std::extent_v<decltype(kScenes)> == kSceneNames.size());

std::span<const engine::SceneDef> scenes() { return kScenes; }

}  // namespace core
