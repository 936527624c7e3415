// Clouds over the surface. The generator `clouds_generator`, placed by the
// game scene's layout, makes a handful of clouds when it is made, adds one at
// the world's right edge every 160 to 640 frames while fewer than ten exist
// (timer 0), and now and then changes the wind (timer 1): one direction and
// speed in the game state that every cloud follows with a small flutter of
// its own. A cloud shows one of ten pictures at a random size and goes once it
// has drifted 300 px past the world's left edge.
//
// Clouds are always active and keep drifting wherever the robot is; the
// generator is not, so while the robot is deep no clouds are made and the wind
// stays as it was.
#pragma once

#include <array>
#include <string_view>

#include "engine/kind.h"
#include "engine/world.h"

namespace sky {

inline constexpr int kNewCloudTimer = 0;
inline constexpr int kWindTimer = 1;

// The cloud's own field: the picture drawn at its creation, 0 to 9.
inline constexpr std::string_view kCloudFields[] = {"randomizer"};
inline constexpr int kRandomizerField = 0;
[[nodiscard]] inline double& randomizer(engine::Entity& cloud) {
  return cloud.field(kRandomizerField);
}

inline constexpr std::array<std::string_view, 10> kCloudSprites = {
    "cloud0", "cloud1", "cloud2", "cloud3", "cloud4",
    "cloud5", "cloud6", "cloud7", "cloud8", "cloud9"};

// The start wind: due left at 0.75 px per frame.
inline constexpr double kStartWindDirection = 180;
inline constexpr double kStartWindSpeed = 0.75;
// New clouds come in just beyond the right edge; while this many or more
// exist, none comes.
inline constexpr double kNewCloudX = 1250;
inline constexpr int kCloudsWanted = 10;
// A cloud this far left is gone; with more than this many, each goes.
inline constexpr double kCloudGoneX = -300;
inline constexpr int kCloudLimit = 75;

// Registers `clouds_generator` and `cloud`.
void define_cloud_kinds(engine::KindRegistry& registry);

}  // namespace sky
