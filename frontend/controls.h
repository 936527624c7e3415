// The key assignments and the on-screen controls: the ten key variables, the
// 320 × 240 overlay in which the touch regions lie, and `controls_master` with
// its six regions and its menu button.
#pragma once

#include <array>
#include <string_view>

#include "core/game_state.h"
#include "engine/input.h"
#include "engine/kind.h"

namespace frontend {

inline constexpr double kOverlayWidth = 320;
inline constexpr double kOverlayHeight = 240;

// The codes the main menu's controller gives the key variables, one frame
// after it has set them all to 0.
struct KeyAssignment {
  double core::GameState::*variable;
  int code;
};
inline constexpr std::array kKeyAssignments = {
    KeyAssignment{&core::GameState::k_menu, engine::key::escape},
    KeyAssignment{&core::GameState::k_quit, engine::key::rshift},
    KeyAssignment{&core::GameState::k_up, engine::key::up},
    KeyAssignment{&core::GameState::k_right, engine::key::right},
    KeyAssignment{&core::GameState::k_down, engine::key::down},
    KeyAssignment{&core::GameState::k_left, engine::key::left},
    KeyAssignment{&core::GameState::k_dash, engine::key::letter('R')},
    KeyAssignment{&core::GameState::k_shoot, engine::key::letter('S')},
    KeyAssignment{&core::GameState::k_jump, engine::key::letter('T')},
    KeyAssignment{&core::GameState::k_special, engine::key::letter('M')},
};

void clear_keys(core::GameState& s);
void assign_keys(core::GameState& s);

// The regions `controls_master` adds at its creation, in overlay coordinates.
// A region bound to a key variable takes the code the variable holds at that
// moment; the fire region always sends Space.
struct ControlRegion {
  std::string_view name;
  engine::Rect rect;
  double core::GameState::*variable;  // nullptr: `code` is sent
  int code;
};
inline constexpr std::array kControlRegions = {
    ControlRegion{"menu", {285, 3, 25, 17}, &core::GameState::k_menu, 0},
    ControlRegion{"specials", {195, 25, 35, 19}, &core::GameState::k_special, 0},
    ControlRegion{"left", {0, 50, 161, 186}, &core::GameState::k_left, 0},
    ControlRegion{"right", {192, 50, 120, 166}, &core::GameState::k_right, 0},
    ControlRegion{"jump", {161, 113, 32, 32}, &core::GameState::k_jump, 0},
    // It reaches past the overlay's right and bottom edges on purpose.
    ControlRegion{"fire", {280, 209, 60, 40}, nullptr, engine::key::space},
};

// Where the menu button's sprite `sp_menu` is drawn, over the menu region.
inline constexpr engine::Vec2 kMenuButton{291, 3};

void define_controls_kinds(engine::KindRegistry& registry);

}  // namespace frontend
