// Below every rule folder: may not include one.
#include "world/blocks.h"
