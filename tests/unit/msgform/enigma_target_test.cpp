/*
 * Tests the parts that post a letter to ENiGMA½: SHA-1, the UTF-8 body and its JSON, timestamps,
 * message ids and the insert into the message database. The first tests call plain functions and
 * compare fixed results. The EnigmaDatabase fixture then creates a real SQLite file and keeps its
 * own connection to it, while InsertEnigmaMessage is given only the path; what was stored is read
 * back through the fixture's connection. A message carries its text twice, as UTF-8 for storing
 * and as code page 437 for working out the id.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "msgform/enigma_database.h"
#include "msgform/enigma_target.h"
#include "msgform/sha1.h"
#include "tests/fakes/scratch_dir.h"

namespace {

// Two digits for a byte, with a leading zero where needed, so 20 bytes give 40 characters. The
// buffer's third place is for the closing NUL.
std::string Hex(const std::array<uint8_t, 20>& digest) {
    std::string out;
    for (uint8_t b : digest) {
        char h[3];
        std::snprintf(h, sizeof h, "%02x", b);
        out += h;
    }
    return out;
}

TEST(Sha1, KnownDigestsAcrossBlockBoundaries) {
    EXPECT_EQ(Hex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 56 bytes, the 0x80 marker and the 8-byte length make 65, one more than a block of 64 holds.
    EXPECT_EQ(Hex(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");  // padding spills into a second block
    // 1000000 is 15625 blocks of 64 with nothing left over, so the padding fills a block of its
    // own.
    EXPECT_EQ(Hex(Sha1(std::string(1000000, 'a'))), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(EnigmaMessage, TheLetterBecomesUtf8JsonWithTheFieldsOputilReads) {
    // Each line gets CR LF at its end, and the code page 437 bytes C9 CD BB become U+2554, U+2550
    // and U+2557.
    const std::string body = EnigmaBody({"NORVEX", "Box \xC9\xCD\xBB", "\"quoted\" \\ back\tslash"});
    EXPECT_EQ(body, "NORVEX\r\nBox \u2554\u2550\u2557\r\n\"quoted\" \\ back\tslash\r\n");
    EXPECT_EQ(EnigmaPostJson("Pat Caller", "private_mail", body),
              "{\"to\":\"Pat Caller\",\"from\":\"Norvex Reminders\",\"subject\":\"Reminder\","
              "\"areaTag\":\"private_mail\",\"body\":\"NORVEX\\u000d\\u000aBox \u2554\u2550\u2557"
              "\\u000d\\u000a\\\"quoted\\\" \\\\ back\\u0009slash\\u000d\\u000a\"}\n");
}

TEST(EnigmaMessage, TimesAreLocalWithTheirOffset) {
    // 1772676000 is 02:00 UTC on 5 March 2026. Five hours back is 21:00 on the day before, and
    // five and a half ahead is 07:30, so both the date and the minutes of the offset are tested.
    // tzset makes the C library take up the changed TZ.
    setenv("TZ", "America/New_York", 1);
    tzset();
    EXPECT_EQ(EnigmaTimestamp(1772676000), "2026-03-04T21:00:00.000-05:00");
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    EXPECT_EQ(EnigmaTimestamp(1772676000), "2026-03-05T07:30:00.000+05:30");
    // The zone belongs to the whole process, so it is unset again for the tests that follow.
    unsetenv("TZ");
    tzset();
}

TEST(EnigmaMessage, IdsAreTheOnesEnigmaItselfWouldGive) {
    // Worked out by ENiGMA½'s own code for the same messages.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(EnigmaMessageUuid("local_general", 1772676000, "Reminder", "NORVEXBox \xC9\xCD\xBB"),
              "2cfbacbb-ef50-5d9e-982a-02ba360462eb");
    // Blanks around the subject and the text show up as another id if their treatment changes.
    EXPECT_EQ(EnigmaMessageUuid("general", 1772676000, " reminder ", "  ab  "),
              "993bdf0c-5c9e-58ba-85b8-8ebfaaa5cbd8");
    unsetenv("TZ");
    tzset();
}

// Keeps a connection of its own open beside the one the insert makes, both to inspect the rows
// and, in the last test, to hold a lock.
class EnigmaDatabase : public ScratchDirTest {
public:
    std::string path;
    sqlite3* db = nullptr;

    void SetUp() override {
        ScratchDirTest::SetUp();
        path = dir + "/message.sqlite3";
        // Creates the file too, which the insert itself must not do.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The tables and trigger a message insert meets, as ENiGMA½ creates them.
        Exec("PRAGMA journal_mode = WAL;"
             "CREATE TABLE message (message_id INTEGER PRIMARY KEY, area_tag VARCHAR NOT NULL,"
             " message_uuid VARCHAR(36) NOT NULL, reply_to_message_id INTEGER,"
             " to_user_name VARCHAR NOT NULL, from_user_name VARCHAR NOT NULL, subject, message,"
             " modified_timestamp DATETIME NOT NULL, view_count INTEGER NOT NULL DEFAULT 0,"
             " UNIQUE(message_uuid));"
             "CREATE VIRTUAL TABLE message_fts USING fts4 (content=\"message\", subject, message);"
             "CREATE TRIGGER message_after_insert AFTER INSERT ON message BEGIN"
             " INSERT INTO message_fts(docid, subject, message)"
             " VALUES(new.rowid, new.subject, new.message); END;");
    }
    void TearDown() override {
        // Closes the connection before the base class cleans up, the reverse of the order in
        // SetUp.
        sqlite3_close(db);
        ScratchDirTest::TearDown();
    }
    void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK); }

    // Returns the first column of each row as text. The value is copied at once because SQLite's
    // pointer lasts only until the next step. A NULL column would give a null pointer, so queries
    // must select columns that hold a value. If the statement does not prepare, the loop ends at
    // once and the list is empty.
    std::vector<std::string> Column(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::vector<std::string> values;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(s) == SQLITE_ROW)
            values.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return values;
    }

    // Leaves uuid unset, so the insert has to work out an id from the area, time, subject and
    // cp437Body. That body has no line ends, unlike the UTF-8 one.
    EnigmaMessage Message() {
        EnigmaMessage m;
        m.areaTag = "local_general";
        m.to = "ALL";
        m.from = "Norvex Reminders";
        m.subject = "Reminder";
        m.body = "NORVEX\r\nBox \u2554\u2550\u2557\r\n";
        m.cp437Body = "NORVEXBox \xC9\xCD\xBB";
        m.when = 1772676000;
        return m;
    }
};

TEST_F(EnigmaDatabase, APublicMessageIsStoredAndSearchable) {
    std::string error;
    ASSERT_EQ(InsertEnigmaMessage(path, Message(), error), EnigmaInsert::Added) << error;
    EXPECT_EQ(Column("SELECT area_tag || '|' || to_user_name || '|' || from_user_name || '|' ||"
                     " subject || '|' || message FROM message"),
              std::vector<std::string>{"local_general|ALL|Norvex Reminders|Reminder|NORVEX\r\nBox "
                                       "\u2554\u2550\u2557\r\n"});
    EXPECT_EQ(Column("SELECT message_uuid FROM message"),
              std::vector<std::string>{EnigmaMessageUuid("local_general", 1772676000, "Reminder",
                                                         "NORVEXBox \xC9\xCD\xBB")});
    // Only the trigger fills message_fts, so a hit proves that it ran. The tokenizer folds case,
    // which is why norvex finds NORVEX.
    EXPECT_EQ(Column("SELECT docid FROM message_fts WHERE message_fts MATCH 'norvex'").size(), 1u);
}

TEST_F(EnigmaDatabase, TheSameReminderTwiceInOneSecondIsStillTwoMessages) {
    std::string error;
    ASSERT_EQ(InsertEnigmaMessage(path, Message(), error), EnigmaInsert::Added) << error;
    // Same area, time, subject and text would give the same id again, and UNIQUE(message_uuid)
    // would refuse it. The insert has to find a different id for the second row.
    ASSERT_EQ(InsertEnigmaMessage(path, Message(), error), EnigmaInsert::Added) << error;
    std::vector<std::string> uuids = Column("SELECT message_uuid FROM message");
    ASSERT_EQ(uuids.size(), 2u);
    EXPECT_NE(uuids[0], uuids[1]);
}

TEST_F(EnigmaDatabase, AnOccurrencesIdIsHeldOnceWhateverItsTimeAndOtherOccurrencesPass) {
    std::string error;
    EnigmaMessage m = Message();
    // With an id set, the insert uses it instead of deriving one from the time and text. A clash
    // then means the occurrence is already posted and gives AlreadyThere, neither an error nor a
    // second row.
    m.uuid = EnigmaPostingUuid(m.areaTag, "20260305-0123456789abcdef");
    ASSERT_EQ(InsertEnigmaMessage(path, m, error), EnigmaInsert::Added) << error;
    m.when += 3600;  // the same occurrence, tried again an hour later
    EXPECT_EQ(InsertEnigmaMessage(path, m, error), EnigmaInsert::AlreadyThere);
    m.uuid = EnigmaPostingUuid(m.areaTag, "20260405-0123456789abcdef");  // next month's
    ASSERT_EQ(InsertEnigmaMessage(path, m, error), EnigmaInsert::Added) << error;
    EXPECT_EQ(Column("SELECT message_uuid FROM message"),
              (std::vector<std::string>{EnigmaPostingUuid("local_general", "20260305-0123456789abcdef"),
                                        m.uuid}));
    EXPECT_NE(EnigmaPostingUuid("other_area", "20260305-0123456789abcdef"),
              EnigmaPostingUuid("local_general", "20260305-0123456789abcdef"));
    // The case of the area tag does not matter to the id, but another area gives another id for
    // the same occurrence.
    EXPECT_EQ(EnigmaPostingUuid("Local_General", "x"), EnigmaPostingUuid("local_general", "x"));
    EXPECT_EQ(m.uuid.size(), 36u);
    // 8 digits, a dash, 4 digits and a dash come before index 14, which holds the UUID's version:
    // 5, made from a name by SHA-1.
    EXPECT_EQ(m.uuid[14], '5');
}

TEST_F(EnigmaDatabase, AWrongPathOrAnotherDatabaseIsRefusedUntouched) {
    std::string error;
    // SQLite creates a missing file when opened in the usual way, so a mistyped path could leave
    // an empty database behind; the stat below must find nothing.
    EXPECT_EQ(InsertEnigmaMessage(dir + "/none.sqlite3", Message(), error), EnigmaInsert::Failed);
    struct stat st;
    EXPECT_NE(stat((dir + "/none.sqlite3").c_str(), &st), 0);  // no empty database left behind

    // Leaves a valid database that still has a table named message, so that name alone must not be
    // enough to accept it.
    Exec("DROP TABLE message_fts; DROP TABLE message; CREATE TABLE message (x);");
    EXPECT_EQ(InsertEnigmaMessage(path, Message(), error), EnigmaInsert::Failed);
    EXPECT_EQ(error, path + " is no ENiGMA message database");
}

TEST_F(EnigmaDatabase, ABaseEnigmaHoldsLockedWaitsThenFailsWithNothingAdded) {
    // ENiGMA½ holds the database longer than the insert will wait.
    Exec("BEGIN IMMEDIATE; INSERT INTO message (area_tag, message_uuid, to_user_name,"
         " from_user_name, modified_timestamp) VALUES ('x', 'held', 'a', 'b', 'now');");
    // The insert runs in a process of its own, so it meets the lock as it would meet one held by
    // ENiGMA½. The child opens the path afresh and does not touch the inherited connection. It
    // leaves by _exit, which skips the parent's exit handlers, and reports 0 only for Added.
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        EnigmaMessage m = Message();
        _exit(InsertEnigmaMessage(path, m, error, 50) == EnigmaInsert::Added ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Takes back the row 'held' as well, so an empty table shows that the child added nothing.
    Exec("ROLLBACK;");
    EXPECT_TRUE(Column("SELECT message_uuid FROM message").empty());
}

}  // namespace
