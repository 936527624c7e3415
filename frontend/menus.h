// The two menu scenes: the main menu with its controller and four buttons, the
// options scene with Resume and Return to menu, and what both share (the title,
// the maker's notice line, the backdrop and the loading cover).
#pragma once

#include <string_view>

#include "core/kinds.h"
#include "engine/kind.h"
#include "engine/world.h"

namespace frontend {

inline constexpr std::string_view kNoticeLine = "(c) 2026 rockbore developers";
inline constexpr std::string_view kAbandonQuestion =
    "Are you sure you want to delete saved game data?";
inline constexpr std::string_view kAbandonConfirm = "Press Abandon again to confirm";
inline constexpr std::string_view kSavedNotice = "Your game has been saved.";
// Shown in the saved notice's place after a pause whose save failed, followed
// by a few words of why ("disk full").
inline constexpr std::string_view kNotSavedNotice = "Could not save the game: ";
// In a browser a save counts only once IndexedDB holds it, which takes a moment.
inline constexpr std::string_view kSavingNotice = "Saving your game...";
inline constexpr std::string_view kNotStoredNotice = "Could not save the game: the browser refused";

// How long Abandon waits for its second press, and how long Play's cover
// stands before the game scene is entered.
inline constexpr double kAbandonWindow = 240;
inline constexpr double kPlayDelay = 30;

// The notice line's place while the options scene follows a pause.
inline constexpr double kPausedNoticeX = 6;

// Collision boxes of the menus' kinds: buttons are tapped over their whole
// sprite; controllers, texts, backdrops and covers have none, so they never
// catch a tap or stop the robot's drops.
inline constexpr engine::Rect kNoBox{0, 0, 0, 0};
inline constexpr engine::Rect kButtonBox{0, 0, 160, 36};

// An entity of a menu layout and where it stands (scene coordinates; the view
// of both menus has its corner at (0, 0)).
struct Placement {
  core::Kind kind;
  double x;
  double y;
};

// The cover that hides a scene while it is being left.
void create_loading_cover(engine::World& w, double x, double y);
// The house banner of type 0, placed by the overlay's current size.
void show_banner(engine::World& w);
// The font, colour and alignment of every menu text.
void use_notice_style(engine::World& w);

void define_menu_kinds(engine::KindRegistry& registry);
void define_options_kinds(engine::KindRegistry& registry);

}  // namespace frontend
