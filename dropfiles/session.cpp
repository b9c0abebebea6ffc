/*
 * Gives the shared SessionInfo its storage, starting from the defaults in its struct.
 */
#include "dropfiles/session.h"

SessionInfoRecord SessionInfo;
