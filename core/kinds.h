// Every entity kind of the game, by the name the rules use. The number of a
// kind is its place in this list; the save file and the scenario console name
// kinds by these names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/kind.h"

namespace core {

// clang-format off
#define ROCKBORE_KINDS(X)                                                                      \
  /* terrain */                                                                                \
  X(bedrock) X(topdirt) X(dirt_entry) X(dirt) X(dirt10000) X(dirt20000) X(dirt30000)          \
  X(dirt40000) X(dirt50000) X(coal) X(copper) X(iron) X(stone) X(gold) X(diamond)             \
  X(dummy_dirt)                                                                                \
  /* the robot and its hints */                                                                \
  X(player) X(arrow_left) X(arrow_right)                                                       \
  /* economy */                                                                                \
  X(shop) X(shop_in) X(shop_robot) X(shop_mining) X(shop_special) X(shop_backout)              \
  X(shop_in_robot) X(shop_in_mining) X(shop_in_special) X(shop_specials_toolbar) X(home0)      \
  /* hazards and tools */                                                                      \
  X(tnt) X(explosion) X(player_laser) X(monster_ghost)                                         \
  /* sky */                                                                                    \
  X(top_day) X(cloud) X(clouds_generator)                                                      \
  /* persistence */                                                                            \
  X(achievements)                                                                              \
  /* front end */                                                                              \
  X(hud_master) X(controls_master) X(controls_background)                                      \
  X(menu) X(menu_main_play) X(menu_main_options) X(menu_main_abandon) X(menu_main_exit)        \
  X(options) X(menu_options_resume) X(menu_options_returnToMenu) X(menu_options_music)         \
  X(menu_options_sound) X(menu_options_music_toggle) X(menu_options_music_switch)              \
  X(menu_options_music_indicator) X(menu_options_sound_toggle) X(menu_options_sound_switch)    \
  X(menu_options_sound_indicator) X(game_title) X(game_copyright) X(loading_background)        \
  X(menu_background)
// clang-format on

enum class Kind : std::uint16_t {
// Each name in the list becomes one enumerator, numbered from 0 without gaps: bedrock is 0,
// topdirt 1, iron 11. Inserting a name in the middle shifts the number of every later kind, while
// the names stay as they were.
#define ROCKBORE_KIND_ENUM(name) name,
  ROCKBORE_KINDS(ROCKBORE_KIND_ENUM)
#undef ROCKBORE_KIND_ENUM
};

// Expanding the same list again keeps position i here equal to the enumerator with value i, which
// name_of and kind_named rely on. The views point at string literals, so they stay valid for the
// whole run.
inline constexpr std::array kKindNames = {
#define ROCKBORE_KIND_NAME(name) std::string_view{#name},
    ROCKBORE_KINDS(ROCKBORE_KIND_NAME)
#undef ROCKBORE_KIND_NAME
};

inline constexpr std::size_t kKindCount = kKindNames.size();

// The index is not checked, so k must be a listed enumerator; a Kind cast from a number at or
// above kKindCount would read past the array.
[[nodiscard]] constexpr std::string_view name_of(Kind k) {
  return kKindNames[static_cast<std::size_t>(k)];
}
// Scans in list order for an exact, case-sensitive match: "iron" is found at index 11 and becomes
// Kind::iron. An unknown or empty name gives nullopt.
[[nodiscard]] constexpr std::optional<Kind> kind_named(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == name) return static_cast<Kind>(i);
  }
  return std::nullopt;
}
// A plain cast with no range check, so the id must hold the number of a kind from this list.
[[nodiscard]] constexpr Kind kind_of(engine::KindId id) { return static_cast<Kind>(id.value); }

}  // namespace core
