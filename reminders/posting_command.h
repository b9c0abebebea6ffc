// The MSGFORM command line stored as line 3 of every record, and the
// recipient in it.
#pragma once
#include <string>

std::string PostingCommand(const std::string& messageBase, const std::string& recipient);
// The text after the first "/TO:", at most 30 characters.
std::string RecipientOf(const std::string& command);
// A caller's own reminder: his exact name anywhere in the recipient, the
// whole text after the first "/TO:".
bool AddressedTo(const std::string& fullName, const std::string& command);
// False for a typed name the door refuses to store.
bool RecipientNameAllowed(const std::string& name);
