// Placeholder until session start-up lands.
#include "framework/vestra.h"

void OpenDoor(int, char**) {}
void DetectTerminal() {}
bool ConfigReadLine(std::string&) { return false; }
void ConfigClose() {}
