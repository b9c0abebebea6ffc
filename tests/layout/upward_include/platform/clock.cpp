#include "platform/clock.h"
#include "framework/vestra.h"
