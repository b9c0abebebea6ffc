/*
 * Checks that EncodeEnigmaMessage and DecodeEnigmaMessage carry a message through a string
 * unchanged, and that damaged strings are refused with an error. Fields are written as a length, a
 * colon and that many bytes.
 */
#include <gtest/gtest.h>

#include "msgform/enigma_writer.h"

namespace {

// Fills the fields with what could confuse a length-and-colon format: colons, leading digits, an
// empty field and a negative time.
EnigmaMessage Awkward() {
    EnigmaMessage m;
    m.areaTag = "local:general";
    m.to = "";
    m.from = "Norvex Reminders";
    m.subject = "12:30";
    // 21 counts the 20 characters written and the literal's own closing NUL, so the body has a NUL
    // inside and one at its end.
    m.body = std::string("line\r\n\0after a NUL\r\n", 21);
    m.cp437Body = "\xC9\xCD\xBB:";
    m.when = -1;
    m.uuid = "8:abc";
    return m;
}

TEST(EnigmaWriterMessage, EveryByteOfEveryFieldComesThrough) {
    EnigmaMessage back;
    std::string error;
    ASSERT_TRUE(DecodeEnigmaMessage(EncodeEnigmaMessage(Awkward()), back, error)) << error;
    const EnigmaMessage m = Awkward();
    EXPECT_EQ(std::vector<std::string>({back.areaTag, back.to, back.from, back.subject, back.body,
                                        back.cp437Body, back.uuid}),
              std::vector<std::string>({m.areaTag, m.to, m.from, m.subject, m.body, m.cp437Body,
                                        m.uuid}));
    EXPECT_EQ(back.when, m.when);
}

TEST(EnigmaWriterMessage, WhatItDoesNotMakeIsRefused) {
    const std::string whole = EncodeEnigmaMessage(Awkward());
    // Nothing, a last byte missing, a field too many, a length beyond the data, a negative length,
    // and a time of "x1" that is no number.
    for (const std::string& bad : {std::string(), whole.substr(0, whole.size() - 1),
                                   whole + "0:", "99999999:" + whole.substr(whole.find(':') + 1),
                                   "-1:" + whole.substr(whole.find(':') + 1),
                                   std::string("1:a0:0:0:0:0:2:x10:")}) {
        EnigmaMessage m;
        std::string error;
        EXPECT_FALSE(DecodeEnigmaMessage(bad, m, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
