// The heads-up display `hud_master`: health, energy and depth bars with their
// values, money, cargo, the day or night indicator, the specials toolbar's
// icons while it is open, and two notices: what the last broken block put in
// the hold (or that the hold is full) and what the last special did.
//
// It draws in the world pass at fixed offsets from the view's top-left corner,
// on the top layer, so it moves with the view and covers everything else.
// Timer 0 holds the block notice on screen, timer 1 the special notice.
#pragma once

#include <string>
#include <string_view>

#include "core/kinds.h"
#include "engine/world.h"

namespace frontend {

inline constexpr int kLayerHud = 1000;
inline constexpr double kNoticeFrames = 30;

// Thousands separators, counted from the right: "2500" gives "2,500".
[[nodiscard]] std::string delimitstr(std::string_view digits);

// Upper-cases the first character and each character right after a space;
// nothing is lower-cased. Of two spaces in a row, the second is copied as it
// is and the character after it keeps its case.
[[nodiscard]] std::string capitalizeString(std::string_view text);

// The block notice's label for a destroyed kind: "Dirt" for dirt_entry and
// dirt, otherwise the kind's name cut to 10 characters and capitalised.
[[nodiscard]] std::string block_label(core::Kind kind);

// The money as shown: a whole number with thousands separators.
[[nodiscard]] std::string money_text(double money);

// The depth as shown: robot y / 10, rounded, minus 15, then " ft.".
[[nodiscard]] std::string depth_text(double robot_y);

void define_hud_kind(engine::KindRegistry& r);

}  // namespace frontend
