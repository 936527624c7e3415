// The sky over the surface, one picture for the day and one for the night,
// with hills on the horizon that meet the ground at the bottom edge; and the
// clouds that drift across it.
#include <array>
#include <numbers>

#include "tools/assetgen/art.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

// The height of a range of hills at column x, as a distance above the bottom.
float hill_height(float x, float base, float amp, float cell, std::uint32_t seed) {
  return base + amp * fbm(x, 0, cell, 3, seed);
}

void hills(Image& img, float base, float amp, float cell, std::uint32_t seed, Color top,
           Color bottom) {
  const int h = img.height();
  for (int x = 0; x < img.width(); ++x) {
    const float top_y =
        static_cast<float>(h) - hill_height(static_cast<float>(x), base, amp, cell, seed);
    for (int y = std::max(0, static_cast<int>(top_y)); y < h; ++y) {
      const float cover = std::clamp(static_cast<float>(y) + 1 - top_y, 0.f, 1.f);
      const float t = std::clamp(
          (static_cast<float>(y) - top_y) / (static_cast<float>(h) - top_y + 1), 0.f, 1.f);
      img.blend(x, y, mix(top, bottom, t), cover);
    }
  }
}

Image make_sky(int frame, int w, int h) {
  Image img(w, h);
  const bool day = frame == 0;
  if (day) {
    vertical_gradient(img, 0, h, rgb(0x3f86d8), rgb(0xbfe4f6));
    // a warm haze near the horizon
    for (int y = h / 2; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.blend(x, y, rgb(0xfff0d0),
                  0.25f * static_cast<float>(y - h / 2) / static_cast<float>(h / 2));
    Image sun(w, h);
    fill(
        sun, [](float x, float y) { return sd_circle(x, y, 960, 46, 15); },
        [](float x, float y, float) {
          return mix(rgb(0xffffff), rgb(0xfff0a0), std::hypot(x - 960, y - 46) / 15);
        });
    img.draw(glow_of(sun, rgb(0xfff4c0), 12, 1.0f), 0, 0);
    img.draw(sun, 0, 0);
    hills(img, 62, 46, 220, 11, rgb(0x8cb8c8), rgb(0xa8ccd4));  // far, hazy
    hills(img, 34, 40, 140, 12, rgb(0x5c9a5a), rgb(0x6ea868));
    hills(img, 12, 22, 90, 13, rgb(0x3f7f3a), rgb(0x4f9a35));  // near, the colour of the grass
  } else {
    vertical_gradient(img, 0, h, rgb(0x060a1c), rgb(0x1c2a52));
    Rng rng(2024);
    for (int i = 0; i < 260; ++i) {
      const float x = rng.uniform(0, static_cast<float>(w)),
                  y = rng.uniform(0, static_cast<float>(h) * 0.8f);
      const float b = rng.uniform(0.3f, 1.f);
      const float r = b > 0.92f ? 1.1f : 0.55f;
      fill(
          img, [=](float px, float py) { return sd_circle(px, py, x, y, r); }, rgb(0xfff8e8, b));
      if (b > 0.96f) {
        fill(
            img,
            [=](float px, float py) {
              return std::min(sd_capsule(px, py, x - 3, y, x + 3, y, 0.35f),
                              sd_capsule(px, py, x, y - 3, x, y + 3, 0.35f));
            },
            rgb(0xfff8e8, 0.7f));
      }
    }
    Image moon(w, h);
    fill(
        moon,
        [](float x, float y) {
          return std::max(sd_circle(x, y, 300, 50, 18), -sd_circle(x, y, 309, 44, 15));
        },
        rgb(0xfffbe4));
    img.draw(glow_of(moon, rgb(0xd8e4ff), 12, 0.8f), 0, 0);
    img.draw(moon, 0, 0);
    hills(img, 62, 46, 220, 11, rgb(0x16203e), rgb(0x1a2646));
    hills(img, 34, 40, 140, 12, rgb(0x10182c), rgb(0x131c32));
    hills(img, 12, 22, 90, 13, rgb(0x0c1420), rgb(0x0e1824));
  }
  return img;
}

// Puffs of overlapping circles, white on top and blue-grey underneath.
Image make_cloud(int frame, int w, int h) {
  Image img(w, h);
  Rng rng(3100 + static_cast<std::uint64_t>(frame));
  struct Puff {
    float x, y, r;
  };
  std::vector<Puff> puffs;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const int count = 5 + frame;
  for (int i = 0; i < count; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = rng.uniform(10, 17) * (1 - 0.5f * std::abs(t - 0.5f));
    puffs.push_back(
        {10 + r * 0.6f + t * (fw - 20 - r * 1.2f), fh - 8 - r * rng.uniform(0.7f, 1.2f), r});
  }
  const auto sdf = [&](float x, float y) {
    const float d = y - (fh - 6);  // flat base
    float shape = 1e9f;
    for (const Puff& p : puffs) shape = std::min(shape, sd_circle(x, y, p.x, p.y, p.r));
    shape = std::min(shape, sd_round_rect(x, y, 12, fh - 20, fw - 12, fh - 6, 7));
    return std::max(shape, d);
  };
  fill(img, sdf, [&](float, float y, float d) {
    const float t = std::clamp((y - 6) / (fh - 12), 0.f, 1.f);
    Color c = mix(rgb(0xffffff), rgb(0xc4d4e8), t * t);
    // a lit rim along the top of each puff
    if (d > -2.5f && y < fh - 16) c = mix(c, rgb(0xffffff), 0.6f);
    return c.with_alpha(0.96f);
  });
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"top_day", make_sky},
    SpriteMaker{"cloud", make_cloud},
};

}  // namespace

std::span<const SpriteMaker> sky_makers() { return kMakers; }

}  // namespace assetgen
