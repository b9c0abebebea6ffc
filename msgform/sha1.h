// SHA-1, for the name-based (version 5) message ids ENiGMA½ gives messages.
#pragma once
#include <array>
#include <cstdint>
#include <string>

std::array<uint8_t, 20> Sha1(const std::string& bytes);
