// Placeholder until field input lands.
#include "framework/vestra.h"

void InputField(int16_t, int32_t, int16_t, int16_t, int16_t, const std::string&,
                int16_t, int16_t, int16_t, int16_t, int16_t) { KeyBuffer = "-1"; }
void CheckTime(int32_t&) {}
void PressEnter() {}
