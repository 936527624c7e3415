// What the player sees and hears where the rules are silent: a red flash at
// the view's edges and a hurt sound when health drops, the bars' pulse in
// danger, a blast's dust and shake, a bolt's glow trail, a jolt for a tapped
// block (and a knock for one that cannot be dug), and a line naming a sale.
//
// The layer watches the frames from outside: before a frame it notes the
// values it compares, after it looks at what the rules did. It changes no
// rule's result; it plays its own sounds and hands the window an overdraw
// (engine/draw_list.h), never touching the world's draw list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "engine/draw_list.h"
#include "engine/world.h"

namespace frontend {

enum class Effect {
  damage_flash,
  health_pulse,
  energy_pulse,
  shake,
  dust,
  trail,
  jolt,
  knock,
  sale
};
inline constexpr std::array<std::string_view, 9> kEffectNames = {
    "damage_flash", "health_pulse", "energy_pulse", "shake", "dust",
    "trail",        "jolt",         "knock",        "sale"};
[[nodiscard]] std::optional<Effect> effect_named(std::string_view name);

// How long each effect shows, in frames of the 60 a second scene, and how strong.
inline constexpr int kFlashFrames = 18;
inline constexpr double kFlashAlpha = 0.55;   // at full strength, in its first frame
inline constexpr double kFlashFullLoss = 15;  // health lost in a frame for full strength
inline constexpr double kFlashLeastStrength = 0.25;
inline constexpr int kHurtSoundGap = 15;  // at most four hurt sounds a second
inline constexpr int kVibrateMs = 40;
inline constexpr int kPulseBeat = 40;  // one beat of a bar's pulse
inline constexpr int kShakeFrames = 18;
inline constexpr double kShakePixels = 4;  // in its first frame, then less
inline constexpr int kDustFrames = 30;
inline constexpr int kTrailFrames = 8;  // points a trail keeps; frames it fades after
inline constexpr int kJoltFrames = 6;
inline constexpr int kSaleFrames = 120;
inline constexpr double kHurtVolume = 0.9;  // factors of soundVolume
inline constexpr double kKnockVolume = 0.8;

// Whether a bar is in danger: health below a quarter of its maximum, energy below a sixth.
[[nodiscard]] bool health_in_danger(const core::GameState& s);
[[nodiscard]] bool energy_in_danger(const core::GameState& s);
// Frames left of a danger pulse's beat in world frame `frame` (the beats run
// on the world's clock, so the HUD that draws them and the layer agree), 0
// without danger; and how bright the pulse is then: 1 as a beat starts, 0 half-way.
[[nodiscard]] int pulse_frames_left(bool danger, std::uint64_t frame);
[[nodiscard]] double pulse_glow(int frames_left);

// The sale line: "Sold 3 Coal, 2 Copper: +85", the counts before the sale by
// the HUD's labels, and the money really credited; "(money full)" when the
// cap took part of it.
// `counts` are the hold's counters before the sale, in the order of the price list.
inline constexpr std::size_t kCounters = 12;
[[nodiscard]] std::string sale_text(const std::array<double, kCounters>& counts, double credited,
                                    bool capped);

class Feedback {
 public:
  // Before each frame: the values the next frame is compared with.
  void before_frame(engine::World& w);
  // After each frame: new effects start, showing ones count down.
  void after_frame(engine::World& w);

  // Frames left of an effect; 0 when it is not showing.
  [[nodiscard]] int frames_left(Effect e) const;
  // The text an effect shows (the sale line), or nothing.
  [[nodiscard]] std::optional<std::string> text(Effect e) const;
  // The damage flash's strength from its last start, 0 to 1.
  [[nodiscard]] double flash_strength() const { return flash_strength_; }
  // The frame's overdraw, or nullptr while nothing shows.
  [[nodiscard]] const engine::Overdraw* overdraw() const { return drawing_ ? &overdraw_ : nullptr; }
  // Called with the damage flash (the web page vibrates the phone).
  void set_vibrate(std::function<void(int milliseconds)> fn) { vibrate_ = std::move(fn); }

 private:
  struct Trail {
    engine::Handle bolt;
    std::vector<engine::Vec2> points;  // newest last
    bool seen = false;
  };
  void clear();
  void watch_health(engine::World& w, const core::GameState& s);
  void watch_blasts(engine::World& w);
  void watch_bolts(engine::World& w);
  void watch_taps(engine::World& w);
  void watch_sale(engine::World& w, const core::GameState& s);
  void build_overdraw(engine::World& w);

  // Noted before the frame.
  bool noted_ = false;
  double health_ = 0;
  double money_ = 0;
  std::array<double, kCounters> cargo_{};

  std::array<int, kEffectNames.size()> left_{};
  double flash_strength_ = 0;
  int since_hurt_sound_ = kHurtSoundGap;
  std::uint64_t last_blast_ = 0;  // serial of the newest explosion seen
  engine::Vec2 dust_at_;
  std::vector<Trail> trails_;
  engine::Vec2 jolt_at_;
  std::string sale_;
  bool drawing_ = false;
  engine::Overdraw overdraw_;
  std::function<void(int)> vibrate_;
};

}  // namespace frontend
