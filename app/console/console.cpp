/*
 * Runs one scenario script from file to exit status. The script is read and parsed against the
 * game's own kinds, sounds, sprites and scenes first, so one with errors ends the run before a
 * save folder is made. Then the folder is prepared and locked, a session is started on it with
 * recording audio, and a Machine executes the commands. Results and the final tally go to stdout,
 * setup errors and run faults to stderr.
 */
#include "app/console/console.h"

#include <iostream>
#include <system_error>

#include "app/console/machine.h"
#include "app/console/parser.h"
#include "app/console/temp_folder.h"
#include "app/console/text_file.h"
#include "app/save_folder.h"
#include "assets/catalog.h"
#include "core/registry.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"

namespace console {

namespace {

std::optional<engine::FolderLock> lock_save_folder_or_say(const std::filesystem::path& folder,
                                                          const std::string& file) {
  std::optional<engine::FolderLock> lock = app::lock_save_folder(folder);
  if (!lock) std::cerr << file << ": " << app::kFolderInUse << " (" << folder.string() << ")\n";
  return lock;
}

}  // namespace

int run_script(const Options& options) {
  const std::string file = options.script.string();
  std::string why;
  const std::optional<std::string> read = read_regular_file(options.script, why);
  if (!read) {
    std::cerr << file << ": error: the script " << why << '\n';
    return 2;
  }
  const std::string& text = *read;
  std::error_code ec;

  const Vocabulary vocabulary = vocabulary_of(core::kinds(), assets::catalog(), core::scenes());
  const std::filesystem::path script_dir = options.script.parent_path();
  const Script script = parse_script(text, vocabulary, {.base_dir = script_dir});
  if (!script.errors.empty()) {
    for (const Diagnostic& d : script.errors) {
      std::cerr << file << ':' << d.line << ": error: " << d.message << '\n';
    }
    return 2;
  }

  // Declared before the lock and the session, so it is destroyed after them and the folder
  // outlives its users. It stays empty when the caller names a folder, which is then kept.
  std::optional<TempFolder> temp;
  std::filesystem::path save_dir = options.save_dir;
  if (save_dir.empty()) {
    temp.emplace();
    save_dir = temp->path();
    if (save_dir.empty()) {
      std::cerr << file << ": error: cannot make a temporary save folder\n";
      return 2;
    }
  } else if (std::filesystem::create_directories(save_dir, ec); ec) {
    std::cerr << file << ": error: cannot make the save folder " << save_dir.string() << ": "
              << ec.message() << '\n';
    return 2;
  }

  // Held as the game holds it: a second program on the folder (a window or
  // another console) is refused before it touches anything there.
  const std::optional<engine::FolderLock> lock = lock_save_folder_or_say(save_dir, file);
  // A folder in use gives 1, while the other setup failures give 2.
  if (!lock) return 1;

  engine::RecordingAudio audio(assets::kSounds);
  core::Session session(audio, {.save_dir = save_dir, .seed = options.seed.value_or(kDefaultSeed)});
  // Has to come before the Machine, whose constructor takes the current frame and sound start
  // counts as its zero.
  session.start();
  Machine machine({.world = session.world(),
                   .state = session.state(),
                   .audio = audio,
                   .input = session.input(),
                   .random = session.random(),
                   .storage = session.storage(),
                   .script_dir = script_dir},
                  std::cout);
  // The lambda holds the session by reference; the session is declared first and so outlives the
  // machine.
  machine.watch_feedback(session.feedback(), [&session] { session.frame(); });
  const int status = machine.run(script, file, std::cerr);
  std::cout << machine.passed() << " passed, " << machine.failed() << " failed\n";
  return status;
}

}  // namespace console
