// One reminder on its way to a host's message base, and how its post ended.
#pragma once
#include <ctime>
#include <string>
#include <vector>

struct ReminderPost {
    std::string baseName;  // as /MSG: gave it
    std::string receiver;
    bool isPrivate = false;
    std::string letterPath;          // the letter file as it lies on disk
    std::vector<std::string> lines;  // its lines, code page 437
    std::time_t now = 0;
    // The occurrence's identity from the poster (NORVX_POSTING_ID); empty
    // when none was given. A base that can carry it holds it with the message.
    std::string postingId;
};

// What the poster needs to know of a post: whether to count it, try it
// again later, or give it up.
enum class PostOutcome {
    Posted,          // a new message
    PostedBefore,    // the base holds this occurrence already; no second message
    NotPosted,       // may pass later: a locked or missing base, a tool that failed
    RefusedForGood,  // will not pass by waiting: no such user, no such area
};

struct PostResult {
    PostOutcome outcome = PostOutcome::NotPosted;
    std::string error;  // one line for standard error

    bool ok() const { return outcome == PostOutcome::Posted || outcome == PostOutcome::PostedBefore; }
};

inline PostResult PostedResult(PostOutcome outcome = PostOutcome::Posted) {
    PostResult r;
    r.outcome = outcome;
    return r;
}

inline PostResult FailedResult(std::string error, PostOutcome outcome = PostOutcome::NotPosted) {
    PostResult r;
    r.outcome = outcome;
    r.error = std::move(error);
    return r;
}
