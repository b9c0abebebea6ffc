#include "door/norvx.h"

int main(int argc, char** argv) { RunDoor(argc, argv); }
