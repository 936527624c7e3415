// The game's fixed identity: its name, version and the identifier that names
// its save files.
#pragma once

#include <string_view>

namespace core {

inline constexpr std::string_view kGameName = "rockbore";
inline constexpr std::string_view kVersion = "0.1.0";
// Names the save file ("52917.ini") and the achievements file ("52917_ach.ini").
inline constexpr int kGameId = 52917;
inline constexpr std::string_view kSaveFile = "52917.ini";
inline constexpr std::string_view kAchievementsFile = "52917_ach.ini";

}  // namespace core
