// The bitmap font of every text painted into the art: 5 × 7 capitals and
// digits, lower case with two rows of descenders, proportional spacing.
// Glyphs are scaled by any factor; edges are sampled so that fractional
// scales come out smooth and whole ones stay crisp.
#pragma once

#include <string_view>

#include "tools/assetgen/image.h"

namespace assetgen {

inline constexpr int kGlyphHeight = 7;  // cap height; descenders go two rows lower

// Width in pixels of `text` at `scale` (no trailing gap). `gap` is the space
// between letters in pixels; below 0 it is one font pixel, that is `scale`.
[[nodiscard]] float text_width(std::string_view text, float scale, float gap = -1);

// An alpha mask of `text` at `scale`, white, as wide as the text and tall
// enough for descenders.
[[nodiscard]] Image text_mask(std::string_view text, float scale, float gap = -1);

struct TextStyle {
  float scale = 2;
  Color color = rgb(0xffffff);
  Color shadow{};   // drop shadow one scaled pixel down-right when its alpha > 0
  Color outline{};  // one-pixel outline when its alpha > 0
  float gap = -1;   // space between letters in pixels; below 0, one font pixel
};

// Draws text with its top-left corner at (x, y).
void draw_text(Image& img, std::string_view text, float x, float y, const TextStyle& style);
// Draws text centred on cx, top at y.
void draw_text_centred(Image& img, std::string_view text, float cx, float y,
                       const TextStyle& style);

}  // namespace assetgen
