#include "engine/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // Per entry, the rewrite it was last written in; kept only once a rewrite
    // has begun (entries past its end were last written in none).
    std::vector<unsigned> written;

    void put(std::string_view key, std::string_view value, unsigned rewrite) {
      std::size_t at = 0;
      if (const auto it = index.find(key); it != index.end()) {
        at = it->second;
        entries[at].second = value;
      } else {
        at = entries.size();
        index.emplace(std::string(key), at);
        entries.emplace_back(std::string(key), std::string(value));
      }
      if (rewrite == 0) return;
      if (written.size() < entries.size()) written.resize(entries.size(), 0);
      written[at] = rewrite;
    }

    // Keeps only the entries written in the rewrite, in their order. False
    // when none is left.
    bool keep_written(unsigned rewrite) {
      written.resize(entries.size(), 0);
      std::size_t kept = 0;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (written[i] != rewrite) continue;
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
      }
      if (kept == entries.size()) return kept > 0;
      entries.resize(kept);
      written.assign(kept, rewrite);
      index.clear();
      for (std::size_t i = 0; i < kept; ++i) index.emplace(entries[i].first, i);
      return kept > 0;
    }
  };

  // The file (or its ".bak") could be read when parsed, or was written since.
  bool readable = false;
  // Something stood at the file's name or its ".bak" when parsed, readable or
  // not: a close without writes must not make a file over it.
  bool occupied = false;
  // The file itself (not its ".bak") was read whole, or was written since.
  bool main_whole = false;
  // Set while what is held here could not be written; opens read it meanwhile.
  std::optional<WriteFailure> unsaved;

  // Whether an open finds something to read: what the disk held, or what a
  // failed write left here.
  [[nodiscard]] bool has_content() const { return readable || unsaved.has_value(); }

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
      current->put(key, trim(line.substr(eq + 1)), 0);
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
    section(section_name).put(key, trim(clean), rewrite_);
    return true;
  }

  // From here on only what is written stays: the sections and keys not
  // written again are dropped by end_rewrite(). They stay readable until then,
  // and the index and texts of the keys written again are reused, which a
  // rewrite of every key of a big file from empty would not.
  void begin_rewrite() {
    ++rewrite_;
    rewriting_ = true;
  }
  void end_rewrite() {
    if (!rewriting_) return;
    rewriting_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      if (!sections_[i].keep_written(rewrite_)) continue;
      if (kept != i) sections_[kept] = std::move(sections_[i]);
      ++kept;
    }
    if (kept == sections_.size()) return;
    sections_.resize(kept);
    index_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) index_.emplace(sections_[i].name, i);
  }

  [[nodiscard]] const std::vector<Section>& sections() const { return sections_; }

 private:
  Section& section(std::string_view name) {
    if (const auto it = index_.find(name); it != index_.end()) return sections_[it->second];
    index_.emplace(std::string(name), sections_.size());
    sections_.push_back(
        Section{.name = std::string(name), .entries = {}, .index = {}, .written = {}});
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
  unsigned rewrite_ = 0;  // the latest rewrite; 0 (what parse() reads) is none
  bool rewriting_ = false;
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

void IniFile::rewrite() {
  if (!open_ || !data_) return;
  data_->begin_rewrite();
  dirty_ = true;
}

bool IniFile::close() {
  if (!open_) return true;
  open_ = false;
  bool ok = true;
  if (data_) data_->end_rewrite();
  const bool create = !existed_ && data_ && !data_->occupied;
  if ((dirty_ || create) && store_ != nullptr && data_) ok = store_->commit(name_, *data_);
  dirty_ = false;
  return ok;
}

// ---------------------------------------------------------------- the disk

int Disk::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t Disk::read(int fd, void* buf, std::size_t n) { return ::read(fd, buf, n); }
ssize_t Disk::write(int fd, const void* buf, std::size_t n) { return ::write(fd, buf, n); }
int Disk::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int Disk::fsync(int fd) { return ::fsync(fd); }
int Disk::close(int fd) { return ::close(fd); }
int Disk::rename(const char* from, const char* to) { return ::rename(from, to); }
int Disk::unlink(const char* path) { return ::unlink(path); }

Disk& system_disk() {
  static Disk disk;
  return disk;
}

namespace {

// Never follows a link in the last place of the path, and never waits on a
// FIFO or a device: what is opened is checked with fstat before it is used.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

std::string what_type(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISLNK(mode)) return "is a symbolic link";
  return "is not a regular file";
}

std::string with_error(std::string_view what, int error) {
  std::string line(what);
  line += " (";
  line += std::strerror(error);
  line += ')';
  return line;
}

FileRead unusable(std::string why) {
  FileRead result;
  result.outcome = FileRead::Outcome::unusable;
  result.why = std::move(why);
  return result;
}

FileRead over_cap(std::size_t cap) {
  return unusable("is larger than " + std::to_string(cap) + " bytes");
}

// Opens the file for reading and checks that it is a regular file within the
// cap. The descriptor of a whole file is handed out through `fd_out` when
// that is given; otherwise it is closed again.
FileRead probe(Disk& disk, const std::filesystem::path& path, std::size_t cap, int* fd_out,
               off_t* size_out) {
  const int fd = disk.open(path.c_str(), kReadFlags, 0);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {};
    if (error == ELOOP) return unusable("is a symbolic link");
    return unusable(with_error("cannot be opened", error));
  }
  FileRead result;
  result.outcome = FileRead::Outcome::whole;
  struct stat st {};
  if (disk.fstat(fd, &st) != 0) {
    result = unusable(with_error("cannot be checked", errno));
  } else if (!S_ISREG(st.st_mode)) {
    result = unusable(what_type(st.st_mode));
  } else if (static_cast<std::uintmax_t>(st.st_size) > cap) {
    result = over_cap(cap);
  } else if (st.st_size == 0) {
    result.outcome = FileRead::Outcome::empty;
  }
  if (fd_out != nullptr && result.outcome == FileRead::Outcome::whole) {
    *fd_out = fd;
    *size_out = st.st_size;
  } else {
    (void)disk.close(fd);
  }
  return result;
}

// Writes all of `bytes` to the descriptor, through short writes and signals.
// On failure errno tells why.
bool write_all(Disk& disk, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk.write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a folder's entries (the renames) to the disk.
void sync_folder(Disk& disk, const std::filesystem::path& folder) {
  const int fd = disk.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  (void)disk.fsync(fd);
  (void)disk.close(fd);
}

std::string bak_name(std::string_view name) { return std::string(name) + ".bak"; }
std::string tmp_name(std::string_view name) { return std::string(name) + ".tmp"; }

void report_to_stderr(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

WriteFailure failure(std::string_view step, const std::filesystem::path& path, int error) {
  std::string what(step);
  what += ' ';
  what += path.string();
  what += ": ";
  what += std::strerror(error);
  return {.error = error, .what = std::move(what)};
}

}  // namespace

FileRead read_file(Disk& disk, const std::filesystem::path& path, std::size_t cap) {
  int fd = -1;
  off_t size = 0;
  FileRead result = probe(disk, path, cap, &fd, &size);
  if (result.outcome != FileRead::Outcome::whole) return result;
  result.bytes.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = disk.read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = unusable(with_error("cannot be read", errno));
      break;
    }
    if (n == 0) break;
    // The file may grow while it is read: the cap holds for what is read.
    if (result.bytes.size() + static_cast<std::size_t>(n) > cap) {
      result = over_cap(cap);
      break;
    }
    result.bytes.append(chunk, static_cast<std::size_t>(n));
  }
  (void)disk.close(fd);
  if (result.outcome == FileRead::Outcome::whole && result.bytes.empty()) {
    result.outcome = FileRead::Outcome::empty;
  }
  return result;
}

std::string short_reason(int error) {
  struct Reason {
    int error;
    std::string_view text;
  };
  static constexpr std::array kReasons = {
      Reason{ENOSPC, "disk full"},
      Reason{EDQUOT, "disk full"},
      Reason{EFBIG, "file too large"},
      Reason{EACCES, "permission denied"},
      Reason{EPERM, "permission denied"},
      Reason{EROFS, "read-only disk"},
      Reason{ENOTDIR, "the save folder is a file"},
      Reason{EISDIR, "a folder is in the way"},
      Reason{EEXIST, "a file is in the way"},
      Reason{EIO, "disk error"},
  };
  for (const Reason& r : kReasons) {
    if (r.error == error) return std::string(r.text);
  }
  std::string text = std::strerror(error);
  if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() += 'a' - 'A';
  return text;
}

// ---------------------------------------------------------------- IniStore

IniStore::IniStore(std::filesystem::path folder, Disk& disk)
    : folder_(std::move(folder)), disk_(&disk), report_(report_to_stderr) {}
IniStore::~IniStore() = default;

std::filesystem::path IniStore::path_of(std::string_view name) const {
  return folder_ / std::filesystem::path(std::string(name));
}

// The file is read if it is whole, else its ".bak" if that one is; an empty
// file with no whole ".bak" is read as it stands (a file with no keys).
// Anything else is not read, and said so.
std::shared_ptr<IniData>& IniStore::load(std::string_view name) const {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  using Outcome = FileRead::Outcome;
  auto data = std::make_shared<IniData>();
  const std::filesystem::path main = path_of(name);
  const std::filesystem::path bak = path_of(bak_name(name));
  FileRead first = read_file(*disk_, main);
  const FileRead* chosen = nullptr;
  FileRead second;
  if (first.outcome == Outcome::whole) {
    chosen = &first;
  } else {
    second = read_file(*disk_, bak);
    if (second.outcome == Outcome::whole) {
      chosen = &second;
      if (first.outcome != Outcome::missing) {
        report_(main.string() + ' ' + (first.outcome == Outcome::empty ? "is empty" : first.why) +
                "; reading " + bak.string() + " instead");
      }
    } else if (first.outcome == Outcome::empty) {
      chosen = &first;
    } else if (first.outcome == Outcome::missing && second.outcome == Outcome::empty) {
      chosen = &second;
    } else {
      if (first.outcome == Outcome::unusable)
        report_(main.string() + ' ' + first.why + "; not read");
      if (second.outcome == Outcome::unusable)
        report_(bak.string() + ' ' + second.why + "; not read");
    }
  }
  if (chosen != nullptr) {
    *data = IniData::parse(chosen->bytes);
    data->readable = true;
  }
  data->occupied = first.outcome != Outcome::missing || second.outcome != Outcome::missing;
  data->main_whole = first.outcome == Outcome::whole;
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
  // Unlinking removes a link or a FIFO itself, never what a link points to;
  // a folder in the file's place is left alone.
  bool gone = true;
  for (const std::string& file : {std::string(name), bak_name(name)}) {
    if (disk_->unlink(path_of(file).c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
      gone = false;
    }
  }
  (void)disk_->unlink(path_of(tmp_name(name)).c_str());
  make_durable();  // a deleted save must stay deleted after a restart too
  return gone;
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

// Only a whole file is kept as the ".bak": an empty, unreadable or foreign
// file in the file's place must not push a good ".bak" out. It must have been
// read whole (a file can open and then fail to read), and still be a regular
// file within the cap.
bool IniStore::rotates(const std::filesystem::path& target, bool read_whole) {
  return read_whole &&
         probe(*disk_, target, kMaxFileBytes, nullptr, nullptr).outcome == FileRead::Outcome::whole;
}

// The text goes to "<name>.tmp" first, a file made new for it, which is
// flushed to the disk; the old file becomes "<name>.bak" and the temporary
// file takes its name. A crash at any point leaves either the old file, or the
// old file as ".bak" (which open() falls back to), or the new file: never half
// of one. Whatever stood at "<name>.tmp" is unlinked first, never opened: a
// link planted there is not written through, and a FIFO cannot hold the game.
std::optional<WriteFailure> IniStore::write_to_disk(const std::string& name,
                                                    const std::string& bytes, bool read_whole) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return failure("cannot make the folder", folder_, ec.value());
  const std::filesystem::path target = path_of(name);
  const std::filesystem::path tmp = path_of(tmp_name(name));
  const std::filesystem::path bak = path_of(bak_name(name));

  if (disk_->unlink(tmp.c_str()) != 0 && errno != ENOENT) {
    return failure("cannot remove", tmp, errno);
  }
  const int fd = disk_->open(
      tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return failure("cannot create", tmp, errno);
  std::optional<WriteFailure> failed;
  struct stat st {};
  if (disk_->fstat(fd, &st) != 0) {
    failed = failure("cannot check", tmp, errno);
  } else if (!S_ISREG(st.st_mode)) {
    failed = WriteFailure{.error = EEXIST, .what = tmp.string() + ' ' + what_type(st.st_mode)};
  } else if (!write_all(*disk_, fd, bytes)) {
    failed = failure("cannot write", tmp, errno);
  } else if (disk_->fsync(fd) != 0) {
    failed = failure("cannot flush", tmp, errno);
  }
  if (disk_->close(fd) != 0 && !failed) failed = failure("cannot write", tmp, errno);
  if (failed) {
    (void)disk_->unlink(tmp.c_str());
    return failed;
  }

  const bool rotate = rotates(target, read_whole);
  if (rotate && disk_->rename(target.c_str(), bak.c_str()) != 0) {
    failed = failure("cannot keep the previous file as", bak, errno);
    (void)disk_->unlink(tmp.c_str());
    return failed;
  }
  if (disk_->rename(tmp.c_str(), target.c_str()) != 0) {
    failed = failure("cannot replace", target, errno);
    if (rotate) (void)disk_->rename(bak.c_str(), target.c_str());
    (void)disk_->unlink(tmp.c_str());
    return failed;
  }
  sync_folder(*disk_, folder_);
  make_durable();
  return std::nullopt;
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
