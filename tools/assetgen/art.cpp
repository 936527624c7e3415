/*
 * Paints the shared drawing pieces from distance functions, which are negative inside a shape,
 * with fill laying a flat colour or a per-pixel shade over each shape. Later fills cover earlier
 * ones, so the order of the calls is the stacking order, back to front. Nuggets, the robot and the
 * pickaxe are built on an empty layer, outlined there and only then drawn onto the target, because
 * outline goes by alpha and would not find their edges on a painted background. Light comes mostly
 * from the upper left. Random shapes depend on their seed alone, so the same arguments give the
 * same picture.
 */
#include "tools/assetgen/art.h"

#include <numbers>
#include <vector>

#include "tools/assetgen/pixel_font.h"

namespace assetgen {

using namespace palette;

void fog_murk(Image& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Four cells of 12.5 px make the noise repeat every 50 px, and the second octave keeps that
      // repeat.
      const float n = fbm(static_cast<float>(x), static_cast<float>(y), 12.5f, 2, 5150, 4);
      const Color c = mix(rgb(0x070a14), rgb(0x141a2c), n);
      // Replaces the pixel instead of blending, so the alpha ends between 0.9 and 0.94 whatever
      // the image held before.
      img.set(x, y, c.with_alpha(0.9f + 0.04f * n));
    }
}

// Row y1 is excluded. Only the loop is clipped to the image, while t still counts from the
// unclipped y0, so a band that starts above the image keeps its slope: for rows -10 to 10, row 0
// gets t = 10/19, about 0.53.
void vertical_gradient(Image& img, int y0, int y1, Color top, Color bottom) {
  for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y) {
    // Dividing by one less than the row count makes the last row exactly `bottom`. A band of one
    // row would divide by zero, so it takes `top`.
    const float t = y1 - 1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - 1 - y0) : 0;
    const Color c = mix(top, bottom, t);
    for (int x = 0; x < img.width(); ++x) img.blend(x, y, c);
  }
}

void panel(Image& img, float x0, float y0, float x1, float y1, float radius, Color top,
           Color bottom, Color rim) {
  // The rim colour fills the whole shape first; the face, inset by 2 px, then leaves only a border
  // of it showing.
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, x0, y0, x1, y1, radius); }, rim);
  const float h = y1 - y0;
  fill(
      img,
      [=](float x, float y) {
        // Taking the inset off the radius as well keeps the rim equally wide round the corners;
        // the floor of 1 stops small radii from going to zero or below.
        return sd_round_rect(x, y, x0 + 2, y0 + 2, x1 - 2, y1 - 2, std::max(1.f, radius - 2));
      },
      [=](float, float y, float) { return mix(top, bottom, std::clamp((y - y0) / h, 0.f, 1.f)); });
  // A thin light line just inside the top edge reads as a bevel.
  const Color shine = mix(top, rgb(0xffffff), 0.35f).with_alpha(0.8f * top.a);
  fill(
      img,
      [=](float x, float y) {
        // The face's own shape again, so that the shine cannot spill onto the rim.
        const float inner =
            sd_round_rect(x, y, x0 + 2, y0 + 2, x1 - 2, y1 - 2, std::max(1.f, radius - 2));
        // The same shape with its top edge 1.5 px lower.
        const float lower =
            sd_round_rect(x, y, x0 + 2, y0 + 3.5f, x1 - 2, y1 - 2, std::max(1.f, radius - 2));
        // The maximum of two distances is their intersection and a minus sign turns a shape inside
        // out, so this keeps what is in `inner` but not in `lower`: a strip 1.5 px high under the
        // top edge.
        return std::max(inner, -lower);
      },
      shine);
}

void button(Image& img, float x0, float y0, float x1, float y1, std::string_view label,
            float text_scale, Color face, Color rim) {
  // A third of the height up to 8 px: a button 18 px high gets 6, one of 24 px or more gets 8.
  const float radius = std::min(8.f, (y1 - y0) / 3);
  // drop shadow
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, x0 + 1, y0 + 2, x1, y1, radius); },
      rgb(0x000000, 0.35f));
  // The panel stops short of the right and bottom edges, which leaves the shadow visible there and
  // keeps the whole button inside its box. The brighter top and darker bottom make the face look
  // raised.
  panel(img, x0, y0, x1 - 1, y1 - 2, radius, face.scaled(1.18f), face.scaled(0.78f), rim);
  const float th = kGlyphHeight * text_scale;
  // Centred on the panel, which is 2 px shorter than the button, and rounded so that the glyphs
  // start on a whole pixel.
  const float ty = std::round((y0 + y1 - 2) / 2 - th / 2);
  // long labels close up their letters to keep a margin at the ends
  const bool tight = text_width(label, text_scale) > (x1 - x0) - 16;
  // On a button 100 px wide, a label wider than 84 px counts as tight. Its gap is then one less
  // than the text scale, but at least 1 so that letters never touch.
  draw_text_centred(img, label, std::round((x0 + x1 - 1) / 2), ty,
                    {.scale = text_scale,
                     .color = kWhite,
                     .shadow = rgb(0x000000, 0.55f),
                     .gap = tight ? std::max(1.f, text_scale - 1) : -1.f});
}

void nugget(Image& img, float cx, float cy, float r, Color dark, Color body, Color high,
            std::uint32_t seed) {
  // The seed fixes the turn and the corner radii. The draws share one sequence, so adding or
  // reordering one changes the nuggets of every seed.
  Rng rng(seed);
  std::vector<Point> pts;
  constexpr int kCorners = 9;
  // A random start angle of up to about a full turn, so that the corners of different seeds do not
  // line up.
  const float turn = rng.uniform(0, 6.28f);
  for (int i = 0; i < kCorners; ++i) {
    const float a = turn + static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kCorners;
    // Corners lie between 0.75 and 1.15 of r from the centre, so a nugget can reach past r; leave
    // room for that and for the ink edge.
    const float rr = r * rng.uniform(0.75f, 1.15f);
    pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.85f});
  }
  Image layer(img.width(), img.height());
  fill(
      layer, [&](float x, float y) { return sd_polygon(x, y, pts); },
      [&](float x, float y, float d) {
        // light from the upper left, darker towards the rim
        const float lx = (x - cx) / r, ly = (y - cy) / r;
        // The centre gets 0.55. Half a radius up and left gives 0.55 + 0.45 = 1, and the same
        // distance down and right gives 0.1.
        const float light = std::clamp(0.55f - 0.45f * (lx + ly), 0.f, 1.f);
        // Both ramps give `body` at 0.5, so no seam shows. The upper one stops at 0.7 of the way
        // to `high`, which leaves the glint brighter than the lit side.
        Color c =
            light > 0.5f ? mix(body, high, (light - 0.5f) * 1.4f) : mix(dark, body, light * 2);
        // The distance d is negative inside, so this darkens the outermost 1.2 px of the lump.
        if (d > -1.2f) c = mix(c, dark, 0.6f);
        return c;
      });
  // a glint
  fill(
      layer,
      [&](float x, float y) {
        // The floor of 0.6 px keeps the glint from vanishing on very small nuggets.
        return sd_circle(x, y, cx - r * 0.35f, cy - r * 0.35f, std::max(0.6f, r * 0.16f));
      },
      high.with_alpha(0.9f));
  outline(layer, kInk.with_alpha(0.85f));
  img.draw(layer, 0, 0);
}

// The noise repeats after exactly `size` pixels and the pebbles stay clear of the edges, so copies
// laid side by side join without a seam. The size must exceed 10 for the pebble range to be in
// order.
Image dirt_texture(int size, std::uint32_t seed) {
  Image img(size, size);
  const int period = 4;
  // Four cells span the tile: 12.5 px each at size 50.
  const float cell = static_cast<float>(size) / period;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float n = fbm(fx, fy, cell, 3, seed, period);
      const float fine = hash01(x, y, seed + 7);
      // Two ramps meet at kSoil where n is 0.42; the lighter one reaches kSoilLight at 0.77 and is
      // capped there.
      Color c = n < 0.42f ? mix(kSoilDark, kSoil, n / 0.42f)
                          : mix(kSoil, kSoilLight, std::min(1.f, (n - 0.42f) / 0.35f));
      // grain: a few darker and lighter specks, on a 2 × 2 grid so they read as pixels
      const float grain = hash01(x / 2, y / 2, seed + 11);
      // About 6% of the grid squares turn darker and 3.5% lighter. The thresholds lie at opposite
      // ends, so no square gets both.
      if (grain < 0.06f) c = mix(c, kSoilDeep, 0.55f);
      if (grain > 0.965f) c = mix(c, kSoilHigh, 0.6f);
      // Varies the brightness of single pixels by up to 4% either way.
      c = c.scaled(0.96f + 0.08f * fine);
      img.set(x, y, c);
    }
  }
  // small pebbles, kept off the edges so that the tile still wraps
  Rng rng(seed * 31 + 5);
  for (int i = 0; i < 5; ++i) {
    // The widest pebble reaches 2.4 × 1.2 = 2.88 px from its centre and its shadow 0.6 px further,
    // so a margin of 5 px keeps both inside the tile.
    const float px = rng.uniform(5, static_cast<float>(size) - 5);
    const float py = rng.uniform(5, static_cast<float>(size) - 5);
    const float pr = rng.uniform(1.3f, 2.4f);
    // The shadow goes first and slightly down and right, so the pebble covers all but its
    // lower-right edge.
    fill(
        img,
        [=](float x, float y) { return sd_ellipse(x, y, px + 0.6f, py + 0.8f, pr * 1.2f, pr); },
        kSoilDeep.with_alpha(0.7f));
    fill(
        img, [=](float x, float y) { return sd_ellipse(x, y, px, py, pr * 1.2f, pr); },
        [=](float x, float y, float) {
          // The middle gets 0.5; t rises to 1 towards the upper left and falls to 0 towards the
          // lower right.
          const float t = std::clamp(0.5f - ((x - px) + (y - py)) / (2 * pr), 0.f, 1.f);
          return mix(rgb(0x6f5a48), rgb(0xb29a80), t);
        });
  }
  return img;
}

// The robot is laid out in a box of 50 × 50 units with its top left corner at (ox, oy), and s is
// the number of pixels per unit.
void draw_robot(Image& img, float ox, float oy, float s, bool flying, int flame_phase) {
  Image layer(img.width(), img.height());
  // X and Y turn unit positions into pixels. Lengths and radii are multiplied by s alone, since
  // adding the origin to them would distort the shape.
  const auto X = [=](float v) { return ox + v * s; };
  const auto Y = [=](float v) { return oy + v * s; };

  // jetpack on the back
  fill(
      layer,
      [&](float x, float y) { return sd_round_rect(x, y, X(3), Y(15), X(12), Y(35), 3 * s); },
      [&](float x, float, float) {
        // Runs across the 9 units of the pack's width, brightest at 35%, which makes the flat
        // shape look like a cylinder.
        const float t = (x - X(3)) / (9 * s);
        return t < 0.35f ? mix(kMetal, kMetalHigh, t / 0.35f)
                         : mix(kMetalHigh, kMetalDark, (t - 0.35f) / 0.65f);
      });
  fill(
      layer,
      [&](float x, float y) { return sd_round_rect(x, y, X(3), Y(20), X(12), Y(22), 0.5f * s); },
      kRobotDark);
  fill(
      layer,
      [&](float x, float y) {
        // The nozzle widens downwards, from 6 units to 8.
        return sd_polygon(
            x, y, {{X(4.5f), Y(34)}, {X(10.5f), Y(34)}, {X(11.5f), Y(39)}, {X(3.5f), Y(39)}});
      },
      kMetalDark);

  // tracks
  fill(
      layer,
      [&](float x, float y) {
        return sd_capsule(x, y, X(16), Y(43.5f), X(39), Y(43.5f), 5.2f * s);
      },
      [&](float, float y, float) {
        // The ramp covers 38 to 49 units, a little more than the track's 38.3 to 48.7. Keep it
        // that wide if the track changes, because mix does not clamp t.
        return mix(rgb(0x4a4f5a), rgb(0x22252c), (y - Y(38)) / (11 * s));
      });
  for (const float wx : {17.f, 27.5f, 38.f}) {
    fill(
        layer, [&](float x, float y) { return sd_circle(x, y, X(wx), Y(43.5f), 3.2f * s); },
        [&](float x, float y, float) {
          // The same upper-left light as on the pebbles, spread over about the wheel's diameter.
          const float t = std::clamp(0.5f - ((x - X(wx)) + (y - Y(43.5f))) / (6 * s), 0.f, 1.f);
          return mix(kMetalDark, kMetalHigh, t);
        });
    fill(
        layer, [&](float x, float y) { return sd_circle(x, y, X(wx), Y(43.5f), 1.1f * s); },
        kMetalDark);
  }

  // drill arm and bit on the front
  fill(
      layer,
      [&](float x, float y) { return sd_round_rect(x, y, X(36), Y(28), X(42.5f), Y(35), 1 * s); },
      [&](float, float y, float) { return mix(kMetalHigh, kMetalDark, (y - Y(28)) / (7 * s)); });
  fill(
      layer,
      [&](float x, float y) {
        // The base of the cone starts at 41, inside the arm that ends at 42.5, so no gap shows
        // between them.
        return sd_polygon(x, y, {{X(41), Y(24.5f)}, {X(49.3f), Y(31.5f)}, {X(41), Y(38.5f)}});
      },
      [&](float x, float y, float) {
        // spiral flutes: diagonal bands across the cone
        const float band = std::fmod((x - X(41)) / s * 0.9f + (y - Y(24)) / s * 0.55f + 20, 3.f);
        const Color base = mix(kMetalHigh, kMetal, std::clamp((y - Y(25)) / (13 * s), 0.f, 1.f));
        // The bands repeat every 3 units and are dark for the first 1.1. The 20 added above keeps
        // the argument of fmod positive; a negative remainder would always be below 1.1 and paint
        // that part solid dark.
        return band < 1.1f ? base.scaled(0.62f) : base;
      });

  // body
  fill(
      layer,
      [&](float x, float y) {
        // The body overlaps the jetpack, the arm and the top of the tracks, hiding their inner
        // ends, so it has to be filled after them.
        return sd_round_rect(x, y, X(11), Y(12.5f), X(38.5f), Y(39.5f), 6 * s);
      },
      [&](float x, float y, float d) {
        // 27 units is the body's height. Both ramps give kRobot at 0.3.
        const float t = (y - Y(12.5f)) / (27 * s);
        Color c = t < 0.3f ? mix(kRobotHigh, kRobot, t / 0.3f)
                           : mix(kRobot, kRobotDark, (t - 0.3f) / 0.7f);
        // rim light on the left edge, shade on the right
        if (x < X(14) && d > -3 * s) c = mix(c, kRobotHigh, 0.35f);
        // Testing d as well limits the shade to a band 3 units deep along the edge.
        if (x > X(35) && d > -3 * s) c = c.scaled(0.88f);
        return c;
      });
  // belly plate and rivets
  fill(
      layer,
      [&](float x, float y) {
        return sd_round_rect(x, y, X(13), Y(30.5f), X(36.5f), Y(33), 0.8f * s);
      },
      kRobotDark);
  for (const float rx : {15.f, 34.f})
    fill(
        layer, [&](float x, float y) { return sd_circle(x, y, X(rx), Y(36), 0.9f * s); },
        kRobotDark);

  // visor
  fill(
      layer,
      [&](float x, float y) {
        return sd_round_rect(x, y, X(24.5f), Y(16.5f), X(37.5f), Y(27.5f), 3 * s);
      },
      rgb(0x1b2633));
  fill(
      layer,
      [&](float x, float y) {
        // Inset from the dark shape before it, which stays visible as the visor's frame.
        return sd_round_rect(x, y, X(26), Y(18), X(36.3f), Y(26), 2.2f * s);
      },
      [&](float, float y, float) {
        return mix(rgb(0x9cf2ff), kGlass.scaled(0.7f), (y - Y(18)) / (8 * s));
      });
  // eye glow and a glint
  fill(
      layer, [&](float x, float y) { return sd_circle(x, y, X(32.5f), Y(22), 2.1f * s); },
      rgb(0xeaffff));
  fill(
      layer,
      [&](float x, float y) {
        return sd_capsule(x, y, X(27.5f), Y(19.3f), X(29.5f), Y(19.3f), 0.6f * s);
      },
      rgb(0xffffff, 0.8f));

  // antenna
  fill(
      layer,
      [&](float x, float y) { return sd_capsule(x, y, X(19), Y(13), X(17), Y(5.5f), 0.8f * s); },
      kMetalDark);
  fill(
      layer, [&](float x, float y) { return sd_circle(x, y, X(17), Y(5), 2.1f * s); },
      [&](float x, float y, float) {
        const float t = std::clamp(0.5f - ((x - X(17)) + (y - Y(5))) / (4 * s), 0.f, 1.f);
        return mix(rgb(0xb01e1e), rgb(0xff8a7a), t);
      });

  // The ink is one pixel wide at any scale and goes round the joined silhouette, not round the
  // single parts.
  outline(layer, kInk);

  if (flying) {
    // the jet flame under the jetpack, drawn after the outline so it glows
    const float len = 7.5f + static_cast<float>(flame_phase % 3) * 0.8f;
    // A separate image keeps the flame out of the robot's outline. The phase cycles through three
    // lengths: 7.5, 8.3 and 9.1 units.
    Image flame(img.width(), img.height());
    fill(
        flame,
        [&](float x, float y) {
          // The centre moves down by half the length, so the top stays at 39.5 and only the tip
          // flickers, between 47 and 48.6, still inside the box.
          return sd_ellipse(x, y, X(7.5f), Y(39.5f + len / 2), 3.6f * s, len / 2 * s);
        },
        rgb(0xff6a1a, 0.9f));
    fill(
        flame,
        [&](float x, float y) {
          // The yellow core starts near the same top but ends about three quarters of the way
          // down, leaving an orange tip.
          return sd_ellipse(x, y, X(7.5f), Y(39.5f + len / 2.6f), 2.3f * s, len / 2.8f * s);
        },
        rgb(0xffd040));
    fill(
        flame,
        [&](float x, float y) { return sd_ellipse(x, y, X(7.5f), Y(40.5f), 1.2f * s, 1.8f * s); },
        rgb(0xfffbe8));
    // Below half scale 2 * s truncates to 0, which would blur nothing, so the radius is at least
    // 1. The halo goes under the flame.
    img.draw(glow_of(flame, rgb(0xff8a30), std::max(1, static_cast<int>(2 * s)), 0.6f), 0, 0);
    img.draw(flame, 0, 0);
  }
  // The robot goes on last, so that the halo shines from behind it.
  img.draw(layer, 0, 0);
}

// Works in two axes, u along the haft and p across it, both measured from the centre in pixels, so
// s has to multiply each length.
void draw_pickaxe(Image& img, float cx, float cy, float s) {
  Image layer(img.width(), img.height());
  // the haft's direction and the head's, at right angles
  const float ux = 0.68f, uy = -0.73f;
  // Perpendicular to u, since 0.68 × 0.73 - 0.73 × 0.68 = 0. Both vectors are close to length 1,
  // so dot products with them serve as distances.
  const float px = 0.73f, py = 0.68f;
  // Image rows grow downwards, so the negative uy points up: going back along u leads to the lower
  // left.
  const Point bottom{cx - ux * 48 * s, cy - uy * 48 * s};
  const Point top{cx + ux * 30 * s, cy + uy * 30 * s};
  fill(
      layer,
      [&](float x, float y) {
        return sd_capsule(x, y, bottom.x, bottom.y, top.x, top.y, 5.5f * s);
      },
      [&](float x, float y, float) {
        // shade across the haft: lit on its upper-left side
        const float across = ((x - cx) * px + (y - cy) * py) / (5.5f * s);
        // `across` runs from -1 at the upper-left side to 1 at the lower right; halving it and
        // adding 0.5 maps that to 0..1.
        Color c = mix(rgb(0xd8a468), rgb(0x6e4426), std::clamp(across * 0.5f + 0.5f, 0.f, 1.f));
        // a leather grip near the end
        const float along = (x - cx) * ux + (y - cy) * uy;
        if (along < -30 * s && along > -44 * s) c = mix(c, rgb(0x3a2414), 0.6f);
        return c;
      });
  // the head: a crescent through the top of the haft, its points bent back
  const int kSegments = 16;
  // The curve is a chain of 16 capsules over t from -1 to 1. Each ends where the next begins, and
  // the round caps close the joints.
  for (int i = 0; i < kSegments; ++i) {
    const float a = -1 + 2 * static_cast<float>(i) / kSegments;
    const float b = -1 + 2 * static_cast<float>(i + 1) / kSegments;
    const auto at = [&](float t) {
      // Grows with the square of t: nothing at the haft, 3.5 units halfway and 14 at the points.
      // Subtracting it along u pulls the points back towards the grip.
      const float bend = 14 * s * t * t;
      return Point{top.x + px * 44 * s * t - ux * bend, top.y + py * 44 * s * t - uy * bend};
    };
    const Point pa = at(a), pb = at(b);
    // The radius tapers from about 8.1 units in the middle segments to 2.4 in the end ones.
    const float width = s * (2.0f + 6.5f * (1 - std::abs((a + b) / 2)));
    fill(
        layer, [&](float x, float y) { return sd_capsule(x, y, pa.x, pa.y, pb.x, pb.y, width); },
        [&](float x, float y, float) {
          // Lit on the outer side of the head, dark on the side facing the grip, over 16 units.
          const float t =
              std::clamp(0.5f - ((x - top.x) * ux + (y - top.y) * uy) / (16 * s), 0.f, 1.f);
          return mix(kMetalHigh, kMetalDark, t);
        });
  }
  // the socket where head and haft meet
  fill(
      layer, [&](float x, float y) { return sd_circle(x, y, top.x, top.y, 7 * s); },
      [&](float x, float y, float) {
        return mix(kMetalHigh, kMetalDark,
                   std::clamp(((x - top.x) + (y - top.y)) / (14 * s) + 0.5f, 0.f, 1.f));
      });
  fill(
      layer, [&](float x, float y) { return sd_circle(x, y, top.x, top.y, 2.5f * s); }, kMetalDark);
  // Outlining after the last part gives haft and head one common edge.
  outline(layer, kInk);
  img.draw(layer, 0, 0);
}

}  // namespace assetgen
