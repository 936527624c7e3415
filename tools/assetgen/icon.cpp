#include "tools/assetgen/icon.h"

#include <algorithm>

#include "tools/assetgen/art.h"

namespace assetgen {

namespace {

// The picture inside a box of side `s` at (o, o): sky over a strip of grass and
// the earth, with the robot standing at the bottom of the shaft it has dug.
// `inside` is the signed distance to the area painted (negative inside).
template <typename Inside>
void draw_scene(Image& img, float o, float s, float rim, int size, Inside inside) {
  using namespace palette;
  const float full = static_cast<float>(img.width());
  const float ground = o + s * 0.34f;
  fill(img, inside, [&](float, float y, float) {
    return y < ground ? mix(rgb(0x5aa8e0), rgb(0xbfe3f5), (y - o) / (ground - o))
                      : mix(kSoilLight, kSoilDark, std::min(1.f, (y - ground) / (full - ground)));
  });
  fill(
      img,
      [&](float x, float y) {
        return std::max(inside(x, y), std::abs(y - ground - s * 0.03f) - s * 0.045f);
      },
      [&](float, float y, float) {
        return mix(kGrassLight, kGrassDark, (y - ground) / (s * 0.08f));
      });
  if (size >= 32) {
    nugget(img, o + s * 0.1f + rim, o + s * 0.72f, s * 0.06f, kGoldDark, kGold, kGoldHigh, 7);
    nugget(img, o + s * 0.9f - rim, o + s * 0.58f, s * 0.05f, kDiamondDark, kDiamond, kDiamondHigh,
           11);
  }
  const float robot = s * 0.62f;
  const float x0 = o + (s - robot) / 2;
  const float floor = o + s * 0.9f;
  fill(
      img,
      [&](float x, float y) {
        return std::max(inside(x, y),
                        sd_round_rect(x, y, x0 - s * 0.03f, ground + s * 0.07f,
                                      x0 + robot + s * 0.03f, floor + s * 0.02f, s * 0.04f));
      },
      kSoilDeep);
  draw_robot(img, x0, floor - robot, robot / 50.f, false, 0);
}

}  // namespace

Image make_icon(int size, IconShape shape) {
  const float s = static_cast<float>(size);
  Image img(size, size);
  if (shape == IconShape::full_bleed) {
    // The launcher cuts its own shape out of the square: everything counts is
    // kept inside the middle 80 %, the circle every mask leaves whole.
    draw_scene(img, s * 0.1f, s * 0.8f, 0, size,
               [&](float x, float y) { return sd_round_rect(x, y, 0, 0, s, s, 0); });
    return img;
  }
  // A rounded tile with a dark rim.
  const float radius = s * 0.18f;
  const float rim = size <= 24 ? 1.f : s / 48.f;
  fill(
      img, [&](float x, float y) { return sd_round_rect(x, y, 0, 0, s, s, radius); },
      palette::kInk);
  draw_scene(img, 0, s, rim, size, [&](float x, float y) {
    return sd_round_rect(x, y, rim, rim, s - rim, s - rim, radius);
  });
  return img;
}

std::string icon_file_name(int size, IconShape shape) {
  return std::string(shape == IconShape::full_bleed ? "rockbore-maskable-" : "rockbore-") +
         std::to_string(size) + ".png";
}

}  // namespace assetgen
