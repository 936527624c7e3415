// The program itself on a disk that refuses it: run as a separate process (a
// scenario script through `rockbore --script`), under a file size limit, or as
// an unprivileged user where mode bits must stop it (these machines run the
// tests as root, which no mode bit stops). After each run the files on the
// disk are compared with what was there before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/identity.h"
#include "tests/app/child_program.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

using testing_support::program;

std::optional<fs::path> find_setpriv() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path p = fs::path(dir) / "setpriv";
    if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p;
  }
  return std::nullopt;
}

std::string read_file(const fs::path& p) { return testing_support::read_whole_file(p); }

// A save with a few values that tell one file from another.
std::string save_with_money(int money) {
  return "[Player1]\nplayer_money=" + std::to_string(money) +
         "\nplayer_lastPositionX=950\nplayer_lastPositionY=150\n[Settings]\nmusicVolume=0.5\n"
         "soundVolume=0.5\n";
}

struct Outcome {
  bool exited = false;  // ended by itself, not by a signal
  int status = -1;
  int signal = 0;
  std::string out, err;
};

class ProgramDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "rockbore-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    // An unprivileged user must reach the script and the save folder.
    fs::permissions(dir_, fs::perms(0755));
    saves_ = dir_ / "saves";
    fs::create_directory(saves_);
    fs::permissions(saves_, fs::perms(0777));
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(saves_, fs::perms(0777), ec);
    fs::remove_all(dir_, ec);
  }

  fs::path file(std::string_view suffix = "") const {
    return saves_ / (std::string(core::kSaveFile) + std::string(suffix));
  }
  void put(const fs::path& p, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    std::ofstream(p, std::ios::binary) << bytes;
    fs::permissions(p, mode);
  }

  // Runs a script as the program does; with `as_nobody` (when this process is
  // root) as an unprivileged user, through setpriv.
  Outcome run(std::string_view script, bool as_nobody, std::optional<rlim_t> file_size_limit = {}) {
    const fs::path scn = dir_ / "t.scn";
    put(scn, std::string(script));
    const fs::path out = dir_ / "out.txt";
    const fs::path err = dir_ / "err.txt";
    std::vector<std::string> args;
    if (as_nobody && geteuid() == 0) {
      args = {setpriv_->string(), "--reuid=" + std::to_string(kNobody),
              "--regid=" + std::to_string(kNobody), "--clear-groups"};
    }
    args.insert(args.end(), {program().string(), "--script", scn.string(), "--save-dir",
                             saves_.string(), "--seed", "1"});
    const pid_t child = testing_support::start_child(args, out, err, [&] {
      // The program must ignore the signal itself: what it inherits is the default.
      signal(SIGXFSZ, SIG_DFL);
      if (file_size_limit) {
        const rlimit lim{*file_size_limit, *file_size_limit};
        setrlimit(RLIMIT_FSIZE, &lim);
      }
    });
    Outcome r;
    int status = 0;
    waitpid(child, &status, 0);
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
  }

  // Permission cases need a user that mode bits stop.
  void need_unprivileged_user() {
    if (geteuid() != 0) return;  // already one
    setpriv_ = find_setpriv();
    if (!setpriv_)
      GTEST_SKIP() << "running as root and setpriv is not available to drop to an "
                      "unprivileged user, so mode bits cannot be tested";
  }

  fs::path dir_, saves_;
  std::optional<fs::path> setpriv_;
};

// Enters the game from the main menu, as a player does.
constexpr std::string_view kPlay =
    "scene menu_main\nframe 2\npointer down @menu_main_play\nframe\npointer up\nframe 31\n"
    "expect scene == room_default\n";
// Escape held for two frames: the save, then the options scene.
constexpr std::string_view kPause =
    "key down 27\nframe 2\nkey up 27\nframe\n"
    "expect scene == menu_options\n";
constexpr std::string_view kResume =
    "pointer down @menu_options_resume\nframe\npointer up\nframe 2\n"
    "expect scene == room_default\n";

TEST_F(ProgramDiskTest, ASaveThatCannotBeReadIsNeverRenamedOrTruncated) {
  need_unprivileged_user();
  if (IsSkipped()) return;
  const std::string locked = save_with_money(111);
  const std::string backup = save_with_money(222);
  put(file(), locked, fs::perms::none);
  put(file(".bak"), backup);

  // The main menu reads the volumes and the game loads: from the .bak.
  const Outcome first = run(std::string(kPlay) + "frame 2\nexpect player_money == 222\n", true);
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_NE(first.err.find(file().string() + " cannot be opened (Permission denied); reading " +
                           file(".bak").string() + " instead"),
            std::string::npos)
      << first.err;
  EXPECT_EQ(read_file(file()), locked);
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms::none);
  EXPECT_EQ(read_file(file(".bak")), backup);

  // A pause that saves replaces the unreadable file, and keeps the whole .bak.
  const Outcome second = run(std::string(kPlay) + "set player_money 333\n" + std::string(kPause) +
                                 "expect drawn(\"Your game has been saved.\") == 1\n",
                             true);
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_NE(read_file(file()).find("player_money=333"), std::string::npos);
  EXPECT_EQ(read_file(file(".bak")), backup);

  // Alone, it starts a new game and is left as it is.
  fs::remove(file(".bak"));
  put(file(), locked, fs::perms::none);
  const Outcome alone = run(std::string(kPlay) + "frame 2\nexpect player_money == 150\n", true);
  EXPECT_EQ(alone.status, 0) << alone.out << alone.err;
  EXPECT_NE(alone.err.find(file().string() + " cannot be opened (Permission denied); not read"),
            std::string::npos)
      << alone.err;
  EXPECT_EQ(read_file(file()), locked);
  EXPECT_FALSE(fs::exists(file(".bak")));
}

TEST_F(ProgramDiskTest, AReadOnlyFolderFailsThePauseAndResumeKeepsTheProgress) {
  need_unprivileged_user();
  if (IsSkipped()) return;
  const std::string saved = save_with_money(100);
  put(file(), saved);
  fs::permissions(saves_, fs::perms(0555));
  const Outcome r = run(std::string(kPlay) + "expect player_money == 100\nset player_money 777\n" +
                            std::string(kPause) +
                            "expect drawn(\"Could not save the game: permission denied\") == 1\n"
                            "expect drawn(\"Your game has been saved.\") == 0\n"
                            "set player_money 0\n" +
                            std::string(kResume) + "frame\nexpect player_money == 777\n",
                        true);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(file()), saved);
  fs::permissions(saves_, fs::perms(0777));
  EXPECT_EQ(std::distance(fs::directory_iterator(saves_), fs::directory_iterator()), 1);
}

TEST_F(ProgramDiskTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  const std::string saved = save_with_money(100);
  put(file(), saved);
  // A whole save is far above 16 KB.
  const Outcome r = run(std::string(kPlay) + "set player_money 777\n" + std::string(kPause) +
                            "expect drawn(\"Could not save the game: file too large\") == 1\n"
                            "set player_money 0\n" +
                            std::string(kResume) + "frame\nexpect player_money == 777\n",
                        false, rlim_t{16} << 10);
  EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(file()), saved);
  EXPECT_FALSE(fs::exists(file(".tmp")));
}

// A main save that holds no game (junk, a file cut short) beside a whole
// .bak, through the real menus: the .bak's game comes back, money, levels and
// dug cells, and the pause's save replaces the junk without pushing the .bak
// out. The pause after that keeps that save as the .bak.
TEST_F(ProgramDiskTest, AJunkSaveYieldsToAWholeBakThatOutlivesThePause) {
  constexpr std::string_view kDigTwo = "remove 75 275\nremove 1125 325\n";
  constexpr std::string_view kTheGame =
      "expect player_money == 5000\nexpect player_shop_robot[0][2] == 4\n"
      "expect at(75,275) == none\nexpect at(1125,325) == none\nexpect at(125,275) != none\n";
  const Outcome made =
      run(std::string(kPlay) + "set player_money 5000\nset player_shop_robot[0][2] 4\n" +
              std::string(kDigTwo) + std::string(kPause),
          false);
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string good = read_file(file());
  ASSERT_NE(good.find("player_money=5000"), std::string::npos);

  std::string junk(4096, '\0');
  unsigned noise = 7;
  for (char& c : junk) c = static_cast<char>((noise = noise * 1103515245 + 12345) >> 16);
  struct Case {
    std::string_view what;
    std::string main;
  };
  const Case cases[] = {
      {"NUL bytes", std::string(2048, '\0')},
      {"binary junk", junk},
      {"cut to 40 bytes", good.substr(0, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(file(), c.main);
    put(file(".bak"), good);
    const Outcome back = run(std::string(kPlay) + std::string(kTheGame) + std::string(kPause) +
                                 "expect drawn(\"Your game has been saved.\") == 1\n",
                             false);
    EXPECT_EQ(back.status, 0) << back.out << back.err;
    EXPECT_NE(back.err.find(file().string() + " is damaged"), std::string::npos) << back.err;
    EXPECT_EQ(read_file(file(".bak")), good);
    const std::string paused = read_file(file());
    EXPECT_NE(paused.find("player_money=5000"), std::string::npos);

    // The next pause keeps that save as the .bak, and the game is still there.
    const Outcome again =
        run(std::string(kPlay) + std::string(kTheGame) + std::string(kPause), false);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.err.find("is damaged"), std::string::npos) << again.err;
    EXPECT_EQ(read_file(file(".bak")), paused);
  }
}

}  // namespace
