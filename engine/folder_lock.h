// One program per folder: an advisory lock that a program takes on a folder
// (its save folder) and holds for as long as the FolderLock lives. A second
// program that asks for the same folder is told that another holds it, and
// waits for nothing. Advisory: it keeps out only programs that ask for it,
// and adds no file to the folder.
//
// Each platform answers in its own source file: POSIX flock() on the folder's
// own descriptor (folder_lock_posix.cpp), a named mutex on Windows
// (folder_lock_windows.cpp), and in a browser the page's Web Lock, one tab of
// the game at a time (folder_lock_web.cpp).
//
//   engine::FolderLock lock = engine::FolderLock::take(folder);
//   switch (lock.state()) {
//     case engine::FolderLock::State::held: ...                 // go on
//     case engine::FolderLock::State::held_by_another: ...      // refuse to run
//     case engine::FolderLock::State::unsupported: ...          // go on; lock.why() says why
//   }
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class State {
    held,             // this program holds the folder until the lock is destroyed
    held_by_another,  // another program (or another FolderLock here) holds it
    unsupported,      // no lock could be taken for any other reason (the folder is
                      // missing, its file system has no locks): nothing is held
  };

  // Takes the lock on an existing folder without waiting. The answer is final:
  // a lock that is held elsewhere is not taken later.
  [[nodiscard]] static FolderLock take(const std::filesystem::path& folder);

  FolderLock() = default;  // holds nothing (`unsupported`)
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();  // releases a held lock

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] bool held() const { return state_ == State::held; }
  // One line on why the lock is not held ("" when held): the system's reason
  // for `unsupported`.
  [[nodiscard]] const std::string& why() const { return why_; }

 private:
  // Each platform's file defines take() and release(): release() gives up
  // what token_ holds and sets it to -1.
  void release();
  State state_ = State::unsupported;
  std::string why_ = "no lock was asked for";
  // What the platform holds the lock by (a descriptor, a handle, a lock
  // name's number); -1 for nothing.
  long long token_ = -1;
};

}  // namespace engine
