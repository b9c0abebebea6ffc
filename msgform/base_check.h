// msgform --check [/MSG:base]: whether msgform could post to each base it is
// set up for, without posting. One line per base, read by people and by
// norvx --check:
//   ok MAIN: enigma area local_general, through /opt/enigma-bbs/oputil.js
//   fail SYNC: synchronet sub-board general: no /sbbs/data/subs/general.shd
// The base /MSG: names comes first, checked as a JAM base when it has no line.
#pragma once
#include <string>
#include <vector>

#include "msgform/targets.h"

enum class BaseVerdict { Ok, Warn, Fail };

struct BaseCheck {
    BaseVerdict verdict = BaseVerdict::Ok;
    std::string base;
    std::string text;
};

struct BaseCheckOptions {
    std::string named;          // /MSG:'s base; empty: only the configured ones
    const char* baseDir = nullptr;  // MSGFORM_BASEDIR
};

std::vector<BaseCheck> CheckMessageBases(const MsgformTargets& targets,
                                         const BaseCheckOptions& options);

// "ok MAIN: ...", the first word being ok, warn or fail.
std::string BaseCheckLine(const BaseCheck& check);
