#include "engine/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/durable.h"
#include "engine/number_text.h"

namespace engine {

// ---------------------------------------------------------------- parsing

namespace {

// Space, tab and the CR of CRLF line ends surround names and values.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Look-ups by string_view without building a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};
using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The whole text must be one finite number ("12abc", "nan" and "1e999" are not).
std::optional<double> read_number(std::string_view text) {
  // A leading "+" is allowed (a hand edit may write one), but not before a sign.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
  }
  return parse_real(text);
}

}  // namespace

// One file's sections and keys in the order they were first seen, with an
// index for look-ups. The format is strict and small on purpose:
//   - a line is a "[section]", a "key=value", a comment (";" or "#" first) or
//     blank; anything else is skipped, so binary junk only costs its lines;
//   - names and values are trimmed of spaces, tabs and CRs (CRLF files read as
//     LF files); a UTF-8 byte-order mark at the start is skipped;
//   - a key is split at its first "=", so values may hold "=" and ";";
//   - a key given twice in a section takes the later value (a line appended
//     by hand wins); a section given twice is one section;
//   - names are case-sensitive; lines have no length limit.
// What set() stores always reads back the same after serialize() and parse().
class IniData {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    NameIndex index;

    void put(std::string_view key, std::string_view value) {
      if (const auto it = index.find(key); it != index.end()) {
        entries[it->second].second = value;
        return;
      }
      index.emplace(std::string(key), entries.size());
      entries.emplace_back(std::string(key), std::string(value));
    }
  };

  bool on_disk = false;  // the file (or its ".bak") was there when parsed, or was written since

  static IniData parse(std::string_view bytes) {
    IniData data;
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    Section* current = nullptr;
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      std::string_view line = trim(bytes.substr(0, end));
      bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
      if (line.empty() || line.front() == ';' || line.front() == '#') continue;
      if (line.front() == '[') {
        if (line.back() == ']' && line.size() >= 2) {
          current = &data.section(trim(line.substr(1, line.size() - 2)));
        }
        continue;
      }
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = trim(line.substr(0, eq));
      if (key.empty()) continue;
      if (current == nullptr) current = &data.section("");
      current->put(key, trim(line.substr(eq + 1)));
    }
    return data;
  }

  [[nodiscard]] std::string serialize() const {
    std::string out;
    std::size_t size = 0;
    for (const Section& s : sections_) {
      size += s.name.size() + 4;
      for (const auto& [k, v] : s.entries) size += k.size() + v.size() + 2;
    }
    out.reserve(size);
    // Keys outside every section can only stand before the first header.
    for (const Section& s : sections_) {
      if (s.name.empty()) write_entries(out, s);
    }
    for (const Section& s : sections_) {
      if (s.name.empty()) continue;
      if (!out.empty()) out += '\n';
      out += '[';
      out += s.name;
      out += "]\n";
      write_entries(out, s);
    }
    // A key outside every section that begins with the mark's bytes would lose
    // them to the mark test when read back; a blank first line keeps them.
    if (out.starts_with(kByteOrderMark)) out.insert(out.begin(), '\n');
    return out;
  }

  [[nodiscard]] const std::string* find(std::string_view section, std::string_view key) const {
    const auto s = index_.find(section);
    if (s == index_.end()) return nullptr;
    const Section& sec = sections_[s->second];
    const auto k = sec.index.find(key);
    return k == sec.index.end() ? nullptr : &sec.entries[k->second].second;
  }

  // Stores a value as the file will give it back: trimmed, on one line. A
  // section or key that could not be read back as itself is refused.
  bool set(std::string_view section_name, std::string_view key, std::string_view value) {
    section_name = trim(section_name);
    key = trim(key);
    if (section_name.find('\n') != std::string_view::npos) return false;
    if (key.empty() || key.find_first_of("=\n") != std::string_view::npos) return false;
    if (key.front() == ';' || key.front() == '#' || key.front() == '[') return false;
    std::string clean(value);
    for (char& c : clean) {
      if (c == '\n') c = ' ';
    }
    section(section_name).put(key, trim(clean));
    return true;
  }

  [[nodiscard]] const std::vector<Section>& sections() const { return sections_; }

 private:
  Section& section(std::string_view name) {
    if (const auto it = index_.find(name); it != index_.end()) return sections_[it->second];
    index_.emplace(std::string(name), sections_.size());
    sections_.push_back(Section{.name = std::string(name), .entries = {}, .index = {}});
    return sections_.back();
  }

  static void write_entries(std::string& out, const Section& s) {
    for (const auto& [k, v] : s.entries) {
      out += k;
      out += '=';
      out += v;
      out += '\n';
    }
  }

  std::vector<Section> sections_;
  NameIndex index_;
};

// ---------------------------------------------------------------- IniFile

std::optional<std::string> ini_lookup(std::string_view text, std::string_view section,
                                      std::string_view key) {
  const IniData data = IniData::parse(text);
  const std::string* value = data.find(section, key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

IniFile::IniFile(IniStore* store, std::string name, std::shared_ptr<IniData> data, bool existed)
    : store_(store),
      name_(std::move(name)),
      data_(std::move(data)),
      existed_(existed),
      open_(true) {}

IniFile::IniFile(IniFile&& other) noexcept
    : store_(other.store_),
      name_(std::move(other.name_)),
      data_(std::move(other.data_)),
      existed_(other.existed_),
      dirty_(other.dirty_),
      open_(other.open_) {
  other.open_ = false;
  other.dirty_ = false;
}

IniFile& IniFile::operator=(IniFile&& other) noexcept {
  if (this != &other) {
    if (open_) (void)close();
    store_ = other.store_;
    name_ = std::move(other.name_);
    data_ = std::move(other.data_);
    existed_ = other.existed_;
    dirty_ = other.dirty_;
    open_ = other.open_;
    other.open_ = false;
    other.dirty_ = false;
  }
  return *this;
}

IniFile::~IniFile() {
  if (open_) (void)close();
}

double IniFile::read_real(std::string_view section, std::string_view key, double def) const {
  if (!data_) return def;
  const std::string* value = data_->find(section, key);
  if (value == nullptr) return def;
  return read_number(*value).value_or(def);
}

std::string IniFile::read_text(std::string_view section, std::string_view key,
                               std::string_view def) const {
  if (!data_) return std::string(def);
  const std::string* value = data_->find(section, key);
  return value ? *value : std::string(def);
}

void IniFile::write_real(std::string_view section, std::string_view key, double value) {
  write_text(section, key, format_real(value));
}

void IniFile::write_text(std::string_view section, std::string_view key, std::string_view value) {
  if (!open_ || !data_) return;
  // Every write marks the file for writing, even with an unchanged value: the
  // caller wants it on the disk.
  if (data_->set(section, key, value)) dirty_ = true;
}

bool IniFile::close() {
  if (!open_) return true;
  open_ = false;
  bool ok = true;
  if ((dirty_ || !existed_) && store_ != nullptr && data_) ok = store_->commit(name_, *data_);
  dirty_ = false;
  return ok;
}

// ---------------------------------------------------------------- IniStore

namespace {

std::string bak_name(std::string_view name) { return std::string(name) + ".bak"; }

// Reads a whole file; nullopt when it is missing or cannot be read.
std::optional<std::string> slurp(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Writes all of `bytes` to the descriptor, through short writes and signals.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a folder's entries (the renames) to the disk.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  (void)::close(fd);
}

bool is_file(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

IniStore::IniStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
IniStore::~IniStore() = default;

std::filesystem::path IniStore::path_of(std::string_view name) const {
  return folder_ / std::filesystem::path(std::string(name));
}

IniFile IniStore::open(std::string_view name) {
  auto it = cache_.find(name);
  if (it == cache_.end()) {
    auto data = std::make_shared<IniData>();
    std::optional<std::string> bytes = slurp(path_of(name));
    if (!bytes) bytes = slurp(path_of(bak_name(name)));
    if (bytes) {
      *data = IniData::parse(*bytes);
      data->on_disk = true;
    }
    it = cache_.emplace(std::string(name), std::move(data)).first;
  }
  return IniFile(this, std::string(name), it->second, it->second->on_disk);
}

bool IniStore::exists(std::string_view name) const {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second->on_disk;
  return is_file(path_of(name)) || is_file(path_of(bak_name(name)));
}

bool IniStore::remove(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    // Open files that still hold the data must not write it back as if it existed.
    it->second->on_disk = false;
    cache_.erase(it);
  }
  std::error_code ec;
  std::filesystem::remove(path_of(name), ec);
  std::filesystem::remove(path_of(bak_name(name)), ec);
  std::filesystem::remove(path_of(std::string(name) + ".tmp"), ec);
  make_durable();  // a deleted save must stay deleted after a restart too
  return !is_file(path_of(name)) && !is_file(path_of(bak_name(name)));
}

void IniStore::forget() { cache_.clear(); }

// The text goes to "<name>.tmp" first, which is flushed to the disk; the old
// file becomes "<name>.bak" and the temporary file takes its name. A crash at
// any point leaves either the old file, or the old file as ".bak" (which open()
// falls back to), or the new file: never half of one.
bool IniStore::commit(const std::string& name, const IniData& data) {
  const std::string bytes = data.serialize();
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path target = path_of(name);
  const std::filesystem::path tmp = path_of(name + ".tmp");
  const std::filesystem::path bak = path_of(bak_name(name));

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  if (ok) {
    ok = write_all(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
  }
  const auto fail = [&] {
    std::error_code ignored;
    if (!std::filesystem::is_directory(tmp, ignored)) std::filesystem::remove(tmp, ignored);
    // What is on the disk is the truth again: the next open reads it afresh.
    cache_.erase(name);
    return false;
  };
  if (!ok) return fail();

  const bool had_file = is_file(target);
  if (had_file && ::rename(target.c_str(), bak.c_str()) != 0) return fail();
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    if (had_file) (void)::rename(bak.c_str(), target.c_str());
    return fail();
  }
  sync_folder(folder_);
  make_durable();

  if (auto it = cache_.find(name); it != cache_.end()) {
    it->second->on_disk = true;
  }
  return true;
}

std::filesystem::path IniStore::default_folder() {
  // A relative or empty XDG_DATA_HOME is not a place to keep saves: it would
  // land in whatever folder the program was started from, or in "/rockbore".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    const std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / "rockbore";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "rockbore";
  }
  return std::filesystem::path("save");
}

}  // namespace engine
