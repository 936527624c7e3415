// The disk seam: the system calls the store makes, and the reads and the
// write steps built on them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/storage.h"
#include "engine/storage_internal.h"

namespace engine {

// Each wrapper passes the system's return value and errno through unchanged, so the helpers below
// can read errno straight after a failed call.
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

}  // namespace

namespace storage_internal {

// Sockets and devices get the general wording. A regular file would get it too, so the caller
// rules that out first.
std::string what_type(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISLNK(mode)) return "is a symbolic link";
  return "is not a regular file";
}

// On success with fd_out given, the open descriptor becomes the caller's to close, and size_out
// must then be non-null too. In the other cases it is closed here, so a null fd_out makes this a
// pure check.
FileRead probe(Disk& disk, const std::filesystem::path& path, std::size_t cap, int* fd_out,
               off_t* size_out) {
  const int fd = disk.open(path.c_str(), kReadFlags, 0);
  if (fd < 0) {
    const int error = errno;
    // Nothing at the path, or a plain file where a parent folder should be, counts as absence: a
    // default-made result, not an unusable one.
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
    // The type is tested before the size, since st_size says nothing useful about the content of a
    // folder or a FIFO. A size equal to the cap passes: with a cap of 100, 100 bytes are whole and
    // 101 are refused.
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

// A write may take only part of the bytes, so the loop drops what was taken and offers the rest:
// of 10 bytes, a write that takes 4 leaves 6. On false, errno holds the reason and part of the
// data may already be written. Empty input succeeds without a call.
bool write_all(Disk& disk, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = disk.write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of zero bytes sets no errno and would loop forever if retried, so it is turned into
    // an error with a reason.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes the folder itself, because a new or renamed entry lives there and not in the file's own
// data. This is best effort: failures are not reported.
void sync_folder(Disk& disk, const std::filesystem::path& folder) {
  const int fd = disk.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  (void)disk.fsync(fd);
  (void)disk.close(fd);
}

WriteFailure failure(std::string_view step, const std::filesystem::path& path, int error) {
  std::string what(step);
  what += ' ';
  what += path.string();
  what += ": ";
  what += std::strerror(error);
  return {.error = error, .what = std::move(what)};
}

}  // namespace storage_internal

using storage_internal::probe;

FileRead read_file(Disk& disk, const std::filesystem::path& path, std::size_t cap) {
  int fd = -1;
  off_t size = 0;
  FileRead result = probe(disk, path, cap, &fd, &size);
  if (result.outcome != FileRead::Outcome::whole) return result;
  // The size is only a hint for the reservation, at most cap because probe refused more. The loop
  // reads to the end of the file, whatever its length has become.
  result.bytes.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = disk.read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Replacing the whole result also drops the bytes gathered so far, so a failed read hands
      // over no partial content.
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
  // The file may have been cut to nothing after probe measured it.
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
      Reason{ENOENT, "no folder to save in"},
  };
  for (const Reason& r : kReasons) {
    if (r.error == error) return std::string(r.text);
  }
  std::string text = std::strerror(error);
  // Lowers an ASCII capital only, to match the table's style: "Device or resource busy" becomes
  // "device or resource busy".
  if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() += 'a' - 'A';
  return text;
}

}  // namespace engine
