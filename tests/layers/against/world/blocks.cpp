// A rule may not include the program.
#include "app/options.h"
