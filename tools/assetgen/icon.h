// The program's icon: the robot on a tile of earth under a strip of grass,
// drawn at each size the desktops and the web page ask for.
#pragma once

#include <array>
#include <string>

#include "tools/assetgen/image.h"

namespace assetgen {

// Square sizes in pixels: the desktop's hicolor theme sizes, and 192 for the
// web page (a phone's home screen).
inline constexpr std::array kIconSizes = {16, 24, 32, 48, 64, 128, 192, 256};

[[nodiscard]] Image make_icon(int size);
// The icon's file under icons/: rockbore-<size>.png.
[[nodiscard]] std::string icon_file_name(int size);

}  // namespace assetgen
