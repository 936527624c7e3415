// The program started in a scene of its choice (`--scene`): the keys work
// from the first frame, as they do once the main menu has given them codes.
#include "core/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "assets/catalog.h"
#include "core/identity.h"
#include "core/kinds.h"
#include "engine/headless/recording_audio.h"
#include "engine/input.h"

namespace {

using core::Kind;

class ProgramStart : public ::testing::Test {
 protected:
  ProgramStart() : audio_(assets::kSounds, 60) {
    std::string templ = (std::filesystem::temp_directory_path() / "rockbore-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    dir_ = templ;
    session_.emplace(audio_, core::Session::Options{.save_dir = dir_, .seed = 1});
  }
  ~ProgramStart() override {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session_->world().frame();
  }
  void key_tap(int code) {
    session_->input().key_down(code);
    frames(1);
    session_->input().key_up(code);
  }

  engine::RecordingAudio audio_;
  std::filesystem::path dir_;
  std::optional<core::Session> session_;
};

TEST_F(ProgramStart, InTheGameSceneMOpensTheToolbarAndEscapePauses) {
  session_->start_program("room_default");
  engine::World& w = session_->world();
  frames(10);

  key_tap(engine::key::letter('M'));
  frames(1);
  EXPECT_EQ(w.count(Kind::shop_specials_toolbar), 1);

  session_->input().key_down(engine::key::escape);
  frames(2);
  session_->input().key_up(engine::key::escape);
  EXPECT_EQ(w.scene_name(), "menu_options");
  EXPECT_TRUE(std::filesystem::exists(dir_ / core::kSaveFile));
}

// The main menu clears the keys at its entry and gives them codes a frame later.
TEST_F(ProgramStart, InTheMainMenuTheKeysStillComeAFrameLate) {
  session_->start_program("menu_main");
  core::GameState& s = session_->state();
  EXPECT_EQ(s.k_menu, 0);
  EXPECT_EQ(s.k_special, 0);
  frames(1);
  EXPECT_EQ(s.k_menu, engine::key::escape);
  EXPECT_EQ(s.k_special, engine::key::letter('M'));
}

}  // namespace
