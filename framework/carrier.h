// The carrier watch: a lost line ends the session once, through
// HandleCarrierLoss (vestra.h), however many places notice it.
#pragma once

// Ends the session when the line has no carrier now.
void CheckCarrierLost();
// Takes a carrier-loss event raised by the serial layer and ends the session.
void CheckCarrierEvent();
