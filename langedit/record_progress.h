// Told the position (from 0) of each entry as a file step handles it; the
// closing step's working sign follows it.
#pragma once
#include <cstddef>
#include <functional>

using RecordProgress = std::function<void(size_t)>;
