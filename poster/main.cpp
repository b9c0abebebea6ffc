/*
 * Passes the arguments after the program name to RunPoster and returns its exit code.
 */
#include "poster/norvxmsg.h"

int main(int argc, char** argv) { return RunPoster(std::vector<std::string>(argv + 1, argv + argc)); }
