// The boxes that keep the sysop on a line he cannot confirm yet. Each saves
// the screen, waits for any key and puts the screen back.
#pragma once

// The text must leave its last TrailingSpaces positions blank.
void ShowTrailingSpacesWarning();
// The text holds a double quote directly followed by a comma, which would
// end it early when the source is read back.
void ShowClosingPairWarning();
