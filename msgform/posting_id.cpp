/*
 * Screens the posting id from the environment before it is used.
 */
#include "msgform/posting_id.h"

#include <cstring>

namespace {

bool IdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::string PostingId(const char* value) {
    if (!value) return "";
    const size_t length = std::strlen(value);
    // An overlong id is dropped whole, since a shortened one could match another occurrence.
    if (length == 0 || length > kPostingIdMax) return "";
    for (size_t i = 0; i < length; ++i)
        if (!IdCharacter(value[i])) return "";
    return value;
}
