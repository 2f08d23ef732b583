// The items every analysed design element carries: their order, the option and hide names,
// the check-out time, the signature, the dependency entries and the failures of the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "deps/ElementDependencies.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "items/ElementFlagNames.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/extension.h"
#include "rivov/environment.h"

namespace {

using qord_test::AnalysisDatabase;
using qord_test::LoggedLines;
using qord_test::TestElement;
using Texts = std::vector<std::string>;

// Script text names libraries: `Use "X"` one of this database.
KRVSTATUS NameLibraries(const char* text, uint16_t length, ReferenceCollector* collector) {
  // The text comes with its length, so the copy takes exactly that many bytes and does not depend
  // on a closing NUL.
  std::string rest(text, length);
  // The next search starts one character after the last hit, so references are added in text
  // order: `Use "Beta"`, a line break and `Use "Nowhere"` give Beta, then Nowhere.
  for (size_t at = rest.find("Use \""); at != std::string::npos; at = rest.find("Use \"", at + 1)) {
    // The 5 is the length of `Use "`. Without a closing quote `end` is npos, and substr then takes
    // the rest of the text as the name.
    const size_t begin = at + 5, end = rest.find('"', begin);
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(DESIGN_KIND_SCRIPT_LIBRARY, rest.substr(begin, end - begin).c_str(), collector->path,
                          &reference);
    // The move hands the reference over to the collector's list, so `reference` must not be used
    // after this.
    AddDesignReference(collector->references, std::move(reference));
  }
  return 0;
}

// An element that records whether its Analyze ran and writes one item of its own.
class CountingElement : public TestElement {
 public:
  using TestElement::TestElement;
  KRVSTATUS Analyze(NOTEHANDLE note, NOTEHANDLE) override {
    ++analyzed;
    // The item marks the moment of this call: the order test finds "fclsOwn" between the check-out
    // time and the dependency items.
    ItemSetNumber(note, "fclsOwn", 1);
    return 7;  // ignored by the driver
  }
  int analyzed = 0;
};

// Fixture for the driver tests. Design notes go into the source database, elements hang under the
// "Script Libraries" group, and Write runs the driver on one note. Script references come from
// NameLibraries, so a test decides what a library uses by the "$ScriptLib" text it stores.
class CommonProperties : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    // The services are process-wide, so the earlier set is kept for TearDown. The copy below
    // changes one member and leaves the other services as they were.
    saved_ = GetLanguageServices();
    LanguageServices services = saved_;
    services.collectScriptReferences = NameLibraries;
    InstallLanguageServices(services);
    // Messages go to the recorder that LoggedLines reads; the failure tests and the recursive test
    // depend on it.
    InstallHostUICallback(qord_test::RecordLine);
    // NewElement adds to this group, so it must be there before a test creates an element. The
    // group's own document also becomes the parent of the element documents.
    root_->GetGroupNode("Script Libraries", &group_);
  }
  // Undoes SetUp in reverse order: the callback and the services go back first, while the base
  // fixture's databases are still there.
  void TearDown() override {
    ClearHostUICallback();
    InstallLanguageServices(saved_);
    AnalysisDatabase::TearDown();
  }

  // Adds a design note and returns its id. Extra text items need a second round of opening,
  // setting and saving, which is skipped when there are none.
  NOTEID Design(uint16_t noteClass, const char* title, const char* flags,
                std::vector<std::pair<const char*, std::string>> texts = {}) {
    const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, noteClass, title, flags);
    if (texts.empty()) return id;
    NOTEHANDLE note = Open(id);
    // The length is passed as 16 bits, so a text must stay below 65536 bytes.
    for (const auto& [name, text] : texts) ItemSetText(note, name, text.c_str(), static_cast<uint16_t>(text.size()));
    // EXPECT is used because a function returning a value cannot hold ASSERT. A failed save marks
    // the test and goes on, so the note still gets closed.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }
  // Opens a source note for the caller, who must close it. A failure is recorded but does not stop
  // the test.
  NOTEHANDLE Open(NOTEID id) const {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(sourceDb_, id, 0, &note), NOERROR);
    return note;
  }
  CountingElement* NewElement() {
    // The group owns the element, and the returned pointer is a plain view of it, valid as long as
    // the group keeps its child. The cast holds because the node added here is a CountingElement.
    return static_cast<CountingElement*>(group_->AddChild(std::make_unique<CountingElement>(&context_)));
  }
  // Analyses the design note with the element (a new one unless given); its status.
  KRVSTATUS Write(NOTEID designId, CountingElement* element) {
    // The note is opened afresh from the database, so a test must save its changes before calling
    // this. The status is returned unchecked because the failure tests need it.
    NOTEHANDLE note = Open(designId);
    const KRVSTATUS status = element->WriteCommonProperties(note);
    NoteClose(note);
    return status;
  }
  // For runs that must succeed. The element comes back even after a bad status, and its note id
  // leads to the document just written.
  CountingElement* Analyzed(NOTEID designId) {
    CountingElement* element = NewElement();
    EXPECT_EQ(Write(designId, element), 0u);
    return element;
  }
  // An item's value begins with its two-byte type word. A missing item or a value too short to
  // hold the word gives 0; memcpy avoids reading the bytes at an unaligned address.
  uint16_t TypeOf(NOTEID id, const char* name) const {
    const auto items = Items(id);
    const auto* item = Item(items, name);
    if (!item || item->value.size() < 2) return 0;
    uint16_t type = 0;
    std::memcpy(&type, item->value.data(), sizeof type);
    return type;
  }

  LanguageServices saved_;
  CQORDNode* group_ = nullptr;
};

// The common items in their order, around the class's own item; the document's ids reach
// the node, and the element's key is the design note's universal id.
TEST_F(CommonProperties, ItemsInWritingOrderAroundTheClassItems) {
  const NOTEID design = Design(NOTE_CLASS_FILTER, "Tools", "s", {{"$DesignerVersion", "8.5 build"}});
  CountingElement* element = Analyzed(design);
  EXPECT_EQ(element->analyzed, 1);
  // Without an id there is no document to read, so the test stops here rather than fail at each
  // item below.
  ASSERT_NE(element->GetNoteId(), 0u);
  EXPECT_EQ(element->GetDocUnid().GetText(), UnidText(element->GetNoteId()));
  std::vector<std::string> names;
  // "$UpdatedBy" and "$Revisions" are left out, so the comparison does not depend on whether or
  // where they appear.
  for (const auto& item : Items(element->GetNoteId()))
    if (item.name != "$UpdatedBy" && item.name != "$Revisions") names.push_back(item.name);
  // The order is part of the contract: a new common item must be added here at the place where it
  // is written. "fclsOwn" shows that the class's Analyze runs after the check-out item and before
  // the dependencies. "fobjSignature" is absent because this design note is not signed.
  const Texts expected = {"fobjSize", "$QORDKey", "$QORDSequence", "fspvCategory_WB", "fspvDatabase_WB",
                          "fspvSource_WB", "fspvDBID_WB", "fspvUNID_WB", "fspvUNIDParent_WB", "$REF",
                          "fspvName_WB", "fspvSort_WB", "fobjName", "fobjType", "fobjFlags", "fobjClass",
                          "fobjDesignerVersion", "fobjOptions", "fobjHideFlags", "fobjModifiedInFile",
                          "fobjNoteID", "fobjDBID", "fobjUNID", "fobjSequence", "fobjModified", "fobjCreated",
                          "fobjAddedToFile", "fobjLastAccessed", "fobjTemplate", "fobjUpdatedBy", "fkrvLibrary",
                          "fkrvNOLVAOwner", "fkrvNOLVAComment", "fkrvNOLVACheckoutTime", "fclsOwn",
                          "fobjDependencies", "fobjDependenciesEncoded", "fobjSignatureError"};
  EXPECT_EQ(names, expected);
  const NOTEID id = element->GetNoteId();
  EXPECT_EQ(Text(id, "$QORDKey"), element->GetElementUnidText().GetText());
  EXPECT_EQ(Text(id, "fobjUNID"), Text(id, "$QORDKey"));
  EXPECT_EQ(Text(id, "fspvName_WB"), "Tools");
  EXPECT_EQ(Text(id, "fobjType"), "1");
  EXPECT_EQ(Number(id, "fspvSort_WB"), 1);
  EXPECT_EQ(Number(id, "fobjClass"), NOTE_CLASS_FILTER);
  // The number is taken from the start of the text: "8.5 build" gives 8.5.
  EXPECT_EQ(Number(id, "fobjDesignerVersion"), 8.5);
  EXPECT_EQ(Number(id, "fobjNoteID"), design);
  // The exact size depends on how the platform stores the note, so the test asks merely for a
  // positive one.
  EXPECT_GT(Number(id, "fobjSize"), 0);
  // The literal holds one backslash: the category is a path that ends in the name of the element's
  // group.
  EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Script Libraries");
  // The element's document is a response to the group's document, which is what places it under
  // the group.
  EXPECT_EQ(RefTarget(id), UnidText(group_->GetNoteId()));
  EXPECT_EQ(List(id, "fobjHideFlags"), Texts{""});
  EXPECT_EQ(List(id, "fobjDependencies"), Texts{""});
}

// "fobjOptions" and "fobjHideFlags" from $Flags, the note class and $PublicAccess.
TEST(ElementFlagNames, OptionsAndHideNames) {
  // A form needs "P" for NoRefreshModify, while an icon note has it unless "R" is present; on the
  // help note "R" wins over "P". Public_Access comes from the value "1" alone, not "0", and stands
  // last. Hide letters are case-sensitive and repeats stay: "33W2N" gives "3" twice and nothing
  // for W, 2 or N, whereas "34w1" gives 3, 4, Web and Mobile.
  const struct {
    uint16_t noteClass;
    const char* flags;
    const char* publicAccess;
    Texts options;
    Texts hides;
  } cases[] = {
      {NOTE_CLASS_FORM, "", "", {}, {}},
      {NOTE_CLASS_FORM, "", "1", {"Public_Access"}, {}},
      {NOTE_CLASS_FORM, "", "0", {}, {}},
      {NOTE_CLASS_ICON, "", "", {"NoRefreshModify"}, {}},
      {NOTE_CLASS_ICON, "R", "", {}, {}},
      {NOTE_CLASS_INFO, "P", "", {"NoRefreshModify"}, {}},
      {NOTE_CLASS_HELP, "PR", "", {}, {}},
      {NOTE_CLASS_FORM, "P", "", {"NoRefreshModify"}, {}},
      {NOTE_CLASS_FORM, "34w1", "", {}, {"3", "4", "Web", "Mobile"}},
      {NOTE_CLASS_FORM, "r0456789n", "1", {"PropagateNoChange", "NoMenu", "Public_Access"},
       {"0", "4", "5", "6", "7", "8", "9", "Rivov"}},
      {NOTE_CLASS_FORM, "33W2N", "", {}, {"3", "3"}},
  };
  for (const auto& c : cases) {
    Texts options, hides;
    for (const auto& name : ElementOptionNames(CKRVString(c.flags), c.noteClass, CKRVString(c.publicAccess)))
      options.emplace_back(name.GetText());
    for (const auto& name : ElementHideNames(CKRVString(c.flags))) hides.emplace_back(name.GetText());
    EXPECT_EQ(options, c.options) << c.flags << " class " << c.noteClass;
    EXPECT_EQ(hides, c.hides) << c.flags;
  }
}

// Through the driver: the icon note has no hide list; empty lists are one empty entry.
TEST_F(CommonProperties, IconNoteAndEmptyLists) {
  const NOTEID icon = rivov::testkit::AddIconNote(sourceDb_, "");
  const NOTEID id = Analyzed(icon)->GetNoteId();
  // The helper's "<absent>" means that the item does not exist, which differs from the single
  // empty entry expected for the About note below.
  EXPECT_EQ(List(id, "fobjHideFlags"), Texts{"<absent>"});
  EXPECT_EQ(List(id, "fobjOptions"), Texts{"NoRefreshModify"});
  const NOTEID about = Design(NOTE_CLASS_INFO, "About", "P", {{"$PublicAccess", "1"}});
  const NOTEID aboutId = Analyzed(about)->GetNoteId();
  // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(List(aboutId, "fobjOptions"), (Texts{"NoRefreshModify", "Public_Access"}));
  EXPECT_EQ(List(aboutId, "fobjHideFlags"), Texts{""});
  EXPECT_EQ(Text(aboutId, "fobjFlags"), "P");
}

// The check-out time is a time when the design note has one, else an empty text.
TEST_F(CommonProperties, CheckoutTimeAsTimeOrText) {
  const NOTEID plain = Design(NOTE_CLASS_FORM, "Plain", "");
  const NOTEID checkedOut = Design(NOTE_CLASS_FORM, "Out", "", {{"$NOLVAOwner", "CN=Ann"}});
  // Design writes text items alone, so the time is added in a second step. It must be saved before
  // Analyzed opens the note again.
  NOTEHANDLE note = Open(checkedOut);
  TIMEDATE when{};
  TimeNow(&when);
  ItemSetTime(note, "$NOLVACheckOutTime", &when);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  const NOTEID plainId = Analyzed(plain)->GetNoteId();
  const NOTEID outId = Analyzed(checkedOut)->GetNoteId();
  // The item exists in both cases and just its type differs, so a reader of the analysis must look
  // at the type before taking a time from it.
  EXPECT_EQ(TypeOf(plainId, "fkrvNOLVACheckoutTime"), TYPE_TEXT);
  EXPECT_EQ(Text(plainId, "fkrvNOLVACheckoutTime"), "");
  EXPECT_EQ(TypeOf(outId, "fkrvNOLVACheckoutTime"), TYPE_TIME);
  EXPECT_EQ(Text(outId, "fkrvNOLVAOwner"), "CN=Ann");
}

// A signed note names its signer; an unsigned one gives 601 and no signer item.
TEST_F(CommonProperties, SignedAndUnsignedNotes) {
  const NOTEID unsigned_ = Design(NOTE_CLASS_FORM, "Unsigned", "");
  const NOTEID signed_ = Design(NOTE_CLASS_FORM, "Signed", "");
  NOTEHANDLE note = Open(signed_);
  ASSERT_EQ(NoteSign(note), NOERROR);
  // The signature has to be saved, since the analysis opens its own copy of the note from the
  // database.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  // The signer is asked of the platform instead of being written here, because it depends on the
  // ID the tests run under.
  char signer[256] = {};
  ASSERT_EQ(NoteSignatureVerify(note, signer, nullptr, sizeof signer, nullptr), NOERROR);
  NoteClose(note);
  const NOTEID unsignedId = Analyzed(unsigned_)->GetNoteId();
  const NOTEID signedId = Analyzed(signed_)->GetNoteId();
  EXPECT_EQ(List(unsignedId, "fobjSignature"), Texts{"<absent>"});
  EXPECT_EQ(Number(unsignedId, "fobjSignatureError"), STATUS_NOTE_NOT_SIGNED);
  EXPECT_EQ(Text(signedId, "fobjSignature"), signer);
  EXPECT_EQ(Number(signedId, "fobjSignatureError"), 0);
}

// Direct references listed with repeats and unfollowed; option 0x20 removes both items
// written by an earlier analysis.
TEST_F(CommonProperties, DirectDependenciesAndTheirRemoval) {
  // Beta's own use of Gamma is the bait: a direct listing of Alpha must not contain Gamma, which
  // the size of 2 below confirms.
  Design(NOTE_CLASS_FILTER, "Beta", "s", {{"$ScriptLib", "Use \"Gamma\""}});
  const NOTEID alpha = Design(NOTE_CLASS_FILTER, "Alpha", "s", {{"$ScriptLib", "Use \"Beta\"\nUse \"Nowhere\""}});
  CountingElement* element = Analyzed(alpha);
  const NOTEID id = element->GetNoteId();
  const Texts readable = List(id, "fobjDependencies");
  ASSERT_EQ(readable.size(), 2u);
  EXPECT_NE(readable[0].find("Beta"), std::string::npos);
  // No library called Nowhere exists, yet the direct listing names it: a reference is listed
  // whether or not its target is found.
  EXPECT_NE(readable[1].find("Nowhere"), std::string::npos);
  // An encoded entry is the design kind, a bar and the name: kind 11 and "Beta" give "11|Beta".
  EXPECT_EQ(List(id, "fobjDependenciesEncoded"), (Texts{"11|Beta", "11|Nowhere"}));
  // The option changes between two runs of one element, so the second run meets a document that
  // already holds both items and has to delete them.
  context_.options = QORD_OPTION_NO_DEPENDENCIES;
  ASSERT_EQ(Write(alpha, element), 0u);
  EXPECT_EQ(element->GetNoteId(), id);  // the same document, reopened
  EXPECT_EQ(List(id, "fobjDependencies"), Texts{"<absent>"});
  EXPECT_EQ(List(id, "fobjDependenciesEncoded"), Texts{"<absent>"});
}

// The entries of single references: another database, a profile document, a long name.
TEST_F(CommonProperties, DependencyEntriesOfOneReference) {
  // At 200 characters the name is longer than an encoded entry takes: the third case expects "1|"
  // followed by the first 130.
  const std::string longName(200, 'n');
  struct Case {
    DesignReference reference;
    std::string readablePrefix;
    std::string encoded;
  };
  Case cases[] = {
      {DesignReference("", "other.nsf", sourceDb_, DESIGN_KIND_FORM, "Order", nullptr),
       "Info: External Dependency: '", "1|Order"},
      {DesignReference(DESIGN_KIND_PROFILE_DOCUMENT, "Settings", nullptr),
       "Info: Profile document reference: 'Settings'", "27|Settings"},
      {DesignReference(DESIGN_KIND_FORM, longName.c_str(), nullptr), "", "1|" + longName.substr(0, 130)},
  };
  for (Case& c : cases) {
    DependencyLists lists;
    AddDependencyEntries(c.reference, sourceDb_, &lists);
    ASSERT_EQ(lists.readable.size(), 1u);
    const std::string readable = lists.readable[0].GetText();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The empty prefix of the third case matches any text.
    EXPECT_EQ(readable.rfind(c.readablePrefix, 0), 0u) << readable;
    EXPECT_NE(readable.find(c.reference.Name.GetText()), std::string::npos) << readable;
    EXPECT_EQ(lists.encoded[0].GetText(), c.encoded);
  }
}

// With the setting at 1 every element reached is listed once, the encoded list stays empty,
// and in a full analysis a missing one is said at level 2.
TEST_F(CommonProperties, RecursiveDependencies) {
  // The setting lives outside the fixture, so it has to be put back after the run.
  ASSERT_EQ(WriteIniInt("Orimex", "QordRecursiveDep", 1), 0u);
  // Gamma and Beta use each other, and Alpha uses both. Following the references from Alpha meets
  // Beta and Gamma more than once, yet each is listed one time and the walk ends.
  Design(NOTE_CLASS_FILTER, "Gamma", "s", {{"$ScriptLib", "Use \"Beta\""}});
  Design(NOTE_CLASS_FILTER, "Beta", "s", {{"$ScriptLib", "Use \"Gamma\"\nUse \"Nowhere\""}});
  const NOTEID alpha = Design(NOTE_CLASS_FILTER, "Alpha", "s", {{"$ScriptLib", "Use \"Beta\"\nUse \"Gamma\""}});
  std::unique_ptr<CKRVNoteSet> noteSet;
  ASSERT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet), 0u);
  // The context holds a plain pointer to the local note set. It is cleared after the run because
  // the set is destroyed at the end of the test body, before TearDown.
  context_.noteSet = noteSet.get();
  context_.options = QORD_OPTION_FULL_ANALYSIS;
  const NOTEID id = Analyzed(alpha)->GetNoteId();
  context_.noteSet = nullptr;
  // Reset before the results are checked, so that a failing ASSERT below cannot leave later tests
  // with recursive listing.
  WriteIniInt("Orimex", "QordRecursiveDep", 0);
  const Texts readable = List(id, "fobjDependencies");
  // Nowhere is reached through Beta but gets no entry here, unlike in the direct listing; it
  // appears as a message instead.
  ASSERT_EQ(readable.size(), 2u);
  EXPECT_NE(readable[0].find("Beta"), std::string::npos);
  EXPECT_NE(readable[1].find("Gamma"), std::string::npos);
  EXPECT_EQ(List(id, "fobjDependenciesEncoded"), Texts{""});
  // Iterators from separate calls are compared, so LoggedLines must return the same container by
  // reference each time.
  const auto missing = std::find_if(LoggedLines().begin(), LoggedLines().end(), [](const auto& line) {
    return line.level == 2 && line.text.find("missing '") != std::string::npos &&
           line.text.find("Nowhere") != std::string::npos;
  });
  EXPECT_NE(missing, LoggedLines().end());
}

// Opening the earlier document fails: reported, marked, nothing else done.
TEST_F(CommonProperties, FailedOpenIsReportedAndWritesNothing) {
  const NOTEID design = Design(NOTE_CLASS_FORM, "Order", "");
  CountingElement* gone = NewElement();
  // A nonzero id makes the driver open an earlier document instead of creating one, and no
  // document has this id.
  gone->SetNoteId(0x7FF0);
  EXPECT_EQ(Write(design, gone) & STATUS_REPORTED_BIT, STATUS_REPORTED_BIT);
  EXPECT_EQ(gone->analyzed, 0);
  ASSERT_FALSE(LoggedLines().empty());
  // The last message is the one checked, so the failure has to be the final thing the driver
  // reports.
  EXPECT_EQ(LoggedLines().back().text.rfind("Error: '", 0), 0u);
}

// The platform started with a hook that refuses to update notes holding "RefuseSave".
class RefusedSaves : public CommonProperties {
 protected:
  void SetUp() override {
    // The hook comes with the platform's start, so the restart must precede the base SetUp, which
    // opens the databases.
    ASSERT_EQ(qord_test::RestartWithHooks("daxrfixhook"), NOERROR);
    CommonProperties::SetUp();
  }
  void TearDown() override {
    // The databases are closed before the platform restarts without the hook; later tests need
    // saves that go through.
    CommonProperties::TearDown();
    qord_test::RestartWithHooks("");
  }
};

// A refused first save is reported and skips Analyze; the document stays as it was.
TEST_F(RefusedSaves, FailedFirstSaveSkipsAnalyze) {
  const NOTEID design = Design(NOTE_CLASS_FORM, "Order", "");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
  ItemSetNumber(note, "RefuseSave", 1);
  // This save creates the note and passes; the hook refuses updates, so the driver's save of the
  // same note is the one that fails.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NOTEID earlier = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &earlier);
  NoteClose(note);
  CountingElement* refused = NewElement();
  // Binding the element to the saved document makes the driver update it rather than create a new
  // one that the hook would let through.
  refused->SetNoteId(earlier);
  const KRVSTATUS status = Write(design, refused);
  EXPECT_EQ(status & STATUS_REPORTED_BIT, STATUS_REPORTED_BIT);
  // The reported bit alone is not enough: the remaining bits must still carry the cause of the
  // failure.
  EXPECT_NE(status & ~STATUS_REPORTED_BIT, 0u);
  EXPECT_EQ(refused->analyzed, 0);
  // Read back from the database, the document lacks the common items, so nothing set before the
  // refused save was kept.
  EXPECT_EQ(List(earlier, "fobjName"), Texts{"<absent>"});
}

}  // namespace
