#include "engine/banner.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// Size as a fraction of the screen: 150 × 30 on a 320 × 240 overlay.
constexpr double kWidth = 150.0 / 320.0;
constexpr double kHeight = 30.0 / 240.0;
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
  fraction_ = {overlay_.x > 0 ? overlay_x / overlay_.x : 0,
               overlay_.y > 0 ? overlay_y / overlay_.y : 0};
}

void Banner::hide() { shown_ = false; }

void Banner::draw(Painter& painter, int font) const {
  if (!shown_) return;
  // The pen's text settings belong to the game's rules: keep them as they were.
  const int old_font = painter.font();
  const Color old_color = painter.color();
  const Align old_align = painter.align();

  const double left = fraction_.x * overlay_.x;
  const double top = fraction_.y * overlay_.y;
  const double width = kWidth * overlay_.x;
  const double height = kHeight * overlay_.y;
  // Two crossed rectangles with the corners cut read as a rounded panel.
  painter.rect(left + 2, top, left + width - 2, top + height, kPanel);
  painter.rect(left, top + 2, left + width, top + height - 2, kPanel);
  painter.rect(left + 1, top + 1, left + width - 1, top + height - 1, kEdge, true);

  const std::size_t line = static_cast<std::size_t>(type_ < 0 ? -type_ : type_) % kLines.size();
  painter.set_font(font);
  painter.set_align(Align::center);
  painter.set_color(kTitle);
  painter.text(left + width / 2, top + height * 0.1, "rockbore");
  painter.set_color(kWhite);
  painter.text(left + width / 2, top + height * 0.53, std::string(kLines[line]));

  painter.set_font(old_font);
  painter.set_color(old_color);
  painter.set_align(old_align);
}

}  // namespace engine
