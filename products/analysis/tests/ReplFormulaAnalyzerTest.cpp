// The replication formula analyzers: a user's setting with its parallel lists and compiled
// formulas becomes the "CREP00" document, one "CRFF00" document per server entry below the
// "Replication Formula" heading, and the link lines that open them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "WriterNote.h"
#include "core/hostui/HostUICallback.h"
#include "rivov/environment.h"
#include "rivov/extension.h"
#include "rivov/records.h"

namespace qord_test {
namespace {

// A replication setting: its title, lists and formula instances (compiled, or raw bytes).
struct Setting {
  std::string title = "Jane Doe/Sales";
  // Parallel lists: position n in each list, and in `formulas`, describes the same server entry.
  // They may differ in length, and a short list just leaves its part of the later entries empty.
  Texts servers, classMasks, fields, folders, views;
  std::vector<std::string> formulas;  // formula texts; "!" + bytes stores the bytes as they are
};

// One written sub-document, in short: server | classes | types | formula | folder | view | fields.
std::string Join(const Texts& texts) {
  // The comma depends on `joined` being non-empty, not on the position: {"a", "b"} gives "a,b",
  // but {"", "b"} gives "b".
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ",") + text;
  return joined;
}

// The text records of a rich-text item, joined.
struct RichText {
  std::string text;
};
// Callback for ItemValueScan; `context` is the RichText to fill. Texts of several records are
// appended without a separator.
STATUS TakeText(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  constexpr uint32_t kTextAt = 8;  // header and font id
  // The length test comes before the subtraction, which is unsigned and would wrap for a record
  // shorter than 8 bytes. A record of 12 bytes yields 4 characters.
  if (signature == RECSIG_TEXT && length > kTextAt)
    static_cast<RichText*>(context)->text.append(reinterpret_cast<const char*>(record) + kTextAt, length - kTextAt);
  return NOERROR;
}

class ReplFormulaAnalyzer : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    InstallHostUICallback(RecordLine);
  }
  void TearDown() override {
    ClearHostUICallback();
    AnalysisDatabase::TearDown();
  }

  // The setting analyzed into its element's document; Analyze's status.
  KRVSTATUS Analyze(const Setting& setting) {
    // The design note is built in memory and closed without being saved; the analyzer reads its
    // items through the handle.
    NOTEHANDLE design = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
    const uint16_t noteClass = NOTE_CLASS_REPLFORMULA;
    NoteHeaderSet(design, NOTE_FIELD_CLASS, &noteClass);
    ItemSetText(design, "$TITLE", setting.title.c_str(), static_cast<uint16_t>(setting.title.size()));
    // The version is stored as text here, while the analysis document holds it as a number
    // (frepVersion).
    ItemSetText(design, "$ReplVersion", "2", 1);
    const std::pair<const char*, const Texts*> lists[] = {{"$ReplSrcServers", &setting.servers},
                                                          {"$ReplClassMasks", &setting.classMasks},
                                                          {"$ReplFields", &setting.fields},
                                                          {"$ReplPrivateFolder", &setting.folders},
                                                          {"$ReplView", &setting.views}};
    for (const auto& [name, texts] : lists) {
      std::vector<CKRVString> entries;
      for (const std::string& text : *texts) entries.emplace_back(text.c_str());
      // An empty list writes no item at all, so the analyzer meets a missing item and not a list
      // without entries.
      if (!entries.empty()) WriteTextListFromList(design, name, entries);
    }
    for (const std::string& formula : setting.formulas) {
      // The "!" is only a mark and is cut off before storing. Anything else is compiled, and an
      // empty result means that the text did not compile.
      const std::string bytes = formula[0] == '!' ? formula.substr(1) : CompiledFormula(formula.c_str());
      EXPECT_FALSE(bytes.empty()) << formula;
      // Each formula becomes a further item of the same name, appended in the order of the
      // servers. The 12 is the length of "$ReplFormula".
      ItemAppend(design, 0, "$ReplFormula", 12, TYPE_FORMULA, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // Each call adds a new element and points element_ at it, so Heading(), Entries() and the link
    // helpers speak of the latest setting only.
    element_ = AddElement<CQORDReplFormula>(root_.get(), "Replication");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, element_->GetNoteId(), 0, &note), NOERROR);
    const KRVSTATUS status = element_->Analyze(note, design);
    // Saved and closed whatever the status, because the helpers below open the document again by
    // its id and see only what was stored.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    NoteClose(design);
    return status;
  }
  // Finds the heading by its key text among the element's direct children; null if there is none.
  // The std::string makes this a comparison of characters, not of pointers.
  const CQORDNode* Heading() const {
    for (const auto& child : element_->GetChildren())
      if (child->GetKey().GetText() == std::string("Replication Formula")) return child.get();
    return nullptr;
  }
  // The sub-documents below the heading, in order, in short.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    // Call this only after an analysis that made the heading; the result of Heading() is used
    // directly.
    for (const auto& child : Heading()->GetChildren()) {
      const NOTEID id = child->GetNoteId();
      // A node whose document could not be saved has no note id. It is passed over here and in
      // EntryIds(), so both lists stay comparable.
      if (!id) continue;
      EXPECT_EQ(Text(id, "Form"), "CRFF00");
      EXPECT_EQ(Text(id, "fspvName_WB"), Text(id, "frepSrcServer"));
      // Items that are missing show up as "<absent>" in the class and type lists, which sets them
      // apart from items that are there but empty.
      entries.push_back(Text(id, "frepSrcServer") + " | " + Join(List(id, "frepClass")) + " | " +
                        Join(List(id, "frepType")) + " | " + Rich(id, "frepFormula") + " | " +
                        Text(id, "frepFolder") + " | " + Text(id, "frepView") + " | " + Text(id, "frepFields"));
    }
    return entries;
  }
  // The text of a rich-text item. A missing item gives the empty string, a document that does not
  // open gives "<no document>", so the two cannot be confused in a comparison.
  std::string Rich(NOTEID id, const char* item) const {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return "<no document>";
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    RichText rich;
    if (ItemInfo(note, item, static_cast<uint16_t>(std::strlen(item)), nullptr, nullptr, &value, &length) == NOERROR)
      EXPECT_EQ(ItemValueScan(value, 0, length, TakeText, &rich), NOERROR);
    NoteClose(note);
    return rich.text;
  }
  // The note ids the links of the element's document open, by the $Links entries.
  std::vector<NOTEID> LinkedDocuments() const {
    std::vector<NOTEID> ids;
    for (const auto& item : Items(element_->GetNoteId())) {
      if (item.name != "$Links") continue;
      constexpr size_t kEntry = 40, kNoteAt = 24;
      // The first 4 bytes are not part of an entry, and an incomplete entry at the end is ignored.
      // A value of 84 bytes holds two entries, at 4 and 44, with their note ids at 28 and 68.
      for (size_t at = 4; at + kEntry <= item.value.size(); at += kEntry) {
        UNID unid;
        std::memcpy(&unid, item.value.data() + at + kNoteAt, sizeof unid);
        NOTEID id = 0;
        // An id that names no document fails the expectation and still adds a 0, so the list keeps
        // its length and the comparison fails too.
        EXPECT_EQ(NoteInfoByUnid(analysisDb_, &unid, &id), NOERROR);
        ids.push_back(id);
      }
    }
    return ids;
  }
  std::vector<NOTEID> EntryIds() const {
    std::vector<NOTEID> ids;
    for (const auto& child : Heading()->GetChildren())
      if (child->GetNoteId()) ids.push_back(child->GetNoteId());
    return ids;
  }

  // Null until the first Analyze(), then the element of the latest call.
  CQORDReplFormula* element_ = nullptr;
};

TEST_F(ReplFormulaAnalyzer, ElementDocumentAndLinksToTheEntries) {
  Setting setting;
  setting.servers = {"Hub/Sales", "Spoke/Sales"};
  setting.classMasks = {"4", "64"};
  setting.formulas = {"SELECT Form = \"Order\"", "SELECT @All"};
  ASSERT_EQ(Analyze(setting), 0u);
  const NOTEID id = element_->GetNoteId();
  EXPECT_EQ(Number(id, "$QORDType"), 26);
  EXPECT_EQ(Text(id, "Form"), "CREP00");
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 55);
  EXPECT_EQ(Text(id, "frepTitle"), "Jane Doe/Sales");
  EXPECT_EQ(Text(id, "fspvName_WB"), "Jane Doe/Sales");
  EXPECT_EQ(Number(id, "frepVersion"), 2);
  EXPECT_EQ(element_->GetKind(), 26);
  // The heading has its document; each entry's $REF points at it, and each link opens one.
  ASSERT_NE(Heading(), nullptr);
  ASSERT_NE(Heading()->GetNoteId(), 0u);
  const std::vector<NOTEID> entries = EntryIds();
  ASSERT_EQ(entries.size(), 2u);
  for (NOTEID entry : entries) EXPECT_EQ(RefTarget(entry), UnidText(Heading()->GetNoteId()));
  // Compares the order as well: the first link has to open the first entry.
  EXPECT_EQ(LinkedDocuments(), entries);
  // Each link line ends in a zero character. It is added as std::string(1, '\0') because a zero
  // inside a literal would end the C string.
  EXPECT_EQ(Rich(id, "fprvFormulaeDocLink"),
            "When Jane Doe/Sales replicates with Hub/Sales" + std::string(1, '\0') +
                "When Jane Doe/Sales replicates with Spoke/Sales" + std::string(1, '\0'));
}

TEST_F(ReplFormulaAnalyzer, ServerEntries) {
  // The longest list sets the number of entries. Three folders against two servers make three
  // entries, the last one without a server. The empty first folder adds nothing to "Hub", while
  // its formula and its view each add a "Subset".
  Setting uneven;
  uneven.servers = {"Hub", "Spoke"};
  uneven.classMasks = {"4"};
  uneven.folders = {"", "Inbox", "Archive"};
  uneven.views = {"By Date"};
  uneven.fields = {"Subject;Body"};
  uneven.formulas = {"SELECT Form = \"Order\""};
  // The first two formulas select no real subset, so their entries get neither class nor type.
  // Only the third is kept as a formula.
  Setting selections;
  selections.servers = {"A", "B", "C"};
  selections.formulas = {"SELECT @ALL", "SELECT Form = \"BY_VIEW_NOT_SUPPORTED\"", "SELECT @IsResponseDoc"};
  // 65535 has all 16 bits set and is spelled out as the five class names expected below, without a
  // "Subset".
  Setting everyClass;
  everyClass.servers = {"Hub"};
  everyClass.classMasks = {"65535"};
  // A "-" stands for anyone: it becomes "-Any User-" in the title and "-Any Server-" in the server
  // name.
  Setting anyone;
  anyone.title = "-";
  anyone.servers = {"-"};
  // A second instance that does not decompile ends the formulas: the third is not read.
  Setting damaged;
  damaged.servers = {"A", "B", "C"};
  // After the "!" is cut off, four bytes are stored as the second formula. "C" still gets its
  // entry, since the servers alone ask for three, but without its formula.
  damaged.formulas = {"SELECT Form = \"Memo\"", std::string("!\x01\x02\x03\x04", 5), "SELECT Form = \"Task\""};
  const struct {
    const char* name;
    Setting setting;
    std::vector<std::string> entries;
    std::string firstLink;
  } cases[] = {
      {"lists of different lengths",
       uneven,
       {"Hub | FormsViews,Subset,Subset,Fields | Formula,View,Fields | SELECT Form = \"Order\" |  | By Date | "
        "Subject;Body",
        "Spoke | Subset | Folder |  | Inbox |  | ", " | Subset | Folder |  | Archive |  | "},
       "When Jane Doe/Sales replicates with Hub"},
      {"selections that are no subset",
       selections,
       {"A | <absent> | <absent> |  |  |  | ", "B | <absent> | <absent> |  |  |  | ",
        "C | Subset | Formula | SELECT @IsResponseDoc |  |  | "},
       "When Jane Doe/Sales replicates with A"},
      {"class mask 65535",
       everyClass,
       {"Hub | ACL,Replication,Agents,FormsViews,Deletions | <absent> |  |  |  | "},
       "When Jane Doe/Sales replicates with Hub"},
      {"any user, any server",
       anyone,
       {"-Any Server- | <absent> | <absent> |  |  |  | "},
       "When -Any User- replicates with -Any Server-"},
      {"a formula that does not decompile",
       damaged,
       {"A | Subset | Formula | SELECT Form = \"Memo\" |  |  | ", "B | <absent> | <absent> |  |  |  | ",
        "C | <absent> | <absent> |  |  |  | "},
       "When Jane Doe/Sales replicates with A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Analyze(c.setting), 0u);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(LinkedDocuments(), EntryIds());
    const std::string links = Rich(element_->GetNoteId(), "fprvFormulaeDocLink");
    // Only the first link line is compared: the text up to the first zero character.
    EXPECT_EQ(links.substr(0, links.find('\0')), c.firstLink);
    // Ties the expected line to the title stored in the document. rfind with position 0 asks
    // whether the line starts with that text.
    EXPECT_EQ(c.firstLink.rfind("When " + Text(element_->GetNoteId(), "frepTitle") + " replicates", 0), 0u);
  }
}

// Without entries the heading is still made, with its document, and nothing is linked.
TEST_F(ReplFormulaAnalyzer, NoEntriesMakeTheHeadingOnly) {
  // The default setting still has its title, but no list or formula item is written.
  ASSERT_EQ(Analyze(Setting{}), 0u);
  ASSERT_NE(Heading(), nullptr);
  EXPECT_NE(Heading()->GetNoteId(), 0u);
  EXPECT_TRUE(Heading()->GetChildren().empty());
  EXPECT_TRUE(LinkedDocuments().empty());
  EXPECT_EQ(Rich(element_->GetNoteId(), "fprvFormulaeDocLink"), "");
}

// The platform started with a hook that refuses every save of a document named "Refused".
class RefusedFormulaSaves : public ReplFormulaAnalyzer {
 protected:
  void SetUp() override {
    // The platform is restarted with the hook before the base fixture creates its databases, so
    // that these belong to the restarted platform.
    ASSERT_EQ(RestartPlatformWith(EXTMGR_ADDINS_VARIABLE, "qordfixhook"), NOERROR);
    ReplFormulaAnalyzer::SetUp();
  }
  void TearDown() override {
    // The base fixture is taken down while the platform still runs; only then is the platform
    // stopped.
    ReplFormulaAnalyzer::TearDown();
    StopPlatformWithout(EXTMGR_ADDINS_VARIABLE);
  }
};

// A sub-document that cannot be saved is reported and gets no link line; the next entry is
// still written and linked.
TEST_F(RefusedFormulaSaves, RefusedEntryIsReportedAndLeftUnlinked) {
  Setting setting;
  setting.servers = {"Hub", "Refused", "Spoke"};
  // A refused entry does not fail the analysis as a whole: the status stays 0 and the failure
  // shows in the log only.
  ASSERT_EQ(Analyze(setting), 0u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Hub | <absent> | <absent> |  |  |  | ",
                                                 "Spoke | <absent> | <absent> |  |  |  | "}));
  EXPECT_EQ(LinkedDocuments(), EntryIds());
  const std::string links = Rich(element_->GetNoteId(), "fprvFormulaeDocLink");
  EXPECT_EQ(links, "When Jane Doe/Sales replicates with Hub" + std::string(1, '\0') +
                       "When Jane Doe/Sales replicates with Spoke" + std::string(1, '\0'));
  // Fatal, because the next line reads the first element.
  ASSERT_EQ(LoggedLines().size(), 1u);
  EXPECT_EQ(LoggedLines()[0].level, HUI_LEVEL_ERROR);
}

}  // namespace
}  // namespace qord_test
