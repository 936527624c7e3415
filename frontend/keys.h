// The keyboard and gamepad controls beyond the key codes the rules test: the
// keys that stand in for the pointer (fly, dig, use a building, the focus over
// the buttons on screen, the volume sliders), the laptop aliases of the keypad
// keys and the gamepad's buttons. The rules need nothing new: every entry
// becomes a pointer action on an entity or a code they already test.
#pragma once

#include "engine/key_layer.h"

namespace frontend {

[[nodiscard]] const engine::KeyLayerDef& key_layer();

}  // namespace frontend
