// The folder lock: one holder at a time, whether the other asker is this
// program or another one, released when its holder goes (however it ends).
#include "engine/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using State = engine::FolderLock::State;

// Gives each test a fresh folder in dir_ and a way to ask for it from a second process.
class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "rockbore-lock-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the template must be a writable string. A failure here
    // keeps the test body from running.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // What another program asking for the folder now is told.
  State asked_from_another_program() {
    const pid_t child = fork();
    if (child == 0) {
      const engine::FolderLock lock = engine::FolderLock::take(dir_);
      // _exit ends the child without returning into the test body. The state travels as the exit
      // status, which carries only 8 bits, so State's values must stay within 0 to 255.
      _exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<State>(WEXITSTATUS(status));
  }
  fs::path dir_;
};

TEST_F(FolderLockTest, OneHolderAtATimeInThisProgramAndAnother) {
  {
    const engine::FolderLock first = engine::FolderLock::take(dir_);
    ASSERT_EQ(first.state(), State::held) << first.why();
    EXPECT_EQ(first.why(), "");
    const engine::FolderLock second = engine::FolderLock::take(dir_);
    EXPECT_EQ(second.state(), State::held_by_another);
    EXPECT_NE(second.why().find(dir_.string()), std::string::npos) << second.why();
    EXPECT_EQ(asked_from_another_program(), State::held_by_another);
    // Nothing was added to the folder.
    EXPECT_TRUE(fs::is_empty(dir_));
  }
  EXPECT_EQ(asked_from_another_program(), State::held);
  // The child above took the lock and ended without running its destructor, so this also checks
  // that the end of a process gives the folder back.
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held);
}

TEST_F(FolderLockTest, AMovedLockStaysHeldUntilItsLastOwnerGoes) {
  engine::FolderLock moved;
  EXPECT_EQ(moved.state(), State::unsupported);
  {
    engine::FolderLock taken = engine::FolderLock::take(dir_);
    moved = std::move(taken);
  }
  // taken was destroyed at the brace, and its destructor must not release what it handed over.
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held_by_another);
  engine::FolderLock again = std::move(moved);
  EXPECT_FALSE(moved.held());  // NOLINT(bugprone-use-after-move): moved-from holds nothing
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held_by_another);
  // Assigning an empty lock over the holder must release the folder at once, though the variable
  // lives on.
  again = engine::FolderLock();
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held);
}

TEST_F(FolderLockTest, AHolderKilledReleasesTheFolder) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const engine::FolderLock lock = engine::FolderLock::take(dir_);
    const char c = lock.held() ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried for the lock; without this wait the take() below could get in
  // first.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held_by_another);
  kill(holder, SIGKILL);
  // kill() only sends the signal. Waiting for the child makes sure it has ended before the folder
  // is asked for again.
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held);
}

TEST_F(FolderLockTest, WhatCannotBeLockedIsNotHeldAndSaysWhy) {
  std::ofstream(dir_ / "file") << "x";
  for (const fs::path& p : {dir_ / "missing", dir_ / "file"}) {
    const engine::FolderLock lock = engine::FolderLock::take(p);
    EXPECT_EQ(lock.state(), State::unsupported) << p;
    EXPECT_NE(lock.why().find(p.string()), std::string::npos) << lock.why();
  }
}

}  // namespace
