// The failure lines of the suite's command-line tools: the message text (a format's
// placeholders as "..."), the status as the platform numbers it, and what the platform
// recorded: the damaged database and note, or the template not found and the folders
// searched.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolFailure.h"
#include "core/tools/ToolText.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

class ToolFailure : public rivov::testkit::PlatformTest {};

TEST_F(ToolFailure, TheTextAndTheStatusAsThePlatformNumbersIt) {
  const struct {
    KRVSTATUS status;
    const char* line;
  } cases[] = {
      {STATUS_FILE_NOT_FOUND | 0x8000, "tool: step: File does not exist (status 259)\n"},
      {0x4000 | STATUS_FILE_NOT_FOUND, "tool: step: File does not exist (status 259)\n"},
      {MSG_TEMPLATE_NOT_FOUND | 0x8000,
       "tool: step: The template '...' was not found; the folders searched: .... (status 81003)\n"},
  };
  for (const auto& c : cases) {
    const std::string lines = ToolFailureLines("tool", "step", c.status);
    EXPECT_EQ(lines.substr(0, lines.find('\n') + 1), c.line) << c.status;
  }
}

TEST_F(ToolFailure, DamageNamesTheDatabaseAndTheNote) {
  DBHANDLE db = rivov::testkit::CreateDatabase("damaged.nsf");
  const NOTEID id = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Order");
  DbClose(db);
  // A byte of the form's title changed behind the platform's back.
  sqlite3* store = nullptr;
  ASSERT_EQ(sqlite3_open(data_dir_.File("damaged.nsf").c_str(), &store), SQLITE_OK);
  const std::string damage =
      "UPDATE items SET value = CAST('Ordes' AS BLOB) WHERE note = " + std::to_string(id) + " AND name = '$TITLE'";
  ASSERT_EQ(sqlite3_exec(store, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(store);

  ASSERT_EQ(DbOpenByPath("damaged.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  const STATUS opened = NoteOpenById(db, id, 0, &note);
  DbClose(db);
  ASSERT_EQ(ERR(opened), STATUS_DB_DAMAGED);
  char noteText[16];
  std::snprintf(noteText, sizeof noteText, "NT%08X", id);
  const std::string lines = ToolFailureLines("tool", "damaged.nsf", opened | 0x8000);
  EXPECT_NE(lines.find("(status 4201)\ntool: damage found in "), std::string::npos) << lines;
  EXPECT_NE(lines.find("damaged.nsf, note " + std::string(noteText) + "\n"), std::string::npos) << lines;
}

// A damaged attached file is named with its note.
TEST_F(ToolFailure, ADamagedAttachmentIsNamedWithItsNote) {
  std::ofstream(data_dir_.File("source.txt"), std::ios::binary) << "attached bytes";
  DBHANDLE db = rivov::testkit::CreateDatabase("files.nsf");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  ASSERT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, data_dir_.File("source.txt").c_str(), "report.txt",
                           FILE_COMPRESS_NONE),
            NOERROR);
  const NOTEID id = rivov::testkit::SaveAndClose(note);
  DbClose(db);
  sqlite3* store = nullptr;
  ASSERT_EQ(sqlite3_open(data_dir_.File("files.nsf").c_str(), &store), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(store, "UPDATE objects SET data = substr(data, 1, 5)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(store);

  ASSERT_EQ(DbOpenByPath("files.nsf", &db), NOERROR);
  ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
  BLOCKID item{};
  STATUS status = ItemInfo(note, ATTACH_ITEM_NAME, 5, &item, nullptr, nullptr, nullptr);
  if (!status) status = AttachmentExtract(note, item, data_dir_.File("out.txt").c_str());
  NoteClose(note);
  DbClose(db);
  ASSERT_EQ(ERR(status), STATUS_DB_DAMAGED);
  char noteText[16];
  std::snprintf(noteText, sizeof noteText, "NT%08X", id);
  const std::string lines = ToolFailureLines("tool", "files.nsf", status);
  EXPECT_NE(lines.find("files.nsf, note " + std::string(noteText) + ", attachment \"report.txt\"\n"), std::string::npos)
      << lines;
}

TEST_F(ToolFailure, ATemplateFoundNowhereIsNamedWithTheFoldersSearched) {
  char path[DB_PATH_SIZE] = {};
  ASSERT_EQ(DbTemplateFind("nowhere.ntf", path, sizeof path), STATUS_FILE_NOT_FOUND);
  const std::string lines = ToolFailureLines("tool", "report", STATUS_FILE_NOT_FOUND);
  EXPECT_NE(lines.find("\ntool: The template 'nowhere.ntf' was not found; the folders searched: " + data_dir_.path() +
                       ", "),
            std::string::npos)
      << lines;
}

// A tool's arguments come from the terminal as UTF-8 and reach the platform as its text;
// bytes that are not UTF-8 are refused rather than passed on as some other name.
TEST_F(ToolFailure, ArgumentsReachThePlatformInItsTextAndBack) {
  for (const char* name : {"orders.nsf", "biblioth\xC3\xA8que.ntf", "\xE6\x97\xA5\xE6\x9C\xAC.nsf", "two words.nsf"}) {
    const std::optional<std::string> text = ToolArgumentText(name);
    ASSERT_TRUE(text) << name;
    EXPECT_EQ(ToolOutputText(text->c_str()), name);
  }
  EXPECT_NE(*ToolArgumentText("biblioth\xC3\xA8que.ntf"), "biblioth\xC3\xA8que.ntf");
  for (const char* bad : {"\xE8t\xE9.nsf", "\xC3", "\xED\xA0\x80.nsf"}) EXPECT_FALSE(ToolArgumentText(bad)) << bad;
}

// A name is printed so that its bytes cannot act on the terminal: control characters (a
// title-setting escape, a line feed, a C1 introducer) show as escapes, the rest as it is.
TEST_F(ToolFailure, NamesArePrintedWithoutTheirControlCharacters) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"ctl\001\033]0;TITLE\007.nsf", "ctl\\x01\\x1B]0;TITLE\\x07.nsf"},
      {"two\nlines.nsf", "two\\x0Alines.nsf"},
      {"c1\xC2\x9B" "2J.nsf", "c1\\u009B2J.nsf"},
      {"del\x7F.nsf", "del\\x7F.nsf"},
      {"raw\xE8\x9B.nsf", "raw\\xE8\\x9B.nsf"},
      {"biblioth\xC3\xA8que \xE6\x97\xA5.nsf", "biblioth\xC3\xA8que \xE6\x97\xA5.nsf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolShownText(c.name), c.shown);
    if (const std::optional<std::string> text = ToolArgumentText(c.name))  // bytes that are not UTF-8 do not convert
      EXPECT_EQ(ToolOutputText(text->c_str()), c.shown);
    EXPECT_EQ(ToolShownText(ToolShownText(c.name)), c.shown) << "shown twice reads the same";
  }
  EXPECT_EQ(ToolFailureLines("tool", "a\033[2J.nsf", STATUS_FILE_NOT_FOUND).find('\033'), std::string::npos);
}

// "--help" prints the usage and ends with 0; a wrong count or an empty name ends with 2
// before anything runs; an operand allowed to be empty passes.
TEST_F(ToolFailure, TheCommandLineIsCheckedBeforeAnythingRuns) {
  constexpr ToolUsage usage{"tool", "usage: tool DATABASE REPORT [TEXT]", 2, 3, 1u << 2};
  const struct {
    std::vector<const char*> args;
    std::optional<int> exit;
  } cases[] = {
      {{"--help"}, TOOL_EXIT_DONE},     {{"-h"}, TOOL_EXIT_DONE},           {{}, TOOL_EXIT_USAGE},
      {{"a.nsf"}, TOOL_EXIT_USAGE},     {{"a", "b", "c", "d"}, TOOL_EXIT_USAGE}, {{"", "b.nsf"}, TOOL_EXIT_USAGE},
      {{"a.nsf", ""}, TOOL_EXIT_USAGE}, {{"a.nsf", "b.nsf"}, std::nullopt}, {{"a.nsf", "b.nsf", ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("tool")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ToolCommandLineExit(usage, static_cast<int>(argv.size()), argv.data()), c.exit) << c.args.size();
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    if (c.exit == TOOL_EXIT_DONE) EXPECT_EQ(out, "usage: tool DATABASE REPORT [TEXT]\n");
    if (c.exit == TOOL_EXIT_USAGE) EXPECT_NE(err.find("usage: tool"), std::string::npos);
  }
}

}  // namespace
