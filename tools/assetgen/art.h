// The shared palette and the drawing pieces that several sprite families use
// (panels, buttons, nuggets), so that the whole game looks of one hand.
#pragma once

#include <string_view>

#include "tools/assetgen/image.h"

namespace assetgen::palette {

// earth
inline constexpr Color kSoilDeep = rgb(0x2e1c12);
inline constexpr Color kSoilDark = rgb(0x4a2e1c);
inline constexpr Color kSoil = rgb(0x6e4528);
inline constexpr Color kSoilLight = rgb(0x8e5d36);
inline constexpr Color kSoilHigh = rgb(0xab7748);
// grass
inline constexpr Color kGrassDark = rgb(0x2f6b2a);
inline constexpr Color kGrass = rgb(0x4f9a35);
inline constexpr Color kGrassLight = rgb(0x86c94a);
// rock
inline constexpr Color kRockDark = rgb(0x3c3f47);
inline constexpr Color kRock = rgb(0x636873);
inline constexpr Color kRockLight = rgb(0x8d939d);
inline constexpr Color kRockHigh = rgb(0xb9bec6);
inline constexpr Color kBedrockDark = rgb(0x121118);
inline constexpr Color kBedrock = rgb(0x23212b);
inline constexpr Color kBedrockLight = rgb(0x3b3746);
// ores
inline constexpr Color kCoalDark = rgb(0x0e0e11);
inline constexpr Color kCoal = rgb(0x24242a);
inline constexpr Color kCoalHigh = rgb(0x5a5c66);
inline constexpr Color kCopperDark = rgb(0x7a3416);
inline constexpr Color kCopper = rgb(0xc2632c);
inline constexpr Color kCopperHigh = rgb(0xf0a064);
inline constexpr Color kIronDark = rgb(0x6d737c);
inline constexpr Color kIron = rgb(0xaab1ba);
inline constexpr Color kIronHigh = rgb(0xeef2f5);
inline constexpr Color kRust = rgb(0x9c4a20);
inline constexpr Color kGoldDark = rgb(0x9a6610);
inline constexpr Color kGold = rgb(0xe6b422);
inline constexpr Color kGoldHigh = rgb(0xfff2a0);
inline constexpr Color kDiamondDark = rgb(0x1d8fb3);
inline constexpr Color kDiamond = rgb(0x62def2);
inline constexpr Color kDiamondHigh = rgb(0xf0ffff);
// the robot and the interface
inline constexpr Color kInk = rgb(0x17120f);
inline constexpr Color kRobot = rgb(0xf2b033);
inline constexpr Color kRobotDark = rgb(0xb06e1c);
inline constexpr Color kRobotHigh = rgb(0xffe08a);
inline constexpr Color kMetalDark = rgb(0x3a3f4a);
inline constexpr Color kMetal = rgb(0x7b8494);
inline constexpr Color kMetalHigh = rgb(0xc8cfda);
inline constexpr Color kGlass = rgb(0x49d3e8);
inline constexpr Color kPanelDeep = rgb(0x121826);
inline constexpr Color kPanel = rgb(0x1f2a3d);
inline constexpr Color kPanelLight = rgb(0x34445f);
inline constexpr Color kPanelEdge = rgb(0x6b7fa3);
inline constexpr Color kParchment = rgb(0xe8dfc6);
inline constexpr Color kParchmentDark = rgb(0xb9ab88);
inline constexpr Color kAccent = rgb(0xf0a030);
inline constexpr Color kAccentDark = rgb(0xa8621a);
inline constexpr Color kWhite = rgb(0xffffff);

}  // namespace assetgen::palette

namespace assetgen {

// A rounded panel with a darker rim, a light bevel along its top and a soft
// vertical gradient from `top` to `bottom`.
void panel(Image& img, float x0, float y0, float x1, float y1, float radius, Color top,
           Color bottom, Color rim);

// A raised button with a label in the pixel font, centred.
void button(Image& img, float x0, float y0, float x1, float y1, std::string_view label,
            float text_scale, Color face, Color rim);

// A lumpy nugget of ore centred on (cx, cy): dark rim, body and a highlight
// towards the upper left, with a one-pixel ink edge.
void nugget(Image& img, float cx, float cy, float r, Color dark, Color body, Color high,
            std::uint32_t seed);

// The dirt texture that every earth block shares, tiling at 50 px.
[[nodiscard]] Image dirt_texture(int size, std::uint32_t seed);

// Fills the image with a vertical gradient from `top` to `bottom` over rows y0..y1.
void vertical_gradient(Image& img, int y0, int y1, Color top, Color bottom);

// The murk of the fog over what the robot's light does not reach, over the
// whole image: nearly opaque, with a faint cloudy texture.
void fog_murk(Image& img);

// A robot, facing right, centred in a box of `size` pixels with its feet on
// the bottom; used by the player sprite and by icons.
void draw_robot(Image& img, float ox, float oy, float scale, bool flying, int flame_phase);

// A pickaxe in a box of 100 × 100 units scaled by `s`, centred on (cx, cy):
// a wooden haft from lower left to upper right and a curved steel head.
void draw_pickaxe(Image& img, float cx, float cy, float s);

}  // namespace assetgen
