// A pause whose save cannot reach the disk: the options scene says so in the
// saved notice's place, Resume goes on from what the save tried to write, the
// files on the disk stay as they were, and the held save goes out as soon as
// the disk takes it again (a later pause, or closing the program).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/identity.h"
#include "engine/storage.h"
#include "frontend/lifecycle.h"
#include "frontend/menus.h"
#include "frontend/volume.h"
#include "persistence/save.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::Kind;

// A disk whose writes, or whose creation of new files, fail with one error.
class RefusingDisk : public engine::Disk {
 public:
  enum class Refuses { writes, new_files };
  RefusingDisk(Refuses what, int error) : what_(what), error_(error) {}
  int open(const char* path, int flags, mode_t mode) override {
    if (what_ == Refuses::new_files && (flags & O_CREAT) != 0) return fail();
    return Disk::open(path, flags, mode);
  }
  ssize_t write(int fd, const void* buf, std::size_t n) override {
    return what_ == Refuses::writes ? fail() : Disk::write(fd, buf, n);
  }

 private:
  int fail() const {
    errno = error_;
    return -1;
  }
  Refuses what_;
  int error_;
};

// What stands at a name on the disk: its type, and its bytes when a file.
struct OnDisk {
  fs::file_type type = fs::file_type::not_found;
  std::string bytes;
  bool operator==(const OnDisk&) const = default;
};

OnDisk on_disk(const fs::path& p) {
  std::error_code ec;
  OnDisk d{.type = fs::symlink_status(p, ec).type(), .bytes = {}};
  if (d.type == fs::file_type::regular) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    d.bytes = s.str();
  }
  return d;
}

class FailedSaveTest : public frontend_test::FrontendFixture {
 public:
  // For the cases' set-ups.
  fs::path folder() const { return save_dir(); }
  fs::path file(std::string_view suffix = "") const {
    return save_dir() / (std::string(core::kSaveFile) + std::string(suffix));
  }

 protected:
  FailedSaveTest() {
    w().storage().set_report(
        [this](std::string_view line) { reports_ += std::string(line) + '\n'; });
  }

  [[nodiscard]] std::map<std::string, OnDisk> snapshot() const {
    std::map<std::string, OnDisk> m{{"folder", on_disk(save_dir())}};
    for (const char* suffix : {"", ".bak", ".tmp", ".bak.tmp"}) m[suffix] = on_disk(file(suffix));
    return m;
  }

  // Escape held for two frames, as a player presses it.
  void pause() {
    input().key_down(27);
    frames(2);
    input().key_up(27);
    frames(1);
  }
  void resume() {
    click(Kind::menu_options_resume);
    frames(2);
  }
  // The notice drawn in the saved notice's place (x − 100, y of the options controller).
  [[nodiscard]] std::optional<std::string> notice() {
    const engine::Entity* options = w().first(Kind::options);
    if (options == nullptr) return std::nullopt;
    for (const auto& cmd : w().draw_list().world) {
      const auto* t = std::get_if<engine::TextCmd>(&cmd);
      if (t != nullptr && t->x == options->x() - 100 && t->y == options->y()) return t->text;
    }
    return std::nullopt;
  }

  // Progress since the last save: money, cargo, a dug cell far down.
  void make_progress() {
    w().activate_all();
    clear(500, 1000);
    s().player_money = 777;
    s().player_cargo_coal = 3;
  }
  void forget_progress() {
    s().player_money = 0;
    s().player_cargo_coal = 0;
  }
  void expect_progress() {
    EXPECT_EQ(s().player_money, 777);
    EXPECT_EQ(s().player_cargo_coal, 3);
    w().activate_all();
    EXPECT_EQ(kind_at(525, 1025), std::nullopt);
  }

  std::string reports_;
};

TEST_F(FailedSaveTest, TheNoticeSaysTheSaveFailedAndResumeKeepsTheProgress) {
  struct Case {
    std::string_view what;
    std::optional<RefusingDisk> disk;    // a failure the disk makes
    void (*arrange)(FailedSaveTest& t);  // or one made with real files
    void (*undo)(FailedSaveTest& t);
    std::string_view reason;
  };
  const auto nothing = [](FailedSaveTest&) {};
  Case cases[] = {
      {"the disk is full", RefusingDisk(RefusingDisk::Refuses::writes, ENOSPC), nothing, nothing,
       "disk full"},
      {"the file size limit is reached", RefusingDisk(RefusingDisk::Refuses::writes, EFBIG),
       nothing, nothing, "file too large"},
      {"the folder is read-only", RefusingDisk(RefusingDisk::Refuses::new_files, EACCES), nothing,
       nothing, "permission denied"},
      {"the save is a folder", std::nullopt,
       [](FailedSaveTest& t) {
         fs::remove(t.file());
         fs::create_directory(t.file());
         std::ofstream(t.file() / "kept") << "x";
       },
       [](FailedSaveTest& t) { fs::remove_all(t.file()); }, "a folder is in the way"},
      {"a folder stands at the temporary name", std::nullopt,
       [](FailedSaveTest& t) {
         fs::create_directory(t.file(".tmp"));
         std::ofstream(t.file(".tmp") / "kept") << "x";
       },
       [](FailedSaveTest& t) { fs::remove_all(t.file(".tmp")); }, "a folder is in the way"},
      {"the save folder is a file", std::nullopt,
       [](FailedSaveTest& t) {
         fs::remove_all(t.folder());
         std::ofstream(t.folder()) << "not a folder";
       },
       [](FailedSaveTest& t) {
         fs::remove(t.folder());
         fs::create_directory(t.folder());
       },
       "the save folder is a file"},
  };
  start_menu();
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports_.clear();
    w().storage().use_disk(engine::system_disk());
    (void)w().storage().remove(core::kSaveFile);
    // Two good saves: the file and its .bak.
    click(Kind::menu_main_play);
    frames(31);
    ASSERT_EQ(w().scene_name(), "room_default");
    ASSERT_TRUE(persistence::saveGame(w()));
    s().player_money = 100;
    pause();
    ASSERT_EQ(notice(), frontend::kSavedNotice);
    resume();
    ASSERT_EQ(s().player_money, 100);

    c.arrange(*this);
    if (c.disk) w().storage().use_disk(*c.disk);
    const auto before = snapshot();
    make_progress();
    pause();
    ASSERT_EQ(w().scene_name(), "menu_options");
    EXPECT_EQ(notice(), std::string(frontend::kNotSavedNotice) + std::string(c.reason));
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(reports_.find("was not written"), std::string::npos) << reports_;

    // Resume builds the game from the save that failed, not from the stale file.
    forget_progress();
    resume();
    ASSERT_EQ(w().scene_name(), "room_default");
    expect_progress();

    // Closing tries again, and says on stderr that it failed.
    pause();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(frontend::save_if_playing(w()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(err.starts_with("rockbore: the game could not be saved: ")) << err;
    ASSERT_NE(persistence::save_failure(w()), nullptr);
    EXPECT_NE(err.find(persistence::save_failure(w())->what), std::string::npos) << err;
    EXPECT_EQ(snapshot(), before);

    // Once the disk takes it, the held save goes out whole.
    w().storage().use_disk(engine::system_disk());
    c.undo(*this);
    EXPECT_TRUE(frontend::save_if_playing(w()));
    frames(1);
    EXPECT_EQ(notice(), frontend::kSavedNotice);
    EXPECT_EQ(persistence::save_failure(w()), nullptr);
    // A new start reads it from the disk.
    w().storage().forget();
    w().enter_scene("room_default");
    frames(1);
    expect_progress();
    w().enter_scene("menu_main");
    frames(1);
  }
}

TEST_F(FailedSaveTest, ASliderMovedAfterAFailedSaveWritesTheWholeHeldSave) {
  start_menu();
  click(Kind::menu_main_play);
  frames(31);
  RefusingDisk full(RefusingDisk::Refuses::writes, ENOSPC);
  w().storage().use_disk(full);
  make_progress();
  pause();
  EXPECT_EQ(notice(), std::string(frontend::kNotSavedNotice) + "disk full");
  EXPECT_FALSE(fs::exists(file()));

  w().storage().use_disk(engine::system_disk());
  frontend::putSavedSoundVolume(w(), 0.25);
  frames(1);
  EXPECT_EQ(notice(), frontend::kSavedNotice);
  w().storage().forget();
  w().enter_scene("room_default");
  frames(1);
  expect_progress();
  EXPECT_EQ(s().soundVolume, 0.25);
}

// What saveGame writes is only the game's own sections and keys: what else
// the file had (a hand edit, junk) is not carried from save to save.
// A line added by hand or by a later version of the game is kept by the
// pause's save, where it stood; the game's own keys take their new values.
TEST_F(FailedSaveTest, ASaveKeepsTheKeysTheGameDoesNotWrite) {
  {
    std::ofstream out(file());
    out << "[Junk]\nj=1\n[Player1]\nplayer_money=5\nforeign=1\n[Blocks]\n9999,9999=obj_dirt\n";
  }
  w().storage().forget();
  enter_game();
  frames(1);
  EXPECT_EQ(s().player_money, 5);
  s().player_money = 7;
  ASSERT_TRUE(persistence::saveGame(w()));
  const std::string bytes = on_disk(file()).bytes;
  EXPECT_TRUE(bytes.starts_with("[Junk]\nj=1\n\n[Player1]\n")) << bytes.substr(0, 80);
  EXPECT_NE(bytes.find("\nplayer_money=7\nforeign=1\n"), std::string::npos);
  EXPECT_NE(bytes.find("\n[Blocks]\n9999,9999=obj_dirt\n75,225="), std::string::npos);
  // And they read back as the game wrote them.
  w().storage().forget();
  const engine::IniFile f = w().storage().open(core::kSaveFile);
  EXPECT_EQ(f.read_text("Player1", "foreign", "none"), "1");
  EXPECT_EQ(f.read_real("Player1", "player_money", 0), 7);
}

}  // namespace
