// What the storage sources share: the disk steps of reading and writing a
// file, and the names of a file's companions in the rotation.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/paths.h"
#include "engine/storage.h"

namespace engine::storage_internal {

// How the store opens a file to read, a new file to write and a folder to
// flush. Never following a link in the last place of the path and never
// waiting on a FIFO or a device: what is opened is checked with fstat before
// it is used. Windows' C runtime has none of these flags; its Disk never
// follows a link and has no FIFOs in folders (engine/disk_windows.cpp).
#ifdef _WIN32
inline constexpr int kReadFlags = O_RDONLY;
inline constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL;
inline constexpr int kFolderFlags = O_RDONLY;
#else
inline constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
inline constexpr int kNewFileFlags =
    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
inline constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A path as the Disk takes it: UTF-8 on every platform.
inline std::string disk_path(const std::filesystem::path& path) { return utf8(path); }

// What a file of that type "is", for a line that says why it was not used.
std::string what_type(mode_t mode);

// Opens the file for reading and checks that it is a regular file within the
// cap. The descriptor of a whole file is handed out through `fd_out` when
// that is given; otherwise it is closed again.
FileRead probe(Disk& disk, const std::filesystem::path& path, std::size_t cap, int* fd_out,
               off_t* size_out);

// Writes all of `bytes` to the descriptor, through short writes and signals.
// On failure errno tells why.
bool write_all(Disk& disk, int fd, std::string_view bytes);

// Flushes a folder's entries (the renames) to the disk.
void sync_folder(Disk& disk, const std::filesystem::path& folder);

// The failure of one step of a write on one file.
WriteFailure failure(std::string_view step, const std::filesystem::path& path, int error);

inline std::string bak_name(std::string_view name) { return std::string(name) + ".bak"; }
inline std::string tmp_name(std::string_view name) { return std::string(name) + ".tmp"; }

}  // namespace engine::storage_internal
