// The platform knows nothing of the game.
#include "core/kinds.h"
