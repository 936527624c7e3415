// The folder lock on Windows: a named mutex whose name is the folder's
// identity on its volume (the volume's serial number and the folder's file
// index), so that no lock file is added to the folder and every path to it
// (a junction, a SUBST drive, another spelling of its name) meets the same
// lock. The system destroys the mutex with the last handle to it, so when the
// program ends in any way the folder is free again. The name lives in the
// session's namespace ("Local\"): one player's logon.
#ifdef _WIN32

#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/folder_lock.h"
#include "engine/paths.h"

namespace engine {

namespace {

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring line =
      n > 0 && text != nullptr ? std::wstring(text, n) : L"error " + std::to_wstring(error);
  if (text != nullptr) LocalFree(text);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r' || line.back() == L'.')) {
    line.pop_back();
  }
  return utf8(std::filesystem::path(line));
}

}  // namespace

FolderLock FolderLock::take(const std::filesystem::path& folder) {
  FolderLock lock;
  // The folder is opened for its identity only: no access to its entries, and
  // every kind of sharing, so that nothing else is kept from it.
  const HANDLE dir = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) {
    lock.why_ = folder.string() + " cannot be opened: " + system_message(GetLastError());
    return lock;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(dir, &info) != 0;
  const DWORD info_error = GetLastError();
  CloseHandle(dir);
  if (!known) {
    lock.why_ = folder.string() + " cannot be checked: " + system_message(info_error);
    return lock;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    lock.why_ = folder.string() + " is not a folder";
    return lock;
  }
  wchar_t name[96];
  std::swprintf(name, sizeof name / sizeof name[0], L"Local\\rockbore-folder-%08lx-%08lx%08lx",
                info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  const DWORD error = GetLastError();
  if (mutex == nullptr) {
    lock.why_ = folder.string() + " cannot be locked: " + system_message(error);
    return lock;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    lock.state_ = State::held_by_another;
    lock.why_ = folder.string() + " is locked by another program";
    return lock;
  }
  lock.state_ = State::held;
  lock.why_.clear();
  lock.token_ = reinterpret_cast<long long>(mutex);
  return lock;
}

void FolderLock::release() {
  if (token_ < 0) return;
  CloseHandle(reinterpret_cast<HANDLE>(token_));
  token_ = -1;
}

}  // namespace engine

#endif  // _WIN32
