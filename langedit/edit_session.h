// The editing screen: the work file's entries 13 at a time, each edited
// within its maximum length. Ends on Esc with the closing step.
#pragma once
#include <string>

// Runs on lng.ind as LoadSource left it.
void EditSession(const std::string& sourceName);
