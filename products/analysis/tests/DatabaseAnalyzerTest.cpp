// The database analyzer on real source databases: launch and option keywords, replication
// settings and history, space figures, documents, design lists, template build items, the
// optional platform routines present and hidden, and a second analysis of a changed database.
#include <gtest/gtest.h>

#include <cstdlib>

#include "QordFixture.h"
#include "core/items/ItemInstances.h"
#include "database/ReplicationHistory.h"
#include "design/itemvalues/ItemTextList.h"
#include "rivov/test_controls.h"

namespace qord_test {
namespace {

typedef std::vector<std::string> Texts;
// Stands for an item that could not be read as a text list. It differs from a list with one empty
// entry, which is an item that exists.
const Texts kMissing = {"<missing>"};

// One replication-history entry as the block holds it; `serverOffset` 0 places the names
// after the entries, `terminated` false leaves the file name without its NUL.
struct HistoryEntry {
  // The tests use 0 for never received, 1 for send and 2 for receive; 3 has no wording.
  uint16_t direction;
  std::string server;
  std::string file;
  uint32_t serverOffset = 0;
  bool terminated = true;
};

// Fixture that changes the source database piece by piece, runs the root's Analyze and reads the
// root's document. Repeated runs write to the same document, so many tests also show whether items
// of an earlier run are removed.
class DatabaseAnalyzer : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    iconId_ = rivov::testkit::AddIconNote(sourceDb_, "Source");
    // One time serves for each history entry of a test, so the expected lines can be built from
    // TimeText.
    TimeNow(&when_);
  }

  // Sets (or, with null, deletes) items of a note of the source database.
  void SetItems(NOTEID id, std::initializer_list<std::pair<const char*, const char*>> items) {
    // An empty text writes an empty item, while null removes the item; the analyzer treats the two
    // differently, for example for "$Flags". A failing ASSERT leaves just this helper, and the
    // test goes on.
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(sourceDb_, id, 0, &note), NOERROR);
    for (const auto& [name, text] : items) {
      if (text)
        WriteTextItem(note, name, CKRVString(text));
      else
        DeleteItemAll(note, name);
    }
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  void SetIcon(std::initializer_list<std::pair<const char*, const char*>> items) { SetItems(iconId_, items); }
  void SetReplicationFlags(uint16_t flags) {
    // The record is read first, so that setting the flags leaves its other members, such as the
    // replica id, as they were.
    DBREPLICAINFO info{};
    ASSERT_EQ(DbReplicationInfoGet(sourceDb_, &info), NOERROR);
    info.Flags = flags;
    // The fixed 90 is what the replication test later expects as the cut-off interval.
    info.CutoffInterval = 90;
    ASSERT_EQ(DbReplicationInfoSet(sourceDb_, &info), NOERROR);
  }
  template <typename Value>
  void Store(const char* key, const Value& value) {
    // The bytes are stored as they lie in memory, so the value must be plain data of the exact
    // width the routine reads, hence `uint32_t{1000}` rather than a bare 1000.
    ASSERT_EQ(RivovTestDbStoredValueSet(sourceDb_, key, &value, sizeof value), NOERROR);
  }
  void StoreHistory(const std::vector<HistoryEntry>& entries) {
    // The block is a four-byte count, then 30 bytes for each entry, then the names. An empty list
    // gives just a count of 0.
    std::vector<uint8_t> stored(4 + entries.size() * 30);
    const auto count = static_cast<uint32_t>(entries.size());
    std::memcpy(stored.data(), &count, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
      const HistoryEntry& entry = entries[i];
      // The pointer is taken anew in each round and must not be used after the insert below, which
      // can move the buffer.
      uint8_t* at = stored.data() + 4 + i * 30;
      // Offsets count from behind the count word. With one entry the buffer is 34 bytes long, so
      // its names lie at 30, directly after the record.
      const uint32_t offset = entry.serverOffset ? entry.serverOffset : static_cast<uint32_t>(stored.size() - 4);
      // The length covers the server name alone. The file name starts after "!!" and runs up to
      // its NUL, which is why a missing NUL matters.
      const auto length = static_cast<uint16_t>(entry.server.size());
      std::memcpy(at, &when_, 8);
      std::memcpy(at + 12, &entry.direction, 2);
      std::memcpy(at + 14, &offset, 4);
      std::memcpy(at + 18, &length, 2);
      const std::string names = entry.server + "!!" + entry.file;
      stored.insert(stored.end(), names.begin(), names.end());
      if (entry.terminated) stored.push_back(0);
    }
    ASSERT_EQ(RivovTestDbStoredValueSet(sourceDb_, "ReplHistory", stored.data(), static_cast<uint32_t>(stored.size())),
              NOERROR);
  }

  // A failed run is recorded and the test goes on, so the checks that follow may then read the
  // document of an earlier run.
  NOTEID Analyze() {
    EXPECT_EQ(root_->Analyze(sourceDb_), 0u);
    return root_->GetNoteId();
  }
  Texts List(const char* name) const {
    NOTEHANDLE note = NULLHANDLE;
    // A document that cannot be opened gives its own text, so that it is not mistaken for a
    // missing item.
    if (NoteOpenById(analysisDb_, root_->GetNoteId(), 0, &note) != NOERROR) return {"<no document>"};
    std::vector<CKRVString> entries;
    const KRVSTATUS status = ReadTextListItem(note, name, entries);
    NoteClose(note);
    // A nonzero status counts as missing, so tests that must tell absence from another type use
    // Has.
    if (status != 0) return kMissing;
    Texts texts;
    for (const auto& entry : entries) texts.emplace_back(entry.GetText());
    return texts;
  }
  std::string One(const char* name) const {
    const Texts texts = List(name);
    // Demands exactly one entry, so a list that grew by mistake does not pass as its first text.
    return texts.size() == 1 ? texts[0] : "<not one text>";
  }
  double Num(const char* name) const { return Number(root_->GetNoteId(), name); }
  bool Has(const char* name) const { return Item(Items(root_->GetNoteId()), name) != nullptr; }
  std::string TimeText() const {
    CKRVString text;
    FormatTimeDateText(when_, text);
    return text.GetText();
  }

  // With the optional routines hidden: whether their items were skipped.
  bool AnalyzeWithRoutinesHidden() {
    // The names must be hidden before the first Analyze of the process, because a routine found
    // once stays found.
    for (const char* name :
         {"NSFDbGetOptionsExt", "NSFDbGetUserActivity", "NSFDbGetUNKTableSize", "NSFDbGetReplHistorySummary"})
      RivovTestHideExport(name, 1);
    // Data for the extended options, the field name table and the history is put in place first,
    // so that missing items come from the hidden routines and not from an empty database.
    SetIcon({{"$Flags", "A"}});
    const uint32_t extended[4] = {0x10, 0, 0, 0}, mask[4] = {0xFFFFFFFF, 0, 0, 0};
    NSFDbSetOptionsExt(sourceDb_, extended, mask);
    Store("UNKTableSize", uint32_t{1000});
    StoreHistory({{2, "Hub/Acme", "sales.nsf"}});
    // "MailBox" comes from the icon's "A" and needs no optional routine. "RecordActivity", which a
    // plain database otherwise shows, must be gone as well.
    return root_->Analyze(sourceDb_) == 0 && List("fdbpOptions") == Texts{"MailBox"} && !Has("fdbpUNKSize") &&
           !Has("ddbpUNKPC") && !Has("fdbpRepHist") && !Has("fdbpRepHistEncoded");
  }

  NOTEID iconId_ = 0;
  TIMEDATE when_{};
};

TEST_F(DatabaseAnalyzer, TheDocumentNamesTheDatabaseAndBindsTheRoot) {
  const NOTEID id = Analyze();
  CKRVString dbId;
  ASSERT_EQ(FormatDbId(sourceDb_, dbId), 0u);
  EXPECT_EQ(One("$QORDDBID"), dbId.GetText());
  EXPECT_EQ(One("fdbpDatabaseID"), dbId.GetText());
  EXPECT_EQ(One("fspvDBID_WB"), dbId.GetText());
  EXPECT_EQ(Num("$QORDType"), 21);
  EXPECT_EQ(One("Form"), "CDBP00");
  EXPECT_EQ(Num("fspvIcon_WB"), 113);
  EXPECT_EQ(One("fspvName_WB"), "Source");
  EXPECT_EQ(One("fobjName"), "Source");
  EXPECT_EQ(One("fdbpTitle"), "Source");
  EXPECT_EQ(One("fdbpServer"), "");
  EXPECT_EQ(One("fdbpFile"), "source.nsf");
  EXPECT_EQ(root_->GetDbTitle().GetText(), std::string("Source"));
  // After the run the root node carries the document's universal id, which child documents need to
  // refer to it.
  EXPECT_EQ(root_->GetDocUnid().GetText(), UnidText(id));
  EXPECT_EQ(Num("fdbpRivovVersion"), RIVOV_BUILD_VERSION);
  EXPECT_TRUE(Has("fdbpVersionMajor"));
  // The icon note is in the database already, and it is not counted as a document.
  EXPECT_EQ(Num("fdbpDocuments"), 0);
}

TEST_F(DatabaseAnalyzer, LaunchKeywordsAndWebTargets) {
  // Each possible web target is filled from the start, so a target item that appears in a case was
  // chosen by the flag letter and not by being the sole one present.
  SetIcon({{"$DefaultWebNavigator", "Main Nav"},
           {"$LaunchWebViewName", "By Date"},
           {"$DefaultWebFrameset", "Frames"},
           {"$DefaultWebLaunchPage", "Home"},
           {"$DefaultXPage", "Start"}});
  // The list holds the client launch first and the web launch last. Without a client letter it is
  // "LastViewed", without a web letter "WebRivovLaunch". Letters combine: "l" is Navigator, "lW"
  // Page, "ls" OwnWindow and "lsW" OwnWindowPage. In "pF" the policy comes out and the frameset
  // does not.
  struct Case {
    const char* flags;
    Texts launch;
    const char* targetItem;
    const char* target;
  } cases[] = {
      {"lW", {"Page", "WebRivovLaunch"}, nullptr, nullptr},
      {"FL", {"Frameset", "WebNavigator"}, "fdbpWebNavigator", "Main Nav"},
      {"pF", {"AlwaysPolicy", "WebRivovLaunch"}, nullptr, nullptr},
      {"?", {"XPage", "WebRivovLaunch"}, nullptr, nullptr},
      {"l", {"Navigator", "WebRivovLaunch"}, nullptr, nullptr},
      {"ls", {"OwnWindow", "WebRivovLaunch"}, nullptr, nullptr},
      {"lsW", {"OwnWindowPage", "WebRivovLaunch"}, nullptr, nullptr},
      {"a", {"Attachment", "WebRivovLaunch"}, nullptr, nullptr},
      {"d", {"DocLink", "WebRivovLaunch"}, nullptr, nullptr},
      {"Kcn", {"LastViewed", "RestoreView", "ChangedPolicy", "NeverPolicy", "WebRivovLaunch"}, nullptr, nullptr},
      {"P", {"LastViewed", "WebAbout"}, nullptr, nullptr},
      {"D", {"LastViewed", "WebAboutDocLink"}, nullptr, nullptr},
      {"T", {"LastViewed", "WebDocLink"}, nullptr, nullptr},
      {"V", {"LastViewed", "WebViewDoc"}, "fdbpWebView", "By Date"},
      {"S", {"LastViewed", "WebFrameset"}, "fdbpWebFrameset", "Frames"},
      {"E", {"LastViewed", "WebPage"}, "fdbpWebPage", "Home"},
      {"!", {"LastViewed", "WebXPage"}, "fdbpWebXPage", "Start"},
      {"", {"LastViewed", "WebRivovLaunch"}, nullptr, nullptr},
  };
  const char* targets[] = {"fdbpWebNavigator", "fdbpWebView", "fdbpWebFrameset", "fdbpWebPage", "fdbpWebXPage"};
  // The cases share one document, so the order tests removal too: "FL" writes "fdbpWebNavigator",
  // and the next case, "pF", must no longer have it.
  for (const Case& c : cases) {
    SetIcon({{"$Flags", c.flags}});
    Analyze();
    EXPECT_EQ(List("fdbpLaunch"), c.launch) << c.flags;
    for (const char* target : targets) {
      if (c.targetItem && std::strcmp(target, c.targetItem) == 0)
        EXPECT_EQ(One(target), c.target) << c.flags;
      else
        EXPECT_FALSE(Has(target)) << c.flags << " " << target;
    }
  }
  // An icon without the "$Flags" item gives no launch list, whereas an empty "$Flags" gives the
  // two defaults.
  SetIcon({{"$Flags", nullptr}});
  Analyze();
  EXPECT_FALSE(Has("fdbpLaunch"));
}

TEST_F(DatabaseAnalyzer, OptionKeywords) {
  // The keywords are gathered from the icon's two flag texts, the replication flags, the database
  // options and the extended options. The third case sets bits in each of them and so fixes the
  // order of the combined list; the first two differ by "u" alone, which is Portfolio.
  struct Case {
    const char* flags;
    const char* noRefresh;
    uint16_t replicationFlags;
    uint32_t options;
    uint32_t extended;
    Texts keywords;
  } cases[] = {
      {"u", "", 0, 0x80000, 0, {"Portfolio", "RecordActivity"}},
      {"", "", 0, 0x80000, 0, {"RecordActivity"}},
      {"Av7", "ts", 0x0800, 0x1 | 0x8000 | 0x80000 | 0x10000 | 0x1000000, 0x10 | 0x2000 | 0x4000,
       {"MailBox", "NoView", "MoreFields", "AdvancedTemplate", "SingleCopy", "NoBackgroundAgent", "FTIndex",
        "AddressBook", "LiteAddressBook", "MultiDbSearch", "NoOverwriteFreeSpace", "DisableTransactionLog",
        "NoHeadlineMonitoring", "RecordActivity"}},
  };
  for (const Case& c : cases) {
    SetIcon({{"$Flags", c.flags}, {"$FlagsNoRefresh", c.noRefresh}});
    SetReplicationFlags(c.replicationFlags);
    // The full mask also clears the bits that the previous case set, so no case inherits options.
    ASSERT_EQ(DbOptionsSet(sourceDb_, c.options, 0xFFFFFFFF), NOERROR);
    const uint32_t extended[4] = {c.extended, 0, 0, 0}, mask[4] = {0xFFFFFFFF, 0, 0, 0};
    ASSERT_EQ(NSFDbSetOptionsExt(sourceDb_, extended, mask), NOERROR);
    Analyze();
    EXPECT_EQ(List("fdbpOptions"), c.keywords) << c.flags;
  }
}

TEST_F(DatabaseAnalyzer, ReplicationPriorityCutoffAndKeywords) {
  // The top two bits of the flags are read together as one number: 0x4000 is 1 and High, 0x8000 is
  // 2 and Unknown, 0xC000 is 3 and Low, and 0 is Medium. The lower bits give the keywords.
  struct Case {
    uint16_t flags;
    const char* priority;
    Texts keywords;
  } cases[] = {
      {0xC000, "Low", {"IgnoreLocalSec"}},
      {0x8000, "Unknown", {"IgnoreLocalSec"}},
      {0x4000, "High", {"IgnoreLocalSec"}},
      {0x0004 | 0x0008 | 0x2000,
       "Medium",
       {"IgnoreLocalSec", "Disabled", "IncludeInMultiDbIndex", "ModifiedNotUnread"}},
  };
  for (const Case& c : cases) {
    SetReplicationFlags(c.flags);
    Analyze();
    EXPECT_EQ(One("fdbpRepPriority"), c.priority);
    EXPECT_EQ(List("fdbpRepOptions"), c.keywords) << std::hex << c.flags;
  }
  CKRVString replicaId;
  ASSERT_EQ(FormatReplicaId(sourceDb_, replicaId), 0u);
  EXPECT_EQ(One("fdbpReplicaID"), replicaId.GetText());
  EXPECT_EQ(Num("fdbpRepCutoffInterval"), 90);
  {  // a replica never cut off: its zero cut-off time is no date
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(analysisDb_, root_->GetNoteId(), 0, &note), NOERROR);
    TIMEDATE cutoff{};
    // The preset text tells a missing item from an empty time: if the item cannot be read,
    // "<absent>" stays and the check fails.
    char text[80] = "<absent>";
    uint16_t length = 0;
    if (ItemGetTime(note, "fdbpRepCutoff", &cutoff)) TimeToText(nullptr, nullptr, &cutoff, text, sizeof text, &length);
    NoteClose(note);
    EXPECT_STREQ(text, "");
  }
  // With "c" in "$LSECFlags" the "IgnoreLocalSec" seen in the cases above is gone, and the one
  // keyword left concerns title and catalog. The title is removed as well, so the run has to do
  // without it.
  SetIcon({{"$LSECFlags", "c"}, {"$TITLE", nullptr}});
  SetReplicationFlags(0);
  Analyze();
  EXPECT_EQ(List("fdbpRepOptions"), Texts{"IgnoreTitleAndCatalog"});
}

TEST_F(DatabaseAnalyzer, DefaultLanguageAndRegion) {
  // A region needs exactly two parts: "en-GB" gives both, "en-GB-x" keeps the language and drops
  // the region, and an empty text gives neither item.
  struct Case {
    const char* text;
    const char* language;
    const char* region;
  } cases[] = {{"en-GB", "en", "GB"}, {"en", "en", nullptr}, {"en-GB-x", "en", nullptr}, {"", nullptr, nullptr}};
  for (const Case& c : cases) {
    SetIcon({{"$DefaultLanguage", c.text}});
    Analyze();
    EXPECT_EQ(List("fdbpDefaultLanguage"), c.language ? Texts{c.language} : kMissing) << c.text;
    EXPECT_EQ(List("fdbpDefaultRegion"), c.region ? Texts{c.region} : kMissing) << c.text;
  }
}

TEST_F(DatabaseAnalyzer, FieldNameTableShareByTheMoreFieldsFlag) {
  // The share is the size divided by the limit, which is 332387 with the "7" flag and 65551
  // without. The same 65551 bytes are therefore a full table in the second case and about 0.197 in
  // the third.
  struct Case {
    const char* flags;
    uint32_t size;
    double share;
  } cases[] = {{"7", 332387, 1}, {"", 65551, 1}, {"7", 65551, 65551 / 332387.0}};
  for (const Case& c : cases) {
    SetIcon({{"$Flags", c.flags}});
    Store("UNKTableSize", c.size);
    Analyze();
    EXPECT_EQ(Num("fdbpUNKSize"), c.size);
    EXPECT_DOUBLE_EQ(Num("ddbpUNKPC"), c.share);
  }
}

TEST_F(DatabaseAnalyzer, SpaceFiguresOfAnEmptyAndOfALargeDatabase) {
  // The first two values are counts of units whose size is the third: 0x180000 times 4096 is
  // 6442450944, more than 32 bits can hold. The share is allocated / (allocated + free), here
  // 0.75. For the empty database that would be 0 / 0, and the expected result is 0.
  struct Case {
    uint32_t usage[3];
    double allocated, free, share;
  } cases[] = {{{0, 0, 4096}, 0, 0, 0}, {{0x180000, 0x80000, 4096}, 6442450944.0, 2147483648.0, 0.75}};
  for (const Case& c : cases) {
    Store("SpaceUsage", c.usage);
    Analyze();
    EXPECT_EQ(Num("fdbpSpaceAllocated"), c.allocated);
    EXPECT_EQ(Num("fdbpSpaceFree"), c.free);
    EXPECT_EQ(Num("ddbpSpacePC"), c.share);
  }
}

TEST_F(DatabaseAnalyzer, ReplicationHistoryLinesAndThePublishedCopy) {
  const std::string time = TimeText();
  // Seven entries give four lines. The first marks the published copy, the sixth has its names
  // outside the block, and the seventh has no closing NUL. That last one must stay at the end,
  // since names after it would supply the NUL it lacks.
  StoreHistory({{1, "Hub/Acme", "WildCardServer"},
                {0, "Hub/Acme", "sales.nsf"},
                {1, "Spoke/Acme", "sales.nsf"},
                {2, "Hub/Acme", "crm.nsf"},
                {3, "Hub/Acme", "old.nsf"},
                {2, "Far/Acme", "x.nsf", 0x10000},
                {2, "Cut/Acme", "cut.nsf", 0, false}});
  Analyze();
  TIMEDATE published{};
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, root_->GetNoteId(), 0, &note), NOERROR);
  EXPECT_TRUE(ItemGetTime(note, "fdbRepCDROMPublished", &published));
  NoteClose(note);
  // The bytes are compared, so the published time must be copied exactly and not pass through
  // text.
  EXPECT_EQ(std::memcmp(&published, &when_, sizeof published), 0);
  // Direction 3 has no wording, and the blank before it stays, so the readable line ends in a
  // space and the encoded one in a bar.
  EXPECT_EQ(List("fdbpRepHist"), (Texts{time + " Hub/Acme sales.nsf (Never Received)",
                                        time + " Spoke/Acme sales.nsf (Send)", time + " Hub/Acme crm.nsf (Receive)",
                                        time + " Hub/Acme old.nsf "}));
  EXPECT_EQ(List("fdbpRepHistEncoded"),
            (Texts{time + "|Hub/Acme|sales.nsf|(Never Received)", time + "|Spoke/Acme|sales.nsf|(Send)",
                   time + "|Hub/Acme|crm.nsf|(Receive)", time + "|Hub/Acme|old.nsf|"}));

  // Only a first entry marks a published copy.
  StoreHistory({{2, "Hub/Acme", "crm.nsf"}, {1, "Hub/Acme", "WildCardServer"}});
  // Run on the same document, this must also remove the published time of the first run. In second
  // place the "WildCardServer" entry is an ordinary line.
  Analyze();
  EXPECT_FALSE(Has("fdbRepCDROMPublished"));
  EXPECT_EQ(List("fdbpRepHistEncoded"),
            (Texts{time + "|Hub/Acme|crm.nsf|(Receive)", time + "|Hub/Acme|WildCardServer|(Send)"}));
}

TEST(ReplicationHistoryBlock, ACountBeyondTheBlockReadsOnlyTheEntriesInIt) {
  // One record without the count word, which the function takes as its own argument. The direction
  // stays 0, which reads as never received.
  std::vector<uint8_t> block(30);
  const uint32_t serverAt = 30;
  const uint16_t serverLength = 1;
  std::memcpy(block.data() + 14, &serverAt, 4);
  std::memcpy(block.data() + 18, &serverLength, 2);
  for (char c : std::string("S!!f.nsf")) block.push_back(static_cast<uint8_t>(c));
  block.push_back(0);
  // The count claims 1000 entries, but the block has 39 bytes and a second record would end at 60,
  // so reading must stop after the first.
  const ReplicationHistoryLines lines = ReadReplicationHistory(block, 1000);
  ASSERT_EQ(lines.encoded.size(), 1u);
  EXPECT_NE(std::string(lines.encoded[0].GetText()).find("|S|f.nsf|(Never Received)"), std::string::npos);
  // One byte less than a record holds no entry, even though the count says 1.
  EXPECT_TRUE(ReadReplicationHistory(std::span<const uint8_t>(block).first(29), 1).encoded.empty());
}

TEST_F(DatabaseAnalyzer, DocumentsDesignListsAndTheTemplateBuild) {
  rivov::testkit::AddDocumentWithEveryType(sourceDb_);
  rivov::testkit::AddDocumentWithEveryType(sourceDb_);
  rivov::testkit::AddDeletionStub(sourceDb_);
  const NOTEID form = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Orders");
  // The default note's class carries an extra bit and must still be listed among its kind. The
  // title's alias is dropped in the list but kept in "fdbpForm".
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM | NOTE_CLASS_DEFAULT, "accounts|acc");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_VIEW | NOTE_CLASS_DEFAULT, "By Date");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FILTER, "Old Macro");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FILTER, "Nightly", "f");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_INFO, "About");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_REPLFORMULA, "Formula");
  const NOTEID build = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FIELD, "$TemplateBuild");
  SetItems(build, {{"$TemplateBuild", "9.0.1"}, {"$TemplateBuildName", "Sales Template"}});
  // SetItems writes texts alone, so the date needs its own round of opening and saving.
  NOTEHANDLE field = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, build, 0, &field), NOERROR);
  ItemSetTime(field, "$TemplateBuildDate", &when_);
  ASSERT_EQ(NoteSave(field, 0), NOERROR);
  NoteClose(field);

  Analyze();
  // Two documents and a deletion stub were added, and the stub and the design notes do not count.
  EXPECT_EQ(Num("fdbpDocuments"), 2);
  // Sorting ignores case: by character code "Orders" would come before "accounts".
  EXPECT_EQ(List("fdbpListForms"), (Texts{"accounts", "Orders"}));
  EXPECT_EQ(List("fdbpListViews"), Texts{"By Date"});
  EXPECT_EQ(List("fdbpListAgents"), (Texts{"Nightly", "Old Macro"}));
  EXPECT_EQ(List("fdbpListSharedFields"), Texts{"$TemplateBuild"});
  // These notes are listed by a fixed name for their class, not by their titles "About" and
  // "Formula".
  EXPECT_EQ(List("fdbpListOthers"), (Texts{"HelpAbout", "RepFormula"}));
  // A kind without notes has no item at all, rather than an empty list.
  EXPECT_EQ(List("fdbpListPages"), kMissing);
  EXPECT_EQ(One("fdbpForm"), "accounts|acc");
  EXPECT_EQ(One("fdbpView"), "By Date");
  EXPECT_EQ(One("fdbpTemplateBuildNum"), "9.0.1");
  EXPECT_EQ(One("fdbpTemplateBuildName"), "Sales Template");
  EXPECT_TRUE(Has("fdbpTemplateBuildDate"));

  // Without the "$TemplateBuild" item the field gives only what it has; without the field nothing.
  SetItems(build, {{"$TemplateBuild", nullptr}});
  Analyze();
  EXPECT_FALSE(Has("fdbpTemplateBuildNum"));
  EXPECT_EQ(One("fdbpTemplateBuildName"), "Sales Template");
  // Deleting the field and one form checks that a further run drops the build items and shortens
  // the forms list.
  ASSERT_EQ(NoteDelete(sourceDb_, build, 0), NOERROR);
  ASSERT_EQ(NoteDelete(sourceDb_, form, 0), NOERROR);
  Analyze();
  for (const char* item : {"fdbpTemplateBuildNum", "fdbpTemplateBuildName", "fdbpTemplateBuildDate",
                           "fdbpListSharedFields"})
    EXPECT_FALSE(Has(item)) << item;
  EXPECT_EQ(List("fdbpListForms"), Texts{"accounts"});
}

TEST_F(DatabaseAnalyzer, ASecondAnalysisLeavesNoItemOfWhatWasRemoved) {
  SetIcon({{"$Flags", "L"},
           {"$DefaultWebNavigator", "Main Nav"},
           {"$DefaultLanguage", "en-GB"},
           {"$DefaultCollation", "de"},
           {"$DefaultNavigator", "Nav"}});
  NOTEHANDLE icon = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, iconId_, 0, &icon), NOERROR);
  ItemSetNumber(icon, "$UpdatedByLimit", 5);
  ItemSetNumber(icon, "$RevisionsLimit", 6);
  ItemSetNumber(icon, "$SoftDeleteExpireHours", 48);
  ASSERT_EQ(NoteSave(icon, 0), NOERROR);
  NoteClose(icon);
  StoreHistory({{1, "Hub/Acme", "WildCardServer"}, {2, "Hub/Acme", "sales.nsf"}});
  Analyze();
  // The list must cover each item that depends on the icon or the history. The loop below first
  // proves that they exist, since otherwise their absence after the second run would prove
  // nothing.
  const char* removed[] = {"fdbpLaunch",          "fdbpWebNavigator",   "fdbpNavigator",      "fdbpFrameset",
                           "fdbpDefaultLanguage", "fdbpDefaultRegion",  "fdbpDefaultSort",    "fdbpUpdatedByLimit",
                           "fdbpRevisionsLimit",  "fdbpSoftDeleteExpire", "fdbpRepHist",      "fdbpRepHistEncoded",
                           "fdbRepCDROMPublished"};
  for (const char* item : removed) EXPECT_TRUE(Has(item)) << item;
  EXPECT_EQ(Num("fdbpSoftDeleteExpire"), 48);
  EXPECT_EQ(One("fdbpDefaultSort"), "de");

  // Without an icon note the items have no source. The analyzer must delete what the first run
  // left, as both runs write to one document.
  ASSERT_EQ(NoteDelete(sourceDb_, iconId_, 0), NOERROR);
  StoreHistory({});
  Analyze();
  for (const char* item : removed) EXPECT_FALSE(Has(item)) << item;
  EXPECT_EQ(List("fdbpOptions"), Texts{"RecordActivity"});
  EXPECT_EQ(List("fdbpRepOptions"), kMissing);
}

// The routines are looked up once per process, so the hidden case runs in a fresh one.
TEST_F(DatabaseAnalyzer, OptionalRoutinesHiddenSkipTheirItems) {
  // This style starts the test program again for the child, so none of the routines has been
  // looked up there yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's checks come back as its exit code, with 0 for success, since failures recorded in
  // the child would not reach the parent.
  EXPECT_EXIT(std::exit(AnalyzeWithRoutinesHidden() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(DatabaseAnalyzer, ADocumentThatCannotBeOpenedFailsReported) {
  // A nonzero id asks for an existing document, and this one does not exist, so the open fails.
  root_->SetNoteId(0x7FF0);
  const KRVSTATUS status = root_->Analyze(sourceDb_);
  // The error code without the reported bit must be nonzero, so the cause survives next to the
  // mark.
  EXPECT_NE(status & ~0x8000u, 0u);
  EXPECT_EQ(status & 0x8000u, 0x8000u);
}

}  // namespace
}  // namespace qord_test
