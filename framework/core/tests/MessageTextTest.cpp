// Message tables, one id space across them, language selection, LoadMessageText and the
// language display names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/messages/FrameworkMessages.h"
#include "core/messages/LanguageNames.h"
#include "core/messages/MessageText.h"
#include "core/messages/ModuleLanguage.h"
#include "core/string/WideText.h"
#include "rivov/status.h"

namespace {

// Test ids in a range of their own (0x13E00 and up).
const MessageTableEntry kEnglish[] = {
    {0x13E01, "only in English"}, {0x13E02, "both, English"}, {0x13E03, "first"}, {0x13E03, "last wins"},
    {0x13E04, "caf\xc3\xa9 \xce\xb1\xce\xb2"}, {0, nullptr}};
// Holds one of the English ids and leaves out 0x13E01, so that id has no Japanese text. Tables are
// registered without a count, so the entry {0, nullptr} marks the end.
const MessageTableEntry kJapanese[] = {{0x13E02, "both, Japanese"}, {0, nullptr}};

class MessageText : public ::testing::Test {
 protected:
  // Runs once for the suite. The registry keeps the table pointers, as the clash test shows by
  // comparing them, so tables need static storage.
  static void SetUpTestSuite() {
    RegisterMessageTable(kEnglish, MESSAGE_LANGUAGE_ENGLISH);
    RegisterMessageTable(kJapanese, MESSAGE_LANGUAGE_JAPANESE);
  }
  // Some tests end with Japanese selected, so English is chosen again before each one.
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }

  // The buffer is filled with 0x7f first, so a text that arrives without its terminating NUL shows
  // up as extra characters in the result. A smaller size tests how a text is cut.
  static std::string Load(KRVSTATUS id, KRVSTATUS* status = nullptr, size_t size = MESSAGE_TEXT_BUFFER) {
    std::string buffer(size, '\x7f');
    KRVSTATUS loaded = LoadMessageText(id, buffer.data(), size);
    if (status) *status = loaded;
    return std::string(buffer.c_str());
  }
};

TEST_F(MessageText, RegistrationKeepsOnePairOnce) {
  const size_t before = RegisteredMessageTables().size();
  RegisterMessageTable(kEnglish, MESSAGE_LANGUAGE_ENGLISH);
  EXPECT_EQ(RegisteredMessageTables().size(), before);
  static const MessageTableEntry fresh[] = {{0x13EFF, "fresh"}, {0, nullptr}};
  RegisterMessageTable(fresh, MESSAGE_LANGUAGE_ENGLISH);
  RegisterMessageTable(fresh, MESSAGE_LANGUAGE_ENGLISH);
  RegisterMessageTable(fresh, MESSAGE_LANGUAGE_JAPANESE);
  // Three calls add two entries: the repeated English pair counts once, while the same table under
  // Japanese is a pair of its own.
  EXPECT_EQ(RegisteredMessageTables().size(), before + 2);
}

TEST(MessageIdSpace, AnIdAnotherTableOfTheLanguageHoldsIsAClash) {
  static const MessageTableEntry held[] = {{0x13E40, "held"}, {0x13E41, "held too"}, {0, nullptr}};
  // The first id is free and the second is taken, so the check has to go through the entries
  // rather than stop at the first.
  static const MessageTableEntry clashing[] = {{0x13E42, "free"}, {0x13E40, "clashing"}, {0, nullptr}};
  const size_t before = MessageIdClashes().size();
  EXPECT_TRUE(RegisterMessageTable(held, MESSAGE_LANGUAGE_ENGLISH));
  EXPECT_TRUE(RegisterMessageTable(held, MESSAGE_LANGUAGE_JAPANESE));  // one table in two languages
  EXPECT_TRUE(RegisterMessageTable(held, MESSAGE_LANGUAGE_ENGLISH));   // offered again
  EXPECT_EQ(MessageIdClashes().size(), before);

  // A debug build stops at the clash; otherwise it is answered, kept and written out.
  bool alone = true;
  // In a debug build the statement runs in a child process that must die with this message; 81472
  // is 0x13E40 in decimal. With NDEBUG it runs right here and sets alone.
  EXPECT_DEBUG_DEATH(alone = RegisterMessageTable(clashing, MESSAGE_LANGUAGE_ENGLISH), "message id 81472");
#ifdef NDEBUG
  // These checks need the call to have run in this process. In a debug build the child's changes,
  // the new clash included, are lost with it.
  EXPECT_FALSE(alone);
  ASSERT_EQ(MessageIdClashes().size(), before + 1);
  const MessageIdClash& clash = MessageIdClashes().back();
  EXPECT_EQ(clash.id, 0x13E40u);
  EXPECT_EQ(clash.language, MESSAGE_LANGUAGE_ENGLISH);
  EXPECT_EQ(clash.held, held);
  EXPECT_EQ(clash.offered, clashing);
#endif
}

TEST_F(MessageText, FrameworkTablesAreRegisteredByTheirHeader) {
  int framework = 0;
  for (const RegisteredMessageTable& registered : RegisteredMessageTables()) {
    // Each comparison adds 0 or 1 per registered entry, so the total of 4 fails both when a table
    // is missing and when one is registered for a further language.
    framework += registered.table == g_FrameworkMessagesEnglish || registered.table == g_FrameworkMessagesJapanese ||
                 registered.table == g_PropertyLabelsEnglish || registered.table == g_PropertyLabelsJapanese;
  }
  EXPECT_EQ(framework, 4);
}

TEST_F(MessageText, LookupByIdAndLanguageWithFallback) {
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  // Starts at 1, so the zero checked below must have been written by the call.
  KRVSTATUS status = 1;
  EXPECT_EQ(Load(0x13E02, &status), "both, English");
  EXPECT_EQ(status, 0u);
  // The id stands twice in the English table, and the later entry is the one that counts.
  EXPECT_EQ(Load(0x13E03), "last wins");
  EXPECT_EQ(Load(MSG_NOTE_OPEN_ERROR), "Error: '%s' opening a note in database '%s'.");
  // The two flag bits are taken off before the lookup, so a status that carries them finds the
  // same text.
  EXPECT_EQ(Load(MSG_NOTE_OPEN_ERROR | STATUS_REPORTED_BIT | STATUS_IGNORED_BIT),
            "Error: '%s' opening a note in database '%s'.");

  SelectMessageLanguage(MESSAGE_LANGUAGE_JAPANESE);
  EXPECT_EQ(Load(0x13E02), "both, Japanese");
  // The English text is not used in its place. The id is written as two halves of four hex digits:
  // 0x13E01 becomes 0001 and 3e01.
  EXPECT_EQ(Load(0x13E01, &status), "Undef: 0001,3e01");
  EXPECT_EQ(status, MSG_STRING_NOT_FOUND);
  EXPECT_EQ(Load(68434), "https://help.korvane.example/%s/ja/%s");
}

TEST_F(MessageText, UnknownIdsGiveTheUndefText) {
  KRVSTATUS status = 0;
  EXPECT_EQ(Load(0x12345, &status), "Undef: 0001,2345");
  EXPECT_EQ(status, MSG_STRING_NOT_FOUND);
  // Six bytes hold "Undef" and the NUL. The cut text does not change the status.
  EXPECT_EQ(Load(0x12345, &status, 6), "Undef");
  EXPECT_EQ(status, MSG_STRING_NOT_FOUND);
}

TEST_F(MessageText, PlatformStatusesLoadThePlatformText) {
  char expected[256];
  // The expected text is read from the platform itself, so the test does not depend on its
  // wording.
  ASSERT_GT(StatusTextLoad(0, STATUS_NOT_FOUND, expected, sizeof expected), 0);
  KRVSTATUS status = 1;
  EXPECT_EQ(Load(STATUS_NOT_FOUND | STATUS_REPORTED_BIT, &status), expected);
  EXPECT_EQ(status, 0u);
}

TEST_F(MessageText, UnicodeTextsArriveAsLmbcsCutAtWholeCharacters) {
  KRVSTATUS status = 1;
  std::string loaded = Load(0x13E04, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(TextToWideString(loaded.c_str()), u"caf\u00e9 \u03b1\u03b2");
  // The terminating NUL takes one byte of this buffer, which leaves too little room for the last
  // letter. It needs two bytes, so it is dropped whole and the text ends with the alpha.
  std::string cut = Load(0x13E04, &status, loaded.size());  // one byte short of the whole text
  EXPECT_EQ(TextToWideString(cut.c_str()), u"caf\u00e9 \u03b1");
}

TEST_F(MessageText, FormatMessageStringNeverReadsAStatusTextAsAFormat) {
  CKRVString out;
  EXPECT_EQ(FormatMessageString(MSG_NOTE_ERROR, &out, "bad", "Form1", "db.nsf"), 0u);
  EXPECT_STREQ(out.GetText(), "Error: 'bad' in note 'Form1', database 'db.nsf'.");
  CKRVString platform;
  LoadMessageString(STATUS_NOT_FOUND, &platform);
  // The platform's text comes back unchanged and the argument is ignored. Read as a format, a
  // percent sign in it would make the call fetch arguments nobody passed.
  EXPECT_EQ(FormatMessageString(STATUS_NOT_FOUND, &out, 12345), 0u);
  EXPECT_STREQ(out.GetText(), platform.GetText());
}

TEST_F(MessageText, ModuleResourceSelectsTheLanguage) {
  // Replaces the English that SetUp selected, so the Japanese text below can come from the
  // module's string alone.
  SelectModuleMessageLanguage();  // the test program's string 2 is "8"
  EXPECT_EQ(Load(0x13E02), "both, Japanese");
  EXPECT_EQ(Load(68434), "https://help.korvane.example/%s/ja/%s");
}

TEST_F(MessageText, LanguageTagDisplayNames) {
  struct Case {
    const char* tag;
    // A tag is translated part by part, and a part without a known name stays as it is: "zz-US"
    // keeps "zz" but names the region. Two-letter codes must match in case, so "EN" is returned
    // untouched, while the "x-" forms ignore case. The separator has to be a hyphen.
    const char* name;
  } cases[] = {{"en-US", "English(United States)"}, {"de", "German"}, {"x-KOK", "Konkani"}, {"X-kok", "Konkani"},
               {"en_US", "en_US"}, {"eng", "eng"}, {"EN", "EN"}, {"e", "e"}, {"", ""}, {"pt-BR", "Portuguese(Brazil)"},
               {"zz-US", "zz(United States)"}};
  for (const Case& c : cases) EXPECT_STREQ(LanguageTagDisplayName(CKRVString(c.tag)).GetText(), c.name) << c.tag;
  EXPECT_STREQ(LanguageDisplayName(CKRVString("vi")).GetText(), "Vietnamese");
  EXPECT_STREQ(RegionDisplayName(CKRVString("YE")).GetText(), "Yemen");
  EXPECT_STREQ(RegionDisplayName(CKRVString("us")).GetText(), "us");
}

}  // namespace
