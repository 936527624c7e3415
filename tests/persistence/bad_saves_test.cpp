// Every file under tests/data/saves is a save that the game did not write:
// truncated, binary, hand-edited or hostile. Each goes through the INI reader
// and then through the game (the terrain restores from it, the robot loads
// it, frames run); nothing may crash or leave a NaN, and what cannot be read
// takes its default. Some files also pin down what they must load as.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/identity.h"
#include "persistence/save.h"
#include "persistence/save_keys.h"
#include "tests/core/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::Kind;

const fs::path kCorpus = fs::path(ROCKBORE_TEST_DATA) / "saves";

std::vector<fs::path> corpus_files() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class BadSavesTest : public testing_support::GameFixture {
 protected:
  // The file is the save, alone: the .bak an earlier case's save left would
  // stand in for a damaged one.
  void load(const fs::path& file) {
    fs::copy_file(file, save_dir() / std::string(core::kSaveFile),
                  fs::copy_options::overwrite_existing);
    fs::remove(save_dir() / (std::string(core::kSaveFile) + ".bak"));
    w().storage().forget();
    enter_game();
  }

 public:
  // For the expectation table below.
  [[nodiscard]] std::optional<Kind> kind_at_cell(double x, double y) { return kind_at(x, y); }
  [[nodiscard]] int count(Kind kind) { return w().count(kind); }
};

using Check = std::function<void(BadSavesTest&, core::GameState&, engine::Entity& robot)>;

// What a file must load as, checked right after the game scene is entered.
const std::map<std::string, Check>& expectations() {
  static const std::map<std::string, Check> table = {
      {"crlf_bom.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity& r) {
         EXPECT_EQ(s.player_health, 64);
         EXPECT_EQ(s.player_money, 777);
         EXPECT_EQ(s.build_level(), 2);
         EXPECT_EQ(s.player_shop_special[4].level, 4);
         EXPECT_EQ(s.musicVolume, 0.25);
         EXPECT_EQ(s.soundVolume, 0.75);
         EXPECT_EQ(r.x(), 450);
       }},
      {"duplicate_keys.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity&) {
         EXPECT_EQ(s.player_money, 200);
         EXPECT_EQ(s.player_health, 90);
         EXPECT_EQ(s.player_shop_special[4].level, 6);
       }},
      {"not_numbers.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity& r) {
         EXPECT_EQ(s.player_money, 0);
         EXPECT_EQ(s.player_health, 100);
         EXPECT_EQ(s.player_shop_special[2].level, 1);
         EXPECT_EQ(s.player_shop_special[4].level, 0);
         EXPECT_EQ(s.build_level(), 1);
         EXPECT_EQ(s.musicVolume, 0.5);
         EXPECT_EQ(r.x(), 950);
         EXPECT_EQ(r.y(), 150);
       }},
      {"not_finite.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity& r) {
         EXPECT_EQ(s.player_money, 0);
         EXPECT_EQ(s.player_health, 100);
         EXPECT_EQ(s.player_shop_special[4].level, 0);
         EXPECT_EQ(s.game_time, 0);
         EXPECT_EQ(s.soundVolume, 0.5);
         EXPECT_EQ(r.x(), 950);
         EXPECT_EQ(r.y(), 150);
       }},
      {"odd_levels.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity&) {
         // Levels are kept as stored; the code that indexes a table by one clamps it.
         EXPECT_EQ(s.build_level(), 6);
         EXPECT_EQ(s.energy_level(), 0);
         EXPECT_EQ(s.player_shop_special[4].level, 100);
       }},
      {"build_level_not_positive.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity&) {
         // A level at or below 0 would cap the health at 0 and kill the robot.
         EXPECT_EQ(s.build_level(), 1);
         EXPECT_EQ(s.player_health, 80);
         EXPECT_EQ(s.energy_level(), 2);
       }},
      {"huge_values.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity&) {
         // A build level this high would make the health cap infinite: it reads as unreadable.
         EXPECT_EQ(s.build_level(), 1);
         EXPECT_EQ(s.player_shop_special[4].level, 1e18);
       }},
      {"truncated_in_blocks.ini",
       [](BadSavesTest& t, core::GameState& s, engine::Entity&) {
         EXPECT_EQ(s.player_money, 2500);
         EXPECT_EQ(s.build_level(), 2);
         // Cells past the cut are missing: they stay as the scene places them.
         EXPECT_EQ(t.kind_at_cell(75, 2025), Kind::copper);
         EXPECT_EQ(t.kind_at_cell(975, 3025), std::nullopt);  // dug deep before the save
         EXPECT_EQ(t.kind_at_cell(975, 14975), Kind::dirt50000);
       }},
      {"truncated_in_header.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity&) {
         EXPECT_EQ(s.player_money, 2500);
         EXPECT_EQ(s.build_level(), 1);  // the "Shop" section was cut off
       }},
      {"missing_sections.ini",
       [](BadSavesTest& t, core::GameState& s, engine::Entity& r) {
         EXPECT_EQ(s.player_money, 0);
         EXPECT_EQ(r.y(), 400);
         // The robot's own cell was cleared on loading.
         EXPECT_EQ(t.kind_at_cell(975, 425), Kind::player);
       }},
      {"long_lines.ini",
       [](BadSavesTest&, core::GameState& s, engine::Entity&) {
         EXPECT_EQ(s.player_money, 0);  // 100,000 nines are no double
         EXPECT_EQ(s.player_shop_special[4].level, 3);
       }},
      {"position_far_away.ini",
       [](BadSavesTest&, core::GameState&, engine::Entity& r) {
         EXPECT_EQ(r.x(), 950);
         EXPECT_EQ(r.y(), 150);
       }},
      {"position_outside.ini",
       [](BadSavesTest&, core::GameState&, engine::Entity& r) {
         EXPECT_EQ(r.x(), 950);
         EXPECT_EQ(r.y(), 150);
       }},
      {"every_cell_dug.ini",
       [](BadSavesTest& t, core::GameState&, engine::Entity&) {
         EXPECT_EQ(t.kind_at_cell(975, 5025), std::nullopt);
         EXPECT_EQ(t.count(Kind::dirt10000), 0);
         // The three start-area stones clear into dirt and stay so.
         for (double x : {575, 625, 675}) EXPECT_EQ(t.kind_at_cell(x, 225), Kind::dirt) << x;
       }},
      {"every_cell_stone.ini",
       [](BadSavesTest& t, core::GameState&, engine::Entity&) {
         for (double x : {575, 625, 675}) EXPECT_EQ(t.kind_at_cell(x, 225), Kind::dirt) << x;
         EXPECT_EQ(t.kind_at_cell(975, 5025), Kind::stone);
       }},
      {"blocks_odd_keys.ini",
       [](BadSavesTest& t, core::GameState&, engine::Entity&) {
         // Only keys written exactly as the game writes them name a cell.
         EXPECT_EQ(t.kind_at_cell(75, 225), Kind::dirt);   // "75,225.0" names nothing
         EXPECT_EQ(t.kind_at_cell(125, 225), Kind::dirt);  // "125 , 225": inner spaces stay
         EXPECT_EQ(t.kind_at_cell(175, 225), std::nullopt);
         EXPECT_EQ(t.kind_at_cell(225, 225), Kind::dirt);    // "225,225,5" neither
         EXPECT_EQ(t.kind_at_cell(275, 225), Kind::dirt);    // "NONE" is no tag
         EXPECT_EQ(t.kind_at_cell(325, 225), std::nullopt);  // "none " trimmed
       }},
      {"hostile_tags.ini",
       [](BadSavesTest& t, core::GameState&, engine::Entity&) {
         for (double y = 225; y <= 625; y += 50) {
           EXPECT_EQ(t.kind_at_cell(975, y), Kind::dirt) << y;
         }
       }},
  };
  return table;
}

TEST_F(BadSavesTest, EveryExpectationNamesAFileOfTheCorpus) {
  for (const auto& [name, check] : expectations()) {
    EXPECT_TRUE(fs::is_regular_file(kCorpus / name)) << name;
  }
}

TEST_F(BadSavesTest, TheIniReaderTakesEveryFile) {
  const auto files = corpus_files();
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    fs::copy_file(file, save_dir() / "probe.ini", fs::copy_options::overwrite_existing);
    w().storage().forget();
    const engine::IniFile f = w().storage().open("probe.ini");
    for (const persistence::SaveKey& k : persistence::kSaveKeys) {
      const double v = f.read_real(k.section, k.key, k.def);
      EXPECT_TRUE(std::isfinite(v)) << file.filename() << " " << k.key;
      (void)f.read_text(k.section, k.key, "");
    }
    for (double y : {225, 7525, 14975}) {
      (void)f.read_text("Blocks", persistence::cell_key(575, y), "false");
    }
  }
}

TEST_F(BadSavesTest, TheGameLoadsEveryFileAndPlaysOn) {
  for (const fs::path& file : corpus_files()) {
    SCOPED_TRACE(file.filename().string());
    load(file);
    ASSERT_EQ(w().scene_name(), "room_default");
    engine::Entity& r = robot();
    if (auto it = expectations().find(file.filename().string()); it != expectations().end()) {
      it->second(*this, s(), r);
    }
    frames(30);
    EXPECT_TRUE(w().scene_name() == "room_default" || w().scene_name() == "menu_main");
    for (const core::NumberField& f : core::kNumberFields) {
      EXPECT_FALSE(std::isnan(s().*f.member)) << f.name;
    }
    if (engine::Entity* robot = w().first(Kind::player)) {
      EXPECT_TRUE(robot->x() >= 0 && robot->x() <= w().scene().width) << robot->x();
      EXPECT_TRUE(robot->y() >= 0 && robot->y() <= w().scene().height) << robot->y();
      // And the game saves again what it loaded.
      EXPECT_TRUE(persistence::saveGame(w()));
    }
  }
}

}  // namespace
