#include "frontend/hud.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game_state.h"
#include "core/text.h"
#include "economy/specials.h"
#include "frontend/feedback.h"
#include "hazards/laser.h"

namespace frontend {

using core::Kind;
using core::whole_number;
using engine::Color;
using engine::kBlack;
using engine::kWhite;

std::string delimitstr(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  int since_comma = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    out += digits[i];
    if (++since_comma == 3 && i > 0) {
      out += ',';
      since_comma = 0;
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

namespace {
[[nodiscard]] char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
}  // namespace

std::string capitalizeString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = i == 0 ? upper(text[i]) : text[i];
    out += c;
    if (c == ' ' && i + 1 < text.size()) out += upper(text[++i]);
  }
  return out;
}

std::string block_label(Kind kind) {
  if (kind == Kind::dirt_entry) kind = Kind::dirt;
  return capitalizeString(core::name_of(kind).substr(0, 10));
}

std::string money_text(double money) {
  const std::string digits = whole_number(money);
  // The separators count digits only, so a sign never gets a comma after it.
  if (!digits.empty() && digits.front() == '-') return "-" + delimitstr(digits.substr(1));
  return delimitstr(digits);
}

std::string depth_text(double robot_y) {
  return whole_number(std::round(robot_y / 10) - 15) + " ft.";
}

namespace {

enum class Font { hud, small };

// What one row of the layout shows.
enum class Show {
  sprite,      // the sprite named by `text`
  label,       // `text` itself
  money,       // player_money with separators
  cargo,       // items in the hold / capacity
  health_bar,  // from (x, y) to (x2, y2)
  health,      // player_health and "%"
  energy_bar,
  energy,
  depth_bar,
  depth,      // feet below the surface
  day_night,  // the day or the night indicator
};

struct Element {
  Show show;
  double x;
  double y;
  std::string_view text = "";
  Font font = Font::hud;
  Color color = kBlack;
  double x2 = 0;
  double y2 = 0;
};

// Offsets from the view's top-left corner, in drawing order; every text here
// is left-aligned at its top-left corner.
constexpr Element kLayout[] = {
    {.show = Show::sprite, .x = 0, .y = 0, .text = "hud"},
    {.show = Show::sprite, .x = 387, .y = 300, .text = "controls_fire"},
    {.show = Show::label, .x = 393, .y = 307, .text = "Shoot", .font = Font::small},
    {.show = Show::label, .x = 394, .y = 10, .text = "Menu", .font = Font::small},
    {.show = Show::label, .x = 288, .y = 42, .text = "S", .font = Font::small},
    {.show = Show::label, .x = 273, .y = 9, .text = "Money:"},
    {.show = Show::money, .x = 329, .y = 9},
    {.show = Show::label, .x = 327, .y = 40, .text = "Cargo:"},
    {.show = Show::cargo, .x = 383, .y = 40},
    {.show = Show::health_bar, .x = 62, .y = 7, .x2 = 143, .y2 = 26},
    {.show = Show::label, .x = 10, .y = 10, .text = "Health:", .font = Font::small},
    {.show = Show::health, .x = 84, .y = 8, .color = kWhite},
    {.show = Show::energy_bar, .x = 62, .y = 38, .x2 = 143, .y2 = 57},
    {.show = Show::label, .x = 7, .y = 41, .text = "Energy:", .font = Font::small},
    {.show = Show::energy, .x = 84, .y = 40, .color = kWhite},
    {.show = Show::depth_bar, .x = 62, .y = 308, .x2 = 143, .y2 = 327},
    {.show = Show::label, .x = 7, .y = 311, .text = "Depth:", .font = Font::small, .color = kWhite},
    {.show = Show::depth, .x = 84, .y = 310, .color = kWhite},
    {.show = Show::day_night, .x = 7, .y = 280},
};

// The specials toolbar's icons, by row of player_shop_special; each count is
// written over its icon.
struct ToolbarIcon {
  std::string_view sprite;
  engine::Vec2 at;
};
constexpr std::array<ToolbarIcon, 5> kToolbarIcons = {{
    {"special_toolbar_1", {2, 130}},    // energy bar
    {"special_toolbar_2", {2, 80}},     // first aid kit
    {"special_toolbar_3", {397, 80}},   // call for help
    {"special_toolbar_4", {397, 130}},  // teleport home
    {"special_toolbar_5", {229, 224}},  // TNT
}};
constexpr engine::Vec2 kNoSpecialsAt{170, 25};

constexpr engine::Vec2 kBlockNoticeAt{427, 65};  // right-aligned
constexpr engine::Vec2 kHealthAmountAt{151, 10};
constexpr engine::Vec2 kEnergyAmountAt{151, 40};
constexpr engine::Vec2 kOtherNoticeAt{73, 65};  // centred

constexpr double kDepthFull = 15000;
constexpr Color kAmber = 0x00A5FF;  // the energy bar's warning glow (red in the low byte)  // robot
                                    // y at which the depth bar is full

// A bar is drawn only for a whole level from 1 to 5: with any other level
// (an edited save) the fill would mean nothing.
[[nodiscard]] bool bar_level(double level) {
  const double whole = std::round(level);
  return engine::nearly(level, whole) && whole >= 1 && whole <= 5;
}

struct Pen {
  engine::World& w;
  engine::Painter& p;
  double vx;
  double vy;
  int hud_font;
  int small_font;

  void text(double x, double y, Font font, Color color, std::string s) const {
    p.set_font(font == Font::hud ? hud_font : small_font);
    p.set_color(color);
    p.text(vx + x, vy + y, std::move(s));
  }
  void sprite(std::string_view name, double x, double y) const {
    p.sprite(w.sprite(name), 0, vx + x, vy + y);
  }
  void bar(const Element& e, double fill) const {
    p.bar(vx + e.x, vy + e.y, vx + e.x2, vy + e.y2, fill, kBlack, engine::kGreen);
  }
  // A bar in danger glows in two rings around it, brightening with each beat.
  void pulse(const Element& e, bool danger, Color color) const {
    const int left = pulse_frames_left(danger, w.frames());
    if (left == 0) return;
    const double glow = pulse_glow(left);
    for (int ring = 1; ring <= 2; ++ring) {
      p.rect(vx + e.x - ring, vy + e.y - ring, vx + e.x2 + ring, vy + e.y2 + ring, color, true,
             glow * (ring == 1 ? 0.9 : 0.5));
    }
  }
};

[[nodiscard]] std::string percent_text(double value) { return whole_number(value) + "%"; }

// The last text of each number the HUD writes (see core::NumberTextCache).
// A text is made from its number alone, so one set serves every world.
struct HudTexts {
  core::NumberTextCache money, cargo_held, cargo_room, health, energy, depth;
  std::array<core::NumberTextCache, kToolbarIcons.size()> toolbar;
};
HudTexts& hud_texts() {
  static HudTexts texts;
  return texts;
}

void draw_element(const Pen& pen, const core::GameState& s, const engine::Entity* robot,
                  const Element& e) {
  HudTexts& texts = hud_texts();
  switch (e.show) {
    case Show::sprite:
      pen.sprite(e.text, e.x, e.y);
      break;
    case Show::label:
      pen.text(e.x, e.y, e.font, e.color, std::string(e.text));
      break;
    case Show::money:
      pen.text(e.x, e.y, e.font, e.color, texts.money.text(s.player_money, money_text));
      break;
    case Show::cargo:
      pen.text(e.x, e.y, e.font, e.color,
               texts.cargo_held.text(core::currentCargoTotal(s), whole_number) + "/" +
                   texts.cargo_room.text(10 * s.player_cargo, whole_number));
      break;
    case Show::health_bar:
      if (bar_level(s.build_level())) {
        pen.bar(e, s.player_health / s.build_level());
        pen.pulse(e, health_in_danger(s), engine::kRed);
      }
      break;
    case Show::health:
      pen.text(e.x, e.y, e.font, e.color, texts.health.text(s.player_health, percent_text));
      break;
    case Show::energy_bar:
      if (bar_level(s.energy_level())) {
        pen.bar(e, s.player_energy / s.energy_level());
        pen.pulse(e, energy_in_danger(s), kAmber);
      }
      break;
    case Show::energy:
      pen.text(e.x, e.y, e.font, e.color, texts.energy.text(s.player_energy, percent_text));
      break;
    case Show::depth_bar:
      if (robot != nullptr) pen.bar(e, robot->y() / kDepthFull * 100);
      break;
    case Show::depth:
      if (robot != nullptr) {
        pen.text(e.x, e.y, e.font, e.color, texts.depth.text(robot->y(), depth_text));
      }
      break;
    case Show::day_night:
      pen.sprite(engine::nearly(s.day, 1) ? "day_indicator" : "night_indicator", e.x, e.y);
      break;
  }
}

void draw_toolbar_block(const Pen& pen, const core::GameState& s) {
  bool any = false;
  for (std::size_t row = 0; row < kToolbarIcons.size(); ++row) {
    const double quantity = s.player_shop_special[row].level;
    if (!(quantity > engine::kTolerance)) continue;
    any = true;
    const ToolbarIcon& icon = kToolbarIcons[row];
    pen.sprite(icon.sprite, icon.at.x, icon.at.y);
    pen.text(icon.at.x, icon.at.y, Font::small, kBlack,
             hud_texts().toolbar[row].text(quantity, whole_number));
  }
  if (!any) {
    // The text stands in the gap of the top bar: a plate keeps it readable
    // over the dark ground.
    pen.sprite("no_specials", kNoSpecialsAt.x - 6, kNoSpecialsAt.y - 4);
    pen.text(kNoSpecialsAt.x, kNoSpecialsAt.y, Font::small, kBlack, "No Specials");
  }
  pen.p.set_font(pen.hud_font);
}

// "+1 " and the label while the hold has room; "Cargo Full" otherwise, which
// also sets timer 0 idle so that the next update arms it again: the notice
// then stays for as long as the hold is full.
void draw_block_notice(const Pen& pen, const core::GameState& s, engine::Entity& hud) {
  if (!(hud.timers[0] > 0) || !s.newDestroyedType) return;
  pen.p.set_align(engine::Align::right);
  if (core::cargoHasRoom(s)) {
    pen.text(kBlockNoticeAt.x, kBlockNoticeAt.y, Font::hud, kWhite,
             "+1 " + block_label(*s.newDestroyedType));
  } else {
    pen.text(kBlockNoticeAt.x, kBlockNoticeAt.y, Font::hud, kWhite, "Cargo Full");
    hud.timers[0] = -1;
  }
  pen.p.set_align(engine::Align::left);
  pen.p.set_color(kBlack);
}

// "Full Health37" shows as "+37" beside the health bar, "Full Energy63" as
// "+63" beside the energy bar; any other notice is centred under the bars.
void draw_special_notice(const Pen& pen, const core::GameState& s, const engine::Entity& hud) {
  if (!(hud.timers[1] > 0) || !s.newSpecialUsed) return;
  const std::string& notice = *s.newSpecialUsed;
  constexpr std::size_t kAmountFrom = 11;  // after the 11 letters of "Full Health"
  constexpr std::size_t kAmountLength = 15;
  const bool health = notice.find("Full Health") != std::string::npos;
  const bool energy = !health && notice.find("Full Energy") != std::string::npos;
  if (health || energy) {
    const engine::Vec2 at = health ? kHealthAmountAt : kEnergyAmountAt;
    pen.p.set_align(engine::Align::left);
    pen.text(at.x, at.y, Font::hud, kWhite, "+" + notice.substr(kAmountFrom, kAmountLength));
  } else {
    pen.p.set_align(engine::Align::center);
    pen.text(kOtherNoticeAt.x, kOtherNoticeAt.y, Font::hud, kWhite, notice);
    pen.p.set_align(engine::Align::left);
  }
  pen.p.set_color(kBlack);
}

// ---- Rules

void hud_create(engine::World& w, engine::Entity&) {
  auto& s = core::state(w);
  s.newDestroyedType.reset();
  s.newSpecialUsed.reset();
}

void hud_update(engine::World& w, engine::Entity& hud) {
  auto& s = core::state(w);
  economy::open_specials_toolbar_rule(w);
  if (hud.timers[0] < 0 && s.newDestroyedType) hud.timers[0] = kNoticeFrames;
  if (hud.timers[1] < 0 && s.newSpecialUsed && s.newSpecialUsed->size() > 1) {
    hud.timers[1] = kNoticeFrames;
  }
  hazards::fire_laser_rule(w);
}

void hud_timer(engine::World& w, engine::Entity&, int timer) {
  auto& s = core::state(w);
  if (timer == 0) s.newDestroyedType.reset();
  if (timer == 1) s.newSpecialUsed.reset();
}

void hud_draw(engine::World& w, engine::Entity& hud) {
  const auto& s = core::state(w);
  const Pen pen{.w = w,
                .p = w.paint(),
                .vx = w.view().left,
                .vy = w.view().top,
                .hud_font = w.font("font_game_hud"),
                .small_font = w.font("font_game_hud_small")};
  const engine::Entity* robot = w.first(Kind::player);
  pen.p.set_align(engine::Align::left);
  for (const Element& e : kLayout) draw_element(pen, s, robot, e);
  if (w.count(Kind::shop_specials_toolbar) > 0) draw_toolbar_block(pen, s);
  draw_block_notice(pen, s, hud);
  draw_special_notice(pen, s, hud);
}

}  // namespace

void define_hud_kind(engine::KindRegistry& r) {
  // A point box: the HUD is never hit by a tap, a query or a collision.
  r.define(Kind::hud_master, {.sprite = "hud",
                              .box = {0, 0, 0, 0},
                              .layer = kLayerHud,
                              .create = hud_create,
                              .timer = hud_timer,
                              .update = hud_update,
                              .draw = hud_draw});
}

}  // namespace frontend
