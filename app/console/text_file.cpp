/*
 * Reads a whole regular file into memory, or explains in a phrase that follows the file's name why
 * it will not. The path is opened first, and type and size are then asked of the open descriptor,
 * so the checks and the reads concern the same file even if the path is replaced in between.
 */
#include "app/console/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace console {

namespace {

std::string_view type_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Must be called right after the failing call, before anything else can overwrite errno.
std::string cannot_read() { return std::string("cannot be read: ") + std::strerror(errno); }

constexpr std::string_view kTooLarge = "is larger than 4 MiB";

}  // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::string& why) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before its type could
  // be checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = cannot_read();
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = cannot_read();
  } else if (!S_ISREG(st.st_mode)) {
    why = "is " + std::string(type_of(st.st_mode)) + ", not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxTextFileBytes) {
    why = kTooLarge;
  } else {
    // An empty file gives an empty string, which callers can tell from a refusal, where text holds
    // nothing.
    text.emplace();
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = cannot_read();
        text.reset();
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read is held to the cap too.
      if (text->size() + static_cast<std::size_t>(n) > kMaxTextFileBytes) {
        why = kTooLarge;
        text.reset();
        break;
      }
      text->append(chunk, static_cast<std::size_t>(n));
    }
  }
  (void)::close(fd);
  return text;
}

}  // namespace console
