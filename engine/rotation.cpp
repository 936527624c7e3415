// The rotation of a file on a write: a new temporary file, the old file kept
// as its ".bak", and the temporary file renamed over it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/durable.h"
#include "engine/storage.h"
#include "engine/storage_internal.h"

namespace engine {

using namespace storage_internal;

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

}  // namespace engine
