#include "app/save_folder.h"

#include <system_error>

namespace app {

std::optional<engine::FolderLock> lock_save_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  engine::FolderLock lock = engine::FolderLock::take(folder);
  // Where no lock can be had (a platform or a file system without locks)
  // the game plays on as it did before there were locks, and says nothing:
  // the player can do nothing about it.
  if (lock.state() == engine::FolderLock::State::held_by_another) return std::nullopt;
  return lock;
}

}  // namespace app
