/*
 * Two checks, one asking for the line's present state and one taking a raised event, lead to the
 * same ending: a notice on the sysop's screen when his display is on, then CloseDoor.
 */
#include "framework/carrier.h"

#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/serial.h"
#include "terminal/local_screen.h"
#include "terminal/renderer.h"

namespace {

// Closing the door writes to the line, which may notice the loss again.
bool HandlingCarrierLoss = false;

}  // namespace

void CheckCarrierLost() {
    if (!HandlingCarrierLoss && SerialCarrierLost()) HandleCarrierLoss();
}

void CheckCarrierEvent() {
    // The flag is tested first, so an event raised during the ending is left untaken.
    if (!HandlingCarrierLoss && SerialTakeCarrierEvent()) HandleCarrierLoss();
}

void HandleCarrierLoss() {
    // Set before any output and not cleared here, so both checks do nothing while CloseDoor runs.
    HandlingCarrierLoss = true;
    if (SessionInfo.LocalDisplay) {
        ClearScreen(Colour::Black);
        ScreenSetAttr(MakeAttribute(Colour::LightRed, Colour::Black));
        ScreenSetCursor(10, 20);
        ScreenConsoleWrite("Carrier lost ...");
        ScreenSetAttr(MakeAttribute(Colour::LightCyan, Colour::Black));
        ScreenConsoleWrite(" Loading " + DoorState.BbsName + CrLf);
        RenderFlush();
    }
    CloseDoor("N");
}
