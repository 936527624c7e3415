#include "app/console/console.h"

#include <fcntl.h>
#include <stdlib.h>  // mkdtemp
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "app/console/machine.h"
#include "app/console/parser.h"
#include "app/save_folder.h"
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

std::optional<engine::FolderLock> lock_save_folder_or_say(const std::filesystem::path& folder,
                                                          const std::string& file) {
  std::optional<engine::FolderLock> lock = app::lock_save_folder(folder);
  if (!lock) std::cerr << file << ": " << app::kFolderInUse << " (" << folder.string() << ")\n";
  return lock;
}

// A script is text a person wrote: a few MiB is far beyond any of them, and
// the cap keeps a device (/dev/zero) from filling the memory.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

std::string_view type_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The script's text, or why it cannot be one: it must be a regular file (a
// link to one is fine) of at most kMaxScriptBytes. Opening never waits on a
// FIFO, and no more than the cap is ever read.
std::optional<std::string> read_script(const std::filesystem::path& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("cannot read the script: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot read the script: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "the script is " + std::string(type_of(st.st_mode)) + ", not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxScriptBytes) {
    why = "the script is larger than 4 MiB";
  } else {
    text.emplace();
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::string("cannot read the script: ") + std::strerror(errno);
        text.reset();
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read is held to the cap too.
      if (text->size() + static_cast<std::size_t>(n) > kMaxScriptBytes) {
        why = "the script is larger than 4 MiB";
        text.reset();
        break;
      }
      text->append(chunk, static_cast<std::size_t>(n));
    }
  }
  (void)::close(fd);
  return text;
}

}  // namespace

int run_script(const Options& options) {
  const std::string file = options.script.string();
  std::string why;
  const std::optional<std::string> read = read_script(options.script, why);
  if (!read) {
    std::cerr << file << ": error: " << why << '\n';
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
  if (!lock) return 1;

  engine::RecordingAudio audio(assets::kSounds);
  core::Session session(audio, {.save_dir = save_dir, .seed = options.seed});
  session.start();
  Machine machine({.world = session.world(),
                   .state = session.state(),
                   .audio = audio,
                   .input = session.input(),
                   .random = session.random(),
                   .storage = session.storage(),
                   .script_dir = script_dir},
                  std::cout);
  const int status = machine.run(script, file, std::cerr);
  std::cout << machine.passed() << " passed, " << machine.failed() << " failed\n";
  return status;
}

}  // namespace console
