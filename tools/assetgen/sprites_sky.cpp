// The sky over the surface at four times of day (day, dusk, night, dawn),
// with hills on the horizon that meet the ground at the bottom edge; and the
// ten clouds that drift across it.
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

// One time of day: the sky's gradient, the light of the horizon, the sun or
// the moon, the stars and the colours of the three ranges of hills.
struct TimeOfDay {
  Color zenith, horizon;
  Color haze;  // light laid over the lower half, towards the horizon
  float haze_strength;
  float stars;  // 0: none, 1: the full night sky
  enum class Body { sun, moon } body;
  float body_x, body_y, body_r;
  Color body_inner, body_outer, body_glow;
  Color far_top, far_bottom, mid_top, mid_bottom, near_top, near_bottom;
};

// Frame 0 is the day; the clock's night runs through dusk, the night and dawn,
// so the surface darkens and brightens again in steps instead of one swap.
constexpr std::array kTimes = {
    // day: high sun on the right, blue sky, green hills
    TimeOfDay{rgb(0x3f86d8), rgb(0xbfe4f6), rgb(0xfff0d0), 0.25f, 0, TimeOfDay::Body::sun, 960, 46,
              15, rgb(0xffffff), rgb(0xfff0a0), rgb(0xfff4c0), rgb(0x8cb8c8), rgb(0xa8ccd4),
              rgb(0x5c9a5a), rgb(0x6ea868), rgb(0x3f7f3a), rgb(0x4f9a35)},
    // dusk: the sun sinks behind the hills on the left, the sky turns amber and violet
    TimeOfDay{rgb(0x2a2a66), rgb(0xf08a4a), rgb(0xffb060), 0.45f, 0.25f, TimeOfDay::Body::sun, 180,
              112, 20, rgb(0xfff2c8), rgb(0xff8a3a), rgb(0xffa050), rgb(0x6a4a78), rgb(0x825a80),
              rgb(0x4a3656), rgb(0x563e5c), rgb(0x2c2438), rgb(0x342a3e)},
    // night: a crescent moon and the stars over black hills
    TimeOfDay{rgb(0x060a1c), rgb(0x1c2a52), rgb(0x1c2a52), 0, 1, TimeOfDay::Body::moon, 300, 50, 18,
              rgb(0xfffbe4), rgb(0xfffbe4), rgb(0xd8e4ff), rgb(0x16203e), rgb(0x1a2646),
              rgb(0x10182c), rgb(0x131c32), rgb(0x0c1420), rgb(0x0e1824)},
    // dawn: a pale rose horizon, the last stars, the sun rising on the right
    TimeOfDay{rgb(0x34508e), rgb(0xf4b8a0), rgb(0xffd8c0), 0.4f, 0.15f, TimeOfDay::Body::sun, 1080,
              118, 18, rgb(0xfffaf0), rgb(0xffc890), rgb(0xffd0a8), rgb(0x7a7ea6), rgb(0x9490b0),
              rgb(0x4e6270), rgb(0x5a6e74), rgb(0x2e4a34), rgb(0x3a5a38)},
};

void stars(Image& img, float amount) {
  const int w = img.width(), h = img.height();
  Rng rng(2024);
  for (int i = 0; i < 260; ++i) {
    const float x = rng.uniform(0, static_cast<float>(w)),
                y = rng.uniform(0, static_cast<float>(h) * 0.8f);
    const float b = rng.uniform(0.3f, 1.f);
    // a thin night shows only its brightest stars, high up where the sky is dark
    const float shown = std::clamp((b - (1 - amount)) / 0.3f, 0.f, 1.f) *
                        std::clamp(1.4f - y / (static_cast<float>(h) * 0.8f), 0.f, 1.f);
    if (amount < 1 && shown <= 0) continue;
    const float k = amount >= 1 ? b : b * shown;
    const float r = b > 0.92f ? 1.1f : 0.55f;
    fill(
        img, [=](float px, float py) { return sd_circle(px, py, x, y, r); }, rgb(0xfff8e8, k));
    if (b > 0.96f && amount >= 1) {
      fill(
          img,
          [=](float px, float py) {
            return std::min(sd_capsule(px, py, x - 3, y, x + 3, y, 0.35f),
                            sd_capsule(px, py, x, y - 3, x, y + 3, 0.35f));
          },
          rgb(0xfff8e8, 0.7f));
    }
  }
}

Image make_sky(int frame, int w, int h) {
  const TimeOfDay& t = kTimes[static_cast<std::size_t>(frame) % kTimes.size()];
  Image img(w, h);
  vertical_gradient(img, 0, h, t.zenith, t.horizon);
  for (int y = h / 2; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.blend(x, y, t.haze,
                t.haze_strength * static_cast<float>(y - h / 2) / static_cast<float>(h / 2));
  if (t.stars > 0) stars(img, t.stars);
  Image body(w, h);
  if (t.body == TimeOfDay::Body::sun) {
    fill(
        body, [&](float x, float y) { return sd_circle(x, y, t.body_x, t.body_y, t.body_r); },
        [&](float x, float y, float) {
          return mix(t.body_inner, t.body_outer, std::hypot(x - t.body_x, y - t.body_y) / t.body_r);
        });
    img.draw(glow_of(body, t.body_glow, 12, 1.0f), 0, 0);
  } else {
    fill(
        body,
        [&](float x, float y) {
          return std::max(sd_circle(x, y, t.body_x, t.body_y, t.body_r),
                          -sd_circle(x, y, t.body_x + 9, t.body_y - 6, t.body_r - 3));
        },
        t.body_inner);
    img.draw(glow_of(body, t.body_glow, 12, 0.8f), 0, 0);
  }
  img.draw(body, 0, 0);
  hills(img, 62, 46, 220, 11, t.far_top, t.far_bottom);  // far, hazy
  hills(img, 34, 40, 140, 12, t.mid_top, t.mid_bottom);
  hills(img, 12, 22, 90, 13, t.near_top, t.near_bottom);  // near, the colour of the grass
  return img;
}

// Ten clouds, each a bank of overlapping puffs over a flat base, white on top
// and blue-grey underneath. The game draws them at a quarter to half size from
// a top edge 0 to 50 px down the sky, under the HUD's top plates: the cloud
// keeps to the lower 140 px of its picture, so it shows in the open sky.
Image make_cloud(int picture, int w, int h) {
  Image img(w, h);
  Rng rng(3100 + static_cast<std::uint64_t>(picture) * 7);
  struct Puff {
    float x, y, r;
  };
  std::vector<Puff> puffs;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Wide flat banks, tall heaps and small wisps.
  const float spread = 0.55f + 0.45f * static_cast<float>((picture * 3) % 5) / 4.f;
  const float tall = 0.6f + 0.4f * static_cast<float>((picture * 7) % 4) / 3.f;
  const float left = fw * (1 - spread) / 2 + 10, right = fw - left;
  const int count = 4 + picture % 5;
  const float base = fh - 10;
  for (int i = 0; i < count; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float bulge = 1 - 1.3f * std::abs(t - 0.5f);
    const float r = rng.uniform(34, 50) * tall * (0.5f + 0.7f * bulge);
    const float x = left + r * 0.7f + t * (right - left - r * 1.4f);
    puffs.push_back({x, base - r * rng.uniform(0.45f, 0.9f), r});
  }
  // A second row of smaller puffs to round off the top.
  for (int i = 0; i + 1 < count; ++i) {
    const Puff& a = puffs[static_cast<std::size_t>(i)];
    const Puff& b = puffs[static_cast<std::size_t>(i) + 1];
    puffs.push_back({(a.x + b.x) / 2, std::min(a.y, b.y) - rng.uniform(4, 12),
                     std::min(a.r, b.r) * rng.uniform(0.55f, 0.8f)});
  }
  // The base runs from the middle of the first puff to the middle of the last.
  const float base_left = puffs.front().x,
              base_right = puffs[static_cast<std::size_t>(count) - 1].x;
  const auto sdf = [&](float x, float y) {
    float shape = 1e9f;
    for (const Puff& p : puffs) shape = std::min(shape, sd_circle(x, y, p.x, p.y, p.r));
    shape = std::min(shape, sd_round_rect(x, y, base_left, base - 20, base_right, base, 8));
    return std::max(shape, y - base);  // flat base
  };
  Image body(w, h);
  float top = fh;
  for (const Puff& p : puffs) top = std::min(top, p.y - p.r);
  fill(body, sdf, [&](float, float y, float d) {
    const float t = std::clamp((y - top) / (base - top), 0.f, 1.f);
    Color c = mix(rgb(0xffffff), rgb(0xb8c8de), t * t);
    // a lit rim along the top of each puff
    if (d > -4.f && y < base - 10) c = mix(c, rgb(0xffffff), 0.6f);
    return c.with_alpha(0.95f);
  });
  img.draw(glow_of(body, rgb(0xffffff), 4, 0.35f), 0, 0);
  img.draw(body, 0, 0);
  return img;
}

// Each cloud picture is a sprite of its own, of one frame.
template <int N>
Image make_cloud_n(int, int w, int h) {
  return make_cloud(N, w, h);
}

constexpr std::array kMakers = {
    SpriteMaker{"top_day", make_sky},       SpriteMaker{"cloud0", make_cloud_n<0>},
    SpriteMaker{"cloud1", make_cloud_n<1>}, SpriteMaker{"cloud2", make_cloud_n<2>},
    SpriteMaker{"cloud3", make_cloud_n<3>}, SpriteMaker{"cloud4", make_cloud_n<4>},
    SpriteMaker{"cloud5", make_cloud_n<5>}, SpriteMaker{"cloud6", make_cloud_n<6>},
    SpriteMaker{"cloud7", make_cloud_n<7>}, SpriteMaker{"cloud8", make_cloud_n<8>},
    SpriteMaker{"cloud9", make_cloud_n<9>},
};

}  // namespace

std::span<const SpriteMaker> sky_makers() { return kMakers; }

}  // namespace assetgen
