#include "poster/norvxmsg.h"

int main() { return RunPoster(); }
