// A game session in the game scene, with recording audio and a save folder of
// its own, for the rule tests of the shop, the screens, the home and the HUD.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "app/console/temp_folder.h"
#include "assets/catalog.h"
#include "core/game_state.h"
#include "core/kinds.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"
#include "engine/world.h"

namespace economy_test {

// The save folder of one test, removed with everything in it afterwards.
using TempDir = console::TempFolder;

class GameScene : public ::testing::Test {
 protected:
  // Through the main menu, as the program goes: its first frame assigns the
  // key codes and sets the 320 × 240 overlay that the key regions use.
  GameScene() : session_(audio_, {.save_dir = dir_.path(), .seed = 1}) {
    session_.start("menu_main");
    w().frame();
    w().enter_scene("room_default");
  }

  [[nodiscard]] engine::World& w() { return session_.world(); }
  [[nodiscard]] core::GameState& s() { return session_.state(); }
  [[nodiscard]] engine::Input& input() { return session_.input(); }
  [[nodiscard]] engine::RecordingAudio& audio() { return audio_; }

  [[nodiscard]] engine::Entity& robot() {
    engine::Entity* r = w().first(core::Kind::player);
    EXPECT_NE(r, nullptr) << "the game scene has no robot";
    return *r;
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) w().frame();
  }
  // The key goes down for one frame and comes up before the next.
  void tap_key(int code) {
    input().key_down(code);
    frames();
    input().key_up(code);
  }
  void tap_keys(std::initializer_list<int> codes) {
    for (int c : codes) input().key_down(c);
    frames();
    for (int c : codes) input().key_up(c);
  }
  // A pointer press at a world point for one frame, released before the next.
  void tap_at(double x, double y) {
    const engine::View& v = w().view();
    input().touch_down(engine::Input::kMouse, {(x - v.left) / v.width, (y - v.top) / v.height});
    frames();
    input().touch_up(engine::Input::kMouse);
  }
  // A touch at a point of the 320 × 240 overlay, held for one frame.
  void touch_overlay(double ox, double oy) {
    const engine::Vec2 size = w().overlay_size();
    input().touch_down(1, {ox / size.x, oy / size.y});
    frames();
    input().touch_up(1);
  }

  // How often the text was drawn in the last frame's world pass, and the
  // first such command.
  [[nodiscard]] int drawn(std::string_view text) {
    int n = 0;
    for (const auto& cmd : w().draw_list().world) {
      if (const auto* t = std::get_if<engine::TextCmd>(&cmd); t && t->text == text) ++n;
    }
    return n;
  }
  [[nodiscard]] const engine::TextCmd* text_cmd(std::string_view text) {
    for (const auto& cmd : w().draw_list().world) {
      if (const auto* t = std::get_if<engine::TextCmd>(&cmd); t && t->text == text) return t;
    }
    return nullptr;
  }
  // How often the sprite was drawn in the last frame's world pass.
  [[nodiscard]] int sprite_drawn(std::string_view name) {
    const int id = w().sprite(name);
    int n = 0;
    for (const auto& cmd : w().draw_list().world) {
      if (const auto* c = std::get_if<engine::SpriteCmd>(&cmd); c && c->sprite == id) ++n;
    }
    return n;
  }

 private:
  TempDir dir_;
  engine::RecordingAudio audio_{assets::kSounds};
  core::Session session_;
};

}  // namespace economy_test
