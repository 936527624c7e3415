#include "world/layout.h"

#include "world/blocks.h"
#include "world/kinds.h"
#include "world/ore.h"

namespace world {

using core::Kind;

namespace {

// Row by row from the top: border stones, then the row's own cells.
void build_terrain(engine::World& w) {
  for (double y = kBorderTop; y <= kLastSavedRow; y += kCell) {
    w.create(Kind::stone, kLeftBorder, y);
    if (y == kSurfaceY) {
      for (double x : kSurfaceCoalX) w.create(Kind::coal, x, y);
    } else if (y >= kGroundY) {
      const Kind kind = ground_kind(y);
      for (double x = kFirstColumn; x <= kLastColumn; x += kCell) w.create(kind, x, y);
    }
    w.create(Kind::stone, kRightBorder, y);
  }
  for (double x = kLeftBorder; x <= kRightBorder; x += kCell) w.create(Kind::bedrock, x, kBedrockY);
}

}  // namespace

void build_room_default(engine::World& w) {
  // Silence first: building the terrain plays a break sound for every block
  // that draws or restores into another kind. The robot's creation keeps the
  // master volume at 0 for the scene's first frames; setting it here as well
  // keeps those sounds from reaching a mixer that plays while the world builds.
  w.audio().set_master(0);
  // Terrain first, row by row from the top: the robot's creation lands on it
  // and the save restore of each block must have run before the game state loads.
  {
    const TerrainBuild build(w);
    build_terrain(w);
  }

  // The clouds' generator near the top of the world: frozen with the surface
  // while the robot is deep.
  w.create(Kind::clouds_generator, kCloudsGeneratorX, kCloudsGeneratorY);
  w.create(Kind::shop, kShopX, kShopY);
  w.create(Kind::home0, kHomeX, kHomeY);
  w.create(Kind::hud_master, 0, 0);
  w.create(Kind::controls_background, 0, 0);
  w.create(Kind::controls_master, 0, 0);
  w.create(Kind::achievements, 0, 0);
  w.create(Kind::player, kStartX, kStartY);
}

}  // namespace world
