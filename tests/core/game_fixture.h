// A whole game without a window: a session on recording audio with a save
// folder of its own, and helpers to lay out cells, press keys and the pointer
// and look at what a frame drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "assets/catalog.h"
#include "core/game_state.h"
#include "core/kinds.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "world/blocks.h"

namespace testing_support {

using core::Kind;

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() : audio_(assets::kSounds, 60) {
    dir_ = engine::make_temp_folder("rockbore-test");
    if (dir_.empty()) ADD_FAILURE() << "no temporary folder";
    session_ = std::make_unique<core::Session>(audio_,
                                               core::Session::Options{.save_dir = dir_, .seed = 1});
  }
  ~GameFixture() override {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void enter_game() { session_->start("room_default"); }

  core::Session& session() { return *session_; }
  engine::World& w() { return session_->world(); }
  core::GameState& s() { return session_->state(); }
  engine::Input& input() { return session_->input(); }
  engine::RecordingAudio& audio() { return audio_; }
  const std::filesystem::path& save_dir() const { return dir_; }

  engine::Entity& robot() {
    engine::Entity* r = w().first(Kind::player);
    EXPECT_NE(r, nullptr);
    return *r;
  }

  // The kind found at the point, if any.
  [[nodiscard]] engine::Entity* at(double x, double y) { return w().at_point(x, y); }
  [[nodiscard]] std::optional<Kind> kind_at(double x, double y) {
    engine::Entity* e = at(x, y);
    if (e == nullptr) return std::nullopt;
    return core::kind_of(e->kind());
  }

  // Empties the cell with top-left corner (x, y), destroy rules and all.
  void clear(double x, double y) {
    while (engine::Entity* e = at(x + 25, y + 25)) {
      if (core::kind_of(e->kind()) == Kind::player) break;
      w().destroy(*e);
    }
  }
  // Puts a block of the kind in the cell (x, y), replacing what stood there.
  // Its creation rule runs: a plain dirt draws, a start-area stone clears.
  engine::Entity& put(Kind kind, double x, double y) {
    clear(x, y);
    return w().create(kind, x, y);
  }
  // The same, but the block stays of that kind with its starting hit points
  // whatever its creation rule drew.
  engine::Entity& put_exactly(Kind kind, double x, double y) {
    engine::Entity& e = put(kind, x, y);
    if (core::kind_of(e.kind()) != kind) {
      w().change_kind(e, kind, false);
      e.hp = world::block_kind(kind)->start_hp;
      e.hp_max = e.hp;
    }
    return e;
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) w().frame();
  }

  // The pointer at a world point, through the view the next frame maps it with.
  [[nodiscard]] engine::Vec2 screen_of(double x, double y) {
    const engine::View& v = w().view();
    return {(x - v.left) / v.width, (y - v.top) / v.height};
  }
  void pointer_down(double x, double y) {
    input().touch_down(engine::Input::kMouse, screen_of(x, y));
  }
  void pointer_move(double x, double y) {
    input().touch_move(engine::Input::kMouse, screen_of(x, y));
  }
  void pointer_up() { input().touch_up(engine::Input::kMouse); }
  // A tap: down for one frame, then up for one frame.
  void tap(double x, double y) {
    pointer_down(x, y);
    frames(1);
    pointer_up();
    frames(1);
  }
  void key_tap(int code) {
    input().key_down(code);
    frames(1);
    input().key_up(code);
  }

  // How often the last frame drew the sprite, anywhere or at a world position.
  [[nodiscard]] int sprites_drawn(std::string_view name) const {
    return count_sprites(name, nullptr);
  }
  [[nodiscard]] int sprites_drawn(std::string_view name, double x, double y) const {
    const engine::Vec2 p{x, y};
    return count_sprites(name, &p);
  }

 private:
  [[nodiscard]] int count_sprites(std::string_view name, const engine::Vec2* at) const {
    const int id = session_->world().sprite(name);
    int n = 0;
    for (const auto& cmd : session_->world().draw_list().world) {
      const auto* sprite = std::get_if<engine::SpriteCmd>(&cmd);
      if (sprite == nullptr || sprite->sprite != id) continue;
      if (at != nullptr && (sprite->x != at->x || sprite->y != at->y)) continue;
      ++n;
    }
    return n;
  }

  engine::RecordingAudio audio_;
  std::filesystem::path dir_;
  std::unique_ptr<core::Session> session_;
};

}  // namespace testing_support
