#include "platform/serial.h"
#include "terminal/screen_delta.h"
