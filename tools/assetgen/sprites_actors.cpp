// Things that move: the robot, its laser and charge, the blast, the ghosts,
// and the turn-around arrows.
#include <array>
#include <numbers>

#include "tools/assetgen/art.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

// Frames 0 and 1 face right (on the ground, in the air), 2 and 3 the same
// facing left.
Image make_player(int frame, int w, int h) {
  Image img(w, h);
  const bool flying = frame % 2 == 1;
  draw_robot(img, 0, flying ? -1.f : 0.f, static_cast<float>(w) / 50.f, flying, 0);
  return frame >= 2 ? mirrored(img) : img;
}

Image arrow(bool left, int w, int h) {
  Image shape(w, h);
  // The arrow keeps to the upper 40 px; the game writes "Turn around" below.
  const std::vector<Point> right_pts = {{14, 13}, {74, 13}, {74, 4}, {106, 20},
                                        {74, 36}, {74, 27}, {14, 27}};
  std::vector<Point> pts = right_pts;
  if (left)
    for (Point& p : pts) p.x = static_cast<float>(w) - p.x;
  fill(
      shape, [&](float x, float y) { return sd_polygon(x, y, pts); },
      [&](float, float y, float d) {
        Color c = mix(rgb(0xfff3b0), kAccent, std::clamp((y - 5) / 30, 0.f, 1.f));
        if (d > -2) c = mix(c, kAccentDark, 0.55f);
        return c;
      });
  Image img(w, h);
  // the glow fades out above y 42, leaving the band for the text clear
  Image glow = glow_of(shape, rgb(0xffd470), 4, 1.3f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = glow.at(x, y);
      glow.set(x, y,
               c.with_alpha(c.a * std::clamp((42.f - static_cast<float>(y)) / 6.f, 0.f, 1.f)));
    }
  img.draw(glow, 0, 0);
  outline(shape, kInk.with_alpha(0.9f));
  img.draw(shape, 0, 0);
  return img;
}

Image make_arrow_left(int, int w, int h) { return arrow(true, w, h); }
Image make_arrow_right(int, int w, int h) { return arrow(false, w, h); }

Image make_laser(int, int w, int h) {
  Image img(w, h);
  const float cy = static_cast<float>(h) / 2;
  const float fw = static_cast<float>(w);
  fill(
      img, [=](float x, float y) { return sd_capsule(x, y, 2.5f, cy, fw - 2.5f, cy, 2.6f); },
      rgb(0xff2a1a, 0.55f));
  fill(
      img, [=](float x, float y) { return sd_capsule(x, y, 3, cy, fw - 3, cy, 1.5f); },
      rgb(0xff4a30));
  fill(
      img, [=](float x, float y) { return sd_capsule(x, y, 4, cy, fw - 4, cy, 0.6f); },
      rgb(0xfff0e0));
  return img;
}

Image make_tnt(int, int w, int h) {
  Image img(w, h);
  Image stick(w, h);
  // a bundle of three red sticks with a paper band, fuse on top
  for (const float sx : {2.5f, 9.f, 15.5f}) {
    fill(
        stick, [=](float x, float y) { return sd_round_rect(x, y, sx, 16, sx + 8, 49.5f, 3); },
        [=](float x, float, float) {
          const float t = (x - sx) / 8;
          return t < 0.35f ? mix(rgb(0xd8342a), rgb(0xff7a60), t / 0.35f)
                           : mix(rgb(0xff7a60), rgb(0x8a1410), (t - 0.35f) / 0.65f);
        });
  }
  fill(
      stick, [](float x, float y) { return sd_round_rect(x, y, 1.5f, 27, 24.5f, 38, 1); },
      [](float, float y, float) { return mix(rgb(0xf4ead0), rgb(0xc8b88e), (y - 27) / 11); });
  outline(stick, kInk);
  img.draw(stick, 0, 0);
  // "TNT" on the band, in the art's own font
  draw_text_centred(img, "TNT", 13, 29, {.scale = 1, .color = rgb(0x1a1a1a)});
  // fuse and spark
  fill(
      img,
      [](float x, float y) {
        return std::min(sd_capsule(x, y, 13, 16, 14, 10, 0.9f),
                        sd_capsule(x, y, 14, 10, 17, 6, 0.9f));
      },
      rgb(0x5a4a3a));
  Image spark(w, h);
  fill(
      spark, [](float x, float y) { return sd_circle(x, y, 17.5f, 5, 2.4f); }, rgb(0xffb030));
  fill(
      spark, [](float x, float y) { return sd_circle(x, y, 17.5f, 5, 1.1f); }, rgb(0xffffe0));
  img.draw(glow_of(spark, rgb(0xffc040), 2, 1.2f), 0, 0);
  img.draw(spark, 0, 0);
  return img;
}

// Eight frames of a blast. The game steps through them 13 frames at a time
// over a life of six, so it shows them out of order: every frame is a full
// fireball of its own (a different tear of flame, a little more smoke at the
// rim in the later ones) rather than one step of a slow fade.
Image make_explosion(int frame, int w, int h) {
  Image img(w, h);
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float t = static_cast<float>(frame) / 7.f;
  const float radius = 50 + 16 * t;
  const auto seed = static_cast<std::uint32_t>(1300 + frame * 17);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      const float d = std::hypot(fx - cx, fy - cy);
      const float n = fbm(fx, fy, 16, 3, seed);
      const float edge = radius * (0.72f + 0.45f * n);
      if (d > edge + 1) continue;
      const float k = std::clamp(d / edge, 0.f, 1.f);  // 0 centre, 1 rim
      const float cover = std::clamp(edge + 1 - d, 0.f, 1.f);
      const Color fire = k < 0.3f   ? mix(rgb(0xfffbe8), rgb(0xffe060), k / 0.3f)
                         : k < 0.7f ? mix(rgb(0xffc040), rgb(0xff7a18), (k - 0.3f) / 0.4f)
                                    : mix(rgb(0xff7a18), rgb(0xb82a0c), (k - 0.7f) / 0.3f);
      const Color smoke = mix(rgb(0x6a5a50), rgb(0x2e2622), k).with_alpha(0.9f);
      // smoke curls in at the rim, more of it in the later frames
      const float smoke_share =
          std::clamp((k - 0.62f + 0.2f * t) * 3.f + (0.5f - n) * 1.2f, 0.f, 0.85f);
      Color c = mix(fire, smoke, smoke_share);
      c.a *= std::clamp(1.1f - k * k * 0.3f, 0.f, 1.f);
      img.blend(x, y, c, cover);
    }
  }
  // a hot core
  Image core(w, h);
  fill(
      core, [=](float x, float y) { return sd_circle(x, y, cx, cy, 14 - 4 * t); },
      rgb(0xffffff, 0.85f));
  img.draw(glow_of(core, rgb(0xfff4c0), 6, 0.9f), 0, 0);
  // embers flying out
  Rng rng(1400 + static_cast<std::uint64_t>(frame));
  for (int i = 0; i < 26; ++i) {
    const float a = rng.uniform(0, 2 * std::numbers::pi_v<float>);
    const float r = radius * rng.uniform(0.75f, 1.3f);
    const float size = rng.uniform(0.8f, 2.0f);
    const Point p{cx + std::cos(a) * r, cy + std::sin(a) * r};
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, p.x, p.y, size); },
        mix(rgb(0xfff0a0), rgb(0xff6020), rng.uniform(0, 1)));
  }
  return img;
}

// A pale wisp with a wavy tail; the game draws it at 70 % alpha, so the
// sprite itself is mostly opaque with a soft fringe.
Image make_ghost(int frame, int w, int h) {
  Image body(w, h);
  const float phase = static_cast<float>(frame) * std::numbers::pi_v<float> / 2;
  const float bob = std::sin(phase) * 1.5f;
  fill(
      body,
      [=](float x, float y) {
        const float head = sd_circle(x, y, 25, 18 + bob, 14);
        // the tail narrows and waves
        const float ty = std::clamp((y - 18 - bob) / 28, 0.f, 1.f);
        const float sway = std::sin(ty * 5 + phase) * 4 * ty;
        const float half_width = 14 * (1 - ty * 0.75f);
        const float tail =
            std::max(std::abs(x - 25 - sway) - half_width, std::max(18 + bob - y, y - 47));
        return std::min(head, tail);
      },
      [=](float, float y, float d) {
        const float t = std::clamp((y - 4) / 44, 0.f, 1.f);
        Color c = mix(rgb(0xf4fbff), rgb(0x9fc8e8), t);
        c.a = std::clamp(0.95f - t * 0.45f, 0.f, 1.f) * std::clamp(-d / 3 + 0.4f, 0.f, 1.f);
        return c;
      });
  Image img(w, h);
  img.draw(glow_of(body, rgb(0xc8f0ff), 3, 0.6f), 0, 0);
  img.draw(body, 0, 0);
  // eyes and mouth
  for (const float ex : {19.5f, 30.5f})
    fill(
        img, [=](float x, float y) { return sd_ellipse(x, y, ex, 16 + bob, 2.4f, 3.4f); },
        rgb(0x1a2240));
  fill(
      img,
      [=](float x, float y) {
        return sd_ellipse(x, y, 25, 25 + bob, 3, 1.6f + 0.5f * std::cos(phase));
      },
      rgb(0x1a2240, 0.8f));
  return img;
}

// The fog over a ghost beyond the robot's light: the same murk as the fog
// over blocks, with two faint eyes glinting through it.
Image make_ghost_fog(int, int w, int h) {
  Image img(w, h);
  fog_murk(img);
  Image eyes(w, h);
  for (const float ex : {19.5f, 30.5f})
    fill(
        eyes, [=](float x, float y) { return sd_ellipse(x, y, ex, 16, 1.8f, 2.6f); },
        rgb(0xc8f0ff, 0.55f));
  img.draw(glow_of(eyes, rgb(0x9fe0ff), 3, 0.5f), 0, 0);
  img.draw(eyes, 0, 0);
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"player", make_player},
    SpriteMaker{"arrow_left", make_arrow_left},
    SpriteMaker{"arrow_right", make_arrow_right},
    SpriteMaker{"player_laser", make_laser},
    SpriteMaker{"tnt", make_tnt},
    SpriteMaker{"explosion", make_explosion},
    SpriteMaker{"ghost", make_ghost},
    SpriteMaker{"ghost_fog", make_ghost_fog},
};

}  // namespace

std::span<const SpriteMaker> actor_makers() { return kMakers; }

}  // namespace assetgen
