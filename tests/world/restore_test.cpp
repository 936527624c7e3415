// Entering the game scene with a save file: the ground blocks restore their
// cells instead of drawing for ore.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/identity.h"
#include "tests/core/game_fixture.h"
#include "world/blocks.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

class Restore : public GameFixture {
 protected:
  // Writes a save file whose Blocks section holds only the given cells.
  void save_cells(const std::vector<std::pair<std::string, std::string>>& cells) {
    engine::IniFile file = session_storage().open(core::kSaveFile);
    file.write_real("Player1", "player_money", 150);
    for (const auto& [key, text] : cells) file.write_text("Blocks", key, text);
    ASSERT_TRUE(file.close());
  }
  engine::IniStore& session_storage() { return w().storage(); }
  engine::Entity& block_at(double cx, double cy) {
    engine::Entity* e = at(cx, cy);
    EXPECT_NE(e, nullptr) << cx << "," << cy;
    return *e;
  }
};

TEST_F(Restore, PlainDirtComesBackAsSavedAndNeverDraws) {
  save_cells({{"75,225", "obj_copper"},
              {"125,225", "none"},
              {"175,225", "obj_dirt"},
              {"225,225", "obj_player"},
              {"275,225", "obj_dirt30000"}});
  enter_game();
  EXPECT_EQ(kind_at(75, 225), Kind::copper);
  EXPECT_EQ(block_at(75, 225).hp_max, 10);
  EXPECT_EQ(at(125, 225), nullptr);
  EXPECT_EQ(kind_at(175, 225), Kind::dirt);
  EXPECT_EQ(kind_at(225, 225), Kind::dirt);
  EXPECT_EQ(kind_at(275, 225), Kind::dirt30000);
  EXPECT_EQ(block_at(275, 225).timers[0], 7 * 60) << "a restored deeper dirt draws later";
  // Every other cell of the plain band had no key: all plain dirt, no ore drawn.
  int dirt = 0;
  for (double y = 225; y <= 2975; y += 50) {
    for (double x = 75; x <= 1175; x += 50) dirt += kind_at(x, y) == Kind::dirt ? 1 : 0;
  }
  EXPECT_EQ(dirt, 56 * 23 - 3);
}

TEST_F(Restore, DeeperDirtCellsRestoreByTheSameRule) {
  // Row 3000 holds dirt10000, row 6000 dirt20000.
  save_cells({{"75,3025", "none"},
              {"125,3025", "obj_coal"},
              {"175,3025", "obj_dirt10000"},
              {"225,6025", "obj_dirt10000"},
              {"275,3025", "obj_gold"},
              {"325,3025", "obj_monster_ghost"}});
  enter_game();
  EXPECT_EQ(at(75, 3025), nullptr) << "a dug deeper cell stays dug";

  ASSERT_EQ(kind_at(125, 3025), Kind::coal);
  EXPECT_EQ(block_at(125, 3025).hp, 7);
  EXPECT_EQ(block_at(125, 3025).hp_max, 7);
  EXPECT_EQ(block_at(125, 3025).timers[0], -1) << "an ore does not draw";

  ASSERT_EQ(kind_at(175, 3025), Kind::dirt10000);
  EXPECT_EQ(block_at(175, 3025).hp_max, 4);
  EXPECT_EQ(block_at(175, 3025).timers[0], 3 * 60) << "its own tag: kept, and armed";

  ASSERT_EQ(kind_at(225, 6025), Kind::dirt10000);
  EXPECT_EQ(block_at(225, 6025).hp_max, 4);
  EXPECT_EQ(block_at(225, 6025).timers[0], 3 * 60);

  ASSERT_EQ(kind_at(275, 3025), Kind::gold);
  EXPECT_EQ(block_at(275, 3025).hp_max, 350);

  ASSERT_EQ(kind_at(325, 3025), Kind::dirt10000) << "a tag that names no block keeps it";
  EXPECT_EQ(block_at(325, 3025).timers[0], 3 * 60);

  ASSERT_EQ(kind_at(375, 3025), Kind::dirt10000) << "no key: kept";
  EXPECT_EQ(block_at(375, 3025).timers[0], 3 * 60);
}

TEST_F(Restore, AStoneSavedInTheStartAreaComesBackAsDirt) {
  // Restoring the cell makes a stone, the stone clears itself into dirt; that
  // dirt must not restore the stone again.
  save_cells({{"575,225", "obj_stone"},
              {"625,225", "obj_stone"},
              {"675,225", "obj_stone"},
              {"725,225", "obj_stone"}});
  enter_game();
  for (double x : {575.0, 625.0, 675.0}) {
    ASSERT_EQ(kind_at(x, 225), Kind::dirt) << x;
    EXPECT_EQ(block_at(x, 225).hp, 3);
    EXPECT_EQ(block_at(x, 225).hp_max, 3);
  }
  EXPECT_EQ(kind_at(725, 225), Kind::stone) << "beside the start area a stone stays";
  frames(10);
  EXPECT_EQ(kind_at(625, 225), Kind::dirt);
}

TEST_F(Restore, AStoneMadeInTheStartAreaLaterClearsIntoPlainDirt) {
  // The saved cell is dug, yet the dirt a cleared stone becomes stays dirt:
  // it neither restores nor draws.
  save_cells({{"625,225", "none"}});
  enter_game();
  ASSERT_EQ(at(625, 225), nullptr);
  for (int i = 0; i < 20; ++i) {
    engine::Entity& stone = w().create(Kind::stone, 600, 200);
    ASSERT_EQ(core::kind_of(stone.kind()), Kind::dirt);
    EXPECT_TRUE(stone.alive());
    w().destroy(stone);
  }
}

TEST_F(Restore, WithoutASaveTheStartAreaClearsIntoFreshDraws) {
  enter_game();
  engine::Entity& stone = put(Kind::stone, 600, 200);
  const Kind k = core::kind_of(stone.kind());
  EXPECT_TRUE(k == Kind::dirt || k == Kind::coal || k == Kind::copper) << core::name_of(k);
}

}  // namespace
