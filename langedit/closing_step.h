// The end of an editing session: the save question (only when a line was
// confirmed changed), the compile question (always), the working sign, and
// the work file deleted.
#pragma once
#include <string>

void SaveAndCompile(const std::string& sourceName, bool modified);

// Stops the program with a message under the banner and code 2 after an
// input or output error; the work file is deleted, the source stays whole.
[[noreturn]] void HaltOnFileError(const std::string& what, const std::string& name,
                                  int error);
