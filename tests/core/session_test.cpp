// The program started in a scene of its choice (`--scene`): the keys work
// from the first frame, as they do once the main menu has given them codes.
#include "core/session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "core/identity.h"
#include "core/kinds.h"
#include "engine/draw_list.h"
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

// Neither HOME nor XDG_DATA_HOME, and a user the password database does not
// know: the game plays without saving, and the pause says so where it would
// say the game was saved; Resume goes on from the game as it was. Nothing is
// written in the folder the program was started from.
TEST(NoHomeFolder, TheGamePlaysOnWithoutSavingAndThePauseSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a user the system does not know";
  std::string templ = (std::filesystem::temp_directory_path() / "rockbore-nohome-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  const std::filesystem::path start_folder = templ;
  std::filesystem::permissions(start_folder, std::filesystem::perms(0777));
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    if (chdir(start_folder.c_str()) != 0 || setuid(54321) != 0) _exit(10);
    engine::RecordingAudio audio(assets::kSounds, 60);
    core::Session session(audio, {.save_dir = {}, .seed = 1});
    session.start_program("room_default");
    engine::World& w = session.world();
    for (int i = 0; i < 10; ++i) w.frame();
    session.state().player_money = 777;
    session.input().key_down(engine::key::escape);
    w.frame();
    w.frame();
    session.input().key_up(engine::key::escape);
    w.frame();
    if (w.scene_name() != "menu_options") _exit(11);
    int said = 0;
    for (const auto& cmd : w.draw_list().world) {
      const auto* t = std::get_if<engine::TextCmd>(&cmd);
      if (t != nullptr && t->text == "Could not save the game: no folder to save in") ++said;
    }
    if (said != 1) _exit(12);
    session.state().player_money = 0;
    w.enter_scene("room_default");
    w.frame();
    _exit(session.state().player_money == 777 ? 0 : 13);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::is_empty(start_folder));
  std::filesystem::remove_all(start_folder);
}

}  // namespace
