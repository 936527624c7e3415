// The folder lock: one holder at a time, whether the other asker is this
// program or another one, released when its holder goes (however it ends).
#include "engine/folder_lock.h"
#include "engine/paths.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using State = engine::FolderLock::State;

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = engine::make_temp_folder("rockbore-lock");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
#ifndef _WIN32  // another program by fork; under Windows, tests/windows/window_test.sh
  // What another program asking for the folder now is told.
  State asked_from_another_program() {
    const pid_t child = fork();
    if (child == 0) {
      const engine::FolderLock lock = engine::FolderLock::take(dir_);
      _exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<State>(WEXITSTATUS(status));
  }
#endif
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
#ifndef _WIN32
    EXPECT_EQ(asked_from_another_program(), State::held_by_another);
#endif
    // Nothing was added to the folder.
    EXPECT_TRUE(fs::is_empty(dir_));
  }
#ifndef _WIN32
  EXPECT_EQ(asked_from_another_program(), State::held);
#endif
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held);
}

TEST_F(FolderLockTest, AMovedLockStaysHeldUntilItsLastOwnerGoes) {
  engine::FolderLock moved;
  EXPECT_EQ(moved.state(), State::unsupported);
  {
    engine::FolderLock taken = engine::FolderLock::take(dir_);
    moved = std::move(taken);
  }
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held_by_another);
  engine::FolderLock again = std::move(moved);
  EXPECT_FALSE(moved.held());  // NOLINT(bugprone-use-after-move): moved-from holds nothing
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held_by_another);
  again = engine::FolderLock();
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held);
}

#ifndef _WIN32  // fork and kill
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
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held_by_another);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(engine::FolderLock::take(dir_).state(), State::held);
}
#endif

TEST_F(FolderLockTest, WhatCannotBeLockedIsNotHeldAndSaysWhy) {
  std::ofstream(dir_ / "file") << "x";
  for (const fs::path& p : {dir_ / "missing", dir_ / "file"}) {
    const engine::FolderLock lock = engine::FolderLock::take(p);
    EXPECT_EQ(lock.state(), State::unsupported) << p;
    EXPECT_NE(lock.why().find(p.string()), std::string::npos) << lock.why();
  }
}

}  // namespace
