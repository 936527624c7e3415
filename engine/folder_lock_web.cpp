// The folder lock in a browser: one tab of the game at a time. The page takes
// a Web Lock before the program starts (web/pre.js) and holds it while it is
// open; the save folder's lock is held when this page holds it, and held by
// another when another tab of the game does. Without a page (the console
// under Node) or without Web Locks there is none to take.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/folder_lock.h"

namespace engine {

FolderLock FolderLock::take(const std::filesystem::path&) {
  FolderLock lock;
  // clang-format off
  const int tab = EM_ASM_INT({
    var tab = typeof Module !== 'undefined' && Module['rockboreTab'];
    return tab === 'held' ? 1 : tab === 'another' ? 2 : 0;
  });
  // clang-format on
  if (tab == 1) {
    lock.state_ = State::held;
    lock.why_.clear();
    lock.token_ = 1;
  } else if (tab == 2) {
    lock.state_ = State::held_by_another;
    lock.why_ = "the game is open in another tab";
  } else {
    lock.why_ = "no Web Locks here";
  }
  return lock;
}

// The page holds its Web Lock until it goes away (or lets go on page-hide).
void FolderLock::release() { token_ = -1; }

}  // namespace engine

#endif
