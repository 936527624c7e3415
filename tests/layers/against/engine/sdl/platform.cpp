// The backend may include SDL and the recording backend.
#include <SDL2/SDL.h>
#include "engine/headless/recording_audio.h"
