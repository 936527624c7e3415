// The program started in a scene of its choice (`--scene`): the keys work
// from the first frame, as they do once the main menu has given them codes.
#include "core/session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/identity.h"
#include "core/kinds.h"
#include "engine/input.h"
#include "tests/core/game_fixture.h"

namespace {

using core::Kind;

class ProgramStart : public testing_support::GameFixture {};

TEST_F(ProgramStart, InTheGameSceneMOpensTheToolbarAndEscapePauses) {
  session().start_program("room_default");
  frames(10);

  key_tap(engine::key::letter('M'));
  frames(1);
  EXPECT_EQ(w().count(Kind::shop_specials_toolbar), 1);

  input().key_down(engine::key::escape);
  frames(2);
  input().key_up(engine::key::escape);
  EXPECT_EQ(w().scene_name(), "menu_options");
  EXPECT_TRUE(std::filesystem::exists(save_dir() / core::kSaveFile));
}

// The main menu clears the keys at its entry and gives them codes a frame later.
TEST_F(ProgramStart, InTheMainMenuTheKeysStillComeAFrameLate) {
  session().start_program("menu_main");
  EXPECT_EQ(s().k_menu, 0);
  EXPECT_EQ(s().k_special, 0);
  frames(1);
  EXPECT_EQ(s().k_menu, engine::key::escape);
  EXPECT_EQ(s().k_special, engine::key::letter('M'));
}

}  // namespace
