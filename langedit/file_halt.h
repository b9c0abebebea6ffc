// The program's end after an input or output error on one of its files.
#pragma once
#include <string>

#include "platform/file_result.h"

// A message under the banner and code 2; the work file is deleted, the
// source stays whole.
[[noreturn]] void HaltOnFileError(const std::string& what, const std::string& name,
                                  const FileResult& failed);
