// What the storage sources share: the disk steps of reading and writing a
// file, and the names of a file's companions in the rotation.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage.h"

namespace engine::storage_internal {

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
