// The store's system calls on Windows, answering as their POSIX namesakes do
// (-1 with errno set). Paths arrive as UTF-8 and are opened as UTF-16, so
// that a folder under a user name with letters outside the ANSI code page
// works. A file is opened with CreateFileW, sharing reads, writes and deletes
// with other programs (so that a save can be renamed over a file someone reads)
// and handed out as a C runtime descriptor; a rename is MoveFileExW with
// MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH, which returns once the
// new name is on the disk.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "engine/storage.h"

namespace engine {

namespace {

std::wstring wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, out.data(), n);
  out.pop_back();  // the terminating zero
  return out;
}

// The POSIX error nearest to a Windows one, so that the store's messages and
// short reasons read the same on both.
int posix_error(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

int fail(DWORD error) {
  errno = posix_error(error);
  return -1;
}

// Whether another program holds the file open without letting it be
// deleted: asking for the right to delete it is refused for sharing then.
bool in_use(const std::wstring& name) {
  const HANDLE h = CreateFileW(
      name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
}

// Windows refuses to delete or replace a folder, and a file another program
// holds open, with "access denied", where POSIX says EISDIR ("a folder is in
// the way") and the player is better told the file is in use (EBUSY).
int fail(DWORD error, const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return -1;
  }
  if (error == ERROR_ACCESS_DENIED && in_use(name)) error = ERROR_SHARING_VIOLATION;
  return fail(error);
}

// A file the player marked read-only is neither replaced, renamed nor
// deleted: Windows refuses to replace or delete one, and a rename would carry
// the mark on to the ".bak" and refuse the next save there instead. Asked
// here, not left to the system, so that it holds wherever the game runs
// (Wine run by root lets it pass).
bool read_only(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

int Disk::open(const char* path, int flags, mode_t /*mode*/) {
  const std::wstring name = wide(path);
  if (name.empty()) {
    errno = EINVAL;
    return -1;
  }
  const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  const DWORD want = access == O_RDONLY   ? GENERIC_READ
                     : access == O_WRONLY ? GENERIC_WRITE
                                          : GENERIC_READ | GENERIC_WRITE;
  DWORD how = OPEN_EXISTING;
  if ((flags & O_CREAT) != 0) {
    how = (flags & O_EXCL) != 0 ? CREATE_NEW : (flags & O_TRUNC) != 0 ? CREATE_ALWAYS : OPEN_ALWAYS;
  } else if ((flags & O_TRUNC) != 0) {
    how = TRUNCATE_EXISTING;
  }
  // Folders open too (for reading only), so that fstat can say what stands at
  // a name; a link is opened itself, not followed, and refused as POSIX's
  // O_NOFOLLOW refuses it.
  const HANDLE h = CreateFileW(
      name.c_str(), want, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, how,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(h);
    errno = ELOOP;
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                                 _O_BINARY | (access == O_RDONLY ? _O_RDONLY : 0));
  if (fd < 0) {
    CloseHandle(h);
    errno = EMFILE;
  }
  return fd;
}

ssize_t Disk::read(int fd, void* buf, std::size_t n) {
  DWORD got = 0;
  const DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!ReadFile(handle_of(fd), buf, want, &got, nullptr)) return fail(GetLastError());
  return static_cast<ssize_t>(got);
}

ssize_t Disk::write(int fd, const void* buf, std::size_t n) {
  DWORD put = 0;
  const DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!WriteFile(handle_of(fd), buf, want, &put, nullptr)) return fail(GetLastError());
  return static_cast<ssize_t>(put);
}

int Disk::fstat(int fd, struct stat* st) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle_of(fd), &info)) return fail(GetLastError());
  *st = {};
  st->st_mode = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? _S_IFDIR : _S_IFREG;
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  // st_size is 32 bits wide here; a file too large for it is beyond any cap.
  st->st_size = size > 0x7fffffff ? 0x7fffffff : static_cast<_off_t>(size);
  return 0;
}

int Disk::fsync(int fd) {
  if (!FlushFileBuffers(handle_of(fd))) return fail(GetLastError());
  return 0;
}

int Disk::close(int fd) { return _close(fd); }

int Disk::rename(const char* from, const char* to) {
  const std::wstring a = wide(from), b = wide(to);
  if (a.empty() || b.empty()) {
    errno = EINVAL;
    return -1;
  }
  if (read_only(a) || read_only(b)) {
    errno = EACCES;
    return -1;
  }
  if (!MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED && in_use(a) ? fail(ERROR_SHARING_VIOLATION)
                                                     : fail(error, b);
  }
  return 0;
}

int Disk::unlink(const char* path) {
  const std::wstring name = wide(path);
  if (name.empty()) {
    errno = EINVAL;
    return -1;
  }
  if (read_only(name)) {
    errno = EACCES;
    return -1;
  }
  if (!DeleteFileW(name.c_str())) return fail(GetLastError(), name);
  return 0;
}

}  // namespace engine

#endif  // _WIN32
