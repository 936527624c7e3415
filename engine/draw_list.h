// What one frame draws: a list of commands for the world pass (world
// coordinates) and one for the overlay pass (overlay coordinates). A backend
// renders it; a test reads it.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/geometry.h"

namespace engine {

enum class Align { left, center, right };

struct SpriteCmd {
  int sprite = -1;
  int frame = 0;  // already wrapped to the sprite's frames
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  Color tint = kWhite;
  double alpha = 1;
  friend bool operator==(const SpriteCmd&, const SpriteCmd&) = default;
};

// (x, y) is the point the alignment hangs from: the top-left corner of the
// text (left), the middle of its top edge (center) or its top-right corner (right).
struct TextCmd {
  int font = -1;
  Color color = kBlack;
  Align align = Align::left;
  double x = 0, y = 0;
  std::string text;
  friend bool operator==(const TextCmd&, const TextCmd&) = default;
};

// A filled rectangle from (x1, y1) to (x2, y2); with `outline` only its border.
struct RectCmd {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color = kBlack;
  double alpha = 1;
  bool outline = false;
  friend bool operator==(const RectCmd&, const RectCmd&) = default;
};

using DrawCmd = std::variant<SpriteCmd, TextCmd, RectCmd>;

struct DrawList {
  std::vector<DrawCmd> world;
  std::vector<DrawCmd> overlay;
  // The view and overlay size the frame was drawn with: a backend renders the
  // list through these, not through the world's view of the moment, which a
  // scene change may already have moved.
  Rect view{0, 0, 440, 330};
  Vec2 overlay_size{440, 330};
  Color background = kBlack;  // the scene's colour behind everything
  void clear() {
    world.clear();
    overlay.clear();
  }
};

// What a front end adds to a frame's picture while leaving its draw list as
// it is (the rules and their tests read the list): commands drawn in the world
// pass just before the command at `at` (where the HUD's own begin), an offset
// for every world command before that point (a shake), and an offset for the
// sprites drawn at one point before it (one entity's picture, which all its
// sprites share).
struct Overdraw {
  std::size_t at = 0;
  std::vector<DrawCmd> world;  // world coordinates
  Vec2 shift;
  bool nudging = false;
  Vec2 nudge_at;
  Vec2 nudge;
};

// The frame's list with the overdraw laid in: what a backend draws.
void compose(const DrawList& list, const Overdraw& extra, DrawList& out);

// The pen that draw rules write with. The font, colour and horizontal
// alignment of text stay set until changed, across frames too.
class Painter {
 public:
  explicit Painter(DrawList& list) : list_(&list) {}

  void sprite(int sprite, double frame, double x, double y, double xscale = 1, double yscale = 1,
              Color tint = kWhite, double alpha = 1);
  void text(double x, double y, std::string text);
  void rect(double x1, double y1, double x2, double y2, Color color, bool outline = false,
            double alpha = 1);
  // A bar from (x1, y1) to (x2, y2): background with a border, filled from the
  // left over `amount` percent (clamped to 0..100).
  void bar(double x1, double y1, double x2, double y2, double amount, Color back, Color fill,
           Color border = kBlack);

  void set_font(int font) { font_ = font; }
  void set_color(Color c) { color_ = c; }
  void set_align(Align a) { align_ = a; }
  [[nodiscard]] int font() const { return font_; }
  [[nodiscard]] Color color() const { return color_; }
  [[nodiscard]] Align align() const { return align_; }

  // The world sets the pass before each draw phase; frame counts come from it.
  void set_target(std::vector<DrawCmd>* target) { target_ = target; }
  void set_frame_counts(const std::vector<int>* counts) { frames_ = counts; }

 private:
  DrawList* list_;
  std::vector<DrawCmd>* target_ = nullptr;
  const std::vector<int>* frames_ = nullptr;
  int font_ = -1;
  Color color_ = kBlack;
  Align align_ = Align::left;
};

}  // namespace engine
