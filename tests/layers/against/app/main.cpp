// The program may include the registry and SDL.
#include "core/registry.h"
#include <SDL2/SDL.h>
