// The INI text: parsing and writing it out, and the files' reads and writes
// of its values.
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

// Space, tab and the CR of CRLF line ends surround names and values.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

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

void IniData::Section::put(std::string_view key, std::string_view value, unsigned rewrite) {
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

bool IniData::Section::keep_written(unsigned rewrite) {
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

IniData IniData::parse(std::string_view bytes) {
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

void IniData::begin_rewrite() {
  ++rewrite_;
  rewriting_ = true;
}

void IniData::end_rewrite() {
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

IniData::Section& IniData::section(std::string_view name) {
  if (const auto it = index_.find(name); it != index_.end()) return sections_[it->second];
  index_.emplace(std::string(name), sections_.size());
  sections_.push_back(
      Section{.name = std::string(name), .entries = {}, .index = {}, .written = {}});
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

}  // namespace engine
