// The end of an editing session: the save question (only when a line was
// confirmed changed), the compile question (always), the working sign, and
// the work file deleted.
#pragma once
#include <string>

void SaveAndCompile(const std::string& sourceName, bool modified);
