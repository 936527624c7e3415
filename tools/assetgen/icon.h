// The program's icon: the robot on a tile of earth under a strip of grass,
// drawn at each size the desktops and the web page ask for.
#pragma once

#include <array>
#include <string>

#include "tools/assetgen/image.h"

namespace assetgen {

// Square sizes in pixels: the desktop's hicolor theme sizes, and 192 and 512
// for the web page (a phone's home screen and its splash screen).
inline constexpr std::array kIconSizes = {16, 24, 32, 48, 64, 128, 192, 256, 512};
// The web page's maskable icons: the phone's launcher cuts them to its shape.
inline constexpr std::array kMaskableIconSizes = {192, 512};

enum class IconShape {
  rounded,     // a rounded tile on a clear square
  full_bleed,  // the whole square painted, the picture kept to the middle 80 %
};

[[nodiscard]] Image make_icon(int size, IconShape shape = IconShape::rounded);
// The icon's file under icons/: rockbore-<size>.png, rockbore-maskable-<size>.png.
[[nodiscard]] std::string icon_file_name(int size, IconShape shape = IconShape::rounded);

}  // namespace assetgen
