// What is drawn over what: the panel over the world, an item screen over the
// panel, the HUD over everything; the home's prompt under its sprite.
#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "tests/economy/fixture.h"

namespace {

using core::Kind;

class Drawing : public economy_test::GameScene {
 protected:
  // Place of the first command drawing the sprite (or the text) in the world
  // pass, or -1.
  [[nodiscard]] long sprite_index(std::string_view name) {
    const int id = w().sprite(name);
    const auto& cmds = w().draw_list().world;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
      if (const auto* c = std::get_if<engine::SpriteCmd>(&cmds[i]); c && c->sprite == id) {
        return static_cast<long>(i);
      }
    }
    return -1;
  }
  [[nodiscard]] long text_index(std::string_view text) {
    const auto& cmds = w().draw_list().world;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
      if (const auto* c = std::get_if<engine::TextCmd>(&cmds[i]); c && c->text == text) {
        return static_cast<long>(i);
      }
    }
    return -1;
  }
};

TEST_F(Drawing, PanelCoversTheWorldAScreenCoversThePanelAndTheHudCoversAll) {
  robot().set_x(200);
  frames();
  w().create(Kind::shop_in, 91, 69);
  frames(10);
  w().create(Kind::shop_in_robot, s().shopX, s().shopY);
  frames();
  const long world = sprite_index("shop");
  const long robot_sprite = sprite_index("player");
  const long panel = sprite_index("shop_in");
  const long screen = sprite_index("shop_in_robot");
  const long hud = sprite_index("hud");
  ASSERT_GE(world, 0);
  ASSERT_GE(robot_sprite, 0);
  EXPECT_GT(panel, world);
  EXPECT_GT(panel, robot_sprite);
  EXPECT_GT(screen, panel);
  EXPECT_GT(text_index("Build Upgrade"), screen);
  EXPECT_GT(hud, screen);
  EXPECT_GT(text_index("Money:"), hud);
}

TEST_F(Drawing, HomePromptGoesUnderTheSpriteAndTheSpriteShowsTheLevel) {
  // The sprite has a frame per level and must not run through them by itself.
  frames(100);
  engine::Entity* home = w().first(Kind::home0);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->frame, 0);

  robot().set_x(1000);
  frames();
  const long prompt = text_index("Click Home to Upgrade");
  ASSERT_GE(prompt, 0);
  EXPECT_LT(prompt, sprite_index("home0"));
  // The prompt's own face, white, hanging from its left end.
  const auto& text =
      std::get<engine::TextCmd>(w().draw_list().world[static_cast<std::size_t>(prompt)]);
  EXPECT_EQ(text.font, w().font("font_game_turn_around"));
  EXPECT_EQ(text.color, engine::kWhite);
  EXPECT_EQ(text.align, engine::Align::left);
  EXPECT_DOUBLE_EQ(text.x, home->x() + 10);
  EXPECT_DOUBLE_EQ(text.y, home->y() + 15);

  s().player_home = 4;
  frames(100);
  EXPECT_EQ(home->frame, 3);
}

}  // namespace
