// The shop's panel, its category buttons, the three item screens and the
// specials toolbar with its five icons. The game writes white text over the
// item screens (name, level, price), so the plates under those lines are dark.
#include <array>
#include <numbers>

#include "tools/assetgen/art.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

void rivets(Image& img, float x0, float y0, float x1, float y1) {
  for (const auto& [x, y] :
       std::array<std::array<float, 2>, 4>{{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}}) {
    fill(
        img, [=](float px, float py) { return sd_circle(px, py, x, y, 2.6f); }, kPanelDeep);
    fill(
        img, [=](float px, float py) { return sd_circle(px, py, x - 0.4f, y - 0.4f, 1.8f); },
        [=](float px, float py, float) {
          return mix(kMetalHigh, kMetalDark,
                     std::clamp(((px - x) + (py - y)) / 3.6f + 0.5f, 0.f, 1.f));
        });
  }
}

Image make_shop_in(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  panel(img, 0, 0, fw, fh, 10, kPanelLight, kPanelDeep, rgb(0x0a0e16));
  // title plate
  panel(img, 8, 6, fw - 8, 38, 6, kAccent, kAccentDark, rgb(0x4a2a08));
  draw_text_centred(img, "SHOP", fw / 2, 11,
                    {.scale = 3, .color = kWhite, .shadow = rgb(0x4a2a08, 0.9f)});
  rivets(img, 16, 22, fw - 16, 22);
  return img;
}

// An icon for each category button, left of the label.
void category_icon(Image& img, int which, float cx, float cy) {
  switch (which) {
    case 0:
      draw_robot(img, cx - 17, cy - 18, 0.7f, false, 0);
      break;
    case 1:
      draw_pickaxe(img, cx, cy, 0.3f);
      break;
    case 2: {
      Image crate(img.width(), img.height());
      fill(
          crate,
          [=](float x, float y) {
            return sd_round_rect(x, y, cx - 12, cy - 12, cx + 12, cy + 12, 2);
          },
          rgb(0xb07a44));
      fill(
          crate,
          [=](float x, float y) {
            return std::min(sd_capsule(x, y, cx - 10, cy - 10, cx + 10, cy + 10, 1.6f),
                            sd_capsule(x, y, cx + 10, cy - 10, cx - 10, cy + 10, 1.6f));
          },
          rgb(0x6a4422));
      outline(crate, kInk);
      img.draw(crate, 0, 0);
      break;
    }
    default: {
      Image back(img.width(), img.height());
      fill(
          back,
          [=](float x, float y) {
            return sd_polygon(x, y,
                              {{cx - 12, cy},
                               {cx - 1, cy - 10},
                               {cx - 1, cy - 4},
                               {cx + 12, cy - 4},
                               {cx + 12, cy + 4},
                               {cx - 1, cy + 4},
                               {cx - 1, cy + 10}});
          },
          kParchment);
      outline(back, kInk);
      img.draw(back, 0, 0);
      break;
    }
  }
}

Image category_button(int which, std::string_view label, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Color face = which == 3 ? rgb(0x7a3030) : rgb(0x2c5a8a);
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 1, 3, fw, fh, 9); },
      rgb(0x000000, 0.4f));
  panel(img, 0, 0, fw - 1, fh - 3, 9, face.scaled(1.25f), face.scaled(0.75f), rgb(0x0a0e16));
  // icon well
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 6, 5, 44, fh - 8, 6); },
      rgb(0x000000, 0.25f));
  category_icon(img, which, 25, (fh - 3) / 2);
  draw_text_centred(img, label, 146, (fh - 3) / 2 - 7,
                    {.scale = 2, .color = kWhite, .shadow = rgb(0x000000, 0.6f)});
  return img;
}

Image make_shop_robot(int, int w, int h) { return category_button(0, "Robot Upgrades", w, h); }
Image make_shop_mining(int, int w, int h) { return category_button(1, "Mining Upgrades", w, h); }
Image make_shop_special(int, int w, int h) { return category_button(2, "Specials", w, h); }
Image make_shop_backout(int, int w, int h) { return category_button(3, "Back", w, h); }

void arrow_button(Image& img, float x0, float y0, float x1, float y1, bool left) {
  fill(
      img,
      [=](float x, float y) { return sd_round_rect(x, y, x0 + 2, y0 + 4, x1 + 2, y1 + 4, 12); },
      rgb(0x000000, 0.4f));
  panel(img, x0, y0, x1, y1, 12, rgb(0x3e74b0), rgb(0x1c3a66), rgb(0x0a0e16));
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float d = left ? -1.f : 1.f;
  Image tri(img.width(), img.height());
  fill(
      tri,
      [=](float x, float y) {
        return sd_polygon(x, y,
                          {{cx + 18 * d, cy}, {cx - 14 * d, cy - 30}, {cx - 14 * d, cy + 30}}) -
               2;
      },
      [=](float, float y, float) { return mix(rgb(0xffffff), rgb(0xc8dcf0), (y - cy + 30) / 60); });
  img.draw(glow_of(tri, rgb(0x9fd0ff), 5, 0.6f), 0, 0);
  outline(tri, kInk);
  img.draw(tri, 0, 0);
}

// A supply crate, for the specials screen.
void crate_icon(Image& img, float cx, float cy, float s) {
  Image c(img.width(), img.height());
  const float r = 60 * s;
  fill(
      c,
      [=](float x, float y) { return sd_round_rect(x, y, cx - r, cy - r, cx + r, cy + r, 6 * s); },
      [=](float x, float y, float) {
        const int board = static_cast<int>((y - cy + r) / (20 * s));
        const Color base = rgb(0xb8844a).scaled(0.9f + 0.2f * hash01(board, 1, 91));
        return base.scaled(0.9f + 0.15f * value_noise(x, y * 5, 9, 92));
      });
  fill(
      c,
      [=](float x, float y) {
        const float frame = -sd_round_rect(x, y, cx - r + 10 * s, cy - r + 10 * s, cx + r - 10 * s,
                                           cy + r - 10 * s, 2 * s);
        const float braces = std::min(sd_capsule(x, y, cx - r + 12 * s, cy - r + 12 * s,
                                                 cx + r - 12 * s, cy + r - 12 * s, 6 * s),
                                      sd_capsule(x, y, cx + r - 12 * s, cy - r + 12 * s,
                                                 cx - r + 12 * s, cy + r - 12 * s, 6 * s));
        return std::min(std::max(sd_round_rect(x, y, cx - r, cy - r, cx + r, cy + r, 6 * s), frame),
                        braces);
      },
      rgb(0x6e4426));
  outline(c, kInk);
  img.draw(glow_of(c, rgb(0xffd080), 8, 0.35f), 0, 0);
  img.draw(c, 0, 0);
  draw_text_centred(img, "?", cx, cy - 14,
                    {.scale = 4, .color = kGold, .shadow = rgb(0x000000, 0.8f)});
}

// The item screens share one layout, in sprite pixels: title strip on top,
// a plate for the item's name at y 140, the picture, a plate for its level at
// y 360, arrow buttons at the sides and the purchase button along the bottom.
Image item_screen(std::string_view title, int which, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  panel(img, 0, 0, fw, fh, 18, kPanelLight, kPanelDeep, rgb(0x0a0e16));
  // faint grid, like a workshop screen
  for (int y = 70; y < 415; ++y)
    for (int x = 90; x < 422; ++x)
      if (x % 24 == 0 || y % 24 == 0) img.blend(x, y, kPanelEdge, 0.12f);
  panel(img, 14, 12, fw - 14, 78, 12, kAccent, kAccentDark, rgb(0x4a2a08));
  draw_text_centred(img, title, fw / 2, 22,
                    {.scale = 7, .color = kWhite, .shadow = rgb(0x4a2a08, 0.9f)});
  rivets(img, 30, 45, fw - 30, 45);
  // name and level plates
  for (const float y : {126.f, 348.f})
    panel(img, 100, y, 412, y + 44, 10, rgb(0x0e1420), rgb(0x0a0e16), kPanelEdge.scaled(0.7f));
  // picture
  const float cx = fw / 2, cy = 258;
  switch (which) {
    case 0:
      draw_robot(img, cx - 80, cy - 84, 3.2f, false, 0);
      break;
    case 1:
      draw_pickaxe(img, cx, cy, 1.5f);
      break;
    default:
      crate_icon(img, cx, cy, 1.05f);
      break;
  }
  arrow_button(img, 6, 196, 78, 398, true);
  arrow_button(img, 430, 196, 502, 398, false);
  // the purchase button, dark green so that the white texts read
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 14, 430, 494, 510, 14); },
      rgb(0x000000, 0.45f));
  panel(img, 10, 424, 490, 504, 14, rgb(0x2a7a3e), rgb(0x123a1e), rgb(0x06140a));
  fill(
      img, [](float x, float y) { return sd_round_rect(x, y, 22, 434, 478, 494, 10); },
      rgb(0x000000, 0.18f));
  return img;
}

Image make_in_robot(int, int w, int h) { return item_screen("ROBOT", 0, w, h); }
Image make_in_mining(int, int w, int h) { return item_screen("MINING", 1, w, h); }
Image make_in_special(int, int w, int h) { return item_screen("SPECIALS", 2, w, h); }

Image make_toolbar(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 0, 0, fw, fh, 14); },
      rgb(0x0a0e16, 0.75f));
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 3, 3, fw - 3, fh - 3, 11); },
      rgb(0x1f2a3d, 0.45f));
  // corner brackets in the accent colour
  for (const auto& [x, y, dx, dy] : std::array<std::array<float, 4>, 4>{
           {{8, 8, 1, 1}, {fw - 8, 8, -1, 1}, {8, fh - 8, 1, -1}, {fw - 8, fh - 8, -1, -1}}})
    fill(
        img,
        [=](float px, float py) {
          return std::min(sd_capsule(px, py, x, y, x + 18 * dx, y, 1.5f),
                          sd_capsule(px, py, x, y, x, y + 18 * dy, 1.5f));
        },
        kAccent.with_alpha(0.9f));
  return img;
}

// Icon tiles: a light face so that the black count written over the top-left
// corner reads, with the picture towards the lower right.
Image icon_tile(int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  panel(img, 0, 0, fw, fh, 7, kParchment, kParchmentDark, rgb(0x3a3020));
  return img;
}

Image make_energy_bar(int, int w, int h) {
  Image img = icon_tile(w, h);
  Image bar(w, h);
  fill(
      bar, [](float x, float y) { return sd_round_rect(x, y, 9, 14, 35, 31, 3); },
      [](float, float y, float) { return mix(rgb(0x8a4a2a), rgb(0x4a2412), (y - 14) / 17); });
  fill(
      bar, [](float x, float y) { return sd_round_rect(x, y, 14, 14, 30, 31, 0.5f); },
      [](float, float y, float) { return mix(rgb(0xffd84a), rgb(0xe89a1a), (y - 14) / 17); });
  fill(
      bar,
      [](float x, float y) {
        return sd_polygon(x, y,
                          {{24, 15.5f},
                           {18, 23.5f},
                           {22, 23.5f},
                           {19.5f, 29.5f},
                           {26.5f, 21},
                           {22.5f, 21},
                           {25.5f, 15.5f}});
      },
      rgb(0xffffff));
  outline(bar, kInk);
  img.draw(bar, 0, 0);
  return img;
}

Image make_first_aid(int, int w, int h) {
  Image img = icon_tile(w, h);
  Image kit(w, h);
  fill(
      kit, [](float x, float y) { return sd_round_rect(x, y, 17, 9, 27, 14, 2); }, kMetalDark);
  fill(
      kit, [](float x, float y) { return sd_round_rect(x, y, 8, 12, 36, 34, 3); },
      [](float, float y, float) { return mix(rgb(0xffffff), rgb(0xd8dde4), (y - 12) / 22); });
  fill(
      kit,
      [](float x, float y) {
        return std::min(sd_round_rect(x, y, 19, 15, 25, 31, 0.8f),
                        sd_round_rect(x, y, 14, 20, 30, 26, 0.8f));
      },
      rgb(0xe02a2a));
  outline(kit, kInk);
  img.draw(kit, 0, 0);
  return img;
}

Image make_call_help(int, int w, int h) {
  Image img = icon_tile(w, h);
  Image radio(w, h);
  fill(
      radio, [](float x, float y) { return sd_capsule(x, y, 14, 16, 14, 6, 1.1f); }, kMetalDark);
  fill(
      radio, [](float x, float y) { return sd_round_rect(x, y, 10, 15, 26, 36, 3); },
      [](float, float y, float) { return mix(rgb(0x4a5566), rgb(0x22272f), (y - 15) / 21); });
  fill(
      radio, [](float x, float y) { return sd_round_rect(x, y, 13, 18, 23, 24, 1); },
      rgb(0x8ae8a0));
  for (int i = 0; i < 3; ++i)
    fill(
        radio,
        [=](float x, float y) {
          return sd_round_rect(x, y, 13, 27 + i * 3.f, 23, 28 + i * 3.f, 0.3f);
        },
        rgb(0x111418));
  outline(radio, kInk);
  img.draw(radio, 0, 0);
  // signal arcs
  for (int i = 0; i < 3; ++i) {
    const float r = 5 + static_cast<float>(i) * 4;
    fill(
        img,
        [=](float x, float y) {
          const float ring = std::abs(std::hypot(x - 26, y - 12) - r) - 0.9f;
          const float wedge = std::max(26 - x, std::abs(y - 12) - (x - 26) * 0.9f);
          return std::max(ring, wedge);
        },
        rgb(0xd83a2a));
  }
  return img;
}

Image make_teleport(int, int w, int h) {
  Image img = icon_tile(w, h);
  // three arms of a swirl wound round the house
  constexpr float kCx = 22, kCy = 24;
  Image swirl(w, h);
  for (int arm = 0; arm < 3; ++arm) {
    constexpr int kSteps = 14;
    for (int i = 0; i < kSteps; ++i) {
      const auto at = [&](int k) {
        const float th = 3.2f * static_cast<float>(k) / kSteps;
        const float a = static_cast<float>(arm) * 2 * std::numbers::pi_v<float> / 3 + th;
        const float r = 8.5f + 2.6f * th;
        return Point{kCx + std::cos(a) * r, kCy + std::sin(a) * r * 0.9f};
      };
      const Point p = at(i), q = at(i + 1);
      const float t = static_cast<float>(i) / kSteps;
      fill(
          swirl, [=](float x, float y) { return sd_capsule(x, y, p.x, p.y, q.x, q.y, 1.6f - t); },
          mix(rgb(0x30c8ff), rgb(0x9a50ff), t));
    }
  }
  img.draw(glow_of(swirl, rgb(0x80d8ff), 2, 0.8f), 0, 0);
  img.draw(swirl, 0, 0);
  Image house(w, h);
  fill(
      house, [](float x, float y) { return sd_round_rect(x, y, 14, 21, 30, 33, 0.5f); },
      [](float, float y, float) { return mix(rgb(0xf4e6c8), rgb(0xc8b088), (y - 21) / 12); });
  fill(
      house,
      [](float x, float y) {
        return sd_polygon(x, y, {{11, 22}, {22, 12}, {33, 22}});
      },
      rgb(0xc83a2e));
  fill(
      house, [](float x, float y) { return sd_round_rect(x, y, 19.5f, 26, 24.5f, 33, 0.5f); },
      rgb(0x6e4426));
  outline(house, kInk);
  img.draw(house, 0, 0);
  return img;
}

Image make_tnt_icon(int, int w, int h) {
  Image img = icon_tile(w, h);
  Image stick(w, h);
  fill(
      stick, [](float x, float y) { return sd_round_rect(x, y, 10, 16, 34, 30, 3); },
      [](float, float y, float) {
        const float t = (y - 16) / 14;
        return t < 0.35f ? mix(rgb(0xff7a60), rgb(0xd8342a), t / 0.35f)
                         : mix(rgb(0xd8342a), rgb(0x8a1410), (t - 0.35f) / 0.65f);
      });
  fill(
      stick, [](float x, float y) { return sd_round_rect(x, y, 18, 16, 26, 30, 0.3f); },
      rgb(0xf4ead0));
  fill(
      stick,
      [](float x, float y) {
        return std::min(sd_capsule(x, y, 34, 23, 36, 17, 0.8f),
                        sd_capsule(x, y, 36, 17, 35, 12, 0.8f));
      },
      rgb(0x5a4a3a));
  outline(stick, kInk);
  img.draw(stick, 0, 0);
  fill(
      img, [](float x, float y) { return sd_circle(x, y, 35, 11, 2.4f); }, rgb(0xffb030));
  fill(
      img, [](float x, float y) { return sd_circle(x, y, 35, 11, 1.1f); }, rgb(0xffffe0));
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"shop_in", make_shop_in},
    SpriteMaker{"shop_robot", make_shop_robot},
    SpriteMaker{"shop_mining", make_shop_mining},
    SpriteMaker{"shop_special", make_shop_special},
    SpriteMaker{"shop_backout", make_shop_backout},
    SpriteMaker{"shop_in_robot", make_in_robot},
    SpriteMaker{"shop_in_mining", make_in_mining},
    SpriteMaker{"shop_in_special", make_in_special},
    SpriteMaker{"shop_specials_toolbar", make_toolbar},
    SpriteMaker{"special_toolbar_1", make_energy_bar},
    SpriteMaker{"special_toolbar_2", make_first_aid},
    SpriteMaker{"special_toolbar_3", make_call_help},
    SpriteMaker{"special_toolbar_4", make_teleport},
    SpriteMaker{"special_toolbar_5", make_tnt_icon},
};

}  // namespace

std::span<const SpriteMaker> shop_makers() { return kMakers; }

}  // namespace assetgen
