// INI files in the player's data folder. A file is parsed once into memory
// when opened; reads are then map look-ups. Writes are kept in memory and reach
// the disk on close, atomically: the text is written to a temporary file made
// new for it, flushed, a copy of the old file is kept as "<name>.bak", and the
// temporary file is renamed over it, so that the file's name always names a
// whole file. A write keeps the sections and keys it does not write. A file
// that cannot be read, is empty, is not a regular file or is larger than the
// size cap yields to its ".bak", and so does a damaged one (bytes no INI text
// holds, or fewer sections and keys than a whole ".bak"); neither is ever
// rotated over the ".bak". Reading never writes: only a write, or the first
// close of a file that is not there at all, reaches the disk.
//
// A write that fails leaves the disk as it was and keeps what it tried to write
// in memory: later opens read that, so the program goes on from it, and the
// store says what went wrong (unsaved()) until a later write succeeds.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class IniData;  // the parsed sections and keys of one file

// The system calls the store makes. Each answers as the POSIX call of its name
// does (-1 with errno set on failure); tests derive from it to make one fail
// as a full disk or a denied folder would.
class Disk {
 public:
  virtual ~Disk() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t read(int fd, void* buf, std::size_t n);
  virtual ssize_t write(int fd, const void* buf, std::size_t n);
  virtual int fstat(int fd, struct stat* st);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
};

// The real file system.
[[nodiscard]] Disk& system_disk();

// Files above this size are not read: a whole save is a few hundred KB, and a
// huge file would stall every read and write, or fail to fit in memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

// One file read without following a link, without blocking on a FIFO and
// without reading past the size cap.
struct FileRead {
  enum class Outcome {
    missing,   // nothing of that name (or its folder is not there)
    whole,     // a regular, readable file with something in it, within the cap
    empty,     // a regular file of 0 bytes
    unusable,  // unreadable, not a regular file, or over the cap
  };
  Outcome outcome = Outcome::missing;
  std::string bytes;  // the contents, when whole
  std::string why;    // what stands in the way, when unusable ("is a symbolic link")
};
[[nodiscard]] FileRead read_file(Disk& disk, const std::filesystem::path& path,
                                 std::size_t cap = kMaxFileBytes);

// Why a write failed: the error number and one line naming the step and the
// file ("cannot write /home/u/save/1.ini.tmp: No space left on device").
struct WriteFailure {
  int error = 0;
  std::string what;
};
// A few words for a failure, to show the player ("disk full", "permission denied").
[[nodiscard]] std::string short_reason(int error);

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
  // Writes the file if it was changed, or if nothing of its name was on the
  // disk. False when that failed.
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
  // Problems found on the disk are told to `report`, one line each; by default
  // they go to stderr.
  using Report = std::function<void(std::string_view line)>;
  // An empty folder is none: nothing is read, and every write fails (ENOENT,
  // "no folder to save in"), held in memory as a failed write is, so that a
  // game plays on without saving.
  explicit IniStore(std::filesystem::path folder, Disk& disk = system_disk());
  ~IniStore();

  // Opens by file name (e.g. "38117.ini"); a missing file opens empty and is
  // created on close.
  [[nodiscard]] IniFile open(std::string_view name);
  // True when opening gives something to read: a file (or its ".bak") that
  // could be read, or what a failed write left in memory.
  [[nodiscard]] bool exists(std::string_view name) const;
  // Deletes the file and its ".bak". True when nothing of it is left.
  bool remove(std::string_view name);
  // Makes `bytes` the whole file, written as every write is (a file made new
  // and renamed over the name, so a link or a FIFO standing there is
  // replaced, never written through), and deletes its ".bak", which holds a
  // file that is no longer there. What was parsed of it is dropped. The
  // failure, when it could not be written; the disk is then as it was.
  std::optional<WriteFailure> replace(std::string_view name, std::string_view bytes);
  // Drops what was parsed, for files changed behind the store's back; what a
  // failed write left in memory goes too.
  void forget();
  // The failure of the last write of the file, while what it tried to write is
  // only in memory; null once a write has succeeded.
  [[nodiscard]] const WriteFailure* unsaved(std::string_view name) const;
  // Writes again what a failed write left in memory. True when nothing of the
  // file is left unwritten.
  bool write_back(std::string_view name);
  void set_report(Report report) { report_ = std::move(report); }
  // Later calls go to this disk (for tests that make the disk fail).
  void use_disk(Disk& disk) { disk_ = &disk; }
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
  [[nodiscard]] std::filesystem::path path_of(std::string_view name) const;

  // The player's data folder: $XDG_DATA_HOME/rockbore (an absolute path),
  // else the per-user folder under the home folder ($HOME, else the one the
  // password database gives the user). None when there is no home folder.
  [[nodiscard]] static std::optional<std::filesystem::path> default_folder();

 private:
  friend class IniFile;
  std::shared_ptr<IniData>& load(std::string_view name) const;
  bool commit(const std::string& name, IniData& data);
  std::optional<WriteFailure> write_to_disk(const std::string& name, const std::string& bytes,
                                            bool read_whole);
  std::filesystem::path folder_;
  Disk* disk_;
  Report report_;
  // Parsed once, on the first open or exists(); kept until forget().
  mutable std::map<std::string, std::shared_ptr<IniData>, std::less<>> cache_;
};

}  // namespace engine
