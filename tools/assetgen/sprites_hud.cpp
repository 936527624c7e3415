// The heads-up display and the on-screen controls. The HUD picture is drawn
// over the world from the view's corner, so it is clear except for the plates
// behind the game's labels: light plates behind the black texts at the top,
// a dark strip behind the white depth line at the bottom.
#include <array>
#include <numbers>

#include "tools/assetgen/art.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

constexpr Color kHudFace = rgb(0xe9e2cc, 0.88f);
constexpr Color kHudFaceLow = rgb(0xcfc4a6, 0.88f);
constexpr Color kHudRim = rgb(0x2a2218, 0.95f);

void small_key(Image& img, float x0, float y0, float x1, float y1) {
  fill(
      img,
      [=](float x, float y) {
        return sd_round_rect(x, y, x0 + 1, y0 + 1.5f, x1 + 1, y1 + 1.5f, 4);
      },
      rgb(0x000000, 0.3f));
  panel(img, x0, y0, x1, y1, 4, rgb(0xfff8e4), rgb(0xd8ccaa), kHudRim);
}

Image make_hud(int, int w, int h) {
  Image img(w, h);
  const float fh = static_cast<float>(h);
  // top left: health and energy
  panel(img, 0, 0, 150, 62, 8, kHudFace, kHudFaceLow, kHudRim);
  // recessed wells where the bars go (62..143 × 7..26 and 38..57)
  for (const float y : {7.f, 38.f})
    fill(
        img, [=](float x, float py) { return sd_round_rect(x, py, 60, y - 2, 145, y + 21, 3); },
        rgb(0x2a2218, 0.55f));
  // top right: money, cargo, the menu and specials keys
  panel(img, 265, 0, 440, 62, 8, kHudFace, kHudFaceLow, kHudRim);
  small_key(img, 388, 4, 430, 26);
  small_key(img, 282, 38, 300, 58);
  // a thin divider between the two lines of text
  fill(
      img, [](float x, float y) { return sd_round_rect(x, y, 272, 31, 384, 32, 0.3f); },
      rgb(0x2a2218, 0.3f));
  // bottom left: the dark depth strip
  panel(img, 0, 302, 150, fh, 6, rgb(0x1f2a3d, 0.85f), rgb(0x0a0e16, 0.9f), rgb(0x000000, 0.9f));
  return img;
}

Image make_controls_fire(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 1, 2, fw, fh, 7); },
      rgb(0x000000, 0.35f));
  panel(img, 0, 0, fw - 1, fh - 2, 7, rgb(0xffd8c8), rgb(0xe88a70), rgb(0x5a1a10));
  return img;
}

Image make_day(int, int w, int h) {
  Image img(w, h);
  const float c = static_cast<float>(w) / 2;
  Image sun(w, h);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
    fill(
        sun,
        [=](float x, float y) {
          return sd_capsule(x, y, c + std::cos(a) * 7.5f, c + std::sin(a) * 7.5f,
                            c + std::cos(a) * 10.5f, c + std::sin(a) * 10.5f, 1.1f);
        },
        rgb(0xffb020));
  }
  fill(
      sun, [=](float x, float y) { return sd_circle(x, y, c, c, 6); },
      [=](float x, float y, float) {
        return mix(rgb(0xfff6b0), rgb(0xffb020),
                   std::clamp(((x - c) + (y - c)) / 12 + 0.5f, 0.f, 1.f));
      });
  outline(sun, rgb(0x6a3a08, 0.8f));
  img.draw(sun, 0, 0);
  return img;
}

Image make_night(int, int w, int h) {
  Image img(w, h);
  const float c = static_cast<float>(w) / 2;
  Image moon(w, h);
  fill(
      moon,
      [=](float x, float y) {
        return std::max(sd_circle(x, y, c, c, 9), -sd_circle(x, y, c + 5, c - 3, 7.5f));
      },
      [=](float x, float y, float) {
        return mix(rgb(0xfffbe0), rgb(0xc8c4a8),
                   std::clamp(((x - c) + (y - c)) / 18 + 0.5f, 0.f, 1.f));
      });
  outline(moon, rgb(0x1a2040, 0.9f));
  img.draw(moon, 0, 0);
  for (const Point p : {Point{17, 8}, Point{20, 15}})
    fill(
        img,
        [=](float x, float y) {
          return std::min(sd_capsule(x, y, p.x - 1.8f, p.y, p.x + 1.8f, p.y, 0.5f),
                          sd_capsule(x, y, p.x, p.y - 1.8f, p.x, p.y + 1.8f, 0.5f));
        },
        rgb(0xfff8c0));
  return img;
}

// The on-screen menu button lies over the HUD's "Menu" label, which starts a
// little left of it and fills its middle rows. So it is only a lit line under
// the word, fading out at both ends: nothing is drawn over the letters, and no
// edge shows where the button begins.
Image make_sp_menu(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const auto fade = [=](float x) { return std::clamp(std::min(x, fw - x) / 5.f, 0.f, 1.f); };
  fill(
      img,
      [=](float x, float y) { return sd_capsule(x, y, 1, fh - 1.6f, fw - 1, fh - 1.6f, 0.9f); },
      [=](float x, float y, float) {
        return mix(rgb(0xfff4d0), rgb(0xffc850), y - (fh - 3)).with_alpha(0.95f * fade(x));
      });
  return img;
}

// The touch areas, barely there: the left and right halves for stepping and
// the circle in the middle for the jump key.
Image make_controls_background(int, int w, int h) {
  Image img(w, h);
  const auto area = [&](float x0, float y0, float x1, float y1) {
    fill(
        img, [=](float x, float y) { return sd_round_rect(x, y, x0, y0, x1, y1, 10); },
        rgb(0xffffff, 0.04f));
    fill(
        img,
        [=](float x, float y) {
          return std::abs(sd_round_rect(x, y, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 9)) - 0.6f;
        },
        rgb(0xffffff, 0.07f));
  };
  area(0, 50, 161, static_cast<float>(h));
  area(192, 50, 312, static_cast<float>(h));
  fill(
      img, [](float x, float y) { return sd_circle(x, y, 177, 129, 16); }, rgb(0xffffff, 0.04f));
  fill(
      img, [](float x, float y) { return std::abs(sd_circle(x, y, 177, 129, 15)) - 0.6f; },
      rgb(0xffffff, 0.08f));
  // faint chevrons in each area
  for (const auto& [cx, d] : std::array<std::array<float, 2>, 2>{{{80, 1}, {252, -1}}})
    fill(
        img,
        [=](float x, float y) {
          return std::min(sd_capsule(x, y, cx + 6 * d, 145, cx - 6 * d, 157, 1.5f),
                          sd_capsule(x, y, cx - 6 * d, 157, cx + 6 * d, 169, 1.5f));
        },
        rgb(0xffffff, 0.08f));
  // where the hints overlap they must still stay faint
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = img.at(x, y);
      img.set(x, y, c.with_alpha(std::min(c.a, 0.12f)));
    }
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"hud", make_hud},
    SpriteMaker{"controls_fire", make_controls_fire},
    SpriteMaker{"day_indicator", make_day},
    SpriteMaker{"night_indicator", make_night},
    SpriteMaker{"sp_menu", make_sp_menu},
    SpriteMaker{"controls_background", make_controls_background},
};

}  // namespace

std::span<const SpriteMaker> hud_makers() { return kMakers; }

}  // namespace assetgen
