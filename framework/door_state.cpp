#include "framework/door_state.h"

DoorStateRecord DoorState;
std::string KeyBuffer;
std::string DoorTitle;
std::string DoorVersion;
