// The eight languages that ship with the door: complete, loadable, unchanged
// by a save, and short enough for the place where each text is shown.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/compiled.h"
#include "language/language.h"
#include "language/lng_source.h"
#include "langedit/source_save.h"
#include "language_fixture.h"
#include "platform/files.h"

namespace {

const char* const Shipped[] = {"SYSOP", "ENGLISH", "FRENCH", "GERMAN",
                               "SPANISH", "ITALIAN", "RUSSIAN", "JETHRO"};

std::string SourcePath(const std::string& name) {
    return std::string(NORVX_SOURCE_DIR) + "/languages/" + name + ".lng";
}
std::string BuiltBase(const std::string& name) {
    return std::string(NORVX_BINARY_DIR) + "/languages/" + name;
}

std::vector<EntryRecord> Entries(const std::string& name) {
    std::vector<EntryRecord> entries;
    const SourceResult result = ReadSource(SourcePath(name), entries);
    EXPECT_EQ(result.Status, SourceStatus::Ok) << DescribeSourceResult(name, result);
    return entries;
}

// What the caller sees of a text shown with colour markup: each marker pair
// and the prefix before it removed.
const std::string Markers = "@^|{}~`";
std::string Plain(std::string text) {
    for (size_t i = 0; i < text.size();) {
        const size_t partner =
            Markers.find(text[i]) == std::string::npos ? std::string::npos
                                                       : text.find(text[i], i + 1);
        if (partner == std::string::npos) { ++i; continue; }
        size_t start = i;
        while (start > 0 && i - start < 2 &&
               (text[start - 1] == '*' || text[start - 1] == '%'))
            --start;
        text = text.substr(0, start) + text.substr(i + 1, partner - i - 1) +
               text.substr(partner + 1);
        i = start;
    }
    return text;
}

// Columns free where each text is shown, counted from the screens' boxes,
// one blank kept before a frame or a field.
struct Place {
    int First, Last, Width;
    const char* Where;
};
const Place Places[] = {
    {1, 5, 36, "main menu box, label from column 25 to 60"},
    {54, 54, 36, "main menu box, label from column 25 to 60"},
    {6, 6, 78, "review question at column 1, the key after it"},
    {7, 7, 22, "date box title (inner width 26 less 4)"},
    {8, 10, 18, "date label and colon from column 45 to 63"},
    {11, 11, 59, "message box title (inner width 63 less 4)"},
    {12, 12, 12, "confirmation box, label from column 37 to 48, the answer field at 50"},
    {13, 14, 13, "confirmation box, label from column 37 to 49"},
    {15, 15, 80, "centred"},
    {16, 18, 26, "recipient box, label from column 25 to 50"},
    {19, 19, 80, "centred"},
    {25, 25, 80, "centred"},
    {26, 34, 79, "information lines from column 1"},
    {35, 35, 27, "caption box, column 8 to 34"},
    {36, 36, 24, "language box, label from column 29 to 52"},
    {39, 39, 18, "erased again with 18 blanks"},
    {40, 40, 28, "letter, above the mailbox drawing"},
    {41, 42, 27, "letter, inside the mailbox drawing"},
    {43, 43, 79, "poster screen"},
    {55, 62, 24, "language box, label from column 29 to 52"},
    {64, 64, 80, "log-on notice, centred"},
    {65, 65, 11, "log-on notice, in place of the date from column 2 to 12"},
    {66, 67, 5, "log-on notice, from column 14 to 18"},
    {68, 68, 50, "log-on notice, after the count from column 20"},
    {69, 69, 80, "log-on notice, centred"},
};
// Shown with markup on: a marker left over would show as a stray character.
const int MarkupTexts[] = {1,  2,  3,  4,  5,  6,  12, 13, 14, 16, 17, 18, 22, 23, 24, 25,
                           28, 29, 30, 31, 32, 33, 34, 36, 54, 55, 56, 57, 58, 59, 60, 62};
// Shown or written without markup (screens, box titles, the log): a marker
// would appear as it stands. The letter's 41 and 42 draw with bars.
const int PlainTexts[] = {7,  8,  9,  10, 11, 15, 19, 20, 21, 35, 39, 40, 43, 44, 45,
                          46, 47, 48, 49, 50, 51, 52, 53, 54, 64, 65, 66, 67, 68, 69};

// The 63 texts of a table and the log-on notice's six after them.
constexpr size_t ShippedTextCount = 69;

class ShippedLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguage, HasAllItsTextsAndASaveChangesNothing) {
    const std::string name = GetParam();
    const std::vector<EntryRecord> entries = Entries(name);
    ASSERT_EQ(entries.size(), ShippedTextCount);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_GT(entries[i].TextLength, 0) << "text " << i + 1;

    std::vector<std::string> lines;
    std::string bytes;
    ASSERT_TRUE(ReadTextLines(SourcePath(name), lines));
    ASSERT_TRUE(ReadWholeFile(SourcePath(name), bytes));
    EXPECT_EQ(RewrittenSource(lines, entries), bytes);
    EXPECT_EQ(lines.at(0).rfind("; " + name + ".lng", 0), 0u) << "header comment";
}

TEST_P(ShippedLanguage, BuiltPairLoadsTheSourceTexts) {
    const std::string name = GetParam();
    const std::vector<EntryRecord> entries = Entries(name);
    std::string cpl, idx, builtCpl, builtIdx;
    CompileEntries(entries, cpl, idx);
    ASSERT_TRUE(ReadWholeFile(BuiltBase(name) + ".cpl", builtCpl))
        << "the languages target builds " << BuiltBase(name);
    ASSERT_TRUE(ReadWholeFile(BuiltBase(name) + ".idx", builtIdx));
    EXPECT_EQ(builtCpl, cpl);
    EXPECT_EQ(builtIdx, idx);

    LanguageTable table;
    ASSERT_EQ(LoadLanguage(BuiltBase(name), table, 63), 63);
    for (int n = 1; n <= 63; ++n)
        EXPECT_EQ(table[n], WithoutTrailingSpaces(EntryText(entries[n - 1]))) << n;
    std::vector<std::string> more;
    ASSERT_EQ(LoadLanguageTexts(BuiltBase(name), 64, 6, more), 6);
    for (int n = 64; n <= 69; ++n)
        EXPECT_EQ(more[n - 64], WithoutTrailingSpaces(EntryText(entries[n - 1]))) << n;
}

TEST_P(ShippedLanguage, EveryTextFitsWhereItIsShown) {
    const std::vector<EntryRecord> entries = Entries(GetParam());
    ASSERT_EQ(entries.size(), ShippedTextCount);
    auto text = [&](int n) { return EntryText(entries[n - 1]); };
    auto maxLength = [&](int n) { return int{entries[n - 1].MaxLength}; };

    for (const Place& place : Places)
        for (int n = place.First; n <= place.Last; ++n) {
            SCOPED_TRACE("text " + std::to_string(n) + ": " + place.Where);
            EXPECT_LE(maxLength(n), place.Width);
            EXPECT_LE(Plain(text(n)).size(), size_t(place.Width));
        }
    for (int n : MarkupTexts)
        EXPECT_EQ(Plain(text(n)).find_first_of(Markers), std::string::npos)
            << "stray marker in text " << n << ": " << text(n);
    for (int n : PlainTexts)
        EXPECT_EQ(text(n).find_first_of(Markers), std::string::npos)
            << "marker in plain text " << n << ": " << text(n);

    // Title screen: 20, the sysop's name (room for 30) and 21 on one row.
    EXPECT_LE(maxLength(20) + maxLength(21) + 2 + 30, 80);

    // Continue prompt: 22 (23) 24, centred on one row; 23 sits inside a
    // blinking white pair of the prompt's own.
    EXPECT_LE(maxLength(22) + maxLength(23) + maxLength(24) + 4, 80);
    const std::string prompt = text(22) + " (%}" + text(23) + "}) " + text(24);
    EXPECT_EQ(Plain(prompt),
              Plain(text(22)) + " (" + Plain(text(23)) + ") " + Plain(text(24)));

    // The mailbox of the letter has its bars in columns 3 and 27.
    for (int n : {41, 42}) {
        SCOPED_TRACE("letter text " + std::to_string(n) + ": " + text(n));
        ASSERT_EQ(text(n).size(), 27u);
        EXPECT_EQ(text(n).substr(0, 3), n == 41 ? "\\_|" : "  |");
        EXPECT_EQ(text(n)[26], '|');
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLanguage, ::testing::ValuesIn(Shipped),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

TEST(ShippedLanguages, AccentsAreCodePage437Bytes) {
    const std::pair<const char*, int> samples[] = {{"FRENCH", 7}, {"GERMAN", 21},
                                                   {"SPANISH", 39}, {"ITALIAN", 21}};
    const char* const expected[] = {
        "Date d'\x82" "ch\x82" "ance",     // é
        "gr\x81\xe1t Sie!",                 // ü ß
        "\xadOpci\xa2n no v\xa0lida!",      // ¡ ó á
        "le d\x85 il benvenuto",            // à
    };
    for (size_t i = 0; i < std::size(samples); ++i) {
        LanguageTable table;
        ASSERT_EQ(LoadLanguage(BuiltBase(samples[i].first), table, 63), 63);
        EXPECT_EQ(table[samples[i].second], expected[i]) << samples[i].first;
    }
}

}  // namespace
