// Shows every key the caller types back to him at one place: the round trip
// that the latency benchmark times. Ends on "q".
#include "remote_session.h"

int main(int argc, char** argv) {
    OpenRemoteSession(argc, argv);
    ClearScreen(0);
    ShowText("Key echo ready", 15, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    for (;;) {
        std::string key = NextKey();
        if (key == "q") EndRemoteSession();
        ShowText(key, 14, 1, 0, 0, 12, 40, 0, 0, 0, 0);
    }
}
