// Signing for the Designer plug-in over databases whose notes two signers signed: the
// option words as a table, a since-time, a check after signing that fails, a signing
// context that fails, one element by name, a queue that does not exist, a caller that
// closes its handle at once, and a reader in a second process.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "DesignBuildFixture.h"
#include "core/messages/MessageText.h"

namespace design_build {
namespace {

// Calls the exports DllSign and DllSignElement on small databases and checks two results: the text
// records put in the queue, and the signer and $UpdatedBy of the notes afterwards. Every test
// starts with AddDesign, which makes a new database, signs its notes and keeps their ids by title
// in m_ids. States reads the notes back for comparison, and Named puts titles in place of ids so
// that expected records can be written down in advance. DllSign's job may outlast the call, so its
// records are read up to the QUIT record before the notes are examined.
const char kQuitSign[] = "QUIT^|^Exiting sign...";
// Two paragraph records, one per part of a body.
const char* const kBodyParts[] = {"\x81\x02", "\x81\x04"};

// The designs signed: Ann's alone; Ann's and Bob's (a form, a view, two agents and a
// private agent); the same with a form whose signature no longer verifies third.
enum class Design { AnnOnly, Mixed, Tampered };

class SignJobs : public DesignBuildFixture {
 protected:
  // A design note signed by `signer` over an item of its own, $UpdatedBy as given; a
  // rich-text body in two parts not yet flagged for signing when asked.
  void AddSigned(uint16_t noteClass, const std::string& title, const char* signer, std::vector<std::string> updatedBy,
                 bool unsignedBody = false) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(m_db, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size()));
    // The signature covers this item because of ITEM_SIGN, which is why Change can break the
    // signature by replacing it.
    ItemAppend(note, ITEM_SIGN, "Code", 4, TYPE_TEXT, title.data(), static_cast<uint32_t>(title.size()));
    // Flags of 0 keep the parts out of the signature made below, so a job that signs the note has
    // to add ITEM_SIGN to them itself.
    if (unsignedBody)
      for (const char* part : kBodyParts) ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, part, 2);
    for (const std::string& name : updatedBy)
      ItemTextListAppend(note, FIELD_UPDATED_BY, name.data(), static_cast<uint16_t>(name.size()), 1);
    // Signed after the items are in place and before the save, so the stored note carries a
    // signature over them.
    EXPECT_EQ(NoteSignWithContext(note, signer, 0, 0xFFFF, 0, 0, 0), NOERROR);
    // An internal save adds no name to $UpdatedBy, so View B starts with just Bob, as the expected
    // lists assume.
    EXPECT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteHeaderGet(note, NOTE_FIELD_ID, &m_ids[title]);
    NoteClose(note);
  }
  void AddDesign(Design design) {
    // Counts on across the tests of one process, so each design gets a file of its own: sign0.nsf,
    // sign1.nsf and so on.
    static int round = 0;
    NewDatabase("sign" + std::to_string(round++) + ".nsf");
    m_ids.clear();
    AddSigned(NOTE_CLASS_FORM, "Form A", kAnn, {kAnn});
    if (design != Design::AnnOnly) AddSigned(NOTE_CLASS_VIEW, "View B", kBob, {kBob}, true);
    if (design == Design::Tampered) {
      // Signed properly first, then changed without signing again. As the third note it lets a
      // verifying job report two good notes before it stops, and the agents added after it must
      // then get no record.
      AddSigned(NOTE_CLASS_FORM, "Broken", kAnn, {kAnn});
      Change("Broken", ITEM_SIGN);
    }
    AddSigned(NOTE_CLASS_FILTER, "Agent A", kAnn, {kAnn});
    if (design == Design::AnnOnly) return;
    AddSigned(NOTE_CLASS_FILTER, "Agent B", kBob, {kBob});
    AddSigned(NOTE_CLASS_FILTER | NOTE_CLASS_PRIVATE, "Private B", kBob, {kBob});
  }
  // An item of the note changed and saved internally; a signed one breaks the signature.
  void Change(const std::string& title, uint16_t flags) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db, m_ids[title], 0, &note), NOERROR);
    // Deleted first, because appending alone would leave two items of the same name.
    ItemDelete(note, "Code", 4);
    ItemAppend(note, flags, "Code", 4, TYPE_TEXT, "changed", 7);
    ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteClose(note);
  }

  struct NoteState {
    std::string signer;  // "" when the signature does not verify
    std::vector<std::string> updatedBy;
    bool operator==(const NoteState&) const = default;
    // GoogleTest finds this by argument-dependent lookup and prints the signer and names when a
    // comparison fails.
    friend void PrintTo(const NoteState& state, std::ostream* out) {
      *out << state.signer << " [";
      for (const std::string& name : state.updatedBy) *out << name << ";";
      *out << "]";
    }
  };
  NoteState State(NOTEID id) {
    NoteState state;
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    char name[256] = {};
    // A failed verification is a result here, not a test failure: the signer stays empty, so the
    // tampered note compares equal before and after a job that leaves it alone.
    if (NoteSignatureVerify(note, name, nullptr, sizeof name, nullptr) == NOERROR) state.signer = name;
    for (uint16_t i = 0; i < ItemTextListCount(note, FIELD_UPDATED_BY); ++i) {
      ItemTextListEntryGet(note, FIELD_UPDATED_BY, i, name, sizeof name);
      state.updatedBy.push_back(name);
    }
    NoteClose(note);
    return state;
  }
  std::map<std::string, NoteState> States() {
    std::map<std::string, NoteState> states;
    for (const auto& [title, id] : m_ids) states[title] = State(id);
    return states;
  }
  // Records with every note-id field written "#<title>".
  std::vector<std::string> Named(std::vector<std::string> records) {
    // An id may appear in three spellings: plain, with four digits, or with four digits in
    // parentheses. The records are taken by value, so the caller's own stay unchanged.
    for (std::string& record : records)
      for (const auto& [title, id] : m_ids)
        for (const std::string& field : {Hex(id), Hex(id, 4), "(" + Hex(id, 4) + ")"}) {
          const std::string token = "^|^" + field;
          const size_t at = record.find(token);
          const size_t end = at + token.size();
          // The field must end where the id ends, at a separator or at the end of the record; an
          // id written 12 is thus not replaced inside a field 123. The + 3 below skips the leading
          // separator, which stays.
          if (at != std::string::npos && (end == record.size() || record.compare(end, 3, "^|^") == 0))
            record.replace(at + 3, field.size(), "#" + title);
        }
    return records;
  }
  std::vector<std::string> Sign(uint32_t options, const char* context = kAnn, const TIMEDATE* since = nullptr,
                                DBHANDLE db = NULLHANDLE) {
    // A status of 0 says nothing about the outcome, since a job that fails later returns it too;
    // failures show only in the records.
    EXPECT_EQ(BuildExport<SignProc>("DllSign")(db ? db : m_db, context, options, since, kAnn, kQueue), 0u);
    return Named(RecordsUntilQuit());
  }
  // This export returns the job's own status, so it is handed on for the test to compare with the
  // records, which the test reads itself.
  KRVSTATUS SignElement(const char* name, uint32_t options, const char* context = kAnn, const char* queue = kQueue) {
    return BuildExport<SignElementProc>("DllSignElement")(m_db, context, options, kAnn, name, queue);
  }
  // Expected texts come from the message table, so a reworded message does not break the tests.
  static std::string Text(KRVSTATUS status) {
    CKRVString text;
    LoadMessageString(status, &text);
    return text.GetText();
  }

  std::map<std::string, NOTEID> m_ids;
};

std::string Simple(const char* title) { return std::string("SIGNSIMPLE^|^") + title + "^|^#" + title; }
std::string Verified(const char* title) {
  // The time is written as a fixed word, so the records compare equal from one run to the next.
  return std::string("SIGVERIFIED^|^") + title + "^|^#" + title + "^|^CN=Ann/O=Acme^|^<time>";
}

TEST_F(SignJobs, OptionWordsOverNotesOfTwoSigners) {
  // Ordinary saves stamp the process's user (a switched identity wins over the test's name).
  char saver[256] = {};
  UserNameGet(saver, sizeof saver);
  // The names are added behind the one the note already had: Bob from AddSigned, then the user who
  // saved, then Ann.
  const std::vector<std::string> resigned = {kBob, saver, kAnn};
  const std::vector<std::string> replaced = {kAnn};
  const std::string mismatch = Text(STATUS_NOTE_SIGNATURE_MISMATCH);
  // Cases that differ in one bit show its effect: 0x01C is 0x018 with 0x004 and replaces
  // $UpdatedBy, 0x41C adds 0x400 and reports verified signatures, 0x06C adds 0x040 to 0x02C and
  // takes in the private agent. With 0x018 Ann's own notes are passed over, while 0x02C, which
  // lacks 0x010, signs her Agent A again.
  const struct Case {
    const char* name;
    Design design;
    uint32_t options;
    std::vector<std::string> records;
    std::map<std::string, std::vector<std::string>> changed;  // $UpdatedBy of the notes signed again
  } cases[] = {
      {"all signed by Ann", Design::AnnOnly, 0x018, {kQuitSign}, {}},
      {"others re-signed",
       Design::Mixed,
       0x018,
       {Simple("View B"), Simple("Agent B"), Simple("Private B"), kQuitSign},
       {{"View B", resigned}, {"Agent B", resigned}, {"Private B", resigned}}},
      {"$UpdatedBy replaced",
       Design::Mixed,
       0x01C,
       {Simple("View B"), Simple("Agent B"), Simple("Private B"), kQuitSign},
       {{"View B", replaced}, {"Agent B", replaced}, {"Private B", replaced}}},
      {"verified after signing",
       Design::Mixed,
       0x41C,
       {Verified("View B"), Verified("Agent B"), Verified("Private B"), kQuitSign},
       {{"View B", replaced}, {"Agent B", replaced}, {"Private B", replaced}}},
      {"agents only",
       Design::Mixed,
       0x02C,
       {Simple("Agent A"), Simple("Agent B"), kQuitSign},
       {{"Agent A", replaced}, {"Agent B", replaced}}},
      {"agents and private agents",
       Design::Mixed,
       0x06C,
       {Simple("Agent A"), Simple("Agent B"), Simple("Private B"), kQuitSign},
       {{"Agent A", replaced}, {"Agent B", replaced}, {"Private B", replaced}}},
      {"debug records",
       Design::AnnOnly,
       0x220,
       {"DBGPREPARING^|^Agent A^|^#Agent A", "DBGCLASS^|^200^|^0^|^1^|^CN=Ann/O=Acme",
        "DBGSAVE1^|^Agent A^|^#Agent A^|^3^|^CN=Ann/O=Acme", kQuitSign},
       {{"Agent A", {kAnn, saver, kAnn}}}},
      {"verify only",
       Design::Tampered,
       0x001,
       {"SIGNVERIFY^|^#Form A^|^CN=Ann/O=Acme^|^<time>", "SIGNVERIFY^|^#View B^|^CN=Bob/O=Acme^|^<time>",
        "SIGNERROR^|^" + Hex(STATUS_NOTE_SIGNATURE_MISMATCH) + "^|^" + mismatch + "^|^#Broken", "ERROR^|^" + mismatch,
        kQuitSign},
       {}},
  };
  for (const Case& c : cases) {
    // A new design for each case, because signing changes the notes that the next case would start
    // from.
    AddDesign(c.design);
    const auto before = States();
    // Sign waits for the QUIT record, so the states read below are those after the job's work.
    EXPECT_EQ(Sign(c.options), c.records) << c.name;
    for (const auto& [title, state] : States()) {
      const auto changed = c.changed.find(title);
      // A note the case does not list must keep both its signer and its names, so signing too much
      // fails as well as signing too little.
      if (changed == c.changed.end()) EXPECT_EQ(state, before.at(title)) << c.name << ": " << title;
      else EXPECT_EQ(state, (NoteState{kAnn, changed->second})) << c.name << ": " << title;
    }
  }
}

TEST_F(SignJobs, SinceTimeAndAFailingCheckAfterSigning) {
  AddDesign(Design::Mixed);
  // The pauses on both sides put the since-time clearly between the saves of the design and the
  // change to Agent A, so that only this agent counts as changed.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  TIMEDATE since;
  TimeNow(&since);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Change("Agent A", 0);
  EXPECT_EQ(Sign(0x008, kAnn, &since), (std::vector<std::string>{Simple("Agent A"), kQuitSign}));

  // Signed by Bob's context while Ann is expected: the first note fails and ends the job.
  const std::string failed = Text(STATUS_SIGNATURE_CHECK_FAILED);
  // FAILSIG gives the expected signer first and the one found second. No record follows for the
  // other notes.
  EXPECT_EQ(Sign(0x400, kBob), (std::vector<std::string>{"FAILSIG^|^CN=Ann/O=Acme^|^CN=Bob/O=Acme",
                                                         "SIGNERROR^|^4AC^|^" + failed + "^|^#Form A",
                                                         "ERROR^|^" + failed, kQuitSign}));
}

TEST_F(SignJobs, OneElementByNameAndAFailingContext) {
  AddDesign(Design::Mixed);
  const auto before = States();
  EXPECT_EQ(SignElement("View B", 0x00C), 0u);
  EXPECT_EQ(Named(Records()), (std::vector<std::string>{Simple("View B"), kQuitSign}));
  // 0x00C contains the 0x004 of the replacing cases above, so Bob's name is gone from the list.
  EXPECT_EQ(State(m_ids["View B"]), (NoteState{kAnn, {kAnn}}));
  // Its body is flagged for signing, both parts in their order.
  std::vector<std::string> body;
  // Skips the two bytes that stand before the content in a dumped value, so that the rest can be
  // compared with kBodyParts.
  for (const auto& item : rivov::testkit::DumpItems(m_db, m_ids["View B"]))
    if (item.name == "$Body" && (item.flags & ITEM_SIGN)) body.emplace_back(item.value.begin() + 2, item.value.end());
  EXPECT_EQ(body, (std::vector<std::string>{kBodyParts[0], kBodyParts[1]}));

  const KRVSTATUS missing = SignElement("No such element", 0x008);
  EXPECT_NE(missing, 0u);
  // No note was found that a SIGNERROR record could name, so only the general error and the end
  // are reported.
  EXPECT_EQ(Records(), (std::vector<std::string>{"ERROR^|^" + Text(missing), kQuitSign}));

  // A context the platform cannot sign with: the note stays as it was.
  const std::string tooLong(40000, 'x');
  const KRVSTATUS failed = SignElement("Agent B", 0x008, tooLong.c_str());
  EXPECT_EQ(failed, static_cast<KRVSTATUS>(STATUS_ITEM_TOO_LARGE));
  EXPECT_EQ(Named(Records()),
            (std::vector<std::string>{"SIGNERROR^|^" + Hex(STATUS_ITEM_TOO_LARGE) + "^|^" + Text(failed) +
                                          "^|^#Agent B",
                                      "ERROR^|^" + Text(failed), kQuitSign}));
  // The states were taken before View B was signed, but that job touched its own element only, so
  // the entry for Agent B still applies.
  EXPECT_EQ(State(m_ids["Agent B"]), before.at("Agent B"));
}

TEST_F(SignJobs, MissingQueueAndTheCallersHandle) {
  AddDesign(Design::Mixed);
  const auto before = States();
  // The two exports differ here: this one returns the missing queue as its status, while DllSign
  // below returns 0 all the same.
  EXPECT_EQ(SignElement("View B", 0x008, kAnn, "MQ$NOQUEUE"), static_cast<KRVSTATUS>(STATUS_QUEUE_NOT_FOUND));
  EXPECT_EQ(BuildExport<SignProc>("DllSign")(m_db, kAnn, 0x008, nullptr, kAnn, "MQ$NOQUEUE"), 0u);
  // Without a queue there is no QUIT record to wait for, so a fixed pause gives a job time to
  // change notes before they are compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(States(), before);
  EXPECT_TRUE(Records().empty());

  DBHANDLE caller = NULLHANDLE;
  char path[DB_PATH_SIZE] = {};
  DbPathGet(m_db, path, nullptr);
  ASSERT_EQ(DbOpenByPath(path, &caller), NOERROR);
  EXPECT_EQ(BuildExport<SignProc>("DllSign")(caller, kAnn, 0x018, nullptr, kAnn, kQueue), 0u);
  // Closed while the job may still be running, which therefore must not depend on the caller's
  // handle.
  DbClose(caller);
  EXPECT_EQ(Named(RecordsUntilQuit()),
            (std::vector<std::string>{Simple("View B"), Simple("Agent B"), Simple("Private B"), kQuitSign}));

  // A handle the worker cannot reopen from.
  EXPECT_EQ(BuildExport<SignProc>("DllSign")(caller, kAnn, 0x018, nullptr, kAnn, kQueue), 0u);
  // The handle closed above is passed on purpose. The call still returns 0, and the failure
  // arrives as a record.
  EXPECT_EQ(RecordsUntilQuit(), (std::vector<std::string>{"ERROR^|^" + Text(STATUS_INVALID_HANDLE), kQuitSign}));
}

TEST_F(SignJobs, AReaderInASecondProcess) {
  AddDesign(Design::Mixed);
  // The reader program is expected in the same directory as the running test binary.
  const std::string reader =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nolva_queue_reader").string();
  // The backslash keeps the shell from expanding $READER as a variable; the single quotes do the
  // same for the directory's path.
  FILE* pipe = popen((reader + " '" + data_dir_.path() + "' MQ\\$READER").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[QUEUE_MESSAGE_MAX];
  // Signing waits for the reader's first line, because a job whose queue does not exist yet would
  // deliver nothing, as the missing queue shows.
  ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
  ASSERT_STREQ(line, "ready\n");
  EXPECT_EQ(BuildExport<SignProc>("DllSign")(m_db, kAnn, 0x018, nullptr, kAnn, "MQ$READER"), 0u);
  // Reading goes on until the reader closes its output, and each line loses its last character,
  // the newline.
  std::vector<std::string> records;
  while (std::fgets(line, sizeof line, pipe)) records.push_back(std::string(line, std::strlen(line) - 1));
  // Waits for the reader to end; 0 means it also exited without an error.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(Named(records),
            (std::vector<std::string>{Simple("View B"), Simple("Agent B"), Simple("Private B"), kQuitSign}));
}

}  // namespace
}  // namespace design_build
