// The shop's panel, its category buttons, the three item screens and the
// specials toolbar with its five icons. The game writes white text over the
// item screens (name, level, price), so the plates under those lines are dark.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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

// The item screens share one layout, in sprite pixels: title strip on top,
// a plate for the item's name at y 140, the picture, a plate for its level at
// y 360, arrow buttons at the sides and the purchase button along the bottom.
// Draws the screen's picture of the item centred on (cx, cy).
using Picture = std::function<void(Image& img, float cx, float cy)>;

Image item_screen(std::string_view title, const Picture& picture, int w, int h) {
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
  picture(img, fw / 2, 258);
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

void robot_picture(Image& img, float cx, float cy) {
  draw_robot(img, cx - 80, cy - 84, 3.2f, false, 0);
}
void pickaxe_picture(Image& img, float cx, float cy) { draw_pickaxe(img, cx, cy, 1.5f); }

Image make_in_robot(int, int w, int h) { return item_screen("ROBOT", robot_picture, w, h); }
Image make_in_mining(int, int w, int h) { return item_screen("MINING", pickaxe_picture, w, h); }

// The toolbar stays open over the game, so it only frames what the HUD draws
// at the view's edges: rails with a pointer at each icon beside them, a
// bracket over the TNT icon, the keypad key of each special and a caption.
// Sprite (0, 0) is the view's (50, 50); the right-hand icons start at x 347.
void keycap(Image& img, float x0, float cy, std::string_view digit) {
  fill(
      img,
      [=](float x, float y) { return sd_round_rect(x, y, x0 + 1, cy - 6, x0 + 14, cy + 8, 3); },
      rgb(0x000000, 0.45f));
  panel(img, x0, cy - 7, x0 + 13, cy + 6, 3, rgb(0xfff8e4), rgb(0xd8ccaa), rgb(0x2a2218));
  draw_text_centred(img, digit, x0 + 6.5f, cy - 3.5f, {.scale = 1, .color = kInk});
}

void rail(Image& img, float x0, float x1, float tip, std::array<float, 2> at) {
  Image r(img.width(), img.height());
  fill(
      r, [=](float x, float y) { return sd_round_rect(x, y, x0, 22, x1, 128, 2.5f); },
      rgb(0x0a0e16, 0.7f));
  for (const float cy : at) {
    fill(
        r,
        [=](float x, float y) {
          const float base = tip < x0 ? x0 + 1 : x1 - 1;
          return sd_polygon(x, y, {{tip, cy}, {base, cy - 7}, {base, cy + 7}});
        },
        kAccent);
  }
  fill(
      r, [=](float x, float y) { return sd_round_rect(x, y, x0 + 2, 24, x1 - 2, 126, 1); },
      kAccent.with_alpha(0.55f));
  img.draw(r, 0, 0);
}

Image make_toolbar(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w);
  // left: first aid kit (keypad 2) over the energy bar (keypad 1)
  rail(img, 2, 8, 0, {50, 100});
  keycap(img, 12, 50, "2");
  keycap(img, 12, 100, "1");
  // right: call for help (3) over teleport home (4)
  rail(img, fw - 8, fw - 2, fw, {50, 100});
  keycap(img, fw - 26, 50, "3");
  keycap(img, fw - 26, 100, "4");
  // bottom: a bracket over the TNT icon (x 179 to 219 from y 174), keypad 5
  Image bracket(w, h);
  fill(
      bracket,
      [](float x, float y) {
        const float bar = sd_round_rect(x, y, 177, 164, 221, 169, 2);
        const float ends = std::min(sd_round_rect(x, y, 177, 164, 182, 172, 2),
                                    sd_round_rect(x, y, 216, 164, 221, 172, 2));
        const float point = sd_polygon(x, y, {{192, 168}, {206, 168}, {199, 174}});
        return std::min(std::min(bar, ends), point);
      },
      kAccent);
  outline(bracket, rgb(0x0a0e16, 0.7f));
  img.draw(bracket, 0, 0);
  keycap(img, 160, 192, "5");
  // caption
  const float cx = fw / 2;
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, cx - 52, 1, cx + 54, 19, 5); },
      rgb(0x000000, 0.4f));
  panel(img, cx - 53, 0, cx + 53, 17, 5, kAccent, kAccentDark, rgb(0x4a2a08));
  draw_text_centred(img, "SPECIALS", cx, 4,
                    {.scale = 1.5f, .color = kWhite, .shadow = rgb(0x4a2a08, 0.9f)});
  return img;
}

// ---- The five specials: one picture each, drawn small on the toolbar's
// icons and large on the specials screen.

// Where a picture goes: its 32 × 32 units, unit (u, v) at pixel
// (ox + u k, oy + v k).
struct Place {
  float ox, oy, k;
};

template <class Sdf>
auto placed(Place p, Sdf sdf) {
  return [=](float x, float y) { return sdf((x - p.ox) / p.k, (y - p.oy) / p.k) * p.k; };
}

// A shape of a picture in its units, in one colour or painted by unit (u, v).
template <class Sdf>
void shape(Image& layer, Place p, Sdf sdf, Color c) {
  fill(layer, placed(p, sdf), c);
}
template <class Sdf, class Paint>
void shape(Image& layer, Place p, Sdf sdf, Paint paint) {
  fill(layer, placed(p, sdf),
       [=](float x, float y, float d) { return paint((x - p.ox) / p.k, (y - p.oy) / p.k, d); });
}

// One part of a picture, inked round its edge (thicker when drawn large),
// laid onto the picture.
void ink_onto(Image& art, Image& part, Place p) {
  const int passes = std::max(1, static_cast<int>(std::lround(p.k / 2.5f)));
  for (int i = 0; i < passes; ++i) outline(part, kInk);
  art.draw(part, 0, 0);
}

// The finished picture onto the image; large, it glows softly like a lit item
// on a shop shelf.
void finish(Image& img, const Image& art, Place p, Color glow) {
  if (p.k > 2) img.draw(glow_of(art, glow, static_cast<int>(p.k * 1.8f), 0.45f), 0, 0);
  img.draw(art, 0, 0);
}

// A wrapped bar lying on a slant, silver crimps at its ends and a lightning
// bolt on the wrapper.
void energy_bar_picture(Image& img, Place p) {
  Image art(img.width(), img.height());
  Image bar(img.width(), img.height());
  constexpr float kAngle = 35 * std::numbers::pi_v<float> / 180;
  const float ca = std::cos(kAngle), sa = std::sin(kAngle);
  // Along the bar (towards the upper right) and across it.
  const auto local = [=](float u, float v) {
    const float du = u - 16, dv = v - 18;
    return Point{du * ca - dv * sa, du * sa + dv * ca};
  };
  shape(
      bar, p,
      [=](float u, float v) {
        const Point q = local(u, v);
        return sd_round_rect(q.x, q.y, -14.5f, -5, 14.5f, 5, 1.2f);
      },
      [=](float u, float v, float) {
        const Point q = local(u, v);
        const float t = (q.y + 5) / 10;
        if (std::abs(q.x) > 10.5f) {
          const bool ridge = static_cast<int>(std::floor(q.x * 1.6f)) % 2 == 0;
          return mix(kMetalHigh, kMetal, t).scaled(ridge ? 1.1f : 0.85f);
        }
        return t < 0.3f ? mix(rgb(0xffe070), rgb(0xf0a030), t / 0.3f)
                        : mix(rgb(0xf0a030), rgb(0xb0581a), (t - 0.3f) / 0.7f);
      });
  ink_onto(art, bar, p);
  Image bolt(img.width(), img.height());
  shape(
      bolt, p,
      [=](float u, float v) {
        const Point q = local(u, v);
        return sd_polygon(
            q.x, q.y,
            {{1.5f, -4.2f}, {-3.5f, 0.8f}, {-0.2f, 0.8f}, {-2, 4.2f}, {3.5f, -1}, {0.3f, -1}});
      },
      rgb(0xffffff));
  art.draw(bolt, 0, 0);
  finish(img, art, p, rgb(0xffd060));
}

// A white case with a carrying handle and a red cross.
void first_aid_picture(Image& img, Place p) {
  Image art(img.width(), img.height());
  Image handle(img.width(), img.height());
  shape(
      handle, p,
      [](float u, float v) {
        return std::max(std::abs(sd_round_rect(u, v, 11.5f, 6.5f, 20.5f, 14, 2.5f)) - 1.1f,
                        v - 11.5f);
      },
      kMetalDark);
  ink_onto(art, handle, p);
  Image kit(img.width(), img.height());
  shape(
      kit, p, [](float u, float v) { return sd_round_rect(u, v, 3.5f, 11, 28.5f, 29.5f, 3); },
      [](float, float v, float) {
        return v > 25.5f ? rgb(0xc8ced8) : mix(rgb(0xffffff), rgb(0xdfe4ea), (v - 11) / 14.5f);
      });
  shape(
      kit, p,
      [](float u, float v) {
        return std::min(sd_round_rect(u, v, 13.5f, 13.5f, 18.5f, 24.5f, 0.6f),
                        sd_round_rect(u, v, 10.5f, 16.5f, 21.5f, 21.5f, 0.6f));
      },
      [](float, float v, float) { return mix(rgb(0xff4a40), rgb(0xc81e1e), (v - 13.5f) / 11); });
  ink_onto(art, kit, p);
  finish(img, art, p, rgb(0xffb0a0));
}

// A hand radio with its antenna up, sending.
void call_help_picture(Image& img, Place p) {
  Image art(img.width(), img.height());
  Image radio(img.width(), img.height());
  shape(
      radio, p, [](float u, float v) { return sd_capsule(u, v, 16, 11, 16, 2.5f, 1.1f); },
      kMetalDark);
  shape(
      radio, p, [](float u, float v) { return sd_round_rect(u, v, 6.5f, 10, 19.5f, 31, 2.5f); },
      [](float u, float, float) { return mix(rgb(0x5a6678), rgb(0x262c36), (u - 6.5f) / 13); });
  shape(
      radio, p, [](float u, float v) { return sd_round_rect(u, v, 9, 13, 17, 19, 1); },
      [](float, float v, float) { return mix(rgb(0xb8ffc8), rgb(0x5ad07a), (v - 13) / 6); });
  for (int i = 0; i < 3; ++i) {
    const float y = 22.5f + static_cast<float>(i) * 2.4f;
    shape(
        radio, p, [=](float u, float v) { return sd_round_rect(u, v, 9, y, 17, y + 1, 0.4f); },
        rgb(0x12161c));
  }
  ink_onto(art, radio, p);
  Image waves(img.width(), img.height());
  for (int i = 0; i < 3; ++i) {
    const float r = 3.5f + static_cast<float>(i) * 3.6f;
    shape(
        waves, p,
        [=](float u, float v) {
          const float ring = std::abs(std::hypot(u - 18, v - 6) - r) - 0.9f;
          const float wedge = std::max(18 - u, std::abs(v - 6) - (u - 18) * 0.8f);
          return std::max(ring, wedge);
        },
        rgb(0xe8402e));
  }
  art.draw(waves, 0, 0);
  finish(img, art, p, rgb(0xff9080));
}

// A little house standing in a glowing ring, lifted by its light.
void teleport_picture(Image& img, Place p) {
  Image art(img.width(), img.height());
  Image light(img.width(), img.height());
  shape(
      light, p,
      [](float u, float v) { return std::max(std::abs(u - 16) - 12.5f, std::abs(v - 16) - 11); },
      [](float, float v, float) {
        return rgb(0x80e0ff, std::clamp((v - 5) / 22, 0.f, 1.f) * 0.55f);
      });
  art.draw(light, 0, 0);
  Image ring(img.width(), img.height());
  shape(
      ring, p, [](float u, float v) { return sd_ellipse(u, v, 16, 27.5f, 14, 4); },
      [](float u, float, float) { return mix(rgb(0x38c8ff), rgb(0x9a50ff), u / 32); });
  shape(
      ring, p, [](float u, float v) { return sd_ellipse(u, v, 16, 27.5f, 10.5f, 2.4f); },
      rgb(0xe8fbff));
  ink_onto(art, ring, p);
  Image house(img.width(), img.height());
  shape(
      house, p, [](float u, float v) { return sd_round_rect(u, v, 10, 15, 22, 27, 0.4f); },
      [](float, float v, float) { return mix(rgb(0xf8ecd0), rgb(0xc8b088), (v - 15) / 12); });
  shape(
      house, p,
      [](float u, float v) {
        return sd_polygon(u, v, {{7, 16.5f}, {16, 7}, {25, 16.5f}});
      },
      [](float, float v, float) { return mix(rgb(0xe85040), rgb(0xa82820), (v - 7) / 9.5f); });
  shape(
      house, p, [](float u, float v) { return sd_round_rect(u, v, 14.2f, 20, 17.8f, 27, 0.4f); },
      rgb(0x6e4426));
  ink_onto(art, house, p);
  // sparkles of the jump
  for (const auto& [x, y, r] :
       std::array<std::array<float, 3>, 3>{{{27, 8, 2.6f}, {5, 11, 2}, {28, 18, 1.6f}}}) {
    shape(
        art, p,
        [=](float u, float v) {
          const float du = std::abs(u - x), dv = std::abs(v - y);
          return std::min(std::max(du - r, dv - r * 0.22f), std::max(du - r * 0.22f, dv - r));
        },
        rgb(0xffffff));
  }
  finish(img, art, p, rgb(0x80d8ff));
}

// Three red sticks taped together, the fuse lit.
void tnt_picture(Image& img, Place p) {
  Image art(img.width(), img.height());
  Image sticks(img.width(), img.height());
  for (const float cx : {10.f, 16.f, 22.f}) {
    shape(
        sticks, p,
        [=](float u, float v) { return sd_round_rect(u, v, cx - 3, 11, cx + 3, 30, 1.6f); },
        [=](float u, float v, float) {
          const float t = std::abs(u - cx + 0.8f) / 3.8f;
          const Color c = v < 12.5f ? rgb(0xf4ead0) : mix(rgb(0xff6a50), rgb(0x9a1410), t);
          return c;
        });
  }
  shape(
      sticks, p,
      [](float u, float v) { return sd_round_rect(u, v, 6.5f, 18.5f, 25.5f, 22.5f, 0.5f); },
      [](float, float v, float) { return mix(rgb(0x4a4a52), rgb(0x1e1e24), (v - 18.5f) / 4); });
  ink_onto(art, sticks, p);
  Image fuse(img.width(), img.height());
  shape(
      fuse, p,
      [](float u, float v) {
        return std::min(sd_capsule(u, v, 16, 11, 19, 6.5f, 0.8f),
                        sd_capsule(u, v, 19, 6.5f, 24.5f, 4.5f, 0.8f));
      },
      rgb(0x5a4a3a));
  ink_onto(art, fuse, p);
  Image spark(img.width(), img.height());
  shape(
      spark, p,
      [](float u, float v) {
        const float a = std::atan2(v - 4, u - 26);
        return std::hypot(u - 26, v - 4) - (2.2f + 1.3f * std::cos(5 * a));
      },
      rgb(0xffb030));
  shape(
      spark, p, [](float u, float v) { return sd_circle(u, v, 26, 4, 1.3f); }, rgb(0xffffe0));
  art.draw(glow_of(spark, rgb(0xffd060), std::max(1, static_cast<int>(p.k)), 0.9f), 0, 0);
  art.draw(spark, 0, 0);
  finish(img, art, p, rgb(0xffa070));
}

using SpecialPicture = void (*)(Image&, Place);
constexpr std::array<SpecialPicture, 5> kSpecialPictures = {
    energy_bar_picture, first_aid_picture, call_help_picture, teleport_picture, tnt_picture};

// The specials screen has one frame per special, by row.
Image make_in_special(int frame, int w, int h) {
  const SpecialPicture picture =
      kSpecialPictures[static_cast<std::size_t>(std::clamp(frame, 0, 4))];
  return item_screen(
      "SPECIALS",
      [picture](Image& screen, float cx, float cy) {
        constexpr float k = 5.5f;  // 176 px, between the name and level plates
        picture(screen, {cx - 16 * k, cy - 17 * k, k});
      },
      w, h);
}

// Icon tiles: a light face with the picture towards the lower right. The HUD
// writes the count in black from the tile's top-left corner, so that corner
// is square and holds a white tab for the digits (three of them fit).
Image icon(int w, int h, SpecialPicture picture) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const auto tile = [=](float x, float y, float inset) {
    return std::min(sd_round_rect(x, y, inset, inset, fw - inset, fh - inset, 7 - inset),
                    sd_round_rect(x, y, inset, inset, 20, 20, 0));
  };
  fill(
      img, [=](float x, float y) { return tile(x, y, 0); }, rgb(0x3a3020));
  fill(
      img, [=](float x, float y) { return tile(x, y, 1.5f); },
      [=](float, float y, float) { return mix(kParchment, kParchmentDark, y / fh); });
  // the tab, inside the rim on the outer sides and edged on the inner ones
  fill(
      img,
      [=](float x, float y) {
        return std::max(sd_round_rect(x, y, -10, -10, 21, 13.5f, 4), tile(x, y, 1));
      },
      rgb(0x3a3020, 0.8f));
  fill(
      img,
      [=](float x, float y) {
        return std::max(sd_round_rect(x, y, -10, -10, 20, 12.5f, 3.5f), tile(x, y, 1));
      },
      rgb(0xfffcf2));
  picture(img, {6, 7, 1});
  return img;
}

Image make_energy_bar(int, int w, int h) { return icon(w, h, energy_bar_picture); }
Image make_first_aid(int, int w, int h) { return icon(w, h, first_aid_picture); }
Image make_call_help(int, int w, int h) { return icon(w, h, call_help_picture); }
Image make_teleport(int, int w, int h) { return icon(w, h, teleport_picture); }
Image make_tnt_icon(int, int w, int h) { return icon(w, h, tnt_picture); }
// Behind the HUD's "No Specials", which stands in the gap of the top bar over
// whatever the world shows there: a plate in the HUD's own colours.
Image make_no_specials(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 1, 1.5f, fw, fh, 5); },
      rgb(0x000000, 0.3f));
  panel(img, 0, 0, fw - 1, fh - 1.5f, 5, rgb(0xe9e2cc, 0.92f), rgb(0xcfc4a6, 0.92f),
        rgb(0x2a2218, 0.95f));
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
    SpriteMaker{"no_specials", make_no_specials},
};

}  // namespace

std::span<const SpriteMaker> shop_makers() { return kMakers; }

}  // namespace assetgen
