// The INI text: parsing and writing it out, and the files' reads and writes
// of its values.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ini_data.h"
#include "engine/number_text.h"
#include "engine/storage.h"

namespace engine {

namespace {

// Space and tab surround names and values.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// LF, CR LF and a CR alone all end a line.
constexpr bool ends_line(char c) { return c == '\n' || c == '\r'; }

// A control byte that no text holds (a tab and the line ends are text).
constexpr bool is_foreign(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t' && !ends_line(c)) || u == 0x7F;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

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

// ---------------------------------------------------------------- the format

void IniData::Section::put(std::string_view key, std::string_view value) {
  if (const auto it = index.find(key); it != index.end()) {
    entries[it->second].second = value;
    return;
  }
  index.emplace(std::string(key), entries.size());
  entries.emplace_back(std::string(key), std::string(value));
}

bool holds_foreign_bytes(std::string_view text) {
  // No early exit and no branch: a plain pass over the bytes, which the
  // compiler turns into vector compares.
  unsigned found = 0;
  for (const char c : text) {
    const unsigned u = static_cast<unsigned char>(c);
    found |= (static_cast<unsigned>(u < 0x20) & static_cast<unsigned>(u != '\t') &
              static_cast<unsigned>(u != '\n') & static_cast<unsigned>(u != '\r')) |
             static_cast<unsigned>(u == 0x7F);
  }
  return found != 0;
}

std::size_t IniData::names() const {
  std::size_t n = sections_.size();
  for (const Section& s : sections_) n += s.entries.size();
  return n;
}

IniData IniData::parse(std::string_view bytes) {
  IniData data;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  Section* current = nullptr;
  // The next LF and the next CR, each found again only once passed: a search
  // for either of two bytes is far slower than one for one byte.
  constexpr std::size_t npos = std::string_view::npos;
  data.junk = holds_foreign_bytes(bytes);  // lines are looked at only if so
  std::size_t pos = 0;
  std::size_t next_lf = bytes.find('\n');
  std::size_t next_cr = bytes.find('\r');
  while (pos < bytes.size()) {
    if (next_lf != npos && next_lf < pos) next_lf = bytes.find('\n', pos);
    if (next_cr != npos && next_cr < pos) next_cr = bytes.find('\r', pos);
    const std::size_t end = std::min(next_lf, next_cr);
    std::string_view line = trim(bytes.substr(pos, end == npos ? npos : end - pos));
    pos = end == npos ? bytes.size() : end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    // No text the game or an editor writes holds a control byte: such a line
    // is junk, and is not carried into the next write either.
    if (data.junk && holds_foreign_bytes(line)) continue;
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

std::string IniData::serialize() const {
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

const std::string* IniData::find(std::string_view section, std::string_view key) const {
  const auto s = index_.find(section);
  if (s == index_.end()) return nullptr;
  const Section& sec = sections_[s->second];
  const auto k = sec.index.find(key);
  return k == sec.index.end() ? nullptr : &sec.entries[k->second].second;
}

bool IniData::set(std::string_view section_name, std::string_view key, std::string_view value) {
  section_name = trim(section_name);
  key = trim(key);
  if (holds_foreign_bytes(section_name) || holds_foreign_bytes(key)) return false;
  if (section_name.find_first_of("\n\r") != std::string_view::npos) return false;
  if (key.empty() || key.find_first_of("=\n\r") != std::string_view::npos) return false;
  if (key.front() == ';' || key.front() == '#' || key.front() == '[') return false;
  std::string clean(value);
  for (char& c : clean) {
    if (ends_line(c) || is_foreign(c)) c = ' ';
  }
  section(section_name).put(key, trim(clean));
  return true;
}

IniData::Section& IniData::section(std::string_view name) {
  if (const auto it = index_.find(name); it != index_.end()) return sections_[it->second];
  index_.emplace(std::string(name), sections_.size());
  sections_.push_back(Section{.name = std::string(name), .entries = {}, .index = {}});
  return sections_.back();
}

void IniData::write_entries(std::string& out, const Section& s) {
  for (const auto& [k, v] : s.entries) {
    out += k;
    out += '=';
    out += v;
    out += '\n';
  }
}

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
  // read_real() takes no NaN or infinity: none is written either.
  if (!std::isfinite(value)) return;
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
  const bool create = !existed_ && data_ && !data_->occupied;
  if ((dirty_ || create) && store_ != nullptr && data_) ok = store_->commit(name_, *data_);
  dirty_ = false;
  return ok;
}

}  // namespace engine
