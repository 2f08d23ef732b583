// Make version on real databases: refused while anything is checked out, the comment asked
// or required, the numbering from the latest version, labels for every element (history
// first for one never logged) and the version document with the copy zipped or not.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/version/VersionDocument.h"
#include "fileapi.h"
#include "win/text.h"
#include "OperationsFixture.h"

namespace {

// With no UI bit set the engine cannot ask for a missing comment and refuses the version instead,
// as the comment test shows.
constexpr uint32_t NO_UI = 0;
// The reported bit is part of the expected status because the message has already been shown.
// Refusals that come back without the bit are compared with the bare message id.
constexpr KRVSTATUS STILL_CHECKED_OUT = MSG_NOLVA_STILL_CHECKED_OUT | STATUS_REPORTED_BIT;

// Make runs the engine on m_orders, and the helpers read the outcome back from m_log: Versions
// finds the version documents, Numbers and LogText read their items, and Extract unpacks the
// attached copy so a test can open it as a database.
class MakeVersionTest : public OperationsFixture {
 protected:
  // The version's temporary folders go to a folder of the test's own, so tests running side
  // by side do not count each other's.
  void SetUp() override {
    OperationsFixture::SetUp();
    const std::string temp = data_dir_.File("temp");
    std::filesystem::create_directories(temp);
    // The value is copied into a string because the setenv below may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv("TMPDIR")) m_oldTemp = old;
    setenv("TMPDIR", temp.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so without this the next test would inherit a
    // folder that is no longer its own.
    if (m_oldTemp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", m_oldTemp.c_str(), 1);
    OperationsFixture::TearDown();
  }
  // Returns the engine's status untouched, so callers can check whether the reported bit is set.
  KRVSTATUS Make(uint32_t optionWord, const char* label = "V", const char* comment = "release",
                 uint32_t uiWord = NO_UI) {
    return Engine().MakeVersion(m_orders, CKRVString(label), CKRVString(comment), optionWord, uiWord);
  }
  std::vector<NOTEID> Versions() { return LogEntriesOfForm(NOLVA_VERSION_FORM); }
  // Works in two passes: the search callback only gathers note ids, and the Form of each note is
  // read after the search has ended. The search has no formula, so it delivers documents of every
  // form and the match is made here.
  std::vector<NOTEID> LogEntriesOfForm(const char* form) {
    std::vector<NOTEID> found;
    DbSearch(
        m_log, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
          // Ids flagged as deleted are left out, because the second pass reads an item from each
          // note it is given.
          if (!(match->ID & NOTEID_DELETED_FLAG)) static_cast<std::vector<NOTEID>*>(out)->push_back(match->ID);
          return NOERROR;
        },
        &found, nullptr);
    std::vector<NOTEID> matching;
    for (NOTEID id : found)
      if (LogText(id, "Form") == form) matching.push_back(id);
    return matching;
  }
  NolvaVersionNumbers Numbers(NOTEID entry) {
    NolvaVersionNumbers numbers{};
    CINAPNoteHandle note;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a method that returns one.
    EXPECT_EQ(NoteOpenById(m_log, entry, 0, &note.handle), NOERROR);
    // The handle was filled directly through its address, so ownership has to be set by hand.
    note.owns = true;
    for (size_t i = 0; i < numbers.size(); ++i) {
      double value = -1;
      // Reads one item per position, so index 0 is the leading number: 2, 4, 0 comes back as {2,
      // 4, 0}.
      ItemGetNumber(note.handle, LOG_ITEM_VERSION_NUMBERS[i], &value);
      numbers[i] = static_cast<uint16_t>(value);
    }
    return numbers;
  }
  // The attachment of the version document extracted into the data folder; its stored name.
  std::string Extract(NOTEID entry, const std::string& target) {
    CINAPNoteHandle note;
    EXPECT_EQ(NoteOpenById(m_log, entry, 0, &note.handle), NOERROR);
    note.owns = true;
    BLOCKID item{};
    uint16_t type = 0;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    // The size leaves out the terminating zero, as item names are passed by length. On failure a
    // marker text is returned in place of a name, so the caller's comparison fails with a readable
    // value.
    if (ItemInfo(note.handle, ATTACH_ITEM_NAME, sizeof ATTACH_ITEM_NAME - 1, &item, &type, &value, &length))
      return "<no attachment>";
    // Extracting into the data folder lets the tests open the result by its bare file name with
    // DbOpenByPath.
    EXPECT_EQ(AttachmentExtractToFile(note.handle, item, data_dir_.File(target).c_str()), NOERROR);
    const char* bytes = static_cast<const char*>(OSLockObject(value));
    // The item value starts with a two-byte type word, then the file record, then the file name.
    // The name has no terminating zero, so its end comes from FileNameLength.
    const auto* file = reinterpret_cast<const ODS_FILE_OBJECT_RECORD*>(bytes + sizeof(uint16_t));
    std::string name(bytes + sizeof(uint16_t) + sizeof(ODS_FILE_OBJECT_RECORD), file->FileNameLength);
    OSUnlockObject(value);
    m_compression = file->CompressionType;
    return name;
  }
  // python3's zipfile lists exactly `member`, its CRC checks out, and it is unpacked.
  bool UnzipOne(const std::string& zip, const std::string& member) {
    // The conditions run left to right and stop at the first failure, so nothing is unpacked
    // unless the listing and the checksums are right. extractall returns None, and comparing with
    // None merely lets the call stand inside the expression. The single quotes keep paths with
    // spaces whole in the shell.
    const std::string command = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                                "sys.exit(0 if z.namelist()==[sys.argv[2]] and z.testzip() is None and "
                                "z.extractall(sys.argv[3]) is None else 1)\" '" +
                                data_dir_.File(zip) + "' '" + member + "' '" + data_dir_.File("unzipped") + "'";
    return std::system(command.c_str()) == 0;
  }
  // The version's folders now in the temporary folder.
  static std::vector<std::filesystem::path> TempFolders() {
    char16_t directory[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, directory);
    std::vector<std::filesystem::path> folders;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    // Plain files are not counted, even with that prefix.
    for (const auto& entry : std::filesystem::directory_iterator(win::NativePath(win::WideView(directory))))
      if (entry.is_directory() && entry.path().filename().string().rfind("CPL", 0) == 0)
        folders.push_back(entry.path());
    return folders;
  }
  static int LeftoverFolders() { return static_cast<int>(TempFolders().size()); }
  // Set by Extract as a side effect, so it describes the attachment extracted last. It keeps its
  // old value when no attachment was found.
  uint16_t m_compression = 0;
  // Empty when TMPDIR was not set before the test, which TearDown takes as the sign to unset it
  // again.
  std::string m_oldTemp;
};

// BOB holds the element while ANN makes the version, so the check must cover other users'
// check-outs and not just the caller's own.
TEST_F(MakeVersionTest, RefusedWhileAnElementIsCheckedOutByAnyone) {
  const NOTEID id = Form("Order");
  SwitchTo(BOB);
  CheckedOut(id);
  SwitchTo(ANN);
  EXPECT_EQ(Make(0), STILL_CHECKED_OUT);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_STILL_CHECKED_OUT)));
  EXPECT_TRUE(Versions().empty());
}

TEST_F(MakeVersionTest, NoLogOrNoRightRefusedWith68885) {
  Form("Order");
  // Each case pairs a configuration with the message expected as the first line. The second
  // authorizes BOB alone, and the test never switches to him.
  const struct {
    FixtureItems config;
    KRVSTATUS line;
  } cases[] = {{{{NOLVA_ITEM_LOG_PATH, std::string("missing.nsf")}}, MSG_NOLVA_LOG_OPEN_FAILED},
               {{{"$NOLVAMakeVersionAuth", std::vector<std::string>{BOB}}}, MSG_NOLVA_NOT_AUTHORIZED}};
  for (const auto& c : cases) {
    Configure(Configuration(c.config));
    // Lines of the previous case must go, since the checks below look at index 0.
    m_lines.clear();
    // The status is the same for both causes and has no reported bit. Only the first logged line
    // tells them apart.
    EXPECT_EQ(Make(0), MSG_NOLVA_VERSION_NOT_SAVED) << c.line;
    ASSERT_FALSE(m_lines.empty()) << c.line;
    EXPECT_EQ(m_lines[0].first, HUI_LEVEL_ERROR);
    // Only the first 20 characters are compared, so the rest of the line may differ from the plain
    // message text.
    EXPECT_EQ(m_lines[0].second.substr(0, 20), Message(c.line).substr(0, 20)) << c.line;
  }
  EXPECT_TRUE(Versions().empty());
}

TEST_F(MakeVersionTest, TemplateLinkedCheckedOutElementCountsOnlyWhenWatched) {
  const NOTEID id = Form("Shared", {{"$Class", std::string("Base")}});
  // The owner item is written straight into the note, without a check-out through the engine. Both
  // runs below see this same state, and only the watch setting changes between them.
  UpdateDocument(m_orders, id, {{CHECK_OUT_OWNER_ITEM, std::string(BOB)}});
  Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string("No")}}));
  EXPECT_EQ(Make(0), 0u);
  Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string("Yes")}}));
  EXPECT_EQ(Make(0), STILL_CHECKED_OUT);
}

TEST_F(MakeVersionTest, CommentRequiredWithoutInterfaceAskedWithOne) {
  Form("Order");
  Configure(Configuration({{NOLVA_ITEM_FORCE_COMMENT_ON, std::string("Yes")},
                           {NOLVA_ITEM_FORCE_COMMENTS, std::vector<std::string>{"8"}}}));
  // With no interface the empty comment ends the call, and the status comes back without the
  // reported bit.
  EXPECT_EQ(Make(0, "V", ""), MSG_NOLVA_COMMENT_MANDATORY);
  EXPECT_TRUE(Versions().empty());
  // The answer must be queued before Make, because the dialog is answered while that call is
  // running.
  m_dialogs.push_back({HUI_RESULT_OK, "asked"});
  // The bit that asks for a comment is not set here. The dialog appears because the comment is
  // mandatory, empty, and an interface is available.
  EXPECT_EQ(Make(0, "V", "", VERSION_UI_FINAL_STATUS), 0u);
  ASSERT_EQ(m_captions.size(), 1u);
  EXPECT_EQ(m_captions[0].rfind(Message(MSG_NOLVA_TITLE_VERSION), 0), 0u);
  ASSERT_EQ(Versions().size(), 1u);
  EXPECT_EQ(LogText(Versions()[0], LOG_ITEM_COMMENT), "asked");
  // The comment dialog always shown with 0x2000, cancelled.
  m_dialogs.push_back({HUI_RESULT_CANCEL, ""});
  // A comment is supplied this time, yet the dialog still comes up. Cancelling it must give a
  // nonzero status and leave the number of versions at one.
  EXPECT_NE(Make(0, "V", "given", VERSION_UI_ASK_COMMENT | VERSION_UI_PROGRESS), 0u);
  EXPECT_EQ(Versions().size(), 1u);
}

TEST_F(MakeVersionTest, NumberingFollowsTheLatestVersion) {
  Form("Order");
  // Position 3 gets no increment setting on purpose of the last case: its step from 0 to 1 shows
  // the value used when none is configured.
  Configure(Configuration({{"$NOLVAVersionInitValue_1", 2.0}, {"$NOLVAVersionInitValue_2", 3.0},
                           {"$NOLVAVersionInitValue_3", 4.0}, {"$NOLVAVersionIncrement_2", 1.0},
                           {"$NOLVAVersionIncrement_1", 5.0}}));
  // The cases form a chain, since each version counts on from the one before, so they cannot be
  // reordered. From {2, 3, 4}, raising position 2 by 1 gives {2, 4, 0}. The no-increment bit then
  // beats the increment bit beside it. Raising position 1 by 5 gives {7, 0, 0}, and position 3
  // ends at 1.
  const struct {
    uint32_t optionWord;
    NolvaVersionNumbers expected;
  } cases[] = {
      {0, {2, 3, 4}},                                        // the first version: initial values
      {VERSION_INCREMENT_2, {2, 4, 0}},                      // later positions reset
      {VERSION_NO_INCREMENT | VERSION_INCREMENT_1, {2, 4, 0}},
      {VERSION_INCREMENT_1 | VERSION_INCREMENT_3, {7, 0, 0}},  // position 1 wins
      {VERSION_INCREMENT_3, {7, 0, 1}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Make(c.optionWord), 0u) << std::hex << c.optionWord;
    NOTEID latest = 0;
    // The highest note id is taken as the newest version, since the log keeps the earlier ones
    // too.
    for (NOTEID id : Versions()) latest = std::max(latest, id);
    EXPECT_EQ(Numbers(latest), c.expected) << std::hex << c.optionWord;
  }
}

TEST_F(MakeVersionTest, NeverLoggedElementGetsHistoryBeforeItsLabel) {
  const NOTEID logged = Form("Logged");
  CheckedOut(logged);
  CKRVString comment("first");
  uint32_t options = CHECK_IN_MODE_ALWAYS;
  // This check-in writes the one history entry that exists before the version. "Fresh" is created
  // without one.
  ASSERT_EQ(Engine().CheckInNote(m_orders, logged, &comment, nullptr, &options, nullptr), 0u);
  Form("Fresh");
  ASSERT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 1u);
  ASSERT_EQ(Make(0, "BASELINE", "Baseline"), 0u);
  const std::vector<NOTEID> histories = LogEntries(NOLVA_LOG_HISTORY);
  const std::vector<NOTEID> labels = LogEntries(NOLVA_LOG_LABEL);
  // Only "Fresh" gains a history, taking the count from one to two, while both elements get a
  // label.
  ASSERT_EQ(histories.size(), 2u);
  ASSERT_EQ(labels.size(), 2u);
  for (NOTEID label : labels) {
    EXPECT_EQ(LogText(label, LOG_ITEM_VERSION_LABEL), "BASELINE");
    // With no numbering configured the first version is 1, 0, 0, and the labels carry the same
    // numbers as the version.
    EXPECT_EQ(Numbers(label), (NolvaVersionNumbers{1, 0, 0}));
  }
  EXPECT_EQ(LogText(histories[1], LOG_ITEM_NAME), "Fresh");
  // Note ids stand in for the order of writing: the added history must be older than the later of
  // the two labels.
  EXPECT_LT(histories[1], std::max(labels[0], labels[1]));
}

TEST_F(MakeVersionTest, ZippedCopyHoldsTheDatabaseAsAsked) {
  Form("Order");
  AddDocument(m_orders, {{"Form", std::string("Customer")}, {"Name", std::string("Ada")}});
  ASSERT_EQ(Make(VERSION_ZIP | VERSION_INCLUDE_DATA | VERSION_MAKE_REPLICA | VERSION_COPY_ACL), 0u);
  ASSERT_EQ(Versions().size(), 1u);
  const NOTEID version = Versions()[0];
  EXPECT_EQ(LogText(version, LOG_ITEM_VERSION_LABEL), "V");
  EXPECT_EQ(LogText(version, NOLVA_ITEM_LOG_KEY), "ORDERS-KEY");
  // No database class was requested in the option word, so the text for it stays empty.
  EXPECT_EQ(LogText(version, LOG_ITEM_ODS_VERSION), "");
  EXPECT_EQ(Extract(version, "got.zip"), "version.zip");
  // The archive is attached without further compression, whereas an unzipped copy is stored with
  // platform compression.
  EXPECT_EQ(m_compression, FILE_COMPRESS_NONE);
  ASSERT_TRUE(UnzipOne("got.zip", "version.nsf"));
  DBHANDLE copy = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("unzipped/version.nsf", &copy), NOERROR);
  DBREPLICAINFO original{}, copied{};
  DbReplicationInfoGet(m_orders, &original);
  DbReplicationInfoGet(copy, &copied);
  // Equal replica ids show that the replica option reached the copy. Without that option the ids
  // differ, as the copy flags test checks.
  EXPECT_EQ(std::memcmp(&original.ID, &copied.ID, sizeof original.ID), 0);
  int documents = 0, forms = 0;
  DbSearch(
      copy, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT | NOTE_CLASS_FORM, nullptr,
      [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
        ++static_cast<int*>(out)[(match->NoteClass & NOTE_CLASS_FORM) ? 1 : 0];
        return NOERROR;
      },
      &documents, nullptr);
  (void)forms;
  EXPECT_GE(documents, 1);
  DbClose(copy);
  EXPECT_EQ(LeftoverFolders(), 0);
}

TEST_F(MakeVersionTest, TemporaryFolderIsTheUsersAloneWhileTheCopyIsInIt) {
  Form("Order");
  const std::string creatingEntry = Message(MSG_NOLVA_CREATING_LOG_ENTRY);
  std::vector<std::filesystem::perms> seen;
  // Runs inside Make, at the moment the log entry is announced. The copy is already in its folder
  // then and the folder has not yet been removed, so its permissions can be sampled.
  m_onStatusText = [&](const std::string& text) {
    if (text != creatingEntry) return;
    for (const auto& folder : TempFolders()) seen.push_back(std::filesystem::status(folder).permissions());
  };
  const mode_t mask = umask(022);  // a mask that would leave a plain folder open to others
  const KRVSTATUS made = Make(VERSION_ZIP);
  // Restored before the first assertion, because a failing ASSERT leaves the test at once and the
  // mask would stay changed for the whole process.
  umask(mask);
  ASSERT_EQ(made, 0u);
  ASSERT_EQ(seen.size(), 1u);
  // Under mask 022 a folder created with mode 0777 would end up as 0755. Exactly 0700 is expected,
  // so the mode cannot be left to the mask.
  EXPECT_EQ(seen[0], std::filesystem::perms::owner_all);
  EXPECT_EQ(LeftoverFolders(), 0);
}

// The copy vanishes before it is attached (renamed for the archive, or attached as it is):
// the version fails and its folder is gone all the same.
TEST_F(MakeVersionTest, TemporaryFolderGoneAfterAFailingAttach) {
  Form("Order");
  const std::string creatingEntry = Message(MSG_NOLVA_CREATING_LOG_ENTRY);
  // Removes the files but leaves the folder, so the attach step fails and the clean-up still has
  // something to remove.
  m_onStatusText = [&](const std::string& text) {
    if (text != creatingEntry) return;
    for (const auto& folder : TempFolders())
      for (const auto& file : std::filesystem::directory_iterator(folder)) std::filesystem::remove(file.path());
  };
  // Option word 0 attaches the copy as it is and VERSION_ZIP goes through the archive, so both
  // ways of failing are covered.
  for (uint32_t optionWord : {0u, uint32_t{VERSION_ZIP}}) {
    m_lines.clear();
    EXPECT_EQ(Make(optionWord), MSG_NOLVA_VERSION_NOT_SAVED | STATUS_REPORTED_BIT) << optionWord;
    EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_VERSION_NOT_SAVED))) << optionWord;
    EXPECT_EQ(LeftoverFolders(), 0) << optionWord;
  }
  EXPECT_TRUE(Versions().empty());
}

TEST_F(MakeVersionTest, ProgressWindowAndFinalStatusTexts) {
  Form("Order");
  Form("Invoice");
  ASSERT_EQ(Make(0, "V", "c", VERSION_UI_PROGRESS | VERSION_UI_FINAL_STATUS), 0u);
  // Keeps just the progress calls, in order. The filter relies on the progress constants lying
  // between HUI_PROGRESS_OPEN and HUI_PROGRESS_CLOSE.
  const std::vector<uint16_t> progress = [&] {
    std::vector<uint16_t> kinds;
    for (uint16_t kind : m_kinds)
      if (kind >= HUI_PROGRESS_OPEN && kind <= HUI_PROGRESS_CLOSE) kinds.push_back(kind);
    return kinds;
  }();
  // Six is one call of each kind: open, range, step, two texts and close. It is an ASSERT because
  // front and back must not be called on an empty list.
  ASSERT_GE(progress.size(), 6u);
  EXPECT_EQ(progress.front(), HUI_PROGRESS_OPEN);
  EXPECT_EQ(progress.back(), HUI_PROGRESS_CLOSE);
  for (uint16_t kind : {HUI_PROGRESS_RANGE, HUI_PROGRESS_STEP, HUI_PROGRESS_TEXT1, HUI_PROGRESS_TEXT2})
    EXPECT_NE(std::find(progress.begin(), progress.end(), kind), progress.end()) << kind;
  // Two elements labelled and the version itself.
  EXPECT_EQ(std::count(progress.begin(), progress.end(), HUI_PROGRESS_STEP), 3);
  // Comparing the whole list fixes the order as well as the texts: the database is copied before
  // the log entry and the labels. The empty text at the end clears the status line.
  EXPECT_EQ(m_statusTexts, (std::vector<std::string>{Message(MSG_NOLVA_COPYING_DATABASE),
                                                     Message(MSG_NOLVA_CREATING_LOG_ENTRY),
                                                     Message(MSG_NOLVA_READING_DESIGN), ""}));
}

TEST_F(MakeVersionTest, WatchedDataDocumentsCopiedAndLabelled) {
  Form("Order");
  AddDocument(m_orders, {{"Form", std::string("Customer")}, {"$KRVTitle", std::string("Ada")}});
  Configure(Configuration({{NOLVA_ITEM_WATCH_DATA, std::string("Yes")}}));
  // The option word does not ask for data, so the document can reach the copy only through the
  // watch setting.
  ASSERT_EQ(Make(0), 0u);
  EXPECT_EQ(Extract(Versions()[0], "watched.nsf"), "version.nsf");
  DBHANDLE copy = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("watched.nsf", &copy), NOERROR);
  int documents = 0;
  DbSearch(
      copy, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* out, const SEARCH_MATCH*, const void*) -> STATUS {
        ++*static_cast<int*>(out);
        return NOERROR;
      },
      &documents, nullptr);
  DbClose(copy);
  // The search covers documents only, so the form "Order" is not counted and the single Customer
  // document gives exactly 1.
  EXPECT_EQ(documents, 1);
}

TEST_F(MakeVersionTest, OdsTextByClassAndRelease) {
  // For class 0xFF01 the major release decides: 4 gives R4, 8 gives R8 and 9 gives nothing.
  // Classes 0xFF0E to 0xFF10 have a fixed text whatever the release, so 0xFF0F with release 3 is
  // still R5. 0xFF03 yields an empty text.
  const struct {
    uint16_t dbClass, major;
    const char* text;
  } cases[] = {{0xFF01, 4, "R4"}, {0xFF01, 8, "R8"}, {0xFF01, 9, ""}, {0xFF0E, 9, "R4"},
               {0xFF0F, 3, "R5"}, {0xFF10, 9, "R6"}, {0xFF03, 6, ""}};
  for (const auto& c : cases)
    EXPECT_STREQ(OdsVersionText(c.dbClass, c.major).GetText(), c.text) << std::hex << c.dbClass << " " << c.major;
}

TEST_F(MakeVersionTest, UnzippedCopyUnderAReducedName) {
  Form("Order");
  LogDbContext log;
  // WriteVersionDocument is called directly here, without MakeVersion, so the log context it works
  // on must be opened first.
  ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), NOERROR);
  NolvaVersionOptions options = VersionOptionsFromWord(VERSION_CLASS_R4, CKRVString("V"));
  // The folders before the last slash and the control character are dropped, leaving "passwd", to
  // which the extension is added.
  options.fileName = CKRVString("../../etc/pass\x01wd");
  ASSERT_EQ(WriteVersionDocument(log, CKRVString("c"), options, 0), NOERROR);
  const NOTEID version = Versions()[0];
  EXPECT_EQ(Extract(version, "plain.nsf"), "passwd.nsf");
  EXPECT_EQ(m_compression, FILE_COMPRESS_PLATFORM);
  EXPECT_EQ(LogText(version, LOG_ITEM_ODS_VERSION), "R4");
  DBHANDLE copy = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("plain.nsf", &copy), NOERROR);
  uint16_t dbClass = 0;
  DbClassGet(copy, &dbClass);
  // The class is read from the extracted database itself, so the check does not rest on the text
  // in the version document.
  EXPECT_EQ(dbClass, DBCLASS_V4NOTEFILE);
  DbClose(copy);
  EXPECT_EQ(LeftoverFolders(), 0);
}

TEST_F(MakeVersionTest, CopyFlagsDecideDocumentsReplicaAndAcl) {
  Form("Order");
  AddDocument(m_orders, {{"Form", std::string("Customer")}});
  {
    CINAPMemoryHandle acl;
    ASSERT_EQ(AclRead(m_orders, &acl.handle), NOERROR);
    acl.owns = true;
    // This entry is added to the source only to serve as a marker: a copy that contains it must
    // have received the access list.
    ASSERT_EQ(AclEntryAdd(acl.handle, "CN=Carol/O=Acme", 3, nullptr, 0), NOERROR);
    ASSERT_EQ(AclStore(m_orders, acl.handle, 0), NOERROR);
  }
  LogDbContext log;
  ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), NOERROR);
  DBREPLICAINFO original{};
  DbReplicationInfoGet(m_orders, &original);
  // Each case sets at most one bit and checks all three properties, so a flag that also switched
  // on another one would be noticed.
  const struct {
    uint32_t optionWord;
    bool documents, replica, acl;
  } cases[] = {{0, false, false, false},
               {VERSION_INCLUDE_DATA, true, false, false},
               {VERSION_MAKE_REPLICA, false, true, false},
               {VERSION_COPY_ACL, false, false, true}};
  int run = 0;
  for (const auto& c : cases) {
    NolvaVersionOptions options = VersionOptionsFromWord(c.optionWord, CKRVString("V"));
    ASSERT_EQ(WriteVersionDocument(log, CKRVString("c"), options, 0), NOERROR);
    NOTEID latest = 0;
    for (NOTEID id : Versions()) latest = std::max(latest, id);
    // A new name for each run, flags1.nsf to flags4.nsf, keeps a case from opening the copy of an
    // earlier one.
    const std::string file = "flags" + std::to_string(++run) + ".nsf";
    Extract(latest, file);
    DBHANDLE copy = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath(file.c_str(), &copy), NOERROR);
    int documents = 0;
    DbSearch(
        copy, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* out, const SEARCH_MATCH*, const void*) -> STATUS {
          ++*static_cast<int*>(out);
          return NOERROR;
        },
        &documents, nullptr);
    DBREPLICAINFO copied{};
    DbReplicationInfoGet(copy, &copied);
    CINAPMemoryHandle acl;
    AclRead(copy, &acl.handle);
    // Reading the list is not asserted, so the handle may be null. It is then not owned, and
    // hasEntry becomes false without looking anything up.
    acl.owns = acl.handle != NULLHANDLE;
    uint16_t level = 0;
    const bool hasEntry = acl.handle && AclEntryGet(acl.handle, "CN=Carol/O=Acme", &level, nullptr, nullptr) == NOERROR;
    DbClose(copy);
    EXPECT_EQ(documents > 0, c.documents) << std::hex << c.optionWord;
    EXPECT_EQ(std::memcmp(&original.ID, &copied.ID, sizeof original.ID) == 0, c.replica) << std::hex << c.optionWord;
    EXPECT_EQ(hasEntry, c.acl) << std::hex << c.optionWord;
  }
}

TEST_F(MakeVersionTest, FileNamesReduced) {
  // Slash, backslash and colon all end a folder or drive part, and what follows the last one is
  // kept. Leading dots and control characters, 0x7f included, are removed, while inner dots and
  // spaces stay. If nothing is left, as with "..", the name becomes "version".
  const struct {
    const char* given;
    const char* safe;
  } cases[] = {{"release 1.2", "release 1.2"}, {"..\\..\\x", "x"}, {"a/b/../c", "c"}, {"..", "version"},
               {"", "version"}, {"ta\tb\x7f", "tab"}, {"C:evil", "evil"}, {"...hidden", "hidden"}};
  for (const auto& c : cases) EXPECT_STREQ(SafeVersionFileName(CKRVString(c.given)).GetText(), c.safe) << c.given;
}

}  // namespace
