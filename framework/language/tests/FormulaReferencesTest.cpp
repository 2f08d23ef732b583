// Reference collection from compiled formulas: the functions and commands that name forms,
// views, agents, pages and other elements, names built by concatenation and list functions,
// variables, conditionals, fields read from the document at hand, and the result's names.
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "data_dir.h"
#include "design/formula/FormulaLayout.h"
#include "fixture_notes.h"
#include "language/formularefs/FormulaRecords.h"
#include "language/services/LanguageToolServices.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/LanguageServices.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/textlist.h"

using Names = std::vector<std::string>;

TEST(FormulaReferences, FunctionsAndCommandsNameTheirElements) {
  // A reference reads as kind, then server and path if there is a target database, then name.
  // Compose takes a lone argument as the form, but with two the first is the database: "Srv" :
  // "apps/sales.nsf" becomes "Srv!!apps/sales.nsf". A database without a name still gives a
  // reference, of kind 0. Of a list such as "Keys" : "More" the first entry counts, and a repeated
  // reference is kept once.
  const struct {
    const char* formula;
    Names expected;
  } cases[] = {
      {"@Command([FormOpen]; \"Memo\")", {"23:Memo"}},
      {"@Command([Compose]; \"Invoice\")", {"1:Invoice"}},
      {"@Command([Compose]; \"Srv\" : \"apps/sales.nsf\"; \"Invoice\")", {"1:Srv!!apps/sales.nsf:Invoice"}},
      {"@Command([ViewOpen]; \"\"; \"All\")", {"3:All"}},
      {"@Command([ViewChange]; \"By Date\")", {"3:By Date"}},
      {"@Command([AgentRun]; \"Nightly\"); @RunAgent(\"Cleanup\")", {"7:Nightly", "7:Cleanup"}},
      {"@PostedCommand([AgentRunBackground]; \"Later\")", {"7:Later"}},
      {"@Command([PageOpen]; \"Home\")", {"18:Home"}},
      {"@Command([FramesetOpen]; \"Main\")", {"17:Main"}},
      {"@Command([NavigatorShow]; \"Nav\")", {"4:Nav"}},
      {"@Command([FolderOpen]; \"Archive\")", {"13:Archive"}},
      {"@Command([FolderOpen])", {}},
      {"@Command([FormDialog]; 1; 2; 3; 4; 5; \"Dialog\")", {"1:Dialog"}},
      {"@Command([NavigatorOpen]; \"\"; \"x\"; \"Map\")", {"24:Map"}},
      {"@Subform(\"Header\")", {"23:Header"}},
      {"@GetProfileField(\"Prefs\"; \"Colour\")", {"27:Prefs"}},
      {"@FolderMove(\"In\"; \"Out\")", {"13:In", "13:Out"}},
      {"@ViewOpen(\"\"; \"Srv\" : \"db.nsf\"; \"Lookup\")", {"3:Srv!!db.nsf:Lookup"}},
      {"@ViewOpen(\"\"; \"Srv\" : \"db.nsf\")", {"0:Srv!!db.nsf:"}},
      {"@DbLookup(\"\"; \"\"; \"Keys\"; \"k\"; \"f\")", {"3:Keys"}},
      {"@DbColumn(\"Other\"; \"\"; \"Keys\"; 1)", {}},
      {"@DbLookup(\"\" : \"x\"; \"\"; \"Keys\" : \"More\"; \"k\"; \"f\")", {"3:Keys"}},
      {"@Command([DocumentOpen]; 1; \"Doc\")", {}},
      {"@DocumentUrl(\"Doc\")", {}},
      {"@Command([Compose]; \"Invoice\"); @Command([Compose]; \"Invoice\")", {"1:Invoice"}},
  };
  // The vectors are compared in order, so references must arrive in the order in which the formula
  // names them.
  for (const auto& c : cases) EXPECT_EQ(CollectReferences(c.formula), c.expected) << c.formula;
}

TEST(FormulaReferences, NamesBuiltFromConstantsArrive) {
  // Names are taken from computed values: "Me" + "mo" arrives as Memo, and @Replace finds "a" as
  // the first search entry and takes the first replacement. Values set through @SetField or @Set
  // are seen by later statements, and "x := x" must keep "A" and not lose it to a circular
  // definition. An unknown condition or a function that is not evaluated gives no name, since a
  // guess would be a false reference.
  const struct {
    const char* formula;
    Names expected;
  } cases[] = {
      {"@Command([FormOpen]; \"Me\" + \"mo\")", {"23:Memo"}},
      {"f := \"Me\"; @Command([FormOpen]; f + \"mo\")", {"23:Memo"}},
      {"@Command([FormOpen]; @Subset(\"A\" : \"B\" : \"C\"; -1))", {"23:C"}},
      {"@Command([FormOpen]; @Left(\"MemoX\"; 4))", {"23:Memo"}},
      {"@Command([FormOpen]; @LeftBack(\"Memo-Old\"; \"-\"))", {"23:Memo"}},
      {"@Command([FormOpen]; @ReplaceSubstring(\"Old Form\"; \"Old\"; \"New\"))", {"23:New Form"}},
      {"@Command([FormOpen]; @Replace(\"a\"; \"a\" : \"b\"; \"Memo\" : \"x\"))", {"23:Memo"}},
      {"@Command([PageOpen]; @Right(\"x-Home\"; \"-\"))", {"18:Home"}},
      {"@Command([FormOpen]; @If(0; \"A\"; \"B\"))", {"23:B"}},
      {"@Command([FormOpen]; @If(1; \"A\"; \"B\"))", {"23:A"}},
      {"@Command([FormOpen]; @If(\"a\" = \"a\"; \"Yes\"; \"No\"))", {"23:Yes"}},
      {"@Command([FormOpen]; @If(c; \"A\"; \"B\"))", {}},
      {"@Command([FormOpen]; @UpperCase(\"memo\"))", {}},
      {"@SetField(\"f\"; \"Memo\"); @Command([FormOpen]; f)", {"23:Memo"}},
      {"@Set(\"t\"; \"Memo\"); @Command([FormOpen]; t)", {"23:Memo"}},
      {"x := \"A\"; x := x; @Command([FormOpen]; x)", {"23:A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CollectReferences(c.formula), c.expected) << c.formula;
}

TEST(FormulaReferences, ConditionalPartsMergeTheirAlternativesForHotspotFormulas) {
  ReferenceCollector merging;
  // With this setting an unknown condition no longer drops the name: the alternatives are all
  // kept, in the order written. The conditions c and d are not alternatives and add nothing.
  merging.formulaFollows = 1;
  EXPECT_EQ(CollectReferences("@Command([FormOpen]; @If(c; \"A\"; \"B\"))", merging), (Names{"23:A", "23:B"}));
  EXPECT_EQ(CollectReferences("@Command([FormOpen]; @If(c; \"A\"; d; \"B\"; \"C\"))", merging),
            (Names{"23:A", "23:B", "23:C"}));
}

TEST(FormulaReferences, TheResultNamesElementsOfTheExpectedKind) {
  ReferenceCollector collector;
  // Switches on the reading of the formula's final value as a name; expectedKind supplies the
  // kind, since no function or command is there to tell it.
  collector.resultNamesElements = 1;
  collector.expectedKind = DESIGN_KIND_VIEW;
  EXPECT_EQ(CollectReferences("\"View1\"", collector), (Names{"3:View1"}));
  EXPECT_EQ(CollectReferences("v := \"By\"; v + \" Date\"", collector), (Names{"3:By Date"}));
  // The default collector leaves the result alone, so a plain text formula names nothing.
  EXPECT_EQ(CollectReferences("\"View1\""), Names{});
}

TEST(FormulaReferences, ReferencesCarryTheFormulaAndTheLocation) {
  CKRVLocationPath* path = nullptr;
  ASSERT_EQ(CKRVLocationPath::Create(&path), 0u);
  path->Push(3, "Button");
  DesignReferenceList list;
  ReferenceCollector collector;
  collector.references = &list;
  collector.path = path;
  const Bytes formula = CompileFormula("@Command([FormOpen]; \"Memo\")");
  // The length offered is ten bytes more than the formula has. The reference must still hold the
  // formula and no more, so its extent has to come from the formula's own length word.
  ASSERT_EQ(CollectFormulaReferences(formula.data(), static_cast<uint16_t>(formula.size() + 10), &collector), 0u);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetReference(0).Data, formula);
  char location[LOCATION_TEXT_BUFFER] = {};
  path->Format(location);
  EXPECT_STREQ(list.GetReference(0).Location.GetText(), location);
  // The collector points at the formula during the call; the pointer must be gone afterwards,
  // because the caller's bytes need not outlive it.
  EXPECT_EQ(collector.formula, nullptr);
  CKRVLocationPath::Destroy(path);

  Bytes damaged = formula;
  // Offset 6 is the first byte of the code, behind the length word and the record head. With 0x14
  // there the formula fails validation, and collection reports that and does not work on part of
  // it.
  damaged[6] = 0x14;
  EXPECT_EQ(CollectFormulaReferences(damaged.data(), static_cast<uint16_t>(damaged.size()), &collector), 1292u);
}

TEST(FormulaReferences, ReferencesFromListsKeepServerAndDatabaseFromPartToPart) {
  // Builds a value whose lists stay separate parts, as merged alternatives do: {"Srv", "a.nsf"},
  // {"b.nsf"} are two databases and not one list of three entries.
  auto list = [](std::initializer_list<std::vector<std::string>> parts) {
    auto value = FormulaValue::Make(FORMULA_VALUE_COMPUTE_REQUIRED);
    for (const auto& entries : parts) value->AppendAll(*MakeTextListValue(entries));
    return value;
  };
  // Parts of both values are combined. A part with a single entry is a path and takes over the
  // server seen before, so "b.nsf" after "Srv", "a.nsf" becomes "Srv!!b.nsf". An empty name part
  // is skipped, of "B", "C" the first entry is used, and the second "V1" adds nothing new.
  const struct {
    std::unique_ptr<FormulaValue> databases, names;
    int32_t kind;
    Names expected;
  } cases[] = {
      {list({{"Srv", "a.nsf"}}), nullptr, 0, {"0:Srv!!a.nsf:"}},
      {list({{"a.nsf"}}), nullptr, 0, {}},
      {list({{"Srv", "a.nsf"}, {"b.nsf"}}), list({{"V"}}), 3, {"3:Srv!!a.nsf:V", "3:Srv!!b.nsf:V"}},
      {list({{"Srv", "a.nsf"}}), list({{"V1"}, {"V2"}, {"V1"}}), 3, {"3:Srv!!a.nsf:V1", "3:Srv!!a.nsf:V2"}},
      {nullptr, list({{"A"}, {}, {"B", "C"}}), 1, {"1:A", "1:B"}},
  };
  for (const auto& c : cases) {
    DesignReferenceList references;
    ReferenceCollector collector;
    collector.references = &references;
    // Either value may be null: without databases the names stand without a target, and without
    // names a database can stand for itself.
    EXPECT_EQ(AddReferencesFromLists(c.databases.get(), c.names.get(), c.kind, &collector), 0u);
    EXPECT_EQ(ReferencesOf(references), c.expected);
  }
  // A collector without a reference list is allowed; the call succeeds and records nothing.
  ReferenceCollector withoutList;
  EXPECT_EQ(AddReferencesFromLists(nullptr, list({{"A"}}).get(), 1, &withoutList), 0u);
}

class FormulaReferencesWithNote : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { db_ = rivov::testkit::CreateDatabase("apps/refs.nsf"); }
  void TearDown() override {
    // Some tests make no note, so the handle may still be null. A note that was made is closed
    // before its database.
    if (note_) NoteClose(note_);
    DbClose(db_);
  }
  // The checks are EXPECT because ASSERT needs a function that returns void. The note is left
  // unsaved: fields are read from the open note itself.
  NOTEHANDLE MakeNote(uint16_t noteClass) {
    EXPECT_EQ(NoteCreate(db_, &note_), NOERROR);
    EXPECT_EQ(NoteHeaderSet(note_, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    EXPECT_EQ(ItemSetText(note_, "FormName", "Memo", 4), NOERROR);
    return note_;
  }
  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

TEST_F(FormulaReferencesWithNote, FieldsAreReadFromADocumentAtHand) {
  ReferenceCollector collector;
  collector.database = db_;
  // A database alone does not give a field a value. The same formula finds Memo as soon as the
  // collector has a note.
  EXPECT_EQ(CollectReferences("@Command([FormOpen]; FormName)", collector), Names{});
  collector.note = MakeNote(NOTE_CLASS_DOCUMENT);
  EXPECT_EQ(CollectReferences("@Command([FormOpen]; FormName)", collector), (Names{"23:Memo"}));
  EXPECT_EQ(EvaluateToText(CompileFormula("@DbName"), &collector), ";apps/refs.nsf");
}

TEST_F(FormulaReferencesWithNote, AReferenceIntoTheExaminedDatabaseHasNoTarget) {
  ReferenceCollector collector;
  collector.database = db_;
  // The first path is the examined database, so its reference carries no target and reads as a
  // local one. The other path stays, without a "!!" prefix because its server entry is empty.
  EXPECT_EQ(CollectReferences("@Command([Compose]; \"\" : \"apps/refs.nsf\"; \"Here\"); "
                              "@Command([Compose]; \"\" : \"apps/other.nsf\"; \"There\")",
                              collector),
            (Names{"1:Here", "1:apps/other.nsf:There"}));
}

TEST_F(FormulaReferencesWithNote, FieldsOfADesignNoteStayUnavailable) {
  ReferenceCollector collector;
  // The item FormName is there as before and the class alone differs: a form's items describe the
  // design and are not values of the fields a formula names.
  collector.note = MakeNote(NOTE_CLASS_FORM);
  EXPECT_EQ(CollectReferences("@Command([FormOpen]; FormName)", collector), Names{});
}

TEST(FormulaReferences, FieldNamesOfAFormulaJoinATextListOnce) {
  DHANDLE list = NULLHANDLE;
  void* entries = nullptr;
  uint16_t size = 0;
  ASSERT_EQ(ListAllocate(0, 0, LIST_NO_PREFIX, &list, &entries, &size), NOERROR);
  // Released before entries are added, since those calls work through the handle and may move the
  // list.
  MemUnlock(list);
  // Seeds the list with a name that the formula uses too, so that an entry already present is
  // tested as well.
  ASSERT_EQ(ListEntryAdd(list, LIST_NO_PREFIX, &size, 0, "c", 1), NOERROR);
  const Bytes formula = CompileFormula("x := a; FIELD b := c + a; @GetField(\"d\")");
  ASSERT_EQ(CollectFormulaFieldNames(formula.data(), static_cast<uint16_t>(formula.size()), list), 0u);
  const void* bytes = MemLock(list);
  std::vector<std::string> names;
  for (uint16_t i = 0; i < ListEntryCount(bytes, LIST_NO_PREFIX); ++i) {
    const char* text = nullptr;
    uint16_t length = 0;
    ListEntryGet(bytes, LIST_NO_PREFIX, i, &text, &length);
    // Copied by length while the list is still locked; the pointer is of no use after the unlock
    // below.
    names.emplace_back(text, length);
  }
  MemUnlock(list);
  MemFree(list);
  // "c" was there before and is not repeated, "a" is used twice and listed once, and the name
  // given to @GetField counts as a field. The variable x is assigned by the formula and is
  // therefore left out.
  EXPECT_EQ(names, (Names{"c", "a", "b", "d"}));
}

// Code the compiler does not write: an assignment operation inside an expression.
TEST(FormulaReferences, AnAssignmentInsideAnExpressionGivesItsValueOn) {
  // The depth runs 1, 2, then 1 after the assignment, which leaves its value on the stack. The
  // statement end does not remove it, so the last name brings the depth to 2.
  const Bytes code = {5, 0, 1, 0, 'x', 0,                  // name x
                      1, 0, 4, 0, 'M', 'e', 'm', 'o',      // text "Memo"
                      9, 2,                                // assignment, two operands
                      3, 0,                                // statement end
                      5, 0, 1, 0, 'x', 0,                  // name x
                      3, 0};
  Bytes formula(6 + code.size(), 0);
  // The code is 26 bytes and starts at 6. The length word becomes 32 and the record length, which
  // leaves out that word, 30.
  std::copy(code.begin(), code.end(), formula.begin() + 6);
  PutWordAt(formula, 0, static_cast<uint16_t>(formula.size()));
  PutWordAt(formula, 4, static_cast<uint16_t>(formula.size() - 2));
  ASSERT_EQ(ValidateCompiledFormula(formula.data(), static_cast<uint16_t>(formula.size())), 1292u);  // two values left
  FormulaInstructionList list;
  FormulaEvalContext context;
  uint32_t counter = 0;
  // Called directly because the entry points that validate would refuse this code. The result is
  // to go into a temporary named "*RETURN", whose length is the 7 passed last.
  ASSERT_EQ(EvaluateFormulaCode(&context, code.data(), static_cast<uint16_t>(code.size()), &list, &counter,
                                FORMULA_KIND_TEMPORARY, "*RETURN", 7),
            0u);
  ASSERT_EQ(list.GetCount(), 3u);
  // No statement record declares x, so the name on the left of the assignment is taken as a field.
  EXPECT_EQ(list.At(0).operands[0].variable->GetKind(), FORMULA_KIND_FIELD);
  ReferenceCollector collector;
  // Evaluation has listed instructions; the values are filled in here, so the result has to be
  // read after this call.
  ResolveFormulaInstructions(&collector, &list, &context);
  CKRVString text;
  context.Find(FORMULA_KIND_TEMPORARY, CKRVString("*RETURN"))->GetValue().ToText(&text);
  // The last statement reads x, so "Memo" arrives only if the inner assignment really stored its
  // value.
  EXPECT_STREQ(text.GetText(), "Memo");
}

// The collecting callback of a design note's rewrite reaches both reference finders.
TEST(LanguageToolServices, TheCollectingCallbackFindsFormulaAndScriptReferences) {
  // The services are shared by the whole process and are set before the callback is used.
  InstallLanguageToolServices();
  DesignReferenceList list;
  ReferenceCollector collector;
  collector.references = &list;
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  const Bytes formula = CompileFormula("@Command([FormOpen]; \"Memo\")");
  const std::string script = "Option Public\nUse \"Helpers\"\nUse \"Strings\"\n";
  // Formula and script go through the same callback and differ in the part type. Both add to the
  // one list, so the formula's reference comes first.
  EXPECT_EQ(CollectReferencesCallback(TEXT_PART_FORMULA, formula.data(), static_cast<uint16_t>(formula.size()), 0,
                                      &out, nullptr, &collector),
            0u);
  EXPECT_EQ(CollectReferencesCallback(TEXT_PART_SCRIPT, script.data(), static_cast<uint16_t>(script.size()), 0, &out,
                                      nullptr, &collector),
            0u);
  EXPECT_EQ(ReferencesOf(list), (Names{"23:Memo", "11:Helpers", "11:Strings"}));
  // Puts an empty set of services in place, so that later tests in this process do not run with
  // the ones installed above.
  InstallLanguageServices({});
}
