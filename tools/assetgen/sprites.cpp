/*
 * Looks a sprite name up by linear search through the family tables, then calls the maker found
 * once per frame to fill a strip.
 */
#include "tools/assetgen/sprites.h"

#include <array>

namespace assetgen {

std::optional<FrameMaker> find_sprite_maker(std::string_view name) {
  const std::array families = {terrain_makers(), actor_makers(), building_makers(), shop_makers(),
                               hud_makers(),     sky_makers(),   menu_makers()};
  // The first match wins, so a duplicated name resolves to the family listed earlier.
  for (const auto& family : families)
    for (const SpriteMaker& m : family)
      if (m.name == name) return m.make;
  return std::nullopt;
}

std::optional<Image> make_strip(const engine::SpriteInfo& info) {
  const std::optional<FrameMaker> maker = find_sprite_maker(info.name);
  if (!maker) return std::nullopt;
  Image strip(info.width * info.frames, info.height);
  // At width 50, frame 2 is pasted at x 100.
  for (int f = 0; f < info.frames; ++f)
    strip.paste((*maker)(f, info.width, info.height), f * info.width, 0);
  return strip;
}

}  // namespace assetgen
