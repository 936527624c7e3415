#include "engine/banner.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

constexpr double kWidth = 150;
constexpr double kHeight = 30;
constexpr Color kPanel = 0x1f3a5c;  // warm brown (0xBBGGRR)
constexpr Color kEdge = 0x6fc3f0;   // sand
constexpr Color kTitle = 0x4fd7ff;  // gold
constexpr std::array<std::string_view, 3> kLines = {
    "Dig deep. Sell high.",
    "Ore below, sky above.",
    "One more block.",
};

}  // namespace

void Banner::show(int type, double overlay_x, double overlay_y) {
  shown_ = true;
  type_ = type;
  x_ = overlay_x;
  y_ = overlay_y;
}

void Banner::hide() { shown_ = false; }

void Banner::draw(Painter& painter, int font) const {
  if (!shown_) return;
  // The pen's text settings belong to the game's rules: keep them as they were.
  const int old_font = painter.font();
  const Color old_color = painter.color();
  const Align old_align = painter.align();

  // Two crossed rectangles with the corners cut read as a rounded panel.
  painter.rect(x_ + 2, y_, x_ + kWidth - 2, y_ + kHeight, kPanel);
  painter.rect(x_, y_ + 2, x_ + kWidth, y_ + kHeight - 2, kPanel);
  painter.rect(x_ + 1, y_ + 1, x_ + kWidth - 1, y_ + kHeight - 1, kEdge, true);

  const std::size_t line = static_cast<std::size_t>(type_ < 0 ? -type_ : type_) % kLines.size();
  painter.set_font(font);
  painter.set_align(Align::center);
  painter.set_color(kTitle);
  painter.text(x_ + kWidth / 2, y_ + 3, "rockbore");
  painter.set_color(kWhite);
  painter.text(x_ + kWidth / 2, y_ + 16, std::string(kLines[line]));

  painter.set_font(old_font);
  painter.set_color(old_color);
  painter.set_align(old_align);
}

}  // namespace engine
