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

// Five frames of a fuse burning down. The charge steps one frame every 20
// of its 90-frame fuse, so frame 4 shows in its last ten: the spark has
// reached the sticks and flares.
constexpr int kTntFrames = 5;

Image make_tnt(int frame, int w, int h) {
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

  // The fuse runs from the sticks (13, 16) through (14, 10) to its tip (18, 4);
  // what is left of it ends in the spark.
  const std::array<Point, 3> path = {{{13, 16}, {14, 10}, {18, 4}}};
  const float leg0 = std::hypot(path[1].x - path[0].x, path[1].y - path[0].y);
  const float leg1 = std::hypot(path[2].x - path[1].x, path[2].y - path[1].y);
  const float burnt = static_cast<float>(frame) / static_cast<float>(kTntFrames - 1);
  const float left = (leg0 + leg1) * (1 - 0.92f * burnt);
  Point tip;
  if (left <= leg0) {
    const float k = left / leg0;
    tip = {path[0].x + (path[1].x - path[0].x) * k, path[0].y + (path[1].y - path[0].y) * k};
  } else {
    const float k = (left - leg0) / leg1;
    tip = {path[1].x + (path[2].x - path[1].x) * k, path[1].y + (path[2].y - path[1].y) * k};
  }
  fill(
      img,
      [=](float x, float y) {
        const float lower =
            left <= leg0 ? sd_capsule(x, y, path[0].x, path[0].y, tip.x, tip.y, 0.9f)
                         : sd_capsule(x, y, path[0].x, path[0].y, path[1].x, path[1].y, 0.9f);
        if (left <= leg0) return lower;
        return std::min(lower, sd_capsule(x, y, path[1].x, path[1].y, tip.x, tip.y, 0.9f));
      },
      rgb(0x5a4a3a));
  // the spark grows hotter as it nears the sticks
  const float r = 2.2f + 1.6f * burnt;
  Image spark(w, h);
  fill(
      spark, [=](float x, float y) { return sd_circle(x, y, tip.x, tip.y - 0.5f, r); },
      mix(rgb(0xffb030), rgb(0xff6a20), burnt));
  fill(
      spark, [=](float x, float y) { return sd_circle(x, y, tip.x, tip.y - 0.5f, r * 0.45f); },
      rgb(0xffffe0));
  img.draw(glow_of(spark, rgb(0xffc040), 2 + static_cast<int>(2 * burnt), 1.2f + burnt), 0, 0);
  img.draw(spark, 0, 0);
  // a few sparks thrown off the burning end
  Rng rng(1500 + static_cast<std::uint64_t>(frame));
  for (int i = 0; i < 3 + frame; ++i) {
    const float a = rng.uniform(-2.6f, -0.5f);
    const float d = r + rng.uniform(1.5f, 4.5f);
    const Point p{tip.x + std::cos(a) * d, tip.y - 0.5f + std::sin(a) * d};
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, p.x, p.y, 0.6f); },
        rgb(0xffe080, 0.9f));
  }
  return img;
}

// Twelve frames of a blast. The game steps 13 frames at a time, one lap and
// one frame, so the six frames of an explosion's life show frames 1 to 6 in
// order: a white flash, the fireball at its widest, then smoke taking over.
// Frames 7 to 11 and 0 carry the smoke on to nothing and are never shown in play.
constexpr int kExplosionFrames = 12;
constexpr int kExplosionLife = 6;

Image make_explosion(int frame, int w, int h) {
  Image img(w, h);
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  // the stage of the blast: 0 the flash, 1 the last frame of its life, beyond 1 fading smoke
  const int step = (frame + kExplosionFrames - 1) % kExplosionFrames;
  const float t = static_cast<float>(step) / static_cast<float>(kExplosionLife - 1);
  const float life = std::min(t, 1.f);
  const float radius = 44 + 28 * std::sqrt(life) + 6 * std::max(0.f, t - 1);
  const float fade = t <= 1 ? 1.f : std::clamp(1 - (t - 1) * 0.7f, 0.f, 1.f);
  const auto seed = static_cast<std::uint32_t>(1300 + step * 17);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      const float d = std::hypot(fx - cx, fy - cy);
      const float n = fbm(fx, fy, 16, 3, seed);
      const float edge = radius * (0.72f + 0.45f * n);
      if (d > edge + 1) continue;
      const float k = std::clamp(d / edge, 0.f, 1.f);  // 0 centre, 1 rim
      const float cover = std::clamp(edge + 1 - d, 0.f, 1.f);
      // the flash burns white far out; later the fire keeps to the centre
      const float heat = std::clamp(k + 0.55f * life - 0.25f, 0.f, 1.f);
      const Color fire = heat < 0.3f   ? mix(rgb(0xfffbe8), rgb(0xffe060), heat / 0.3f)
                         : heat < 0.7f ? mix(rgb(0xffc040), rgb(0xff7a18), (heat - 0.3f) / 0.4f)
                                       : mix(rgb(0xff7a18), rgb(0xb82a0c), (heat - 0.7f) / 0.3f);
      const Color smoke = mix(rgb(0x6a5a50), rgb(0x2e2622), k).with_alpha(0.9f);
      // smoke curls in from the rim and fills the ball as the fire dies
      const float smoke_share =
          std::clamp((k - 0.85f + 0.75f * life) * 2.5f + (0.5f - n) * 1.2f, 0.f, 1.f);
      Color c = mix(fire, smoke, t > 1 ? 1.f : smoke_share);
      c.a *= std::clamp(1.1f - k * k * 0.3f, 0.f, 1.f) * fade;
      img.blend(x, y, c, cover);
    }
  }
  if (t < 1) {
    // a hot core, shrinking as the fire dies
    Image core(w, h);
    fill(
        core, [=](float x, float y) { return sd_circle(x, y, cx, cy, 18 * (1 - life) + 3); },
        rgb(0xffffff, 0.9f));
    img.draw(glow_of(core, rgb(0xfff4c0), 6, 0.9f), 0, 0);
  }
  // embers flying out, further and fewer as the blast goes on
  Rng rng(1400 + static_cast<std::uint64_t>(step));
  const int embers = t <= 1 ? 30 - static_cast<int>(16 * life) : 6;
  for (int i = 0; i < embers; ++i) {
    const float a = rng.uniform(0, 2 * std::numbers::pi_v<float>);
    const float r = radius * rng.uniform(0.8f, 1.25f + 0.2f * life);
    const float size = rng.uniform(0.8f, 2.0f) * (1.2f - 0.4f * life);
    const Point p{cx + std::cos(a) * r, cy + std::sin(a) * r};
    fill(
        img, [=](float x, float y) { return sd_circle(x, y, p.x, p.y, size); },
        mix(rgb(0xfff0a0), rgb(0xff6020), rng.uniform(0, 1)).with_alpha(fade));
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

// The cloud a blast leaves: a soft, lumpy puff of earth-brown dust, densest in
// the middle and thinning out to nothing at its rim (the game scales it up as
// it spreads and fades it away).
Image make_dust(int, int w, int h) {
  Image img(w, h);
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float radius = static_cast<float>(std::min(w, h)) / 2 - 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      const float n = fbm(fx, fy, 10, 3, 4711);
      const float k = std::hypot(fx - cx, fy - cy) / (radius * (0.75f + 0.35f * n));
      if (k >= 1) continue;
      const float density = (1 - k * k) * (0.55f + 0.45f * n);
      const Color c = mix(rgb(0xb8a48a), rgb(0x857462), n).with_alpha(0.8f * density);
      img.blend(x, y, c, 1);
    }
  }
  return img;
}

constexpr std::array kMakers = {
    SpriteMaker{"player", make_player},
    SpriteMaker{"arrow_left", make_arrow_left},
    SpriteMaker{"arrow_right", make_arrow_right},
    SpriteMaker{"player_laser", make_laser},
    SpriteMaker{"tnt", make_tnt},
    SpriteMaker{"explosion", make_explosion},
    SpriteMaker{"dust", make_dust},
    SpriteMaker{"ghost", make_ghost},
    SpriteMaker{"ghost_fog", make_ghost_fog},
};

}  // namespace

std::span<const SpriteMaker> actor_makers() { return kMakers; }

}  // namespace assetgen
