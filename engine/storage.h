// INI files in the player's data folder. A file is parsed once into memory
// when opened; reads are then map look-ups. Writes are kept in memory and reach
// the disk on close, atomically: the text is written to a temporary file,
// flushed, the old file is kept as "<name>.bak", and the temporary file is
// renamed over it. A save that cannot be read falls back to its ".bak".
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class IniData;  // the parsed sections and keys of one file

class IniFile {
 public:
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  ~IniFile();  // closes

  // A value that is missing, or (for numbers) is not a finite number, reads as the default.
  [[nodiscard]] double read_real(std::string_view section, std::string_view key, double def) const;
  [[nodiscard]] std::string read_text(std::string_view section, std::string_view key,
                                      std::string_view def) const;
  void write_real(std::string_view section, std::string_view key, double value);
  void write_text(std::string_view section, std::string_view key, std::string_view value);
  // Writes the file if it was changed or did not exist. False when that failed.
  bool close();

 private:
  friend class IniStore;
  IniFile(class IniStore* store, std::string name, std::shared_ptr<IniData> data, bool existed);
  class IniStore* store_ = nullptr;
  std::string name_;
  std::shared_ptr<IniData> data_;
  bool existed_ = false;
  bool dirty_ = false;
  bool open_ = false;
};

// The value of a key in an INI text, read exactly as IniFile reads it from a
// file; empty when the key is missing. For tools that look at a file on disk
// without opening it through a store (which would create it).
[[nodiscard]] std::optional<std::string> ini_lookup(std::string_view text, std::string_view section,
                                                    std::string_view key);

class IniStore {
 public:
  explicit IniStore(std::filesystem::path folder);
  ~IniStore();

  // Opens by file name (e.g. "38117.ini"); a missing file opens empty and is
  // created on close.
  [[nodiscard]] IniFile open(std::string_view name);
  [[nodiscard]] bool exists(std::string_view name) const;
  // Deletes the file and its ".bak". True when nothing of it is left.
  bool remove(std::string_view name);
  // Drops what was parsed, for files changed behind the store's back.
  void forget();
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
  [[nodiscard]] std::filesystem::path path_of(std::string_view name) const;

  // The player's data folder: $XDG_DATA_HOME/rockbore (when set and not empty),
  // else the platform's per-user folder, else ./save.
  [[nodiscard]] static std::filesystem::path default_folder();

 private:
  friend class IniFile;
  bool commit(const std::string& name, const IniData& data);
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<IniData>, std::less<>> cache_;
};

}  // namespace engine
