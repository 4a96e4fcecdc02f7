// Reaches up into the run: the check must name this file.
#include "gameplay/run.h"
#include "platform/core/math.h"
