// The program: the command line, the selection box, and one editing
// session after another.
#pragma once

int ParlexMain(int argc, char** argv);
