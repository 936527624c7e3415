/*
 * Paints the icon directly at the requested size instead of shrinking one picture, so nearly all
 * measures are fractions of the side. The layers go on back to front: ink tile, sky and earth,
 * grass, nuggets, shaft and robot. One tile shape, inset by the rim, also clips the grass and the
 * shaft.
 */
#include "tools/assetgen/icon.h"

#include <algorithm>

#include "tools/assetgen/art.h"

namespace assetgen {

Image make_icon(int size) {
  using namespace palette;
  const float s = static_cast<float>(size);
  Image img(size, size);
  // A rounded tile: sky over a strip of grass and the earth, with the robot
  // standing at the bottom of the shaft it has dug.
  const float radius = s * 0.18f;
  // One pixel up to 24, then 1/48 of the side: about 5.3 px at 256.
  const float rim = size <= 24 ? 1.f : s / 48.f;
  const float ground = s * 0.34f;
  const auto tile = [&](float x, float y) {
    return sd_round_rect(x, y, rim, rim, s - rim, s - rim, radius);
  };
  fill(
      img, [&](float x, float y) { return sd_round_rect(x, y, 0, 0, s, s, radius); }, kInk);
  fill(img, tile, [&](float, float y, float) {
    return y < ground ? mix(rgb(0x5aa8e0), rgb(0xbfe3f5), y / ground)
                      : mix(kSoilLight, kSoilDark, (y - ground) / (s - ground));
  });
  fill(
      img,
      [&](float x, float y) {
        // The maximum clips the band to the tile. It runs from 0.015 of the side above the ground
        // line to 0.075 below.
        return std::max(tile(x, y), std::abs(y - ground - s * 0.03f) - s * 0.045f);
      },
      [&](float, float y, float) {
        return mix(kGrassLight, kGrassDark, (y - ground) / (s * 0.08f));
      });
  if (size >= 32) {
    nugget(img, s * 0.1f + rim, s * 0.72f, s * 0.06f, kGoldDark, kGold, kGoldHigh, 7);
    nugget(img, s * 0.9f - rim, s * 0.58f, s * 0.05f, kDiamondDark, kDiamond, kDiamondHigh, 11);
  }
  const float robot = s * 0.62f;
  const float x0 = (s - robot) / 2;
  const float floor = s * 0.9f;
  fill(
      img,
      [&](float x, float y) {
        return std::max(tile(x, y),
                        sd_round_rect(x, y, x0 - s * 0.03f, ground + s * 0.07f,
                                      x0 + robot + s * 0.03f, floor + s * 0.02f, s * 0.04f));
      },
      kSoilDeep);
  // draw_robot works in 50 units, hence the division; its box ends at the floor.
  draw_robot(img, x0, floor - robot, robot / 50.f, false, 0);
  return img;
}

std::string icon_file_name(int size) { return "rockbore-" + std::to_string(size) + ".png"; }

}  // namespace assetgen
