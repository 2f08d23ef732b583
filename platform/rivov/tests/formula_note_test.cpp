// Formulas over real notes: fields and note properties read through the note calls,
// FIELD assignments written into the open note, and note searches selected by formulas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "formula_test_support.h"
#include "rivov/rivov.h"

using namespace formula_test;
using rivov::testkit::PlatformTest;

namespace {

// Gives each test its own database. AddDocument leaves saved, closed notes known by their ID, and
// Evaluate runs a formula over a note the test has opened itself.
class FormulaNoteTest : public PlatformTest {
 protected:
  void SetUp() override { db_ = rivov::testkit::CreateDatabase("apps/notes.nsf"); }
  void TearDown() override { DbClose(db_); }

  // Saves a note with two text items, a number and the two-entry list Tags, closes it and returns
  // its ID. The checks are non-fatal because a gtest ASSERT needs a function that returns void.
  NOTEID AddDocument(const std::string& form, const std::string& subject, double count) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "Form", form.data(), static_cast<uint16_t>(form.size())), NOERROR);
    EXPECT_EQ(ItemSetText(note, "Subject", subject.data(), static_cast<uint16_t>(subject.size())), NOERROR);
    EXPECT_EQ(ItemSetNumber(note, "Count", count), NOERROR);
    EXPECT_EQ(ItemTextListCreate(note, "Tags", "red", 3), NOERROR);
    EXPECT_EQ(ItemTextListAppend(note, "Tags", "blue", 4, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    // The ID is read after the save and while the handle is still open, as the caller gets no
    // other way to find the note.
    EXPECT_EQ(NoteHeaderGet(note, NOTE_FIELD_ID, &id), NOERROR);
    NoteClose(note);
    return id;
  }

  // Evaluates over the open note: the value as text (";" between entries).
  STATUS Evaluate(NOTEHANDLE note, const std::string& text, std::string* rendered, int* matches = nullptr) {
    const auto formula = MustCompile(text);
    // The compute context lives for this one evaluation, so nothing carries over between two calls
    // except what the formula wrote to the note or the environment.
    HCOMPUTE context = 0;
    EXPECT_EQ(ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context), NOERROR);
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    const STATUS status = ComputeEvaluate(context, note, &result, &length, matches);
    // Stopped before the status is looked at, so a failed evaluation releases its context too. The
    // result block is still read afterwards.
    ComputeStop(context);
    if (status != NOERROR) return status;
    const auto bytes = TakeBlock(result);
    char buffer[1024];
    uint32_t text_length = 0;
    // The first word of the result is its value type, which ValueToText takes separately from the
    // bytes. List entries come out joined by ";", so a two-entry list reads as "1;0".
    EXPECT_EQ(ValueToText(Word(bytes, 0), bytes.data(), length, ";", buffer, sizeof buffer, &text_length), NOERROR);
    rendered->assign(buffer, text_length);
    return NOERROR;
  }

  DBHANDLE db_ = NULLHANDLE;
};

TEST_F(FormulaNoteTest, FieldsAndNotePropertiesOfAnOpenNote) {
  const NOTEID id = AddDocument("Memo", "Quarterly report", 3);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
  ORIGINATORID oid;
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_OID, &oid), NOERROR);
  char unid[40], note_id[16];
  // The expected text is 32 hex digits: the File half, then the Note half, each with its second
  // word first.
  snprintf(unid, sizeof unid, "%08X%08X%08X%08X", oid.File.Innards[1], oid.File.Innards[0],
           oid.Note.Innards[1], oid.Note.Innards[0]);
  snprintf(note_id, sizeof note_id, "NT%08X", id);
  // Expected values are std::string because two of them are built at run time from the note's own
  // IDs. The text for @DbName starts with ";" since its first entry is empty and the path is the
  // second.
  const struct {
    const char* formula;
    std::string expected;
  } kCases[] = {
      {"Subject + \" (\" + @Text(Count) + \")\"", "Quarterly report (3)"},
      {"@Implode(Tags; \"+\")", "red+blue"},
      {"@IsMember(\"blue\"; Tags)", "1"},
      {"@IsAvailable(Subject) : @IsAvailable(Nothing)", "1;0"},
      {"@GetField(\"Form\")", "Memo"},
      {"@Modified >= @Created", "1"},
      {"@DocumentUniqueID", unid},
      {"@NoteID", note_id},
      {"@DbName", ";apps/notes.nsf"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    std::string rendered;
    ASSERT_EQ(Evaluate(note, c.formula, &rendered), NOERROR);
    EXPECT_EQ(rendered, c.expected);
  }

  // FIELD and @SetField write the open note; the rest of the formula sees the value.
  std::string rendered;
  // With Count 3 the formula writes Total as 6. Its last expression reads Subject again after the
  // assignment, so the upper-case text proves that later parts see the new value.
  ASSERT_EQ(Evaluate(note, "FIELD Subject := @UpperCase(Subject); @SetField(\"Total\"; Count * 2); Subject", &rendered),
            NOERROR);
  EXPECT_EQ(rendered, "QUARTERLY REPORT");
  // The note is read through the item calls as well, to show that the assignments reached the note
  // and not just the formula's own variables.
  char text[64];
  ItemGetText(note, "Subject", text, sizeof text);
  EXPECT_STREQ(text, "QUARTERLY REPORT");
  double total = 0;
  EXPECT_TRUE(ItemGetNumber(note, "Total", &total));
  EXPECT_EQ(total, 6);
  NoteClose(note);

  // A handle that is not an open note.
  EXPECT_NE(Evaluate(note, "1", &rendered), NOERROR);
}

TEST_F(FormulaNoteTest, AFormulaThatFailsChangesNothingAndDefaultsFillAbsentItems) {
  const NOTEID id = AddDocument("Memo", "Quarterly report", 3);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
  std::string rendered;
  // The two assignments stand before the commands, so they would already have been made if a
  // formula took effect step by step.
  const char* kSaveAndClose =
      "FIELD Subject := \"saved?\"; ENVIRONMENT LastSaved := \"now\"; @Command([FileSave]); "
      "@Command([CloseWindow])";
  EXPECT_EQ(Evaluate(note, kSaveAndClose, &rendered), STATUS_FORMULA_NOT_HERE);
  char text[64];
  ItemGetText(note, "Subject", text, sizeof text);
  EXPECT_STREQ(text, "Quarterly report");
  // A length of 0 means the variable has no text, so the ENVIRONMENT assignment was dropped along
  // with the FIELD one.
  EXPECT_EQ(EnvironmentGetText("LastSaved", text, sizeof text), 0);
  // The same assignments without the command take effect.
  ASSERT_EQ(Evaluate(note, "FIELD Subject := \"saved\"; ENVIRONMENT LastSaved := \"now\"; 1", &rendered), NOERROR);
  ItemGetText(note, "Subject", text, sizeof text);
  EXPECT_STREQ(text, "saved");
  ASSERT_GT(EnvironmentGetText("LastSaved", text, sizeof text), 0);
  EXPECT_STREQ(text, "now");
  // A default stands in only for an item the note lacks.
  ASSERT_EQ(Evaluate(note, "DEFAULT Subject := \"none\"; DEFAULT Owner := \"nobody\"; Subject + \"/\" + Owner",
                     &rendered),
            NOERROR);
  // Subject exists and keeps "saved", while Owner is absent and takes its default.
  EXPECT_EQ(rendered, "saved/nobody");
  NoteClose(note);
}

// What a search reported, in the order of the calls. Collect fills both vectors in step, so entry
// i of each belongs to the same note; StopAtFirst fills the IDs alone.
struct Found {
  std::vector<NOTEID> ids;
  std::vector<uint8_t> flags;
};

// Search callback that keeps every match. Returning NOERROR lets the search go on.
STATUS Collect(void* context, const SEARCH_MATCH* match, const void*) {
  auto* found = static_cast<Found*>(context);
  found->ids.push_back(match->ID);
  found->flags.push_back(match->MatchFlags);
  return NOERROR;
}

// Returns an error after its first match, which must end the search and come back as the result of
// DbSearch.
STATUS StopAtFirst(void* context, const SEARCH_MATCH* match, const void*) {
  static_cast<Found*>(context)->ids.push_back(match->ID);
  return STATUS_STOPPED;
}

TEST_F(FormulaNoteTest, SearchesReportOnlyTheNotesTheFormulaSelects) {
  const NOTEID config = AddDocument("NOLVAConfig", "Config", 1);
  AddDocument("Memo", "Other", 2);
  const NOTEID big = AddDocument("Memo", "Big", 50);
  // A form with the same name as the first document's Form value. The searches ask for
  // NOTE_CLASS_DOCUMENT, so this note must not turn up in them.
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "NOLVAConfig");

  // Compiles the text, searches and frees the formula whatever the outcome. The search status goes
  // back unchecked because one caller expects STATUS_STOPPED.
  auto search = [&](const std::string& text, SEARCHPROC callback, Found* found, uint16_t flags = 0) {
    DHANDLE formula = NULLHANDLE;
    EXPECT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &formula,
                             nullptr, nullptr, nullptr, nullptr),
              NOERROR);
    const STATUS status =
        DbSearch(db_, formula, "All Documents", flags, NOTE_CLASS_DOCUMENT, nullptr, callback, found, nullptr);
    MemFree(formula);
    return status;
  };
  Found found;
  ASSERT_EQ(search("Select Form = {NOLVAConfig}", Collect, &found), NOERROR);
  EXPECT_EQ(found.ids, std::vector<NOTEID>{config});
  EXPECT_EQ(found.flags, std::vector<uint8_t>{SEARCH_MATCH_SELECTED});

  // Collect appends, so the results are emptied before each search.
  found = {};
  ASSERT_EQ(search("SELECT Count > 10 | Subject = \"Config\"", Collect, &found), NOERROR);
  // The note with Count 50 matches on the left side and the one with Subject "Config" on the
  // right; the third, with Count 2 and Subject "Other", matches neither.
  EXPECT_EQ(found.ids, (std::vector<NOTEID>{config, big}));

  // A formula that cannot be computed over a note does not select it.
  found = {};
  // Text plus a number fails for each of these notes, yet the search itself still ends with
  // NOERROR.
  ASSERT_EQ(search("SELECT Subject + 1 = 2", Collect, &found), NOERROR);
  EXPECT_TRUE(found.ids.empty());

  found = {};
  EXPECT_EQ(search("SELECT @ALL", StopAtFirst, &found), STATUS_STOPPED);
  // All three documents satisfy @ALL, so a single ID shows that the callback was not called again.
  EXPECT_EQ(found.ids.size(), 1u);
}

TEST_F(FormulaNoteTest, SinceTimeSearchGivesChangedNotesAndStubs) {
  AddDocument("Memo", "Old", 1);
  // The time is taken between the saves: "Old" has to be stored before it, the new document and
  // the stub after it.
  TIMEDATE since;
  TimeNow(&since);
  const NOTEID changed = AddDocument("Memo", "New", 2);
  const NOTEID stub = rivov::testkit::AddDeletionStub(db_);
  const std::string text = "SELECT @ALL";
  DHANDLE formula = NULLHANDLE;
  ASSERT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &formula,
                           nullptr, nullptr, nullptr, nullptr),
            NOERROR);
  Found found;
  ASSERT_EQ(DbSearch(db_, formula, nullptr, SEARCH_ALL_STUBS, NOTE_CLASS_DOCUMENT, &since, Collect, &found, nullptr),
            NOERROR);
  // A stub is reported with NOTEID_DELETED_FLAG set in its ID and with match flags 0, so even @ALL
  // does not count it as selected.
  EXPECT_EQ(found.ids, (std::vector<NOTEID>{changed, stub | NOTEID_DELETED_FLAG}));
  EXPECT_EQ(found.flags, (std::vector<uint8_t>{SEARCH_MATCH_SELECTED, 0}));
  found = {};
  // The same search without SEARCH_ALL_STUBS leaves the stub out.
  ASSERT_EQ(DbSearch(db_, formula, nullptr, 0, NOTE_CLASS_DOCUMENT, &since, Collect, &found, nullptr), NOERROR);
  EXPECT_EQ(found.ids, std::vector<NOTEID>{changed});
  MemFree(formula);
}

}  // namespace
