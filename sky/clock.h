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

void create_sky(engine::World& w, engine::Entity& sky);
void update_sky(engine::World& w, engine::Entity& sky);

// Nightfall's ghost spawn scan. The night ghosts come with a later change,
// which fills this in; until then nightfall spawns nothing.
void ghost_spawn_scan(engine::World& w);

}  // namespace sky
