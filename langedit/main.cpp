/*
 * Passes the command line on; ParlexMain's result becomes the exit code.
 */
#include "langedit/parlex.h"

int main(int argc, char** argv) { return ParlexMain(argc, argv); }
