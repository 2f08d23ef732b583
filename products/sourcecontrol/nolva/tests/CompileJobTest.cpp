// Compiling for the Designer plug-in: notes changed since a time and the users of libraries
// recompiled in the run, an exclusion list, failing compiles with and without going on,
// object code stripped, uncompiled actions listed, and the background form's failures to
// start printed.
#include <algorithm>
#include <cstring>
#include <map>

#include "DesignBuildFixture.h"
#include "core/messages/MessageText.h"

namespace design_build {
namespace {

// The tests call the exported compile functions on a small design and check the records they put
// on a queue, the items left in the notes, and what is printed. AddDesign builds the notes around
// a since-time, Compile runs the foreground export, and Records takes what has arrived on the
// queue. Named then replaces note ids, which differ from run to run, with titles so that whole
// record lists can be compared. The compile and init statuses set through the test controls
// outlast a call, so each test puts them back to 0.
const char kQuitCompile[] = "QUIT^|^Exiting compile...";
constexpr char kScript[] = "Sub Initialize\nEnd Sub\n";

// Rich-text records by hand: a paragraph, a text run and a compiled-script record.
std::string Word(uint16_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }
const std::string kParagraph = "\x81\x02";
// The second word is the whole record's length: four words of 2 bytes and six characters make 14.
const std::string kTextRun = Word(0xFF85) + Word(14) + Word(0x0001) + Word(0x0A00) + "hello ";
// Six words and the four bytes of "code" make the 16 given as length; the third word is the length
// of the code alone.
const std::string kObjectCode = Word(0xFFB1) + Word(16) + Word(4) + Word(0) + Word(0) + Word(0) + "code";
// An action record of `type` titled `title` (fixed part 20 bytes, title padded to even).
std::string Action(uint16_t type, const std::string& title) {
  // For "First" the body is eight words, five characters and one padding byte, 22 bytes, and the
  // record length adds the six bytes in front of it: 28. The title length stays at 5, without the
  // padding.
  std::string body = Word(type) + Word(0) + Word(0) + Word(0) + Word(static_cast<uint16_t>(title.size())) + Word(0) +
                     Word(0) + Word(0) + title;
  if (title.size() & 1) body.push_back('\0');
  return Word(0xFFBE) + Word(static_cast<uint16_t>(body.size() + 6)) + Word(0) + body;
}

class CompileJobs : public DesignBuildFixture {
 protected:
  // Two forms before the since-time (one using the library), then the library and a third
  // form changed after it.
  void AddDesign() {
    // Each call needs a new database, and the table-driven test calls this once per case, so the
    // number keeps counting for the whole process.
    static int round = 0;
    NewDatabase("compile" + std::to_string(round++) + ".nsf");
    m_ids.clear();
    m_ids["Orders"] = AddNote(NOTE_CLASS_FORM, "Orders", {{"$Script", std::string("Use \"Lib\"\n") + kScript}});
    m_ids["Other"] = AddNote(NOTE_CLASS_FORM, "Other", {{"$Script", kScript}});
    // Pauses on both sides of the since-time keep the notes clearly before or after it, whatever
    // the grain of the time stamps.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    TimeNow(&m_since);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Changed after the since-time, and used by Orders, which is older: that is the pair that
    // shows users of a library being recompiled.
    m_ids["Lib"] = AddNote(NOTE_CLASS_FILTER, "Lib", {{"$Flags", "s"}, {"$ScriptLib", "Sub Run\nEnd Sub\n"}});
    m_ids["Changed"] = AddNote(NOTE_CLASS_FORM, "Changed", {{"$Script", kScript}});
  }
  KRVSTATUS Compile(const char* exclusions, uint32_t options, const TIMEDATE* since = nullptr) {
    // Without a time of its own a call uses m_since; the export takes it as two separate numbers.
    const TIMEDATE& from = since ? *since : m_since;
    return BuildExport<CompileProc>("compileDb")(m_db, from.Innards[0], from.Innards[1], exclusions, kQueue, options);
  }
  // Records with note-id fields "(#<title>)" or "#<title>", view notes of the set left out.
  std::vector<std::string> Named(std::vector<std::string> records) {
    std::vector<std::string> named;
    for (std::string& record : records) {
      for (const auto& [title, id] : m_ids) {
        const std::string field = Hex(id, 4);
        const size_t at = record.rfind("^|^" + field);
        // Replaced only when the id is the record's last field; the 3 steps over the separator
        // "^|^".
        if (at != std::string::npos && record.size() == at + 3 + field.size())
          record.replace(at + 3, field.size(), "#" + title);
        const size_t inParentheses = record.rfind("(" + field + ")");
        if (inParentheses != std::string::npos) record.replace(inParentheses + 1, field.size(), "#" + title);
      }
      // Drops the records of the notes titled ($KRV..., which are not in m_ids and would upset the
      // comparison.
      if (record.find("($KRV") == std::string::npos) named.push_back(record);
    }
    return named;
  }
  bool HasItem(const std::string& title, const char* item) {
    NOTEHANDLE note = NULLHANDLE;
    // An EXPECT, since the ASSERT forms can be used only in functions that return nothing.
    EXPECT_EQ(NoteOpenById(m_db, m_ids[title], 0, &note), NOERROR);
    const uint16_t length = static_cast<uint16_t>(std::strlen(item));
    const bool has = ItemInfo(note, item, length, nullptr, nullptr, nullptr, nullptr) == NOERROR;
    NoteClose(note);
    return has;
  }
  static std::string Text(KRVSTATUS status) {
    CKRVString text;
    LoadMessageString(status, &text);
    return text.GetText();
  }

  std::map<std::string, NOTEID> m_ids;
  TIMEDATE m_since{};
};

// For "Lib" this gives COMPILING^|^Lib^|^(#Lib), the form Named produces.
std::string Compiling(const char* title) { return std::string("COMPILING^|^") + title + "^|^(#" + title + ")"; }

TEST_F(CompileJobs, ChosenNotesExclusionsAndFailures) {
  const std::string failed = Text(STATUS_ITEM_TOO_LARGE);
  auto error = [&failed](const char* title) {
    return "ERRORCOMPILING^|^" + Hex(STATUS_ITEM_TOO_LARGE) + "^|^" + failed + "^|^" + title + "^|^#" + title;
  };
  // Orders is older than the since-time and is compiled only because of Lib, so it is missing when
  // Lib is excluded or fails. Without 0x010 the first failure ends the run before Changed and the
  // call returns STATUS_SCRIPT_SYNTAX, while the record carries the compile's own status. With
  // 0x010 both failures are recorded and the call returns 0.
  const struct Case {
    const char* name;
    const char* exclusions;
    uint32_t options;
    STATUS compileStatus;
    KRVSTATUS result;
    std::vector<std::string> records;
  } cases[] = {
      {"changed and users of the library", "", 0x004, 0, 0,
       {"STARTTIME^|^<time>", Compiling("Lib"), Compiling("Orders"), Compiling("Changed"), kQuitCompile}},
      {"two names excluded", "Lib,Changed", 0x004, 0, 0, {"STARTTIME^|^<time>", kQuitCompile}},
      {"a failure ends the run", "", 0, STATUS_ITEM_TOO_LARGE, STATUS_SCRIPT_SYNTAX,
       {"STARTTIME^|^<time>", error("Lib"), kQuitCompile}},
      {"going on after failures", "", 0x010, STATUS_ITEM_TOO_LARGE, 0,
       {"STARTTIME^|^<time>", error("Lib"), error("Changed"), kQuitCompile}},
  };
  for (const Case& c : cases) {
    AddDesign();
    RivovTestSetCompileStatus(c.compileStatus);
    EXPECT_EQ(Compile(c.exclusions, c.options), c.result) << c.name;
    // Reset at once, so that the status does not reach the next design or the successful run at
    // the end.
    RivovTestSetCompileStatus(0);
    EXPECT_EQ(Named(Records()), c.records) << c.name;
  }
  // The last run compiled nothing; the first compiled the library and its user.
  EXPECT_FALSE(HasItem("Lib", "$ScriptLib_O"));
  AddDesign();
  EXPECT_EQ(Compile("", 0), 0u);
  EXPECT_TRUE(HasItem("Lib", "$ScriptLib_O"));
  EXPECT_TRUE(HasItem("Orders", "$$Script_O"));
  // Other is older than the since-time and uses no library, so it stays uncompiled.
  EXPECT_FALSE(HasItem("Other", "$$Script_O"));
}

TEST_F(CompileJobs, ObjectCodeStrippedAndNoteSignedAgain) {
  AddDesign();
  // Compiles first so that Lib has object code for the stripping run to remove.
  ASSERT_EQ(Compile("", 0), 0u);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, m_ids["Other"], 0, &note), NOERROR);
  const std::string body = kParagraph + kTextRun + kObjectCode;
  // Marked for signing, so the signature covers the body that is about to be changed; the checks
  // at the end depend on this.
  ItemAppend(note, ITEM_SIGN, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size()));
  ItemAppend(note, 0, "Compiled", 8, TYPE_LSOBJECT, "xx", 2);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  // Takes the first compile's records off the queue, so that the comparison below sees the second
  // run alone.
  Records();

  TIMEDATE longAgo;
  // Other was made before m_since, so a much earlier time is needed to bring it into the run.
  TimeValueConvert(2440588, 0, &longAgo);
  EXPECT_EQ(Compile("", 0x001, &longAgo), 0u);
  EXPECT_EQ(Named(Records()), (std::vector<std::string>{"STARTTIME^|^<time>", kQuitCompile}));
  EXPECT_FALSE(HasItem("Lib", "$ScriptLib_O"));
  EXPECT_FALSE(HasItem("Other", "Compiled"));
  ASSERT_EQ(NoteOpenById(m_db, m_ids["Other"], 0, &note), NOERROR);
  const auto items = rivov::testkit::DumpItems(note);
  const auto stripped = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.name == "$Body"; });
  ASSERT_NE(stripped, items.end());
  // The dumped value starts with its two-byte type, which is skipped. Paragraph and text must
  // remain byte for byte, with just the code record gone.
  EXPECT_EQ(std::string(stripped->value.begin() + 2, stripped->value.end()), kParagraph + kTextRun);
  EXPECT_EQ(stripped->flags & ITEM_SIGN, ITEM_SIGN);
  // Removing the record changes signed data, so verification succeeds only if the note was signed
  // again afterwards.
  EXPECT_EQ(NoteSignatureVerify(note, nullptr, nullptr, 0, nullptr), NOERROR);
  NoteClose(note);
}

TEST_F(CompileJobs, UncompiledActionsListed) {
  AddDesign();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, m_ids["Changed"], 0, &note), NOERROR);
  const std::string actions = Action(2, "First") + Action(1, "Formula") + Action(2, "Second");
  ItemAppend(note, 0, "$V5ACTIONS", 10, TYPE_COMPOSITE, actions.data(), static_cast<uint32_t>(actions.size()));
  // Stands for the compiled code of the action "First", which is therefore not listed. "Formula"
  // has no such item either, but it is of another type and is not listed.
  ItemSetText(note, "$SCRIPTOBJ_0", "x", 1);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);

  testing::internal::CaptureStdout();
  EXPECT_EQ(Compile("Lib", 0x002), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Note: Changed    Action: Second (2) not compiled\n");
  // This option lists and does not compile: the form's own script has no object code afterwards.
  EXPECT_FALSE(HasItem("Changed", "$$Script_O"));
}

TEST_F(CompileJobs, BackgroundJobAndItsFailuresToStart) {
  AddDesign();
  auto inBackground = BuildExport<CompileProc>("compileDbInBg");
  EXPECT_EQ(inBackground(m_db, m_since.Innards[0], m_since.Innards[1], "", kQueue, 0x004), 0u);
  // The call may return before the job is done, so the records are collected until the closing one
  // arrives.
  EXPECT_EQ(Named(RecordsUntilQuit()),
            (std::vector<std::string>{"STARTTIME^|^<time>", Compiling("Lib"), Compiling("Orders"), Compiling("Changed"),
                                      kQuitCompile}));

  const struct {
    const char* queue;
    STATUS initStatus;
    // The first case names a queue that does not exist; the second keeps the right queue but makes
    // initialisation fail.
    STATUS printed;
  } cases[] = {{"MQ$NOQUEUE", 0, STATUS_QUEUE_NOT_FOUND}, {kQueue, STATUS_ITEM_TOO_LARGE, STATUS_ITEM_TOO_LARGE}};
  for (const auto& c : cases) {
    RivovTestSetInitStatus(c.initStatus);
    testing::internal::CaptureStdout();
    // The caller gets 0 although the job cannot start; the printed line is the only sign of the
    // failure.
    EXPECT_EQ(inBackground(m_db, m_since.Innards[0], m_since.Innards[1], "", c.queue, 0), 0u);
    // Gives the background job time to fail and print. The init status must stay set until then,
    // so it is reset only after the output has been read.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nError: " + Text(c.printed));
    RivovTestSetInitStatus(0);
    EXPECT_TRUE(Records().empty());
  }
}

}  // namespace
}  // namespace design_build
