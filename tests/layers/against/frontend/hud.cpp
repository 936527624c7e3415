// The front end shows the economy.
#include "economy/specials.h"
