/*
 * Turns strings into pixels from a table of glyphs drawn as rows of characters. text_width
 * measures a string, text_mask uses that measure to size an image and samples the glyphs into it
 * as coverage, and draw_text stamps the mask onto a target in one or more colours. Measuring and
 * painting share the same glyph lookup and the same gap rule, so a change to either has to reach
 * both or text gets cut off or sits off centre. The glyph table is constant and no other state is
 * kept between calls.
 */
#include "tools/assetgen/pixel_font.h"

#include <array>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

// Glyphs listed with seven rows leave rows 7 and 8 as empty views, which glyph_on reads as unset.
// So only letters with descenders need to spell out all nine, and a comma stops at eight.
struct Glyph {
  char c;
  // Rows top to bottom, '#' set; rows 7 and 8 are descenders. Every row of a
  // glyph has the same width.
  std::array<std::string_view, 9> rows;
};

// clang-format off
constexpr std::array kGlyphs = {
    Glyph{'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    Glyph{'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    Glyph{'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    Glyph{'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    Glyph{'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    Glyph{'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    Glyph{'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    Glyph{'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    Glyph{'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    Glyph{'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    Glyph{'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    Glyph{'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    Glyph{'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    Glyph{'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    Glyph{'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    Glyph{'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    Glyph{'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    Glyph{'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    Glyph{'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    Glyph{'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    Glyph{'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    Glyph{'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    Glyph{'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    Glyph{'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    Glyph{'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    Glyph{'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
    Glyph{'c', {"....", "....", ".###", "#...", "#...", "#...", ".###"}},
    Glyph{'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    Glyph{'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    Glyph{'f', {"..##", ".#..", "###.", ".#..", ".#..", ".#..", ".#.."}},
    Glyph{'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    Glyph{'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    Glyph{'i', {"#", ".", "#", "#", "#", "#", "#"}},
    Glyph{'j', {"..#", "...", "..#", "..#", "..#", "..#", "..#", "#.#", ".#."}},
    Glyph{'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}},
    Glyph{'l', {"#.", "#.", "#.", "#.", "#.", "#.", ".#"}},
    Glyph{'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    Glyph{'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    Glyph{'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    Glyph{'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    Glyph{'r', {"....", "....", "#.##", "##..", "#...", "#...", "#..."}},
    Glyph{'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    Glyph{'t', {".#..", ".#..", "####", ".#..", ".#..", ".#..", "..##"}},
    Glyph{'u', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####"}},
    Glyph{'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    Glyph{'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    Glyph{'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    Glyph{'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    Glyph{'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    Glyph{'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    Glyph{'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    Glyph{'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    Glyph{'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    Glyph{'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    Glyph{'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    Glyph{'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    Glyph{'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    Glyph{'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    Glyph{'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    Glyph{' ', {"...", "...", "...", "...", "...", "...", "..."}},
    Glyph{'.', {".", ".", ".", ".", ".", ".", "#"}},
    Glyph{',', {".", ".", ".", ".", ".", ".", "#", "#"}},
    Glyph{':', {".", ".", "#", ".", ".", "#", "."}},
    Glyph{'!', {"#", "#", "#", "#", "#", ".", "#"}},
    Glyph{'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    Glyph{'-', {"....", "....", "....", "####", "....", "....", "...."}},
    Glyph{'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    Glyph{'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    Glyph{'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    Glyph{'\'', {"#", "#", ".", ".", ".", ".", "."}},
    Glyph{'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    Glyph{'(', {".#", "#.", "#.", "#.", "#.", "#.", ".#"}},
    Glyph{')', {"#.", ".#", ".#", ".#", ".#", ".#", "#."}},
};
// clang-format on

const Glyph* find(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Gives every char something to draw, so measuring and painting need no failure path. Characters
// outside the table, '#' among them, become a hollow box. The lookup goes char by char, so a UTF-8
// character of two bytes shows as two boxes.
const Glyph& glyph_or_box(char c) {
  // Static because a reference to it is returned and has to outlive the call.
  static constexpr Glyph kBox{'#', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}};
  const Glyph* g = find(c);
  return g ? *g : kBox;
}

// Row 0 stands for the whole glyph, which is why even blank top rows are written out at full width
// in the table.
int glyph_width(const Glyph& g) { return static_cast<int>(g.rows[0].size()); }

// Any cell outside the glyph counts as unset, so callers may ask beyond its edges. The row length
// is checked per row because the descender rows may be empty.
bool glyph_on(const Glyph& g, int gx, int gy) {
  if (gy < 0 || gy >= 9 || gx < 0) return false;
  const std::string_view row = g.rows[static_cast<std::size_t>(gy)];
  return gx < static_cast<int>(row.size()) && row[static_cast<std::size_t>(gx)] == '#';
}

}  // namespace

namespace {

// Only negative values select the default; a gap of 0 is kept and makes letters touch.
float gap_or_default(float gap, float scale) { return gap < 0 ? scale : gap; }

}  // namespace

// For "Hi" at scale 2 with the default gap: 5 × 2 for the H, 2 for the gap and 1 × 2 for the i, 14
// in all. Empty text has width 0.
float text_width(std::string_view text, float scale, float gap) {
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += static_cast<float>(glyph_width(glyph_or_box(text[i]))) * scale;
    // The gap goes between letters only, so centring is not pulled aside by space after the last
    // one.
    if (i + 1 < text.size()) width += gap_or_default(gap, scale);
  }
  return width;
}

// Each pixel is tested at 4 × 4 points, and the share that falls on set cells becomes its alpha.
// At whole scales and gaps a pixel lies inside a single cell, so it gets all 16 hits or none and
// edges stay hard. The scale must be above 0, since sample positions are divided by it.
Image text_mask(std::string_view text, float scale, float gap) {
  const int w = static_cast<int>(std::ceil(text_width(text, scale, gap)));
  const int h = static_cast<int>(std::ceil(9 * scale));
  // Empty text still yields an image one pixel wide, left blank because the loop below has no
  // letters to paint.
  Image img(std::max(w, 1), h);
  constexpr int kSub = 4;
  float left = 0;
  for (const char ch : text) {
    const Glyph& g = glyph_or_box(ch);
    const float right = left + static_cast<float>(glyph_width(g)) * scale;
    // The range is widened to every pixel the glyph touches, even in part. An 'i' at scale 1.5
    // spans 0 to 1.5, so columns 0 and 1 are both visited.
    const int x0 = static_cast<int>(std::floor(left)), x1 = static_cast<int>(std::ceil(right));
    for (int y = 0; y < h; ++y) {
      for (int x = x0; x < x1 && x < w; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy) {
          for (int sx = 0; sx < kSub; ++sx) {
            // Samples sit at the centres of the sub-cells, at 0.125, 0.375, 0.625 and 0.875 of a
            // pixel, which keeps them off the borders between cells at whole scales.
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub;
            // A pixel shared by two letters is visited for each of them; this leaves each letter
            // only the samples in its own span. For the 'i' at scale 1.5, column 1 keeps the
            // samples at 1.125 and 1.375, so its top pixel gets 8 of 16 hits and alpha 0.5.
            if (px < left || px >= right) continue;
            if (glyph_on(g, static_cast<int>((px - left) / scale), static_cast<int>(py / scale)))
              ++hits;
          }
        }
        if (hits > 0) img.blend(x, y, rgb(0xffffff, static_cast<float>(hits) / (kSub * kSub)));
      }
    }
    // The position stays fractional from letter to letter; rounding it here would add up to an
    // error over a long string and part from text_width.
    left = right + gap_or_default(gap, scale);
  }
  return img;
}

// One mask serves all layers, which are painted back to front: shadow, outline, then the text
// itself. Another order would let the shadow or outline cover the letters.
void draw_text(Image& img, std::string_view text, float x, float y, const TextStyle& style) {
  const Image mask = text_mask(text, style.scale, style.gap);
  // The origin snaps to whole pixels so that the mask lands on the grid unchanged; a fractional
  // offset would blur edges that text_mask made crisp.
  const int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
  // Paints the mask once in colour c, shifted by (dx, dy), with the mask's alpha as coverage so
  // that smooth edges carry over to every layer.
  const auto stamp = [&](int dx, int dy, Color c) {
    for (int my = 0; my < mask.height(); ++my)
      for (int mx = 0; mx < mask.width(); ++mx) {
        const float a = mask.at(mx, my).a;
        if (a > 0) img.blend(ox + mx + dx, oy + my + dy, c, a);
      }
  };
  if (style.shadow.a > 0) {
    // Half a font pixel, but at least one real pixel so that the shadow shows at small scales:
    // scale 2 gives 1, scale 5 gives 3.
    const int d = std::max(1, static_cast<int>(std::lround(style.scale / 2)));
    stamp(d, d, style.shadow);
  }
  if (style.outline.a > 0) {
    // Eight copies, one toward each neighbour, make the outline. Its thickness is one pixel
    // whatever the scale, and the centre is skipped because the text itself goes there.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) stamp(dx, dy, style.outline);
  }
  stamp(0, 0, style.color);
}

void draw_text_centred(Image& img, std::string_view text, float cx, float y,
                       const TextStyle& style) {
  // The width is taken with the same scale and gap that draw_text will use. A string 14 wide
  // centred on 100 starts at 93.
  draw_text(img, text, cx - text_width(text, style.scale, style.gap) / 2, y, style);
}

}  // namespace assetgen
