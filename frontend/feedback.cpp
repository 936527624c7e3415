#include "frontend/feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/catalog.h"
#include "core/kinds.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "core/text.h"
#include "economy/shop.h"
#include "frontend/hud.h"
#include "world/blocks.h"

namespace frontend {

using core::Kind;
using engine::Entity;
using engine::Vec2;
using engine::World;

static_assert(economy::kSalePrices.size() == kCounters);

namespace {

[[nodiscard]] constexpr std::size_t slot(Effect e) { return static_cast<std::size_t>(e); }

constexpr int kHudSprite = assets::sprite_index("hud");
constexpr int kDustSprite = assets::sprite_index("dust");
static_assert(kHudSprite >= 0 && kDustSprite >= 0);
constexpr double kDustSize = 64;  // the sprite's frame, drawn scaled up as it spreads

constexpr engine::Color kFlashRed = 0x1010E0;   // engine colours hold red in the low byte
constexpr engine::Color kTrailGlow = 0xA0F0FF;  // the bolt's warm yellow, paler
constexpr double kFlashBand = 26;               // how far the flash reaches in from each edge
// The sale line stands beside the money, in the gap between the HUD's two top
// plates (x 150 to 265), centred and wrapped to its width.
constexpr Vec2 kSaleAt{207, 3};
constexpr std::size_t kSaleLineChars = 18;

// The shake's offset in its frame `left` of kShakeFrames: whole pixels, so the
// pixel art stays sharp, swinging each way and dying down.
[[nodiscard]] Vec2 shake_offset(int left) {
  const double amount = kShakePixels * left / kShakeFrames;
  const int k = kShakeFrames - left;
  return {std::round(amount * std::sin(k * 2.1)), std::round(amount * std::cos(k * 2.9))};
}

// A jolt: a couple of pixels one way, then the other, settling.
constexpr std::array<Vec2, kJoltFrames> kJolt = {
    {{0, 0}, {1, 0}, {-1, 1}, {2, -1}, {-2, 1}, {0, 2}}};  // indexed by frames left

// Whether the robot's tap reaches `block`: one of the cells a tap tests.
[[nodiscard]] bool in_tap_reach(World& w, const Entity& robot, const Entity& block) {
  for (const world::TapProbe& p : world::kTapProbes) {
    if (World::gap(block, robot) < p.max_gap &&
        w.at_point(robot.x() + p.dx, robot.y() + p.dy) == &block) {
      return true;
    }
  }
  return false;
}

// Breaks the sale line into lines of at most `width` characters, only after
// a comma or a colon, so that a count stays with its kind (a longer piece
// stands on a line of its own).
[[nodiscard]] std::string wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line = 0;
  while (!text.empty()) {
    std::size_t end = text.find_first_of(",:");
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view piece = text.substr(0, end);
    text = text.substr(std::min(end + 1, text.size()));  // the space after it
    if (line > 0 && line + 1 + piece.size() > width) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += piece;
    line += piece.size();
  }
  return out;
}

}  // namespace

std::optional<Effect> effect_named(std::string_view name) {
  for (std::size_t i = 0; i < kEffectNames.size(); ++i) {
    if (kEffectNames[i] == name) return static_cast<Effect>(i);
  }
  return std::nullopt;
}

bool health_in_danger(const core::GameState& s) {
  return s.player_health < s.player_health_max / 4;
}
bool energy_in_danger(const core::GameState& s) {
  return s.player_energy < s.player_energy_max / 6;
}

int pulse_frames_left(bool danger, std::uint64_t frame) {
  return danger ? kPulseBeat - static_cast<int>(frame % kPulseBeat) : 0;
}

double pulse_glow(int frames_left) {
  const double phase = static_cast<double>(kPulseBeat - frames_left) / kPulseBeat;
  return 0.5 + 0.5 * std::cos(2 * std::numbers::pi * phase);
}

std::string sale_text(const std::array<double, kCounters>& counts, double credited, bool capped) {
  // The kinds in the order of the block table (dirt first, diamond last);
  // the two dirts that share a counter are named once.
  std::string items;
  std::array<bool, kCounters> named{};
  for (const world::BlockKind& row : world::kBlockKinds) {
    for (std::size_t i = 0; i < kCounters; ++i) {
      if (economy::kSalePrices[i].counter != row.cargo || named[i] || !(counts[i] >= 0.5)) continue;
      named[i] = true;
      if (!items.empty()) items += ", ";
      items += core::whole_number(counts[i]) + " " + std::string(row.hud_label);
    }
  }
  std::string line = "Sold " + items + ": +" + money_text(credited);
  if (capped) line += " (money full)";
  return line;
}

void Feedback::clear() {
  left_.fill(0);
  flash_strength_ = 0;
  trails_.clear();
  sale_.clear();
  drawing_ = false;
  noted_ = false;
}

void Feedback::before_frame(World& w) {
  if (w.scene_index() != core::kSceneGame) return;
  const auto& s = core::state(w);
  health_ = s.player_health;
  money_ = s.player_money;
  for (std::size_t i = 0; i < kCounters; ++i) cargo_[i] = s.*economy::kSalePrices[i].counter;
  noted_ = true;
}

void Feedback::after_frame(World& w) {
  // Outside the game (the menus, and death, which shows nothing) nothing is shown.
  if (w.scene_index() != core::kSceneGame || w.first(Kind::player) == nullptr) {
    clear();
    return;
  }
  const auto& s = core::state(w);
  for (int& left : left_) left = std::max(0, left - 1);
  if (since_hurt_sound_ < kHurtSoundGap) ++since_hurt_sound_;
  if (noted_) {
    watch_health(w, s);
    watch_sale(w, s);
  }
  noted_ = false;
  watch_blasts(w);
  watch_bolts(w);
  watch_taps(w);
  if (left_[slot(Effect::sale)] == 0) sale_.clear();
  // The pulses beat for as long as the danger lasts and stop with it; the HUD draws them.
  left_[slot(Effect::health_pulse)] = pulse_frames_left(health_in_danger(s), w.frames());
  left_[slot(Effect::energy_pulse)] = pulse_frames_left(energy_in_danger(s), w.frames());
  build_overdraw(w);
}

void Feedback::watch_health(World& w, const core::GameState& s) {
  const double lost = health_ - s.player_health;
  // The blow that kills shows nothing: death is silent.
  if (!(lost > engine::kTolerance) || s.player_health <= 0) return;
  const double strength = std::clamp(lost / kFlashFullLoss, kFlashLeastStrength, 1.0);
  const double showing = flash_strength_ * left_[slot(Effect::damage_flash)] / kFlashFrames;
  flash_strength_ = std::max(strength, showing);
  left_[slot(Effect::damage_flash)] = kFlashFrames;
  if (since_hurt_sound_ >= kHurtSoundGap) {
    since_hurt_sound_ = 0;
    core::play_effect(w, "player_hurt", kHurtVolume);
    if (vibrate_) vibrate_(kVibrateMs);
  }
}

void Feedback::watch_sale(World& w, const core::GameState& s) {
  // A sale empties the hold and starts the building's countdown to its panel
  // in the same frame; a call for help empties it without that.
  const Entity* shop = w.first(Kind::shop);
  if (shop == nullptr || shop->timers[0] != economy::kSaleToPanelFrames) return;
  double before = 0;
  double after = 0;
  double worth = 0;
  for (std::size_t i = 0; i < kCounters; ++i) {
    before += cargo_[i];
    after += s.*economy::kSalePrices[i].counter;
    worth += cargo_[i] * economy::kSalePrices[i].price;
  }
  if (!(before > 0) || after != 0) return;
  const double credited = s.player_money - money_;
  sale_ = sale_text(cargo_, credited, credited < worth - engine::kTolerance);
  left_[slot(Effect::sale)] = kSaleFrames;
}

void Feedback::watch_blasts(World& w) {
  if (w.count(Kind::explosion) == 0) return;
  w.for_each(Kind::explosion, [this](Entity& e) {
    if (e.serial() <= last_blast_) return;  // seen in an earlier frame
    last_blast_ = e.serial();
    const engine::Rect box = e.box();
    dust_at_ = {box.x + box.w / 2, box.y + box.h / 2};
    left_[slot(Effect::dust)] = kDustFrames;
    left_[slot(Effect::shake)] = kShakeFrames;
  });
}

void Feedback::watch_bolts(World& w) {
  if (trails_.empty() && w.count(Kind::player_laser) == 0) return;
  for (Trail& t : trails_) t.seen = false;
  w.for_each(Kind::player_laser, [this](Entity& bolt) {
    auto it = std::find_if(trails_.begin(), trails_.end(),
                           [&](const Trail& t) { return t.bolt == bolt.handle(); });
    if (it == trails_.end())
      it = trails_.insert(trails_.end(), Trail{.bolt = bolt.handle(), .points = {}, .seen = false});
    const engine::Rect box = bolt.box();
    it->points.push_back({box.x + box.w / 2, box.y + box.h / 2});
    if (it->points.size() > static_cast<std::size_t>(kTrailFrames))
      it->points.erase(it->points.begin());
    it->seen = true;
  });
  // A bolt gone (or frozen far away) leaves its trail to fade one point a frame.
  for (Trail& t : trails_) {
    if (!t.seen && !t.points.empty()) t.points.erase(t.points.begin());
  }
  std::erase_if(trails_, [](const Trail& t) { return t.points.empty(); });
  std::size_t longest = 0;
  for (const Trail& t : trails_) longest = std::max(longest, t.points.size());
  left_[slot(Effect::trail)] = static_cast<int>(longest);
}

void Feedback::watch_taps(World& w) {
  const engine::Input& in = w.input();
  if (!in.pointer_pressed()) return;
  Entity* robot = w.first(Kind::player);
  const Vec2 p = in.pointer_world();
  Entity* block = w.at_point(p.x, p.y);
  if (robot == nullptr || block == nullptr) return;
  const world::BlockKind* row = world::block_kind(core::kind_of(block->kind()));
  if (row == nullptr || !in_tap_reach(w, *robot, *block)) return;
  if (!row->tap) {
    // Stone, bedrock, the top dirt: the tap takes nothing, and says so.
    core::play_effect(w, "block_knock", kKnockVolume);
    left_[slot(Effect::knock)] = kJoltFrames;
  }
  jolt_at_ = {block->x(), block->y()};
  left_[slot(Effect::jolt)] = kJoltFrames;
}

void Feedback::build_overdraw(World& w) {
  const bool shows = left_[slot(Effect::damage_flash)] > 0 || left_[slot(Effect::shake)] > 0 ||
                     left_[slot(Effect::dust)] > 0 || !trails_.empty() ||
                     left_[slot(Effect::jolt)] > 0 || left_[slot(Effect::sale)] > 0;
  drawing_ = shows;
  if (!shows) return;
  engine::Overdraw& o = overdraw_;
  o.world.clear();
  const engine::DrawList& list = w.draw_list();
  const engine::Rect v = list.view;
  // The HUD's commands begin with its plates, drawn at the view's corner.
  o.at = list.world.size();
  for (std::size_t i = list.world.size(); i-- > 0;) {
    const auto* sp = std::get_if<engine::SpriteCmd>(&list.world[i]);
    if (sp != nullptr && sp->sprite == kHudSprite && sp->x == v.x && sp->y == v.y) {
      o.at = i;
      break;
    }
  }
  const int shake = left_[slot(Effect::shake)];
  o.shift = shake > 0 ? shake_offset(shake) : Vec2{};
  const int jolt = left_[slot(Effect::jolt)];
  o.nudging = jolt > 0;
  o.nudge_at = jolt_at_;
  o.nudge = jolt > 0 ? kJolt[static_cast<std::size_t>(jolt - 1)] : Vec2{};

  // Drawn in world coordinates, through the view the frame was drawn with.
  if (const int dust = left_[slot(Effect::dust)]; dust > 0) {
    const double age = 1 - static_cast<double>(dust) / kDustFrames;  // 0 new, 1 gone
    const double scale = 2.2 + 1.3 * age;
    const double alpha = 0.85 * (1 - age * age);
    const double half = kDustSize * scale / 2;
    o.world.emplace_back(engine::SpriteCmd{.sprite = kDustSprite,
                                           .frame = 0,
                                           .x = dust_at_.x - half,
                                           .y = dust_at_.y - half - 12 * age,
                                           .xscale = scale,
                                           .yscale = scale,
                                           .alpha = alpha});
  }
  for (const Trail& t : trails_) {
    for (std::size_t i = 0; i < t.points.size(); ++i) {
      const double share = static_cast<double>(i + 1) / (kTrailFrames + 1);
      const Vec2 a = t.points[i];
      const Vec2 b = i + 1 < t.points.size() ? t.points[i + 1] : a;
      const double r = 1 + 2 * share;
      o.world.emplace_back(engine::RectCmd{.x1 = std::min(a.x, b.x) - r,
                                           .y1 = a.y - r,
                                           .x2 = std::max(a.x, b.x) + r,
                                           .y2 = a.y + r,
                                           .color = kTrailGlow,
                                           .alpha = 0.6 * share});
    }
  }
  if (const int flash = left_[slot(Effect::damage_flash)]; flash > 0) {
    const double alpha = kFlashAlpha * flash_strength_ * flash / kFlashFrames;
    // Each band fades in three steps towards the middle of the view.
    for (int step = 0; step < 3; ++step) {
      const double d = kFlashBand * (step + 1) / 3;
      const double a = alpha / 3;
      o.world.emplace_back(engine::RectCmd{v.x, v.y, v.right(), v.y + d, kFlashRed, a});
      o.world.emplace_back(
          engine::RectCmd{v.x, v.bottom() - d, v.right(), v.bottom(), kFlashRed, a});
      o.world.emplace_back(engine::RectCmd{v.x, v.y, v.x + d, v.bottom(), kFlashRed, a});
      o.world.emplace_back(
          engine::RectCmd{v.right() - d, v.y, v.right(), v.bottom(), kFlashRed, a});
    }
  }
  if (left_[slot(Effect::sale)] > 0) {
    // White on a black shadow: the sky, the ground and the shop panel all lie behind it.
    const int font = w.font("font_game_hud_small");
    const std::string lines = wrapped(sale_, kSaleLineChars);
    for (const auto& [offset, color] : {std::pair{1.0, engine::kBlack}, {0.0, engine::kWhite}}) {
      o.world.emplace_back(engine::TextCmd{.font = font,
                                           .color = color,
                                           .align = engine::Align::center,
                                           .x = v.x + kSaleAt.x + offset,
                                           .y = v.y + kSaleAt.y + offset,
                                           .text = lines});
    }
  }
}

int Feedback::frames_left(Effect e) const { return left_[slot(e)]; }

std::optional<std::string> Feedback::text(Effect e) const {
  if (e == Effect::sale && left_[slot(Effect::sale)] > 0) return sale_;
  return std::nullopt;
}

}  // namespace frontend
