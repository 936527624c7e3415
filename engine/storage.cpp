// The store of INI files in one folder: each file read once, with its ".bak"
// to fall back on, and written back when it changed.
#include "engine/storage.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/durable.h"
#include "engine/ini_data.h"
#include "engine/storage_internal.h"

namespace engine {

using storage_internal::bak_name;
using storage_internal::tmp_name;

namespace {

void report_to_stderr(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

IniStore::IniStore(std::filesystem::path folder, Disk& disk)
    : folder_(std::move(folder)), disk_(&disk), report_(report_to_stderr) {}
IniStore::~IniStore() = default;

std::filesystem::path IniStore::path_of(std::string_view name) const {
  return folder_ / std::filesystem::path(std::string(name));
}

// The file is read if it is whole, else its ".bak" if that one is; an empty
// file with no whole ".bak" is read as it stands (a file with no keys).
// Anything else is not read, and said so.
//
// A whole file can still be damaged: binary junk in it, or cut short. One
// that holds bytes no INI text holds, or fewer sections and keys than a whole
// ".bak" (which a later write of the same file always keeps), yields to that
// ".bak". With no whole ".bak" it is read for what it holds. Either way it is
// never rotated over the ".bak": the next write replaces it.
std::shared_ptr<IniData>& IniStore::load(std::string_view name) const {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  using Outcome = FileRead::Outcome;
  auto data = std::make_shared<IniData>();
  if (folder_.empty()) return cache_.emplace(std::string(name), std::move(data)).first->second;
  const std::filesystem::path main = path_of(name);
  const std::filesystem::path bak = path_of(bak_name(name));
  const FileRead first = read_file(*disk_, main);
  const FileRead second = read_file(*disk_, bak);
  const FileRead* chosen = nullptr;
  bool main_whole = false;
  if (first.outcome == Outcome::whole) {
    *data = IniData::parse(first.bytes);
    chosen = &first;
    main_whole = !data->junk;
    if (second.outcome == Outcome::whole) {
      IniData backup = IniData::parse(second.bytes);
      std::string damage = main_whole ? "" : "holds bytes no INI text holds";
      if (main_whole && backup.names() > data->names()) {
        damage = "holds fewer sections and keys than " + bak.string();
      }
      // Only a whole, undamaged .bak stands in for it.
      if (!damage.empty() && !backup.junk) {
        main_whole = false;
        report_(main.string() + " is damaged (it " + damage + "); reading " + bak.string() +
                " instead");
        *data = std::move(backup);
        chosen = &second;
      }
    }
  } else if (second.outcome == Outcome::whole) {
    chosen = &second;
    *data = IniData::parse(second.bytes);
    if (first.outcome != Outcome::missing) {
      report_(main.string() + ' ' + (first.outcome == Outcome::empty ? "is empty" : first.why) +
              "; reading " + bak.string() + " instead");
    }
  } else if (first.outcome == Outcome::empty) {
    chosen = &first;
  } else if (first.outcome == Outcome::missing && second.outcome == Outcome::empty) {
    chosen = &second;
  } else {
    if (first.outcome == Outcome::unusable) report_(main.string() + ' ' + first.why + "; not read");
    if (second.outcome == Outcome::unusable) report_(bak.string() + ' ' + second.why + "; not read");
  }
  data->readable = chosen != nullptr;
  data->occupied = first.outcome != Outcome::missing || second.outcome != Outcome::missing;
  data->main_whole = main_whole;
  return cache_.emplace(std::string(name), std::move(data)).first->second;
}

IniFile IniStore::open(std::string_view name) {
  const std::shared_ptr<IniData>& data = load(name);
  return IniFile(this, std::string(name), data, data->has_content());
}

bool IniStore::exists(std::string_view name) const { return load(name)->has_content(); }

bool IniStore::remove(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    // Open files that still hold the data must not write it back as if it existed.
    it->second->readable = false;
    it->second->unsaved.reset();
    cache_.erase(it);
  }
  if (folder_.empty()) return true;
  // Unlinking removes a link or a FIFO itself, never what a link points to;
  // a folder in the file's place is left alone.
  bool gone = true;
  for (const std::string& file : {std::string(name), bak_name(name)}) {
    if (disk_->unlink(path_of(file).c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
      gone = false;
    }
  }
  (void)disk_->unlink(path_of(tmp_name(name)).c_str());
  (void)disk_->unlink(path_of(tmp_name(bak_name(name))).c_str());
  make_durable();  // a deleted save must stay deleted after a restart too
  return gone;
}

std::optional<WriteFailure> IniStore::replace(std::string_view name, std::string_view bytes) {
  cache_.erase(std::string(name));
  std::optional<WriteFailure> failed = write_to_disk(std::string(name), std::string(bytes), false);
  if (!failed) (void)disk_->unlink(path_of(bak_name(name)).c_str());
  return failed;
}

void IniStore::forget() { cache_.clear(); }

const WriteFailure* IniStore::unsaved(std::string_view name) const {
  const auto it = cache_.find(name);
  if (it == cache_.end() || !it->second->unsaved) return nullptr;
  return &*it->second->unsaved;
}

bool IniStore::write_back(std::string_view name) {
  const auto it = cache_.find(name);
  if (it == cache_.end() || !it->second->unsaved) return true;
  const std::shared_ptr<IniData> data = it->second;
  return commit(std::string(name), *data);
}

bool IniStore::commit(const std::string& name, IniData& data) {
  std::optional<WriteFailure> failed = write_to_disk(name, data.serialize(), data.main_whole);
  if (!failed) {
    data.readable = true;
    data.occupied = true;
    data.main_whole = true;
    data.unsaved.reset();
    return true;
  }
  report_(path_of(name).string() + " was not written: " + failed->what);
  data.unsaved = std::move(failed);
  return false;
}

namespace {

// The home folder of the user the program runs as, from the password database.
std::optional<std::filesystem::path> home_of_user() {
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
  return std::nullopt;
#else
  const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : std::size_t{16384});
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || entry.pw_dir == nullptr) return std::nullopt;
  const std::filesystem::path home(entry.pw_dir);
  if (!home.is_absolute()) return std::nullopt;
  return home;
#endif
}

}  // namespace

std::optional<std::filesystem::path> IniStore::default_folder() {
  // A relative or empty XDG_DATA_HOME or HOME is not a place to keep saves:
  // they would land in whatever folder the program was started from, or in
  // "/rockbore".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    const std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / "rockbore";
  }
  std::optional<std::filesystem::path> home;
  if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
    if (std::filesystem::path(env).is_absolute()) home = env;
  }
  if (!home) home = home_of_user();
  if (!home) return std::nullopt;
  return *home / ".local" / "share" / "rockbore";
}

}  // namespace engine
