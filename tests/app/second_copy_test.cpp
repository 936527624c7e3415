// Two real programs on one save folder: the game in a window (SDL's offscreen
// video driver stands in for a display) holds the folder, and a second copy
// of the game or a scenario console started on it says so, ends with status 1
// and leaves every file as it was. Once the first is gone the folder is free.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/identity.h"
#include "engine/folder_lock.h"
#include "tests/app/child_program.h"

namespace {

namespace fs = std::filesystem;

using testing_support::program;
std::string read_file(const fs::path& p) { return testing_support::read_whole_file(p); }

// Every file in the folder with its bytes and its change time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> folder_now(const fs::path& dir) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    files[e.path().filename().string()] = {read_file(e.path()), e.last_write_time()};
  }
  return files;
}

class SecondCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "rockbore-second-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    saves_ = dir_ / "saves";
    fs::create_directory(saves_);
  }
  void TearDown() override {
    if (first_ > 0) {
      kill(first_, SIGKILL);
      waitpid(first_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Starts the program with the arguments after its name; stdout and stderr
  // go to files named after `tag`. No display is reachable: a message box
  // could otherwise wait for a click.
  pid_t start(const std::string& tag, std::vector<std::string> args) {
    args.insert(args.begin(), program().string());
    const fs::path out = dir_ / (tag + ".out");
    const fs::path err = dir_ / (tag + ".err");
    const pid_t child = testing_support::start_child(args, out, err, [] {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // In a sanitizer build: what the video driver's unloaded libraries kept
      // shows as leaks of unknown modules; this test is about the files.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    });
    return child;
  }
  // Runs it to its end: the exit status (-1 for a signal) and its stderr.
  std::pair<int, std::string> run(const std::string& tag, const std::vector<std::string>& args) {
    const pid_t child = start(tag, args);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir_ / (tag + ".err"))};
  }
  // Starts the game in its window and waits until it holds the folder.
  void start_first() {
    first_ = start("first", {"--save-dir", saves_.string(), "--seed", "1"});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::FolderLock::take(saves_).state() != engine::FolderLock::State::held_by_another) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << read_file(dir_ / "first.err");
      int status = 0;
      ASSERT_EQ(waitpid(first_, &status, WNOHANG), 0)
          << "the first program ended: " << read_file(dir_ / "first.err");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  fs::path script(const std::string& text) {
    const fs::path p = dir_ / "t.scn";
    std::ofstream(p) << text;
    return p;
  }
  fs::path save(std::string_view suffix = "") const {
    return saves_ / (std::string(core::kSaveFile) + std::string(suffix));
  }

  fs::path dir_, saves_;
  pid_t first_ = -1;
};

constexpr std::string_view kMessage = "The game is already running with this save folder.";

TEST_F(SecondCopyTest, ASecondProgramOnTheFolderSaysSoAndTouchesNothing) {
  std::ofstream(save()) << "[Player1]\nplayer_money=4321\n";
  std::ofstream(save(".bak")) << "[Player1]\nplayer_money=1234\n";
  start_first();
  const auto before = folder_now(saves_);

  // A console that would write, and a second window that would play.
  const fs::path writes = script("ini write Player1 player_money 1\nini delete\n");
  struct Second {
    std::string tag;
    std::vector<std::string> args;
  };
  const Second seconds[] = {
      {"console", {"--script", writes.string(), "--save-dir", saves_.string()}},
      {"window", {"--save-dir", saves_.string(), "--scene", "room_default"}},
  };
  for (const Second& second : seconds) {
    SCOPED_TRACE(second.tag);
    const auto [status, err] = run(second.tag, second.args);
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(kMessage), std::string::npos) << err;
    EXPECT_EQ(folder_now(saves_), before);
  }

  // The first one plays on and saves when it is closed; then the folder is free.
  kill(first_, SIGTERM);
  int status = 0;
  waitpid(first_, &status, 0);
  first_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(dir_ / "first.err");
  const auto [after, err] =
      run("after", {"--script", script("expect ini(Player1,player_money) == 4321\n").string(),
                    "--save-dir", saves_.string()});
  EXPECT_EQ(after, 0) << err << read_file(dir_ / "after.out");
}

}  // namespace
