// The folder lock where no platform file gives one yet (Windows): no lock is
// taken, and the program goes on without it. A platform that gets its own
// file leaves this one.
#if defined(_WIN32) && !defined(__EMSCRIPTEN__)

#include "engine/folder_lock.h"

namespace engine {

FolderLock FolderLock::take(const std::filesystem::path&) {
  FolderLock lock;
  lock.why_ = "folder locks are not supported here";
  return lock;
}

void FolderLock::release() { token_ = -1; }

}  // namespace engine

#endif
