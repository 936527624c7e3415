// The two buildings on the surface. Both stand on the ground line at the
// bottom edge of their 150 × 150 picture. The home grows with its level; the
// game writes "Click Home to Upgrade" over the band y 10..32, so every home
// keeps that band clear.
#include <array>
#include <tuple>

#include "tools/assetgen/art.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

constexpr Color kWood = rgb(0x9a6a3e);
constexpr Color kWoodDark = rgb(0x5e3c22);
constexpr Color kWoodLight = rgb(0xc89560);
constexpr Color kRoof = rgb(0x9c3a2e);
constexpr Color kRoofDark = rgb(0x5e1e18);
constexpr Color kBrick = rgb(0xa8523a);
constexpr Color kLamp = rgb(0xffd872);

// Wooden planks filling a shape, the boards counted down from y0.
template <class Sdf>
void planks_in(Image& img, Sdf shape, float y0, Color base) {
  fill(img, shape, [=](float x, float y, float) {
    const int board = static_cast<int>((y - y0) / 6);
    Color c = base.scaled(0.9f + 0.2f * hash01(board, 0, 31));
    const float grain = value_noise(x, y * 4, 5, 32 + static_cast<std::uint32_t>(board));
    c = c.scaled(0.92f + 0.16f * grain);
    if (std::fmod(y - y0, 6.f) < 1) c = base.scaled(0.55f);
    return c;
  });
}

// Wooden planks between x0..x1, y0..y1.
void planks(Image& img, float x0, float y0, float x1, float y1, Color base) {
  planks_in(
      img, [=](float x, float y) { return sd_round_rect(x, y, x0, y0, x1, y1, 0.5f); }, y0, base);
}

void bricks(Image& img, float x0, float y0, float x1, float y1) {
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, x0, y0, x1, y1, 0.5f); },
      [=](float x, float y, float) {
        const int row = static_cast<int>((y - y0) / 5);
        const float off = (row % 2) * 5.f;
        const int col = static_cast<int>((x - x0 + off) / 10);
        if (std::fmod(y - y0, 5.f) < 1 || std::fmod(x - x0 + off, 10.f) < 1) return rgb(0xd8c8b0);
        return kBrick.scaled(0.85f + 0.3f * hash01(col, row, 41));
      });
}

// A window; lit windows glow warm.
void window(Image& img, float x0, float y0, float x1, float y1, bool lit) {
  if (lit) {
    Image glow(img.width(), img.height());
    fill(
        glow, [=](float x, float y) { return sd_round_rect(x, y, x0, y0, x1, y1, 1); }, kLamp);
    img.draw(glow_of(glow, kLamp, 4, 0.7f), 0, 0);
  }
  fill(
      img,
      [=](float x, float y) {
        return sd_round_rect(x, y, x0 - 1.5f, y0 - 1.5f, x1 + 1.5f, y1 + 1.5f, 1);
      },
      kWoodDark);
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, x0, y0, x1, y1, 0.5f); },
      [=](float, float y, float) {
        const float t = (y - y0) / (y1 - y0);
        return lit ? mix(rgb(0xfff0b0), rgb(0xf0a840), t) : mix(rgb(0x7ab8d8), rgb(0x2c4c68), t);
      });
  const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  fill(
      img,
      [=](float x, float y) {
        return std::min(sd_capsule(x, y, mx, y0, mx, y1, 0.6f),
                        sd_capsule(x, y, x0, my, x1, my, 0.6f));
      },
      kWoodDark);
}

void door(Image& img, float x0, float y0, float x1, float y1, Color c) {
  fill(
      img,
      [=](float x, float y) {
        return sd_round_rect(x, y, x0 - 1.5f, y0 - 1.5f, x1 + 1.5f, y1 + 3, 2);
      },
      kWoodDark);
  planks(img, x0, y0, x1, y1, c);
  fill(
      img, [=](float x, float y) { return sd_circle(x, y, x1 - 3, (y0 + y1) / 2 + 2, 1.1f); },
      kGold);
}

// A pitched roof: a triangle from the eaves (x0..x1 at y_eave) to the ridge.
void roof(Image& img, float x0, float x1, float y_eave, float y_ridge, Color c) {
  const float mid = (x0 + x1) / 2;
  fill(
      img,
      [=](float x, float y) {
        return sd_polygon(
            x, y, {{x0, y_eave}, {mid, y_ridge}, {x1, y_eave}, {x1, y_eave + 4}, {x0, y_eave + 4}});
      },
      [=](float x, float y, float) {
        // rows of shingles
        const int row = static_cast<int>((y - y_ridge) / 4);
        const float off = (row % 2) * 3.f;
        Color k = c.scaled(0.85f + 0.3f * hash01(static_cast<int>((x + off) / 6), row, 51));
        if (std::fmod(y - y_ridge, 4.f) < 0.8f) k = c.scaled(0.55f);
        return x > mid ? k.scaled(0.85f) : k;
      });
}

// Ground tufts along the bottom line so the building sits in the grass.
void grass_foot(Image& img, float x0, float x1) {
  const int h = img.height();
  for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
    const float tuft = 2 + 3 * hash01(x, 0, 61);
    for (int y = h - 1; y >= h - static_cast<int>(tuft); --y)
      img.blend(x, y, mix(kGrassDark, kGrassLight, static_cast<float>(h - y) / 5.f), 0.9f);
  }
}

// The shop stands on a deck on two posts: the robot parks under it in the sale
// column, and the sign, the awning, the window and the door all show above the
// robot's row (the picture's row 100), inside the building's box, where a tap
// sells. Below the deck only the posts come down to the grass, clear of the
// robot's cell (the picture's columns 50 to 100).
Image make_shop(int, int w, int h) {
  Image img(w, h);
  const float fh = static_cast<float>(h);
  Image house(w, h);
  // walls, on a deck beam over the two posts
  planks(house, 14, 34, 136, 84, kWood);
  fill(
      house,
      [fh](float x, float y) {
        return std::min({sd_round_rect(x, y, 10, 82, 140, 88, 0.5f),
                         sd_round_rect(x, y, 19, 88, 25, fh, 0.5f),
                         sd_round_rect(x, y, 125, 88, 131, fh, 0.5f)});
      },
      [](float x, float y, float) {
        return kWoodDark.scaled(0.85f + 0.3f * value_noise(x * 2, y, 4, 35));
      });
  // the counter front with a window full of goods
  window(house, 24, 56, 66, 78, true);
  for (const auto& [x, y, c] : std::array<std::tuple<float, float, Color>, 4>{
           {{32, 73, kGold}, {42, 74, kDiamond}, {52, 73, kCopper}, {60, 74, kIron}}})
    nugget(house, x, y, 3.5f, c.scaled(0.6f), c, c.scaled(1.3f), static_cast<std::uint32_t>(x));
  door(house, 90, 52, 118, 78, kWoodLight);
  // striped awning
  fill(
      house,
      [](float x, float y) {
        return sd_polygon(x, y, {{8, 34}, {142, 34}, {136, 46}, {14, 46}});
      },
      [](float x, float y, float) {
        const bool red = static_cast<int>((x - 8) / 11) % 2 == 0;
        Color c = red ? rgb(0xd8402e) : rgb(0xf4eee0);
        return c.scaled(y > 42 ? 0.85f : 1.f);
      });
  // scalloped edge of the awning
  for (int i = 0; i < 11; ++i) {
    const float cx = 19.5f + static_cast<float>(i) * 11;
    fill(
        house, [=](float x, float y) { return sd_circle(x, y, cx, 46, 5.2f); },
        i % 2 == 0 ? rgb(0xb8301f) : rgb(0xd8d0c0));
  }
  // sign board on posts
  fill(
      house,
      [](float x, float y) {
        return std::min(sd_round_rect(x, y, 34, 24, 38, 34, 0.5f),
                        sd_round_rect(x, y, 112, 24, 116, 34, 0.5f));
      },
      kWoodDark);
  panel(house, 22, 2, 128, 28, 4, rgb(0x3a2a1c), rgb(0x22180f), rgb(0x120c08));
  outline(house, kInk);
  img.draw(house, 0, 0);
  draw_text_centred(img, "SHOP", 75, 5,
                    {.scale = 3, .color = kGold, .shadow = rgb(0x000000, 0.8f)});
  // a nugget either side of the word
  nugget(img, 33, 15, 4, kGoldDark, kGold, kGoldHigh, 71);
  nugget(img, 117, 15, 4, kDiamondDark, kDiamond, kDiamondHigh, 72);
  grass_foot(img, 0, static_cast<float>(w));
  return img;
}

// Home levels 1 to 5: a shack, a cottage with a lit window, a brick house, a
// two-storey house with a solar roof and a domed base with a beacon.
Image make_home(int level, int w, int h) {
  Image img(w, h);
  Image b(w, h);
  const float fh = static_cast<float>(h);
  switch (level) {
    case 0:  // shack: a tall shed of weathered boards under a lean-to of corrugated tin
      // a stove pipe through the tin, kept below the text band
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 90, 40, 97, 62, 0.5f); },
          [](float x, float, float) { return mix(kMetalHigh, kMetalDark, (x - 90) / 7); });
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 88, 37, 99, 41, 0.5f); },
          kMetalDark);
      // the walls follow the slope of the roof
      planks_in(
          b,
          [fh](float x, float y) {
            return sd_polygon(x, y, {{46, 74}, {104, 60}, {104, fh}, {46, fh}});
          },
          60, kWood.scaled(0.78f));
      // a patch nailed over a hole
      planks(b, 50, 116, 60, 128, kWoodLight.scaled(0.85f));
      fill(
          b,
          [](float x, float y) {
            return sd_polygon(x, y, {{38, 74}, {112, 56}, {114, 62}, {40, 80}});
          },
          [](float x, float, float) {
            const float ridge = 0.5f + 0.5f * std::sin(x * 1.6f);
            return mix(rgb(0x7a8088), rgb(0xb8bec4), ridge).scaled(x > 90 ? 0.85f : 1.f);
          });
      fill(
          b, [](float x, float y) { return sd_capsule(x, y, 58, 73, 70, 70, 1.6f); },
          rgb(0x9c4a20, 0.8f));  // rust on the tin
      // a loft hatch under the roof, and the lower window
      window(b, 54, 84, 66, 96, true);
      door(b, 72, 108, 90, fh, kWoodLight.scaled(0.8f));
      window(b, 93, 98, 101, 108, false);
      // a crate of tools by the wall
      planks(b, 106, 136, 122, fh, rgb(0xb0844a));
      break;
    case 1:  // cottage
      planks(b, 34, 88, 116, fh, kWood);
      roof(b, 26, 124, 88, 56, kRoof);
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 96, 50, 106, 76, 0.5f); }, kBrick);
      door(b, 64, 112, 84, fh, kWoodLight);
      window(b, 42, 104, 58, 122, true);
      window(b, 92, 104, 108, 122, true);
      break;
    case 2:  // brick house with a porch light
      bricks(b, 24, 84, 126, fh);
      roof(b, 16, 134, 84, 46, rgb(0x40506a));
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 100, 42, 110, 70, 0.5f); }, kBrick);
      door(b, 65, 108, 87, fh, rgb(0x3a6a8a));
      window(b, 34, 100, 54, 122, true);
      window(b, 98, 100, 118, 122, true);
      window(b, 68, 62, 82, 76, true);
      fill(
          b, [](float x, float y) { return sd_circle(x, y, 92, 104, 2.4f); }, kLamp);
      break;
    case 3: {  // two storeys with solar panels
      bricks(b, 18, 96, 132, fh);
      planks(b, 24, 60, 126, 96, rgb(0xd0c8b8));
      roof(b, 14, 136, 60, 36, rgb(0x2e3848));
      for (int i = 0; i < 3; ++i) {
        const float x0 = 34 + static_cast<float>(i) * 20;
        fill(
            b,
            [=](float x, float y) {
              return sd_polygon(x, y, {{x0, 56}, {x0 + 16, 56}, {x0 + 20, 46}, {x0 + 6, 46}});
            },
            [](float x, float y, float) {
              const bool line = std::fmod(x, 4.f) < 0.7f || std::fmod(y, 3.5f) < 0.6f;
              return line ? rgb(0x8aa0c0) : rgb(0x1c3a6a);
            });
      }
      door(b, 64, 114, 86, fh, rgb(0x3a6a8a));
      for (const float wx : {30.f, 98.f}) window(b, wx, 106, wx + 20, 128, true);
      for (const float wx : {32.f, 66.f, 100.f}) window(b, wx, 68, wx + 18, 86, true);
      break;
    }
    default: {  // the base: a domed hall, a side module, a mast and a charging pad
      // mast with a beacon, kept below the text band
      fill(
          b,
          [](float x, float y) {
            return sd_polygon(x, y, {{118, 120}, {124, 52}, {128, 52}, {134, 120}});
          },
          [](float x, float, float) { return mix(kMetalHigh, kMetalDark, (x - 118) / 16); });
      for (int i = 0; i < 5; ++i) {
        const float y0 = 60 + static_cast<float>(i) * 12;
        fill(
            b, [=](float x, float y) { return sd_capsule(x, y, 121, y0, 131, y0 + 9, 0.7f); },
            kMetalDark);
      }
      // side module
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 100, 104, 144, 150, 6); },
          [](float, float y, float) { return mix(rgb(0xd8dee6), rgb(0x7a8494), (y - 104) / 46); });
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 100, 120, 144, 124, 0.5f); },
          kAccent);
      window(b, 108, 130, 122, 142, true);
      window(b, 126, 130, 138, 142, true);
      // dome
      fill(
          b, [](float x, float y) { return std::max(sd_ellipse(x, y, 58, 150, 52, 80), y - 150); },
          [](float x, float y, float) {
            const float t = std::clamp(0.5f - ((x - 58) / 52 + (y - 110) / 80) * 0.6f, 0.f, 1.f);
            Color c = mix(kMetalDark, kMetalHigh, t);
            if (std::fmod(std::abs(x - 58), 17.f) < 1) c = c.scaled(0.72f);
            return c;
          });
      // a band of light around the dome
      fill(
          b,
          [](float x, float y) {
            return std::max(std::abs(y - 118 + 0.004f * (x - 58) * (x - 58)) - 2,
                            sd_ellipse(x, y, 58, 150, 51, 79));
          },
          rgb(0x60e8ff));
      for (int i = 0; i < 5; ++i) {
        const float wx = 20 + static_cast<float>(i) * 16;
        const float wy = 96 + 0.004f * (wx + 5 - 58) * (wx + 5 - 58);
        window(b, wx, wy, wx + 10, wy + 10, true);
      }
      // the door and the glowing pad in front of it
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 46, 124, 70, 150, 10); },
          rgb(0x1c2a3a));
      fill(
          b, [](float x, float y) { return sd_round_rect(x, y, 49, 127, 67, 150, 8); },
          [](float, float y, float) { return mix(rgb(0x60e8ff), rgb(0x1a7aa0), (y - 127) / 23); });
      break;
    }
  }
  outline(b, kInk);
  img.draw(b, 0, 0);
  if (level == 4) {
    Image beacon(w, h);
    fill(
        beacon, [](float x, float y) { return sd_circle(x, y, 126, 50, 3.5f); }, rgb(0xff5040));
    img.draw(glow_of(beacon, rgb(0xff6040), 4, 1.2f), 0, 0);
    img.draw(beacon, 0, 0);
  }
  grass_foot(img, 0, static_cast<float>(w));
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"shop", make_shop},
    SpriteMaker{"home0", make_home},
};

}  // namespace

std::span<const SpriteMaker> building_makers() { return kMakers; }

}  // namespace assetgen
