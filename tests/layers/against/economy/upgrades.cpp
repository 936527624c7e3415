// The economy asks core/ for text, never the front end.
#include "core/scenes.h"
#include "core/text.h"
#include "frontend/hud.h"
