// The sky entity `top_day` is the game's clock: its sprite frame index creeps
// forward by 0.001 a frame. Up to 1 it is day; from 1 until the frames wrap it
// is night. Once per night, at nightfall, it runs the ghost spawn scan.
#pragma once

#include <string_view>

#include "engine/world.h"

namespace sky {

inline constexpr double kClockSpeed = 0.001;
// The sky's own field: 1 once tonight's spawn scan has run.
inline constexpr std::string_view kSkyFields[] = {"generated"};
inline constexpr int kGeneratedField = 0;

// The sky's collision box, which only the ghost spawn scan uses: its two
// place tests put the sky's position 50 px right of and 25 px below the top
// middle of a scanned cell (and again a cell lower), so this box, left of and
// around the position, then lies inside that cell with 5 px to spare on every
// side. The first test asks whether the cell is free of solid blocks, the
// second whether the cell beneath it holds one: ghosts appear in open cells
// with ground under them. At (0, 0) the box lies off the world to the left,
// where nothing else reaches, and it stays far more than 400 px from any
// robot deep enough for the scan.
inline constexpr engine::Rect kSkyBox{-45, -20, 40, 40};

void create_sky(engine::World& w, engine::Entity& sky);
void update_sky(engine::World& w, engine::Entity& sky);

// Nightfall's ghost spawn scan, run in the sky's context: with the robot 1000
// px or more down, each empty point of the 25 rows from 600 px above to 600 px
// below it (23 columns each) gets a ghost with a chance of 3 in 10, where the
// sky's box finds the cell open with ground beneath, away from the robot's row.
void ghost_spawn_scan(engine::World& w, const engine::Entity& sky);

}  // namespace sky
