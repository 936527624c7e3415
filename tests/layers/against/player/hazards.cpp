// A rule may not include the session.
#include "core/session.h"
