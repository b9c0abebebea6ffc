// The error numbers of the door's error report (its texts are in
// framework/error_report.cpp). Low in the rooms, as the drop-file readers
// and the settings name the number they fail with.
#pragma once
#include <cstdint>

namespace ErrorCode {
inline constexpr int16_t NextWithoutFor = 1;
inline constexpr int16_t SyntaxError = 2;
inline constexpr int16_t ReturnWithoutGosub = 3;
inline constexpr int16_t OutOfData = 4;
inline constexpr int16_t IllegalFunctionCall = 5;
inline constexpr int16_t Overflow = 6;
inline constexpr int16_t OutOfMemory = 7;
inline constexpr int16_t SubscriptOutOfRange = 9;
inline constexpr int16_t DuplicateDefinition = 10;
inline constexpr int16_t DivisionByZero = 11;
inline constexpr int16_t TypeMismatch = 13;
inline constexpr int16_t OutOfStringSpace = 14;
inline constexpr int16_t DeviceTimeout = 24;
inline constexpr int16_t ForWithoutNext = 26;
inline constexpr int16_t WhileWithoutWend = 29;
inline constexpr int16_t WendWithoutWhile = 30;
inline constexpr int16_t FieldOverflow = 50;
inline constexpr int16_t BadFileNumber = 52;
inline constexpr int16_t FileNotFound = 53;
inline constexpr int16_t BadFileMode = 54;
inline constexpr int16_t FileAlreadyOpen = 55;
inline constexpr int16_t DeviceIoError = 57;
inline constexpr int16_t FileAlreadyExists = 58;
inline constexpr int16_t DiskFull = 61;
inline constexpr int16_t InputPastEnd = 62;
inline constexpr int16_t BadRecordNumber = 63;
inline constexpr int16_t BadFileName = 64;
inline constexpr int16_t DeviceUnavailable = 68;
inline constexpr int16_t PermissionDenied = 70;
inline constexpr int16_t PathFileAccessError = 75;
inline constexpr int16_t PathNotFound = 76;
}  // namespace ErrorCode
