#include "app/console/console.h"

#include <stdlib.h>  // mkdtemp

#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "app/console/machine.h"
#include "app/console/parser.h"
#include "assets/catalog.h"
#include "core/registry.h"
#include "core/session.h"
#include "engine/headless/recording_audio.h"

namespace console {

namespace {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the script is done.
class TempFolder {
 public:
  TempFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "rockbore-XXXXXX").string();
    if (ec) return;
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int run_script(const Options& options) {
  const std::string file = options.script.string();
  std::ifstream in(options.script, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(options.script, ec)) {
    std::cerr << file << ": error: cannot read the script\n";
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const Vocabulary vocabulary = vocabulary_of(core::kinds(), assets::catalog(), core::scenes());
  const std::filesystem::path script_dir = options.script.parent_path();
  const Script script = parse_script(text, vocabulary, {.base_dir = script_dir});
  if (!script.errors.empty()) {
    for (const Diagnostic& d : script.errors) {
      std::cerr << file << ':' << d.line << ": error: " << d.message << '\n';
    }
    return 2;
  }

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

  engine::RecordingAudio audio(assets::kSounds);
  core::Session session(audio, {.save_dir = save_dir, .seed = options.seed.value_or(kDefaultSeed)});
  session.start();
  Machine machine({.world = session.world(),
                   .state = session.state(),
                   .audio = audio,
                   .input = session.input(),
                   .random = session.random(),
                   .storage = session.storage(),
                   .script_dir = script_dir},
                  std::cout);
  machine.watch_feedback(session.feedback(), [&session] { session.frame(); });
  const int status = machine.run(script, file, std::cerr);
  std::cout << machine.passed() << " passed, " << machine.failed() << " failed\n";
  return status;
}

}  // namespace console
