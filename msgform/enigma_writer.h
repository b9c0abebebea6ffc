// msgform-enigma, the program that writes ENiGMA½'s message database: the
// only one of Norvex's programs that links SQLite, so that msgform itself
// starts as cheaply as a program can. msgform hands it a message on its
// standard input and reads the answer from its exit status and its one
// line of standard error.
//   msgform-enigma --check DATABASE
//   msgform-enigma --insert DATABASE BUSY_MILLISECONDS   < message
#pragma once
#include <string>
#include <string_view>

#include "msgform/enigma_database.h"

inline constexpr char kEnigmaWriterName[] = "msgform-enigma";
inline constexpr char kEnigmaWriterCheck[] = "--check";
inline constexpr char kEnigmaWriterInsert[] = "--insert";

inline constexpr int kEnigmaWriterDone = 0;  // added, or the database checks
inline constexpr int kEnigmaWriterFailed = 1;
inline constexpr int kEnigmaWriterUsage = 2;
inline constexpr int kEnigmaWriterAlreadyThere = 3;

// A message is far smaller: what is longer is not one of msgform's.
inline constexpr size_t kEnigmaWriterInputMax = 1024 * 1024;

// The message as the writer reads it: each field as its length in decimal,
// a colon and its bytes, so that any byte may stand in any field.
std::string EncodeEnigmaMessage(const EnigmaMessage& message);
// False with `error` for anything EncodeEnigmaMessage does not make.
bool DecodeEnigmaMessage(std::string_view bytes, EnigmaMessage& message, std::string& error);
