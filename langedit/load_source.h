// The source into the work file lng.ind before editing, or the program's
// end: "Unable to open file ..." (code 2), or the error screen naming the
// refused entry (code 255).
#pragma once
#include <string>

#include "language/lng_source.h"

void LoadSource(const std::string& sourceName);

// The step without its screens: reads and checks the source and creates
// the work file from it. When the source is refused no work file is left
// behind; one held by another session is left alone.
SourceResult LoadSourceToWorkFile(const std::string& sourceName,
                                  const std::string& workPath);
