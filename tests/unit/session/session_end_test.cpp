/*
 * Checks the pieces a session's end is built from: the centring of the goodbye line, the line
 * written for an error, and the mapping from C library errors to codes and their texts. Apart from
 * the error location, which is kept between calls, the functions are tested purely by argument and
 * result.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include "framework/vestra.h"

namespace {

// The fixed words count 20 characters, and the blanks are half of what is left of 80. A title of
// 19 makes 39, leaving 41, and 20.5 goes to the even 20. The count stops at 78, so at least one
// blank remains.
TEST(Goodbye, PlainTerminalBlankCountRoundsHalfToEven) {
    struct Case { int titleLength; int blanks; };
    const Case cases[] = {
        {19, 20},  // 39 counted: 20.5 -> 20
        {21, 20},  // 41 counted: 19.5 -> 20
        {17, 22},  // 37 counted: 21.5 -> 22
        {20, 20},  // 40 counted: 20
        {56, 2},   // 76 counted: 2
        {57, 2},   // 77 counted: 1.5 -> 2
        {58, 1},   // at most 78 counted
        {200, 1},
        {0, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodbyeBlanks("Thank YOU FOR USING " + std::string(c.titleLength, 'x')),
                  c.blanks) << "title of " << c.titleLength;
}

TEST(ErrorFile, BothLineFormsWithTheNumbersSignBlanks) {
    EXPECT_EQ(ErrorFileLine(53, 0, false, "03-05-2026", "23:59:50"),
              "Vestra: ERROR #  53  in Line 0  ON 03-05-2026 AT 23:59:50");
    EXPECT_EQ(ErrorFileLine(62, 30, true, "12-31-2026", "05:00:01"),
              "Vestra: ERROR #  62  AT LINE  30  ON 12-31-2026 AT 05:00:01");
    EXPECT_EQ(ErrorFileLine(-1, -20, false, "01-01-2027", "00:00:00"),
              "Vestra: ERROR # -1  in Line-20  ON 01-01-2027 AT 00:00:00");
    EXPECT_EQ(StrNumber(12), " 12");
    EXPECT_EQ(StrNumber(-7), "-7");
    // PrintedNumber adds the trailing blank that StrNumber leaves out.
    EXPECT_EQ(PrintedNumber(0), " 0 ");
}

TEST(ErrorFile, ErrorTexts) {
    EXPECT_STREQ(ErrorText(53), "File not found");
    EXPECT_STREQ(ErrorText(1), "NEXT without FOR");
    EXPECT_STREQ(ErrorText(76), "Path not found");
    EXPECT_STREQ(ErrorText(75), "Path/File access error");
    EXPECT_STREQ(ErrorText(0), "Undefined error");
    // Gaps inside the table get the same text as codes outside it.
    EXPECT_STREQ(ErrorText(67), "Undefined error");
    EXPECT_STREQ(ErrorText(-53), "Undefined error");
}

TEST(ErrorMechanism, CLibraryErrorsMapOntoTheTable) {
    struct Case { int err; int16_t code; };
    // Errors without an entry of their own, here 0 and EPROTO, fall back to 57.
    const Case cases[] = {
        {ENOENT, 53}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ENOSPC, 61},
        {EDQUOT, 61}, {EIO, 57}, {ENOTDIR, 76}, {EMFILE, 75}, {ENFILE, 75},
        {EEXIST, 58}, {EISDIR, 75}, {ENAMETOOLONG, 64}, {EBADF, 52},
        {ENOMEM, 7}, {ENXIO, 68}, {ETIMEDOUT, 24}, {0, 57}, {EPROTO, 57},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorCodeFromErrno(c.err), c.code) << c.err;
    // Every C library error gets a code with a text of its own.
    for (int err = 0; err < 256; ++err)
        EXPECT_STRNE(ErrorText(ErrorCodeFromErrno(err)), "Undefined error") << err;
}

TEST(ErrorMechanism, LocationIsKeptForTheNextError) {
    SetErrorLocation(75);
    EXPECT_EQ(CurrentErrorLocation(), 75);
    // Put back to 0, so that later tests do not inherit 75.
    SetErrorLocation(0);
    EXPECT_EQ(CurrentErrorLocation(), 0);
}

}  // namespace
