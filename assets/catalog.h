// The game's art and sound, by the names the rules use. tools/assetgen makes
// every file listed here (sprites/<name>.png as a strip of frames side by side,
// sounds/<name>.ogg); the engine takes sizes and frame counts from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/catalog.h"

namespace assets {

using engine::FontInfo;
using engine::SoundInfo;
using engine::SpriteInfo;

inline constexpr std::array kSprites = {
    // terrain: every block fills its 50 × 50 cell; all seven dirt kinds share "dirt"
    SpriteInfo{"bedrock", 1, 50, 50},
    SpriteInfo{"topdirt", 1, 50, 50},
    SpriteInfo{"dirt", 1, 50, 50},
    SpriteInfo{"coal", 1, 50, 50},
    SpriteInfo{"copper", 1, 50, 50},
    SpriteInfo{"iron", 1, 50, 50},
    SpriteInfo{"stone", 1, 50, 50},
    SpriteInfo{"gold", 1, 50, 50},
    SpriteInfo{"diamond", 1, 50, 50},
    SpriteInfo{"half", 1, 50, 50},    // crack overlay at half hit points
    SpriteInfo{"nearly", 1, 50, 50},  // crack overlay at the last hit point
    SpriteInfo{"fog_block", 1, 50, 50},
    // the robot: 0 right on the ground, 1 right in the air, 2 left on the ground, 3 left in the air
    SpriteInfo{"player", 4, 50, 50},
    SpriteInfo{"arrow_left", 1, 120, 48},
    SpriteInfo{"arrow_right", 1, 120, 48},
    // buildings on the surface (they stand on the ground row at y 200)
    SpriteInfo{"shop", 1, 150, 150},
    SpriteInfo{"home0", 5, 150, 150},  // one frame per home level
    // the shop panel at (91, 69) and its buttons at panel + (3, 42 / 97 / 149 / 202)
    SpriteInfo{"shop_in", 1, 256, 256},
    SpriteInfo{"shop_robot", 1, 250, 50},
    SpriteInfo{"shop_mining", 1, 250, 50},
    SpriteInfo{"shop_special", 1, 250, 50},
    SpriteInfo{"shop_backout", 1, 250, 50},
    // item screens, drawn at half scale over the panel
    SpriteInfo{"shop_in_robot", 1, 512, 512},
    SpriteInfo{"shop_in_mining", 1, 512, 512},
    SpriteInfo{"shop_in_special", 5, 512, 512},  // one frame per special, by row
    // the toolbar at the view's (50, 50), framing the icons the HUD draws at its edges
    SpriteInfo{"shop_specials_toolbar", 1, 347, 230},
    SpriteInfo{"special_toolbar_1", 1, 40, 40},
    SpriteInfo{"special_toolbar_2", 1, 40, 40},
    SpriteInfo{"special_toolbar_3", 1, 40, 40},
    SpriteInfo{"special_toolbar_4", 1, 40, 40},
    SpriteInfo{"special_toolbar_5", 1, 40, 40},
    SpriteInfo{"no_specials", 1, 78, 20},  // behind "No Specials" at the view's (164, 21)
    // HUD, drawn from the view's top-left corner
    SpriteInfo{"hud", 1, 440, 330},
    SpriteInfo{"controls_fire", 1, 50, 28},
    SpriteInfo{"day_indicator", 1, 24, 24},
    SpriteInfo{"night_indicator", 1, 24, 24},
    // on-screen controls (overlay coordinates)
    SpriteInfo{"sp_menu", 1, 18, 16},
    SpriteInfo{"controls_background", 1, 320, 240},
    // hazards and tools
    SpriteInfo{"tnt", 5, 26, 50},  // the fuse burning down, one frame every 20 of its 90
    // 13 frames a frame over 12 steps one at a time: its six frames of life show 1 to 6
    SpriteInfo{"explosion", 12, 150, 150},
    SpriteInfo{"player_laser", 1, 20, 6},
    // the dust a blast leaves for half a second (soft: the feedback draws it scaled up)
    SpriteInfo{"dust", 1, 64, 64, true},
    SpriteInfo{"ghost", 4, 50, 50},  // drawn at 70 % alpha, never mirrored
    SpriteInfo{"ghost_fog", 1, 50, 50},
    // sky: frame 0 is the day; the night runs through dusk, night and dawn
    SpriteInfo{"top_day", 4, 1250, 200},
    // clouds, drawn at a quarter to half their size (soft: into the world picture
    // all the same); each keeps to the lower part of its picture so that it shows
    // in the sky below the HUD's top plates
    SpriteInfo{"cloud0", 1, 360, 240, true},
    SpriteInfo{"cloud1", 1, 360, 240, true},
    SpriteInfo{"cloud2", 1, 360, 240, true},
    SpriteInfo{"cloud3", 1, 360, 240, true},
    SpriteInfo{"cloud4", 1, 360, 240, true},
    SpriteInfo{"cloud5", 1, 360, 240, true},
    SpriteInfo{"cloud6", 1, 360, 240, true},
    SpriteInfo{"cloud7", 1, 360, 240, true},
    SpriteInfo{"cloud8", 1, 360, 240, true},
    SpriteInfo{"cloud9", 1, 360, 240, true},
    // menus (440 × 330 scenes)
    SpriteInfo{"game_title", 1, 320, 80},
    SpriteInfo{"loading_background", 1, 440, 330},
    SpriteInfo{"menu_background", 1, 440, 330},
    SpriteInfo{"menu_main_play", 1, 160, 36},
    SpriteInfo{"menu_main_options", 1, 160, 36},
    SpriteInfo{"menu_main_abandon", 1, 160, 36},
    SpriteInfo{"menu_main_exit", 1, 160, 36},
    SpriteInfo{"menu_options_resume", 1, 160, 36},
    SpriteInfo{"menu_options_returnToMenu", 1, 160, 36},
    SpriteInfo{"menu_options_music", 1, 90, 24},  // slider label
    SpriteInfo{"menu_options_sound", 1, 90, 24},
    SpriteInfo{"menu_options_music_toggle", 1, 72, 20},  // slider track, x 250 to 322
    SpriteInfo{"menu_options_sound_toggle", 1, 72, 20},
    SpriteInfo{"menu_options_music_switch", 1, 12, 20},  // knob
    SpriteInfo{"menu_options_sound_switch", 1, 12, 20},
    SpriteInfo{"menu_options_music_indicator", 1, 12, 12},
    SpriteInfo{"menu_options_sound_indicator", 1, 12, 12},
};

// DejaVu faces (fonts-dejavu-core); sizes in pixels.
inline constexpr std::array kFonts = {
    FontInfo{"font_game_hud", "DejaVuSans-Bold.ttf", 11},
    FontInfo{"font_game_hud_small", "DejaVuSans-Bold.ttf", 10},
    FontInfo{"font_game_turn_around", "DejaVuSans-Bold.ttf", 10},
    FontInfo{"font_game_copyright", "DejaVuSans.ttf", 10},
    FontInfo{"font_banner", "DejaVuSans-Bold.ttf", 9},
};

inline constexpr std::array kSounds = {
    SoundInfo{"player_mines_block", false, 0.12},
    SoundInfo{"player_mines_and_destroys_block", false, 0.35},
    SoundInfo{"jetpack_boosters_running", false, 0.25},
    SoundInfo{"player_buy_something_at_shop", false, 0.5},
    SoundInfo{"player_goes_home", false, 0.45},
    SoundInfo{"player_uses_tnt_special", false, 1.2},
    SoundInfo{"menu_selection_made", false, 0.15},
    // the front end's feedback: health lost, and a tap on a block that cannot be dug
    SoundInfo{"player_hurt", false, 0.2},
    SoundInfo{"block_knock", false, 0.1},
    SoundInfo{"sound_background_default", true, 64.0},
};

// A sprite's index in the catalog, found at compile time; -1 for a name it lacks.
[[nodiscard]] constexpr int sprite_index(std::string_view name) {
  for (std::size_t i = 0; i < kSprites.size(); ++i) {
    if (kSprites[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

[[nodiscard]] inline engine::Catalog catalog() { return {kSprites, kFonts, kSounds}; }

}  // namespace assets
