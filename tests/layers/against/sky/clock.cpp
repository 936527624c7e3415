// A rule may not include the registry.
#include "core/registry.h"
