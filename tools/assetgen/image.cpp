/*
 * Holds the pixel work under the sprites: blending, blur, glow, outline, polygon distance and
 * noise. Colours are floats with straight alpha; blending and blurring weight them by alpha and
 * divide it out again. The noise functions depend only on position and seed, while Rng advances a
 * state, so the order of its draws matters.
 */
#include "tools/assetgen/image.h"

#include <cstddef>

namespace assetgen {

// t is not clamped, so values outside 0..1 overshoot both colours; callers clamp where that can
// happen. Alpha is mixed too.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

// Lays c over the pixel. Points outside the image are ignored, so shapes may run over the edge.
void Image::blend(int x, int y, Color c, float coverage) {
  if (!contains(x, y)) return;
  Color& d = pixels_[index(x, y)];
  const float sa = std::clamp(c.a * coverage, 0.f, 1.f);
  if (sa <= 0) return;
  // Half-covering an empty pixel gives alpha 0.5 and, after the division below, the full colour of
  // c, not a darkened one.
  const float out_a = sa + d.a * (1 - sa);
  if (out_a <= 0) {
    d = {};
    return;
  }
  const float dw = d.a * (1 - sa);
  d.r = (c.r * sa + d.r * dw) / out_a;
  d.g = (c.g * sa + d.g * dw) / out_a;
  d.b = (c.b * sa + d.b * dw) / out_a;
  d.a = out_a;
}

// Overwrites the target, transparent pixels included; draw blends instead.
void Image::paste(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) set(x + sx, y + sy, src.at(sx, sy));
}

void Image::draw(const Image& src, int x, int y, float opacity) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) blend(x + sx, y + sy, src.at(sx, sy), opacity);
}

std::vector<std::uint8_t> Image::rgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  const auto byte = [](float v) {
    // Clamped before rounding, since a value beyond 0..1 would wrap round in a byte. 0.5 becomes
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  for (const Color& c : pixels_) {
    // Fully transparent pixels carry no colour, which also packs better.
    if (byte(c.a) == 0) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    out.insert(out.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
  }
  return out;
}

// Works for either winding and for concave shapes. The last point joins the first; an empty list
// counts as outside everywhere.
float sd_polygon(float px, float py, const std::vector<Point>& pts) {
  float best = 1e30f;
  // Flips at each edge crossed by a ray going right from the point. Horizontal edges never pass
  // the height test, so its division cannot be by zero.
  bool inside = false;
  const std::size_t n = pts.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = pts[j], b = pts[i];
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float wx = px - a.x, wy = py - a.y;
    const float len2 = ex * ex + ey * ey;
    // Clamping stops the projection at the edge's ends; an edge of no length counts as a point.
    const float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
    best = std::min(best, std::hypot(wx - ex * h, wy - ey * h));
    // Even-odd crossing test for the sign.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside ? -best : best;
}

namespace {

// One horizontal and one vertical box pass over premultiplied channels.
void box_pass(std::vector<Color>& px, int w, int h, int r) {
  // The second pass reads this copy, so no sum includes pixels that are already blurred.
  std::vector<Color> tmp(px.size());
  const auto idx = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  // Always the full window, even at the borders: what lies outside counts as transparent and the
  // picture fades there.
  const float inv = 1.f / static_cast<float>(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color s{};
      for (int k = -r; k <= r; ++k) {
        const int xx = std::clamp(x + k, 0, w - 1);
        const Color& c = (x + k < 0 || x + k >= w) ? Color{} : px[idx(xx, y)];
        s.r += c.r, s.g += c.g, s.b += c.b, s.a += c.a;
      }
      tmp[idx(x, y)] = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color s{};
      for (int k = -r; k <= r; ++k) {
        if (y + k < 0 || y + k >= h) continue;
        const Color& c = tmp[idx(x, y + k)];
        s.r += c.r, s.g += c.g, s.b += c.b, s.a += c.a;
      }
      px[idx(x, y)] = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
    }
  }
}

}  // namespace

// Colour is multiplied by alpha first, so that transparent pixels do not tint their neighbours: a
// red edge fades out as red. Each pass spreads by up to `radius` pixels.
Image blurred(const Image& img, int radius, int passes) {
  const int w = img.width(), h = img.height();
  std::vector<Color> px;
  px.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = img.at(x, y);
      px.push_back({c.r * c.a, c.g * c.a, c.b * c.a, c.a});
    }
  for (int i = 0; i < passes; ++i) box_pass(px, w, h, radius);
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x)];
      // Nearly empty pixels stay blank, which avoids dividing by almost zero.
      if (c.a > 1e-6f) out.set(x, y, {c.r / c.a, c.g / c.a, c.b / c.a, c.a});
    }
  return out;
}

// Uses only the alpha of the image and returns the halo alone, so the caller draws the image over
// it.
Image glow_of(const Image& img, Color tint, int radius, float strength) {
  Image mask(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) mask.set(x, y, tint.with_alpha(img.at(x, y).a));
  Image out = blurred(mask, radius, 3);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const Color c = out.at(x, y);
      // With an opaque tint and strength 0.6, a spot deep inside the shape gets alpha 0.6.
      out.set(x, y, tint.with_alpha(std::min(1.f, c.a * tint.a * strength)));
    }
  return out;
}

void outline(Image& img, Color c, float threshold) {
  // Testing against a copy keeps fresh ink from counting as a neighbour, which would spread the
  // outline across the image.
  const Image src = img;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (src.at(x, y).a > threshold) continue;
      bool touches = false;
      constexpr int kDx[] = {1, -1, 0, 0};
      constexpr int kDy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        // Only the four direct neighbours count, so corners stay open. A sprite that touches the
        // image's border gets no ink on that side.
        if (src.contains(nx, ny) && src.at(nx, ny).a > threshold) touches = true;
      }
      if (touches) {
        // Under a half-covered edge pixel the outline goes behind it.
        const Color under = src.at(x, y);
        img.set(x, y, c);
        img.blend(x, y, under);
      }
    }
  }
}

Image mirrored(const Image& img) {
  Image out(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) out.set(img.width() - 1 - x, y, img.at(x, y));
  return out;
}

float hash01(int x, int y, std::uint32_t seed) {
  // The casts wrap negative coordinates to large values, so they hash like the others.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // A float holds 24 bits exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float value_noise(float x, float y, float cell, std::uint32_t seed, int period) {
  const float fx = x / cell, fy = y / cell;
  // Floor, not truncation, keeps cells even below zero: x = -3 with cell 12.5 falls in cell -1 at
  // 0.76.
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  // The second modulo handles negatives: -1 with period 4 becomes 3.
  const auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  const auto corner = [&](int cx, int cy) { return hash01(wrap(cx), wrap(cy), seed); };
  // Smoothstep flattens the slope at cell borders, which hides the grid.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * sx;
  const float bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

float fbm(float x, float y, float cell, int octaves, std::uint32_t seed, int period) {
  float sum = 0, amp = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += value_noise(x, y, cell, seed + static_cast<std::uint32_t>(o) * 101u, period) * amp;
    total += amp;
    amp *= 0.5f;
    cell /= 2;
    // Halving the cell and doubling the period keeps the repeat: 12.5 × 4, 6.25 × 8 and 3.125 × 16
    // are all 50 px.
    if (period > 0) period *= 2;
  }
  // Dividing by the sum of the weights, 1.75 for three octaves, keeps the result in 0..1. At least
  // one octave is needed.
  return sum / total;
}

std::uint32_t Rng::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::uniform(float lo, float hi) {
  return lo + (hi - lo) * (static_cast<float>(next() >> 8) / static_cast<float>(1u << 24));
}

int Rng::between(int lo, int hi) {
  // Both ends are included: for 1 and 6 the remainder is 0 to 5. hi must not be below lo.
  return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
}

}  // namespace assetgen
