// The banner on rows 1-4 of every full screen, and the program's name.
#pragma once

constexpr char ParlexName[] = "Parlex v1.01";
constexpr char ParlexCredit[] = "Norvex language editor, (c) Quanzel Software";

// Leaves the colour light grey on black and the cursor at row 5, column 1.
void DrawParlexBanner();
