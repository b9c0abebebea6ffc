// Placeholder until console I/O lands.
#include "framework/vestra.h"
#include <cstdlib>

void PollKey() { KeyBuffer.clear(); }
void HandleCarrierLoss() { CloseDoor("N"); }
void WaitSeconds(int16_t) {}
int16_t FileExists(const std::string&) { return 0; }
int32_t SecondsOfDay() { return 0; }
