#include "reminders/settings.h"
#include "platform/files.h"
#include "door/norvx.h"
