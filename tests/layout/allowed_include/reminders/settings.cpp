// Includes only what the reminders room may: the probe that shows the
// build's rooms let a room's own and lower includes through.
#include "reminders/settings.h"
#include "dropfiles/session.h"
#include "platform/files.h"
