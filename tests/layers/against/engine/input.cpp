// SDL is the backend's alone.
#include <SDL2/SDL.h>
