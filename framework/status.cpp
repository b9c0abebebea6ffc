// Placeholder until the status line lands.
#include "framework/vestra.h"

void DrawStatusLine() {}
void DrawStatusHelp() {}
bool HandleSysopKey(uint16_t) { return false; }
