// The menu scenes: the title, the backdrop, the loading cover, the buttons
// and the parts of the two volume sliders.
#include <array>
#include <numbers>
#include <tuple>

#include "tools/assetgen/art.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/sprites.h"

namespace assetgen {

using namespace palette;

namespace {

// Big letters cut from rock: the font's mask, rounded off, shaded by how far
// each pixel lies inside the stroke, with speckled stone and a dark rim.
Image make_title(int, int w, int h) {
  constexpr std::string_view kTitle = "ROCKBORE";
  constexpr float kScale = 6;
  // The loops below work in this mask's own pixels. ox and oy shift the result to the middle of
  // the sprite, 2 px high, since the shadow falls further down than up.
  const Image mask = text_mask(kTitle, kScale);
  Image letters(w, h);
  const int ox = (w - mask.width()) / 2, oy = (h - static_cast<int>(kGlyphHeight * kScale)) / 2 - 2;
  // soften the square pixels: blur the mask a little and cut it again
  const Image soft = blurred(mask, 2, 2);
  for (int y = 0; y < soft.height(); ++y)
    for (int x = 0; x < soft.width(); ++x) {
      const float a = soft.at(x, y).a;
      // Cuts the blurred mask at 0.35 and ramps up steeply from there, so edges stay smooth but
      // narrow: alpha 0.5 gives a cover of 0.9, and from about 0.52 the pixel is solid.
      if (a < 0.35f) continue;
      const float cover = std::clamp((a - 0.35f) * 6, 0.f, 1.f);
      // depth in the stroke from the blurred mask; lit from above
      const float above = y > 0 ? soft.at(x, y - 1).a : 0;
      // A neighbour outside the mask counts as empty, so the first and last rows are shaded like
      // any other edge and nothing is read out of range.
      const float below = y + 1 < soft.height() ? soft.at(x, y + 1).a : 0;
      // Alpha rises downwards at the top of a stroke, so the slope is positive there and the rock
      // gets lighter; at the bottom it is negative and darkens. With 0.4 above and 0.6 below, the
      // slope is 0.6 and adds 0.3 to the mix.
      const float slope = (below - above) * 3;
      const float n = fbm(static_cast<float>(x), static_cast<float>(y), 7, 3, 555);
      Color c = mix(kRockDark, kRockHigh, std::clamp(0.35f + n * 0.6f + slope * 0.5f, 0.f, 1.f));
      if (hash01(x, y, 556) > 0.93f) c = c.scaled(0.75f);
      // a warm seam of ore through the letters
      const float seam =
          std::abs(static_cast<float>(y) - 20 - 6 * std::sin(static_cast<float>(x) * 0.05f));
      // The seam follows y = 20 + 6 sin(0.05 x) in mask rows, one wave in about 126 px. Gold is
      // strongest on that line, at 0.7, and is gone 1.6 px away from it.
      if (seam < 1.6f) c = mix(c, kGold, 0.7f * (1 - seam / 1.6f));
      letters.blend(ox + x, oy + y, c, cover);
    }
  Image img(w, h);
  // drop shadow and outline
  Image shadow(w, h);
  // The shadow is taken before the letters get their outline, so it has the shape of the bare
  // stone. It goes onto the picture first, to lie beneath them.
  shadow.draw(letters, 3, 4);
  img.draw(glow_of(shadow, rgb(0x000000), 2, 1.5f), 0, 0);
  outline(letters, kInk);
  // This pass runs on letters that already carry the solid rim, so it adds a fainter ring outside
  // it.
  outline(letters, kInk.with_alpha(0.5f));
  img.draw(letters, 0, 0);
  return img;
}

Image make_loading(int, int w, int h) {
  Image img(w, h);
  vertical_gradient(img, 0, h, rgb(0x0c1220), rgb(0x05070c));
  // a vignette
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance is measured in half widths and half heights, so it is 1 at the middle of each
      // side and about 1.41 in the corners whatever the sprite's proportions. The black is then
      // 0.32 at the sides and reaches its cap of 0.6 in the corners.
      const float d =
          std::hypot((static_cast<float>(x) - cx) / cx, (static_cast<float>(y) - cy) / cy);
      img.blend(x, y, rgb(0x000000), std::clamp((d - 0.6f) * 0.8f, 0.f, 0.6f));
    }
  draw_text_centred(img, "Loading...", cx, cy - 10,
                    {.scale = 3, .color = kParchment, .shadow = rgb(0x000000, 0.8f)});
  // a row of little ore lamps under the word
  const std::array colours = {kCoalHigh, kCopper, kIron, kGold, kDiamond};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Five lamps 20 px apart run from cx - 40 to cx + 40. The 40 is half the row's length, so it
    // has to change along with the number of colours.
    const float x = cx - 40 + static_cast<float>(i) * 20;
    nugget(img, x, cy + 28, 4.5f, colours[i].scaled(0.6f), colours[i], colours[i].scaled(1.35f),
           static_cast<std::uint32_t>(800 + i));
  }
  return img;
}

// A cut through the ground: sky and hills at the top, the grass line, then
// layers of earth that darken with depth, with veins of ore and a shaft dug
// by the robot.
Image make_menu_background(int, int w, int h) {
  // Painted from back to front: sky, sun, hills, earth, grass, ore, shaft, robot. Each layer
  // covers the ones before it, so the order matters.
  Image img(w, h);
  const int ground = 96;
  vertical_gradient(img, 0, ground, rgb(0x3f86d8), rgb(0xbfe4f6));
  {
    // The sun has a layer of its own because the glow is made from everything on the layer it is
    // given. The glow is drawn first, so the disc stays crisp on top.
    Image sun(w, h);
    fill(
        sun, [](float x, float y) { return sd_circle(x, y, 414, 22, 11); }, rgb(0xfff6c8));
    img.draw(glow_of(sun, rgb(0xfff4c0), 10, 1.0f), 0, 0);
    img.draw(sun, 0, 0);
  }
  for (const auto& [base, amp, cell, seed, c] :
       std::array<std::tuple<float, float, float, std::uint32_t, Color>, 2>{
           {{22, 26, 120, 21, rgb(0x7fb2b8)}, {8, 18, 70, 22, rgb(0x4f8a4a)}}}) {
    for (int x = 0; x < w; ++x) {
      // The farther, paler ridge comes first so that the nearer one overlaps it. With noise at 0.5
      // their tops lie at rows 96 - 22 - 13 = 61 and 96 - 8 - 9 = 79.
      const float top =
          static_cast<float>(ground) - base - amp * fbm(static_cast<float>(x), 0, cell, 3, seed);
      // The top row is only partly covered, which smooths the ridge: a top of 60.3 gives row 60 an
      // alpha of 0.7 and row 61 the full colour.
      for (int y = std::max(0, static_cast<int>(top)); y < ground; ++y)
        img.blend(x, y, c, std::clamp(static_cast<float>(y) + 1 - top, 0.f, 1.f));
    }
  }
  // the earth, in strata
  for (int y = ground; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Runs from 0 at the grass line to just under 1 in the last row. A sprite no taller than the
      // ground line never enters this loop, so the division by zero cannot arise.
      const float depth = (fy - ground) / static_cast<float>(h - ground);
      // Depends on the column alone, so the bands bend as whole layers. One light and dark cycle
      // takes about 57 rows.
      const float wobble = 8 * fbm(fx, 0, 60, 2, 23);
      const float band = std::sin((fy + wobble) * 0.11f) * 0.5f + 0.5f;
      const float n = fbm(fx, fy, 14, 3, 24);
      Color c = mix(kSoilLight, kSoilDark, std::clamp(depth * 1.1f, 0.f, 1.f));
      c = mix(c, c.scaled(0.75f), band * 0.35f);
      // Noise of 0.5 leaves the brightness at exactly 1; lower values darken the soil and higher
      // ones lighten it.
      c = c.scaled(0.88f + 0.24f * n);
      if (depth > 0.55f) c = mix(c, kRock.scaled(0.7f), (depth - 0.55f) * 0.9f * n);
      // Halving the integer coordinates gives each 2 × 2 block the same hash, so the pebbles are
      // two pixels wide instead of single dots.
      if (hash01(x / 2, y / 2, 25) < 0.05f) c = c.scaled(0.7f);
      img.set(x, y, c);
    }
  }
  // grass line
  for (int x = 0; x < w; ++x) {
    // The ragged depth of the turf in this column. An edge of 6.4 paints rows 96 to 102, and the
    // colour goes from light to 6 / 6.4 = 0.94 of the way to dark.
    const float edge = 5 + 2 * value_noise(static_cast<float>(x), 0, 5, 26);
    for (int y = ground; y < ground + static_cast<int>(edge) + 1; ++y)
      img.blend(
          x, y, mix(kGrassLight, kGrassDark, static_cast<float>(y - ground) / edge),
          std::clamp(static_cast<float>(ground) + edge + 1 - static_cast<float>(y), 0.f, 1.f));
  }
  // ore veins: richer and rarer with depth
  Rng rng(27);
  // The three tones of an ore, the rows its veins may be centred on and how many veins it gets.
  // The rows are fixed sprite pixels and do not scale with the height.
  struct Vein {
    Color dark, body, high;
    float y_min, y_max;
    int count;
  };
  const std::array veins = {
      Vein{kCoalDark, kCoal, kCoalHigh, 120, 220, 9},
      Vein{kCopperDark, kCopper, kCopperHigh, 140, 250, 8},
      Vein{kIronDark, kIron, kIronHigh, 190, 300, 7},
      Vein{kGoldDark, kGold, kGoldHigh, 240, 320, 6},
      Vein{kDiamondDark, kDiamond, kDiamondHigh, 280, 325, 4},
  };
  for (const Vein& v : veins) {
    // All veins draw from one generator, so changing a count or the order of the ores moves every
    // vein after it.
    for (int i = 0; i < v.count; ++i) {
      // The 12 px margin leaves room for the 7 px sideways scatter of the nuggets.
      const float x = rng.uniform(12, static_cast<float>(w) - 12),
                  y = rng.uniform(v.y_min, v.y_max);
      for (int k = 0; k < 3; ++k)
        nugget(img, x + rng.uniform(-7, 7), y + rng.uniform(-4, 4), rng.uniform(2.2f, 3.8f), v.dark,
               v.body, v.high, rng.next());
    }
  }
  // the shaft, with the robot at work at its bottom
  const float sx = 392;
  // Drawn after the ore so that the shaft cuts through any vein in its way. Both shapes start 2 px
  // above the ground to break the grass, and the inner one is 2 px narrower at each side and the
  // bottom, which leaves a dark wall.
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, sx, ground - 2, sx + 34, 232, 6); },
      rgb(0x1a100a, 0.9f));
  fill(
      img,
      [=](float x, float y) { return sd_round_rect(x, y, sx + 2, ground - 2, sx + 32, 230, 5); },
      [=](float, float y, float) { return mix(rgb(0x3a2618), rgb(0x120a06), (y - ground) / 140); });
  draw_robot(img, sx - 8, 190, 0.9f, false, 0);
  return img;
}

// The blue button shared by the neutral entries. Play and Resume use the same green and Abandon a
// red, so those call button themselves.
Image menu_button(std::string_view label, int w, int h) {
  Image img(w, h);
  button(img, 0, 0, static_cast<float>(w), static_cast<float>(h), label, 2, rgb(0x2c5a8a),
         rgb(0x0a0e16));
  return img;
}

Image make_play(int, int w, int h) {
  Image img(w, h);
  button(img, 0, 0, static_cast<float>(w), static_cast<float>(h), "Play", 2, rgb(0x2a8a3e),
         rgb(0x06140a));
  return img;
}
Image make_options(int, int w, int h) { return menu_button("Options", w, h); }
Image make_abandon(int, int w, int h) {
  Image img(w, h);
  button(img, 0, 0, static_cast<float>(w), static_cast<float>(h), "Abandon", 2, rgb(0x8a3a2a),
         rgb(0x1a0806));
  return img;
}
Image make_exit(int, int w, int h) { return menu_button("Exit", w, h); }
Image make_resume(int, int w, int h) {
  Image img(w, h);
  button(img, 0, 0, static_cast<float>(w), static_cast<float>(h), "Resume", 2, rgb(0x2a8a3e),
         rgb(0x06140a));
  return img;
}
Image make_return(int, int w, int h) { return menu_button("Return to menu", w, h); }

Image slider_label(std::string_view label, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  panel(img, 0, 0, fw, fh, 6, rgb(0x1f2a3d, 0.85f), rgb(0x0a0e16, 0.85f), rgb(0x000000, 0.9f));
  draw_text_centred(img, label, fw / 2, fh / 2 - 7,
                    {.scale = 2, .color = kParchment, .shadow = rgb(0x000000, 0.7f)});
  return img;
}

Image make_music(int, int w, int h) { return slider_label("Music", w, h); }
Image make_sound(int, int w, int h) { return slider_label("Sound", w, h); }

// The groove the knob slides in, with tick marks.
Image make_track(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float cy = fh / 2;
  fill(
      img, [=](float x, float y) { return sd_capsule(x, y, 4, cy, fw - 4, cy, 4.5f); },
      rgb(0x000000, 0.5f));
  // The inner groove is 1.3 px thinner all round, leaving the darker rim. It is darkest along its
  // upper edge and lightens downwards, which makes it look sunken.
  fill(
      img, [=](float x, float y) { return sd_capsule(x, y, 4, cy, fw - 4, cy, 3.2f); },
      [=](float, float y, float) { return mix(rgb(0x05070c), rgb(0x2a3446), (y - cy + 3) / 6); });
  for (int i = 0; i <= 4; ++i) {
    // Five ticks spread evenly between 6 px insets: a width of 112 puts them at 6, 31, 56, 81 and
    // 106.
    const float x = 6 + static_cast<float>(i) * (fw - 12) / 4;
    fill(
        img, [=](float px, float py) { return sd_capsule(px, py, x, 1.5f, x, 3.5f, 0.5f); },
        rgb(0xe8dfc6, 0.6f));
    fill(
        img,
        [=](float px, float py) { return sd_capsule(px, py, x, fh - 3.5f, x, fh - 1.5f, 0.5f); },
        rgb(0xe8dfc6, 0.6f));
  }
  return img;
}

Image make_knob(int, int w, int h) {
  Image img(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  fill(
      img, [=](float x, float y) { return sd_round_rect(x, y, 1, 1.5f, fw, fh, 3); },
      rgb(0x000000, 0.4f));
  // One pixel short of the sprite at the right and bottom, so the shadow shows there. The grip
  // lines below are centred on this smaller face.
  panel(img, 0, 0, fw - 1, fh - 1, 3, rgb(0xfff4d8), rgb(0xc8b890), rgb(0x2a2218));
  for (int i = 0; i < 3; ++i) {
    const float y = 6.5f + static_cast<float>(i) * 3;
    fill(
        img, [=](float x, float py) { return sd_capsule(x, py, 3.5f, y, fw - 4.5f, y, 0.5f); },
        rgb(0x6a5a40, 0.8f));
  }
  return img;
}

Image make_indicator(int, int w, int h) {
  Image img(w, h);
  // The centre comes from the width alone and serves for both axes, so the sprite has to be
  // square.
  const float c = static_cast<float>(w) / 2;
  fill(
      img, [=](float x, float y) { return sd_circle(x, y, c, c, 5.6f); }, rgb(0x000000, 0.4f));
  fill(
      img, [=](float x, float y) { return sd_circle(x, y, c, c, 5); }, rgb(0x0a2a10));
  fill(
      img, [=](float x, float y) { return sd_circle(x, y, c, c, 4); },
      [=](float x, float y, float) {
        // Brightness is centred one pixel up and left of the lamp's middle, on the same diagonal
        // as the white glint. The middle itself is already 1.41 / 4 = 0.35 of the way to the
        // deeper green.
        return mix(rgb(0xd8ffc8), rgb(0x30c040), std::hypot(x - c + 1, y - c + 1) / 4);
      });
  fill(
      img, [=](float x, float y) { return sd_circle(x, y, c - 1.4f, c - 1.4f, 1.1f); },
      rgb(0xffffff, 0.9f));
  return img;
}

// Music and sound share the makers for track, knob and indicator, so a change to one of these
// alters both sliders.
constexpr std::array kMakers = {
    SpriteMaker{"game_title", make_title},
    SpriteMaker{"loading_background", make_loading},
    SpriteMaker{"menu_background", make_menu_background},
    SpriteMaker{"menu_main_play", make_play},
    SpriteMaker{"menu_main_options", make_options},
    SpriteMaker{"menu_main_abandon", make_abandon},
    SpriteMaker{"menu_main_exit", make_exit},
    SpriteMaker{"menu_options_resume", make_resume},
    SpriteMaker{"menu_options_returnToMenu", make_return},
    SpriteMaker{"menu_options_music", make_music},
    SpriteMaker{"menu_options_sound", make_sound},
    SpriteMaker{"menu_options_music_toggle", make_track},
    SpriteMaker{"menu_options_sound_toggle", make_track},
    SpriteMaker{"menu_options_music_switch", make_knob},
    SpriteMaker{"menu_options_sound_switch", make_knob},
    SpriteMaker{"menu_options_music_indicator", make_indicator},
    SpriteMaker{"menu_options_sound_indicator", make_indicator},
};

}  // namespace

// The array has static storage, so the span stays valid for as long as the program runs.
std::span<const SpriteMaker> menu_makers() { return kMakers; }

}  // namespace assetgen
