// The source into the work file lng.ind before editing, or the program's
// end: "Unable to open file ..." (code 2), or the error screen naming the
// refused entry (code 255).
#pragma once
#include <string>

void LoadSource(const std::string& sourceName);
