// The sysop's chat with the caller, and the minutes it gives back.
#pragma once
#include <cstdint>

void SysopChat();
// Minutes the running chat has lasted so far; 0 outside a chat.
int16_t ChatMinutesSoFar(int16_t nowMinute);
