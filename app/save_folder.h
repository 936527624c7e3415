// The save folder a program plays on, held for the program's whole life: the
// window and the scenario console both take its lock before they read or
// write anything in it, so that two programs never save over each other.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/folder_lock.h"

namespace app {

// What a program says, on stderr and where the player sees it, when another
// program plays on its save folder.
inline constexpr std::string_view kFolderInUse =
    "The game is already running with this save folder.";

// Makes the folder if it is missing and locks it. Empty when another program
// holds it (the caller then says kFolderInUse and ends without touching the
// folder). A lock that cannot be taken for another reason holds nothing, and
// the program plays on without it.
[[nodiscard]] std::optional<engine::FolderLock> lock_save_folder(
    const std::filesystem::path& folder);

}  // namespace app
