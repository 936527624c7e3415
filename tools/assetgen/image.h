// An RGBA picture in floating point with the few drawing operations the art
// is built from: straight-alpha "over" blending, shapes given as signed
// distance functions (so every edge is anti-aliased the same way), box blur
// for glows and a one-pixel outline for the pixel-art look.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  [[nodiscard]] Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  // Multiplies the colour channels, keeps alpha: below 1 darkens, above 1 lightens.
  [[nodiscard]] Color scaled(float k) const {
    return {std::clamp(r * k, 0.f, 1.f), std::clamp(g * k, 0.f, 1.f), std::clamp(b * k, 0.f, 1.f),
            a};
  }
};

// 0xRRGGBB, opaque.
[[nodiscard]] constexpr Color rgb(std::uint32_t hex, float alpha = 1) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.f,
          static_cast<float>((hex >> 8) & 0xff) / 255.f, static_cast<float>(hex & 0xff) / 255.f,
          alpha};
}

// Linear mix of two colours, alpha included; t = 0 gives a, t = 1 gives b.
[[nodiscard]] Color mix(Color a, Color b, float t);

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] bool contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  [[nodiscard]] Color at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, Color c) {
    if (contains(x, y)) pixels_[index(x, y)] = c;
  }
  // Paints c over the pixel with c's alpha times `coverage` (0..1).
  void blend(int x, int y, Color c, float coverage = 1);

  // Copies `src` into this image at (x, y), replacing what is there.
  void paste(const Image& src, int x, int y);
  // Paints `src` over this image at (x, y), with an extra opacity.
  void draw(const Image& src, int x, int y, float opacity = 1);

  // 8-bit RGBA rows, top to bottom, as a PNG wants them.
  [[nodiscard]] std::vector<std::uint8_t> rgba8() const;

 private:
  [[nodiscard]] std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
};

// ---- shapes as signed distance functions: negative inside, in pixels ----

[[nodiscard]] inline float sd_circle(float px, float py, float cx, float cy, float r) {
  return std::hypot(px - cx, py - cy) - r;
}

// An axis-aligned ellipse; the distance is approximate but good for edges.
[[nodiscard]] inline float sd_ellipse(float px, float py, float cx, float cy, float rx, float ry) {
  const float dx = (px - cx) / rx;
  const float dy = (py - cy) / ry;
  const float k = std::hypot(dx, dy);
  return (k - 1.f) * std::min(rx, ry);
}

// A rectangle from (x0, y0) to (x1, y1) with corners rounded by `radius`.
[[nodiscard]] inline float sd_round_rect(float px, float py, float x0, float y0, float x1, float y1,
                                         float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// A thick line from (ax, ay) to (bx, by), round-capped, of half width `r`.
[[nodiscard]] inline float sd_capsule(float px, float py, float ax, float ay, float bx, float by,
                                      float r) {
  const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
  const float len2 = bax * bax + bay * bay;
  const float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.f, 1.f) : 0.f;
  return std::hypot(pax - bax * h, pay - bay * h) - r;
}

struct Point {
  float x = 0, y = 0;
};

// A closed polygon (any winding, may be concave).
[[nodiscard]] float sd_polygon(float px, float py, const std::vector<Point>& pts);

// Fills every pixel whose centre lies inside `sdf` with the colour `paint`
// gives for it; edges are covered by how far they reach into the pixel.
// `sdf` and `paint` take the pixel centre (x + 0.5, y + 0.5); paint also gets
// the distance so that it can shade by depth inside the shape.
template <class Sdf, class Paint>
void fill(Image& img, Sdf sdf, Paint paint) {
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d = sdf(px, py);
      if (d >= 0.5f) continue;
      const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
      img.blend(x, y, paint(px, py, d), coverage);
    }
  }
}

template <class Sdf>
void fill(Image& img, Sdf sdf, Color c) {
  fill(img, sdf, [c](float, float, float) { return c; });
}

// Blurs the image (colour weighted by alpha) with `passes` box blurs of radius r.
[[nodiscard]] Image blurred(const Image& img, int radius, int passes = 2);

// A soft halo: the shape's alpha blurred and tinted, for glows and shadows.
[[nodiscard]] Image glow_of(const Image& img, Color tint, int radius, float strength = 1);

// Paints a one-pixel outline of colour c into the transparent pixels that
// touch an opaque one (alpha above `threshold`), on the four sides.
void outline(Image& img, Color c, float threshold = 0.5f);

// Mirrors the image left to right.
[[nodiscard]] Image mirrored(const Image& img);

// ---- deterministic noise ----

// A hash of integer coordinates and a seed, uniform in [0, 1).
[[nodiscard]] float hash01(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1) with lattice cells `cell` pixels wide. With a
// `period` (in lattice cells, 0 for none) it tiles, so that a block's texture
// meets its neighbour's without a seam.
[[nodiscard]] float value_noise(float x, float y, float cell, std::uint32_t seed, int period = 0);

// Several octaves of value noise, in [0, 1).
[[nodiscard]] float fbm(float x, float y, float cell, int octaves, std::uint32_t seed,
                        int period = 0);

// A small seeded generator for placing things (pebbles, stars, nuggets).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  [[nodiscard]] std::uint32_t next();
  // Uniform in [lo, hi).
  [[nodiscard]] float uniform(float lo, float hi);
  // Uniform integer in [lo, hi], both included.
  [[nodiscard]] int between(int lo, int hi);

 private:
  std::uint64_t state_;
};

}  // namespace assetgen
