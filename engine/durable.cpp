#include "engine/durable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

// One hand-over to IndexedDB runs at a time; a request made while one runs is
// served by one more once it ends, so the last write is always included.
bool running = false;
bool again = false;
Durability outcome = Durability::done;

void start_flush() {
  // Only the page mounts its save folder in IndexedDB; elsewhere (the
  // console under Node writes straight to the disk) there is nothing to do.
  // clang-format off
  const int started = EM_ASM_INT({
    if (!Module['rockboreSaveMount']) return 0;
    // The page stamps what it hands over, to tell its copies apart by age.
    if (Module['rockboreStamp']) Module['rockboreStamp']();
    FS.syncfs(false, function(err) {
      if (err) console.error('rockbore: the saves could not be stored: ' + err);
      Module['_rockbore_durable_answer'](err ? 0 : 1);
    });
    return 1;
  });
  // clang-format on
  running = started != 0;
  again = false;
  outcome = running ? Durability::pending : Durability::done;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void rockbore_durable_answer(int ok) {
  running = false;
  if (again) {
    start_flush();
    return;
  }
  outcome = ok != 0 ? Durability::done : Durability::failed;
}

void make_durable() {
  if (running) {
    again = true;
    outcome = Durability::pending;
    return;
  }
  start_flush();
}

Durability durability() { return outcome; }

#else

void make_durable() {}
Durability durability() { return Durability::done; }

#endif

}  // namespace engine
