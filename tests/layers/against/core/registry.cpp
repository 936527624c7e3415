// The glue includes every folder.
#include "world/kinds.h"
