// Every number key of a save holding each value a hand edit or a broken disk
// can give it: the game enters, plays 600 frames (digging, the specials, a
// sale, its own TNT) and pauses with every value finite; entering and playing
// never rewrite the file; and the pause writes nothing its own reader refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/identity.h"
#include "economy/shop.h"
#include "economy/specials.h"
#include "engine/number_text.h"
#include "engine/storage.h"
#include "persistence/save.h"
#include "persistence/save_keys.h"
#include "player/robot.h"
#include "tests/core/game_fixture.h"

namespace persistence {
// A case's name in a failure, not its bytes.
void PrintTo(const SaveKey& k, std::ostream* os) { *os << k.key; }
}  // namespace persistence

namespace {

namespace fs = std::filesystem;
using core::Kind;

constexpr std::string_view kHostileValues[] = {
    "nan", "-nan", "inf", "-inf", "-0", "1e308", "-1e308", "1.7976931348623157e308", "-7", "1e18",
};

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class HostileValuesTest : public testing_support::GameFixture,
                          public ::testing::WithParamInterface<persistence::SaveKey> {
 protected:
  fs::path save() const { return save_dir() / std::string(core::kSaveFile); }

  // A saved game on the surface beside the shop, with a load in the hold and
  // three of each special: what the frames below use.
  std::string base_save() {
    enter_game();
    frames(2);
    for (core::ShopRow& row : s().player_shop_special) row.level = 3;
    s().player_cargo_diamond = 2;
    s().player_cargo_coal = 3;
    EXPECT_TRUE(persistence::saveGame(w()));
    return read_file(save());
  }

  // The save with one key's value replaced.
  static std::string with_value(const std::string& text, std::string_view key,
                                std::string_view value) {
    const std::string head = "\n" + std::string(key) + "=";
    const std::size_t at = text.find(head);
    EXPECT_NE(at, std::string::npos) << key;
    const std::size_t end = text.find('\n', at + head.size());
    return text.substr(0, at + head.size()) + std::string(value) + text.substr(end);
  }

  void expect_all_finite(std::string_view when) {
    for (const core::NumberField& f : core::kNumberFields) {
      EXPECT_TRUE(std::isfinite(s().*f.member)) << when << ": " << f.name << " = " << s().*f.member;
    }
    for (const auto* table : {&s().player_shop_robot, &s().player_shop_mining}) {
      for (const core::ShopRow& row : *table) {
        EXPECT_TRUE(std::isfinite(row.owned) && std::isfinite(row.level))
            << when << ": " << row.name;
      }
    }
    for (const core::ShopRow& row : s().player_shop_special) {
      EXPECT_TRUE(std::isfinite(row.owned) && std::isfinite(row.level)) << when << ": " << row.name;
    }
    if (const engine::Entity* r = w().first(Kind::player)) {
      EXPECT_TRUE(r->x() >= 0 && r->x() <= w().scene().width) << when << ": x " << r->x();
      EXPECT_TRUE(r->y() >= 0 && r->y() <= w().scene().height) << when << ": y " << r->y();
    }
  }

  // 600 frames of play: the specials one by one, a flight, a dig under the
  // robot, a sale.
  void play() {
    using Use = void (*)(engine::World&);
    const Use uses[] = {economy::useEnergyBar, economy::useFirstAidKit, economy::useTNT};
    for (int i = 0; i < 600 && w().first(Kind::player) != nullptr; ++i) {
      if (i % 100 == 10) uses[(i / 100) % 3](w());
      if (i == 250 || i == 450) {
        const engine::Entity& r = robot();
        tap(r.x() + 25, r.y() + 75);
      }
      if (i == 300) input().key_down(player::kJumpKey);
      if (i == 340) input().key_up(player::kJumpKey);
      if (i == 500) economy::sell_cargo(s());
      frames(1);
      if (i % 50 == 0) expect_all_finite("frame " + std::to_string(i));
    }
  }
};

TEST_P(HostileValuesTest, TheGamePlaysOnWithFiniteValuesAndSavesOnlyWhatItReads) {
  const persistence::SaveKey& key = GetParam();
  const std::string base = base_save();
  for (const std::string_view value : kHostileValues) {
    SCOPED_TRACE(std::string(key.key) + "=" + std::string(value));
    const std::string text = with_value(base, key.key, value);
    { std::ofstream(save(), std::ios::binary | std::ios::trunc) << text; }
    fs::remove(save_dir() / (std::string(core::kSaveFile) + ".bak"));
    w().storage().forget();
    struct stat before {};
    ASSERT_EQ(stat(save().c_str(), &before), 0);
    session().start("room_default");
    expect_all_finite("entered");
    play();
    expect_all_finite("played");

    if (w().first(Kind::player) == nullptr) {
      // Only a dead robot leaves the game, and death deletes the save.
      EXPECT_EQ(w().scene_name(), "menu_main");
      EXPECT_FALSE(fs::exists(save()));
      continue;
    }
    // Reading wrote nothing.
    struct stat after {};
    ASSERT_EQ(stat(save().c_str(), &after), 0);
    EXPECT_EQ(read_file(save()), text);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    ASSERT_TRUE(persistence::saveGame(w()));
    const std::string written = read_file(save());
    for (const persistence::SaveKey& k : persistence::kSaveKeys) {
      const std::optional<std::string> v = engine::ini_lookup(written, k.section, k.key);
      ASSERT_TRUE(v.has_value()) << k.key;
      const std::optional<double> n = engine::parse_real(*v);
      EXPECT_TRUE(n && std::isfinite(*n)) << k.key << "=" << *v;
    }
  }
}

std::string key_name(const ::testing::TestParamInfo<persistence::SaveKey>& info) {
  return std::string(info.param.key);
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostileValuesTest, ::testing::ValuesIn(persistence::kSaveKeys),
                         key_name);

}  // namespace
