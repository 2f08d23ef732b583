// The analyzers of forms, subforms, pages, applets and shared actions on design notes made
// through the platform: options in their order, items written only under a condition and
// removed again, the document record and the header area, damaged records passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

using Texts = std::vector<std::string>;
using TextItems = std::map<std::string, Texts>;

// A document record (byte signature 0x86): form flags, second flags, third flag byte, and
// the inherit field name after the fixed part.
std::string DocumentRecord(uint16_t flags, uint16_t flags2 = 0, uint8_t flags3 = 0, const std::string& inherit = "") {
  // The fixed part is 22 zero bytes, and the offsets below count from its start. A field that a
  // case leaves out therefore reads as 0, so only the flags under test can make an item appear.
  std::string body(22, '\0');
  PutWord(body, 2, flags);
  PutWord(body, 6, flags2);
  // The length must match the name appended after the fixed part: "Subject" stores 7 here and its
  // seven characters start at offset 22. With no inherit name the length is 0 and nothing follows.
  PutWord(body, 8, static_cast<uint16_t>(inherit.size()));
  body[18] = static_cast<char>(flags3);
  return ByteRecord(0x86, body + inherit);
}

// A frameset record: flags, 3D byte, border width, rows and their size entries.
std::string Frameset(uint32_t flags, uint8_t border3d, uint16_t width, uint16_t rows, const std::string& entries) {
  std::string body(46, '\0');
  // Only the low 16 bits of flags are stored and bytes 2 and 3 stay zero, so a flag above 0xFFFF
  // would be lost here. In the form cases 0x04 decides the border width: with it a width of 3 is
  // expected as "3", without it a width of 9 as "Default".
  PutWord(body, 0, static_cast<uint16_t>(flags));
  body[4] = static_cast<char>(border3d);
  PutWord(body, 10, width);
  // The row count is written independently of entries. This lets a case announce one row and
  // supply no size entry, which makes a record too short for its own count.
  PutWord(body, 30, rows);
  return WordRecord(0xFFF0, body + entries);
}
// Two words make one row size, the type first. SizeEntry(2, 40) is expected to come out as options
// "Percent" and height "40".
std::string SizeEntry(uint16_t type, uint16_t value) { return WordBytes(type) + WordBytes(value); }

// A frame record: flags, no-resize byte, scroll style, border colour red, green, blue.
std::string Frame(uint32_t flags, uint8_t noResize, uint16_t scroll, uint8_t red = 0, uint8_t green = 0,
                  uint8_t blue = 0) {
  std::string body(32, '\0');
  // As in Frameset, only the low word is kept. The flag 0x08 makes the colour count: with it 10,
  // 20, 30 is expected as "RGB: (10,20,30)", without it the colour item holds "Default".
  PutWord(body, 0, static_cast<uint16_t>(flags));
  // The byte has a negative sense: 0 is expected to give the option AllowResize, 1 to leave it
  // out.
  body[7] = static_cast<char>(noResize);
  PutWord(body, 8, scroll);
  body[26] = static_cast<char>(red);
  body[27] = static_cast<char>(green);
  body[28] = static_cast<char>(blue);
  return WordRecord(0xFFF1, body);
}

// What a design note holds: text lists, numbers, rich-text items (records joined), class.
struct Design {
  TextItems texts;
  std::map<std::string, double> numbers;
  // Each string becomes a single item, so records that the analyzer should walk in sequence are
  // joined with + in the order wanted.
  std::map<std::string, std::string> composites;
  // The default also serves the subform, page, applet and shared action tests, which leave the
  // class alone. One form case adds NOTE_CLASS_DEFAULT and expects "Default" as its first option.
  uint16_t noteClass = NOTE_CLASS_FORM;
};

// A design note, the status its analysis answers and the items it leaves.
struct ElementCase {
  const char* label;
  Design design;
  KRVSTATUS status;
  // Only the items named here are compared; others that the analysis writes go unnoticed. To
  // demand that an item is missing, name it with kAbsent.
  TextItems expected;
};

// Holds what the tests share: Make builds a design note in sourceDb_, Analyze runs an element over
// it into a document of analysisDb_, and Names and Shown read that document back by its id.
class FormFamily : public AnalysisDatabase {
 protected:
  // Analyzes each case's design note with a new element of the class.
  template <class Element>
  void Check(std::span<const ElementCase> cases) {
    for (const ElementCase& c : cases) {
      SCOPED_TRACE(c.label);
      // A new element and a new analysis document for each case keep one case's results from
      // reaching the next.
      Element element(&context_);
      // Starts non-zero, so the 0 that a case expects can only come from the analysis.
      KRVSTATUS status = 1;
      const NOTEID id = Analyze(element, Make(c.design), &status);
      EXPECT_EQ(status, c.status);
      for (const auto& [name, expected] : c.expected) EXPECT_EQ(Shown(id, name.c_str()), expected) << name;
    }
  }
  // The design notes stay open during the whole test. They are closed before the base class tears
  // down, because their handles were opened on its sourceDb_.
  void TearDown() override {
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
  }
  // The returned handle stays open and belongs to notes_, so callers must not close it. They may
  // still add items to it before the analysis.
  NOTEHANDLE Make(const Design& design) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &design.noteClass);
    for (const auto& [name, values] : design.texts) {
      std::vector<CKRVString> list;
      for (const std::string& value : values) list.emplace_back(value.c_str());
      // An empty list becomes a text item of length zero. A list such as {""} is not empty and
      // takes the other branch, as a list with one empty entry.
      if (values.empty()) ItemSetText(note, name.c_str(), "", 0);
      else WriteTextListFromList(note, name.c_str(), list);
    }
    for (const auto& [name, number] : design.numbers) ItemSetNumber(note, name.c_str(), number);
    // Taken by value, so the padding below changes a copy and the const design can be used again.
    for (auto [name, records] : design.composites) {
      // The item is brought to an even length: 31 bytes of records get one zero byte and become
      // 32, while 32 stay as they are.
      if (records.size() % 2) records += '\0';
      EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_COMPOSITE, records.data(),
                           static_cast<uint32_t>(records.size())),
                NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    notes_.push_back(note);
    return note;
  }
  // Analyzes into the analysis document `id` (a new one for 0); the document's id.
  NOTEID Analyze(CQORDObject& element, NOTEHANDLE design, KRVSTATUS* status = nullptr, NOTEID id = 0) {
    NOTEHANDLE note = NULLHANDLE;
    // Passing an earlier id reopens that document with the items of the previous run still in it.
    // The tests that analyze twice depend on this to see whether old items are removed.
    EXPECT_EQ(id ? NoteOpenById(analysisDb_, id, 0, &note) : NoteCreate(analysisDb_, &note), NOERROR);
    const KRVSTATUS result = element.Analyze(note, design);
    if (status) *status = result;
    // The document is saved whatever the analysis returned, so the items left by a failed run can
    // be checked too.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    // Read after the save, when a document created above has been stored, and before the handle is
    // closed. The caller uses the id to read the items or to analyze into the same document again.
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The items the analysis wrote (not the platform's save stamp).
  std::vector<std::string> Names(NOTEID id) const {
    // The names keep the order in which Items gives them, and one test compares the whole list in
    // that order.
    std::vector<std::string> names;
    for (const auto& item : Items(id))
      if (item.name != "$UpdatedBy") names.push_back(item.name);
    return names;
  }
  // An item as the tests compare it: text entries, a number as text, or "<absent>".
  Texts Shown(NOTEID id, const char* name) const {
    const auto items = Items(id);
    // Absence is settled first. The same marker coming from List further down then means that the
    // item exists but has no text list.
    if (!Item(items, name)) return {"<absent>"};
    const double number = Number(id, name);
    if (List(id, name) == Texts{"<absent>"}) {
      char text[32];
      // Expectations give numbers as text, so 29 is written {"29"}. The format keeps six
      // significant digits: 2.9 would show as "2.9", so the "2" expected for $HeaderArea 2.9 shows
      // that the analyzer drops the fraction, while 1234567 would show as "1.23457e+06".
      std::snprintf(text, sizeof text, "%g", number);
      return {text};
    }
    return List(id, name);
  }

  // Filled by Make and closed in TearDown.
  std::vector<NOTEHANDLE> notes_;
};

// Must stay equal to the marker that Shown returns, or the checks for absence would fail.
const Texts kAbsent = {"<absent>"};

// ---- Forms ----

const ElementCase kFormCases[] = {
    {"no $Info: item options only, no type or versions; no readers or authors",
     {{{"$Flags", {""}}, {"$PublicAccess", {"1"}}}},
     0,
     {{"ffrmOptions", {"Public_Access", "Create_Conflicts", "IncludeMenu_Create", "IncludeMenu_SrchBuilder"}},
      {"ffrmType", kAbsent},
      {"ffrmVersions", kAbsent},
      {"ffrmReaders", kAbsent},
      {"ffrmAuthors", kAbsent},
      {"$QORDType", {"1"}},
      {"Form", {"CFRM00"}},
      {"fspvIcon_WB", {"29"}}}},
    {"no option at all: conflict action 4, flags CD",
     {{{"$ConflictAction", {"4"}}, {"$Flags", {"CD"}}}},
     0,
     {{"ffrmOptions", kAbsent}}},
    {"flags H, merging conflicts, readers and authors",
     {{{"$ConflictAction", {"1"}},
       {"$Flags", {"H"}},
       {"$Readers", {"[Sales]", "Ann"}},
       {"$FormUsers", {"Bob"}},
       {"$KeepPrivate", {"2"}},
       {"$WebFlags", {"FH"}}}},
     0,
     {{"ffrmOptions",
       {"Keep_Private_Resend", "Merge_Conflicts", "IncludeMenu_OtherDlg", "IncludeMenu_SrchBuilder", "ContentIsHTML",
        "HTMLAllFields"}},
      {"ffrmReaders", {"[Sales]", "Ann"}},
      {"ffrmAuthors", {"Bob"}}}},
    {"new response wins over prior; without 0x0080 no second or third flags",
     {{{"$Flags", {"CD"}}, {"$ConflictAction", {"3"}}},
      {},
      {{"$Info", DocumentRecord(0x4000 | 0x8000 | 0x0020, 0x0100 | 0x0040, 0x01)}}},
     0,
     {{"ffrmOptions", {"Merge_No_Conflicts", "Versions", "Store_Form"}},
      {"ffrmType", {"Doc"}},
      {"ffrmVersions", {"New_Response"}},
      {"ffrmVersions_1", kAbsent}}},
    {"second and third flags in their order; Auto_Edit twice",
     {{{"$Flags", {"CD"}}, {"$AutoEditMode", {"1"}}, {"$ConflictAction", {"2"}}},
      {},
      {{"$Info", DocumentRecord(0x0080 | 0x0008 | 0x0001, 0x0080 | 0x0040 | 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0800,
                                0x40 | 0x02, "Subject")}},
      NOTE_CLASS_FORM | NOTE_CLASS_DEFAULT},
     0,
     {{"ffrmOptions",
       {"Default", "Create_No_Conflicts", "Auto_Edit", "Versions", "Inherit_Fields", "FX_Disabled",
        "Inherit_Collapsed", "Auto_Edit", "NoFocus", "EnableAutoSave"}},
      {"ffrmType", {"Resp"}},
      {"ffrmVersions", {"Sibling"}},
      {"ffrmVersions_1", {"Manual"}},
      {"ffrmInherit", {"Subject"}}}},
    {"inherit as a link, response to response, automatic versions",
     {{{"$Flags", {"CD"}}, {"$ConflictAction", {"9"}}},
      {},
      {{"$Info", DocumentRecord(0x0080 | 0x0004 | 0x8000 | 0x0100, 0x0001, 0, "From")}}},
     0,
     {{"ffrmOptions", {"Versions", "Auto_Launch", "Inherit_Link"}},
      {"ffrmType", {"Resp2Resp"}},
      {"ffrmVersions", {"Prior_Response"}},
      {"ffrmVersions_1", {"Auto"}},
      {"ffrmInherit", {"From"}}}},
    {"frameset launch with one entry",
     {{{"$Flags", {"CD"}}, {"$ConflictAction", {"4"}}, {"$FrameInfo", {"Main"}}}},
     0,
     {{"ffrmOptions", {"Frameset_Launch"}}, {"ffraFrameset", {"Main"}}, {"ffraFrame", kAbsent}}},
    {"header area 2.9: a frameset without rows, a frame of scroll style 0",
     {{{"$Flags", {"CD"}}, {"$ConflictAction", {"4"}}},
      {{"$HeaderArea", 2.9}},
      {{"$RegionFrameset", Frameset(0x04, 1, 3, 0, "") + Frame(0x08, 0, 0, 10, 20, 30) + Frame(0, 1, 2)}}},
     0,
     {{"ffrmHeaderArea", {"2"}},
      {"ffrmHeaderBorderWidth", {"3"}},
      {"ffrmHeaderHeight", kAbsent},
      {"ffrmHeaderHeightOptions", kAbsent},
      {"ffrmHeaderBorderColor", {"RGB: (10,20,30)"}},
      {"ffrmHeaderOptions", {"3DBorder", "AllowResize"}}}},
    {"header area with rows: the first row's height",
     {{{"$Flags", {"CD"}}, {"$ConflictAction", {"4"}}},
      {{"$HeaderArea", 1}},
      {{"$RegionFrameset", Frameset(0, 0, 9, 2, SizeEntry(2, 40) + SizeEntry(1, 60)) + Frame(0, 1, 3)}}},
     0,
     {{"ffrmHeaderBorderWidth", {"Default"}},
      {"ffrmHeaderHeightOptions", {"Percent"}},
      {"ffrmHeaderHeight", {"40"}},
      {"ffrmHeaderBorderColor", {"Default"}},
      {"ffrmHeaderOptions", {"ScrollAuto"}}}},
    {"header records short of their fixed part or of their row are passed over",
     {{{"$Flags", {"CD"}}, {"$ConflictAction", {"4"}}},
      {{"$HeaderArea", 1}},
      {{"$RegionFrameset", WordRecord(0xFFF0, std::string(20, '\1')) + Frameset(0x04, 1, 3, 1, "") +
                               WordRecord(0xFFF1, std::string(8, '\0')) + Frame(0, 0, 1)}}},
     0,
     {{"ffrmHeaderArea", {"1"}},
      {"ffrmHeaderBorderWidth", kAbsent},
      {"ffrmHeaderHeight", kAbsent},
      {"ffrmHeaderBorderColor", {"Default"}},
      {"ffrmHeaderOptions", {"ScrollYes", "AllowResize"}}}},
};

// Neighbouring cases differ in few bits so that each rule shows. With 0x4000 and 0x8000 both set
// New_Response is expected, with 0x8000 alone Prior_Response. Without 0x0080 the second and third
// flags add no option, and ffrmVersions_1 is absent. Of two frames the first supplies the header
// options, but a frame shorter than its fixed part is skipped and the next one read.
TEST_F(FormFamily, FormCases) { Check<CQORDForm>(kFormCases); }

TEST_F(FormFamily, FormAnalysedAgainWithoutOptionsKeepsNoEarlierItem) {
  // Built so that each item in the list below gets written once. The frameset has a row with its
  // size entry, since a row without one would leave out the height and the border width.
  Design every{{{"$Flags", {""}},
                {"$FrameInfo", {"Main", "Right"}},
                {"$Readers", {"Ann"}},
                {"$FormUsers", {"Bob"}},
                {"$XPageAlt", {"home.xsp"}}},
               {{"$HeaderArea", 1}},
               {{"$Info", DocumentRecord(0x0080 | 0x4000, 0x0001, 0x7F, "Subject")},
                {"$RegionFrameset", Frameset(0x04, 1, 3, 1, SizeEntry(1, 20)) + Frame(0x08, 0, 1, 1, 2, 3)}}};
  // Leaving $Flags and $ConflictAction out would not do, because an empty $Flags and no conflict
  // action still yield Create_Conflicts and menu options. "CD" with action 4 is the pair for which
  // the form cases expect no option.
  Design none{{{"$Flags", {"CD"}}, {"$ConflictAction", {"4"}}}};
  CQORDForm form(&context_);
  const NOTEID id = Analyze(form, Make(every));
  const auto before = Names(id);
  // The same element object runs again into the same document, so neither values kept in the
  // object nor items left in the document may show up afterwards.
  Analyze(form, Make(none), nullptr, id);
  const auto after = Names(id);
  for (const char* name : {"ffrmOptions", "ffrmVersions", "ffrmVersions_1", "ffrmInherit", "ffraFrameset", "ffraFrame",
                           "ffrmReaders", "ffrmAuthors", "ffrmType", "fwebXPage", "ffrmHeaderArea", "ffrmHeaderHeight",
                           "ffrmHeaderHeightOptions", "ffrmHeaderOptions", "ffrmHeaderBorderWidth",
                           "ffrmHeaderBorderColor"}) {
    // The name must be present after the first run. Otherwise a misspelt name, or an item never
    // written, would pass the absence check that follows.
    EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;
    EXPECT_EQ(std::find(after.begin(), after.end(), name), after.end()) << name;
  }
}

// ---- Subforms ----

TEST_F(FormFamily, SubformOptionsWrittenTwice) {
  // The list follows a fixed order, not that of the letters: "NA" still expects AddSubform before
  // NewForm. A letter without an option, such as "x", leaves no item, not an empty one.
  const struct {
    const char* flags;
    Texts options;
  } cases[] = {{"A", {"AddSubform"}}, {"N", {"NewForm"}}, {"NA", {"AddSubform", "NewForm"}}, {"x", kAbsent}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    CQORDSubform subform(&context_);
    const NOTEID id = Analyze(subform, Make({{{"$Flags", {c.flags}}}}));
    // The same options are expected under the subform's own item name and under the one that forms
    // use.
    EXPECT_EQ(Shown(id, "fsfrmOptions"), c.options);
    EXPECT_EQ(Shown(id, "ffrmOptions"), c.options);
    EXPECT_EQ(Shown(id, "Form"), Texts{"CSFM00"});
    EXPECT_EQ(Shown(id, "$QORDType"), Texts{"2"});
  }
}

// ---- Pages ----

const ElementCase kPageCases[] = {
    {"a frameset launch with a frame name; no H in the web flags",
     {{{"$FrameInfo", {"Main", "Right"}}, {"$WebFlags", {"F"}}, {"$MimeType", {"text/xml"}}},
      {},
      {{"$Info", DocumentRecord(0)}}},
     0,
     {{"ffraFrameset", {"Main"}},
      {"ffraFrame", {"Right"}},
      {"fpgeOptions", {"Frameset_Launch"}},
      {"ffrmOptions", {"Frameset_Launch"}},
      {"fpgeMIMEType", kAbsent},
      {"fpgeMIMECharSet", {"Default"}},
      {"Form", {"CPAG00"}},
      {"$QORDType", {"16"}},
      {"fspvIcon_WB", {"26"}}}},
    {"a frameset launch without a frame name; other content",
     {{{"$FrameInfo", {"Main"}}, {"$WebFlags", {"H"}}, {"$MimeType", {"text/xml"}}, {"$MimeCharSet", {"UTF-8"}}},
      {},
      {{"$Info", DocumentRecord(0x0200, 0, 0x1A)}}},
     0,
     {{"ffraFrameset", {"Main"}},
      {"ffraFrame", kAbsent},
      {"fpgeOptions", {"Frameset_Launch", "Auto_Launch", "NoFocus", "NoFocusF6", "Render_Passthru", "OtherContent"}},
      {"fpgeMIMEType", {"text/xml"}},
      {"fpgeMIMECharSet", {"UTF-8"}}}},
    {"HTML content without a MIME type; public access",
     {{{"$WebFlags", {"H"}}, {"$PublicAccess", {"1"}}}, {}, {{"$Info", DocumentRecord(0)}}},
     0,
     {{"fpgeOptions", {"Public_Access", "ContentIsHTML"}}, {"fpgeMIMEType", kAbsent}}},
    {"no option true", {{}, {}, {{"$Info", DocumentRecord(0)}}}, 0,
     {{"fpgeOptions", kAbsent}, {"ffrmOptions", kAbsent}, {"fpgeMIMECharSet", {"Default"}}}},
    {"a first record of another kind ends the analysis",
     {{{"$FrameInfo", {"Main"}}}, {}, {{"$Info", ByteRecord(0x81, "")}}},
     0,
     {{"ffraFrameset", kAbsent}, {"fpgeMIMECharSet", kAbsent}}},
    {"no $Info", {{{"$FrameInfo", {"Main"}}}}, STATUS_ITEM_NOT_FOUND, {{"ffraFrameset", kAbsent}}},
};

// The H in $WebFlags governs the content options: "F" with text/xml writes no MIME type, "H" with
// text/xml gives OtherContent and the type, and "H" alone gives ContentIsHTML. A missing $Info is
// an error for a page, though a form analyzes without it and answers 0. A first record of another
// kind also answers 0, but then not even the default character set is written.
TEST_F(FormFamily, PageCases) { Check<CQORDPage>(kPageCases); }

TEST_F(FormFamily, PageWithoutRecordsWritesOnlyItsIdentity) {
  NOTEHANDLE design = Make({{{"$FrameInfo", {"Main"}}}});
  const uint16_t typeWord = TYPE_COMPOSITE;
  // The length is 0, so the address of typeWord is passed but none of its bytes are stored: $Info
  // exists and holds no record. The item goes in after Make has saved the note, and the analysis
  // sees it because it works on the same open handle.
  ASSERT_EQ(ItemAppend(design, 0, "$Info", 5, TYPE_COMPOSITE, &typeWord, 0), NOERROR);
  CQORDPage page(&context_);
  // Starts at 0 so that the error code checked below must come from the analysis.
  KRVSTATUS status = 0;
  const NOTEID id = Analyze(page, design, &status);
  EXPECT_EQ(status, MSG_ENTRY_NOT_FOUND);
  // Compares the complete list, unlike Check, so any further item, such as one made from
  // $FrameInfo, would fail the test.
  EXPECT_EQ(Names(id), (std::vector<std::string>{"$QORDType", "Form", "fspvIcon_WB"}));
}

TEST_F(FormFamily, PageAnalysedAgainWithoutOptionsRemovesBothLists) {
  CQORDPage page(&context_);
  const NOTEID id = Analyze(page, Make({{{"$PublicAccess", {"1"}}}, {}, {{"$Info", DocumentRecord(0)}}}));
  // Shows that the first run did write the list; without this the two absence checks at the end
  // could pass on a document that never had it.
  EXPECT_EQ(Shown(id, "ffrmOptions"), Texts{"Public_Access"});
  Analyze(page, Make({{}, {}, {{"$Info", DocumentRecord(0)}}}), nullptr, id);
  EXPECT_EQ(Shown(id, "fpgeOptions"), kAbsent);
  EXPECT_EQ(Shown(id, "ffrmOptions"), kAbsent);
}

// ---- Applets and shared actions ----

TEST_F(FormFamily, AppletNamesAndFiles) {
  CQORDApplet applet(&context_);
  const NOTEID id = Analyze(applet, Make({{{"$TITLE", {"Clock", "Timer"}}, {"$JavaFiles", {"Clock.class", "a.jar"}}}}));
  EXPECT_EQ(Shown(id, "fappTitle"), Texts{"Clock"});
  EXPECT_EQ(Shown(id, "fappAlias"), Texts{"Timer"});
  EXPECT_EQ(Shown(id, "fappFiles"), (Texts{"Clock.class", "a.jar"}));
  // A design without $Comment still gets a comment item with one empty entry. Missing files or a
  // missing alias leave no item at all, as the second run shows.
  EXPECT_EQ(Shown(id, "fappComment"), Texts{""});
  EXPECT_EQ(Shown(id, "Form"), Texts{"CAPP00"});

  // One title entry in place of two, and no file list: the alias and the files of the first run
  // must go, while title and comment are overwritten.
  Analyze(applet, Make({{{"$TITLE", {"Watch"}}, {"$Comment", {"Ticks"}}}}), nullptr, id);
  EXPECT_EQ(Shown(id, "fappTitle"), Texts{"Watch"});
  EXPECT_EQ(Shown(id, "fappAlias"), kAbsent);
  EXPECT_EQ(Shown(id, "fappFiles"), kAbsent);
  EXPECT_EQ(Shown(id, "fappComment"), Texts{"Ticks"});
}

// Shared actions whose body walk fails.
class FailingBody : public CQORDSharedActions {
 public:
  using CQORDSharedActions::CQORDSharedActions;
  // Replaces the body walk with a fixed non-zero status, so the test needs no design body that
  // really fails.
  KRVSTATUS AnalyzeBody(NOTEHANDLE, NOTEHANDLE, std::vector<CKRVString>*) override { return 0x8123; }
};

TEST_F(FormFamily, SharedActionsAnswerZeroWhateverTheBody) {
  FailingBody actions(&context_);
  // Starts at 1 so that the 0 expected below is the analyzer's own answer, given although
  // AnalyzeBody returns 0x8123.
  KRVSTATUS status = 1;
  const NOTEID id = Analyze(actions, Make({}), &status);
  EXPECT_EQ(status, 0u);
  // The identity items are expected in spite of the failing body.
  EXPECT_EQ(Shown(id, "Form"), Texts{"CSAC00"});
  EXPECT_EQ(Shown(id, "$QORDType"), Texts{"19"});
  EXPECT_EQ(Shown(id, "fspvIcon_WB"), Texts{"67"});
}

}  // namespace
}  // namespace qord_test
