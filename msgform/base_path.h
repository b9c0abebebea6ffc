// Where the base named after /MSG: lives. A name with a directory (or a DOS
// drive) is a path and goes through the platform's DOS-name translation; a
// bare name such as MAIN lies in the directory that MSGFORM_BASEDIR names,
// else in the current directory.
#pragma once
#include <string>

inline constexpr char kBaseDirVariable[] = "MSGFORM_BASEDIR";

// The base's path without extension; `baseDir` is the setting, or null.
std::string JamBasePath(const std::string& base, const char* baseDir);
