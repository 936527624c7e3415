// Every sprite of the catalog, drawn by code. Each maker draws one frame of
// its sprite at the catalog's size; `make_strip` lays the frames side by side.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/catalog.h"
#include "tools/assetgen/image.h"

namespace assetgen {

// Draws frame `frame` of a sprite, `width` × `height` pixels.
using FrameMaker = Image (*)(int frame, int width, int height);

struct SpriteMaker {
  std::string_view name;
  FrameMaker make;
};

// The makers of each family, one source file apiece.
[[nodiscard]] std::span<const SpriteMaker> terrain_makers();
[[nodiscard]] std::span<const SpriteMaker> actor_makers();
[[nodiscard]] std::span<const SpriteMaker> building_makers();
[[nodiscard]] std::span<const SpriteMaker> shop_makers();
[[nodiscard]] std::span<const SpriteMaker> hud_makers();
[[nodiscard]] std::span<const SpriteMaker> sky_makers();
[[nodiscard]] std::span<const SpriteMaker> menu_makers();

// The maker for a sprite name, if there is one.
[[nodiscard]] std::optional<FrameMaker> find_sprite_maker(std::string_view name);

// The whole strip of a catalog sprite, frames side by side; nullopt when no
// maker knows the name.
[[nodiscard]] std::optional<Image> make_strip(const engine::SpriteInfo& info);

}  // namespace assetgen
