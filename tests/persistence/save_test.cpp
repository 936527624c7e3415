/*
 * Runs the save, load, reset and close paths in a real game world and checks what they leave on
 * disk and in memory. A test enters the game, changes the world or the shared state and saves; it
 * then reads the file back through view_of or bytes_of, which bypass the storage layer under test,
 * or loads it again through a fresh entry. Loading tests work the other way round: write_save
 * plants single keys and the restore functions are called directly. The world, the robot and the
 * state come from enter_game, so it has to run before any of them is touched.
 */
#include "persistence/save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/identity.h"
#include "core/registry.h"
#include "frontend/lifecycle.h"
#include "frontend/pause.h"
#include "persistence/save_keys.h"
#include "tests/core/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::Kind;
using persistence::Restored;

// The save file as lines, read independently of the store: the sections in
// the order they stand and each section's keys and values in order.
struct FileView {
  // A header that occurs twice is listed twice, so comparing this list also catches a repeated
  // section.
  std::vector<std::string> sections;
  // Pairs in a vector rather than an inner map, so the written order and any repeated key stay
  // visible to the tests.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys;

  // Drops the order for tests that only look up or compare values. The last of repeated keys wins,
  // and an absent section gives an empty map.
  [[nodiscard]] std::map<std::string, std::string> section(const std::string& name) const {
    std::map<std::string, std::string> m;
    if (auto it = keys.find(name); it != keys.end()) {
      for (const auto& [k, v] : it->second) m[k] = v;
    }
    return m;
  }
};

// Splits at the first '=', so a value may itself contain one. Keys ahead of any header are filed
// under the empty section name. For "[Game]", six characters, substr(1, 4) gives "Game".
FileView view_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  FileView v;
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line.front() == '[') {
      current = line.substr(1, line.size() - 2);
      v.sections.push_back(current);
      continue;
    }
    const auto eq = line.find('=');
    v.keys[current].emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return v;
}

// Binary mode keeps line endings as they are, so two results are equal only if the files are. A
// file that cannot be opened gives an empty string.
std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SaveTest : public testing_support::GameFixture {
 protected:
  fs::path save_path() const { return save_dir() / std::string(core::kSaveFile); }

  // Adds or replaces one key and leaves the others in the file, so a test can build a save by
  // several calls. The close is asserted because the value has to reach the file before the code
  // under test reads it; a failure here returns from this helper only, not from the test.
  void write_save(std::string_view section, std::string_view key, std::string_view text) {
    engine::IniFile f = w().storage().open(core::kSaveFile);
    f.write_text(section, key, text);
    ASSERT_TRUE(f.close());
  }
  // Numbers take this overload, so they are spelled by the same write_real that the storage offers
  // for real values.
  void write_save(std::string_view section, std::string_view key, double value) {
    engine::IniFile f = w().storage().open(core::kSaveFile);
    f.write_real(section, key, value);
    ASSERT_TRUE(f.close());
  }
  // Digs a shaft under the robot's start and lets it come to rest at its foot.
  void dig_shaft(int cells) {
    // The robot starts at y 150 with its feet on the row at 200. Three cells clear 200, 250 and
    // 300, and it comes to rest at y 300.
    for (int i = 0; i < cells; ++i) clear(950, 200 + 50 * i);
    frames(60);
  }
};

TEST_F(SaveTest, EverySectionAndKeyIsWrittenInOrderWithEveryCellProbed) {
  enter_game();
  // The first activation pass comes on the eighth frame, so twenty are enough for it to have run.
  frames(20);
  // The activation window has frozen the deep rows, and the pause's cover is up.
  ASSERT_GT(w().count_frozen(Kind::dirt50000), 0);
  w().create(Kind::loading_background, w().view().left, w().view().top);
  ASSERT_TRUE(persistence::saveGame(w()));
  // Saving takes the cover out of the world itself.
  EXPECT_EQ(w().count(Kind::loading_background), 0);

  const FileView v = view_of(save_path());
  EXPECT_EQ(v.sections,
            (std::vector<std::string>{"Player1", "Game", "Shop", "Blocks", "Settings"}));
  // The cell keys are not in kSaveKeys, so Blocks is checked separately below. The other keys must
  // match the table exactly: a missing, extra or swapped key fails the comparison.
  std::vector<std::pair<std::string, std::string>> written, expected;
  for (const auto& name : v.sections) {
    if (name == "Blocks") continue;
    for (const auto& [k, value] : v.keys.at(name)) written.emplace_back(name, k);
  }
  for (const persistence::SaveKey& k : persistence::kSaveKeys) {
    expected.emplace_back(k.section, k.key);
  }
  EXPECT_EQ(written, expected);

  const auto& blocks = v.keys.at("Blocks");
  // 23 columns (x 75 to 1175) times 296 rows (y 225 to 14975) make 6808 cells.
  ASSERT_EQ(blocks.size(), 6808u);
  std::size_t i = 0;
  // Cells are named by their centres and written row by row with x running fastest: the block
  // whose corner is 50,200 is "75,225".
  for (int y = 225; y <= 14975; y += 50) {
    for (int x = 75; x <= 1175; x += 50, ++i) {
      ASSERT_EQ(blocks[i].first, std::to_string(x) + "," + std::to_string(y));
      const std::string& text = blocks[i].second;
      EXPECT_TRUE(text == "none" || text.starts_with("obj_")) << blocks[i].first << "=" << text;
    }
  }
  EXPECT_EQ(blocks.front().first, "75,225");
  // The last cell lies far below the activation window, so finding its kind here shows that the
  // save reaches frozen entities too.
  EXPECT_EQ(blocks.back(), (std::pair<std::string, std::string>{"1175,14975", "obj_dirt50000"}));
}

// The shop panel, its screens and buttons and the specials toolbar float over
// the world for the pointer: the probe looks past them, so the cells they cover
// keep what lies in the world, and the robot under the panel is still recorded.
TEST_F(SaveTest, TheCellProbeLooksPastTheInterfaceOverTheWorld) {
  enter_game();
  frames(20);
  // Ten cells are dug, with centres x 125 to 325 and y 225 and 275. An interface entity recorded
  // by mistake would then stand out against "none".
  for (int y = 200; y <= 250; y += 50) {
    for (int x = 100; x <= 300; x += 50) clear(x, y);
  }
  w().create(Kind::shop_in, 91, 69);  // with its buttons
  w().create(Kind::shop_in_robot, 91, 69);
  w().create(Kind::shop_specials_toolbar, 100, 180);
  robot().set_position(200, 200);
  // Guards the premise: an ordinary probe at this point does find the panel, so the save has
  // something to look past.
  ASSERT_EQ(kind_at(125, 225), Kind::shop_in);
  ASSERT_TRUE(persistence::saveGame(w()));

  const auto blocks = view_of(save_path()).section("Blocks");
  // The robot's corner at 200,200 puts its centre in cell 225,225, the one cell here that must not
  // be empty.
  for (int y = 225; y <= 275; y += 50) {
    for (int x = 125; x <= 275; x += 50) {
      const std::string cell = std::to_string(x) + "," + std::to_string(y);
      EXPECT_EQ(blocks.at(cell), cell == "225,225" ? "obj_player" : "none") << cell;
    }
  }
  EXPECT_EQ(blocks.at("325,275"), "none");
  // The first column that was not dug still reads as dirt, so the empty cells above come from the
  // digging.
  EXPECT_EQ(blocks.at("375,225"), "obj_dirt");
}

TEST_F(SaveTest, GameTimeIsTheSkyClockNotTheTimeItStartedFrom) {
  enter_game();
  // Two different values, so the number in the file tells which of them was saved.
  s().game_time = 0.5;
  w().first(Kind::top_day)->frame = 1.234;
  ASSERT_TRUE(persistence::saveGame(w()));
  // Makes the storage read the file again instead of answering from what it holds. The default of
  // -1 would show a missing key.
  w().storage().forget();
  EXPECT_EQ(w().storage().open(core::kSaveFile).read_real("Game", "game_time", -1), 1.234);
}

TEST_F(SaveTest, AReloadedWorldSavesBackTheSameFile) {
  enter_game();
  // A worked world: a shaft with the robot at its foot, cells dug far below
  // (deeper dirts included) and ores where dirt stood.
  dig_shaft(3);
  ASSERT_EQ(robot().y(), 300);
  // Frozen entities are not found by at() or clear(), so everything is woken before the deep rows
  // are edited.
  w().activate_all();
  // Digs 22 cells from y 1000 to 14650, shifting one column each time: y 1000 gives 1000 / 650 = 1
  // and x 150, y 1650 gives x 200, and after twenty columns it wraps to x 100.
  for (int y = 1000; y <= 14950; y += 650) clear(100 + (y / 650) % 20 * 50, y);
  w().change_kind(*at(575, 525), Kind::coal, false);
  w().change_kind(*at(625, 3025), Kind::gold, false);
  w().change_kind(*at(675, 14025), Kind::diamond, false);
  s().player_shop_robot[0].level = 3;
  s().player_shop_special[4].level = 9;
  s().player_money = 4321.5;
  ASSERT_TRUE(persistence::saveGame(w()));
  const FileView first = view_of(save_path());

  enter_game();  // every entry builds the world afresh from the file
  ASSERT_TRUE(persistence::saveGame(w()));
  const FileView second = view_of(save_path());

  EXPECT_EQ(first.section("Blocks"), second.section("Blocks"));
  EXPECT_EQ(first.section("Shop"), second.section("Shop"));
  EXPECT_EQ(first.section("Game"), second.section("Game"));
  auto player_first = first.section("Player1");
  auto player_second = second.section("Player1");
  // The robot's creation adds 20 energy on entry, which the next frame clamps.
  player_first.erase("player_energy");
  player_second.erase("player_energy");
  EXPECT_EQ(player_first, player_second);
  // Two equal files could share the same mistake, so two cells are pinned to known contents. The
  // robot at 950,300 has its centre at 975,325.
  EXPECT_EQ(first.section("Blocks").at("975,325"), "obj_player");
  EXPECT_EQ(first.section("Blocks").at("625,3025"), "obj_gold");
}

TEST_F(SaveTest, RestoreCellActsByTheTextInTheCell) {
  struct Case {
    Kind block;
    std::optional<std::string_view> text;  // none: the key is missing
    Restored result;
    std::optional<Kind> after;  // none: removed
  };
  // Only the exact lower-case name of a restorable ground or ore kind changes a block, and "none"
  // removes it. The block's own kind, other kinds such as bedrock or the player, unreadable text
  // and a missing key all keep it, so a damaged cell never costs the player a block.
  const Case cases[] = {
      {Kind::dirt, "none", Restored::removed, std::nullopt},
      {Kind::dirt, "obj_coal", Restored::changed, Kind::coal},
      {Kind::dirt, "obj_stone", Restored::changed, Kind::stone},
      {Kind::dirt, "obj_dirt40000", Restored::changed, Kind::dirt40000},
      {Kind::dirt, "obj_dirt", Restored::kept, Kind::dirt},
      {Kind::dirt, "obj_bedrock", Restored::kept, Kind::dirt},
      {Kind::dirt, "obj_player", Restored::kept, Kind::dirt},
      {Kind::dirt, "obj_monster_ghost", Restored::kept, Kind::dirt},
      {Kind::dirt, "obj_dirt_entry", Restored::kept, Kind::dirt},
      {Kind::dirt, "false", Restored::kept, Kind::dirt},
      {Kind::dirt, "OBJ_COAL", Restored::kept, Kind::dirt},
      {Kind::dirt, std::nullopt, Restored::kept, Kind::dirt},
      {Kind::dirt20000, "obj_dirt20000", Restored::kept, Kind::dirt20000},
      {Kind::dirt20000, "obj_dirt", Restored::changed, Kind::dirt},
      {Kind::dirt20000, "obj_iron", Restored::changed, Kind::iron},
      {Kind::dirt20000, "none", Restored::removed, std::nullopt},
      {Kind::dirt20000, "obj_player", Restored::kept, Kind::dirt20000},
      {Kind::coal, "obj_coal", Restored::kept, Kind::coal},
      {Kind::coal, "obj_copper", Restored::changed, Kind::copper},
  };
  enter_game();
  w().activate_all();
  const double x = 500, y = 1000;
  for (const Case& c : cases) {
    // The block first, while there is no file: its own creation must not restore it.
    (void)w().storage().remove(core::kSaveFile);
    engine::Entity& block = put(c.block, x, y);
    w().change_kind(block, c.block, false);  // whatever its creation made of it
    // Keys use the centre, so the block at 500,1000 is looked up as "525,1025".
    const std::string key = persistence::cell_key(x + 25, y + 25);
    write_save("Blocks", "other", "none");  // the file exists
    if (c.text) write_save("Blocks", key, *c.text);
    // The restore may remove the block, so it is found again by handle and the reference is not
    // used afterwards.
    const engine::Handle h = block.handle();
    const Restored r = persistence::restore_cell(w(), block);
    const std::string what = std::string(core::name_of(c.block)) + " reading " +
                             std::string(c.text.value_or("(missing)"));
    EXPECT_EQ(r, c.result) << what;
    engine::Entity* e = w().get(h);
    // A changed block answers to the same handle: its kind is replaced in place rather than a new
    // entity being created.
    if (c.after) {
      ASSERT_TRUE(e != nullptr && e->alive()) << what;
      EXPECT_EQ(core::kind_of(e->kind()), *c.after) << what;
    } else {
      // Removal may free the entity at once or only mark it dead; both count.
      EXPECT_TRUE(e == nullptr || !e->alive()) << what;
    }
  }
}

TEST_F(SaveTest, RestoreCellWithoutASaveKeepsTheBlockAndCreatesNoFile) {
  enter_game();
  engine::Entity& block = put(Kind::dirt10000, 500, 1000);
  // With no file there is nothing to restore from, and asking must not bring one into being,
  // either for the storage or on disk.
  EXPECT_EQ(persistence::restore_cell(w(), block), Restored::kept);
  EXPECT_EQ(core::kind_of(block.kind()), Kind::dirt10000);
  EXPECT_FALSE(persistence::save_exists(w()));
  EXPECT_FALSE(fs::exists(save_path()));
}

TEST_F(SaveTest, LoadingClearsUpToTwoEntitiesAtTheRobotsPointFromTheFirstGroundRow) {
  struct Case {
    double y;
    int placed;  // entities stacked on the robot's point
    int left;
  };
  // At y 199 nothing is cleared, and from y 200 on at most two go: three placed leave one, one
  // placed leaves none.
  const Case cases[] = {
      {150, 3, 3}, {199, 3, 3}, {200, 3, 1}, {250, 3, 1}, {4000, 3, 1}, {250, 1, 0}, {250, 0, 0},
  };
  enter_game();
  w().activate_all();
  const double x = 500;
  for (const Case& c : cases) {
    // Rounds down to the cell's corner, so y 199 clears the cell at 150. With the ground gone,
    // only the placed coal can use up the two removals.
    clear(x, std::floor(c.y / 50) * 50);
    for (int i = 0; i < c.placed; ++i) w().create(Kind::coal, x, c.y);
    write_save("Player1", "player_lastPositionX", x);
    write_save("Player1", "player_lastPositionY", c.y);
    engine::Entity& r = robot();
    persistence::loadGame(w(), r);
    // The robot stands on the very point being cleared and must not be taken for one of the two.
    EXPECT_TRUE(r.alive());
    EXPECT_EQ(r.x(), x);
    EXPECT_EQ(r.y(), c.y);
    int left = 0;
    w().for_each(Kind::coal, [&](engine::Entity& e) { left += e.box().contains(x, c.y) ? 1 : 0; });
    EXPECT_EQ(left, c.left) << "robot at y " << c.y << " over " << c.placed;
    // Leftover coal would be counted in a later case at the same point.
    w().destroy_all(Kind::coal);
  }
}

TEST_F(SaveTest, LoadingWithoutAFileLeavesThePositionAndVolumes) {
  enter_game();
  engine::Entity& r = robot();
  r.set_position(300, 1000);
  s().musicVolume = 0.3;
  s().soundVolume = 0.2;
  s().player_money = 5;
  persistence::loadGame(w(), r);
  EXPECT_EQ(r.x(), 300);
  EXPECT_EQ(r.y(), 1000);
  EXPECT_EQ(s().musicVolume, 0.3);
  EXPECT_EQ(s().soundVolume, 0.2);
  // The money, unlike the position and the volumes, does not keep its value: without a file it
  // becomes 150.
  EXPECT_EQ(s().player_money, 150);
  EXPECT_FALSE(fs::exists(save_path()));
}

// The robot stands on the 23 playable columns (x 50 to 1150), no higher than
// the flight's ceiling (y 130; a pause in flight saves 131.845) and above the
// end of the saved rows (y 15000, under which it would fall for ever). A
// position outside that takes the start point, x and y together.
TEST_F(SaveTest, ASavedPositionOutsideTheWorldTakesTheStartPoint) {
  struct Case {
    double x, y;
    double want_x, want_y;
  };
  // The limits 50, 1150 and 130 are themselves accepted, while 15000 is not: 14999 stays and 15000
  // goes to the start. One bad coordinate replaces both, so -1,400 does not keep its valid y.
  const Case cases[] = {
      {1e300, -1e300, 950, 150},  {-5000, 1e7, 950, 150},       {-1, 400, 950, 150},
      {600, 15051, 950, 150},     {1250, 15050, 950, 150},      {0, 0, 950, 150},
      {49.5, 400, 950, 150},      {1150.5, 400, 950, 150},      {950, 129.5, 950, 150},
      {950, 15000, 950, 150},     {950, 15049, 950, 150},       {50, 130, 50, 130},
      {1150, 14950, 1150, 14950}, {950, 131.845, 950, 131.845}, {600, 14999, 600, 14999},
  };
  enter_game();
  for (const Case& c : cases) {
    write_save("Player1", "player_lastPositionX", c.x);
    write_save("Player1", "player_lastPositionY", c.y);
    persistence::loadGame(w(), robot());
    EXPECT_EQ(robot().x(), c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(robot().y(), c.want_y) << c.x << "," << c.y;
  }
}

TEST_F(SaveTest, ResetDeletesBothFilesAndTheirBackups) {
  enter_game();
  for (std::string_view name : {core::kSaveFile, core::kAchievementsFile}) {
    // The first close has no earlier file to back up; the second turns the first version into the
    // backup, so all four files exist.
    for (int i = 0; i < 2; ++i) {
      engine::IniFile f = w().storage().open(name);
      f.write_real("S", "k", i);
      ASSERT_TRUE(f.close());
    }
  }
  ASSERT_TRUE(fs::exists(save_dir() / (std::string(core::kSaveFile) + ".bak")));
  persistence::resetGame(w());
  // An empty folder also rules out a leftover temporary file.
  EXPECT_TRUE(fs::is_empty(save_dir()));
  EXPECT_FALSE(persistence::save_exists(w()));
  // Nothing to delete is no failure.
  persistence::resetGame(w());
  EXPECT_TRUE(fs::is_empty(save_dir()));
}

TEST_F(SaveTest, AFailedSaveLeavesThePreviousSaveByteForByte) {
  enter_game();
  ASSERT_TRUE(persistence::saveGame(w()));
  const std::string before = bytes_of(save_path());
  // The temporary file cannot be made: a folder stands in its place.
  const fs::path tmp = save_dir() / (std::string(core::kSaveFile) + ".tmp");
  fs::create_directory(tmp);
  // The world and the money both change, so even a partly written save would differ from the
  // earlier bytes.
  clear(950, 200);
  s().player_money = 777;
  EXPECT_FALSE(persistence::saveGame(w()));
  EXPECT_EQ(bytes_of(save_path()), before);
  fs::remove(tmp);
  // Once the folder is gone the same world saves normally: a failed attempt does not block later
  // ones.
  EXPECT_TRUE(persistence::saveGame(w()));
  EXPECT_NE(bytes_of(save_path()), before);
  EXPECT_EQ(view_of(save_path()).section("Player1").at("player_money"), "777");
}

TEST_F(SaveTest, ClosingTheProgramSavesOnlyARunningGame) {
  struct Case {
    std::string_view what;
    void (*arrange)(engine::World& w);
    bool saved;
  };
  // Each entry without captures converts to a plain function pointer and runs after the game has
  // been entered and the shaft dug.
  const Case cases[] = {
      {"in the game", [](engine::World&) {}, true},
      {"in the main menu", [](engine::World& w) { w.enter_scene("menu_main"); }, false},
      {"in the options", [](engine::World& w) { w.enter_scene("menu_options"); }, false},
      {"after the pause cleared the game", [](engine::World& w) { frontend::destroyGameRoom(w); },
       false},
  };
  for (const Case& c : cases) {
    (void)w().storage().remove(core::kSaveFile);
    enter_game();
    dig_shaft(2);
    c.arrange(w());
    frontend::save_if_playing(w());
    EXPECT_EQ(persistence::save_exists(w()), c.saved) << c.what;
    if (c.saved) {
      const auto player = view_of(save_path()).section("Player1");
      // Two dug cells, at 200 and 250, leave the robot resting at y 250, which shows that the live
      // position was saved and not the start.
      EXPECT_EQ(player.at("player_lastPositionY"), "250") << c.what;
      EXPECT_EQ(view_of(save_path()).section("Blocks").size(), 6808u) << c.what;
    }
  }
}

TEST_F(SaveTest, TheAchievementsTrackerCyclesEvery901FramesAndMakesNoFile) {
  enter_game();
  s().player_money = 321;
  engine::Entity& tracker = w().create(Kind::achievements, 0, 0);
  EXPECT_EQ(tracker.field(3), 321);  // the money at its creation
  EXPECT_EQ(tracker.timers[1], 1);
  frames(1);
  EXPECT_EQ(tracker.timers[0], 900);
  // Timer 1 runs out on the first frame and sets timer 0 to 900; when that runs out 900 frames
  // later, timer 1 is back at 1. Together that is the cycle of 901.
  frames(900);
  EXPECT_EQ(tracker.timers[1], 1);
  EXPECT_FALSE(w().storage().exists(core::kAchievementsFile));
  // Its point box is never found by a probe of the save.
  EXPECT_NE(w().at_point(0, 0), &tracker);
}

}  // namespace
