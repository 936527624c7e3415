// The rotation of a file on a write: a new temporary file, a copy of the old
// file kept as its ".bak", and the temporary file renamed over it.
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

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Writes `bytes` into a file made new at `path` and flushes it to the disk.
// Whatever stood at `path` is unlinked first, never opened: a link planted
// there is not written through, and a FIFO cannot hold the game. On failure
// nothing is left at `path`.
std::optional<WriteFailure> write_new_file(Disk& disk, const std::filesystem::path& path,
                                           std::string_view bytes) {
  if (disk.unlink(path.c_str()) != 0 && errno != ENOENT) {
    return failure("cannot remove", path, errno);
  }
  const int fd = disk.open(path.c_str(), kCreateFlags, 0644);
  if (fd < 0) return failure("cannot create", path, errno);
  std::optional<WriteFailure> failed;
  struct stat st {};
  if (disk.fstat(fd, &st) != 0) {
    failed = failure("cannot check", path, errno);
  } else if (!S_ISREG(st.st_mode)) {
    failed = WriteFailure{.error = EEXIST, .what = path.string() + ' ' + what_type(st.st_mode)};
  } else if (!write_all(disk, fd, bytes)) {
    failed = failure("cannot write", path, errno);
  } else if (disk.fsync(fd) != 0) {
    failed = failure("cannot flush", path, errno);
  }
  if (disk.close(fd) != 0 && !failed) failed = failure("cannot write", path, errno);
  if (failed) (void)disk.unlink(path.c_str());
  return failed;
}

}  // namespace

// The text goes to "<name>.tmp" first, a file made new for it and flushed to
// the disk. Then the old file is kept: it is copied to "<name>.bak.tmp",
// flushed, and that copy is renamed over "<name>.bak". Last the new text is
// renamed over the file's name. The name thus always names a whole file, the
// old one until the last rename and the new one after it; a crash at any
// point leaves it so, with the ".bak" either the one before or the old file.
// A copy, not a hard link, so that this works on every file system the game
// runs on (a browser's has no links).
//
// Only a whole file is kept as the ".bak": an empty, unreadable, damaged or
// foreign file in the file's place must not push a good ".bak" out. It must
// have been read whole and undamaged (a file can open and then fail to read),
// and still be a regular file within the cap when it is copied.
std::optional<WriteFailure> IniStore::write_to_disk(const std::string& name,
                                                    const std::string& bytes, bool read_whole) {
  if (folder_.empty()) {
    return WriteFailure{.error = ENOENT,
                        .what = "there is no folder to save in: no home folder is known"};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return failure("cannot make the folder", folder_, ec.value());
  const std::filesystem::path target = path_of(name);
  const std::filesystem::path tmp = path_of(tmp_name(name));
  const std::filesystem::path bak = path_of(bak_name(name));
  const std::filesystem::path bak_tmp = path_of(tmp_name(bak_name(name)));

  if (std::optional<WriteFailure> failed = write_new_file(*disk_, tmp, bytes)) return failed;

  if (read_whole) {
    const FileRead old = read_file(*disk_, target);
    if (old.outcome == FileRead::Outcome::whole) {
      std::optional<WriteFailure> failed = write_new_file(*disk_, bak_tmp, old.bytes);
      if (!failed && disk_->rename(bak_tmp.c_str(), bak.c_str()) != 0) {
        failed = failure("cannot keep the previous file as", bak, errno);
        (void)disk_->unlink(bak_tmp.c_str());
      }
      if (failed) {
        (void)disk_->unlink(tmp.c_str());
        return failed;
      }
    }
  }
  if (disk_->rename(tmp.c_str(), target.c_str()) != 0) {
    // The file is as it was; its ".bak" is now a copy of it.
    std::optional<WriteFailure> failed = failure("cannot replace", target, errno);
    (void)disk_->unlink(tmp.c_str());
    return failed;
  }
  sync_folder(*disk_, folder_);
  make_durable();
  return std::nullopt;
}

}  // namespace engine
