// The game from the main menu on, as a player starts it: helpers to press the
// menu buttons, touch the overlay and write the save file's keys.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "core/identity.h"
#include "core/kinds.h"
#include "engine/storage.h"
#include "frontend/controls.h"
#include "tests/core/game_fixture.h"

namespace frontend_test {

using core::Kind;

class FrontendFixture : public testing_support::GameFixture {
 protected:
  // The program's start: the main menu, then one frame for the key assignment.
  void start_menu() {
    w().enter_scene("menu_main");
    frames(1);
  }

  // Presses and releases the pointer on the centre of the first entity of the kind.
  void click(Kind kind) {
    engine::Entity* e = w().first(kind);
    ASSERT_NE(e, nullptr) << core::name_of(kind) << " is not in the scene";
    const engine::Rect b = e->box();
    tap(b.x + b.w / 2, b.y + b.h / 2);
  }

  // Touches with a finger of its own at a point of the 320 × 240 overlay.
  static constexpr std::int64_t kFinger = 7;
  void touch_down(double ox, double oy) {
    input().touch_down(kFinger, {ox / frontend::kOverlayWidth, oy / frontend::kOverlayHeight});
  }
  void touch_up() { input().touch_up(kFinger); }

  void write_save(std::string_view section, std::string_view key, std::string_view text) {
    engine::IniFile file = w().storage().open(core::kSaveFile);
    file.write_text(section, key, text);
    ASSERT_TRUE(file.close());
  }
  [[nodiscard]] bool save_exists() { return w().storage().exists(core::kSaveFile); }

  // How often the last frame's overlay pass drew the sprite at the overlay point.
  [[nodiscard]] int overlay_sprites(std::string_view name, double ox, double oy) {
    const int id = w().sprite(name);
    int n = 0;
    for (const auto& cmd : w().draw_list().overlay) {
      const auto* s = std::get_if<engine::SpriteCmd>(&cmd);
      if (s != nullptr && s->sprite == id && s->x == ox && s->y == oy) ++n;
    }
    return n;
  }
};

}  // namespace frontend_test
