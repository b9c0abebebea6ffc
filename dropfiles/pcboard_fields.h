// Fixed fields of the PCBoard binary records: little-endian numbers and
// blank-padded text, read and written byte by byte over a kept record.
// Callers check that the record is long enough for the field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/error_codes.h"

// The error report's numbers for a value that does not fit its field, and
// for a file that ends inside the record asked for.
constexpr int16_t FieldOverflow = ErrorCode::Overflow;
constexpr int16_t RecordPastEnd = ErrorCode::InputPastEnd;

int16_t FieldInt16(const std::string& record, size_t offset);
int32_t FieldInt32(const std::string& record, size_t offset);
uint8_t FieldByte(const std::string& record, size_t offset);
// The field's bytes, with the NUL bytes some hosts pad with as blanks.
std::string FieldText(const std::string& record, size_t offset, size_t width);
// The same without blanks at either end.
std::string FieldTrimmed(const std::string& record, size_t offset, size_t width);

// False, and nothing written, when the value does not fit the field.
bool PutInt16(std::string& record, size_t offset, int32_t value);
bool PutByte(std::string& record, size_t offset, int32_t value);
void PutInt32(std::string& record, size_t offset, int32_t value);
// The low 16 bits, for values that are defined to wrap (day numbers).
void PutLow16(std::string& record, size_t offset, int32_t value);
// Cut to the width or padded with blanks.
void PutText(std::string& record, size_t offset, size_t width, const std::string& text);
// PutText, unless the field already reads as `text` (as it stands or
// trimmed): then its bytes stay as the host wrote them, NUL padding and all.
void PutTextKeepingForm(std::string& record, size_t offset, size_t width, const std::string& text);
