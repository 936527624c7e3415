// The house banner: a small panel with the game's name and a line of text,
// drawn in the overlay pass while shown. Nothing is fetched or sent anywhere.
#pragma once

#include "engine/draw_list.h"

namespace engine {

class Banner {
 public:
  void show(int type, double overlay_x, double overlay_y);
  void hide();
  [[nodiscard]] bool shown() const { return shown_; }
  [[nodiscard]] int type() const { return type_; }
  [[nodiscard]] Vec2 position() const { return {x_, y_}; }
  // Appends the banner's drawing to the overlay pass (run by the world last).
  void draw(Painter& painter, int font) const;

 private:
  bool shown_ = false;
  int type_ = 0;
  double x_ = 0;
  double y_ = 0;
};

}  // namespace engine
