#include <cerrno>
#include <new>

#include "door/norvx.h"
#include "framework/vestra.h"

// Running out of memory anywhere ends in the error report like any other
// failure: VESTRA.ERR written, the drop file written back.
int main(int argc, char** argv) {
    const int answered = DoorCommand(argc, argv);
    if (answered >= 0) return answered;
    try {
        RunDoor(argc, argv);
    } catch (const std::bad_alloc&) {
        RaiseErrno(ENOMEM);
    }
}
