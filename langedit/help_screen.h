// F1 on the editing screen: the keys, until Esc; the screen is put back.
#pragma once

void ShowParlexHelp();
