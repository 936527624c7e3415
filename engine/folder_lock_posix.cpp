// The folder lock on POSIX systems: flock() on a descriptor of the folder
// itself, so that no lock file is added to it. The lock goes with the
// descriptor: when the program ends in any way (kill -9 included) the system
// releases it. The descriptor is not inherited by programs started from here.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/folder_lock.h"

namespace engine {

FolderLock FolderLock::take(const std::filesystem::path& folder) {
  FolderLock lock;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    lock.why_ = folder.string() + " cannot be opened: " + std::strerror(errno);
    return lock;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    lock.state_ = State::held;
    lock.why_.clear();
    lock.token_ = fd;
    return lock;
  }
  const int error = errno;
  (void)::close(fd);
  if (error == EWOULDBLOCK) {
    lock.state_ = State::held_by_another;
    lock.why_ = folder.string() + " is locked by another program";
  } else {
    lock.why_ = folder.string() + " cannot be locked: " + std::strerror(error);
  }
  return lock;
}

void FolderLock::release() {
  if (token_ < 0) return;
  // Closing the descriptor drops the lock.
  (void)::close(static_cast<int>(token_));
  token_ = -1;
}

}  // namespace engine

#endif
