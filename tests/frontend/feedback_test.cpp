// The front end's feedback: it changes no rule's result, lays its drawing over
// the draw list without touching it, and starts each effect as strong as the
// event that caused it.
#include "frontend/feedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "assets/catalog.h"
#include "core/game_state.h"
#include "core/kinds.h"
#include "core/session.h"
#include "economy/shop.h"
#include "engine/draw_list.h"
#include "engine/headless/recording_audio.h"
#include "tests/economy/fixture.h"

namespace {

std::uint64_t snapshot(class Game& r);

using core::Kind;
using frontend::Effect;

// One game on recording audio in a save folder of its own.
class Game {
 public:
  explicit Game(bool feedback)
      : audio_(assets::kSounds, 60),
        session_(std::make_unique<core::Session>(
            audio_,
            core::Session::Options{.save_dir = dir_.path(), .seed = 7, .feedback = feedback})) {
    session_->start_program("room_default");
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  core::Session& session() { return *session_; }
  engine::World& w() { return session_->world(); }
  core::GameState& s() { return session_->state(); }
  engine::RecordingAudio& audio() { return audio_; }
  engine::Entity& robot() { return *w().first(Kind::player); }
  frontend::Feedback& feedback() { return *session_->feedback(); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      session_->frame();
      if (recording_) seen_.push_back(snapshot(*this));
    }
  }
  // From now on every frame's snapshot is kept, hashed.
  void record() { recording_ = true; }
  [[nodiscard]] const std::vector<std::uint64_t>& seen() const { return seen_; }
  void pointer(double x, double y, bool down) {
    const engine::View& v = w().view();
    if (down) {
      session_->input().touch_down(engine::Input::kMouse,
                                   {(x - v.left) / v.width, (y - v.top) / v.height});
    } else {
      session_->input().touch_up(engine::Input::kMouse);
    }
  }

 private:
  engine::RecordingAudio audio_;
  economy_test::TempDir dir_;
  std::unique_ptr<core::Session> session_;
  bool recording_ = false;
  std::vector<std::uint64_t> seen_;
};

// Everything the rules can see of a game, hashed: the state record, every
// entity of the scene (frozen ones too) and the frame's draw list.
class Hasher {
 public:
  void add(double v) { add(std::bit_cast<std::uint64_t>(v + 0.0)); }
  void add(std::uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ULL + (h_ >> 29); }
  void add(std::string_view t) {
    add(static_cast<std::uint64_t>(t.size()));
    for (char c : t) add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
  }
  [[nodiscard]] std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

std::uint64_t snapshot(Game& r) {
  Hasher h;
  const core::GameState& s = r.s();
  for (const core::NumberField& f : core::kNumberFields) h.add(s.*f.member);
  for (const auto& table : {std::span<const core::ShopRow>(s.player_shop_robot),
                            std::span<const core::ShopRow>(s.player_shop_mining),
                            std::span<const core::ShopRow>(s.player_shop_special)}) {
    for (const core::ShopRow& row : table) {
      h.add(row.owned);
      h.add(row.level);
    }
  }
  h.add(s.newDestroyedType ? core::name_of(*s.newDestroyedType) : "none");
  h.add(s.newSpecialUsed.value_or("none"));
  h.add(r.w().scene_name());
  r.w().for_each([&h](engine::Entity& e) {
    h.add(static_cast<std::uint64_t>(e.kind().value) * 2 + (e.active() ? 1 : 0));
    for (double v : {e.x(), e.y(), e.hspeed, e.vspeed, e.hp, e.hp_max, e.frame, e.xscale}) h.add(v);
    h.add(static_cast<std::uint64_t>(e.visible));
    for (double t : e.timers) h.add(t);
    for (double f : e.fields) h.add(f);
  });
  const engine::DrawList& list = r.w().draw_list();
  for (const auto* pass : {&list.world, &list.overlay}) {
    h.add(static_cast<std::uint64_t>(pass->size()));
    for (const engine::DrawCmd& cmd : *pass) {
      if (const auto* c = std::get_if<engine::SpriteCmd>(&cmd)) {
        h.add(static_cast<std::uint64_t>(c->sprite * 64 + c->frame));
        for (double v : {c->x, c->y, c->xscale, c->yscale, c->alpha}) h.add(v);
      } else if (const auto* t = std::get_if<engine::TextCmd>(&cmd)) {
        h.add(t->text);
        h.add(t->x);
        h.add(t->y);
      } else if (const auto* q = std::get_if<engine::RectCmd>(&cmd)) {
        for (double v : {q->x1, q->y1, q->x2, q->y2, q->alpha}) h.add(v);
        h.add(static_cast<std::uint64_t>(q->color));
      }
    }
  }
  return h.value();
}

// The same play, with and without the feedback: every frame the state, the
// entities and the draw list are the same, and so is the random generator
// at the end. The play meets every effect: taps, a blast beside the robot, a
// bolt, a ghost at night, low health and a sale.
TEST(Feedback, ChangesNoRuleResultFrameByFrame) {
  Game with(true);
  Game without(false);
  const std::vector<std::function<void(Game&)>> play = {
      [](Game& r) { r.frames(20); },
      [](Game& r) {
        for (int i = 0; i < 3; ++i) {  // the block under the robot, then a stone
          r.pointer(975, 225, true);
          r.frames();
          r.pointer(0, 0, false);
          r.frames();
        }
      },
      [](Game& r) { r.w().create(Kind::tnt, r.robot().x() + 12, r.robot().y()); },
      [](Game& r) {
        r.frames(100);
        r.s().player_health = 100;  // the blast took 72; the ghost is still to come
      },
      [](Game& r) {
        r.session().input().key_down(32);
        r.frames();
        r.session().input().key_up(32);
        r.frames(20);
      },
      [](Game& r) {
        r.w().first(Kind::top_day)->frame = 1.5;
        r.frames(2);
        r.w().create(Kind::monster_ghost, r.robot().x(), r.robot().y());
        r.frames(40);
      },
      [](Game& r) {
        r.s().player_health = 20;
        r.s().player_energy = 10;
        r.frames(10);
        r.s().player_health = 90;
        r.s().player_energy = 90;
        r.w().destroy_all(Kind::monster_ghost);
        r.robot().set_position(200, 150);
        r.s().hoverMax = 150;
        r.frames(5);
        r.s().player_cargo_coal = 3;
      },
      [](Game& r) {
        r.pointer(225, 100, true);
        r.frames();
        r.pointer(0, 0, false);
        r.frames(60);
      },
  };
  with.record();
  without.record();
  for (const auto& step : play) {
    step(with);
    step(without);
  }
  ASSERT_EQ(with.seen().size(), without.seen().size());
  ASSERT_GT(with.seen().size(), 250u);
  const auto differ = std::mismatch(with.seen().begin(), with.seen().end(), without.seen().begin());
  EXPECT_TRUE(differ.first == with.seen().end())
      << "the games part at frame " << differ.first - with.seen().begin();
  // The play did meet the effects.
  EXPECT_GT(with.audio().starts("player_hurt"), 0);
  EXPECT_GT(with.audio().starts("block_knock") + with.audio().starts("player_mines_block"), 0);
  EXPECT_GT(with.feedback().frames_left(Effect::sale), 0);
  EXPECT_EQ(without.audio().starts("player_hurt"), 0);
  EXPECT_EQ(with.session().random().real(1), without.session().random().real(1));
}

// The flash follows the health lost in a frame: a ghost's 1.15 gives the
// least, a blast's 12 most of the full strength that 15 gives.
TEST(Feedback, FlashStrengthFollowsTheHealthLost) {
  struct Case {
    std::string_view what;
    Kind kind;
    double lost_per_frame;
  };
  const Case kCases[] = {
      {"ghost", Kind::monster_ghost, 1.15},
      {"blast", Kind::explosion, 12},
  };
  for (const Case& c : kCases) {
    Game r(true);
    r.frames(20);
    r.w().first(Kind::top_day)->frame = 1.5;
    r.frames(2);
    const double health = r.s().player_health;
    const double x = c.kind == Kind::explosion ? r.robot().x() - 50 : r.robot().x();
    const double y = c.kind == Kind::explosion ? r.robot().y() - 50 : r.robot().y();
    r.w().create(c.kind, x, y);
    r.frames();
    ASSERT_NEAR(health - r.s().player_health, c.lost_per_frame, 1e-9) << c.what;
    EXPECT_NEAR(
        r.feedback().flash_strength(),
        std::max(frontend::kFlashLeastStrength, c.lost_per_frame / frontend::kFlashFullLoss), 1e-9)
        << c.what;
    EXPECT_EQ(r.feedback().frames_left(Effect::damage_flash), frontend::kFlashFrames) << c.what;
    // The flash's bands, drawn before the HUD, are as bright as the strength.
    const engine::Overdraw* o = r.feedback().overdraw();
    ASSERT_NE(o, nullptr) << c.what;
    double alpha = 0;
    for (const auto& cmd : o->world) {
      if (const auto* rect = std::get_if<engine::RectCmd>(&cmd))
        alpha = std::max(alpha, rect->alpha);
    }
    EXPECT_NEAR(alpha * 3, frontend::kFlashAlpha * r.feedback().flash_strength(), 1e-9) << c.what;
  }
}

// Nothing showing, nothing to draw: the window draws the list as it is.
TEST(Feedback, DrawsNothingWhileNothingShows) {
  Game r(true);
  r.frames(20);
  EXPECT_EQ(r.feedback().overdraw(), nullptr);
  for (const std::string_view name : frontend::kEffectNames) {
    EXPECT_EQ(r.feedback().frames_left(*frontend::effect_named(name)), 0) << name;
  }
  // A blast: the overdraw goes in before the HUD's plate and shakes what lies under it.
  r.w().create(Kind::explosion, 300, 0);
  r.frames();
  const engine::Overdraw* o = r.feedback().overdraw();
  ASSERT_NE(o, nullptr);
  const engine::DrawList& list = r.w().draw_list();
  ASSERT_LT(o->at, list.world.size());
  const auto& hud = std::get<engine::SpriteCmd>(list.world[o->at]);
  EXPECT_EQ(hud.sprite, r.w().sprite("hud"));
  EXPECT_EQ(hud.x, list.view.x);
  EXPECT_TRUE(o->shift.x != 0 || o->shift.y != 0);
  r.frames(frontend::kDustFrames);
  EXPECT_EQ(r.feedback().overdraw(), nullptr);
}

// The vibration goes with the hurt sound, as rarely.
TEST(Feedback, VibratesWithTheHurtSound) {
  Game r(true);
  std::vector<int> buzzes;
  r.feedback().set_vibrate([&buzzes](int ms) { buzzes.push_back(ms); });
  r.frames(20);
  r.w().first(Kind::top_day)->frame = 1.5;
  r.frames(2);
  r.w().create(Kind::monster_ghost, r.robot().x(), r.robot().y());
  r.frames(31);
  EXPECT_EQ(r.audio().starts("player_hurt"), 3);
  EXPECT_EQ(buzzes,
            (std::vector<int>{frontend::kVibrateMs, frontend::kVibrateMs, frontend::kVibrateMs}));
}

TEST(SaleText, NamesTheKindsInTheBlockTablesOrderAndTheMoneyCredited) {
  struct Case {
    std::vector<std::pair<double core::GameState::*, double>> hold;
    double credited;
    bool capped;
    std::string_view text;
  };
  using S = core::GameState;
  const Case kCases[] = {
      {{{&S::player_cargo_copper, 2}, {&S::player_cargo_coal, 3}},
       190,
       false,
       "Sold 3 Coal, 2 Copper: +190"},
      {{{&S::player_cargo_diamond, 2}, {&S::player_cargo_dirt, 1}},
       1502,
       false,
       "Sold 1 Dirt, 2 Diamond: +1,502"},
      {{{&S::player_cargo_dirt50000, 1}, {&S::player_cargo_stone, 4}, {&S::player_cargo_gold, 1}},
       44,
       true,
       "Sold 1 Dirt50000, 4 Stone, 1 Gold: +44 (money full)"},
  };
  for (const Case& c : kCases) {
    S s;
    for (const auto& [counter, n] : c.hold) s.*counter = n;
    std::array<double, frontend::kCounters> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] = s.*economy::kSalePrices[i].counter;
    }
    EXPECT_EQ(frontend::sale_text(counts, c.credited, c.capped), c.text);
  }
}

// The overdraw goes in at its point; what lies before it moves with the
// shift, the sprites at the nudged point also by the nudge; the rest of the
// list and the overlay stay as they are.
TEST(Compose, LaysTheOverdrawInBeforeItsPoint) {
  engine::DrawList list;
  list.world = {engine::SpriteCmd{.sprite = 1, .x = 100, .y = 200},
                engine::SpriteCmd{.sprite = 2, .x = 150, .y = 200},
                engine::RectCmd{.x1 = 0, .y1 = 0, .x2 = 10, .y2 = 10},
                engine::SpriteCmd{.sprite = 3, .x = 100, .y = 200},
                engine::TextCmd{.x = 5, .y = 5, .text = "HUD"}};
  list.overlay = {engine::RectCmd{.x1 = 1, .y1 = 1, .x2 = 2, .y2 = 2}};
  engine::Overdraw o;
  o.at = 3;
  o.world = {engine::RectCmd{.x1 = 7, .y1 = 7, .x2 = 8, .y2 = 8, .alpha = 0.5}};
  o.shift = {2, -1};
  o.nudging = true;
  o.nudge_at = {100, 200};
  o.nudge = {1, 1};
  engine::DrawList out;
  engine::compose(list, o, out);
  ASSERT_EQ(out.world.size(), 6u);
  EXPECT_EQ(std::get<engine::SpriteCmd>(out.world[0]).x, 103);
  EXPECT_EQ(std::get<engine::SpriteCmd>(out.world[0]).y, 200);
  EXPECT_EQ(std::get<engine::SpriteCmd>(out.world[1]).x, 152);
  EXPECT_EQ(std::get<engine::SpriteCmd>(out.world[1]).y, 199);
  EXPECT_EQ(std::get<engine::RectCmd>(out.world[2]).x2, 12);
  EXPECT_EQ(out.world[3], o.world[0]);
  // From the point on, the HUD's part: unmoved, even at the nudged point.
  EXPECT_EQ(out.world[4], list.world[3]);
  EXPECT_EQ(out.world[5], list.world[4]);
  EXPECT_EQ(out.overlay, list.overlay);
  // A point past the end puts the overdraw last.
  o.at = 99;
  engine::compose(list, o, out);
  ASSERT_EQ(out.world.size(), 6u);
  EXPECT_EQ(out.world.back(), o.world[0]);
}

}  // namespace

namespace {

// The HUD rings a bar in danger, brighter as each beat starts; out of danger,
// or with a bar that is not drawn, there is no ring.
TEST(DangerPulse, RingsTheBarInDanger) {
  struct Case {
    double health, energy, build_level;
    bool health_rings, energy_rings;
  };
  constexpr Case kCases[] = {
      {24.9, 50, 1, true, false}, {25, 50, 1, false, false},  {49, 50, 2, true, false},
      {50, 50, 2, false, false},  {80, 16.6, 1, false, true}, {80, 16.7, 1, false, false},
      {10, 0, 1, true, true},     {10, 50, 7, false, false},  // level 7: no bar, no ring
  };
  for (const Case& c : kCases) {
    Game r(false);
    r.frames(20);
    r.s().player_shop_robot[0].level = c.build_level;
    r.s().player_health = c.health;
    r.s().player_energy = c.energy;
    r.frames();
    const engine::Rect v = r.w().draw_list().view;
    // Outline rings just outside the bar from (62, y) to (143, y + 19).
    const auto rings = [&](double y, engine::Color color) {
      int n = 0;
      for (const auto& cmd : r.w().draw_list().world) {
        const auto* q = std::get_if<engine::RectCmd>(&cmd);
        if (q == nullptr || !q->outline || q->color != color) continue;
        const double inset = q->x1 - v.x - 60;
        if ((inset == 0 || inset == 1) && q->y1 - v.y == y - 2 + inset &&
            q->x2 - v.x == 145 - inset && q->y2 - v.y == y + 21 - inset) {
          ++n;
        }
      }
      return n;
    };
    const engine::Color amber = 0x00A5FF;
    EXPECT_EQ(rings(7, engine::kRed), c.health_rings ? 2 : 0) << c.health << " health";
    EXPECT_EQ(rings(38, amber), c.energy_rings ? 2 : 0) << c.energy << " energy";
  }
  EXPECT_DOUBLE_EQ(frontend::pulse_glow(frontend::kPulseBeat), 1);
  EXPECT_NEAR(frontend::pulse_glow(frontend::kPulseBeat / 2), 0, 1e-12);
}

}  // namespace
