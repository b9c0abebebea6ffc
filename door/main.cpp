#include "door/norvx.h"

int main(int argc, char** argv) {
    const int answered = DoorCommand(argc, argv);
    if (answered >= 0) return answered;
    RunDoor(argc, argv);
}
