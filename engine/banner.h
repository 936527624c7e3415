// The house banner: a small panel with the game's name and a line of text,
// drawn in the overlay pass while shown. Nothing is fetched or sent anywhere.
// Like a banner laid over the screen by a platform, it keeps its place and
// size on the screen: its position is taken in the overlay coordinates of the
// moment it is shown, and a later change of the overlay's size does not move it.
#pragma once

#include "engine/draw_list.h"

namespace engine {

class Banner {
 public:
  void show(int type, double overlay_x, double overlay_y);
  // The overlay's size now (the world tells the banner whenever it changes).
  void set_overlay(Vec2 size) { overlay_ = size; }
  void hide();
  [[nodiscard]] bool shown() const { return shown_; }
  [[nodiscard]] int type() const { return type_; }
  // Where it was shown, in the overlay coordinates of that moment.
  [[nodiscard]] Vec2 position() const { return {x_, y_}; }
  // Appends the banner's drawing to the overlay pass (run by the world last),
  // in the coordinates of the overlay's current size.
  void draw(Painter& painter, int font) const;

 private:
  bool shown_ = false;
  int type_ = 0;
  double x_ = 0;
  double y_ = 0;
  Vec2 overlay_{440, 330};
  Vec2 fraction_{};  // the position as a fraction of the screen
};

}  // namespace engine
