// Placeholder until session end lands.
#include "framework/vestra.h"
#include <cstdlib>

void CloseDoor(const std::string&) { EndProgram(0); }
void ReportError(int16_t, int16_t) { EndProgram(1); }
void EndProgram(int exitCode) { std::exit(exitCode); }
void SetErrorLocation(int16_t) {}
int16_t ErrorCodeFromErrno(int) { return 0; }
void RaiseError(int16_t code) { ReportError(code, 0); }
void RaiseErrno(int err) { ReportError(ErrorCodeFromErrno(err), 0); }
