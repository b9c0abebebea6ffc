// The occurrence's identity the poster hands msgform in its environment,
// "20260305-0123456789abcdef" as norvxmsg makes it. A base that can carry it
// keeps it with the message, so that a post cut short before the poster
// noted it is recognised when it comes again.
#pragma once
#include <string>

inline constexpr char kPostingIdVariable[] = "NORVX_POSTING_ID";
inline constexpr size_t kPostingIdMax = 64;

// `value` when it is 1 to 64 of A-Z, a-z, 0-9, ".", "_" and "-"; else ""
// (posted as before, without one).
std::string PostingId(const char* value);
