#include "frontend/hud.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "tests/economy/fixture.h"

namespace {

using core::Kind;

struct TextCase {
  std::string_view in;
  std::string_view out;
};

TEST(Delimitstr, PutsCommasEveryThreeDigitsFromTheRight) {
  constexpr TextCase kCases[] = {
      {"", ""},
      {"0", "0"},
      {"12", "12"},
      {"150", "150"},
      {"999", "999"},
      {"1000", "1,000"},
      {"2500", "2,500"},
      {"99999", "99,999"},
      {"100000", "100,000"},
      {"1234567", "1,234,567"},
  };
  for (const auto& c : kCases) EXPECT_EQ(frontend::delimitstr(c.in), c.out) << "input " << c.in;
}

TEST(CapitalizeString, UpperCasesTheFirstLetterAndEachLetterAfterASpace) {
  constexpr TextCase kCases[] = {
      {"", ""},
      {"dirt", "Dirt"},
      {"call for help", "Call For Help"},
      {"mIxEd case", "MIxEd Case"},  // nothing is lower-cased
      {"a  b", "A  b"},              // the second of two spaces is copied as it is
      {"ends with ", "Ends With "},  // a trailing space has nothing to raise
      {" lead", " Lead"},
      {"dirt10000", "Dirt10000"},
      {"9 lives", "9 Lives"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(frontend::capitalizeString(c.in), c.out) << "input '" << c.in << "'";
  }
}

TEST(BlockLabel, NamesEveryTerrainKindAsTheNoticeShowsIt) {
  struct Case {
    Kind kind;
    std::string_view label;
  };
  constexpr Case kCases[] = {
      {Kind::dirt_entry, "Dirt"},
      {Kind::dirt, "Dirt"},
      {Kind::dirt10000, "Dirt10000"},
      {Kind::dirt20000, "Dirt20000"},
      {Kind::dirt30000, "Dirt30000"},
      {Kind::dirt40000, "Dirt40000"},
      {Kind::dirt50000, "Dirt50000"},
      {Kind::coal, "Coal"},
      {Kind::copper, "Copper"},
      {Kind::iron, "Iron"},
      {Kind::stone, "Stone"},
      {Kind::gold, "Gold"},
      {Kind::diamond, "Diamond"},
      // Names longer than 10 characters are cut before capitalising.
      {Kind::shop_specials_toolbar, "Shop_speci"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(frontend::block_label(c.kind), c.label) << core::name_of(c.kind);
  }
}

TEST(MoneyText, RoundsAndSeparatesThousands) {
  struct Case {
    double money;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {0, "0"},          {999, "999"},      {1000, "1,000"},   {2500, "2,500"},
      {99999, "99,999"}, {150, "150"},      {1234.4, "1,234"}, {999.5, "1,000"},
      {-0.2, "0"},       {-1000, "-1,000"}, {-100, "-100"},
  };
  for (const auto& c : kCases) EXPECT_EQ(frontend::money_text(c.money), c.text) << c.money;
}

TEST(DepthText, CountsFeetFromTheSurface) {
  struct Case {
    double y;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {150, "0 ft."}, {1000, "85 ft."}, {0, "-15 ft."}, {14950, "1480 ft."}, {155, "1 ft."},
  };
  for (const auto& c : kCases) EXPECT_EQ(frontend::depth_text(c.y), c.text) << c.y;
}

// ---- The HUD in the game scene

class Hud : public economy_test::GameScene {
 protected:
  [[nodiscard]] engine::Vec2 at_view(const engine::TextCmd& t) {
    return {t.x - w().view().left, t.y - w().view().top};
  }
  // The right edge of the green fill drawn from the view offset, or nothing.
  [[nodiscard]] std::optional<double> fill_right(double vx, double vy) {
    for (const auto& cmd : w().draw_list().world) {
      const auto* r = std::get_if<engine::RectCmd>(&cmd);
      if (r && r->color == engine::kGreen && !r->outline &&
          engine::nearly(r->x1 - w().view().left, vx) &&
          engine::nearly(r->y1 - w().view().top, vy)) {
        return r->x2 - w().view().left;
      }
    }
    return std::nullopt;
  }
  // How many rectangles were drawn with their top-left corner at the view offset.
  [[nodiscard]] int rects_at(double vx, double vy) {
    int n = 0;
    for (const auto& cmd : w().draw_list().world) {
      const auto* r = std::get_if<engine::RectCmd>(&cmd);
      if (r && engine::nearly(r->x1 - w().view().left, vx) &&
          engine::nearly(r->y1 - w().view().top, vy)) {
        ++n;
      }
    }
    return n;
  }
};

// Deep in the shaft the view has moved: every element must follow it.
TEST_F(Hud, TextsStandAtTheirOffsetsFromTheMovedView) {
  robot().set_position(600, 5000);
  s().hoverMax = 5000;  // a placement, not a fall
  s().standHeight = 5000;
  s().player_money = 2500;
  s().player_cargo_coal = 3;
  s().player_health = 90;
  s().player_energy = 80;
  frames(2);
  ASSERT_GT(w().view().top, 0);
  struct Case {
    std::string text;
    double vx, vy;
    std::string_view font;
    engine::Color color;
  };
  const Case kCases[] = {
      {"Money:", 273, 9, "font_game_hud", engine::kBlack},
      {"2,500", 329, 9, "font_game_hud", engine::kBlack},
      {"Cargo:", 327, 40, "font_game_hud", engine::kBlack},
      {"3/10", 383, 40, "font_game_hud", engine::kBlack},
      {"Health:", 10, 10, "font_game_hud_small", engine::kBlack},
      {"Energy:", 7, 41, "font_game_hud_small", engine::kBlack},
      {"Depth:", 7, 311, "font_game_hud_small", engine::kWhite},
      {frontend::depth_text(robot().y()), 84, 310, "font_game_hud", engine::kWhite},
      {"Menu", 394, 10, "font_game_hud_small", engine::kBlack},
      {"Shoot", 393, 307, "font_game_hud_small", engine::kBlack},
      {"S", 288, 42, "font_game_hud_small", engine::kBlack},
      {"90%", 84, 8, "font_game_hud", engine::kWhite},
      {"80%", 84, 40, "font_game_hud", engine::kWhite},
  };
  for (const auto& c : kCases) {
    const engine::TextCmd* t = text_cmd(c.text);
    ASSERT_NE(t, nullptr) << c.text;
    const engine::Vec2 v = at_view(*t);
    EXPECT_DOUBLE_EQ(v.x, c.vx) << c.text;
    EXPECT_DOUBLE_EQ(v.y, c.vy) << c.text;
    EXPECT_EQ(t->font, w().font(c.font)) << c.text;
    EXPECT_EQ(t->color, c.color) << c.text;
    EXPECT_EQ(t->align, engine::Align::left) << c.text;
  }
}

// The sprites of the layout, and the toolbar's icons with their counts over
// them, stand at their offsets from the moved view, unscaled.
TEST_F(Hud, SpritesAndToolbarIconsStandAtTheirOffsetsFromTheView) {
  robot().set_position(600, 5000);
  s().hoverMax = 5000;
  s().standHeight = 5000;
  // Each special held a different number of times, so that each count is its own text.
  for (std::size_t row = 0; row < 5; ++row) {
    s().player_shop_special[row].level = static_cast<double>(row + 1);
  }
  static_cast<void>(w().create(Kind::shop_specials_toolbar, 0, 0));
  frames(2);
  ASSERT_GT(w().view().top, 0);
  struct Case {
    std::string_view sprite;
    double vx, vy;
    std::string_view count;  // drawn over the icon; empty for the layout's sprites
  };
  // The sky clock sets `day`; the indicator that goes with it stands at (7, 280).
  const bool day = engine::nearly(s().day, 1);
  const Case kCases[] = {
      {"hud", 0, 0, ""},
      {"controls_fire", 387, 300, ""},
      {day ? "day_indicator" : "night_indicator", 7, 280, ""},
      {"special_toolbar_1", 2, 130, "1"},
      {"special_toolbar_2", 2, 80, "2"},
      {"special_toolbar_3", 397, 80, "3"},
      {"special_toolbar_4", 397, 130, "4"},
      {"special_toolbar_5", 229, 224, "5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.sprite));
    const int id = w().sprite(c.sprite);
    const engine::SpriteCmd* found = nullptr;
    for (const auto& cmd : w().draw_list().world) {
      const auto* sc = std::get_if<engine::SpriteCmd>(&cmd);
      if (sc && sc->sprite == id) found = sc;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_DOUBLE_EQ(found->x - w().view().left, c.vx);
    EXPECT_DOUBLE_EQ(found->y - w().view().top, c.vy);
    EXPECT_DOUBLE_EQ(found->xscale, 1);
    EXPECT_DOUBLE_EQ(found->yscale, 1);
    if (c.count.empty()) continue;
    const engine::TextCmd* t = text_cmd(c.count);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(at_view(*t).x, c.vx);
    EXPECT_DOUBLE_EQ(at_view(*t).y, c.vy);
    EXPECT_EQ(t->font, w().font("font_game_hud_small"));
    EXPECT_EQ(t->color, engine::kBlack);
  }
  EXPECT_EQ(sprite_drawn(day ? "night_indicator" : "day_indicator"), 0);

  for (auto& row : s().player_shop_special) row.level = 0;
  frames();
  const engine::TextCmd* none = text_cmd("No Specials");
  ASSERT_NE(none, nullptr);
  EXPECT_DOUBLE_EQ(at_view(*none).x, 170);
  EXPECT_DOUBLE_EQ(at_view(*none).y, 25);
}

TEST_F(Hud, HealthAndEnergyTextsShowTheRawValuesAndBarsNeedAWholeLevel) {
  s().player_shop_robot[0].level = 2;
  s().player_health = 150;
  s().player_health_max = 200;
  frames();
  EXPECT_EQ(drawn("150%"), 1);
  // The bar runs from x 62 to 143: three quarters of it are green.
  EXPECT_DOUBLE_EQ(fill_right(62, 7).value_or(-1), 62 + 81 * 0.75);
  EXPECT_DOUBLE_EQ(fill_right(62, 38).value_or(-1), 143);  // 100 energy of 100

  // A level no shop sells (an edited save) leaves its bar out, not its texts.
  s().player_shop_robot[0].level = 2.5;
  s().player_shop_robot[1].level = 0;
  frames();
  EXPECT_EQ(rects_at(62, 7), 0);
  EXPECT_EQ(rects_at(62, 38), 0);
  EXPECT_EQ(drawn("Health:"), 1);
  EXPECT_EQ(drawn("Energy:"), 1);
  EXPECT_GT(rects_at(62, 308), 0);  // the depth bar is always there
}

// The depth bar fills with y / 15000: empty at the top of the world, full at
// its bottom and below. One pixel of the 81-pixel bar is about 185 pixels of
// depth, so the robot's move within the frame is well inside the tolerance.
TEST_F(Hud, DepthBarFillsWithTheRobotsDepthAndStopsFull) {
  struct Case {
    double y;
    double right;  // where the green fill ends, from the view's left
  };
  constexpr Case kCases[] = {
      {0, 62}, {5000, 62 + 27}, {7500, 62 + 40.5}, {15000, 143}, {30000, 143}};
  for (const auto& c : kCases) {
    robot().set_position(600, c.y);
    s().hoverMax = c.y;  // a placement, not a fall
    s().standHeight = c.y;
    frames();
    // An empty bar draws no fill at all.
    EXPECT_NEAR(fill_right(62, 308).value_or(62), c.right, 0.5) << "robot y " << c.y;
  }
}

TEST_F(Hud, BlockNoticeShowsThirtyFramesRightAligned) {
  s().newDestroyedType = Kind::dirt_entry;
  frames();
  const engine::TextCmd* t = text_cmd("+1 Dirt");
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(at_view(*t).x, 427);
  EXPECT_DOUBLE_EQ(at_view(*t).y, 65);
  EXPECT_EQ(t->align, engine::Align::right);
  EXPECT_EQ(t->color, engine::kWhite);

  // A newer block changes the label, not the time left.
  frames(10);
  s().newDestroyedType = Kind::dirt30000;
  frames(19);
  EXPECT_EQ(drawn("+1 Dirt30000"), 1);
  frames();
  EXPECT_EQ(drawn("+1 Dirt30000"), 0);
  EXPECT_FALSE(s().newDestroyedType.has_value());
}

TEST_F(Hud, CargoFullHoldsWhileTheHoldIsFullThenTheLabelShowsThirtyFrames) {
  s().player_cargo_dirt = 10;  // exactly the capacity of cargo level 1
  s().newDestroyedType = Kind::gold;
  for (int i = 0; i < 100; ++i) {
    frames();
    ASSERT_EQ(drawn("Cargo Full"), 1) << "frame " << i;
    ASSERT_EQ(drawn("+1 Gold"), 0) << "frame " << i;
  }
  EXPECT_TRUE(s().newDestroyedType.has_value());

  s().player_cargo_dirt = 0;  // sold
  frames();
  EXPECT_EQ(drawn("+1 Gold"), 1);
  EXPECT_EQ(drawn("Cargo Full"), 0);
  frames(28);
  EXPECT_EQ(drawn("+1 Gold"), 1);
  frames(2);
  EXPECT_EQ(drawn("+1 Gold"), 0);
  EXPECT_FALSE(s().newDestroyedType.has_value());
}

TEST_F(Hud, SpecialNoticesStandBesideTheirBarsOrUnderThem) {
  struct Case {
    std::string_view notice;
    std::string_view shown;
    double vx, vy;
    engine::Align align;
  };
  constexpr Case kCases[] = {
      {"Full Health37", "+37", 151, 10, engine::Align::left},
      {"Full Energy63", "+63", 151, 40, engine::Align::left},
      {"Teleported Home", "Teleported Home", 73, 65, engine::Align::center},
      {"Deployed TNT", "Deployed TNT", 73, 65, engine::Align::center},
  };
  for (const auto& c : kCases) {
    s().newSpecialUsed = std::string(c.notice);
    frames();
    const engine::TextCmd* t = text_cmd(c.shown);
    ASSERT_NE(t, nullptr) << c.notice;
    EXPECT_DOUBLE_EQ(at_view(*t).x, c.vx) << c.notice;
    EXPECT_DOUBLE_EQ(at_view(*t).y, c.vy) << c.notice;
    EXPECT_EQ(t->align, c.align) << c.notice;
    frames(30);
    EXPECT_EQ(drawn(c.shown), 0) << c.notice;
    EXPECT_FALSE(s().newSpecialUsed.has_value()) << c.notice;
  }
}

TEST_F(Hud, ASecondSpecialReplacesTheTextButEndsWithTheFirstOnesTime) {
  s().newSpecialUsed = "Called for Help";
  frames(20);
  s().newSpecialUsed = "Teleported Home";
  frames();
  EXPECT_EQ(drawn("Teleported Home"), 1);
  EXPECT_EQ(drawn("Called for Help"), 0);
  frames(10);
  EXPECT_EQ(drawn("Teleported Home"), 0);
}

TEST_F(Hud, ToolbarBlockShowsHeldSpecialsOrNoSpecials) {
  // Releasing the special key opens the toolbar at the view's corner + (50, 50).
  s().k_special = 77;
  tap_key(77);
  frames();
  ASSERT_EQ(w().count(Kind::shop_specials_toolbar), 1);
  const engine::Entity* toolbar = w().first(Kind::shop_specials_toolbar);
  EXPECT_DOUBLE_EQ(toolbar->x(), w().view().left + 50);
  EXPECT_DOUBLE_EQ(toolbar->y(), w().view().top + 50);
  tap_key(77);
  frames();
  EXPECT_EQ(w().count(Kind::shop_specials_toolbar), 1);  // never a second one

  for (auto& row : s().player_shop_special) row.level = 0;
  s().player_shop_special[4].level = 2;  // only TNT
  frames();
  EXPECT_EQ(sprite_drawn("special_toolbar_5"), 1);
  EXPECT_EQ(sprite_drawn("special_toolbar_1"), 0);
  EXPECT_EQ(drawn("2"), 1);
  EXPECT_EQ(drawn("No Specials"), 0);

  for (double none : {0.0, 1e-10}) {  // 1e-10 is within the tolerance of none
    s().player_shop_special[4].level = none;
    frames();
    EXPECT_EQ(sprite_drawn("special_toolbar_5"), 0) << none;
    EXPECT_EQ(drawn("No Specials"), 1) << none;
  }

  w().destroy_all(Kind::shop_specials_toolbar);
  frames();
  EXPECT_EQ(drawn("No Specials"), 0);
}

// The home's prompt (left-aligned at the building) and the block notice
// (right-aligned at the view's x 427) share the view's row y 65. From every
// column of the home zone, the prompt must end left of where each notice that
// can show at home begins: "Cargo Full", and the labels of the blocks in the
// rows a robot at the surface digs, blasts or shoots.
TEST_F(Hud, TheHomePromptEndsBeforeTheBlockNoticeBegins) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const engine::Catalog& catalog = w().catalog();
  const auto width = [&](const engine::TextCmd& t) {
    const engine::FontInfo& info = catalog.fonts[static_cast<std::size_t>(t.font)];
    const std::string file =
        std::string(ROCKBORE_SOURCE_ASSETS) + "/fonts/" + std::string(info.file);
    TTF_Font* font = TTF_OpenFont(file.c_str(), info.size);
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, t.text.c_str(), &w, &h) != 0) {
      ADD_FAILURE() << "cannot measure '" << t.text << "' in " << file;
    }
    if (font != nullptr) TTF_CloseFont(font);
    return static_cast<double>(w);
  };
  struct Notice {
    std::optional<Kind> kind;  // nothing: the hold is full
    std::string_view text;
  };
  const Notice notices[] = {{std::nullopt, "Cargo Full"},
                            {Kind::dirt, "+1 Dirt"},
                            {Kind::coal, "+1 Coal"},
                            {Kind::copper, "+1 Copper"},
                            {Kind::stone, "+1 Stone"}};
  for (const double x : {1000.0, 1050.0, 1100.0}) {
    for (const Notice& n : notices) {
      robot().set_position(x, 150);
      s().player_cargo_dirt = n.kind ? 0 : 10;
      s().newDestroyedType = n.kind.value_or(Kind::dirt);
      frames();
      const engine::TextCmd* prompt = text_cmd("Click Home to Upgrade");
      const engine::TextCmd* notice = text_cmd(n.text);
      ASSERT_NE(prompt, nullptr) << "robot at x " << x;
      ASSERT_NE(notice, nullptr) << n.text;
      ASSERT_EQ(prompt->align, engine::Align::left);
      ASSERT_EQ(notice->align, engine::Align::right);
      EXPECT_DOUBLE_EQ(prompt->y, notice->y);
      EXPECT_LT(prompt->x + width(*prompt), notice->x - width(*notice))
          << n.text << " with the robot at x " << x;
    }
  }
  TTF_Quit();
}

TEST_F(Hud, SpaceFiresABoltFromTheRobot) {
  const double x = robot().x();
  const double y = robot().y();
  tap_key(engine::key::space);
  ASSERT_EQ(w().count(Kind::player_laser), 1);
  const engine::Entity* bolt = w().first(Kind::player_laser);
  // Where it was created: the bolt may have made its first move since.
  EXPECT_DOUBLE_EQ(bolt->xprevious(), x + 25);
  EXPECT_DOUBLE_EQ(bolt->yprevious(), y + 26);
}

}  // namespace
