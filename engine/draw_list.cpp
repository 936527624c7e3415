/*
 * Records drawing as lists of commands and later merges a front end's additions into a copy of
 * them. Painter's calls append to the pass currently targeted, taking font, colour and alignment
 * from the pen's state at the moment text is written. The order of calls is the order of commands,
 * so later ones land on top. compose then builds the list to be rendered, leaving the recorded one
 * unchanged.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace engine {

namespace {

// Commands are made in place: a command made apart and moved in would be
// moved and destroyed through the variant's tables of functions, calls that a
// browser build with exceptions routes through JavaScript, thousands a frame.
std::vector<DrawCmd>& pass_of(std::vector<DrawCmd>* target, DrawList* list) {
  // With no target set, commands go to the world pass.
  return target != nullptr ? *target : list->world;
}

}  // namespace

void Painter::sprite(int sprite, double frame, double x, double y, double xscale, double yscale,
                     Color tint, double alpha) {
  // An unknown sprite, or one without frame counts, is treated as having one frame. The count is
  // kept at 1 or more so that fmod never divides by zero.
  int frames = 1;
  if (frames_ != nullptr && sprite >= 0 && static_cast<std::size_t>(sprite) < frames_->size()) {
    frames = std::max(1, (*frames_)[static_cast<std::size_t>(sprite)]);
  }
  // A frame already inside the sprite's frames is its own remainder, so the
  // common case skips the division of fmod, which would give the same.
  double f = std::floor(frame);
  // Written as a negation so that NaN enters the branch too. With 4 frames, 9.7 is floored to 9
  // and wraps to 1, while -1 gives the remainder -1 and becomes 3.
  if (!(f >= 0 && f < frames)) {
    f = std::fmod(f, static_cast<double>(frames));
    if (f < 0) f += frames;
    // An infinite or NaN frame is still NaN here, and converting that to int would be undefined.
    if (!std::isfinite(f)) f = 0;
  }
  pass_of(target_, list_)
      .emplace_back(std::in_place_type<SpriteCmd>, SpriteCmd{.sprite = sprite,
                                                             .frame = static_cast<int>(f),
                                                             .x = x,
                                                             .y = y,
                                                             .xscale = xscale,
                                                             .yscale = yscale,
                                                             .tint = tint,
                                                             .alpha = alpha});
}

void Painter::text(double x, double y, std::string text) {
  pass_of(target_, list_)
      .emplace_back(std::in_place_type<TextCmd>, TextCmd{.font = font_,
                                                         .color = color_,
                                                         .align = align_,
                                                         .x = x,
                                                         .y = y,
                                                         .text = std::move(text)});
}

void Painter::rect(double x1, double y1, double x2, double y2, Color color, bool outline,
                   double alpha) {
  pass_of(target_, list_)
      .emplace_back(std::in_place_type<RectCmd>, RectCmd{.x1 = x1,
                                                         .y1 = y1,
                                                         .x2 = x2,
                                                         .y2 = y2,
                                                         .color = color,
                                                         .alpha = alpha,
                                                         .outline = outline});
}

void Painter::bar(double x1, double y1, double x2, double y2, double amount, Color back, Color fill,
                  Color border) {
  // clamp would let NaN through, so non-finite amounts count as 0. For a bar from x 10 to 50, an
  // amount of 25 gives a share of 0.25 and a fill ending at x 20.
  const double share = std::clamp(std::isfinite(amount) ? amount : 0.0, 0.0, 100.0) / 100.0;
  rect(x1, y1, x2, y2, back);
  if (share > 0) rect(x1, y1, x1 + (x2 - x1) * share, y2, fill);
  // The border comes last so that the fill cannot cover it.
  rect(x1, y1, x2, y2, border, true);
}

namespace {

void move(DrawCmd& cmd, Vec2 by) {
  if (auto* s = std::get_if<SpriteCmd>(&cmd)) {
    s->x += by.x;
    s->y += by.y;
  } else if (auto* t = std::get_if<TextCmd>(&cmd)) {
    t->x += by.x;
    t->y += by.y;
  } else if (auto* r = std::get_if<RectCmd>(&cmd)) {
    r->x1 += by.x;
    r->x2 += by.x;
    r->y1 += by.y;
    r->y2 += by.y;
  }
}

// Compares exactly, so a sprite drawn even slightly off the point does not match; text and
// rectangles never do.
[[nodiscard]] bool drawn_at(const DrawCmd& cmd, Vec2 at) {
  const auto* s = std::get_if<SpriteCmd>(&cmd);
  return s != nullptr && s->x == at.x && s->y == at.y;
}

}  // namespace

// Every field of out is overwritten, so it can be reused between frames. It must not be the same
// object as list, whose world commands would be cleared before they are copied.
void compose(const DrawList& list, const Overdraw& extra, DrawList& out) {
  // A position past the end puts the extra commands last. With 5 commands and at = 3, the result
  // is commands 0 to 2, the extras, then 3 and 4.
  const std::size_t at = std::min(extra.at, list.world.size());
  out.view = list.view;
  out.overlay_size = list.overlay_size;
  out.background = list.background;
  out.overlay = list.overlay;
  out.world.clear();
  out.world.reserve(list.world.size() + extra.world.size());
  const bool shifted = extra.shift.x != 0 || extra.shift.y != 0;
  for (std::size_t i = 0; i < at; ++i) {
    DrawCmd& cmd = out.world.emplace_back(list.world[i]);
    // The nudge is tested before the shift, which would move the sprite off the point it is
    // compared with.
    if (extra.nudging && drawn_at(cmd, extra.nudge_at)) move(cmd, extra.nudge);
    if (shifted) move(cmd, extra.shift);
  }
  out.world.insert(out.world.end(), extra.world.begin(), extra.world.end());
  out.world.insert(out.world.end(), list.world.begin() + static_cast<std::ptrdiff_t>(at),
                   list.world.end());
}

}  // namespace engine
