// The ground: every block fills its 50 × 50 cell and tiles with its
// neighbours; ores sit in the same dirt as the plain blocks so that a vein
// reads as part of the earth. Cracks and fog are overlays.
#include <array>
#include <numbers>

#include "tools/assetgen/art.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

constexpr std::uint32_t kDirtSeed = 1701;

Image make_dirt(int, int w, int) { return dirt_texture(w, kDirtSeed); }

Image make_topdirt(int, int w, int h) {
  Image img = dirt_texture(w, kDirtSeed + 3);
  // the grass mat: a band whose lower edge hangs in tufts, lighter on top
  for (int x = 0; x < w; ++x) {
    const float fx = static_cast<float>(x);
    const float edge = 9.f + 3.f * value_noise(fx, 0, 6.25f, 77, 8) +
                       2.5f * (hash01(x / 2, 3, 78) > 0.7f ? 1.f : 0.f);
    for (int y = 0; y < h; ++y) {
      const float fy = static_cast<float>(y);
      if (fy >= edge + 1) break;
      const float t = fy / edge;
      Color c = t < 0.25f ? mix(kGrassLight, kGrass, t / 0.25f)
                          : mix(kGrass, kGrassDark, (t - 0.25f) / 0.75f);
      if (hash01(x, y, 79) > 0.86f) c = mix(c, kGrassLight, 0.5f);
      if (hash01(x, y, 80) < 0.08f) c = c.scaled(0.8f);
      img.blend(x, y, c, std::clamp(edge + 1 - fy, 0.f, 1.f));
    }
    // a dark root line under the mat
    const int under = static_cast<int>(edge) + 1;
    img.blend(x, under, kSoilDeep, 0.6f);
  }
  // a lighter top row catches the sun
  for (int x = 0; x < w; ++x) img.blend(x, 0, rgb(0xb8e878), 0.55f);
  return img;
}

Image make_bedrock(int, int w, int h) {
  Image img(w, h);
  const int period = 5;
  const float cell = static_cast<float>(w) / period;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float n = fbm(fx, fy, cell, 3, 4242, period);
      // sharp ridges where the noise crosses a level give a cracked, glassy rock
      const float ridge = 1.f - std::abs(n - 0.5f) * 8.f;
      Color c = mix(kBedrockDark, kBedrock, std::clamp(n * 1.6f - 0.2f, 0.f, 1.f));
      if (ridge > 0) c = mix(c, kBedrockLight, ridge * 0.8f);
      if (hash01(x, y, 4243) > 0.985f) c = mix(c, rgb(0x6a6280), 0.7f);
      c = c.scaled(0.95f + 0.1f * hash01(x, y, 4244));
      img.set(x, y, c);
    }
  return img;
}

// A boulder wedged in its cell: dark rock fills the corners, and a big
// rounded stone with strong light from the upper left, a few fissures and
// chips sits over it, so that it reads as solid rock at a glance.
Image make_stone(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float n = fbm(static_cast<float>(x), static_cast<float>(y), 6, 2, 9092);
      img.set(x, y, mix(rgb(0x1e1f24), kRockDark.scaled(0.8f), n));
    }
  const auto boulder = [=](float x, float y) {
    // a slightly lumpy rounded square
    const float wobble = 1.2f * (value_noise(x, y, 9, 9093) - 0.5f);
    return sd_round_rect(x, y, 1.5f, 2, fw - 1.5f, fh - 1, 11) + wobble;
  };
  fill(img, boulder, [=](float x, float y, float d) {
    const float n = fbm(x, y, 10, 3, 9090, 5);
    // light falls from the upper left: a dome-like gradient across the stone
    const float lx = (x - fw / 2) / (fw / 2), ly = (y - fh / 2) / (fh / 2);
    const float light = std::clamp(0.55f - 0.4f * (lx + ly) + (n - 0.5f) * 0.5f, 0.f, 1.f);
    Color c = light < 0.5f ? mix(kRockDark, kRock, light * 2)
                           : mix(kRock, kRockLight, (light - 0.5f) * 2);
    // a bright lip along the lit edge, a dark one along the shaded edge
    if (d > -2.5f)
      c = (lx + ly < 0) ? mix(c, kRockHigh, 0.5f) : mix(c, kRockDark.scaled(0.6f), 0.6f);
    return c.scaled(0.95f + 0.1f * hash01(static_cast<int>(x), static_cast<int>(y), 9091));
  });
  // Shallow pits and pale flecks, never lines: stones take no damage, so
  // nothing on one may read like the crack overlays of the blocks that do.
  const std::array<std::array<float, 3>, 4> pits = {
      {{16, 22, 2.6f}, {33, 15, 1.8f}, {30, 36, 2.9f}, {13, 38, 1.6f}}};
  for (const auto& [px, py, r] : pits) {
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, px + 0.8f, py + 0.8f, r); },
        kRockHigh.with_alpha(0.35f));
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, px, py, r); },
        kRockDark.scaled(0.7f).with_alpha(0.75f));
  }
  Rng rng(9094);
  for (int i = 0; i < 9; ++i) {
    const float fx = rng.uniform(9, fw - 9), fy = rng.uniform(9, fh - 9);
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, fx, fy, 0.7f); },
        kRockHigh.with_alpha(0.6f));
  }
  // a glint on the crown
  fill(
      img, [](float x, float y) { return sd_ellipse(x, y, 14, 11, 5, 2.5f); },
      kRockHigh.with_alpha(0.45f));
  return img;
}

struct OreLook {
  Color dark, body, high;
  int count;
  float r_min, r_max;
  std::uint32_t seed;
};

Image ore_block(const OreLook& ore) {
  Image img = dirt_texture(50, kDirtSeed);
  Rng rng(ore.seed);
  std::vector<Point> placed;
  for (int tries = 0; static_cast<int>(placed.size()) < ore.count && tries < 400; ++tries) {
    const float r = rng.uniform(ore.r_min, ore.r_max);
    const Point p{rng.uniform(r + 3, 47 - r), rng.uniform(r + 3, 47 - r)};
    bool clear = true;
    for (const Point& q : placed)
      if (std::hypot(p.x - q.x, p.y - q.y) < r + ore.r_max * 0.9f) clear = false;
    if (!clear) continue;
    placed.push_back(p);
    // a dark pocket in the earth around each nugget
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, p.x + 0.5f, p.y + 1, r + 1.6f); },
        kSoilDeep.with_alpha(0.45f));
    nugget(img, p.x, p.y, r, ore.dark, ore.body, ore.high,
           ore.seed + static_cast<std::uint32_t>(tries));
  }
  return img;
}

Image make_coal(int, int, int) {
  return ore_block({.dark = kCoalDark,
                    .body = kCoal,
                    .high = kCoalHigh,
                    .count = 6,
                    .r_min = 3.5f,
                    .r_max = 6.f,
                    .seed = 301});
}

Image make_copper(int, int, int) {
  return ore_block({.dark = kCopperDark,
                    .body = kCopper,
                    .high = kCopperHigh,
                    .count = 6,
                    .r_min = 3.f,
                    .r_max = 5.2f,
                    .seed = 402});
}

Image make_iron(int, int, int) {
  Image img = ore_block({.dark = kIronDark,
                         .body = kIron,
                         .high = kIronHigh,
                         .count = 5,
                         .r_min = 3.5f,
                         .r_max = 6.f,
                         .seed = 503});
  // rust specks on the metal
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const Color c = img.at(x, y);
      const bool metal = c.b > c.r * 0.95f && c.r > 0.45f;
      if (metal && hash01(x / 2, y / 2, 504) > 0.82f) img.blend(x, y, kRust, 0.75f);
    }
  return img;
}

Image make_gold(int, int, int) {
  Image img = ore_block({.dark = kGoldDark,
                         .body = kGold,
                         .high = kGoldHigh,
                         .count = 5,
                         .r_min = 3.f,
                         .r_max = 5.5f,
                         .seed = 606});
  // sparkles: small four-pointed stars
  for (const Point p : {Point{12, 13}, Point{37, 33}, Point{30, 10}}) {
    fill(
        img, [=](float x, float y) { return sd_capsule(x, y, p.x - 3, p.y, p.x + 3, p.y, 0.45f); },
        rgb(0xffffff, 0.85f));
    fill(
        img, [=](float x, float y) { return sd_capsule(x, y, p.x, p.y - 3, p.x, p.y + 3, 0.45f); },
        rgb(0xffffff, 0.85f));
  }
  return img;
}

// A cut gem: an octagon split into facets that catch the light differently.
void gem(Image& img, float cx, float cy, float r, std::uint32_t seed) {
  Image layer(img.width(), img.height());
  std::vector<Point> outline_pts;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3 + 0.2f;
    outline_pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  const float facet_shift = hash01(static_cast<int>(cx), static_cast<int>(cy), seed) * 0.3f;
  fill(
      layer, [&](float x, float y) { return sd_polygon(x, y, outline_pts); },
      [&](float x, float y, float d) {
        const float a = std::atan2(y - cy, x - cx);
        const int facet =
            static_cast<int>(std::floor(
                (a + std::numbers::pi_v<float>) / (std::numbers::pi_v<float> / 3) + facet_shift)) %
            6;
        constexpr std::array<float, 6> kShade = {0.55f, 0.9f, 1.0f, 0.7f, 0.4f, 0.3f};
        const bool table = std::hypot(x - cx, y - cy) < r * 0.45f;
        float k = table ? 0.85f : kShade[static_cast<std::size_t>(facet)];
        Color c = k > 0.6f ? mix(kDiamond, kDiamondHigh, (k - 0.6f) / 0.4f)
                           : mix(kDiamondDark, kDiamond, k / 0.6f);
        if (d > -1) c = mix(c, kDiamondDark, 0.5f);
        return c;
      });
  outline(layer, rgb(0x0b3a4a));
  img.draw(glow_of(layer, rgb(0x9ff4ff), 3, 0.5f), 0, 0);
  img.draw(layer, 0, 0);
}

Image make_diamond(int, int, int) {
  Image img = dirt_texture(50, kDirtSeed);
  // darker pockets first, then the gems
  for (const auto& [x, y, r] : std::array<std::array<float, 3>, 4>{
           {{15, 15, 6.5f}, {34, 22, 5.5f}, {21, 35, 5}, {38, 39, 4}}}) {
    fill(
        img, [=](float px, float py) { return sd_circle(px, py, x + 0.5f, y + 1, r + 1.5f); },
        kSoilDeep.with_alpha(0.5f));
    gem(img, x, y, r, 707);
  }
  for (const Point p : {Point{13, 12}, Point{33, 20}}) {
    fill(
        img,
        [=](float x, float y) { return sd_capsule(x, y, p.x - 2.5f, p.y, p.x + 2.5f, p.y, 0.45f); },
        rgb(0xffffff));
    fill(
        img,
        [=](float x, float y) { return sd_capsule(x, y, p.x, p.y - 2.5f, p.x, p.y + 2.5f, 0.45f); },
        rgb(0xffffff));
  }
  return img;
}

// Cracks branch out from a few roots; each segment is a dark groove with a
// light lip on its lower side, so that it reads as broken earth.
struct Crack {
  Point from;
  float angle;
  float length;
  float width;
};

void draw_crack(Image& img, Crack c, Rng& rng, int depth) {
  Point p = c.from;
  float a = c.angle;
  const int steps = std::max(2, static_cast<int>(c.length / 5));
  for (int i = 0; i < steps; ++i) {
    // zig-zag: turns alternate in direction, so the crack keeps its heading
    a += (i % 2 == 0 ? 1.f : -1.f) * rng.uniform(0.15f, 0.6f);
    const Point q{p.x + std::cos(a) * 5, p.y + std::sin(a) * 5};
    const float w = c.width * (1 - 0.6f * static_cast<float>(i) / static_cast<float>(steps));
    fill(
        img,
        [=](float x, float y) {
          return sd_capsule(x, y, p.x + 0.8f, p.y + 0.9f, q.x + 0.8f, q.y + 0.9f, w * 0.8f);
        },
        rgb(0xd9b48a, 0.35f));
    fill(
        img, [=](float x, float y) { return sd_capsule(x, y, p.x, p.y, q.x, q.y, w); },
        rgb(0x140b06, 0.92f));
    if (depth > 0 && rng.uniform(0, 1) < 0.28f)
      draw_crack(img,
                 {q, a + rng.uniform(0.6f, 1.1f) * (rng.uniform(0, 1) < 0.5f ? -1.f : 1.f),
                  c.length * 0.45f, w * 0.7f},
                 rng, depth - 1);
    p = q;
  }
}

Image make_half(int, int w, int h) {
  Image img(w, h);
  Rng rng(8080);
  draw_crack(img, {{24, 22}, -2.4f, 20, 1.1f}, rng, 1);
  draw_crack(img, {{24, 22}, 0.5f, 22, 1.1f}, rng, 1);
  draw_crack(img, {{24, 22}, 1.9f, 14, 0.9f}, rng, 0);
  return img;
}

Image make_nearly(int, int w, int h) {
  Image img(w, h);
  Rng rng(9191);
  const Point centre{25, 24};
  // a star of cracks from a crushed centre, reaching the edges
  for (int i = 0; i < 6; ++i) {
    const float a =
        static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 6 + rng.uniform(-0.25f, 0.25f);
    draw_crack(img, {centre, a, rng.uniform(22, 30), 1.7f}, rng, 2);
  }
  // and a few coming in from the corners
  for (const auto& [x, y, a] :
       std::array<std::array<float, 3>, 3>{{{2, 6, 0.5f}, {48, 40, 3.5f}, {6, 47, -0.9f}}})
    draw_crack(img, {{x, y}, a, 12, 1.2f}, rng, 0);
  // the centre is crushed: a dark pit with a few loose chips
  fill(
      img, [=](float x, float y) { return sd_circle(x, y, centre.x, centre.y, 3.8f); },
      rgb(0x140b06, 0.92f));
  for (int i = 0; i < 5; ++i) {
    const float a = rng.uniform(0, 6.28f), r = rng.uniform(7, 15);
    const Point p{centre.x + std::cos(a) * r, centre.y + std::sin(a) * r};
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, p.x, p.y, 1.3f); },
        rgb(0x140b06, 0.8f));
  }
  return img;
}

Image make_fog(int, int w, int h) {
  Image img(w, h);
  fog_murk(img);
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"bedrock", make_bedrock}, SpriteMaker{"topdirt", make_topdirt},
    SpriteMaker{"dirt", make_dirt},       SpriteMaker{"coal", make_coal},
    SpriteMaker{"copper", make_copper},   SpriteMaker{"iron", make_iron},
    SpriteMaker{"stone", make_stone},     SpriteMaker{"gold", make_gold},
    SpriteMaker{"diamond", make_diamond}, SpriteMaker{"half", make_half},
    SpriteMaker{"nearly", make_nearly},   SpriteMaker{"fog_block", make_fog},
};

}  // namespace

std::span<const SpriteMaker> terrain_makers() { return kMakers; }

}  // namespace assetgen
